  DB "Ünïcödé",0x41
  IF DEBUG
  LD HL,0FFFFH
  ELSE
  LD HL,17Q
  ENDIF
loop: DJNZ loop
