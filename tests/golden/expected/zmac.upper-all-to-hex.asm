; zmac: the dot of a directive is optional, TEXT, BYTE and WORD are data, "%" is no binary
        ORG $8000
start:  LD A,$FF
        LD A,$FF
        LD A,$FF
        LD B,00000101B
        LD C,$0F
        LD C,$0F
        LD D,$11                ; decimal
        LD E,17d
        LD A,$07%3
        LD A,$07 MOD $03
        DB $01,$02
        DB $03
        DB $04
        DB $05
        DW $06
        DW $07
        DB "AB"
        DB "CD"
        DEFM "EF"
        ORG $8100
