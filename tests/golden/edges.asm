
 
	
nop
NOP
Nop
ld a,b
LD	A,B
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
$ff
$FF
$
$+2
$$12
#1f
#
#define
%1010
%2
% 1
%01 , x
%1 
%1010b
%1 0 1 ,x
%1	0 ,x
%1	
#%1	,x
x %1 	 1
0x1f
0X1F
0xg
0x
0ffh
12h
2hello
17q
17o
19q
101b
0b
12b
1bh
017
00
09
0
0b101
123
12ab
1e5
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
123h
100000000b
11111111111111111111111111111111b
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
TEXT
BYTE
WORD
text 'a'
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
ld	a,	%0101	; x
#12ab
$12g
%12
0x12g
12hx
1q2
ld h,0b 1a
db 11B 0
db 0B 0B 1
db 1b 1b 1b 1b 1
db 0b 0x7FFFFFFF
db 0b 17777777777q
db 0b	1.5
db 1b 1h
db 1b  10b,1
db 1b 1b$
db %1 1b 1
ORG 8000h
org $8000 ; x
  if DEBUG = 1
FRED: jp fred
db 1,2,3,0ffh,1010b,17q
ld a,0rxiv
ld a,0R
ld a,0rMCMXCIV+0rIIX
db 12345678901234567890123456789012345678901234
db $12345678901234567890123456789012345678901234
  org 100 .
  org 100
.
db 1b 1b 1b 1b 1b 1b 1b 1b 1b 1b 1
db 0b 0b 0b 0b 0b 0b 0b 0b 0b 0b 0b 1a
Fred: ; c
  .db 1 ; x
  .  equ 5
TEXT 'a'
TEXT 1 ; c
Fred
Fred:
  nop   ; c
lbl:ld a,1
x: // y
	foo	; bar
ld a,1 ;
5 nop
+x: nop
  mymac
	Nop
byte equ 5
10 ld a,1
dw 70000
ld a,010
ld a,017Q
ld a,0017
db 0.5e3
	ld	a,'x'	;	comment	with	tabs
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
1111111111111111111111111111111b
ld a,1b;c
ld a,1b//c
db 1b	
db 1b 	
db %1 1 1	;x
x *//ld ; c
x /*//ld
x */ ; c
lbl: db "a//b" ; c
lbl: ex af,af' ; c
lbl: db 'It''s;' ; c
