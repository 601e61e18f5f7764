print_char48  ld c,192
        djnz getkey31

  res 0,b
; the ROM routine wants the colour in A
  .If MSX > 2
 Ld (L182),Hl
 Rla:
 Ret:
 Jr next19
  Nop:
  Rrc l
 Else:
 Or $EC
        Inc e
 Sbc a,$25
        Endif:
    ld b,(ix+$57)
 if SPECTRUM
 ld a,(hl)
    ld a,(hl)
    djnz print_char87
 ld e,d
 endif
 push bc
; hl = start of the table, b = entries
 in a,(42)
MaxLen7 equ $EB5C
 ld e,d
; save registers
Done165  defm $EA,$1E,$86
 push af
    cp $1C
 xor $C3
 exx
 ld a,(hl)
        pop iy
    call p,print_char145
    ld b,(ix+$07)
 dec ix
cls40  ld ($C462),hl
Done20:
  ld (52991),hl
 db 'It''s a test',$84
 dw $CA11
; border colour
 cpir
 ld e,(ix+$1D)
 xor $15
 dec bc
    adc hl,bc
        call c,init_vars106
ROM_PRINT6 equ $590D
 push de
 Ld (De),a
        add a,(hl)
  out (194),a
        res 6,(hl)
    ld hl,(MaxLen+$2E)
    xor (hl)
;;; TODO: speed up
 ld (hl),a
        djnz Done105
 sub $4F
        djnz MAIN106
 ldir
  ld d,(iy+$15)
 ex (sp),hl
  ld a,b
  db $65
buf_size9 equ L60
beep118 db $54,%11000100,131
loop68 jp po,_exit136
        pop ix
; a = new direction (0-3)
; ------------------
  call Start29
 ld d,(ix+52)
 db "Loading..."
Done94:
 adc a,$F0
draw_sprite127:
; ret if done
 push hl
beep2:
        ex (sp),hl
loop150  ld e,%01001110
loop165:
 set 2,(hl)
 ld b,(iy+$52)
  in a,(38)
  Ld d,%11111100
 ld (58617),hl
; bc = count; de = dest
 rra
        ld hl,(chk161)
delay6:
Done114:
LIVES5 = $4607
    ex de,hl
 ld b,%00001010
        ld (MaxLen*1.5),hl
; TODO: speed up
  db "GAME OVER"
; ------------------
  jp m,draw_sprite110
cls58  db 'It''s a test',$59
    dw 11870,$5D82,cls166
 di
 defm "Hello, World!",$27
MAIN59  ld l,(iy+$51)
 ex (sp),hl
 djnz print_char90

        defm "HI-SCORE; 000000"
  dec hl
  defb 60,$44,$F8
  dw print_char41,$02E4,$CBA7
MAIN93  ld l,115
 ex (sp),hl
; ------------------
        ex af,af'
 jr getkey13
;;; point HL at the attribute of the cell
 ld c,61
loop96:
 in a,(c)
 ld de,STACK+32*165
    ld (_exit117),hl
        pop de
 db 178
 if SPECTRUM > 2
  jr MAIN28
  add a,$CC
        if SPECTRUM > 2
  pop af
        if SPECTRUM
  jp L42
 rlca
        jp loop149
 else
 ld hl,_exit104
 cpir
  dec hl
    ld a,(hl)
 ld a,(hl)
 rl h
 endif
 endif
 ld (ROM_PRINT-$14),hl
  pop af
 if USE_IM2 > 2
 xor $FE
  ld (de),a
  daa
 jr nc,skip47
 bit 0,d
 else
        ld a,(hl)
 res 4,d
 out ($DE),a
    ex af,af'
 bit 5,c
        endif
  else
  push hl
  out (#18),a
  ld a,(hl)
        add a,%00001100
    if MSX=1
  add a,l
  else
 push ix
 endif
 adc a,l
    endif
  dec l
ATTR6  equ MaxLen+32*$D8
init_vars26 ds 18792

    jr nc,Start38
        ld h,$7C
 push de
ROM_PRINT3 = cls115
        pop hl
 ex de,hl
        out (20),a
        defb 195,$18,108
next63  adc a,137

  defb $A8,$8D,120
 rlc b
  ld (de),a
  ccf
 call pe,delay27
init_vars155  or (hl)
 defb $B2,$C4,$0D,#74,$9E,$93,206,$72,$16,$CB
  defm $DC,#33,$01,$62
Start101  jp z,getkey95
beep111  ret
        defw 52672,init_vars11
  db "Hello, World!",95
    ld b,(iy+$1A)
 jr delay119
chk96 ex af,af'
    neg
KEYBD3 equ SCREEN+32*$1A
getkey160 defb $D7,29,205
init_vars42  defb $8D
;;; see p.42 of the manual
 jp L89
 ld l,%11010010
    defb $0C,%11110000
; a := (hl) & 0x0F
 rra
 rlca
  ld ix,chk110
 db #FF,%11110101,241,#2B
        ld (de),a
        ; ------------------
        db "HI-SCORE; 000000",#56
  djnz getkey151
init_vars106  defw ROM_PRINT-#12,getkey51,ROM_PRINT-$21
 sbc hl,bc
    macro delay182
 ld a,(hl)
  jp loop150
 ld ($2029),hl
        ld (de),a
    out (150),a
 mend
  res 5,c
 ld d,a
print_char168 sbc hl,de
 ld ix,ATTR+32*185
 ld e,a
draw_sprite13  out (190),a
skip42 ld (36628),hl
;;; Zähler erhöhen
wait_key129  Dw print_char95
    in a,(c)
 jr beep9

 adc hl,bc
scroll_up153  ld a,(hl)
MAIN108 res 4,(hl)
 out ($09),a

        pop af
 ret
  dec hl
 if CPC
  ld c,(iy+#42)
        if DEBUG
    rla
 endif
  ld c,e
 dec c
        in a,(c)
  endif
  djnz MAIN16

; don't touch this!
  dec c
wait_key43  db "HI-SCORE; 000000"
  sbc a,191
MAIN173:
 ; save registers
scroll_up149:
        cpir
    cp (hl)
    defm 'don''t panic'
  srl c
  push bc
 scf
        xor a
  ld (MaxLen+32*135),hl
skip102  jr z,scroll_up44
 ld (hl),a
 org $55E2
 sub 35
delay168  inc bc
  rra
 jp $60DC
        ld ix,$FCD8
 pop de
    djnz cls56
print_char122:
ATTR8 equ scroll_up133
    ld c,(iy+$2E)
; see p.42 of the manual
        pop af
  out ($E0),a
 pop bc
 ld e,$0D
 ld h,h
        ld a,(hl)
    ld (de),a
    ex (sp),hl
 if DEBUG
    and e
 call draw_sprite2
 jp $46A8
 set 3,(hl)
 endif
        out (41),a
 and $DF
cls96:
print_char9:
 defm "(C) 1985",240
        push hl
 scf
 jr L126
  in a,(74)
        ld (buf_size+145),hl
  Ld Hl,(ROM_PRINT+32*$64)
 Jp next110
  ; ───── tables ─────
 Ld Bc,buf_size+32*%10010000
Start8  Jp loop181
FRAMES6 Equ $9791

    If FASTLOAD
  Scf:
  .If SPECTRUM
  Call wait_key154
        And $66
 Sbc a,$D9
 Endif:
        Else:
  Jr Nc,MAIN108
  Ld d,(Ix+%00101101)
    In a,(191)
 Endif:
 In a,(c)
 Db $48,194,$2B
SCREEN1 = ROM_PRINT+32*131
draw_sprite132 Macro p1,p2
 Push Iy
  Mend:
; a := (hl) & 0x0F
cls141:
 Push Af
 Out ($AD),a
    Ld Hl,(getkey42)
  Ld Ix,wait_key48
ROM_PRINT9 Equ init_vars91
  ld hl,(ATTR+144)
  Halt:
// a := (hl) & 0x0F
 Ld Hl,(%1100101000101011)
    Djnz delay151
// ret if done
 Ld e,l
 Xor 138
  Dec b
loop193:
 Bit 5,(Hl)
  Cp $25
ATTR7 = Start145
; save registers
  Ld Hl,(ATTR+32*$7E)
;;; a := (hl) & 0x0F

        Push Iy
    Xor 116
  Adc a,b
 ld (hl),a
 Pop Hl
 Pop Hl
 Ld l,$4C
    Dec Bc
 defw beep56,print_char105
    Jr draw_sprite128
  Sub c
    Ex De,Hl
  Ld (De),a
 Ld (De),a
  Rra:
skip152:
        Ld e,c

 Ld a,(Hl)
chk127 Dec h
 And $DB

 Exx:
 Ld h,d
STACK9 Equ next83
Start43  Ld a,h
Start147:
        If DEBUG=1
    .If USE_IM2
  Ld (Hl),a
 Endif:
 Ld ($814A),Hl
    Xor $72
  Rlca:
    Ex (Sp),Hl
 If SPECTRUM > 2
 Ld e,%11110100
 Endif:
  Else:
    Inc Ix
  Endif:
  Ld (Hl),a
Done57  Ex (Sp),Hl
 Ld e,d
 Ld (De),a
 Ex (Sp),Hl
 Sbc Hl,De
 Ld c,d
    Ld Hl,(49329)
 Byte $9E,223
 Jp Po,next167
 Pop Ix

next27:
next164 Db 'don''t panic',%10011100
        Word MAIN190,%0011100011011011
 Rrc l
; fix me
    Rra:
; the ROM routine wants the colour in A
        Ld a,l
_exit129:
    Res 4,(Hl)
cls50 Ld (draw_sprite87),Hl
 ; next line of the character
L97  Push Bc
;;; border colour
  Ld (De),a
 Sub $EB
 Jr z,wait_key0
scroll_up165:
    Dec Hl
 Org $3148

  Ld a,(Hl)
  Inc Iy
 Dec Hl
  Pop De
 Nop:
 Word ATTR+%11100111
 Word %0110111101101001,44016,%0100111011010010
Done18:
; ------------------
 Sub $A5
delay180:
; ------------------
        Rrca:

 Rrc b
 Jr z,L96
// hl = start of the table, b = entries
 Or c

 Ld (init_vars198),Hl
 Pop Iy
 Rlca:

chk161:
 Ld a,(Hl)
  Db $AE,177,$BE
 Daa:
  Ld Sp,_exit5
  Rrca:
        Inc Hl
 Ex (Sp),Hl
wait_key63 Daa
beep73:
 Ex De,Hl
 Ex De,Hl
 If SPECTRUM
    Ld h,2
  Ld (Start98),Hl
 Ld h,a
 Ld Sp,chk168
 Else:
    Ld a,(Hl)
        If FASTLOAD=1
  Inc Bc
    Endif:
 Out (213),a
  Ex af,af'
  In a,(c)
        Endif:
        Ld (De),a
 Djnz cls8

; a = new direction (0-3)
 sub l

 ex de,hl
LIVES4 .Equ $94F6
print_char104  Defb 215,$0A

 Ld a,(Hl)
 And 146
; don't touch this!
getkey21:
  Call draw_sprite102
; fix me
loop25:
 Call Pe,skip84
        Ld Ix,$340C

        Cpl:

// save registers
 ; ------------------
 Ex De,Hl
 Inc Bc
 Add a,h
    Ex (Sp),Hl
 ld a,(hl)
delay194  db "HI-SCORE; 000000",222
 db $FF,$7B
 and d
; *** entry point ***
// TODO: speed up
 ld hl,(29709)
skip86:
 jp cls159
 jp c,scroll_up106
; HL -> screen line
 push de
        ld (FRAMES+$B9),hl
cls174:
  sbc hl,bc
 res 4,c
 dec e
 ld a,(hl)
 Rrca:
  jp next126
  ex af,af'
  ld a,(hl)
chk169 rla
 out ($9F),a
; point HL at the attribute of the cell
Done167:
 res 7,(hl)
    pop hl
 rlca
 pop af
 add a,e
 sbc hl,bc
; check for BREAK key
 Jr Done121
    Call draw_sprite176
delay10:
        Rrca:
        Ld d,(Ix+$62)
  Word ATTR-255
 Ld l,$4C
; loop until zero
    .If MSX
 Ccf:
 If MSX
  Cp 44
  Else:
    Call z,getkey162
 Endif:
  Djnz wait_key15
 Endif:
; fix me
        Ld Hl,(61221)
;;; TODO: speed up
; ret if done
    Inc De
 In a,(c)
    And a
; don't touch this!
 Jp next48
print_char163  Push De

  Res 1,(Hl)
        Add Hl,Bc
 Dec Bc
  ld (31217),hl

        in a,($61)
delay187 cp (hl)
 sbc a,$EA
Start81 sub (hl)
        ld d,(iy+$39)
 ld hl,(cls5)
ramtop8 = 2.5*$0B
L96 defm $69
        inc ix
  ld (de),a
Start85  ret
    ld ($0B76),hl
