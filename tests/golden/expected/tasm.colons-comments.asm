; TASM-like (uz80as): dotted directives, ".text" is data, "@" and "O" octal
#include "tasm.inc"
        .org $8000
start   ld a,$FF
        ld a,$FF
        ld b,%101
        ld b,%00000101
        ld c,$0F
        ld c,@17
        ld d,017
        ld e,17d
        ld a,7%3
        .db 1,2
        .dw $1234
        .db 3
        .dw 4
        .db "AB"
