; TASM-like (uz80as): dotted directives, ".text" is data, "@" and "O" octal
#INCLUDE "tasm.inc"
        .ORG $8000
start:  LD A,$FF
        LD A,$FF
        LD B,$05
        LD B,%00000101
        LD C,$0F
        LD C,@17
        LD D,$11                ; decimal
        LD E,17d
        LD A,$07%3
        .DB $01,$02
        .DW $1234
        .DB $03
        .DW $04
        .DB "AB"
