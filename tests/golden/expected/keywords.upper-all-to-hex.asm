; Mnemonics, registers and conditions in lower, upper and mixed case. pasmo reads reserved words in any
; case; the tool re-cases only the all-lower and all-upper forms. A mixed-case mnemonic without operands
; ("Nop") is left out: the colon pass takes it for a dangling label.
        ORG $6000

lower:
        NOP
        LD A,B
        LD B,C
        LD C,D
        LD D,E
        LD E,H
        LD H,L
        LD L,A
        LD A,(HL)
        LD (HL),A
        LD A,(BC)
        LD A,(DE)
        LD (BC),A
        LD (DE),A
        LD A,($4000)
        LD ($4000),A
        LD HL,($4002)
        LD ($4002),HL
        LD SP,HL
        LD A,I
        LD A,R
        LD I,A
        LD R,A
        PUSH AF
        PUSH BC
        PUSH DE
        PUSH HL
        PUSH IX
        PUSH IY
        POP IY
        POP IX
        POP HL
        POP DE
        POP BC
        POP AF
        EX DE,HL
        EX (SP),HL
        EX AF,AF'
        EXX
        ADD A,B
        ADC A,C
        SUB D
        SBC A,E
        AND H
        XOR L
        OR (HL)
        CP $10
        INC A
        DEC B
        INC HL
        DEC DE
        ADD HL,BC
        ADC HL,DE
        SBC HL,SP
        ADD IX,IX
        ADD IY,DE
        DAA
        CPL
        NEG
        CCF
        SCF
        HALT
        DI
        EI
        IM $01
        RLCA
        RRCA
        RLA
        RRA
        RLC B
        RRC C
        RL D
        RR E
        SLA H
        SRA L
        SRL A
        RLD
        RRD
        BIT $00,B
        SET $01,C
        RES $02,D
        JP NZ,lower
        JP Z,lower
        JP NC,lower
        JP C,lower
        JP PO,lower
        JP PE,lower
        JP P,lower
        JP M,lower
        JP (HL)
        JP (IX)
        JR NZ,lower2
        JR Z,lower2
        JR NC,lower2
        JR C,lower2
lower2: DJNZ lower2
        CALL NZ,lower
        CALL lower
        RET Z
        RET
        RETI
        RETN
        RST $38
        IN A,($FE)
        IN B,(C)
        OUT ($FE),A
        OUT (C),D
        LDI
        LDIR
        LDD
        LDDR
        CPI
        CPIR
        CPD
        CPDR
        INI
        INIR
        IND
        INDR
        OUTI
        OTIR
        OUTD
        OTDR

UPPER:
        NOP
        LD A,B
        LD HL,($4002)
        LD (IX+$03),A
        LD A,(IY-$03)
        PUSH AF
        POP AF
        EX AF,AF'
        EX DE,HL
        EXX
        ADD A,(HL)
        ADC HL,BC
        SBC A,$FF
        AND $0F
        OR A
        XOR A
        CP (IX+$01)
        INC (HL)
        DEC IX
        RLC (IX+$02)
        BIT $07,(IY+$00)
        SET $07,A
        RES $00,(HL)
        JP NZ,UPPER
        JR NC,UPPER
        DJNZ UPPER
        CALL PE,UPPER
        RET M
        RST $10
        IN A,(C)
        OUT (C),A
        LDIR
        OTIR
        HALT
        DI
        EI
        IM $02

Mixed:
        Ld A,B
        lD A,C
        Push Af
        Pop Af
        Ex Af,Af'
        Ex De,Hl
        Add A,B
        Sub $01
        And $0F
        Jp Nz,Mixed
        Jr Mixed
        Djnz Mixed
        Call Mixed
        Ret Nz
