; Labels with and without colons, equates, conditional assembly, macros and comments.
; A whole-line comment
                        ; an indented comment
        ; a comment indented by eight
; no space after the semicolon
SCREEN                  EQU     $4000                   ;
ATTRS                   EQU     $5800                   ;
COUNT                   EQU     $0F                     ;
WIDTH                   EQU     $20                     ;
HEIGHT                  EQU     $18                     ;
SIZE                    EQU     WIDTH * HEIGHT          ;
FLAGS                   EQU     $2D                     ;
DEBUG                   EQU     $00                     ;
LEVEL                   EQU     $02                     ;
STEP                    EQU     $03                     ;
LENGTH                  EQU     $08                     ;

                        ORG     $5000                   ;

start                   LD      HL,SCREEN               ;
                        LD      DE,SCREEN + $01         ;
                        LD      BC,SIZE - $01           ;
                        LD      (HL),$00                ;
                        LDIR                            ;
nocolon                 LD      A,COUNT                 ;
                        LD      B,LENGTH                ;
                        LD      C,STEP                  ;
dangling:
dangling2:
withcomment:
withcolon:
Tight                   LD      A,$01                   ;
spaced                  LD      A,$02                   ;
                        JP      start                   ;

; Conditional assembly, nested
        IF      DEBUG                                   ;
                        LD      A,$01                   ;
        ELSE                                            ;
                        LD      A,$02                   ;
          IF      LEVEL > $01                           ;
                        LD      B,LEVEL                 ;
            IF      LEVEL > $05                         ;
                        LD      C,$05                   ;
            ELSE                                        ;
                        LD      C,$01                   ;
            ENDIF                                       ;
          ELSE                                          ;
                        LD      B,$00                   ;
          ENDIF                                         ;
        ENDIF                                           ;
        IF      WIDTH = $20                             ;
                        LD      A,WIDTH                 ;
        ELSE                                            ;
                        LD      A,$00                   ;
        ENDIF                                           ;
        IF      $00                                     ;
                        DB      "never assembled"       ;
        ENDIF                                           ;

; Macros, both forms, with and without parameters in use
fill                    MACRO   value, count            ;
                          LD      A,value               ;
                          LD      B,count               ;
                          ENDM                          ;
                        MACRO   plot, x, y              ;
                          LD      HL,SCREEN + y * WIDTH + x;
                          LD      (HL),$FF              ;
                          ENDM                          ;
twice                   MACRO   reg                     ;
                          INC     reg                   ;
                          INC     reg                   ;
                          ENDM                          ;
                        fill    $AA, $0A                ;
                        fill    $55, $10                ;
                        plot    $03, $04                ;
                        plot    $00, $00                ;
                        twice   A                       ;
                        twice   HL                      ;

; Repetitions
                        REPT    $03                     ;
                        NOP                             ;
                        ENDM                            ;
                      REPT    $02                       ;
                      DB      $55                       ;
                      ENDM                              ;

; Local labels in a procedure
copy                PROC                                ;
                    LOCAL   again                       ;
again               LDI                                 ;
                    JP      PE,again                    ;
                    RET                                 ;
                    ENDP                                ;
delay               PROC                                ;
                    LOCAL   wait                        ;
                    LD      B,$00                       ;
wait                DJNZ    wait                        ;
                    RET                                 ;
                    ENDP                                ;

; Conditions inside macros
choose              MACRO   n                           ;
        IF      n > $01                                 ;
                      LD      A,n                       ;
        ELSE                                            ;
                      XOR     A                         ;
        ENDIF                                           ;
                      ENDM                              ;
                    choose  $01                         ;
                    choose  $05                         ;

last                HALT                                ;
                    DW      start, nocolon, dangling, dangling2, withcomment, withcolon, Tight, spaced, last;
                    END     start                       ;
