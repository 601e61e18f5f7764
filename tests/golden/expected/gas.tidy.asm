; GNU as for the Z80: ".text" and ".data" are sections, 1b and 1f are local labels
                        .text                           ;
start:
                        ld a,$FF                        ;
                        ld a,$FF                        ;
                        ld b,$FF                        ;
                        ld c,%101                       ;
                        ld d,0b101                      ;
                        ld e,$0F                        ;
                        ld h,$0F                        ;
                        ld l,017                        ; decimal
                        ld a,b                          ;
1:                      djnz 1b                         ;
                        jr 2f                           ;
2:                      nop                             ;
                        ex af,af'                       ;
                        ret                             ;
                        .data                           ;
                        .byte 1,2                       ;
                        .word $1234                     ;
                        .db 3                           ;
                        .dw 4                           ;
                        db 5                            ;
                        defb 6                          ;
                        defw 7                          ;
                        defm "AB"                       ;
                        .ascii "CD"                     ;
                        .ds 2                           ;
value                   equ 5                           ;
                        .word value                     ;
                        .word 7%3                       ;
