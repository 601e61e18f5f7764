; zmac: the dot of a directive is optional, TEXT, BYTE and WORD are data, "%" is no binary
        org $8000
start:  ld a,$FF
        ld a,$FF
        ld a,$FF
        ld b,00000101B
        ld c,$0F
        ld c,$0F
        ld d,017                ; decimal
        ld e,17d
        ld a,7%3
        ld a,7 mod 3
        db 1,2
        db 3
        db 4
        db 5
        dw 6
        dw 7
        db "AB"
        db "CD"
        defm "EF"
        org $8100
