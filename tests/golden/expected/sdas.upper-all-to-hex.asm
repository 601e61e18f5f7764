; sdcc's sdas: "#" is the immediate prefix and numbers are decimal unless they say otherwise
        .MODULE dialect
        .AREA _CODE
        .GLOBL _main
_main::
        LD A,#0x0C                ; decimal
        LD A,#0x12
        LD B,#0h1F
        LD C,#0b101
        LD D,#0q17
        LD E,#0o17
        LD H,#0d17
        LD L,#0x11               ; decimal too
        LD HL,#$$FF
        LD A,B
00101$: DJNZ 00101$
        JR 00102$
00102$: NOP
        .DB 0x01,0x02,0x0A
        .DW 0x1234
        .DB 0x07
        .DW 0xABCD
        .ASCII "AB"
        .ASCIZ "C"
        .DS 0x02
        .DW 0x07%3
value = 0x05
        LD A,#value
        EX AF,AF'
        .IF 0x01
        NOP
        .ENDIF
        .title Console I/O Routines
        .sbttl Sub Title Words
        RET
