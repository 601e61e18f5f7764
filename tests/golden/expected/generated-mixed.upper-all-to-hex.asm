print_char48: LD C,$C0 ; TODO: speed up
        DJNZ getkey31  ; x = x + 1

  RES $00,B   ; point HL at the attribute of the cell
; the ROM routine wants the colour in A
  .If MSX > $02
 Ld (L182),Hl
 Rla   ; is it "end"?
 Ret   ; loop until zero
 Jr next19  ; save registers
  Nop ; HL -> screen line
  Rrc L
 Else
 Or $EC ; µs-genaue Pause
        Inc E ; bc = count; de = dest
 Sbc A,$25
        Endif ; 256 bytes, page aligned
    LD B,(IX+$57)
 IF SPECTRUM
 LD A,(HL)
    LD A,(HL)  ; TODO: speed up
    DJNZ print_char87   ; a := (hl) & 0x0F
 LD E,D
 ENDIF ; next line of the character
 PUSH BC
; hl = start of the table, b = entries
 IN A,($2A)   ; *** entry point ***
MaxLen7 EQU $EB5C   ; see p.42 of the manual
 LD E,D ; wait for vsync
; save registers
Done165: DEFM $EA,$1E,$86   ; *** entry point ***
 PUSH AF ; next line of the character
    CP $1C  ; wait for vsync
 XOR $C3   ; see p.42 of the manual
 EXX
 LD A,(HL)
        POP IY
    CALL P,print_char145
    LD B,(IX+$07) // draw the next sprite frame
 DEC IX   ; number of bytes to move
cls40: LD ($C462),HL
Done20  ; ------------------
  LD ($CEFF),HL   ; don't touch this!
 DB 'It''s a test',$84   ; fix me
 DW $CA11
; border colour
 CPIR   // next line of the character
 LD E,(IX+$1D)   ; ------------------
 XOR $15
 DEC BC
    ADC HL,BC
        CALL C,init_vars106   ; fix me
ROM_PRINT6 EQU $590D
 PUSH DE   // is it "end"?
 Ld (De),A  // a := (hl) & 0x0F
        ADD A,(HL)  ; ret if done
  OUT ($C2),A   ; point HL at the attribute of the cell
        RES $06,(HL)  // fix me
    LD HL,(MaxLen+$2E) ; next line of the character
    XOR (HL)
;;; TODO: speed up
 LD (HL),A  ; number of bytes to move
        DJNZ Done105   ; ret if done
 SUB $4F ; a = new direction (0-3)
        DJNZ MAIN106   ; ------------------
 LDIR   ; *** entry point ***
  LD D,(IY+$15)   ; number of bytes to move
 EX (SP),HL ; bc = count; de = dest
  LD A,B // bc = count; de = dest
  DB $65  ; hl = start of the table, b = entries
buf_size9 EQU L60   // ------------------
beep118 DB $54,$C4,$83   ; self-modifying
loop68 JP PO,_exit136 ; is it "end"?
        POP IX  ; ret if done
; a = new direction (0-3)
; ------------------
  CALL Start29
 LD D,(IX+$34) ; get next char
 DB "Loading..."  ; hl = start of the table, b = entries
Done94: // a := (hl) & 0x0F
 ADC A,$F0
draw_sprite127:   // *** entry point ***
; ret if done
 PUSH HL   ; self-modifying
beep2:   ; ------------------
        EX (SP),HL   ; draw the next sprite frame
loop150: LD E,%01001110   ; loop until zero
loop165:
 SET $02,(HL)   ; HL -> screen line
 LD B,(IY+$52) ; get next char
  IN A,($26) ; a := (hl) & 0x0F
  Ld D,$FC ; ───── tables ─────
 LD ($E4F9),HL
; bc = count; de = dest
 RRA   ; x = x + 1
        LD HL,(chk161) ; save registers
delay6:   ; a := (hl) & 0x0F
Done114   ; bc = count; de = dest
LIVES5 = $4607 ; fix me
    EX DE,HL
 LD B,$0A
        LD (MaxLen*1.5),HL   ; a = new direction (0-3)
; TODO: speed up
  DB "GAME OVER"
; ------------------
  JP M,draw_sprite110 ; number of bytes to move
cls58: DB 'It''s a test',$59 ; ret if done
    DW $2E5E,$5D82,cls166 ; hl = start of the table, b = entries
 DI   // point HL at the attribute of the cell
 DEFM "Hello, World!",$27
MAIN59: LD L,(IY+$51)
 EX (SP),HL
 DJNZ print_char90   ; clear carry (A = 0)

        DEFM "HI-SCORE; 000000"
  DEC HL   // HL -> screen line
  DEFB $3C,$44,$F8  // fix me
  DW print_char41,$02E4,$CBA7
MAIN93: LD L,$73
 EX (SP),HL ; clear carry (A = 0)
; ------------------
        EX AF,AF'   ; *** entry point ***
 JR getkey13
;;; point HL at the attribute of the cell
 LD C,$3D ; *** entry point ***
loop96:  ; draw the next sprite frame
 IN A,(C)
 LD DE,STACK+$20*$A5
    LD (_exit117),HL
        POP DE   ; don't touch this!
 DB $B2
 IF SPECTRUM > $02
  JR MAIN28
  ADD A,$CC  ; ret if done
        IF SPECTRUM > $02
  POP AF ; is it "end"?
        IF SPECTRUM
  JP L42
 RLCA ; point HL at the attribute of the cell
        JP loop149
 ELSE
 LD HL,_exit104   ; fix me
 CPIR ; hl = start of the table, b = entries
  DEC HL
    LD A,(HL)
 LD A,(HL)
 RL H ; see p.42 of the manual
 ENDIF
 ENDIF   ; get next char
 LD (ROM_PRINT-$14),HL   ; ------------------
  POP AF  ; TODO: speed up
 IF USE_IM2 > $02
 XOR $FE ; a = new direction (0-3)
  LD (DE),A ; a := (hl) & 0x0F
  DAA   ; clear carry (A = 0)
 JR NC,skip47  ; 256 bytes, page aligned
 BIT $00,D  ; is it "end"?
 ELSE
        LD A,(HL)
 RES $04,D  ; number of bytes to move
 OUT ($DE),A   ; get next char
    EX AF,AF'   ; number of bytes to move
 BIT $05,C   ; TODO: speed up
        ENDIF ; see p.42 of the manual
  ELSE
  PUSH HL ; check for BREAK key
  OUT ($18),A ; fix me
  LD A,(HL) ; the ROM routine wants the colour in A
        ADD A,$0C  ; hl = start of the table, b = entries
    IF MSX=$01
  ADD A,L   ; don't touch this!
  ELSE
 PUSH IX
 ENDIF ; check for BREAK key
 ADC A,L   ; wait for vsync
    ENDIF   ; *** entry point ***
  DEC L   // point HL at the attribute of the cell
ATTR6: EQU MaxLen+$20*$D8
init_vars26 DS $4968 ; point HL at the attribute of the cell

    JR NC,Start38
        LD H,$7C
 PUSH DE
ROM_PRINT3 = cls115  ; draw the next sprite frame
        POP HL
 EX DE,HL
        OUT ($14),A ; check for BREAK key
        DEFB $C3,$18,$6C // ------------------
next63: ADC A,$89  ; ret if done

  DEFB $A8,$8D,$78  ; 256 bytes, page aligned
 RLC B // see p.42 of the manual
  LD (DE),A  ; see p.42 of the manual
  CCF
 CALL PE,delay27 ; ret if done
init_vars155: OR (HL)   // HL -> screen line
 DEFB $B2,$C4,$0D,$74,$9E,$93,$CE,$72,$16,$CB
  DEFM $DC,$33,$01,$62
Start101: JP Z,getkey95
beep111: RET ; don't touch this!
        DEFW $CDC0,init_vars11 ; get next char
  DB "Hello, World!",$5F
    LD B,(IY+$1A)  // naïve résumé – ok
 JR delay119 ; wait for vsync
chk96 EX AF,AF' // hl = start of the table, b = entries
    NEG
KEYBD3 EQU SCREEN+$20*$1A
getkey160 DEFB $D7,$1D,$CD
init_vars42: DEFB $8D
;;; see p.42 of the manual
 JP L89   ; next line of the character
 LD L,%11010010   ; get next char
    DEFB $0C,$F0 ; Ελληνικά σχόλια
; a := (hl) & 0x0F
 RRA   ; get next char
 RLCA ; wait for vsync
  LD IX,chk110
 DB $FF,%11110101,$F1,$2B   ; 256 bytes, page aligned
        LD (DE),A
        ; ------------------
        DB "HI-SCORE; 000000",$56
  DJNZ getkey151   ; number of bytes to move
init_vars106: DEFW ROM_PRINT-$12,getkey51,ROM_PRINT-$21
 SBC HL,BC   // wait for vsync
    MACRO delay182
 LD A,(HL)  ; ------------------
  JP loop150  ; number of bytes to move
 LD ($2029),HL ; TODO: speed up
        LD (DE),A
    OUT ($96),A ; clear carry (A = 0)
 MEND
  RES $05,C  ; next line of the character
 LD D,A // ret if done
print_char168 SBC HL,DE
 LD IX,ATTR+$20*$B9 // self-modifying
 LD E,A   ; number of bytes to move
draw_sprite13: OUT ($BE),A
skip42 LD ($8F14),HL   ; check for BREAK key
;;; Zähler erhöhen
wait_key129: Dw print_char95   // point HL at the attribute of the cell
    IN A,(C) ; get next char
 JR beep9  // wait for vsync

 ADC HL,BC ; 表示ルーチン
scroll_up153: LD A,(HL)
MAIN108 RES $04,(HL)   ; HL -> screen line
 OUT ($09),A   ; clear carry (A = 0)

        POP AF
 RET ; check for BREAK key
  DEC HL ; next line of the character
 IF CPC
  LD C,(IY+$42)   ; loop until zero
        IF DEBUG
    RLA
 ENDIF
  LD C,E
 DEC C
        IN A,(C) ; HL -> screen line
  ENDIF
  DJNZ MAIN16  ; x = x + 1

; don't touch this!
  DEC C ; self-modifying
wait_key43: DB "HI-SCORE; 000000" ; a := (hl) & 0x0F
  SBC A,$BF
MAIN173:
 ; save registers
scroll_up149:
        CPIR
    CP (HL)
    DEFM 'don''t panic'  ; HL -> screen line
  SRL C  ; point HL at the attribute of the cell
  PUSH BC   // loop until zero
 SCF   ; border colour
        XOR A
  LD (MaxLen+$20*$87),HL
skip102: JR Z,scroll_up44
 LD (HL),A
 ORG $55E2   ; don't touch this!
 SUB $23
delay168: INC BC ; border colour
  RRA  ; number of bytes to move
 JP $60DC   ; wait for vsync
        LD IX,$FCD8 ; ───── tables ─────
 POP DE  ; HL -> screen line
    DJNZ cls56 ; 256 bytes, page aligned
print_char122 ; x = x + 1
ATTR8 EQU scroll_up133 ; ------------------
    LD C,(IY+$2E) ; self-modifying
; see p.42 of the manual
        POP AF ; draw the next sprite frame
  OUT ($E0),A   // a = new direction (0-3)
 POP BC
 LD E,$0D   ; check for BREAK key
 LD H,H
        LD A,(HL)   ; clear carry (A = 0)
    LD (DE),A   ; 256 bytes, page aligned
    EX (SP),HL   // the ROM routine wants the colour in A
 IF DEBUG
    AND E  ; save registers
 CALL draw_sprite2   ; self-modifying
 JP $46A8
 SET $03,(HL)
 ENDIF  ; TODO: speed up
        OUT ($29),A
 AND $DF   // don't touch this!
cls96:   // get next char
print_char9
 DEFM "(C) 1985",$F0  ; don't touch this!
        PUSH HL   ; hl = start of the table, b = entries
 SCF   ; ------------------
 JR L126 ; fix me
  IN A,($4A)
        LD (buf_size+$91),HL
  Ld Hl,(ROM_PRINT+$20*$64) ; bc = count; de = dest
 Jp next110   ; ------------------
  ; ───── tables ─────
 Ld Bc,buf_size+$20*%10010000
Start8: Jp loop181 ; wait for vsync
FRAMES6 Equ $9791   // loop until zero

    If FASTLOAD
  Scf   ; hl = start of the table, b = entries
  .If SPECTRUM
  Call wait_key154   ; wait for vsync
        And $66  ; point HL at the attribute of the cell
 Sbc A,$D9   ; a = new direction (0-3)
 Endif   // 256 bytes, page aligned
        Else
  Jr Nc,MAIN108   ; check for BREAK key
  Ld D,(Ix+$2D) // TODO: speed up
    In A,($BF)  ; border colour
 Endif ; next line of the character
 In A,(C)   ; self-modifying
 Db $48,$C2,$2B   ; save registers
SCREEN1 = ROM_PRINT+$20*$83 ; 256 bytes, page aligned
draw_sprite132 Macro p1,p2
 Push Iy   ; fix me
  Mend
; a := (hl) & 0x0F
cls141   ; TODO: speed up
 Push Af ; clear carry (A = 0)
 Out ($AD),A  // see p.42 of the manual
    Ld Hl,(getkey42) ; ------------------
  Ld Ix,wait_key48   ; see p.42 of the manual
ROM_PRINT9 Equ init_vars91 ; hl = start of the table, b = entries
  LD HL,(ATTR+$90) // HL -> screen line
  Halt  ; fix me
// a := (hl) & 0x0F
 Ld Hl,($CA2B)   // the ROM routine wants the colour in A
    Djnz delay151   // get next char
// ret if done
 Ld E,L
 Xor $8A ; number of bytes to move
  Dec B
loop193: ; draw the next sprite frame
 Bit $05,(Hl)   // border colour
  Cp $25   ; HL -> screen line
ATTR7 = Start145 // x = x + 1
; save registers
  Ld Hl,(ATTR+$20*$7E)
;;; a := (hl) & 0x0F

        Push Iy   ; fix me
    Xor $74
  Adc A,B   ; self-modifying
 LD (HL),A ; clear carry (A = 0)
 Pop Hl ; is it "end"?
 Pop Hl ; ------------------
 Ld L,$4C   ; HL -> screen line
    Dec Bc
 DEFW beep56,print_char105 ; draw the next sprite frame
    Jr draw_sprite128 ; wait for vsync
  Sub C ; loop until zero
    Ex De,Hl   ; self-modifying
  Ld (De),A   ; see p.42 of the manual
 Ld (De),A   ; self-modifying
  Rra   // save registers
skip152   ; ------------------
        Ld E,C ; ------------------

 Ld A,(Hl)   ; hl = start of the table, b = entries
chk127 Dec H   ; a := (hl) & 0x0F
 And $DB

 Exx   ; HL -> screen line
 Ld H,D   ; check for BREAK key
STACK9 Equ next83   // *** entry point ***
Start43: Ld A,H ; *** entry point ***
Start147
        If DEBUG=$01
    .If USE_IM2
  Ld (Hl),A   ; don't touch this!
 Endif
 Ld ($814A),Hl
    Xor $72
  Rlca
    Ex (Sp),Hl
 If SPECTRUM > $02
 Ld E,$F4  ; Zähler erhöhen
 Endif  ; a := (hl) & 0x0F
  Else
    Inc Ix
  Endif
  Ld (Hl),A
Done57: Ex (Sp),Hl  ; loop until zero
 Ld E,D ; draw the next sprite frame
 Ld (De),A   ; the ROM routine wants the colour in A
 Ex (Sp),Hl
 Sbc Hl,De   ; 表示ルーチン
 Ld C,D
    Ld Hl,($C0B1)
 Byte $9E,$DF  ; ret if done
 Jp Po,next167   ; clear carry (A = 0)
 Pop Ix   ; loop until zero

next27: ; wait for vsync
next164 Db 'don''t panic',$9C
        Word MAIN190,$38DB
 Rrc L   // hl = start of the table, b = entries
; fix me
    Rra  ; get next char
; the ROM routine wants the colour in A
        Ld A,L   ; 256 bytes, page aligned
_exit129:
    Res $04,(Hl)   ; self-modifying
cls50 Ld (draw_sprite87),Hl
 ; next line of the character
L97: Push Bc ; save registers
;;; border colour
  Ld (De),A
 Sub $EB
 Jr Z,wait_key0   ; fix me
scroll_up165:
    Dec Hl   ; bc = count; de = dest
 Org $3148  ; the ROM routine wants the colour in A

  Ld A,(Hl)   ; draw the next sprite frame
  Inc Iy ; x = x + 1
 Dec Hl
  Pop De   ; fix me
 Nop  ; a := (hl) & 0x0F
 Word ATTR+%11100111 ; get next char
 Word %0110111101101001,$ABF0,%0100111011010010
Done18:  // the ROM routine wants the colour in A
; ------------------
 Sub $A5 ; fix me
delay180 // ------------------
; ------------------
        Rrca ; the ROM routine wants the colour in A

 Rrc B
 Jr Z,L96   ; don't touch this!
// hl = start of the table, b = entries
 Or C

 Ld (init_vars198),Hl  ; 256 bytes, page aligned
 Pop Iy ; the ROM routine wants the colour in A
 Rlca   // a := (hl) & 0x0F

chk161: ; number of bytes to move
 Ld A,(Hl)
  Db $AE,$B1,$BE ; bc = count; de = dest
 Daa ; *** entry point ***
  Ld Sp,_exit5
  Rrca  ; don't touch this!
        Inc Hl
 Ex (Sp),Hl ; clear carry (A = 0)
wait_key63 Daa   // save registers
beep73:  // border colour
 Ex De,Hl  ; save registers
 Ex De,Hl
 If SPECTRUM
    Ld H,$02 ; ret if done
  Ld (Start98),Hl
 Ld H,A   ; ------------------
 Ld Sp,chk168
 Else
    Ld A,(Hl)
        If FASTLOAD=$01
  Inc Bc ; check for BREAK key
    Endif   ; bc = count; de = dest
 Out ($D5),A   ; number of bytes to move
  Ex AF,AF'   ; get next char
  In A,(C)
        Endif
        Ld (De),A
 Djnz cls8 ; point HL at the attribute of the cell

; a = new direction (0-3)
 SUB L   ; Zähler erhöhen

 EX DE,HL  ; clear carry (A = 0)
LIVES4 .Equ $94F6
print_char104: Defb $D7,$0A

 Ld A,(Hl)
 And $92   ; ------------------
; don't touch this!
getkey21:   ; ret if done
  Call draw_sprite102 ; see p.42 of the manual
; fix me
loop25: ; loop until zero
 Call Pe,skip84
        Ld Ix,$340C

        Cpl

// save registers
 ; ------------------
 Ex De,Hl ; 256 bytes, page aligned
 Inc Bc
 Add A,H   ; bc = count; de = dest
    Ex (Sp),Hl   ; 256 bytes, page aligned
 LD A,(HL)
delay194: DB "HI-SCORE; 000000",$DE   ; Ελληνικά σχόλια
 DB $FF,$7B
 AND D
; *** entry point ***
// TODO: speed up
 LD HL,($740D)
skip86 ; wait for vsync
 JP cls159  ; a := (hl) & 0x0F
 JP C,scroll_up106 ; next line of the character
; HL -> screen line
 PUSH DE ; ------------------
        LD (FRAMES+$B9),HL ; wait for vsync
cls174 ; x = x + 1
  SBC HL,BC  ; a = new direction (0-3)
 RES $04,C // clear carry (A = 0)
 DEC E ; see p.42 of the manual
 LD A,(HL)
 Rrca
  JP next126   ; TODO: speed up
  EX AF,AF'
  LD A,(HL)
chk169 RLA
 OUT ($9F),A   ; loop until zero
; point HL at the attribute of the cell
Done167:
 RES $07,(HL)
    POP HL ; border colour
 RLCA
 POP AF ; border colour
 ADD A,E   ; see p.42 of the manual
 SBC HL,BC ; number of bytes to move
; check for BREAK key
 Jr Done121
    Call draw_sprite176   ; self-modifying
delay10 ; border colour
        Rrca   ; ret if done
        Ld D,(Ix+$62)
  Word ATTR-$FF
 Ld L,$4C   ; the ROM routine wants the colour in A
; loop until zero
    .If MSX
 Ccf   ; *** entry point ***
 If MSX
  Cp $2C ; self-modifying
  Else
    Call Z,getkey162  ; fix me
 Endif  ; save registers
  Djnz wait_key15   ; is it "end"?
 Endif ; next line of the character
; fix me
        Ld Hl,($EF25) ; *** entry point ***
;;; TODO: speed up
; ret if done
    Inc De   ; fix me
 In A,(C) ; *** entry point ***
    And A
; don't touch this!
 Jp next48 ; save registers
print_char163: Push De // © 1986 ACME Soft

  Res $01,(Hl)  ; x = x + 1
        Add Hl,Bc ; x = x + 1
 Dec Bc ; x = x + 1
  LD ($79F1),HL

        IN A,($61) ; 256 bytes, page aligned
delay187 CP (HL)
 SBC A,$EA   ; number of bytes to move
Start81 SUB (HL)   ; wait for vsync
        LD D,(IY+$39) ; is it "end"?
 LD HL,(cls5)   ; fix me
ramtop8 = 2.5*$0B
L96 DEFM $69   ; loop until zero
        INC IX ; x = x + 1
  LD (DE),A
Start85: RET
    LD ($0B76),HL // HL -> screen line
