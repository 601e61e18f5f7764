; Decimals with leading zeros: pasmo reads them as decimal, the tool as octal. Only converted with
; --no-octal.
                        org $9000                       ;
                        ld a,$08                        ;
                        ld b,$AD                        ;
                        ld c,$07                        ;
                        ld d,08                         ;
                        ld e,09                         ;
                        ld hl,$0200                     ;
                        ld de,$6B5D                     ;
                        dw $00, $01, $08, $40, $029C    ;
                        db 019, 099                     ;
                        ld a,(ix+$08)                   ;
                        ds $08                          ;
                        ld a,$FF                        ;
                        ld b,$0F                        ;
                        ld c,%00000101                  ;
