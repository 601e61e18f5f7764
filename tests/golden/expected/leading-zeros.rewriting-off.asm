; Decimals with leading zeros: pasmo reads them as decimal, the tool as octal. Only converted with
; --no-octal.
        org 9000H
        ld a,010
        ld b,0255
        ld c,007
        ld d,08
        ld e,09
        ld hl,01000
        ld de,065535
        dw 00, 01, 010, 0100, 01234
        db 019, 099
        ld a,(ix+010)
        ds 010
        ld a,0FFH
        ld b,017Q
        ld c,0101B
