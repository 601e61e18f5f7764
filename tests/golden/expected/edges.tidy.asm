


nop
nop
Nop
ld                      a,b                             ;
ld                      a,b                             ;
ex                      af,af'                          ;
ex                      af,af'                          ;
Af'x
af''
db                      'It''s'                         ;
db                      "a""b"                          ;
db                      "a\"b", 1                       ;
db                      'a\'                            ;
'open
"open\
; only
;
// c
ld                      a,1                             // c
/* x
*/                      ld a,b                          ;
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
%                       1
%01                     , x                             ;
%1
%1010b
%101                    ,x                              ;
%10                     ,x                              ;
%1
#%1	,x
x                       %11                             ;
$1F
$1F
0xg
0x
$FF
$12
2hello
$0F
$0F
19Q
%00000101
%00000000
12B
$1B
$0F
$00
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
$01.5
4294967296
$FFFFFFFF
2147483647
$7FFFFFFF
17777777777Q
$7FFFFFFF
0x123456789
$123
%0000000100000000
%11111111111111111111111111111111
255
256
65536
4294967295
x1                      equ 5                           ;
5text
x.equ
10.equ
equ                     5
.                       equ 5                           ;
.foo
.ld
..equ
...equ
db
db
dw
db                      'a'                             ;
label:                  db 1                            ;
.af'
endmacro
endmacro
output_motorola
output_motorola
Output_motorola
defined
tolmmem
TOLM_MEM
bitmap
bitmap
a$b%c
_x1
<<=
:::
/=
x                       = y <> z                        ;
café                    ld a,b                          ;
ld                      a,─                             ;
ld                      a,(ix+$12)                      ;
jr                      nz,$-2                          ;
ld                      a, %0101                        ; x
#12AB
$12g
%12
0x12g
12hx
1q2
ld                      h,0B 1A                         ;
db                      11B 0                           ;
db                      0B 0B 1                         ;
db                      1B 1B 1B 1B 1                   ;
db                      %00000000 $7FFFFFFF             ;
db                      0B 17777777777Q                 ;
db                      0B 1.5                          ;
db                      %00000001 $01                   ;
db                      %00000001 %00000010,1           ;
db                      %00000001 %00000001$            ;
db                      %1 1b 1                         ;
org                     $8000                           ;
org                     $8000                           ; x
        if DEBUG = 1                                    ;
FRED:                   jp fred                         ;
db                      1,2,3,$FF,%00001010,$0F         ;
ld                      a,0rXIV                         ;
ld                      a,0r                            ;
ld                      a,0rMCMXCIV+0rIIX               ;
db                      12345678901234567890123456789012345678901234;
db                      $12345678901234567890123456789012345678901234;
                        org 100 .                       ;
                        org 100                         ;
.
db                      1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1 ;
db                      0B 0B 0B 0B 0B 0B 0B 0B 0B 0B 0B 1A;
Fred:                   ; c
                        db 1                            ; x
                        . equ 5                         ;
db                      'a'                             ;
db                      1                               ; c
Fred
Fred:
                        nop                             ; c
lbl:                    ld a,1                          ;
x:                      // y
                        foo                             ; bar
ld                      a,1                             ;
5                       nop                             ;
+x:                     nop                             ;
                        mymac                           ;
                        Nop                             ;
db                      equ 5                           ;
10                      ld a,1                          ;
dw                      70000                           ;
ld                      a,$08                           ;
ld                      a,$0F                           ;
ld                      a,$0F                           ;
db                      0.5e3                           ;
                        ld a,'x'                        ; 	comment	with	tabs
                        db "a;b"                        ; real
                        db 'a//b'                       // real
ld                      a,"\\"                          ; c
                        macro                           ;
          if x                                          ;
          else                                          ;
          endif                                         ;
                          endm                          ;
/* block
still                   inside */ nop                   ;
ld                      a, 1 /* c */                    ;
0x                      12                              ;
0xFFFFFFFFF
$123456789
#123456789
%111111111111111111111111111111111
$7FFFFFFF
$FFFFFFFF
$FFFFFFFF
40000000000Q
1111111111111111111111111111111B
ld                      a,%00000001                     ; c
ld                      a,%00000001                     // c
db                      %00000001                       ;
db                      %00000001                       ;
db                      %111                            ; x
x                       *//ld                           ; c
x /*//ld
x                       */                              ; c
lbl:                    db "a//b"                       ; c
lbl:                    ex af,af'                       ; c
lbl:                    db 'It''s;'                     ; c
