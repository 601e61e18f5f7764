; Decimals with leading zeros: pasmo reads them as decimal, the tool as octal. Only converted with
; --no-octal.
        ORG $9000
        LD A,$08
        LD B,$AD
        LD C,$07
        LD D,08
        LD E,09
        LD HL,$0200
        LD DE,$6B5D
        DW $00, $01, $08, $40, $029C
        DB 019, 099
        LD A,(IX+$08)
        DS $08
        LD A,$FF
        LD B,$0F
        LD C,%00000101
