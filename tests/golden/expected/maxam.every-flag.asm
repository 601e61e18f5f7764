; WinAPE and Maxam (rasm with -amper): "&" hex as well as "#" and "$"
                        ORG     &8000                   ;
start                   LD      A,&FF                   ;
                        LD      HL,&0100                ;
                        LD      A,$FF                   ;
                        LD      A,$FF                   ;
                        LD      A,$FF                   ;
                        LD      A,$FF                   ;
                        LD      B,$05                   ;
                        LD      B,%00000101             ;
                        LD      D,$11                   ;
                        DB      $01,$02                 ;
                        DEFB    &0A                     ;
                        DEFM    "AB"                    ;
                        DW      $07 MOD $03             ;
.loop:                  DJNZ    .loop                   ;
