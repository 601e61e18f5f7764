START                   LD      A,$10                   ;
; declank: off
Table:  DB  0x01, 0x02   ;  hand laid
  IF FAST
; declank: on
                        LD      B,$20                   ;
        ENDIF                                           ;
