; WLA-DX: directives need their dot; "$" hex, "%" and "0b" binary, no octal
.MEMORYMAP
DEFAULTSLOT             $00                             ;
SLOT                    $00     $00 $8000               ;
.ENDME
.ROMBANKMAP
BANKSTOTAL              $01                             ;
BANKSIZE                $8000                           ;
BANKS                   $01                             ;
.ENDRO
.BANK                   $00     SLOT $00                ;
.ORG                    $00                             ;
start                   LD      A,$FF                   ;
                        LD      A,$FF                   ;
                        LD      A,$FF                   ;
                        LD      B,$05                   ;
                        LD      B,0b101                 ;
                        LD      C,$11                   ;
                        .DB     $01,$02                 ;
                        .DW     $1234                   ;
                        .DB     $03                     ;
                        .DW     $04                     ;
                        .DB     $07#3                   ;
                        NOP                             ;
                        NOP     /* comment */           ;
