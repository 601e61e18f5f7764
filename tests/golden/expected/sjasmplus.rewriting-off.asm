; sjasmplus: "#" and "$" hex, digit separators, local labels with a dot
        DEVICE ZXSPECTRUM48
        ORG #8000
start:  ld a,$FF
        ld a,#FF
        ld a,0xFF
        ld a,0FFh
        ld b,%101
        ld b,0b101
        ld b,101b
        ld c,17q
        ld c,17o
        ld c,0q17
        ld d,017                ; decimal
        ld hl,1'000
        ld de,%1110'0011
        ld bc,$12_34
        ld a,7%3
.loop:  djnz .loop
.next:  jr nz,.next
.end:   jr .end
        db 1,2
        .db 3
        db 4
        dw 5
        defm "AB"
        dw 7 mod 3
        nop // comment
        nop /* comment */
        MODULE game
        ENDMODULE
        SAVESNA "out.sna",start
