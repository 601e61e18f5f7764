LD                      A,$1F                           ;
NOP
