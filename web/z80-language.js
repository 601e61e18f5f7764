// Z80 source for the panes' highlighting: the engine's keywords (in the two case forms it knows),
// numbers by notation, strings, comments and labels. A line is read on its own, as the engine reads it.
import { HighlightStyle, StreamLanguage, syntaxHighlighting } from '@codemirror/language';
import { tags } from '@lezer/highlight';
import { directiveWords, mnemonicWords, operandWords } from 'highlight-words';

// The notations the engine reads: "$" or "#" hex, "0x" hex, "%" binary, "0b" binary, and a digit run
// with an H, B, O or Q suffix or none (a leading zero marks octal).
const NUMBER = /^(?:\$[0-9A-Fa-f]+|#[0-9A-Fa-f]+|0[xX][0-9A-Fa-f]+|%[01]+|0[bB][01]+|[0-9][0-9A-Fa-f]*[hH]|[0-9]+(?:[bBoOqQ])?)(?![\w$])/;

function token(stream) {
  if (stream.eatSpace()) return null;
  if (stream.match(';') || stream.match('//')) {
    stream.skipToEnd();
    return 'comment';
  }
  const ch = stream.peek();
  if (ch === '"' || (ch === '\'' && !/(?:^|[^\w])af$/i.test(stream.string.slice(0, stream.pos)))) {
    stream.next();
    let escaped = false;
    for (let c = stream.next(); c !== undefined; c = stream.next()) {
      if (c === ch && !escaped) return 'string';
      escaped = ch === '"' && c === '\\' && !escaped;
    }
    return 'string';
  }
  if (stream.match(NUMBER)) return 'number';
  const word = stream.match(/^[A-Za-z_.][\w.]*/);
  if (word) {
    const text = word[0].startsWith('.') ? word[0].slice(1) : word[0];
    if (mnemonicWords.has(text)) return 'keyword';
    if (directiveWords.has(text)) return 'meta';
    if (operandWords.has(text)) return 'variableName.special';
    if (stream.start === 0 || stream.peek() === ':') return 'labelName';
    return null;
  }
  stream.next();
  return null;
}

export const z80Language = StreamLanguage.define({ name: 'z80', token, languageData: { commentTokens: { line: ';' } } });

const style = HighlightStyle.define([
  { tag: tags.keyword, color: '#00007f', fontWeight: 'bold' },
  { tag: tags.meta, color: '#7f007f' },
  { tag: tags.special(tags.variableName), color: '#005f5f' },
  { tag: tags.labelName, color: '#7f3f00' },
  { tag: tags.number, color: '#a00000' },
  { tag: tags.string, color: '#006000' },
  { tag: tags.comment, color: '#707070', fontStyle: 'italic' },
]);

export const z80Highlighting = [z80Language, syntaxHighlighting(style)];
