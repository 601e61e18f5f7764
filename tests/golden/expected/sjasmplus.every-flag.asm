; sjasmplus: "#" and "$" hex, digit separators, local labels with a dot
                        DEVICE  ZXSPECTRUM48            ;
                        ORG     $8000                   ;
start                   LD      A,$FF                   ;
                        LD      A,$FF                   ;
                        LD      A,$FF                   ;
                        LD      A,$FF                   ;
                        LD      B,$05                   ;
                        LD      B,0b101                 ;
                        LD      B,%00000101             ;
                        LD      C,$0F                   ;
                        LD      C,$0F                   ;
                        LD      C,0q17                  ;
                        LD      D,$11                   ;
                        LD      HL,1'000
                        LD      DE,%1110'0011
                        LD      BC,$12_34               ;
                        LD      A,$07%3                 ;
.loop:                  DJNZ    .loop                   ;
.next:                  JR      NZ,.next                ;
.end:                   JR      .end                    ;
                        DB      $01,$02                 ;
                        DB      $03                     ;
                        DB      $04                     ;
                        DW      $05                     ;
                        DEFM    "AB"                    ;
                        DW      $07 MOD $03             ;
                        NOP                             ;
                        NOP     /* comment */           ;
                        MODULE  game                    ;
                        ENDMODULE                       ;
                        SAVESNA "out.sna",start         ;
