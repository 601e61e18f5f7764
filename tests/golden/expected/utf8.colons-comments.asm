  db "Größe 日本 𝄞",$41
; Prüfsumme über 日本語 Text
START   ld a,$1F
        ld b,%00000101
        jp nz,START
org $8000

