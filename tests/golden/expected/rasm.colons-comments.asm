; rasm: "#" and "$" hex, "@" and "0o" octal, hex by its "h" alone, local labels with a dot
        org #8000
start   ld a,$FF
        ld a,#FF
        ld a,$FF
        ld a,$FF
        ld a,FFh
        ld b,%101
        ld b,0b101
        ld b,%00000101
        ld c,0o17
        ld c,@17
        ld d,017
        ld a,7%3
.loop:  djnz .loop
        jr nz,.loop
        db 1,2
        defb 3
        defm "AB"
        dw 7 mod 3
        nop
        nop /* comment */
