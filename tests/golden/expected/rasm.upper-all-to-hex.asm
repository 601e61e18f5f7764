; rasm: "#" and "$" hex, "@" and "0o" octal, hex by its "h" alone, local labels with a dot
        ORG $8000
start:  LD A,$FF
        LD A,$FF
        LD A,$FF
        LD A,$FF
        LD A,FFh
        LD B,$05
        LD B,0b101
        LD B,%00000101
        LD C,0o17
        LD C,@17
        LD D,$11                ; decimal
        LD A,$07%3
.loop:  DJNZ .loop
        JR NZ,.loop
        DB $01,$02
        DEFB $03
        DEFM "AB"
        DW $07 MOD $03
        NOP // comment
        NOP /* comment */
