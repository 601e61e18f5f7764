; A small program in a mixture of notations, to show what declank does.
        ORG $8000
SCREEN  EQU $4000
COUNT:  EQU $0F

Start:  LD HL,SCREEN
        LD B,COUNT
        LD A,%11011001
Loop:   LD (HL),A
        INC HL
        DJNZ Loop
        EX AF,AF'       ; swap
        RET
Message DB "Hello, world", $0D, $0A, $00
Table   DW $1234, $FFFF, $42
