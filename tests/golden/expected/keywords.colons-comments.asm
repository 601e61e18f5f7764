; Mnemonics, registers and conditions in lower, upper and mixed case. pasmo reads reserved words in any
; case; the tool re-cases only the all-lower and all-upper forms. A mixed-case mnemonic without operands
; ("Nop") is left out: the colon pass takes it for a dangling label.
        org $6000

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
        ld a,($4000)
        ld ($4000),a
        ld hl,($4002)
        ld ($4002),hl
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
        cp $10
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
lower2  djnz lower2
        call nz,lower
        call lower
        ret z
        ret
        reti
        retn
        rst $38
        in a,($FE)
        in b,(c)
        out ($FE),a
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
        nop
        ld a,b
        ld hl,($4002)
        ld (ix+3),a
        ld a,(iy-3)
        push af
        pop af
        ex af,af'
        ex de,hl
        exx
        add a,(hl)
        adc hl,bc
        sbc a,$FF
        and $0F
        or a
        xor a
        cp (ix+1)
        inc (hl)
        dec ix
        rlc (ix+2)
        bit 7,(iy+0)
        set 7,a
        res 0,(hl)
        jp nz,UPPER
        jr nc,UPPER
        djnz UPPER
        call pe,UPPER
        ret m
        rst $10
        in a,(c)
        out (c),a
        ldir
        otir
        halt
        di
        ei
        im 2

Mixed:
        Ld a,b
        lD a,c
        Push Af
        Pop Af
        Ex Af,Af'
        Ex De,Hl
        Add a,b
        Sub 1
        And $0F
        Jp Nz,Mixed
        Jr Mixed
        Djnz Mixed
        Call Mixed
        Ret Nz
