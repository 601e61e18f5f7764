; GNU z80asm: every notation it reads; a leading zero is octal
        ORG $8000
start:  LD A,$FF
        LD A,$FF
        LD B,$FF
        LD C,$05
        LD D,%00000101
        LD E,$0F
        LD H,$0F
        LD L,$0F                ; octal to z80asm
        LD A,$AD               ; octal
        NOP                     // a comment
        LD HL,&hFF
        LD BC,&o17
        LD DE,&b101
        LD IX,$04D2
        LD A,B
        Ld A,B
        DEFB $01,$02,$03
        DB $42
        DEFW $1234,$ABCD
        DW $00
        DEFM "AB"
        DB "a\"b"
        DS $02
value:  EQU $05
        LD A,value
        EX AF,AF'
        IF $01
        NOP
        ENDIF
        RET
