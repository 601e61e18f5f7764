; sjasmplus: "#" and "$" hex, digit separators, local labels with a dot
                        device ZXSPECTRUM48             ;
                        org #8000                       ;
start:                  ld a,$FF                        ;
                        ld a,#FF                        ;
                        ld a,$FF                        ;
                        ld a,$FF                        ;
                        ld b,%101                       ;
                        ld b,0b101                      ;
                        ld b,%00000101                  ;
                        ld c,$0F                        ;
                        ld c,$0F                        ;
                        ld c,0q17                       ;
                        ld d,017                        ; decimal
                        ld hl,1'000                     ;
                        ld de,%1110'0011                ;
                        ld bc,$12_34                    ;
                        ld a,7%3                        ;
.loop:                  djnz .loop                      ;
.next:                  jr nz,.next                     ;
.end:                   jr .end                         ;
                        db 1,2                          ;
                        db 3                            ;
                        db 4                            ;
                        dw 5                            ;
                        defm "AB"                       ;
                        dw 7 mod 3                      ;
                        nop                             // comment
                        nop /* comment */               ;
                        module game                     ;
                        endmodule                       ;
                        savesna "out.sna",start         ;
