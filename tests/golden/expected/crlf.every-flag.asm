                        DB      "Ünïcödé",$41           ;
        IF      DEBUG                                   ;
                        LD      HL,$FFFF                ;
        ELSE                                            ;
                        LD      HL,$0F                  ;
        ENDIF                                           ;
LOOP:                   DJNZ    LOOP                    ;
