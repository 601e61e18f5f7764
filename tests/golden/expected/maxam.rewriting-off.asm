; WinAPE and Maxam (rasm with -amper): "&" hex as well as "#" and "$"
        org &8000
start:  ld a,&FF
        ld hl,&0100
        ld a,#FF
        ld a,$FF
        ld a,0xFF
        ld a,0FFh
        ld b,%101
        ld b,101b
        ld d,017                ; decimal
        db 1,2
        defb &0A
        defm "AB"
        dw 7 mod 3
.loop:  djnz .loop
