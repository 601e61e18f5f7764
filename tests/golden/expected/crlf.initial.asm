  db "Ünïcödé",$41
  if DEBUG
  ld hl,$FFFF
  else
  ld hl,$0F
  endif
loop: djnz loop
