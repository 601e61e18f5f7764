; pasmo: every notation it reads, and its directives
        ORG $8000
start:  LD A,$FF
        LD A,$FF
        LD A,&FF
        LD B,$FF
        LD C,$FF
        LD D,$05
        LD E,%00000101
        LD H,$0F
        LD L,$0F
        LD A,$11                ; decimal to pasmo
        LD HL,&hFF
        LD BC,&o17
        LD DE,$04D2
        LD A,B
        Ld A,B
        DEFB $01,$02,$03
        DEFW $1234,$ABCD
        DEFM "AB"
        DB 'it''s'
        DW $07 MOD $03
        DW $07%3
        DS $02
value   EQU $05
        LD A,value
        EX AF,AF'
        IF $01
        NOP
        ENDIF
        RET
