// Z80 source for the panes' highlighting: the engine's keywords (in the two case forms it knows),
// numbers by notation, strings, comments and labels. A line is read on its own, as the engine reads it,
// by a stream tokenizer of CodeMirror's kind.
import { StringStream } from '@codemirror/language';
import { RangeSetBuilder } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin } from '@codemirror/view';
import { directiveWords, mnemonicWords, operandWords } from 'engine-tables';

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
    if (operandWords.has(text)) return 'operand';
    if (stream.start === 0 || stream.peek() === ':') return 'labelName';
    return null;
  }
  stream.next();
  return null;
}

// Each line is coloured on its own, so only the lines in view are read: a change anywhere costs what is
// on screen, not a parse of the text up to it.
const styles = {
  keyword: 'z80-mnemonic', meta: 'z80-directive', operand: 'z80-operand', labelName: 'z80-label',
  number: 'z80-number', string: 'z80-string', comment: 'z80-comment',
};
const marks = Object.fromEntries(Object.entries(styles).map(([name, cls]) => [name, Decoration.mark({ class: cls })]));

function lineMarks(view) {
  const builder = new RangeSetBuilder();
  const { doc, tabSize } = view.state;
  for (const { from, to } of view.visibleRanges) {
    for (let number = doc.lineAt(from).number; number <= doc.lineAt(to).number; ++number) {
      const line = doc.line(number);
      const stream = new StringStream(line.text, tabSize, tabSize);
      while (!stream.eol()) {
        stream.start = stream.pos;
        const style = token(stream);
        if (style && stream.pos > stream.start) builder.add(line.from + stream.start, line.from + stream.pos, marks[style]);
      }
    }
  }
  return builder.finish();
}

const highlighter = ViewPlugin.fromClass(class {
  constructor(view) {
    this.decorations = lineMarks(view);
  }

  update(update) {
    if (update.docChanged || update.viewportChanged) this.decorations = lineMarks(update.view);
  }
}, { decorations: (plugin) => plugin.decorations });

const theme = EditorView.baseTheme({
  '.z80-mnemonic': { color: '#00007f', fontWeight: 'bold' },
  '.z80-directive': { color: '#7f007f' },
  '.z80-operand': { color: '#005f5f' },
  '.z80-label': { color: '#7f3f00' },
  '.z80-number': { color: '#a00000' },
  '.z80-string': { color: '#006000' },
  '.z80-comment': { color: '#707070', fontStyle: 'italic' },
});

export const z80Highlighting = [highlighter, theme];
