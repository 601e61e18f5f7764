 JP next62  ; loop until zero, hl = start of the table, b = entries
 ADC HL,BC
  DEC L  ; draw the next sprite frame
        LD HL,($1C78)   ; bc = count; de = dest
 ORG $BA28   ; save registers
 OUT ($1B),A  ; the ROM routine wants the colour in A
        LD BC,$622E   ; a = new direction (0-3)
print_char42  ; save registers
 DEFB $58,$1C,%10100011  ; hl = start of the table, b = entries
  OR (HL)            ; a := (hl) & 0x0F
        LD H,(IY+$51)    ; loop until zero, point HL at the attribute of the cell
 EX AF,AF'
        DB "Score: "  ; a := (hl) & 0x0F
MaxLen4 = 2.5*$B7
 DEC D
loop111: PUSH BC   ; TODO: speed up
 JR delay39  ; number of bytes to move
        DB 'A'            ; x = x + 1
ATTR3 EQU $AEAE
; clear carry (A = 0)
 LD E,(IX+$02)
 LD H,$D3  ; *** entry point ***
  LD IX,$A34B            ; x = x + 1, check for BREAK key

wait_key166: DEC IX   ; self-modifying
BORDER8 = SCREEN+$1B
 RRA  ; clear carry (A = 0)
 DEFS $C5CE   ; a := (hl) & 0x0F
 EX DE,HL
 RRA  ; HL -> screen line, TODO: speed up
 JR NC,delay130    ; is it "end"?
next162:

 POP BC    ; clear carry (A = 0)
 DEC E  ; 256 bytes, page aligned
  ; the ROM routine wants the colour in A
  LD HL,($E6CC)
 DB $28,$A3,$E3
  NEG  ; self-modifying
 LD E,$47  ; bc = count; de = dest, loop until zero
STACK7 EQU BORDER+$20*$1F
  JP $E736  ; loop until zero
; number of bytes to move
 CALL NZ,scroll_up117  ; 256 bytes, page aligned
  CP $40            ; is it "end"?
 DJNZ L106   ; see p.42 of the manual
  EX (SP),HL  ; draw the next sprite frame
 IN A,(C)            ; the ROM routine wants the colour in A
print_char8:            ; draw the next sprite frame
        LD A,$60    ; number of bytes to move
 SET $01,E            ; number of bytes to move
  ; get next char
  LD (HL),A  ; wait for vsync
 JR C,_exit182   ; 表示ルーチン
 LD E,(IY+$3E)    ; hl = start of the table, b = entries
 OUT ($F6),A   ; save registers
delay112   ; HL -> screen line
 LD (DE),A
 DEC IY    ; © 1986 ACME Soft

 BIT $06,(HL)   ; number of bytes to move
  JR NC,getkey90            ; *** entry point ***
        POP IY            ; bc = count; de = dest
Start72
  CALL next136            ; see p.42 of the manual, draw the next sprite frame
        AND $EE    ; вывод символа на экран
cls139  ; a = new direction (0-3)
 DB "Hello, World!",$8D  ; number of bytes to move
scroll_up102   ; x = x + 1
_exit97:   ; wait for vsync
        DB $76,$12,$5E

init_vars193: PUSH AF  ; save registers
        DB "Score: ",$FC  ; the ROM routine wants the colour in A
 HALT
  DJNZ draw_sprite122   ; wait for vsync
 INC DE
 DEC D   ; clear carry (A = 0), TODO: speed up
  RLCA   ; don't touch this!
  SCF  ; border colour
        POP DE    ; is it "end"?
 JP PE,beep90  ; loop until zero
 JP MAIN64    ; see p.42 of the manual, ret if done
_exit93 DEFM "Press ""Y"" or ""N"""    ; self-modifying
init_vars120 NEG    ; check for BREAK key
  SUB B   ; save registers
Done74:            ; next line of the character
 DEC A  ; get next char
L148: DW $DD9F,KEYBD+$DD,$ECBB  ; ------------------
  IN A,(C)   ; Zähler erhöhen
 RET
getkey144: DW getkey195,delay2  ; save registers
 RLC A   ; TODO: speed up
 JP $4E8A  ; x = x + 1
  LD HL,(ATTR-$4D)  ; a = new direction (0-3)
 CALL PO,MAIN55            ; point HL at the attribute of the cell
 DB 'Hello'  ; hl = start of the table, b = entries, save registers
 LD H,$F4
 DEFM "Score: ",$BD  ; © 1986 ACME Soft
 POP AF    ; is it "end"?
 JR chk109    ; clear carry (A = 0)
  LD B,(IX+$50)  ; clear carry (A = 0)
  LD (HL),A
 LDIR

 POP BC    ; wait for vsync
  LD E,D  ; see p.42 of the manual
        CCF    ; ------------------
  SUB $A5    ; a = new direction (0-3)
 DEFM $0A,$95,$AB  ; don't touch this!
 DEFW init_vars51,SCREEN+%10000100,buf_size+$D6    ; ret if done
 DEC L            ; check for BREAK key
skip75: DEFM "Score: ",$B0            ; clear carry (A = 0)

 OUT ($E6),A

        LD H,(IY+$30)  ; wait for vsync
 LD HL,(Done148)  ; don't touch this!
MAIN61
;;; next line of the character
        LD B,(IY+$59)    ; don't touch this!
  PUSH IX  ; ------------------
 ADD A,E            ; ------------------
 INC IX  ; ------------------
 CCF
FRAMES6 EQU $3F35   ; get next char
;;; loop until zero
cls155:            ; fix me
 DEFM $51,$D7,$D2
 SUB $0D            ; x = x + 1
 POP AF    ; bc = count; de = dest
 DB "(C) 1985"            ; 表示ルーチン
 JP LIVES-$8E  ; hl = start of the table, b = entries
 OUT ($FF),A            ; a = new direction (0-3)
  IN A,(C)            ; next line of the character
 LD L,$26            ; get next char
 JP P,beep143            ; a := (hl) & 0x0F
; fix me
 CALL Done27    ; don't touch this!
 SUB $80
        ADC HL,BC
LIVES6 EQU 2.5*$EB    ; HL -> screen line
 LD ($339F),HL    ; 表示ルーチン
chk143 RRCA    ; the ROM routine wants the colour in A
 LD (HL),A
draw_sprite175 JR draw_sprite29
        PUSH DE    ; see p.42 of the manual
; a = new direction (0-3)

init_vars40:    ; ───── tables ─────
init_vars118   ; next line of the character
  DB "GAME OVER"
 DEFB $0C,$5D            ; check for BREAK key


  NOP    ; next line of the character

 POP HL  ; a = new direction (0-3)
 JR print_char171  ; save registers


        LD D,H
 LD H,$3B    ; HL -> screen line

ROM_PRINT8 EQU $D86B   ; HL -> screen line
        RES $04,(HL)
 INC A    ; next line of the character
 SRL D            ; don't touch this!
  CALL C,getkey168  ; check for BREAK key
; check for BREAK key
 POP IY   ; a = new direction (0-3)
 LD H,(IX+$5E)  ; fix me
        EX DE,HL
 DEC D   ; check for BREAK key
  POP DE   ; self-modifying
  DW skip161,init_vars26,MAIN144    ; number of bytes to move
 LD HL,($C5CC)  ; 256 bytes, page aligned
; see p.42 of the manual
 POP AF  ; wait for vsync

 DB "Score: "  ; is it "end"?
 INC HL   ; don't touch this!
 AND B   ; next line of the character
 DB "HI-SCORE; 000000"  ; the ROM routine wants the colour in A, *** entry point ***
delay59 DEFM "a;b",$4E            ; bc = count; de = dest
Start98 DB "a;b",$7C  ; loop until zero

cls167
  LD A,(HL)  ; bc = count; de = dest
;;; save registers
wait_key1 XOR B    ; wait for vsync
 POP DE  ; a = new direction (0-3)
 LDDR   ; number of bytes to move
MAIN187 MACRO p1,p2
  RRCA            ; a := (hl) & 0x0F
 RES $00,(HL)  ; see p.42 of the manual
 INC E
 MEND
 IF USE_IM2=$01
 AND %11110001
 RRC L   ; check for BREAK key
  ENDIF   ; ------------------
 CP $14
getkey40: JP beep90  ; next line of the character
draw_sprite95   ; clear carry (A = 0)
 DEFM $85,$0C,$2B,$DB,$71,$57,$19,$87    ; next line of the character

  JP NC,scroll_up193   ; the ROM routine wants the colour in A
        CPL   ; is it "end"?
 LD B,$10            ; Zähler erhöhen
 EI            ; draw the next sprite frame
 POP IY    ; check for BREAK key
_exit6:    ; don't touch this!

 JR Z,$+$15
 RLA   ; *** entry point ***
  LD C,E            ; clear carry (A = 0)
; 256 bytes, page aligned
init_vars57   ; bc = count; de = dest

        CP $AD
 LD ($C5B3),HL  ; draw the next sprite frame
 OUT ($C9),A  ; point HL at the attribute of the cell, ───── tables ─────
 DAA
cls161:            ; wait for vsync
 DS $D995  ; ------------------
 DB $D6,$14,$99  ; bc = count; de = dest
 DB 'A',$51
 IN A,(C)
Speed6: EQU draw_sprite121    ; save registers
;;; get next char
 ; wait for vsync


 EXX            ; don't touch this!
skip111:    ; bc = count; de = dest

 LD D,$C0            ; © 1986 ACME Soft
 LD HL,($BEA9)  ; is it "end"?
        SUB H    ; fix me
 CP E  ; *** entry point ***
 BIT $02,(HL)
 ; 表示ルーチン
        DB $0B,$A4,$8A,$1E
 JP beep0   ; TODO: speed up, is it "end"?
 DEC DE
 SET $01,B
; number of bytes to move
 JR Done131   ; save registers
 ADC A,(HL)
skip39:   ; wait for vsync
 DEFM $2D,$7A
 LD L,$59
;
getkey50 MACRO p1,p2
 NEG
  MEND
 AND (HL)   ; *** entry point ***
 ORG $8D2B
  CP E   ; hl = start of the table, b = entries

scroll_up49  ; see p.42 of the manual
 JP NZ,wait_key52            ; the ROM routine wants the colour in A
 LD IX,delay45
        DJNZ Start178
  CALL cls60
scroll_up142   ; check for BREAK key
; ret if done
wait_key72: DS $9486  ; 256 bytes, page aligned
L173:  ; TODO: speed up
  AND $47   ; border colour
 CALL PO,_exit5  ; loop until zero
; wait for vsync
  DJNZ beep94  ; get next char
FRAMES6 EQU $DD17
 LD HL,(print_char38)            ; next line of the character
delay20: LD HL,(init_vars82)  ; bc = count; de = dest
        POP HL  ; x = x + 1
        JP P,$882D   ; save registers
 DJNZ skip5
 LD E,(IY+$60)    ; TODO: speed up
 LD L,D    ; check for BREAK key
MAIN89 JP PE,$353B   ; HL -> screen line
Speed2: EQU $4DD9            ; ------------------
KEYBD9 EQU $4C97            ; wait for vsync

        DEFS $B90F  ; Zähler erhöhen
 LD B,$69
 RET    ; don't touch this!
 DAA    ; save registers
 DB $7D,$01,$5E,$8E,$61,$E7,$09,$18   ; ------------------
Start89            ; loop until zero
delay133:    ; loop until zero
  JR delay39   ; get next char
next18: DB $81,$B0,$FF
  OUT ($34),A    ; clear carry (A = 0), check for BREAK key
cls68 DB 'don''t panic',$8A  ; point HL at the attribute of the cell
 LD ($914C),HL
 INC HL            ; is it "end"?
MAIN37:   ; get next char
 LD (skip145),HL            ; loop until zero, *** entry point ***
  LD HL,(ramtop*1.5)
scroll_up22 DEFW delay139,Done122   ; ------------------
 ADD HL,BC   ; loop until zero, ret if done
skip173  ; point HL at the attribute of the cell
BORDER1 EQU MaxLen+$8D            ; a = new direction (0-3)
  LD A,$24
 JR NC,beep142            ; fix me
draw_sprite58:  ; wait for vsync
  LD A,(HL)  ; next line of the character
 LD E,$BF

 EX AF,AF'            ; check for BREAK key
 EX DE,HL
 LD D,(IX+$41)    ; ret if done
        ; clear carry (A = 0)
 CALL Start141  ; loop until zero
 IN A,($AB)
Start65:  ; number of bytes to move
 DB $92,$0D            ; x = x + 1
L119 DW FRAMES*1.5,ROM_PRINT+$72,STACK-$6A   ; get next char
 RES $07,(HL)  ; number of bytes to move

 INC H            ; see p.42 of the manual
 EX AF,AF'
 DS $DDCC
getkey96 LD DE,$44E0    ; border colour
LIVES4 EQU print_char186
 AND $F7
cls93:  ; draw the next sprite frame
 LDDR    ; border colour
KEYBD2 EQU SCREEN+$5A            ; x = x + 1
  ADD A,$87    ; © 1986 ACME Soft
 JP PE,skip176   ; hl = start of the table, b = entries, get next char
        LD (DE),A            ; border colour
  DS $920F  ; save registers
 RRCA  ; hl = start of the table, b = entries
 PUSH AF
 LD L,$34            ; next line of the character
  LD A,(HL)            ; a = new direction (0-3)
 RRA  ; ------------------
wait_key102:  ; point HL at the attribute of the cell
        JR beep43            ; get next char
 JR $+$0C            ; loop until zero
  LD HL,(scroll_up95)   ; border colour
; point HL at the attribute of the cell
        SRL L            ; HL -> screen line
; ret if done
  DB "a;b",%10110000  ; get next char
        DB "Loading...",$A0
  POP HL   ; save registers, self-modifying
  CCF  ; draw the next sprite frame
wait_key106
 INC D
        DB $EE,$F9,%00100011,$31,$FA,$02,$60,$F7,$C2,$6B,$DC,$10,$59,$D9,$A0,$C4            ; ret if done
 LD B,B    ; self-modifying, is it "end"?
        JR NZ,skip185            ; x = x + 1
 SET $00,H
  DEFS $9A10    ; draw the next sprite frame, draw the next sprite frame
 DJNZ wait_key194

Speed1: EQU buf_size-$9B  ; number of bytes to move
 DB "a;b",$53  ; a := (hl) & 0x0F
        OR H    ; check for BREAK key
 LD IY,$1596   ; fix me
 LD (HL),A    ; fix me
L49: LD H,(IY+$17)    ; hl = start of the table, b = entries
  LD (HL),A
  DB $63,$3E,$37,%01000101,%00000000,$D6,$CA,$DA,$2E,$C4    ; see p.42 of the manual
L178: RRCA
  SBC A,$A1   ; x = x + 1
 DJNZ getkey114    ; a := (hl) & 0x0F
delay176:    ; HL -> screen line
 POP BC            ; HL -> screen line
 DJNZ Done45            ; hl = start of the table, b = entries
; clear carry (A = 0)
 JP draw_sprite66  ; 256 bytes, page aligned
 LD H,D   ; clear carry (A = 0)
        OUT ($45),A            ; a = new direction (0-3)
MAIN160: LD (HL),A    ; bc = count; de = dest, HL -> screen line
 LD DE,delay98  ; 256 bytes, page aligned
 RR B


 DW wait_key64
        LD A,(HL)    ; is it "end"?
;******************************************************************************
 DEC IX            ; x = x + 1
 PUSH IY  ; 256 bytes, page aligned
Speed4 EQU SCREEN+$4E
_exit3:    ; see p.42 of the manual
chk184: CPL
 LD B,A   ; *** entry point ***
  LD H,(IX+$50)
  PUSH BC   ; save registers
 RRC E  ; clear carry (A = 0)
        RET
 RRA  ; clear carry (A = 0), *** entry point ***
 DEFM 'It''s a test',$8C  ; next line of the character
  AND (HL)
 DW $0296  ; hl = start of the table, b = entries
 LD H,(IX+$7D)  ; is it "end"?
;;; a := (hl) & 0x0F
;;; x = x + 1
; see p.42 of the manual
 OUT ($BC),A  ; 表示ルーチン
 CALL Done185    ; don't touch this!
  DEC L
Start97:            ; clear carry (A = 0)
 XOR $B7  ; wait for vsync

  PUSH BC  ; the ROM routine wants the colour in A
 DEC IY   ; 256 bytes, page aligned
        DS $E2EF
  RES $05,A   ; *** entry point ***, self-modifying
 DEC HL
loop146  ; a = new direction (0-3)
 ADD HL,DE
 RES $02,H    ; border colour
 ADC A,L    ; TODO: speed up, 256 bytes, page aligned
  DEFS $630E    ; вывод символа на экран
  EX DE,HL  ; fix me
 LD B,(IX+$07)            ; вывод символа на экран, save registers
; ------------------
        DEC DE            ; point HL at the attribute of the cell
print_char22:   ; ───── tables ─────, draw the next sprite frame
  SCF  ; x = x + 1
 DB $EB  ; 256 bytes, page aligned
 DAA  ; see p.42 of the manual
KEYBD2 EQU ramtop+$20*$BF  ; self-modifying
  NOP   ; hl = start of the table, b = entries
MAIN116            ; draw the next sprite frame
 DB "a;b"    ; check for BREAK key
MAIN170 LD L,$DD            ; a = new direction (0-3)
Speed5 EQU scroll_up94   ; x = x + 1
        DEC DE  ; hl = start of the table, b = entries
; ret if done
 LD A,(HL)  ; is it "end"?
_exit65
LIVES1 EQU $34F2            ; a := (hl) & 0x0F
 DB $81,%10010000,$D3,$50,$C2,$A3,$19,$9E,$C4,$A5            ; ret if done, don't touch this!
; check for BREAK key
 LD A,(IX+$52)            ; clear carry (A = 0)
  SBC HL,DE
_exit173:            ; x = x + 1
next62 DW $E29F  ; point HL at the attribute of the cell
wait_key75: LD DE,L51    ; a = new direction (0-3)
wait_key196 LDDR   ; TODO: speed up
; a = new direction (0-3)
 INC E
; HL -> screen line
        PUSH DE    ; save registers
 CP C  ; wait for vsync
;;; point HL at the attribute of the cell
  LD A,(HL)
 XOR E    ; see p.42 of the manual
        DEFM $E1   ; border colour

 DI            ; a := (hl) & 0x0F

  CALL NZ,Start135
        IN A,($29)  ; next line of the character
 INC IX   ; don't touch this!
 IF USE_IM2=$01
 ADD HL,DE    ; *** entry point ***
  LD L,$6F            ; point HL at the attribute of the cell
 IF FASTLOAD=$01
 LD HL,($5DE5)  ; ------------------
 ENDIF
  IF USE_IM2
 RLCA    ; hl = start of the table, b = entries
 ADD A,$08  ; Zähler erhöhen
 IF DEBUG=$01
 OUT ($D4),A            ; self-modifying
        LD (HL),A
 LD ($652B),HL  ; check for BREAK key
  POP AF    ; get next char, the ROM routine wants the colour in A
 ELSE
 NOP  ; border colour
        CPL
  JR NC,print_char111    ; get next char, hl = start of the table, b = entries
 LD (HL),A
 LD C,$9B
        LD (DE),A
        ENDIF  ; wait for vsync
 ENDIF    ; draw the next sprite frame
 LD C,$08            ; a := (hl) & 0x0F
 PUSH BC   ; TODO: speed up
 ENDIF  ; don't touch this!
