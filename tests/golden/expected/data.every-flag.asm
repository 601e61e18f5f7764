; Data directives and strings: apostrophe strings with doubled apostrophes, double-quoted strings with
; backslash escapes, ";" inside strings, the alternate register's apostrophe.
                        ORG     $7000                   ;

bytes                   DEFB    $01, $02, $03, $FF, $08, %00000101, $20, $21, $22;
                        DB      'A', 'b', ' '           ;
                        DB      'That''s all folks'     ;
                        DB      '''', ''''''            ;
                        DB      'it''s ; not a comment' ;
                        DB      "That's all folks"      ;
                        DB      "say \"hello\""         ;
                        DB      "back\\slash", "\\"     ;
                        DB      "tab\tnew\nline\r", "\x41\101";
                        DB      "semi ; colon", ';', ";";
                        DB      "a  b   c", 'd  e'      ;
                        DB      "quote ' inside", 'dq " inside';
                        DB      "\"AN INTRODUCTION TO CP/M\", the STAT command";
                        DEFM    "message", $00          ;
                        DEFM    'It''s here', $0D, $0A, '$';
                        DB      'TO', "AND", 'CP', 'ld a,b';
                        DB      'x' + $01, "y" - $01    ;
words                   DEFW    $1234, $FFFF, $8000, $4000, $1000, $FFFF, words;
                        DW      $00, $01, $02, %00000101, $0F, $0A;
                        DW      bytes, words - bytes    ;
                        DW      $, $ + $02              ;
space                   DS      $04                     ;
                        DS      $02, $AA                ;
                        DEFS    $03                     ;
                        DEFS    $02, '*'                ;
                        DB      $01                     ;
                        DB      $02                     ;
                        DB      $03                     ;
                        DB      $04                     ;
                        EX      AF,AF'                  ;
                        EX      AF,AF'                  ;
                        EX      AF,AF'                  ;
                        LD      A,';'                   ;
                        CP      ';'                     ;
                        CP      ";"                     ;
                        CP      '"'                     ;
                        CP      "'"                     ;
                        LD      A,''''                  ;
                        LD      HL,'a' * $0100 + 'b'    ;
end_of_data:
                        DB      end_of_data - bytes     ;
