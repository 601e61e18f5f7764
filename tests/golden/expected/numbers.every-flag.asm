; Every number notation the tool rewrites, as pasmo reads it. No decimal here has a leading zero:
; pasmo reads "010" as ten, the tool as octal eight (see leading-zeros.asm). No value needs more than
; 16 bits: pasmo rejects a "$" literal above $FFFF, which is what all-to-hex makes of 70000.
                        ORG     $8000                   ;

; "$" and "#" hexadecimal, upper and lower case digits
hexdollar:
                        LD      A,$FF                   ;
                        LD      B,$0A                   ;
                        LD      C,$7F                   ;
                        LD      HL,$ABCD                ;
                        LD      DE,$1234                ;
                        LD      BC,$FFFF                ;
                        LD      A,$1F                   ;
                        LD      B,$C3                   ;
                        LD      HL,$8000                ;
                        LD      IX,$BEEF                ;
                        JP      $+$03                   ;
                        JR      $                       ;

; "0x" prefix, either x
cprefix:
                        LD      A,$12                   ;
                        LD      B,$1F                   ;
                        LD      C,$FF                   ;
                        LD      HL,$1234                ;
                        LD      DE,$ABCD                ;
                        LD      BC,$00                  ;
                        LD      SP,$0123                ;
                        DW      $01, $12, $0123, $1234  ;

; "H" suffix, either case, with and without a leading zero
hsuffix:
                        LD      A,$12                   ;
                        LD      B,$FF                   ;
                        LD      C,$1B                   ;
                        LD      D,$7F                   ;
                        LD      HL,$ABCD                ;
                        LD      DE,$1234                ;
                        LD      BC,$FFFF                ;
                        LD      SP,$123                 ;
                        DW      $00, $01, $0A, $AB, $0ABC, $ABCD;

; "B" suffix binary
bsuffix:
                        LD      A,%00000101             ;
                        LD      B,%11111111             ;
                        LD      C,%00000000             ;
                        LD      D,%00000001             ;
                        LD      HL,%1111000011110000    ;
                        LD      DE,%0000000100000000    ;
                        AND     %00001111               ;
                        OR      %10000000               ;
                        DW      %1010101010101010       ;

; "%" binary
percent:
                        LD      A,$0A                   ;
                        LD      B,$FF                   ;
                        LD      C,$00                   ;
                        LD      HL,$8001                ;
                        LD      A,$0A OR $05            ;
                        LD      A,$0C AND $06           ;

; "Q" and "O" octal suffixes
octal:
                        LD      A,$0F                   ;
                        LD      B,$0F                   ;
                        LD      C,$FF                   ;
                        LD      D,$07                   ;
                        LD      HL,$FFFF                ;
                        LD      DE,$40                  ;
                        DW      $00, $01, $08, $01FF    ;

; Plain decimal
decimal:
                        LD      A,$00                   ;
                        LD      B,$01                   ;
                        LD      C,$09                   ;
                        LD      D,$0A                   ;
                        LD      E,$64                   ;
                        LD      H,$FF                   ;
                        LD      L,$80                   ;
                        LD      HL,$0100                ;
                        LD      DE,$03E8                ;
                        LD      BC,$1000                ;
                        LD      SP,$FFFF                ;
                        LD      IX,$8000                ;
                        LD      IY,$3039                ;
                        IM      $02                     ;
                        RST     $38                     ;
                        BIT     $07,A                   ;
                        SET     $00,(HL)                ;
                        RES     $03,(IX+$05)            ;
                        LD      A,(IY-$0C)              ;
                        LD      (IX+$7F),$C8            ;
                        DS      $0A                     ;
                        DS      $03,$FF                 ;
                        DB      2147483647 AND $FF      ;
                        DB      -$01, -$80, 12D, 255D   ;
                        LD      A,$64 MOD $07           ;
                        LD      A,$0A % $03             ;
                        LD      A,$01 SHL $04           ;
                        LD      A,HIGH $1234            ;
                        LD      A,LOW $1234             ;
                        LD      A,NOT $00               ;
                        LD      A,$05 XOR $03           ;
                        LD      HL,$ - $02              ;
                        LD      A,'A' + $80             ;
                        LD      B,'a'                   ;
