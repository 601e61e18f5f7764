; Data directives and strings: apostrophe strings with doubled apostrophes, double-quoted strings with
; backslash escapes, ";" inside strings, the alternate register's apostrophe.
                        org $7000                       ;

bytes:                  defb 1, 2, 3, $FF, $08, %00000101, $20, #21, $22;
                        db 'A', 'b', ' '                ;
                        db 'That''s all folks'          ;
                        db '''', ''''''                 ;
                        db 'it''s ; not a comment'      ; but this is
                        db "That's all folks"           ;
                        db "say \"hello\""              ;
                        db "back\\slash", "\\"          ;
                        db "tab\tnew\nline\r", "\x41\101";
                        db "semi ; colon", ';', ";"     ;
                        db "a  b   c", 'd  e'           ;
                        db "quote ' inside", 'dq " inside';
                        db "\"AN INTRODUCTION TO CP/M\", the STAT command";
                        defm "message", 0               ;
                        defm 'It''s here', 13, 10, '$'  ;
                        db 'TO', "AND", 'CP', 'ld a,b'  ;
                        db 'x' + 1, "y" - 1             ;
words:                  defw $1234, $FFFF, $8000, #4000, $1000, 65535, words;
                        dw 0, 1, 2, %00000101, $0F, $0A ;
                        dw bytes, words - bytes         ;
                        dw $, $ + 2                     ;
space:                  ds 4                            ;
                        ds 2, $AA                       ;
                        defs 3                          ;
                        defs 2, '*'                     ;
                        db 1                            ; one
                        db 2                            ; two
                        db 3                            ; tab before comment
                        db 4                            ; tabs around
                        ex af,af'                       ; swap
                        ex af,af'                       ; swap again
                        ex af,af'                       ; and upper
                        ld a,';'                        ; semicolon in a char
                        cp ';'                          ;
                        cp ";"                          ;
                        cp '"'                          ;
                        cp "'"                          ;
                        ld a,''''                       ; an apostrophe
                        ld hl,'a' * 256 + 'b'           ;
end_of_data:
                        db end_of_data - bytes          ;
