; WLA-DX: directives need their dot; "$" hex, "%" and "0b" binary, no octal
.MEMORYMAP
DEFAULTSLOT 0
SLOT 0 $0000 $8000
.ENDME
.ROMBANKMAP
BANKSTOTAL 1
BANKSIZE $8000
BANKS 1
.ENDRO
.BANK 0 SLOT 0
.org $0000
start   ld a,$FF
        ld a,$FF
        ld a,$FF
        ld b,%101
        ld b,0b101
        ld c,017
        .db 1,2
        .dw $1234
        .db 3
        .dw 4
        .db 7#3
        nop
        nop /* comment */
