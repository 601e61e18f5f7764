; Microsoft M80 (and ZSM4): H, B, Q and O suffixes only; titles are free text
                        .Z80                            ;
                        TITLE   Console I/O Routines    ;
                        SUBTTL  Keyboard and Screen     ;
                        .RADIX  10                      ;
                        ASEG                            ;
                        ORG     100H                    ;
START:                  LD      A,0FFH                  ;
                        LD      B,00000101B             ;
                        LD      C,0FH                   ;
                        LD      C,0FH                   ;
                        LD      D,11H                   ;
                        LD      E,17D                   ;
                        LD      A,07H MOD 03H           ;
                        DB      01H,02H                 ;
                        DW      1234H                   ;
                        DEFM    'AB'                    ;
                        .PRINTX /Assembling the Console I-O Routines/;
                        .COMMENT *                      ;
                        Free    Text In A Comment Block, Never Rewritten: 0FFH 101B;
                        *
                        END     START                   ;
