; Macros and conditions
DELAY MACRO count
  LD B,count
wait: DJNZ wait
  ENDM
  IF FAST
  DELAY 0x10
  ELSE
  DELAY 020H
  ENDIF
  db "a;b",0
  RET
