; A small program in a mixture of notations, to show what declank does.
        .org 08000H
SCREEN  .equ 0x4000
COUNT:  EQU 17q

Start:  LD HL,SCREEN
        LD B,COUNT
        ld a,011011001b
Loop:   ld (hl),a
        INC HL
        djnz Loop
        ex af,af'       ; swap
        RET
Message TEXT "Hello, world", 0dh, 0ah, 0
Table   WORD 1234h, 0FFFFh, 0102
