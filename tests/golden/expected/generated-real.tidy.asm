                        jp next62                       ; loop until zero, hl = start of the table, b = entries
                        adc hl,bc                       ;
                        dec l                           ; draw the next sprite frame
                        ld hl,(7288)                    ; bc = count; de = dest
                        org 47656                       ; save registers
                        out (#1B),a                     ; the ROM routine wants the colour in A
                        ld bc,$622E                     ; a = new direction (0-3)
print_char42            ; save registers
                        defb 88,$1C,%10100011           ; hl = start of the table, b = entries
                        or (hl)                         ; a := (hl) & 0x0F
                        ld h,(iy+$51)                   ; loop until zero, point HL at the attribute of the cell
                        ex af,af'                       ;
                        db "Score: "                    ; a := (hl) & 0x0F
MaxLen4                 = 2.5*$B7                       ;
                        dec d                           ;
loop111:                push bc                         ; TODO: speed up
                        jr delay39                      ; number of bytes to move
                        db 'A'                          ; x = x + 1
ATTR3                   equ 44718                       ;
; clear carry (A = 0)
                        ld e,(ix+2)                     ;
                        ld h,211                        ; *** entry point ***
                        ld ix,41803                     ; x = x + 1, check for BREAK key

wait_key166:            dec ix                          ; self-modifying
BORDER8                 = SCREEN+$1B                    ;
                        rra                             ; clear carry (A = 0)
                        defs $C5CE                      ; a := (hl) & 0x0F
                        ex de,hl                        ;
                        rra                             ; HL -> screen line, TODO: speed up
                        jr nc,delay130                  ; is it "end"?
next162:

                        pop bc                          ; clear carry (A = 0)
                        dec e                           ; 256 bytes, page aligned
                        ; the ROM routine wants the colour in A
                        ld hl,(59084)                   ;
                        db $28,#A3,$E3                  ;
                        neg                             ; self-modifying
                        ld e,$47                        ; bc = count; de = dest, loop until zero
STACK7                  equ BORDER+32*#1F               ;
                        jp $E736                        ; loop until zero
; number of bytes to move
                        call nz,scroll_up117            ; 256 bytes, page aligned
                        cp #40                          ; is it "end"?
                        djnz L106                       ; see p.42 of the manual
                        ex (sp),hl                      ; draw the next sprite frame
                        in a,(c)                        ; the ROM routine wants the colour in A
print_char8:            ; draw the next sprite frame
                        ld a,$60                        ; number of bytes to move
                        set 1,e                         ; number of bytes to move
                        ; get next char
                        ld (hl),a                       ; wait for vsync
                        jr c,_exit182                   ; 表示ルーチン
                        ld e,(iy+62)                    ; hl = start of the table, b = entries
                        out ($F6),a                     ; save registers
delay112                ; HL -> screen line
                        ld (de),a                       ;
                        dec iy                          ; © 1986 ACME Soft

                        bit 6,(hl)                      ; number of bytes to move
                        jr nc,getkey90                  ; *** entry point ***
                        pop iy                          ; bc = count; de = dest
Start72
                        call next136                    ; see p.42 of the manual, draw the next sprite frame
                        and 238                         ; вывод символа на экран
cls139                  ; a = new direction (0-3)
                        db "Hello, World!",141          ; number of bytes to move
scroll_up102            ; x = x + 1
_exit97:                ; wait for vsync
                        db %01110110,$12,$5E            ;

init_vars193:           push af                         ; save registers
                        db "Score: ",#FC                ; the ROM routine wants the colour in A
                        halt                            ;
                        djnz draw_sprite122             ; wait for vsync
                        inc de                          ;
                        dec d                           ; clear carry (A = 0), TODO: speed up
                        rlca                            ; don't touch this!
                        scf                             ; border colour
                        pop de                          ; is it "end"?
                        jp pe,beep90                    ; loop until zero
                        jp MAIN64                       ; see p.42 of the manual, ret if done
_exit93                 defm "Press ""Y"" or ""N"""     ; self-modifying
init_vars120            neg                             ; check for BREAK key
                        sub b                           ; save registers
Done74:                 ; next line of the character
                        dec a                           ; get next char
L148:                   dw 56735,KEYBD+$DD,60603        ; ------------------
                        in a,(c)                        ; Zähler erhöhen
                        ret                             ;
getkey144:              dw getkey195,delay2             ; save registers
                        rlc a                           ; TODO: speed up
                        jp %0100111010001010            ; x = x + 1
                        ld hl,(ATTR-77)                 ; a = new direction (0-3)
                        call po,MAIN55                  ; point HL at the attribute of the cell
                        db 'Hello'                      ; hl = start of the table, b = entries, save registers
                        ld h,244                        ;
                        defm "Score: ",%10111101        ; © 1986 ACME Soft
                        pop af                          ; is it "end"?
                        jr chk109                       ; clear carry (A = 0)
                        ld b,(ix+$50)                   ; clear carry (A = 0)
                        ld (hl),a                       ;
                        ldir                            ;

                        pop bc                          ; wait for vsync
                        ld e,d                          ; see p.42 of the manual
                        ccf                             ; ------------------
                        sub 165                         ; a = new direction (0-3)
                        defm $0A,$95,171                ; don't touch this!
                        defw init_vars51,SCREEN+%10000100,buf_size+214 ; ret if done
                        dec l                           ; check for BREAK key
skip75:                 defm "Score: ",$B0              ; clear carry (A = 0)

                        out (230),a                     ;

                        ld h,(iy+$30)                   ; wait for vsync
                        ld hl,(Done148)                 ; don't touch this!
MAIN61
; ;; next line of the character
                        ld b,(iy+$59)                   ; don't touch this!
                        push ix                         ; ------------------
                        add a,e                         ; ------------------
                        inc ix                          ; ------------------
                        ccf                             ;
FRAMES6                 equ $3F35                       ; get next char
; ;; loop until zero
cls155:                 ; fix me
                        defm $51,$D7,#D2                ;
                        sub $0D                         ; x = x + 1
                        pop af                          ; bc = count; de = dest
                        db "(C) 1985"                   ; 表示ルーチン
                        jp LIVES-142                    ; hl = start of the table, b = entries
                        out ($FF),a                     ; a = new direction (0-3)
                        in a,(c)                        ; next line of the character
                        ld l,38                         ; get next char
                        jp p,beep143                    ; a := (hl) & 0x0F
; fix me
                        call Done27                     ; don't touch this!
                        sub $80                         ;
                        adc hl,bc                       ;
LIVES6                  equ 2.5*$EB                     ; HL -> screen line
                        ld ($339F),hl                   ; 表示ルーチン
chk143                  rrca                            ; the ROM routine wants the colour in A
                        ld (hl),a                       ;
draw_sprite175          jr draw_sprite29                ;
                        push de                         ; see p.42 of the manual
; a = new direction (0-3)

init_vars40:            ; ───── tables ─────
init_vars118            ; next line of the character
                        db "GAME OVER"                  ;
                        defb $0C,#5D                    ; check for BREAK key


                        nop                             ; next line of the character

                        pop hl                          ; a = new direction (0-3)
                        jr print_char171                ; save registers


                        ld d,h                          ;
                        ld h,59                         ; HL -> screen line

ROM_PRINT8              equ $D86B                       ; HL -> screen line
                        res 4,(hl)                      ;
                        inc a                           ; next line of the character
                        srl d                           ; don't touch this!
                        call c,getkey168                ; check for BREAK key
; check for BREAK key
                        pop iy                          ; a = new direction (0-3)
                        ld h,(ix+$5E)                   ; fix me
                        ex de,hl                        ;
                        dec d                           ; check for BREAK key
                        pop de                          ; self-modifying
                        dw skip161,init_vars26,MAIN144  ; number of bytes to move
                        ld hl,(50636)                   ; 256 bytes, page aligned
; see p.42 of the manual
                        pop af                          ; wait for vsync

                        db "Score: "                    ; is it "end"?
                        inc hl                          ; don't touch this!
                        and b                           ; next line of the character
                        db "HI-SCORE; 000000"           ; the ROM routine wants the colour in A, *** entry point ***
delay59                 defm "a;b",#4E                  ; bc = count; de = dest
Start98                 db "a;b",$7C                    ; loop until zero

cls167
                        ld a,(hl)                       ; bc = count; de = dest
; ;; save registers
wait_key1               xor b                           ; wait for vsync
                        pop de                          ; a = new direction (0-3)
                        lddr                            ; number of bytes to move
MAIN187                 macro p1,p2                     ;
                          rrca                          ; a := (hl) & 0x0F
                          res 0,(hl)                    ; see p.42 of the manual
                          inc e                         ;
                          mend                          ;
        if USE_IM2=1                                    ;
                        and %11110001                   ;
                        rrc l                           ; check for BREAK key
        endif                                           ; ------------------
                        cp 20                           ;
getkey40:               jp beep90                       ; next line of the character
draw_sprite95           ; clear carry (A = 0)
                        defm 133,$0C,%00101011,$DB,113,$57,25,$87 ; next line of the character

                        jp nc,scroll_up193              ; the ROM routine wants the colour in A
                        cpl                             ; is it "end"?
                        ld b,16                         ; Zähler erhöhen
                        ei                              ; draw the next sprite frame
                        pop iy                          ; check for BREAK key
_exit6:                 ; don't touch this!

                        jr z,$+$15                      ;
                        rla                             ; *** entry point ***
                        ld c,e                          ; clear carry (A = 0)
; 256 bytes, page aligned
init_vars57             ; bc = count; de = dest

                        cp $AD                          ;
                        ld ($C5B3),hl                   ; draw the next sprite frame
                        out ($C9),a                     ; point HL at the attribute of the cell, ───── tables ─────
                        daa                             ;
cls161:                 ; wait for vsync
                        ds $D995                        ; ------------------
                        db #D6,$14,#99                  ; bc = count; de = dest
                        db 'A',$51                      ;
                        in a,(c)                        ;
Speed6:                 equ draw_sprite121              ; save registers
; ;; get next char
                        ; wait for vsync


                        exx                             ; don't touch this!
skip111:                ; bc = count; de = dest

                        ld d,$C0                        ; © 1986 ACME Soft
                        ld hl,(48809)                   ; is it "end"?
                        sub h                           ; fix me
                        cp e                            ; *** entry point ***
                        bit 2,(hl)                      ;
                        ; 表示ルーチン
                        db $0B,164,$8A,$1E              ;
                        jp beep0                        ; TODO: speed up, is it "end"?
                        dec de                          ;
                        set 1,b                         ;
; number of bytes to move
                        jr Done131                      ; save registers
                        adc a,(hl)                      ;
skip39:                 ; wait for vsync
                        defm 45,$7A                     ;
                        ld l,#59                        ;
;
getkey50                macro p1,p2                     ;
                          neg                           ;
                          mend                          ;
                        and (hl)                        ; *** entry point ***
                        org $8D2B                       ;
                        cp e                            ; hl = start of the table, b = entries

scroll_up49             ; see p.42 of the manual
                        jp nz,wait_key52                ; the ROM routine wants the colour in A
                        ld ix,delay45                   ;
                        djnz Start178                   ;
                        call cls60                      ;
scroll_up142            ; check for BREAK key
; ret if done
wait_key72:             ds $9486                        ; 256 bytes, page aligned
L173:                   ; TODO: speed up
                        and 71                          ; border colour
                        call po,_exit5                  ; loop until zero
; wait for vsync
                        djnz beep94                     ; get next char
FRAMES6                 equ $DD17                       ;
                        ld hl,(print_char38)            ; next line of the character
delay20:                ld hl,(init_vars82)             ; bc = count; de = dest
                        pop hl                          ; x = x + 1
                        jp p,34861                      ; save registers
                        djnz skip5                      ;
                        ld e,(iy+$60)                   ; TODO: speed up
                        ld l,d                          ; check for BREAK key
MAIN89                  jp pe,13627                     ; HL -> screen line
Speed2:                 equ $4DD9                       ; ------------------
KEYBD9                  equ 19607                       ; wait for vsync

                        defs $B90F                      ; Zähler erhöhen
                        ld b,$69                        ;
                        ret                             ; don't touch this!
                        daa                             ; save registers
                        db $7D,1,$5E,$8E,97,231,%00001001,$18 ; ------------------
Start89                 ; loop until zero
delay133:               ; loop until zero
                        jr delay39                      ; get next char
next18:                 db $81,$B0,$FF                  ;
                        out ($34),a                     ; clear carry (A = 0), check for BREAK key
cls68                   db 'don''t panic',138           ; point HL at the attribute of the cell
                        ld ($914C),hl                   ;
                        inc hl                          ; is it "end"?
MAIN37:                 ; get next char
                        ld (skip145),hl                 ; loop until zero, *** entry point ***
                        ld hl,(ramtop*1.5)              ;
scroll_up22             defw delay139,Done122           ; ------------------
                        add hl,bc                       ; loop until zero, ret if done
skip173                 ; point HL at the attribute of the cell
BORDER1                 equ MaxLen+$8D                  ; a = new direction (0-3)
                        ld a,36                         ;
                        jr nc,beep142                   ; fix me
draw_sprite58:          ; wait for vsync
                        ld a,(hl)                       ; next line of the character
                        ld e,%10111111                  ;

                        ex af,af'                       ; check for BREAK key
                        ex de,hl                        ;
                        ld d,(ix+$41)                   ; ret if done
        ; clear carry (A = 0)
                        call Start141                   ; loop until zero
                        in a,($AB)                      ;
Start65:                ; number of bytes to move
                        db $92,$0D                      ; x = x + 1
L119                    dw FRAMES*1.5,ROM_PRINT+$72,STACK-106 ; get next char
                        res 7,(hl)                      ; number of bytes to move

                        inc h                           ; see p.42 of the manual
                        ex af,af'                       ;
                        ds $DDCC                        ;
getkey96                ld de,17632                     ; border colour
LIVES4                  equ print_char186               ;
                        and $F7                         ;
cls93:                  ; draw the next sprite frame
                        lddr                            ; border colour
KEYBD2                  equ SCREEN+$5A                  ; x = x + 1
                        add a,$87                       ; © 1986 ACME Soft
                        jp pe,skip176                   ; hl = start of the table, b = entries, get next char
                        ld (de),a                       ; border colour
                        ds $920F                        ; save registers
                        rrca                            ; hl = start of the table, b = entries
                        push af                         ;
                        ld l,52                         ; next line of the character
                        ld a,(hl)                       ; a = new direction (0-3)
                        rra                             ; ------------------
wait_key102:            ; point HL at the attribute of the cell
                        jr beep43                       ; get next char
                        jr $+12                         ; loop until zero
                        ld hl,(scroll_up95)             ; border colour
; point HL at the attribute of the cell
                        srl l                           ; HL -> screen line
; ret if done
                        db "a;b",%10110000              ; get next char
                        db "Loading...",$A0             ;
                        pop hl                          ; save registers, self-modifying
                        ccf                             ; draw the next sprite frame
wait_key106
                        inc d                           ;
                        db $EE,249,%00100011,$31,$FA,$02,$60,$F7,$C2,$6B,$DC,16,$59,$D9,$A0,$C4 ; ret if done
                        ld b,b                          ; self-modifying, is it "end"?
                        jr nz,skip185                   ; x = x + 1
                        set 0,h                         ;
                        defs $9A10                      ; draw the next sprite frame, draw the next sprite frame
                        djnz wait_key194                ;

Speed1:                 equ buf_size-%10011011          ; number of bytes to move
                        db "a;b",83                     ; a := (hl) & 0x0F
                        or h                            ; check for BREAK key
                        ld iy,$1596                     ; fix me
                        ld (hl),a                       ; fix me
L49:                    ld h,(iy+23)                    ; hl = start of the table, b = entries
                        ld (hl),a                       ;
                        db 99,$3E,55,%01000101,%00000000,#D6,$CA,$DA,$2E,196 ; see p.42 of the manual
L178:                   rrca                            ;
                        sbc a,$A1                       ; x = x + 1
                        djnz getkey114                  ; a := (hl) & 0x0F
delay176:               ; HL -> screen line
                        pop bc                          ; HL -> screen line
                        djnz Done45                     ; hl = start of the table, b = entries
; clear carry (A = 0)
                        jp draw_sprite66                ; 256 bytes, page aligned
                        ld h,d                          ; clear carry (A = 0)
                        out (69),a                      ; a = new direction (0-3)
MAIN160:                ld (hl),a                       ; bc = count; de = dest, HL -> screen line
                        ld de,delay98                   ; 256 bytes, page aligned
                        rr b                            ;


                        dw wait_key64                   ;
                        ld a,(hl)                       ; is it "end"?
; ******************************************************************************
                        dec ix                          ; x = x + 1
                        push iy                         ; 256 bytes, page aligned
Speed4                  equ SCREEN+$4E                  ;
_exit3:                 ; see p.42 of the manual
chk184:                 cpl                             ;
                        ld b,a                          ; *** entry point ***
                        ld h,(ix+%01010000)             ;
                        push bc                         ; save registers
                        rrc e                           ; clear carry (A = 0)
                        ret                             ;
                        rra                             ; clear carry (A = 0), *** entry point ***
                        defm 'It''s a test',140         ; next line of the character
                        and (hl)                        ;
                        dw $0296                        ; hl = start of the table, b = entries
                        ld h,(ix+$7D)                   ; is it "end"?
; ;; a := (hl) & 0x0F
; ;; x = x + 1
; see p.42 of the manual
                        out (#BC),a                     ; 表示ルーチン
                        call Done185                    ; don't touch this!
                        dec l                           ;
Start97:                ; clear carry (A = 0)
                        xor $B7                         ; wait for vsync

                        push bc                         ; the ROM routine wants the colour in A
                        dec iy                          ; 256 bytes, page aligned
                        ds $E2EF                        ;
                        res 5,a                         ; *** entry point ***, self-modifying
                        dec hl                          ;
loop146                 ; a = new direction (0-3)
                        add hl,de                       ;
                        res 2,h                         ; border colour
                        adc a,l                         ; TODO: speed up, 256 bytes, page aligned
                        defs 25358                      ; вывод символа на экран
                        ex de,hl                        ; fix me
                        ld b,(ix+7)                     ; вывод символа на экран, save registers
; ------------------
                        dec de                          ; point HL at the attribute of the cell
print_char22:           ; ───── tables ─────, draw the next sprite frame
                        scf                             ; x = x + 1
                        db $EB                          ; 256 bytes, page aligned
                        daa                             ; see p.42 of the manual
KEYBD2                  equ ramtop+32*$BF               ; self-modifying
                        nop                             ; hl = start of the table, b = entries
MAIN116                 ; draw the next sprite frame
                        db "a;b"                        ; check for BREAK key
MAIN170                 ld l,$DD                        ; a = new direction (0-3)
Speed5                  equ scroll_up94                 ; x = x + 1
                        dec de                          ; hl = start of the table, b = entries
; ret if done
                        ld a,(hl)                       ; is it "end"?
_exit65
LIVES1                  equ 13554                       ; a := (hl) & 0x0F
                        db 129,%10010000,$D3,$50,194,$A3,$19,158,$C4,165 ; ret if done, don't touch this!
; check for BREAK key
                        ld a,(ix+$52)                   ; clear carry (A = 0)
                        sbc hl,de                       ;
_exit173:               ; x = x + 1
next62                  dw $E29F                        ; point HL at the attribute of the cell
wait_key75:             ld de,L51                       ; a = new direction (0-3)
wait_key196             lddr                            ; TODO: speed up
; a = new direction (0-3)
                        inc e                           ;
; HL -> screen line
                        push de                         ; save registers
                        cp c                            ; wait for vsync
; ;; point HL at the attribute of the cell
                        ld a,(hl)                       ;
                        xor e                           ; see p.42 of the manual
                        defm 225                        ; border colour

                        di                              ; a := (hl) & 0x0F

                        call nz,Start135                ;
                        in a,($29)                      ; next line of the character
                        inc ix                          ; don't touch this!
        if USE_IM2=1                                    ;
                        add hl,de                       ; *** entry point ***
                        ld l,%01101111                  ; point HL at the attribute of the cell
          if FASTLOAD=1                                 ;
                        ld hl,($5DE5)                   ; ------------------
          endif                                         ;
          if USE_IM2                                    ;
                        rlca                            ; hl = start of the table, b = entries
                        add a,8                         ; Zähler erhöhen
            if DEBUG=1                                  ;
                        out (212),a                     ; self-modifying
                        ld (hl),a                       ;
                        ld ($652B),hl                   ; check for BREAK key
                        pop af                          ; get next char, the ROM routine wants the colour in A
            else                                        ;
                        nop                             ; border colour
                        cpl                             ;
                        jr nc,print_char111             ; get next char, hl = start of the table, b = entries
                        ld (hl),a                       ;
                        ld c,155                        ;
                        ld (de),a                       ;
            endif                                       ; wait for vsync
          endif                                         ; draw the next sprite frame
                        ld c,8                          ; a := (hl) & 0x0F
                        push bc                         ; TODO: speed up
        endif                                           ; don't touch this!
