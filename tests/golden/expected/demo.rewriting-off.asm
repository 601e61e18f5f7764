; A small program in a mixture of notations, to show what declank does.
        .org 08000H
SCREEN  .equ 0x4000
COUNT:  EQU 17Q

Start:  LD HL,SCREEN
        LD B,COUNT
        ld a,011011001B
Loop:   ld (hl),a
        INC HL
        djnz Loop
        ex af,af'       ; swap
        RET
Message db "Hello, world", 0DH, 0AH, 0
Table   dw 1234H, 0FFFFH, 0102
