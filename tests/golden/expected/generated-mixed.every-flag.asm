print_char48            LD      C,$C0                   ;
                        DJNZ    getkey31                ;

                        RES     $00,B                   ;
; the ROM routine wants the colour in A
                        .If     MSX > $02               ;
                        Ld      (L182),Hl               ;
                        Rla:                            ;
                        Ret:                            ;
                        Jr      next19                  ;
                        Nop:                            ;
                        Rrc     L                       ;
      Else:                                             ;
                        Or      $EC                     ;
                        Inc     E                       ;
                        Sbc     A,$25                   ;
      Endif:                                            ;
                        LD      B,(IX+$57)              ;
      IF      SPECTRUM                                  ;
                        LD      A,(HL)                  ;
                        LD      A,(HL)                  ;
                        DJNZ    print_char87            ;
                        LD      E,D                     ;
      ENDIF                                             ;
                        PUSH    BC                      ;
; hl = start of the table, b = entries
                        IN      A,($2A)                 ;
MaxLen7                 EQU     $EB5C                   ;
                        LD      E,D                     ;
; save registers
Done165                 DEFM    $EA,$1E,$86             ;
                        PUSH    AF                      ;
                        CP      $1C                     ;
                        XOR     $C3                     ;
                        EXX                             ;
                        LD      A,(HL)                  ;
                        POP     IY                      ;
                        CALL    P,print_char145         ;
                        LD      B,(IX+$07)              ;
                        DEC     IX                      ;
cls40                   LD      ($C462),HL              ;
Done20:
                        LD      ($CEFF),HL              ;
                        DB      'It''s a test',$84      ;
                        DW      $CA11                   ;
; border colour
                        CPIR                            ;
                        LD      E,(IX+$1D)              ;
                        XOR     $15                     ;
                        DEC     BC                      ;
                        ADC     HL,BC                   ;
                        CALL    C,init_vars106          ;
ROM_PRINT6              EQU     $590D                   ;
                        PUSH    DE                      ;
                        Ld      (De),A                  ;
                        ADD     A,(HL)                  ;
                        OUT     ($C2),A                 ;
                        RES     $06,(HL)                ;
                        LD      HL,(MaxLen+$2E)         ;
                        XOR     (HL)                    ;
; ;; TODO: speed up
                        LD      (HL),A                  ;
                        DJNZ    Done105                 ;
                        SUB     $4F                     ;
                        DJNZ    MAIN106                 ;
                        LDIR                            ;
                        LD      D,(IY+$15)              ;
                        EX      (SP),HL                 ;
                        LD      A,B                     ;
                        DB      $65                     ;
buf_size9               EQU     L60                     ;
beep118                 DB      $54,$C4,$83             ;
loop68                  JP      PO,_exit136             ;
                        POP     IX                      ;
; a = new direction (0-3)
; ------------------
                        CALL    Start29                 ;
                        LD      D,(IX+$34)              ;
                        DB      "Loading..."            ;
Done94:
                        ADC     A,$F0                   ;
draw_sprite127:
; ret if done
                        PUSH    HL                      ;
beep2:
                        EX      (SP),HL                 ;
loop150                 LD      E,%01001110             ;
loop165:
                        SET     $02,(HL)                ;
                        LD      B,(IY+$52)              ;
                        IN      A,($26)                 ;
                        Ld      D,$FC                   ;
                        LD      ($E4F9),HL              ;
; bc = count; de = dest
                        RRA                             ;
                        LD      HL,(chk161)             ;
delay6:
Done114:
LIVES5                  =       $4607                   ;
                        EX      DE,HL                   ;
                        LD      B,$0A                   ;
                        LD      (MaxLen*1.5),HL         ;
; TODO: speed up
                        DB      "GAME OVER"             ;
; ------------------
                        JP      M,draw_sprite110        ;
cls58                   DB      'It''s a test',$59      ;
                        DW      $2E5E,$5D82,cls166      ;
                        DI                              ;
                        DEFM    "Hello, World!",$27     ;
MAIN59                  LD      L,(IY+$51)              ;
                        EX      (SP),HL                 ;
                        DJNZ    print_char90            ;

                        DEFM    "HI-SCORE; 000000"      ;
                        DEC     HL                      ;
                        DEFB    $3C,$44,$F8             ;
                        DW      print_char41,$02E4,$CBA7;
MAIN93                  LD      L,$73                   ;
                        EX      (SP),HL                 ;
; ------------------
                        EX      AF,AF'                  ;
                        JR      getkey13                ;
; ;; point HL at the attribute of the cell
                        LD      C,$3D                   ;
loop96:
                        IN      A,(C)                   ;
                        LD      DE,STACK+$20*$A5        ;
                        LD      (_exit117),HL           ;
                        POP     DE                      ;
                        DB      $B2                     ;
      IF      SPECTRUM > $02                            ;
                        JR      MAIN28                  ;
                        ADD     A,$CC                   ;
        IF      SPECTRUM > $02                          ;
                        POP     AF                      ;
          IF      SPECTRUM                              ;
                        JP      L42                     ;
                        RLCA                            ;
                        JP      loop149                 ;
          ELSE                                          ;
                        LD      HL,_exit104             ;
                        CPIR                            ;
                        DEC     HL                      ;
                        LD      A,(HL)                  ;
                        LD      A,(HL)                  ;
                        RL      H                       ;
          ENDIF                                         ;
        ENDIF                                           ;
                        LD      (ROM_PRINT-$14),HL      ;
                        POP     AF                      ;
        IF      USE_IM2 > $02                           ;
                        XOR     $FE                     ;
                        LD      (DE),A                  ;
                        DAA                             ;
                        JR      NC,skip47               ;
                        BIT     $00,D                   ;
        ELSE                                            ;
                        LD      A,(HL)                  ;
                        RES     $04,D                   ;
                        OUT     ($DE),A                 ;
                        EX      AF,AF'                  ;
                        BIT     $05,C                   ;
        ENDIF                                           ;
      ELSE                                              ;
                        PUSH    HL                      ;
                        OUT     ($18),A                 ;
                        LD      A,(HL)                  ;
                        ADD     A,$0C                   ;
        IF      MSX=$01                                 ;
                        ADD     A,L                     ;
        ELSE                                            ;
                        PUSH    IX                      ;
        ENDIF                                           ;
                        ADC     A,L                     ;
      ENDIF                                             ;
                        DEC     L                       ;
ATTR6                   EQU     MaxLen+$20*$D8          ;
init_vars26             DS      $4968                   ;

                        JR      NC,Start38              ;
                        LD      H,$7C                   ;
                        PUSH    DE                      ;
ROM_PRINT3              =       cls115                  ;
                        POP     HL                      ;
                        EX      DE,HL                   ;
                        OUT     ($14),A                 ;
                        DEFB    $C3,$18,$6C             ;
next63                  ADC     A,$89                   ;

                        DEFB    $A8,$8D,$78             ;
                        RLC     B                       ;
                        LD      (DE),A                  ;
                        CCF                             ;
                        CALL    PE,delay27              ;
init_vars155            OR      (HL)                    ;
                        DEFB    $B2,$C4,$0D,$74,$9E,$93,$CE,$72,$16,$CB;
                        DEFM    $DC,$33,$01,$62         ;
Start101                JP      Z,getkey95              ;
beep111                 RET                             ;
                        DEFW    $CDC0,init_vars11       ;
                        DB      "Hello, World!",$5F     ;
                        LD      B,(IY+$1A)              ;
                        JR      delay119                ;
chk96                   EX      AF,AF'                  ;
                        NEG                             ;
KEYBD3                  EQU     SCREEN+$20*$1A          ;
getkey160               DEFB    $D7,$1D,$CD             ;
init_vars42             DEFB    $8D                     ;
; ;; see p.42 of the manual
                        JP      L89                     ;
                        LD      L,%11010010             ;
                        DEFB    $0C,$F0                 ;
; a := (hl) & 0x0F
                        RRA                             ;
                        RLCA                            ;
                        LD      IX,chk110               ;
                        DB      $FF,%11110101,$F1,$2B   ;
                        LD      (DE),A                  ;
        ; ------------------
                        DB      "HI-SCORE; 000000",$56  ;
                        DJNZ    getkey151               ;
init_vars106            DEFW    ROM_PRINT-$12,getkey51,ROM_PRINT-$21;
                        SBC     HL,BC                   ;
                        MACRO   delay182                ;
                          LD      A,(HL)                ;
                          JP      loop150               ;
                          LD      ($2029),HL            ;
                          LD      (DE),A                ;
                          OUT     ($96),A               ;
                          MEND                          ;
                        RES     $05,C                   ;
                        LD      D,A                     ;
print_char168           SBC     HL,DE                   ;
                        LD      IX,ATTR+$20*$B9         ;
                        LD      E,A                     ;
draw_sprite13           OUT     ($BE),A                 ;
skip42                  LD      ($8F14),HL              ;
; ;; Zähler erhöhen
wait_key129             Dw      print_char95            ;
                        IN      A,(C)                   ;
                        JR      beep9                   ;

                        ADC     HL,BC                   ;
scroll_up153            LD      A,(HL)                  ;
MAIN108                 RES     $04,(HL)                ;
                        OUT     ($09),A                 ;

                        POP     AF                      ;
                        RET                             ;
                        DEC     HL                      ;
      IF      CPC                                       ;
                        LD      C,(IY+$42)              ;
        IF      DEBUG                                   ;
                        RLA                             ;
        ENDIF                                           ;
                        LD      C,E                     ;
                        DEC     C                       ;
                        IN      A,(C)                   ;
      ENDIF                                             ;
                        DJNZ    MAIN16                  ;

; don't touch this!
                        DEC     C                       ;
wait_key43              DB      "HI-SCORE; 000000"      ;
                        SBC     A,$BF                   ;
MAIN173:
                        ; save registers
scroll_up149:
                        CPIR                            ;
                        CP      (HL)                    ;
                        DEFM    'don''t panic'          ;
                        SRL     C                       ;
                        PUSH    BC                      ;
                        SCF                             ;
                        XOR     A                       ;
                        LD      (MaxLen+$20*$87),HL     ;
skip102                 JR      Z,scroll_up44           ;
                        LD      (HL),A                  ;
                        ORG     $55E2                   ;
                        SUB     $23                     ;
delay168                INC     BC                      ;
                        RRA                             ;
                        JP      $60DC                   ;
                        LD      IX,$FCD8                ;
                        POP     DE                      ;
                        DJNZ    cls56                   ;
print_char122:
ATTR8                   EQU     scroll_up133            ;
                        LD      C,(IY+$2E)              ;
; see p.42 of the manual
                        POP     AF                      ;
                        OUT     ($E0),A                 ;
                        POP     BC                      ;
                        LD      E,$0D                   ;
                        LD      H,H                     ;
                        LD      A,(HL)                  ;
                        LD      (DE),A                  ;
                        EX      (SP),HL                 ;
      IF      DEBUG                                     ;
                        AND     E                       ;
                        CALL    draw_sprite2            ;
                        JP      $46A8                   ;
                        SET     $03,(HL)                ;
      ENDIF                                             ;
                        OUT     ($29),A                 ;
                        AND     $DF                     ;
cls96:
print_char9:
                        DEFM    "(C) 1985",$F0          ;
                        PUSH    HL                      ;
                        SCF                             ;
                        JR      L126                    ;
                        IN      A,($4A)                 ;
                        LD      (buf_size+$91),HL       ;
                        Ld      Hl,(ROM_PRINT+$20*$64)  ;
                        Jp      next110                 ;
                        ; ───── tables ─────
                        Ld      Bc,buf_size+$20*%10010000;
Start8                  Jp      loop181                 ;
FRAMES6                 Equ     $9791                   ;

      If      FASTLOAD                                  ;
                        Scf:                            ;
                        .If     SPECTRUM                ;
                        Call    wait_key154             ;
                        And     $66                     ;
                        Sbc     A,$D9                   ;
      Endif:                                            ;
    Else:                                               ;
                        Jr      Nc,MAIN108              ;
                        Ld      D,(Ix+$2D)              ;
                        In      A,($BF)                 ;
    Endif:                                              ;
                        In      A,(C)                   ;
                        Db      $48,$C2,$2B             ;
SCREEN1                 =       ROM_PRINT+$20*$83       ;
draw_sprite132          Macro   p1,p2                   ;
                          Push    Iy                    ;
                          Mend:                         ;
; a := (hl) & 0x0F
cls141:
                        Push    Af                      ;
                        Out     ($AD),A                 ;
                        Ld      Hl,(getkey42)           ;
                        Ld      Ix,wait_key48           ;
ROM_PRINT9              Equ     init_vars91             ;
                        LD      HL,(ATTR+$90)           ;
                        Halt:                           ;
// a := (hl) & 0x0F
                        Ld      Hl,($CA2B)              ;
                        Djnz    delay151                ;
// ret if done
                        Ld      E,L                     ;
                        Xor     $8A                     ;
                        Dec     B                       ;
loop193:
                        Bit     $05,(Hl)                ;
                        Cp      $25                     ;
ATTR7                   =       Start145                ;
; save registers
                        Ld      Hl,(ATTR+$20*$7E)       ;
; ;; a := (hl) & 0x0F

                        Push    Iy                      ;
                        Xor     $74                     ;
                        Adc     A,B                     ;
                        LD      (HL),A                  ;
                        Pop     Hl                      ;
                        Pop     Hl                      ;
                        Ld      L,$4C                   ;
                        Dec     Bc                      ;
                        DEFW    beep56,print_char105    ;
                        Jr      draw_sprite128          ;
                        Sub     C                       ;
                        Ex      De,Hl                   ;
                        Ld      (De),A                  ;
                        Ld      (De),A                  ;
                        Rra:                            ;
skip152:
                        Ld      E,C                     ;

                        Ld      A,(Hl)                  ;
chk127                  Dec     H                       ;
                        And     $DB                     ;

                        Exx:                            ;
                        Ld      H,D                     ;
STACK9                  Equ     next83                  ;
Start43                 Ld      A,H                     ;
Start147:
    If      DEBUG=$01                                   ;
                        .If     USE_IM2                 ;
                        Ld      (Hl),A                  ;
    Endif:                                              ;
                        Ld      ($814A),Hl              ;
                        Xor     $72                     ;
                        Rlca:                           ;
                        Ex      (Sp),Hl                 ;
    If      SPECTRUM > $02                              ;
                        Ld      E,$F4                   ;
    Endif:                                              ;
  Else:                                                 ;
                        Inc     Ix                      ;
  Endif:                                                ;
                        Ld      (Hl),A                  ;
Done57                  Ex      (Sp),Hl                 ;
                        Ld      E,D                     ;
                        Ld      (De),A                  ;
                        Ex      (Sp),Hl                 ;
                        Sbc     Hl,De                   ;
                        Ld      C,D                     ;
                        Ld      Hl,($C0B1)              ;
                        Byte    $9E,$DF                 ;
                        Jp      Po,next167              ;
                        Pop     Ix                      ;

next27:
next164                 Db      'don''t panic',$9C      ;
                        Word    MAIN190,$38DB           ;
                        Rrc     L                       ;
; fix me
                        Rra:                            ;
; the ROM routine wants the colour in A
                        Ld      A,L                     ;
_exit129:
                        Res     $04,(Hl)                ;
cls50                   Ld      (draw_sprite87),Hl      ;
                        ; next line of the character
L97                     Push    Bc                      ;
; ;; border colour
                        Ld      (De),A                  ;
                        Sub     $EB                     ;
                        Jr      Z,wait_key0             ;
scroll_up165:
                        Dec     Hl                      ;
                        Org     $3148                   ;

                        Ld      A,(Hl)                  ;
                        Inc     Iy                      ;
                        Dec     Hl                      ;
                        Pop     De                      ;
                        Nop:                            ;
                        Word    ATTR+%11100111          ;
                        Word    %0110111101101001,$ABF0,%0100111011010010;
Done18:
; ------------------
                        Sub     $A5                     ;
delay180:
; ------------------
                        Rrca:                           ;

                        Rrc     B                       ;
                        Jr      Z,L96                   ;
// hl = start of the table, b = entries
                        Or      C                       ;

                        Ld      (init_vars198),Hl       ;
                        Pop     Iy                      ;
                        Rlca:                           ;

chk161:
                        Ld      A,(Hl)                  ;
                        Db      $AE,$B1,$BE             ;
                        Daa:                            ;
                        Ld      Sp,_exit5               ;
                        Rrca:                           ;
                        Inc     Hl                      ;
                        Ex      (Sp),Hl                 ;
wait_key63              Daa                             ;
beep73:
                        Ex      De,Hl                   ;
                        Ex      De,Hl                   ;
  If      SPECTRUM                                      ;
                        Ld      H,$02                   ;
                        Ld      (Start98),Hl            ;
                        Ld      H,A                     ;
                        Ld      Sp,chk168               ;
  Else:                                                 ;
                        Ld      A,(Hl)                  ;
    If      FASTLOAD=$01                                ;
                        Inc     Bc                      ;
    Endif:                                              ;
                        Out     ($D5),A                 ;
                        Ex      AF,AF'                  ;
                        In      A,(C)                   ;
  Endif:                                                ;
                        Ld      (De),A                  ;
                        Djnz    cls8                    ;

; a = new direction (0-3)
                        SUB     L                       ;

                        EX      DE,HL                   ;
LIVES4                  .Equ    $94F6                   ;
print_char104           Defb    $D7,$0A                 ;

                        Ld      A,(Hl)                  ;
                        And     $92                     ;
; don't touch this!
getkey21:
                        Call    draw_sprite102          ;
; fix me
loop25:
                        Call    Pe,skip84               ;
                        Ld      Ix,$340C                ;

                        Cpl:                            ;

// save registers
                        ; ------------------
                        Ex      De,Hl                   ;
                        Inc     Bc                      ;
                        Add     A,H                     ;
                        Ex      (Sp),Hl                 ;
                        LD      A,(HL)                  ;
delay194                DB      "HI-SCORE; 000000",$DE  ;
                        DB      $FF,$7B                 ;
                        AND     D                       ;
; *** entry point ***
// TODO: speed up
                        LD      HL,($740D)              ;
skip86:
                        JP      cls159                  ;
                        JP      C,scroll_up106          ;
; HL -> screen line
                        PUSH    DE                      ;
                        LD      (FRAMES+$B9),HL         ;
cls174:
                        SBC     HL,BC                   ;
                        RES     $04,C                   ;
                        DEC     E                       ;
                        LD      A,(HL)                  ;
                        Rrca:                           ;
                        JP      next126                 ;
                        EX      AF,AF'                  ;
                        LD      A,(HL)                  ;
chk169                  RLA                             ;
                        OUT     ($9F),A                 ;
; point HL at the attribute of the cell
Done167:
                        RES     $07,(HL)                ;
                        POP     HL                      ;
                        RLCA                            ;
                        POP     AF                      ;
                        ADD     A,E                     ;
                        SBC     HL,BC                   ;
; check for BREAK key
                        Jr      Done121                 ;
                        Call    draw_sprite176          ;
delay10:
                        Rrca:                           ;
                        Ld      D,(Ix+$62)              ;
                        Word    ATTR-$FF                ;
                        Ld      L,$4C                   ;
; loop until zero
                        .If     MSX                     ;
                        Ccf:                            ;
  If      MSX                                           ;
                        Cp      $2C                     ;
  Else:                                                 ;
                        Call    Z,getkey162             ;
  Endif:                                                ;
                        Djnz    wait_key15              ;
 Endif:                                                 ;
; fix me
                        Ld      Hl,($EF25)              ;
; ;; TODO: speed up
; ret if done
                        Inc     De                      ;
                        In      A,(C)                   ;
                        And     A                       ;
; don't touch this!
                        Jp      next48                  ;
print_char163           Push    De                      ;

                        Res     $01,(Hl)                ;
                        Add     Hl,Bc                   ;
                        Dec     Bc                      ;
                        LD      ($79F1),HL              ;

                        IN      A,($61)                 ;
delay187                CP      (HL)                    ;
                        SBC     A,$EA                   ;
Start81                 SUB     (HL)                    ;
                        LD      D,(IY+$39)              ;
                        LD      HL,(cls5)               ;
ramtop8                 =       2.5*$0B                 ;
L96                     DEFM    $69                     ;
                        INC     IX                      ;
                        LD      (DE),A                  ;
Start85                 RET                             ;
                        LD      ($0B76),HL              ;
