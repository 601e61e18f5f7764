; Every number notation the tool rewrites, as pasmo reads it. No decimal here has a leading zero:
; pasmo reads "010" as ten, the tool as octal eight (see leading-zeros.asm). No value needs more than
; 16 bits: pasmo rejects a "$" literal above $FFFF, which is what all-to-hex makes of 70000.
                        org $8000                       ;

; "$" and "#" hexadecimal, upper and lower case digits
hexdollar:
                        ld a,$FF                        ;
                        ld b,$0A                        ;
                        ld c,$7F                        ;
                        ld hl,$ABCD                     ;
                        ld de,$1234                     ;
                        ld bc,$FFFF                     ;
                        ld a,#1F                        ;
                        ld b,#C3                        ;
                        ld hl,#8000                     ;
                        ld ix,#BEEF                     ;
                        jp $+3                          ;
                        jr $                            ;

; "0x" prefix, either x
cprefix:
                        ld a,$12                        ;
                        ld b,$1F                        ;
                        ld c,$FF                        ;
                        ld hl,$1234                     ;
                        ld de,$ABCD                     ;
                        ld bc,$00                       ;
                        ld sp,$0123                     ;
                        dw $01, $12, $0123, $1234       ;

; "H" suffix, either case, with and without a leading zero
hsuffix:
                        ld a,$12                        ;
                        ld b,$FF                        ;
                        ld c,$1B                        ;
                        ld d,$7F                        ;
                        ld hl,$ABCD                     ;
                        ld de,$1234                     ;
                        ld bc,$FFFF                     ;
                        ld sp,$123                      ;
                        dw $00, $01, $0A, $AB, $0ABC, $ABCD;

; "B" suffix binary
bsuffix:
                        ld a,%00000101                  ;
                        ld b,%11111111                  ;
                        ld c,%00000000                  ;
                        ld d,%00000001                  ;
                        ld hl,%1111000011110000         ;
                        ld de,%0000000100000000         ;
                        and %00001111                   ;
                        or %10000000                    ;
                        dw %1010101010101010            ;

; "%" binary
percent:
                        ld a,%1010                      ;
                        ld b,%11111111                  ;
                        ld c,%0                         ;
                        ld hl,%1000000000000001         ;
                        ld a,%1010 or %0101             ;
                        ld a,%1100 and %0110            ;

; "Q" and "O" octal suffixes
octal:
                        ld a,$0F                        ;
                        ld b,$0F                        ;
                        ld c,$FF                        ;
                        ld d,$07                        ;
                        ld hl,$FFFF                     ;
                        ld de,$40                       ;
                        dw $00, $01, $08, $01FF         ;

; Plain decimal
decimal:
                        ld a,0                          ;
                        ld b,1                          ;
                        ld c,9                          ;
                        ld d,10                         ;
                        ld e,100                        ;
                        ld h,255                        ;
                        ld l,128                        ;
                        ld hl,256                       ;
                        ld de,1000                      ;
                        ld bc,4096                      ;
                        ld sp,65535                     ;
                        ld ix,32768                     ;
                        ld iy,12345                     ;
                        im 2                            ;
                        rst 56                          ;
                        bit 7,a                         ;
                        set 0,(hl)                      ;
                        res 3,(ix+5)                    ;
                        ld a,(iy-12)                    ;
                        ld (ix+127),200                 ;
                        ds 10                           ;
                        ds 3,255                        ;
                        db 2147483647 and 255           ;
                        db -1, -128, 12D, 255D          ;
                        ld a,100 mod 7                  ;
                        ld a,10 % 3                     ;
                        ld a,1 shl 4                    ;
                        ld a,high $1234                 ;
                        ld a,low $1234                  ;
                        ld a,not 0                      ;
                        ld a,5 xor 3                    ;
                        ld hl,$ - 2                     ;
                        ld a,'A' + $80                  ;
                        ld b,'a'                        ;
