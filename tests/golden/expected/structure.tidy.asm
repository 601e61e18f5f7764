; Labels with and without colons, equates, conditional assembly, macros and comments.
; A whole-line comment
                        ; an indented comment
        ; a comment indented by eight
; no space after the semicolon
SCREEN                  equ $4000                       ;
ATTRS:                  equ $5800                       ;
COUNT                   equ $0F                         ;
WIDTH:                  equ 32                          ;
HEIGHT                  equ 24                          ;
SIZE                    equ WIDTH * HEIGHT              ;
FLAGS                   equ %00101101                   ; with a comment
DEBUG                   equ 0                           ;
LEVEL                   equ 2                           ;
step                    equ 3                           ;
length                  equ 8                           ;

                        org $5000                       ;

start:                  ld hl,SCREEN                    ;
                        ld de,SCREEN + 1                ;
                        ld bc,SIZE - 1                  ;
                        ld (hl),0                       ;
                        ldir                            ;
nocolon                 ld a,COUNT                      ;
                        ld b,length                     ;
                        ld c,step                       ;
dangling
dangling2:
withcomment             ; a label and a comment
withcolon:              ; a label, its colon and a comment
Tight:                  ld a,1                          ;
spaced:                 ld a,2                          ; spaced
                        jp start                        ;

; Conditional assembly, nested
        if DEBUG                                        ;
                        ld a,1                          ;
        else                                            ;
                        ld a,2                          ;
          if LEVEL > 1                                  ;
                        ld b,LEVEL                      ;
            if LEVEL > 5                                ;
                        ld c,5                          ;
            else                                        ;
                        ld c,1                          ;
            endif                                       ;
          else                                          ;
                        ld b,0                          ;
          endif                                         ;
        endif                                           ;
        if WIDTH = 32                                   ;
                        ld a,WIDTH                      ;
        else                                            ;
                        ld a,0                          ;
        endif                                           ;
        if 0                                            ;
                        db "never assembled"            ;
        endif                                           ;

; Macros, both forms, with and without parameters in use
fill                    macro value, count              ;
                          ld a,value                    ;
                          ld b,count                    ;
                          endm                          ;
                        macro plot, x, y                ;
                          ld hl,SCREEN + y * WIDTH + x  ;
                          ld (hl),$FF                   ;
                          endm                          ;
twice                   macro reg                       ;
                          inc reg                       ;
                          inc reg                       ;
                          endm                          ;
                        fill $AA, 10                    ;
                        fill %01010101, $10             ;
                        plot 3, 4                       ;
                        plot 0, 0                       ;
                        twice a                         ;
                        twice hl                        ;

; Repetitions
                        rept 3                          ;
                        nop                             ;
                        endm                            ;
                      rept 2                            ;
                      db $55                            ;
                      endm                              ;

; Local labels in a procedure
copy                proc                                ;
                    local again                         ;
again:              ldi                                 ;
                    jp pe,again                         ;
                    ret                                 ;
                    endp                                ;
delay:              proc                                ;
                    local wait                          ;
                    ld b,0                              ;
wait                djnz wait                           ;
                    ret                                 ;
                    endp                                ;

; Conditions inside macros
choose              macro n                             ;
        if n > 1                                        ;
                      ld a,n                            ;
        else                                            ;
                      xor a                             ;
        endif                                           ;
                      endm                              ;
                    choose 1                            ;
                    choose 5                            ;

last:               halt                                ;
                    dw start, nocolon, dangling, dangling2, withcomment, withcolon, Tight, spaced, last;
                    end start                           ;
