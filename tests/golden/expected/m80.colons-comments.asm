; Microsoft M80 (and ZSM4): H, B, Q and O suffixes only; titles are free text
        .z80
        TITLE Console I/O Routines
        SUBTTL Keyboard and Screen
        .RADIX 10
        aseg
        org 100H
START:  ld a,0FFH
        ld b,00000101B
        ld c,0FH
        ld c,0FH
        ld d,017
        ld e,17D
        ld a,7 mod 3
        db 1,2
        dw 1234H
        defm 'AB'
        .PRINTX /Assembling the Console I-O Routines/
        .COMMENT *
        Free Text In A Comment Block, Never Rewritten: 0FFH 101B
        *
        end START
