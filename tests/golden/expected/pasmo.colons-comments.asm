; pasmo: every notation it reads, and its directives
        org $8000
start   ld a,$FF
        ld a,#FF
        ld a,&FF
        ld b,$FF
        ld c,$FF
        ld d,%101
        ld e,%00000101
        ld h,$0F
        ld l,$0F
        ld a,017
        ld hl,&hFF
        ld bc,&o17
        ld de,1234
        ld a,b
        Ld a,b
        defb 1,2,3
        defw $1234,$ABCD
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
