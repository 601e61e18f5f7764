; zmac: the dot of a directive is optional, TEXT, BYTE and WORD are data, "%" is no binary
        org 8000h
start:  ld a,$FF
        ld a,0xFF
        ld a,0FFh
        ld b,101b
        ld c,17q
        ld c,17o
        ld d,017                ; decimal
        ld e,17d
        ld a,7%3
        ld a,7 mod 3
        db 1,2
        .db 3
        db 4
        .db 5
        dw 6
        .dw 7
        db "AB"
        .db "CD"
        defm "EF"
        .org 8100h
