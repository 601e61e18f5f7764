                        JP      next62                  ;
                        ADC     HL,BC                   ;
                        DEC     L                       ;
                        LD      HL,($1C78)              ;
                        ORG     $BA28                   ;
                        OUT     ($1B),A                 ;
                        LD      BC,$622E                ;
print_char42:
                        DEFB    $58,$1C,%10100011       ;
                        OR      (HL)                    ;
                        LD      H,(IY+$51)              ;
                        EX      AF,AF'                  ;
                        DB      "Score: "               ;
MaxLen4                 =       2.5*$B7                 ;
                        DEC     D                       ;
loop111                 PUSH    BC                      ;
                        JR      delay39                 ;
                        DB      'A'                     ;
ATTR3                   EQU     $AEAE                   ;
; clear carry (A = 0)
                        LD      E,(IX+$02)              ;
                        LD      H,$D3                   ;
                        LD      IX,$A34B                ;

wait_key166             DEC     IX                      ;
BORDER8                 =       SCREEN+$1B              ;
                        RRA                             ;
                        DEFS    $C5CE                   ;
                        EX      DE,HL                   ;
                        RRA                             ;
                        JR      NC,delay130             ;
next162:

                        POP     BC                      ;
                        DEC     E                       ;
                        ; the ROM routine wants the colour in A
                        LD      HL,($E6CC)              ;
                        DB      $28,$A3,$E3             ;
                        NEG                             ;
                        LD      E,$47                   ;
STACK7                  EQU     BORDER+$20*$1F          ;
                        JP      $E736                   ;
; number of bytes to move
                        CALL    NZ,scroll_up117         ;
                        CP      $40                     ;
                        DJNZ    L106                    ;
                        EX      (SP),HL                 ;
                        IN      A,(C)                   ;
print_char8:
                        LD      A,$60                   ;
                        SET     $01,E                   ;
                        ; get next char
                        LD      (HL),A                  ;
                        JR      C,_exit182              ;
                        LD      E,(IY+$3E)              ;
                        OUT     ($F6),A                 ;
delay112:
                        LD      (DE),A                  ;
                        DEC     IY                      ;

                        BIT     $06,(HL)                ;
                        JR      NC,getkey90             ;
                        POP     IY                      ;
Start72:
                        CALL    next136                 ;
                        AND     $EE                     ;
cls139:
                        DB      "Hello, World!",$8D     ;
scroll_up102:
_exit97:
                        DB      $76,$12,$5E             ;

init_vars193            PUSH    AF                      ;
                        DB      "Score: ",$FC           ;
                        HALT                            ;
                        DJNZ    draw_sprite122          ;
                        INC     DE                      ;
                        DEC     D                       ;
                        RLCA                            ;
                        SCF                             ;
                        POP     DE                      ;
                        JP      PE,beep90               ;
                        JP      MAIN64                  ;
_exit93                 DEFM    "Press ""Y"" or ""N"""  ;
init_vars120            NEG                             ;
                        SUB     B                       ;
Done74:
                        DEC     A                       ;
L148                    DW      $DD9F,KEYBD+$DD,$ECBB   ;
                        IN      A,(C)                   ;
                        RET                             ;
getkey144               DW      getkey195,delay2        ;
                        RLC     A                       ;
                        JP      $4E8A                   ;
                        LD      HL,(ATTR-$4D)           ;
                        CALL    PO,MAIN55               ;
                        DB      'Hello'                 ;
                        LD      H,$F4                   ;
                        DEFM    "Score: ",$BD           ;
                        POP     AF                      ;
                        JR      chk109                  ;
                        LD      B,(IX+$50)              ;
                        LD      (HL),A                  ;
                        LDIR                            ;

                        POP     BC                      ;
                        LD      E,D                     ;
                        CCF                             ;
                        SUB     $A5                     ;
                        DEFM    $0A,$95,$AB             ;
                        DEFW    init_vars51,SCREEN+%10000100,buf_size+$D6;
                        DEC     L                       ;
skip75                  DEFM    "Score: ",$B0           ;

                        OUT     ($E6),A                 ;

                        LD      H,(IY+$30)              ;
                        LD      HL,(Done148)            ;
MAIN61:
; ;; next line of the character
                        LD      B,(IY+$59)              ;
                        PUSH    IX                      ;
                        ADD     A,E                     ;
                        INC     IX                      ;
                        CCF                             ;
FRAMES6                 EQU     $3F35                   ;
; ;; loop until zero
cls155:
                        DEFM    $51,$D7,$D2             ;
                        SUB     $0D                     ;
                        POP     AF                      ;
                        DB      "(C) 1985"              ;
                        JP      LIVES-$8E               ;
                        OUT     ($FF),A                 ;
                        IN      A,(C)                   ;
                        LD      L,$26                   ;
                        JP      P,beep143               ;
; fix me
                        CALL    Done27                  ;
                        SUB     $80                     ;
                        ADC     HL,BC                   ;
LIVES6                  EQU     2.5*$EB                 ;
                        LD      ($339F),HL              ;
chk143                  RRCA                            ;
                        LD      (HL),A                  ;
draw_sprite175          JR      draw_sprite29           ;
                        PUSH    DE                      ;
; a = new direction (0-3)

init_vars40:
init_vars118:
                        DB      "GAME OVER"             ;
                        DEFB    $0C,$5D                 ;


                        NOP                             ;

                        POP     HL                      ;
                        JR      print_char171           ;


                        LD      D,H                     ;
                        LD      H,$3B                   ;

ROM_PRINT8              EQU     $D86B                   ;
                        RES     $04,(HL)                ;
                        INC     A                       ;
                        SRL     D                       ;
                        CALL    C,getkey168             ;
; check for BREAK key
                        POP     IY                      ;
                        LD      H,(IX+$5E)              ;
                        EX      DE,HL                   ;
                        DEC     D                       ;
                        POP     DE                      ;
                        DW      skip161,init_vars26,MAIN144;
                        LD      HL,($C5CC)              ;
; see p.42 of the manual
                        POP     AF                      ;

                        DB      "Score: "               ;
                        INC     HL                      ;
                        AND     B                       ;
                        DB      "HI-SCORE; 000000"      ;
delay59                 DEFM    "a;b",$4E               ;
Start98                 DB      "a;b",$7C               ;

cls167:
                        LD      A,(HL)                  ;
; ;; save registers
wait_key1               XOR     B                       ;
                        POP     DE                      ;
                        LDDR                            ;
MAIN187                 MACRO   p1,p2                   ;
                          RRCA                          ;
                          RES     $00,(HL)              ;
                          INC     E                     ;
                          MEND                          ;
        IF      USE_IM2=$01                             ;
                        AND     %11110001               ;
                        RRC     L                       ;
        ENDIF                                           ;
                        CP      $14                     ;
getkey40                JP      beep90                  ;
draw_sprite95:
                        DEFM    $85,$0C,$2B,$DB,$71,$57,$19,$87;

                        JP      NC,scroll_up193         ;
                        CPL                             ;
                        LD      B,$10                   ;
                        EI                              ;
                        POP     IY                      ;
_exit6:

                        JR      Z,$+$15                 ;
                        RLA                             ;
                        LD      C,E                     ;
; 256 bytes, page aligned
init_vars57:

                        CP      $AD                     ;
                        LD      ($C5B3),HL              ;
                        OUT     ($C9),A                 ;
                        DAA                             ;
cls161:
                        DS      $D995                   ;
                        DB      $D6,$14,$99             ;
                        DB      'A',$51                 ;
                        IN      A,(C)                   ;
Speed6                  EQU     draw_sprite121          ;
; ;; get next char
                        ; wait for vsync


                        EXX                             ;
skip111:

                        LD      D,$C0                   ;
                        LD      HL,($BEA9)              ;
                        SUB     H                       ;
                        CP      E                       ;
                        BIT     $02,(HL)                ;
                        ; 表示ルーチン
                        DB      $0B,$A4,$8A,$1E         ;
                        JP      beep0                   ;
                        DEC     DE                      ;
                        SET     $01,B                   ;
; number of bytes to move
                        JR      Done131                 ;
                        ADC     A,(HL)                  ;
skip39:
                        DEFM    $2D,$7A                 ;
                        LD      L,$59                   ;
;
getkey50                MACRO   p1,p2                   ;
                          NEG                           ;
                          MEND                          ;
                        AND     (HL)                    ;
                        ORG     $8D2B                   ;
                        CP      E                       ;

scroll_up49:
                        JP      NZ,wait_key52           ;
                        LD      IX,delay45              ;
                        DJNZ    Start178                ;
                        CALL    cls60                   ;
scroll_up142:
; ret if done
wait_key72              DS      $9486                   ;
L173:
                        AND     $47                     ;
                        CALL    PO,_exit5               ;
; wait for vsync
                        DJNZ    beep94                  ;
FRAMES6                 EQU     $DD17                   ;
                        LD      HL,(print_char38)       ;
delay20                 LD      HL,(init_vars82)        ;
                        POP     HL                      ;
                        JP      P,$882D                 ;
                        DJNZ    skip5                   ;
                        LD      E,(IY+$60)              ;
                        LD      L,D                     ;
MAIN89                  JP      PE,$353B                ;
Speed2                  EQU     $4DD9                   ;
KEYBD9                  EQU     $4C97                   ;

                        DEFS    $B90F                   ;
                        LD      B,$69                   ;
                        RET                             ;
                        DAA                             ;
                        DB      $7D,$01,$5E,$8E,$61,$E7,$09,$18;
Start89:
delay133:
                        JR      delay39                 ;
next18                  DB      $81,$B0,$FF             ;
                        OUT     ($34),A                 ;
cls68                   DB      'don''t panic',$8A      ;
                        LD      ($914C),HL              ;
                        INC     HL                      ;
MAIN37:
                        LD      (skip145),HL            ;
                        LD      HL,(ramtop*1.5)         ;
scroll_up22             DEFW    delay139,Done122        ;
                        ADD     HL,BC                   ;
skip173:
BORDER1                 EQU     MaxLen+$8D              ;
                        LD      A,$24                   ;
                        JR      NC,beep142              ;
draw_sprite58:
                        LD      A,(HL)                  ;
                        LD      E,$BF                   ;

                        EX      AF,AF'                  ;
                        EX      DE,HL                   ;
                        LD      D,(IX+$41)              ;
        ; clear carry (A = 0)
                        CALL    Start141                ;
                        IN      A,($AB)                 ;
Start65:
                        DB      $92,$0D                 ;
L119                    DW      FRAMES*1.5,ROM_PRINT+$72,STACK-$6A;
                        RES     $07,(HL)                ;

                        INC     H                       ;
                        EX      AF,AF'                  ;
                        DS      $DDCC                   ;
getkey96                LD      DE,$44E0                ;
LIVES4                  EQU     print_char186           ;
                        AND     $F7                     ;
cls93:
                        LDDR                            ;
KEYBD2                  EQU     SCREEN+$5A              ;
                        ADD     A,$87                   ;
                        JP      PE,skip176              ;
                        LD      (DE),A                  ;
                        DS      $920F                   ;
                        RRCA                            ;
                        PUSH    AF                      ;
                        LD      L,$34                   ;
                        LD      A,(HL)                  ;
                        RRA                             ;
wait_key102:
                        JR      beep43                  ;
                        JR      $+$0C                   ;
                        LD      HL,(scroll_up95)        ;
; point HL at the attribute of the cell
                        SRL     L                       ;
; ret if done
                        DB      "a;b",%10110000         ;
                        DB      "Loading...",$A0        ;
                        POP     HL                      ;
                        CCF                             ;
wait_key106:
                        INC     D                       ;
                        DB      $EE,$F9,%00100011,$31,$FA,$02,$60,$F7,$C2,$6B,$DC,$10,$59,$D9,$A0,$C4;
                        LD      B,B                     ;
                        JR      NZ,skip185              ;
                        SET     $00,H                   ;
                        DEFS    $9A10                   ;
                        DJNZ    wait_key194             ;

Speed1                  EQU     buf_size-$9B            ;
                        DB      "a;b",$53               ;
                        OR      H                       ;
                        LD      IY,$1596                ;
                        LD      (HL),A                  ;
L49                     LD      H,(IY+$17)              ;
                        LD      (HL),A                  ;
                        DB      $63,$3E,$37,%01000101,%00000000,$D6,$CA,$DA,$2E,$C4;
L178                    RRCA                            ;
                        SBC     A,$A1                   ;
                        DJNZ    getkey114               ;
delay176:
                        POP     BC                      ;
                        DJNZ    Done45                  ;
; clear carry (A = 0)
                        JP      draw_sprite66           ;
                        LD      H,D                     ;
                        OUT     ($45),A                 ;
MAIN160                 LD      (HL),A                  ;
                        LD      DE,delay98              ;
                        RR      B                       ;


                        DW      wait_key64              ;
                        LD      A,(HL)                  ;
; ******************************************************************************
                        DEC     IX                      ;
                        PUSH    IY                      ;
Speed4                  EQU     SCREEN+$4E              ;
_exit3:
chk184                  CPL                             ;
                        LD      B,A                     ;
                        LD      H,(IX+$50)              ;
                        PUSH    BC                      ;
                        RRC     E                       ;
                        RET                             ;
                        RRA                             ;
                        DEFM    'It''s a test',$8C      ;
                        AND     (HL)                    ;
                        DW      $0296                   ;
                        LD      H,(IX+$7D)              ;
; ;; a := (hl) & 0x0F
; ;; x = x + 1
; see p.42 of the manual
                        OUT     ($BC),A                 ;
                        CALL    Done185                 ;
                        DEC     L                       ;
Start97:
                        XOR     $B7                     ;

                        PUSH    BC                      ;
                        DEC     IY                      ;
                        DS      $E2EF                   ;
                        RES     $05,A                   ;
                        DEC     HL                      ;
loop146:
                        ADD     HL,DE                   ;
                        RES     $02,H                   ;
                        ADC     A,L                     ;
                        DEFS    $630E                   ;
                        EX      DE,HL                   ;
                        LD      B,(IX+$07)              ;
; ------------------
                        DEC     DE                      ;
print_char22:
                        SCF                             ;
                        DB      $EB                     ;
                        DAA                             ;
KEYBD2                  EQU     ramtop+$20*$BF          ;
                        NOP                             ;
MAIN116:
                        DB      "a;b"                   ;
MAIN170                 LD      L,$DD                   ;
Speed5                  EQU     scroll_up94             ;
                        DEC     DE                      ;
; ret if done
                        LD      A,(HL)                  ;
_exit65:
LIVES1                  EQU     $34F2                   ;
                        DB      $81,%10010000,$D3,$50,$C2,$A3,$19,$9E,$C4,$A5;
; check for BREAK key
                        LD      A,(IX+$52)              ;
                        SBC     HL,DE                   ;
_exit173:
next62                  DW      $E29F                   ;
wait_key75              LD      DE,L51                  ;
wait_key196             LDDR                            ;
; a = new direction (0-3)
                        INC     E                       ;
; HL -> screen line
                        PUSH    DE                      ;
                        CP      C                       ;
; ;; point HL at the attribute of the cell
                        LD      A,(HL)                  ;
                        XOR     E                       ;
                        DEFM    $E1                     ;

                        DI                              ;

                        CALL    NZ,Start135             ;
                        IN      A,($29)                 ;
                        INC     IX                      ;
        IF      USE_IM2=$01                             ;
                        ADD     HL,DE                   ;
                        LD      L,$6F                   ;
          IF      FASTLOAD=$01                          ;
                        LD      HL,($5DE5)              ;
          ENDIF                                         ;
          IF      USE_IM2                               ;
                        RLCA                            ;
                        ADD     A,$08                   ;
            IF      DEBUG=$01                           ;
                        OUT     ($D4),A                 ;
                        LD      (HL),A                  ;
                        LD      ($652B),HL              ;
                        POP     AF                      ;
            ELSE                                        ;
                        NOP                             ;
                        CPL                             ;
                        JR      NC,print_char111        ;
                        LD      (HL),A                  ;
                        LD      C,$9B                   ;
                        LD      (DE),A                  ;
            ENDIF                                       ;
          ENDIF                                         ;
                        LD      C,$08                   ;
                        PUSH    BC                      ;
        ENDIF                                           ;
