ld a,$1F
nop
