; pasmo: every notation it reads, and its directives
        org 8000h
start:  ld a,$FF
        ld a,#FF
        ld a,&FF
        ld b,0xFF
        ld c,0FFh
        ld d,%101
        ld e,101b
        ld h,17q
        ld l,17o
        ld a,017                ; decimal to pasmo
        ld hl,&hFF
        ld bc,&o17
        ld de,1234
        LD A,B
        Ld a,b
        defb 1,2,3
        defw 1234h,0ABCDh
        defm "AB"
        db 'it''s'
        dw 7 mod 3
        dw 7%3
        ds 2
value   equ 5
        ld a,value
        ex af,af'
        if 1
        nop
        endif
        ret
