print_char48:           ld c,192                        ; TODO: speed up
                        djnz getkey31                   ; x = x + 1

                        res 0,b                         ; point HL at the attribute of the cell
; the ROM routine wants the colour in A
                        .If MSX > 2                     ;
                        Ld (L182),Hl                    ;
                        Rla                             ; is it "end"?
                        Ret                             ; loop until zero
                        Jr next19                       ; save registers
                        Nop                             ; HL -> screen line
                        Rrc l                           ;
      Else                                              ;
                        Or $EC                          ; µs-genaue Pause
                        Inc e                           ; bc = count; de = dest
                        Sbc a,$25                       ;
      Endif                                             ; 256 bytes, page aligned
                        ld b,(ix+$57)                   ;
      if SPECTRUM                                       ;
                        ld a,(hl)                       ;
                        ld a,(hl)                       ; TODO: speed up
                        djnz print_char87               ; a := (hl) & 0x0F
                        ld e,d                          ;
      endif                                             ; next line of the character
                        push bc                         ;
; hl = start of the table, b = entries
                        in a,(42)                       ; *** entry point ***
MaxLen7                 equ $EB5C                       ; see p.42 of the manual
                        ld e,d                          ; wait for vsync
; save registers
Done165:                defm $EA,$1E,$86                ; *** entry point ***
                        push af                         ; next line of the character
                        cp $1C                          ; wait for vsync
                        xor $C3                         ; see p.42 of the manual
                        exx                             ;
                        ld a,(hl)                       ;
                        pop iy                          ;
                        call p,print_char145            ;
                        ld b,(ix+$07)                   // draw the next sprite frame
                        dec ix                          ; number of bytes to move
cls40:                  ld ($C462),hl                   ;
Done20                  ; ------------------
                        ld (52991),hl                   ; don't touch this!
                        db 'It''s a test',$84           ; fix me
                        dw $CA11                        ;
; border colour
                        cpir                            // next line of the character
                        ld e,(ix+$1D)                   ; ------------------
                        xor $15                         ;
                        dec bc                          ;
                        adc hl,bc                       ;
                        call c,init_vars106             ; fix me
ROM_PRINT6              equ $590D                       ;
                        push de                         // is it "end"?
                        Ld (De),a                       // a := (hl) & 0x0F
                        add a,(hl)                      ; ret if done
                        out (194),a                     ; point HL at the attribute of the cell
                        res 6,(hl)                      // fix me
                        ld hl,(MaxLen+$2E)              ; next line of the character
                        xor (hl)                        ;
; ;; TODO: speed up
                        ld (hl),a                       ; number of bytes to move
                        djnz Done105                    ; ret if done
                        sub $4F                         ; a = new direction (0-3)
                        djnz MAIN106                    ; ------------------
                        ldir                            ; *** entry point ***
                        ld d,(iy+$15)                   ; number of bytes to move
                        ex (sp),hl                      ; bc = count; de = dest
                        ld a,b                          // bc = count; de = dest
                        db $65                          ; hl = start of the table, b = entries
buf_size9               equ L60                         // ------------------
beep118                 db $54,%11000100,131            ; self-modifying
loop68                  jp po,_exit136                  ; is it "end"?
                        pop ix                          ; ret if done
; a = new direction (0-3)
; ------------------
                        call Start29                    ;
                        ld d,(ix+52)                    ; get next char
                        db "Loading..."                 ; hl = start of the table, b = entries
Done94:                 // a := (hl) & 0x0F
                        adc a,$F0                       ;
draw_sprite127:         // *** entry point ***
; ret if done
                        push hl                         ; self-modifying
beep2:                  ; ------------------
                        ex (sp),hl                      ; draw the next sprite frame
loop150:                ld e,%01001110                  ; loop until zero
loop165:
                        set 2,(hl)                      ; HL -> screen line
                        ld b,(iy+$52)                   ; get next char
                        in a,(38)                       ; a := (hl) & 0x0F
                        Ld d,%11111100                  ; ───── tables ─────
                        ld (58617),hl                   ;
; bc = count; de = dest
                        rra                             ; x = x + 1
                        ld hl,(chk161)                  ; save registers
delay6:                 ; a := (hl) & 0x0F
Done114                 ; bc = count; de = dest
LIVES5                  = $4607                         ; fix me
                        ex de,hl                        ;
                        ld b,%00001010                  ;
                        ld (MaxLen*1.5),hl              ; a = new direction (0-3)
; TODO: speed up
                        db "GAME OVER"                  ;
; ------------------
                        jp m,draw_sprite110             ; number of bytes to move
cls58:                  db 'It''s a test',$59           ; ret if done
                        dw 11870,$5D82,cls166           ; hl = start of the table, b = entries
                        di                              // point HL at the attribute of the cell
                        defm "Hello, World!",$27        ;
MAIN59:                 ld l,(iy+$51)                   ;
                        ex (sp),hl                      ;
                        djnz print_char90               ; clear carry (A = 0)

                        defm "HI-SCORE; 000000"         ;
                        dec hl                          // HL -> screen line
                        defb 60,$44,$F8                 // fix me
                        dw print_char41,$02E4,$CBA7     ;
MAIN93:                 ld l,115                        ;
                        ex (sp),hl                      ; clear carry (A = 0)
; ------------------
                        ex af,af'                       ; *** entry point ***
                        jr getkey13                     ;
; ;; point HL at the attribute of the cell
                        ld c,61                         ; *** entry point ***
loop96:                 ; draw the next sprite frame
                        in a,(c)                        ;
                        ld de,STACK+32*165              ;
                        ld (_exit117),hl                ;
                        pop de                          ; don't touch this!
                        db 178                          ;
      if SPECTRUM > 2                                   ;
                        jr MAIN28                       ;
                        add a,$CC                       ; ret if done
        if SPECTRUM > 2                                 ;
                        pop af                          ; is it "end"?
          if SPECTRUM                                   ;
                        jp L42                          ;
                        rlca                            ; point HL at the attribute of the cell
                        jp loop149                      ;
          else                                          ;
                        ld hl,_exit104                  ; fix me
                        cpir                            ; hl = start of the table, b = entries
                        dec hl                          ;
                        ld a,(hl)                       ;
                        ld a,(hl)                       ;
                        rl h                            ; see p.42 of the manual
          endif                                         ;
        endif                                           ; get next char
                        ld (ROM_PRINT-$14),hl           ; ------------------
                        pop af                          ; TODO: speed up
        if USE_IM2 > 2                                  ;
                        xor $FE                         ; a = new direction (0-3)
                        ld (de),a                       ; a := (hl) & 0x0F
                        daa                             ; clear carry (A = 0)
                        jr nc,skip47                    ; 256 bytes, page aligned
                        bit 0,d                         ; is it "end"?
        else                                            ;
                        ld a,(hl)                       ;
                        res 4,d                         ; number of bytes to move
                        out ($DE),a                     ; get next char
                        ex af,af'                       ; number of bytes to move
                        bit 5,c                         ; TODO: speed up
        endif                                           ; see p.42 of the manual
      else                                              ;
                        push hl                         ; check for BREAK key
                        out (#18),a                     ; fix me
                        ld a,(hl)                       ; the ROM routine wants the colour in A
                        add a,%00001100                 ; hl = start of the table, b = entries
        if MSX=1                                        ;
                        add a,l                         ; don't touch this!
        else                                            ;
                        push ix                         ;
        endif                                           ; check for BREAK key
                        adc a,l                         ; wait for vsync
      endif                                             ; *** entry point ***
                        dec l                           // point HL at the attribute of the cell
ATTR6:                  equ MaxLen+32*$D8               ;
init_vars26             ds 18792                        ; point HL at the attribute of the cell

                        jr nc,Start38                   ;
                        ld h,$7C                        ;
                        push de                         ;
ROM_PRINT3              = cls115                        ; draw the next sprite frame
                        pop hl                          ;
                        ex de,hl                        ;
                        out (20),a                      ; check for BREAK key
                        defb 195,$18,108                // ------------------
next63:                 adc a,137                       ; ret if done

                        defb $A8,$8D,120                ; 256 bytes, page aligned
                        rlc b                           // see p.42 of the manual
                        ld (de),a                       ; see p.42 of the manual
                        ccf                             ;
                        call pe,delay27                 ; ret if done
init_vars155:           or (hl)                         // HL -> screen line
                        defb $B2,$C4,$0D,#74,$9E,$93,206,$72,$16,$CB;
                        defm $DC,#33,$01,$62            ;
Start101:               jp z,getkey95                   ;
beep111:                ret                             ; don't touch this!
                        defw 52672,init_vars11          ; get next char
                        db "Hello, World!",95           ;
                        ld b,(iy+$1A)                   // naïve résumé – ok
                        jr delay119                     ; wait for vsync
chk96                   ex af,af'                       // hl = start of the table, b = entries
                        neg                             ;
KEYBD3                  equ SCREEN+32*$1A               ;
getkey160               defb $D7,29,205                 ;
init_vars42:            defb $8D                        ;
; ;; see p.42 of the manual
                        jp L89                          ; next line of the character
                        ld l,%11010010                  ; get next char
                        defb $0C,%11110000              ; Ελληνικά σχόλια
; a := (hl) & 0x0F
                        rra                             ; get next char
                        rlca                            ; wait for vsync
                        ld ix,chk110                    ;
                        db #FF,%11110101,241,#2B        ; 256 bytes, page aligned
                        ld (de),a                       ;
        ; ------------------
                        db "HI-SCORE; 000000",#56       ;
                        djnz getkey151                  ; number of bytes to move
init_vars106:           defw ROM_PRINT-#12,getkey51,ROM_PRINT-$21;
                        sbc hl,bc                       // wait for vsync
                        macro delay182                  ;
                          ld a,(hl)                     ; ------------------
                          jp loop150                    ; number of bytes to move
                          ld ($2029),hl                 ; TODO: speed up
                          ld (de),a                     ;
                          out (150),a                   ; clear carry (A = 0)
                          mend                          ;
                        res 5,c                         ; next line of the character
                        ld d,a                          // ret if done
print_char168           sbc hl,de                       ;
                        ld ix,ATTR+32*185               // self-modifying
                        ld e,a                          ; number of bytes to move
draw_sprite13:          out (190),a                     ;
skip42                  ld (36628),hl                   ; check for BREAK key
; ;; Zähler erhöhen
wait_key129:            Dw print_char95                 // point HL at the attribute of the cell
                        in a,(c)                        ; get next char
                        jr beep9                        // wait for vsync

                        adc hl,bc                       ; 表示ルーチン
scroll_up153:           ld a,(hl)                       ;
MAIN108                 res 4,(hl)                      ; HL -> screen line
                        out ($09),a                     ; clear carry (A = 0)

                        pop af                          ;
                        ret                             ; check for BREAK key
                        dec hl                          ; next line of the character
      if CPC                                            ;
                        ld c,(iy+#42)                   ; loop until zero
        if DEBUG                                        ;
                        rla                             ;
        endif                                           ;
                        ld c,e                          ;
                        dec c                           ;
                        in a,(c)                        ; HL -> screen line
      endif                                             ;
                        djnz MAIN16                     ; x = x + 1

; don't touch this!
                        dec c                           ; self-modifying
wait_key43:             db "HI-SCORE; 000000"           ; a := (hl) & 0x0F
                        sbc a,191                       ;
MAIN173:
                        ; save registers
scroll_up149:
                        cpir                            ;
                        cp (hl)                         ;
                        defm 'don''t panic'             ; HL -> screen line
                        srl c                           ; point HL at the attribute of the cell
                        push bc                         // loop until zero
                        scf                             ; border colour
                        xor a                           ;
                        ld (MaxLen+32*135),hl           ;
skip102:                jr z,scroll_up44                ;
                        ld (hl),a                       ;
                        org $55E2                       ; don't touch this!
                        sub 35                          ;
delay168:               inc bc                          ; border colour
                        rra                             ; number of bytes to move
                        jp $60DC                        ; wait for vsync
                        ld ix,$FCD8                     ; ───── tables ─────
                        pop de                          ; HL -> screen line
                        djnz cls56                      ; 256 bytes, page aligned
print_char122           ; x = x + 1
ATTR8                   equ scroll_up133                ; ------------------
                        ld c,(iy+$2E)                   ; self-modifying
; see p.42 of the manual
                        pop af                          ; draw the next sprite frame
                        out ($E0),a                     // a = new direction (0-3)
                        pop bc                          ;
                        ld e,$0D                        ; check for BREAK key
                        ld h,h                          ;
                        ld a,(hl)                       ; clear carry (A = 0)
                        ld (de),a                       ; 256 bytes, page aligned
                        ex (sp),hl                      // the ROM routine wants the colour in A
      if DEBUG                                          ;
                        and e                           ; save registers
                        call draw_sprite2               ; self-modifying
                        jp $46A8                        ;
                        set 3,(hl)                      ;
      endif                                             ; TODO: speed up
                        out (41),a                      ;
                        and $DF                         // don't touch this!
cls96:                  // get next char
print_char9
                        defm "(C) 1985",240             ; don't touch this!
                        push hl                         ; hl = start of the table, b = entries
                        scf                             ; ------------------
                        jr L126                         ; fix me
                        in a,(74)                       ;
                        ld (buf_size+145),hl            ;
                        Ld Hl,(ROM_PRINT+32*$64)        ; bc = count; de = dest
                        Jp next110                      ; ------------------
                        ; ───── tables ─────
                        Ld Bc,buf_size+32*%10010000     ;
Start8:                 Jp loop181                      ; wait for vsync
FRAMES6                 Equ $9791                       // loop until zero

      If FASTLOAD                                       ;
                        Scf                             ; hl = start of the table, b = entries
                        .If SPECTRUM                    ;
                        Call wait_key154                ; wait for vsync
                        And $66                         ; point HL at the attribute of the cell
                        Sbc a,$D9                       ; a = new direction (0-3)
      Endif                                             // 256 bytes, page aligned
    Else                                                ;
                        Jr Nc,MAIN108                   ; check for BREAK key
                        Ld d,(Ix+%00101101)             // TODO: speed up
                        In a,(191)                      ; border colour
    Endif                                               ; next line of the character
                        In a,(c)                        ; self-modifying
                        Db $48,194,$2B                  ; save registers
SCREEN1                 = ROM_PRINT+32*131              ; 256 bytes, page aligned
draw_sprite132          Macro p1,p2                     ;
                          Push Iy                       ; fix me
                          Mend                          ;
; a := (hl) & 0x0F
cls141                  ; TODO: speed up
                        Push Af                         ; clear carry (A = 0)
                        Out ($AD),a                     // see p.42 of the manual
                        Ld Hl,(getkey42)                ; ------------------
                        Ld Ix,wait_key48                ; see p.42 of the manual
ROM_PRINT9              Equ init_vars91                 ; hl = start of the table, b = entries
                        ld hl,(ATTR+144)                // HL -> screen line
                        Halt                            ; fix me
// a := (hl) & 0x0F
                        Ld Hl,(%1100101000101011)       // the ROM routine wants the colour in A
                        Djnz delay151                   // get next char
// ret if done
                        Ld e,l                          ;
                        Xor 138                         ; number of bytes to move
                        Dec b                           ;
loop193:                ; draw the next sprite frame
                        Bit 5,(Hl)                      // border colour
                        Cp $25                          ; HL -> screen line
ATTR7                   = Start145                      // x = x + 1
; save registers
                        Ld Hl,(ATTR+32*$7E)             ;
; ;; a := (hl) & 0x0F

                        Push Iy                         ; fix me
                        Xor 116                         ;
                        Adc a,b                         ; self-modifying
                        ld (hl),a                       ; clear carry (A = 0)
                        Pop Hl                          ; is it "end"?
                        Pop Hl                          ; ------------------
                        Ld l,$4C                        ; HL -> screen line
                        Dec Bc                          ;
                        defw beep56,print_char105       ; draw the next sprite frame
                        Jr draw_sprite128               ; wait for vsync
                        Sub c                           ; loop until zero
                        Ex De,Hl                        ; self-modifying
                        Ld (De),a                       ; see p.42 of the manual
                        Ld (De),a                       ; self-modifying
                        Rra                             // save registers
skip152                 ; ------------------
                        Ld e,c                          ; ------------------

                        Ld a,(Hl)                       ; hl = start of the table, b = entries
chk127                  Dec h                           ; a := (hl) & 0x0F
                        And $DB                         ;

                        Exx                             ; HL -> screen line
                        Ld h,d                          ; check for BREAK key
STACK9                  Equ next83                      // *** entry point ***
Start43:                Ld a,h                          ; *** entry point ***
Start147
    If DEBUG=1                                          ;
                        .If USE_IM2                     ;
                        Ld (Hl),a                       ; don't touch this!
    Endif                                               ;
                        Ld ($814A),Hl                   ;
                        Xor $72                         ;
                        Rlca                            ;
                        Ex (Sp),Hl                      ;
    If SPECTRUM > 2                                     ;
                        Ld e,%11110100                  ; Zähler erhöhen
    Endif                                               ; a := (hl) & 0x0F
  Else                                                  ;
                        Inc Ix                          ;
  Endif                                                 ;
                        Ld (Hl),a                       ;
Done57:                 Ex (Sp),Hl                      ; loop until zero
                        Ld e,d                          ; draw the next sprite frame
                        Ld (De),a                       ; the ROM routine wants the colour in A
                        Ex (Sp),Hl                      ;
                        Sbc Hl,De                       ; 表示ルーチン
                        Ld c,d                          ;
                        Ld Hl,(49329)                   ;
                        Byte $9E,223                    ; ret if done
                        Jp Po,next167                   ; clear carry (A = 0)
                        Pop Ix                          ; loop until zero

next27:                 ; wait for vsync
next164                 Db 'don''t panic',%10011100     ;
                        Word MAIN190,%0011100011011011  ;
                        Rrc l                           // hl = start of the table, b = entries
; fix me
                        Rra                             ; get next char
; the ROM routine wants the colour in A
                        Ld a,l                          ; 256 bytes, page aligned
_exit129:
                        Res 4,(Hl)                      ; self-modifying
cls50                   Ld (draw_sprite87),Hl           ;
                        ; next line of the character
L97:                    Push Bc                         ; save registers
; ;; border colour
                        Ld (De),a                       ;
                        Sub $EB                         ;
                        Jr z,wait_key0                  ; fix me
scroll_up165:
                        Dec Hl                          ; bc = count; de = dest
                        Org $3148                       ; the ROM routine wants the colour in A

                        Ld a,(Hl)                       ; draw the next sprite frame
                        Inc Iy                          ; x = x + 1
                        Dec Hl                          ;
                        Pop De                          ; fix me
                        Nop                             ; a := (hl) & 0x0F
                        Word ATTR+%11100111             ; get next char
                        Word %0110111101101001,44016,%0100111011010010;
Done18:                 // the ROM routine wants the colour in A
; ------------------
                        Sub $A5                         ; fix me
delay180                // ------------------
; ------------------
                        Rrca                            ; the ROM routine wants the colour in A

                        Rrc b                           ;
                        Jr z,L96                        ; don't touch this!
// hl = start of the table, b = entries
                        Or c                            ;

                        Ld (init_vars198),Hl            ; 256 bytes, page aligned
                        Pop Iy                          ; the ROM routine wants the colour in A
                        Rlca                            // a := (hl) & 0x0F

chk161:                 ; number of bytes to move
                        Ld a,(Hl)                       ;
                        Db $AE,177,$BE                  ; bc = count; de = dest
                        Daa                             ; *** entry point ***
                        Ld Sp,_exit5                    ;
                        Rrca                            ; don't touch this!
                        Inc Hl                          ;
                        Ex (Sp),Hl                      ; clear carry (A = 0)
wait_key63              Daa                             // save registers
beep73:                 // border colour
                        Ex De,Hl                        ; save registers
                        Ex De,Hl                        ;
  If SPECTRUM                                           ;
                        Ld h,2                          ; ret if done
                        Ld (Start98),Hl                 ;
                        Ld h,a                          ; ------------------
                        Ld Sp,chk168                    ;
  Else                                                  ;
                        Ld a,(Hl)                       ;
    If FASTLOAD=1                                       ;
                        Inc Bc                          ; check for BREAK key
    Endif                                               ; bc = count; de = dest
                        Out (213),a                     ; number of bytes to move
                        Ex af,af'                       ; get next char
                        In a,(c)                        ;
  Endif                                                 ;
                        Ld (De),a                       ;
                        Djnz cls8                       ; point HL at the attribute of the cell

; a = new direction (0-3)
                        sub l                           ; Zähler erhöhen

                        ex de,hl                        ; clear carry (A = 0)
LIVES4                  .Equ $94F6                      ;
print_char104:          Defb 215,$0A                    ;

                        Ld a,(Hl)                       ;
                        And 146                         ; ------------------
; don't touch this!
getkey21:               ; ret if done
                        Call draw_sprite102             ; see p.42 of the manual
; fix me
loop25:                 ; loop until zero
                        Call Pe,skip84                  ;
                        Ld Ix,$340C                     ;

                        Cpl                             ;

// save registers
                        ; ------------------
                        Ex De,Hl                        ; 256 bytes, page aligned
                        Inc Bc                          ;
                        Add a,h                         ; bc = count; de = dest
                        Ex (Sp),Hl                      ; 256 bytes, page aligned
                        ld a,(hl)                       ;
delay194:               db "HI-SCORE; 000000",222       ; Ελληνικά σχόλια
                        db $FF,$7B                      ;
                        and d                           ;
; *** entry point ***
// TODO: speed up
                        ld hl,(29709)                   ;
skip86                  ; wait for vsync
                        jp cls159                       ; a := (hl) & 0x0F
                        jp c,scroll_up106               ; next line of the character
; HL -> screen line
                        push de                         ; ------------------
                        ld (FRAMES+$B9),hl              ; wait for vsync
cls174                  ; x = x + 1
                        sbc hl,bc                       ; a = new direction (0-3)
                        res 4,c                         // clear carry (A = 0)
                        dec e                           ; see p.42 of the manual
                        ld a,(hl)                       ;
                        Rrca                            ;
                        jp next126                      ; TODO: speed up
                        ex af,af'                       ;
                        ld a,(hl)                       ;
chk169                  rla                             ;
                        out ($9F),a                     ; loop until zero
; point HL at the attribute of the cell
Done167:
                        res 7,(hl)                      ;
                        pop hl                          ; border colour
                        rlca                            ;
                        pop af                          ; border colour
                        add a,e                         ; see p.42 of the manual
                        sbc hl,bc                       ; number of bytes to move
; check for BREAK key
                        Jr Done121                      ;
                        Call draw_sprite176             ; self-modifying
delay10                 ; border colour
                        Rrca                            ; ret if done
                        Ld d,(Ix+$62)                   ;
                        Word ATTR-255                   ;
                        Ld l,$4C                        ; the ROM routine wants the colour in A
; loop until zero
                        .If MSX                         ;
                        Ccf                             ; *** entry point ***
  If MSX                                                ;
                        Cp 44                           ; self-modifying
  Else                                                  ;
                        Call z,getkey162                ; fix me
  Endif                                                 ; save registers
                        Djnz wait_key15                 ; is it "end"?
 Endif                                                  ; next line of the character
; fix me
                        Ld Hl,(61221)                   ; *** entry point ***
; ;; TODO: speed up
; ret if done
                        Inc De                          ; fix me
                        In a,(c)                        ; *** entry point ***
                        And a                           ;
; don't touch this!
                        Jp next48                       ; save registers
print_char163:          Push De                         // © 1986 ACME Soft

                        Res 1,(Hl)                      ; x = x + 1
                        Add Hl,Bc                       ; x = x + 1
                        Dec Bc                          ; x = x + 1
                        ld (31217),hl                   ;

                        in a,($61)                      ; 256 bytes, page aligned
delay187                cp (hl)                         ;
                        sbc a,$EA                       ; number of bytes to move
Start81                 sub (hl)                        ; wait for vsync
                        ld d,(iy+$39)                   ; is it "end"?
                        ld hl,(cls5)                    ; fix me
ramtop8                 = 2.5*$0B                       ;
L96                     defm $69                        ; loop until zero
                        inc ix                          ; x = x + 1
                        ld (de),a                       ;
Start85:                ret                             ;
                        ld ($0B76),hl                   // HL -> screen line
