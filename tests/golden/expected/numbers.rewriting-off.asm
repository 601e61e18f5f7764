; Every number notation the tool rewrites, as pasmo reads it. No decimal here has a leading zero:
; pasmo reads "010" as ten, the tool as octal eight (see leading-zeros.asm). No value needs more than
; 16 bits: pasmo rejects a "$" literal above $FFFF, which is what all-to-hex makes of 70000.
        org 8000H

; "$" and "#" hexadecimal, upper and lower case digits
hexdollar:
        ld a,$FF
        ld b,$0A
        ld c,$7F
        ld hl,$ABCD
        ld de,$1234
        ld bc,$FFFF
        ld a,#1F
        ld b,#C3
        ld hl,#8000
        ld ix,#BEEF
        jp $+3
        jr $

; "0x" prefix, either x
cprefix:
        ld a,0x12
        ld b,0x1F
        ld c,0xFF
        ld hl,0x1234
        ld de,0xABCD
        ld bc,0x0
        ld sp,0x123
        dw 0x1, 0x12, 0x123, 0x1234

; "H" suffix, either case, with and without a leading zero
hsuffix:
        ld a,12H
        ld b,0FFH
        ld c,1BH
        ld d,7FH
        ld hl,0ABCDH
        ld de,1234H
        ld bc,0FFFFH
        ld sp,123H
        dw 0H, 1H, 0AH, 0ABH, 0ABCH, 0ABCDH

; "B" suffix binary
bsuffix:
        ld a,101B
        ld b,11111111B
        ld c,0B
        ld d,1B
        ld hl,1111000011110000B
        ld de,100000000B
        and 00001111B
        or 10000000B
        dw 1010101010101010B

; "%" binary
percent:
        ld a,%1010
        ld b,%11111111
        ld c,%0
        ld hl,%1000000000000001
        ld a,%1010 or %0101
        ld a,%1100 and %0110

; "Q" and "O" octal suffixes
octal:
        ld a,17Q
        ld b,17O
        ld c,377Q
        ld d,7O
        ld hl,177777Q
        ld de,100O
        dw 0Q, 1Q, 10Q, 777Q

; Plain decimal
decimal:
        ld a,0
        ld b,1
        ld c,9
        ld d,10
        ld e,100
        ld h,255
        ld l,128
        ld hl,256
        ld de,1000
        ld bc,4096
        ld sp,65535
        ld ix,32768
        ld iy,12345
        im 2
        rst 56
        bit 7,a
        set 0,(hl)
        res 3,(ix+5)
        ld a,(iy-12)
        ld (ix+127),200
        ds 10
        ds 3,255
        db 2147483647 and 255
        db -1, -128, 12D, 255D
        ld a,100 mod 7
        ld a,10 % 3
        ld a,1 shl 4
        ld a,high 1234H
        ld a,low 1234H
        ld a,not 0
        ld a,5 xor 3
        ld hl,$ - 2
        ld a,'A' + 80H
        ld b,'a'
