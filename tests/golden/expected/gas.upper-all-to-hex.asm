; GNU as for the Z80: ".text" and ".data" are sections, 1b and 1f are local labels
        .TEXT
start:
        LD A,$FF
        LD A,$FF
        LD B,$FF
        LD C,$05
        LD D,0b101
        LD E,$0F
        LD H,$0F
        LD L,$11                ; decimal
        LD A,B
1:      DJNZ 1b
        JR 2f
2:      NOP
        EX AF,AF'
        RET
        .data
        .BYTE $01,$02
        .WORD $1234
        .DB $03
        .DW $04
        DB $05
        DEFB $06
        DEFW $07
        DEFM "AB"
        .ascii "CD"
        .DS $02
value   EQU $05
        .WORD value
        .WORD $07%3
