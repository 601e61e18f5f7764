; A small program in a mixture of notations, to show what declank does.
        org $8000
SCREEN  equ $4000
COUNT:  equ $0F

Start:  ld hl,SCREEN
        ld b,COUNT
        ld a,%11011001
Loop:   ld (hl),a
        inc hl
        djnz Loop
        ex af,af'       ; swap
        ret
Message db "Hello, world", $0D, $0A, 0
Table   dw $1234, $FFFF, $42
