; spasm-ng: dotted directives, "$" hex, "%" binary, H, B and D suffixes, no octal
#define VALUE 5
        .org $8000
start   ld a,$FF
        ld a,$FF
        ld b,%101
        ld b,%00000101
        ld c,017
        ld d,17d
        ld e,VALUE
        ld a,7%3
        .db 1,2
        .dw $1234
        .db 3
        .dw 4
