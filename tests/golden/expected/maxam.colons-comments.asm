; WinAPE and Maxam (rasm with -amper): "&" hex as well as "#" and "$"
        org &8000
start   ld a,&FF
        ld hl,&0100
        ld a,#FF
        ld a,$FF
        ld a,$FF
        ld a,$FF
        ld b,%101
        ld b,%00000101
        ld d,017
        db 1,2
        defb &0A
        defm "AB"
        dw 7 mod 3
.loop:  djnz .loop
