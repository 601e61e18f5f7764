; GNU z80asm: every notation it reads; a leading zero is octal
        org $8000
start:  ld a,$FF
        ld a,$FF
        ld b,$FF
        ld c,%101
        ld d,%00000101
        ld e,$0F
        ld h,$0F
        ld l,$0F                ; octal to z80asm
        ld a,$AD               ; octal
        nop                     // a comment
        ld hl,&hFF
        ld bc,&o17
        ld de,&b101
        ld ix,1234
        ld a,b
        Ld a,b
        defb 1,2,3
        db $42
        defw $1234,$ABCD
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
