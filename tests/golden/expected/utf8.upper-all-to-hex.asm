  DB "Größe 日本 𝄞",$41 ; é
; Prüfsumme über 日本語 Text
START:  LD A,$1F
        LD B,%00000101
        JP NZ,START   ; zurück
ORG $8000

