; sdcc's sdas: "#" is the immediate prefix and numbers are decimal unless they say otherwise
                        .module dialect                 ;
                        .area _CODE                     ;
                        .globl _main                    ;
_main::
                        ld a,#12                        ; decimal
                        ld a,#0x12                      ;
                        ld b,#0h1F                      ;
                        ld c,#0b101                     ;
                        ld d,#0q17                      ;
                        ld e,#0o17                      ;
                        ld h,#0d17                      ;
                        ld l,#017                       ; decimal too
                        ld hl,#$$FF                     ;
                        ld a,b                          ;
00101$:                 djnz 00101$                     ;
                        jr 00102$                       ;
00102$:                 nop                             ;
                        .db 1,2,0x0A                    ;
                        .dw 0x1234                      ;
                        .db 7                           ;
                        .dw 0xABCD                      ;
                        .ascii "AB"                     ;
                        .asciz "C"                      ;
                        .ds 2                           ;
                        .dw 7%3                         ;
value                   = 5                             ;
                        ld a,#value                     ;
                        ex af,af'                       ;
                        .if 1                           ;
                        nop                             ;
                        .endif                          ;
                        .title Console I/O Routines     ;
                        .sbttl Sub Title Words          ;
                        ret                             ;
