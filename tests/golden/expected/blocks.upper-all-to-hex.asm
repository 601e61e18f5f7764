; Macros and conditions
DELAY MACRO count
  LD B,count
wait: DJNZ wait
  ENDM
  IF FAST
  DELAY $10
  ELSE
  DELAY $20
  ENDIF
  DB "a;b",$00
  RET
