                        DB      "Größe 日本 𝄞",$41       ;
; Prüfsumme über 日本語 Text
START                   LD      A,$1F                   ;
                        LD      B,%00000101             ;
                        JP      NZ,START                ;
ORG                     $8000                           ;

