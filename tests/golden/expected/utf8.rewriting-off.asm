  DB "Größe 日本 𝄞",0x41 ; é
; Prüfsumme über 日本語 Text
START:  LD A,0x1F
        LD B,101B
        JP NZ,START   ; zurück
.org 8000H

