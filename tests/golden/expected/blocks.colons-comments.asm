; Macros and conditions
DELAY macro count
  ld b,count
wait  djnz wait
  endm
  if FAST
  DELAY $10
  else
  DELAY $20
  endif
  db "a;b",0
  ret
