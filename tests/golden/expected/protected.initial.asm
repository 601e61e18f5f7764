START: ld a,$10
; declank: off
Table:  DB  0x01, 0x02   ;  hand laid
  IF FAST
; declank: on
  ld b,$20
  endif
