; GNU z80asm: every notation it reads; a leading zero is octal
        org 8000h
start:  ld a,$FF
        ld a,0xFF
        ld b,0FFh
        ld c,%101
        ld d,101b
        ld e,17q
        ld h,17o
        ld l,017                ; octal to z80asm
        ld a,0255               ; octal
        nop                     // a comment
        ld hl,&hFF
        ld bc,&o17
        ld de,&b101
        ld ix,1234
        LD A,B
        Ld a,b
        defb 1,2,3
        db 0102
        defw 1234h,0ABCDh
        dw 0
        defm "AB"
        db "a\"b"
        ds 2
value:  equ 5
        ld a,value
        ex af,af'
        if 1
        nop
        endif
        ret
