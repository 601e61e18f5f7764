; Mnemonics, registers and conditions in lower, upper and mixed case. pasmo reads reserved words in any
; case; the tool re-cases only the all-lower and all-upper forms. A mixed-case mnemonic without operands
; ("Nop") is left out: the colon pass takes it for a dangling label.
        org 6000H

lower:
        nop
        ld a,b
        ld b,c
        ld c,d
        ld d,e
        ld e,h
        ld h,l
        ld l,a
        ld a,(hl)
        ld (hl),a
        ld a,(bc)
        ld a,(de)
        ld (bc),a
        ld (de),a
        ld a,(4000H)
        ld (4000H),a
        ld hl,(4002H)
        ld (4002H),hl
        ld sp,hl
        ld a,i
        ld a,r
        ld i,a
        ld r,a
        push af
        push bc
        push de
        push hl
        push ix
        push iy
        pop iy
        pop ix
        pop hl
        pop de
        pop bc
        pop af
        ex de,hl
        ex (sp),hl
        ex af,af'
        exx
        add a,b
        adc a,c
        sub d
        sbc a,e
        and h
        xor l
        or (hl)
        cp 10H
        inc a
        dec b
        inc hl
        dec de
        add hl,bc
        adc hl,de
        sbc hl,sp
        add ix,ix
        add iy,de
        daa
        cpl
        neg
        ccf
        scf
        halt
        di
        ei
        im 1
        rlca
        rrca
        rla
        rra
        rlc b
        rrc c
        rl d
        rr e
        sla h
        sra l
        srl a
        rld
        rrd
        bit 0,b
        set 1,c
        res 2,d
        jp nz,lower
        jp z,lower
        jp nc,lower
        jp c,lower
        jp po,lower
        jp pe,lower
        jp p,lower
        jp m,lower
        jp (hl)
        jp (ix)
        jr nz,lower2
        jr z,lower2
        jr nc,lower2
        jr c,lower2
lower2: djnz lower2
        call nz,lower
        call lower
        ret z
        ret
        reti
        retn
        rst 38H
        in a,(0FEH)
        in b,(c)
        out (0FEH),a
        out (c),d
        ldi
        ldir
        ldd
        lddr
        cpi
        cpir
        cpd
        cpdr
        ini
        inir
        ind
        indr
        outi
        otir
        outd
        otdr

UPPER:
        NOP
        LD A,B
        LD HL,(4002H)
        LD (IX+3),A
        LD A,(IY-3)
        PUSH AF
        POP AF
        EX AF,AF'
        EX DE,HL
        EXX
        ADD A,(HL)
        ADC HL,BC
        SBC A,0FFH
        AND 0FH
        OR A
        XOR A
        CP (IX+1)
        INC (HL)
        DEC IX
        RLC (IX+2)
        BIT 7,(IY+0)
        SET 7,A
        RES 0,(HL)
        JP NZ,UPPER
        JR NC,UPPER
        DJNZ UPPER
        CALL PE,UPPER
        RET M
        RST 10H
        IN A,(C)
        OUT (C),A
        LDIR
        OTIR
        HALT
        DI
        EI
        IM 2

Mixed:
        Ld A,B
        lD a,C
        Push Af
        Pop Af
        Ex Af,Af'
        Ex De,Hl
        Add A,B
        Sub 1
        And 0FH
        Jp Nz,Mixed
        Jr Mixed
        Djnz Mixed
        Call Mixed
        Ret Nz
