; spasm-ng: dotted directives, "$" hex, "%" binary, H, B and D suffixes, no octal
#define                 VALUE   $05                     ;
                        .ORG    $8000                   ;
start                   LD      A,$FF                   ;
                        LD      A,$FF                   ;
                        LD      B,$05                   ;
                        LD      B,%00000101             ;
                        LD      C,$11                   ;
                        LD      D,17d                   ;
                        LD      E,VALUE                 ;
                        LD      A,$07%3                 ;
                        .DB     $01,$02                 ;
                        .DW     $1234                   ;
                        .DB     $03                     ;
                        .DW     $04                     ;
