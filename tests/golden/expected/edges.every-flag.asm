


NOP
NOP
Nop:
LD                      A,B                             ;
LD                      A,B                             ;
EX                      AF,AF'                          ;
EX                      AF,AF'                          ;
Af'x
AF''
DB                      'It''s'                         ;
DB                      "a""b"                          ;
DB                      "a\"b", $01                     ;
DB                      'a\'                            ;
'open
"open\
; only
;
// c
LD                      A,$01                           ;
/* x
*/                      LD      A,B                     ;
*//LD
/*//ld
/*/ LD
A/B
x*/y
$FF
$FF
$
$+$02
$$12
$1F
#
#define
$0A
%2
%                       $01                             ;
$01                     ,       x                       ;
$01
%1010B
$05                     ,x                              ;
$02                     ,x                              ;
$01
#%1	,x
x                       $03                             ;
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
$00
0B101
$7B
12AB
1E5
1.5
0.5
1.
$01..$05
$01.$05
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
$FF
$0100
$00010000
$FFFFFFFF
x1                      EQU     $05                     ;
5TEXT
x.EQU
10.EQU
EQU                     $05                             ;
.                       EQU     $05                     ;
.foo
.LD
..EQU
...EQU
DB
DB
DW
DB                      'a'                             ;
LABEL:                  DB      $01                     ;
.AF'
ENDMACRO
ENDMACRO
OUTPUT_MOTOROLA
OUTPUT_MOTOROLA
Output_motorola:
DEFINED
TOLMMEM
TOLM_MEM:
BITMAP
BITMAP
a$b%c:
_x1:
<<=
:::
/=
x                       =       y <> Z                  ;
café                    LD      A,B                     ;
LD                      A,─                             ;
LD                      A,(IX+$12)                      ;
JR                      NZ,$-$02                        ;
LD                      A,      $05                     ;
$12AB
$12g
%12
0x12g
12hx
1q2
LD                      H,0B    1A                      ;
DB                      %00000011 $00                   ;
DB                      %00000000 %00000000 $01         ;
DB                      %00000001 %00000001 %00000001 %00000001 $01;
DB                      %00000000 $7FFFFFFF             ;
DB                      0B      17777777777Q            ;
DB                      0B      1.5                     ;
DB                      %00000001 $01                   ;
DB                      %00000001 %00000010,$01         ;
DB                      %00000001 %00000001$            ;
DB                      %1      1B $01                  ;
ORG                     $8000                           ;
ORG                     $8000                           ;
        IF      DEBUG = $01                             ;
FRED                    JP      fred                    ;
DB                      $01,$02,$03,$FF,%00001010,$0F   ;
LD                      A,$0E                           ;
LD                      A,0R                            ;
LD                      A,$07CA+$0A                     ;
DB                      12345678901234567890123456789012345678901234;
DB                      $12345678901234567890123456789012345678901234;
                        ORG     $64 .                   ;
                        ORG     $64                     ;
.
DB                      %00000001 %00000001 %00000001 %00000001 %00000001 %00000001 %00000001 %00000001 %00000001 %00000001 $01;
DB                      0B      0B 0B 0B 0B 0B 0B 0B 0B 0B 0B 1A;
Fred:
                        DB      $01                     ;
                        .       EQU $05                 ;
DB                      'a'                             ;
DB                      $01                             ;
Fred:
Fred:
                        NOP                             ;
lbl                     LD      A,$01                   ;
x:
                        foo:                            ;
LD                      A,$01                           ;
$05                     NOP                             ;
+x:                     NOP                             ;
                        mymac:                          ;
                        Nop:                            ;
DB                      EQU     $05                     ;
$0A                     LD      A,$01                   ;
DW                      $00011170                       ;
LD                      A,$08                           ;
LD                      A,$0F                           ;
LD                      A,$0F                           ;
DB                      0.5e3                           ;
                        LD      A,'x'                   ;
                        DB      "a;b"                   ;
                        DB      'a//b'                  ;
LD                      A,"\\"                          ;
                        MACRO                           ;
          IF      x                                     ;
          ELSE                                          ;
          ENDIF                                         ;
                          ENDM                          ;
/* block
still                   inside  */ NOP                  ;
LD                      A,      $01 /* C */             ;
0x                      $0C                             ;
0xFFFFFFFFF
$123456789
#123456789
%111111111111111111111111111111111
$7FFFFFFF
$FFFFFFFF
$FFFFFFFF
40000000000Q
1111111111111111111111111111111B
LD                      A,%00000001                     ;
LD                      A,%00000001                     ;
DB                      %00000001                       ;
DB                      %00000001                       ;
DB                      $07                             ;
x                       *
x /*
x                       */                              ;
lbl                     DB      "a//b"                  ;
lbl                     EX      AF,AF'                  ;
lbl                     DB      'It''s;'                ;
