
 
 
nop
NOP
Nop
ld a,b
LD A,B
ex af,af'
EX AF,AF'
Af'x
af''
db 'It''s'
db "a""b"
db "a\"b", 1
db 'a\'
'open
"open\
; only
;
// c
ld a,1 // c
/* x
*/ ld a,b
*//ld
/*//ld
/*/ ld
a/b
x*/y
$FF
$FF
$
$+2
$$12
#1F
#
#define
%1010
%2
% 1
%01 , x
%1 
%1010b
%101 ,x
%10 ,x
%1 
#%1	,x
x %11
0x1F
0x1F
0xg
0x
0FFH
12H
2hello
17Q
17O
19Q
101B
0B
12B
1BH
017
00
09
0
0B101
123
12AB
1E5
1.5
0.5
1.
1..5
01.5
4294967296
$FFFFFFFF
2147483647
$7FFFFFFF
17777777777Q
0x7FFFFFFF
0x123456789
123H
100000000B
11111111111111111111111111111111B
255
256
65536
4294967295
x1 equ 5
5TEXT
x.equ
10.equ
.equ 5
. equ 5
.foo
.ld
..equ
...equ
db
db
dw
db 'a'
label: .db 1
.af'
ENDMACRO
endmacro
OUTPUT_MOTOROLA
output_motorola
Output_motorola
DEFINED
TOLMMEM
TOLM_MEM
BITMAP
bitmap
a$b%c
_x1
<<=
:::
/=
x = y <> z
café ld a,b
ld a,─
ld a,(ix+0x12)
jr nz,$-2
ld a, %0101 ; x
#12AB
$12g
%12
0x12g
12hx
1q2
ld h,0B 1A
db 11B 0
db 0B 0B 1
db 1B 1B 1B 1B 1
db 0B 0x7FFFFFFF
db 0B 17777777777Q
db 0B 1.5
db 1B 1H
db 1B  10B,1
db 1B 1B$
db %1 1b 1
ORG 8000H
org $8000 ; x
  if DEBUG = 1
FRED: jp fred
db 1,2,3,0FFH,1010B,17Q
ld a,0rXIV
ld a,0R
ld a,0rMCMXCIV+0rIIX
db 12345678901234567890123456789012345678901234
db $12345678901234567890123456789012345678901234
  org 100 .
  org 100
.
db 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1
db 0B 0B 0B 0B 0B 0B 0B 0B 0B 0B 0B 1A
Fred: ; c
  .db 1 ; x
  .  equ 5
db 'a'
db 1 ; c
Fred
Fred:
  nop   ; c
lbl:ld a,1
x: // y
 foo ; bar
ld a,1 ;
5 nop
+x: nop
  mymac
 Nop
db equ 5
10 ld a,1
dw 70000
ld a,010
ld a,017Q
ld a,0017
db 0.5e3
 ld a,'x' ;	comment	with	tabs
  db "a;b" ; real
  db 'a//b' // real
ld a,"\\" ; c
  MACRO
  IF x
  ELSE
  ENDIF
  ENDM
/* block
still inside */ nop
LD A, 1 /* c */
0x 12
0xFFFFFFFFF
$123456789
#123456789
%111111111111111111111111111111111
7FFFFFFFH
0FFFFFFFFH
37777777777Q
40000000000Q
1111111111111111111111111111111B
ld a,1B;c
ld a,1B//c
db 1B 
db 1B  
db %111 ;x
x *//ld ; c
x /*//ld
x */ ; c
lbl: db "a//b" ; c
lbl: ex af,af' ; c
lbl: db 'It''s;' ; c
