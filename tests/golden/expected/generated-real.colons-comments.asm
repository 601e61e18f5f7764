 jp next62
 adc hl,bc
  dec l
        ld hl,(7288)
 org 47656
 out (#1B),a
        ld bc,$622E
print_char42:
 defb 88,$1C,%10100011
  or (hl)
        ld h,(iy+$51)
 ex af,af'
        db "Score: "
MaxLen4 = 2.5*$B7
 dec d
loop111  push bc
 jr delay39
        db 'A'
ATTR3 equ 44718
; clear carry (A = 0)
 ld e,(ix+2)
 ld h,211
  ld ix,41803

wait_key166  dec ix
BORDER8 = SCREEN+$1B
 rra
 defs $C5CE
 ex de,hl
 rra
 jr nc,delay130
next162:

 pop bc
 dec e
  ; the ROM routine wants the colour in A
  ld hl,(59084)
 db $28,#A3,$E3
  neg
 ld e,$47
STACK7 equ BORDER+32*#1F
  jp $E736
; number of bytes to move
 call nz,scroll_up117
  cp #40
 djnz L106
  ex (sp),hl
 in a,(c)
print_char8:
        ld a,$60
 set 1,e
  ; get next char
  ld (hl),a
 jr c,_exit182
 ld e,(iy+62)
 out ($F6),a
delay112:
 ld (de),a
 dec iy

 bit 6,(hl)
  jr nc,getkey90
        pop iy
Start72:
  call next136
        and 238
cls139:
 db "Hello, World!",141
scroll_up102:
_exit97:
        db %01110110,$12,$5E

init_vars193  push af
        db "Score: ",#FC
 halt
  djnz draw_sprite122
 inc de
 dec d
  rlca
  scf
        pop de
 jp pe,beep90
 jp MAIN64
_exit93 defm "Press ""Y"" or ""N"""
init_vars120 neg
  sub b
Done74:
 dec a
L148  dw 56735,KEYBD+$DD,60603
  in a,(c)
 ret
getkey144  dw getkey195,delay2
 rlc a
 jp %0100111010001010
  ld hl,(ATTR-77)
 call po,MAIN55
 db 'Hello'
 ld h,244
 defm "Score: ",%10111101
 pop af
 jr chk109
  ld b,(ix+$50)
  ld (hl),a
 ldir

 pop bc
  ld e,d
        ccf
  sub 165
 defm $0A,$95,171
 defw init_vars51,SCREEN+%10000100,buf_size+214
 dec l
skip75  defm "Score: ",$B0

 out (230),a

        ld h,(iy+$30)
 ld hl,(Done148)
MAIN61:
;;; next line of the character
        ld b,(iy+$59)
  push ix
 add a,e
 inc ix
 ccf
FRAMES6 equ $3F35
;;; loop until zero
cls155:
 defm $51,$D7,#D2
 sub $0D
 pop af
 db "(C) 1985"
 jp LIVES-142
 out ($FF),a
  in a,(c)
 ld l,38
 jp p,beep143
; fix me
 call Done27
 sub $80
        adc hl,bc
LIVES6 equ 2.5*$EB
 ld ($339F),hl
chk143 rrca
 ld (hl),a
draw_sprite175 jr draw_sprite29
        push de
; a = new direction (0-3)

init_vars40:
init_vars118:
  db "GAME OVER"
 defb $0C,#5D


  nop

 pop hl
 jr print_char171


        ld d,h
 ld h,59

ROM_PRINT8 equ $D86B
        res 4,(hl)
 inc a
 srl d
  call c,getkey168
; check for BREAK key
 pop iy
 ld h,(ix+$5E)
        ex de,hl
 dec d
  pop de
  dw skip161,init_vars26,MAIN144
 ld hl,(50636)
; see p.42 of the manual
 pop af

 db "Score: "
 inc hl
 and b
 db "HI-SCORE; 000000"
delay59 defm "a;b",#4E
Start98 db "a;b",$7C

cls167:
  ld a,(hl)
;;; save registers
wait_key1 xor b
 pop de
 lddr
MAIN187 macro p1,p2
  rrca
 res 0,(hl)
 inc e
 mend
 if USE_IM2=1
 and %11110001
 rrc l
  endif
 cp 20
getkey40  jp beep90
draw_sprite95:
 defm 133,$0C,%00101011,$DB,113,$57,25,$87

  jp nc,scroll_up193
        cpl
 ld b,16
 ei
 pop iy
_exit6:

 jr z,$+$15
 rla
  ld c,e
; 256 bytes, page aligned
init_vars57:

        cp $AD
 ld ($C5B3),hl
 out ($C9),a
 daa
cls161:
 ds $D995
 db #D6,$14,#99
 db 'A',$51
 in a,(c)
Speed6  equ draw_sprite121
;;; get next char
 ; wait for vsync


 exx
skip111:

 ld d,$C0
 ld hl,(48809)
        sub h
 cp e
 bit 2,(hl)
 ; 表示ルーチン
        db $0B,164,$8A,$1E
 jp beep0
 dec de
 set 1,b
; number of bytes to move
 jr Done131
 adc a,(hl)
skip39:
 defm 45,$7A
 ld l,#59
;
getkey50 macro p1,p2
 neg
  mend
 and (hl)
 org $8D2B
  cp e

scroll_up49:
 jp nz,wait_key52
 ld ix,delay45
        djnz Start178
  call cls60
scroll_up142:
; ret if done
wait_key72  ds $9486
L173:
  and 71
 call po,_exit5
; wait for vsync
  djnz beep94
FRAMES6 equ $DD17
 ld hl,(print_char38)
delay20  ld hl,(init_vars82)
        pop hl
        jp p,34861
 djnz skip5
 ld e,(iy+$60)
 ld l,d
MAIN89 jp pe,13627
Speed2  equ $4DD9
KEYBD9 equ 19607

        defs $B90F
 ld b,$69
 ret
 daa
 db $7D,1,$5E,$8E,97,231,%00001001,$18
Start89:
delay133:
  jr delay39
next18  db $81,$B0,$FF
  out ($34),a
cls68 db 'don''t panic',138
 ld ($914C),hl
 inc hl
MAIN37:
 ld (skip145),hl
  ld hl,(ramtop*1.5)
scroll_up22 defw delay139,Done122
 add hl,bc
skip173:
BORDER1 equ MaxLen+$8D
  ld a,36
 jr nc,beep142
draw_sprite58:
  ld a,(hl)
 ld e,%10111111

 ex af,af'
 ex de,hl
 ld d,(ix+$41)
        ; clear carry (A = 0)
 call Start141
 in a,($AB)
Start65:
 db $92,$0D
L119 dw FRAMES*1.5,ROM_PRINT+$72,STACK-106
 res 7,(hl)

 inc h
 ex af,af'
 ds $DDCC
getkey96 ld de,17632
LIVES4 equ print_char186
 and $F7
cls93:
 lddr
KEYBD2 equ SCREEN+$5A
  add a,$87
 jp pe,skip176
        ld (de),a
  ds $920F
 rrca
 push af
 ld l,52
  ld a,(hl)
 rra
wait_key102:
        jr beep43
 jr $+12
  ld hl,(scroll_up95)
; point HL at the attribute of the cell
        srl l
; ret if done
  db "a;b",%10110000
        db "Loading...",$A0
  pop hl
  ccf
wait_key106:
 inc d
        db $EE,249,%00100011,$31,$FA,$02,$60,$F7,$C2,$6B,$DC,16,$59,$D9,$A0,$C4
 ld b,b
        jr nz,skip185
 set 0,h
  defs $9A10
 djnz wait_key194

Speed1  equ buf_size-%10011011
 db "a;b",83
        or h
 ld iy,$1596
 ld (hl),a
L49  ld h,(iy+23)
  ld (hl),a
  db 99,$3E,55,%01000101,%00000000,#D6,$CA,$DA,$2E,196
L178  rrca
  sbc a,$A1
 djnz getkey114
delay176:
 pop bc
 djnz Done45
; clear carry (A = 0)
 jp draw_sprite66
 ld h,d
        out (69),a
MAIN160  ld (hl),a
 ld de,delay98
 rr b


 dw wait_key64
        ld a,(hl)
;******************************************************************************
 dec ix
 push iy
Speed4 equ SCREEN+$4E
_exit3:
chk184  cpl
 ld b,a
  ld h,(ix+%01010000)
  push bc
 rrc e
        ret
 rra
 defm 'It''s a test',140
  and (hl)
 dw $0296
 ld h,(ix+$7D)
;;; a := (hl) & 0x0F
;;; x = x + 1
; see p.42 of the manual
 out (#BC),a
 call Done185
  dec l
Start97:
 xor $B7

  push bc
 dec iy
        ds $E2EF
  res 5,a
 dec hl
loop146:
 add hl,de
 res 2,h
 adc a,l
  defs 25358
  ex de,hl
 ld b,(ix+7)
; ------------------
        dec de
print_char22:
  scf
 db $EB
 daa
KEYBD2 equ ramtop+32*$BF
  nop
MAIN116:
 db "a;b"
MAIN170 ld l,$DD
Speed5 equ scroll_up94
        dec de
; ret if done
 ld a,(hl)
_exit65:
LIVES1 equ 13554
 db 129,%10010000,$D3,$50,194,$A3,$19,158,$C4,165
; check for BREAK key
 ld a,(ix+$52)
  sbc hl,de
_exit173:
next62 dw $E29F
wait_key75  ld de,L51
wait_key196 lddr
; a = new direction (0-3)
 inc e
; HL -> screen line
        push de
 cp c
;;; point HL at the attribute of the cell
  ld a,(hl)
 xor e
        defm 225

 di

  call nz,Start135
        in a,($29)
 inc ix
 if USE_IM2=1
 add hl,de
  ld l,%01101111
 if FASTLOAD=1
 ld hl,($5DE5)
 endif
  if USE_IM2
 rlca
 add a,8
 if DEBUG=1
 out (212),a
        ld (hl),a
 ld ($652B),hl
  pop af
 else
 nop
        cpl
  jr nc,print_char111
 ld (hl),a
 ld c,155
        ld (de),a
        endif
 endif
 ld c,8
 push bc
 endif
