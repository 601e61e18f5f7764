// The two text panes as CodeMirror editors, which lay out only the lines in view: the input pane with
// undo and redo, the output pane read-only, both fixed-pitch, unwrapped and highlighted as Z80 source.
// Input line i and output line i always belong together (every input line gives one output line), so
// the change marks and the changes view pair lines by index.
import { history, historyKeymap, defaultKeymap, insertTab } from '@codemirror/commands';
import { diff } from '@codemirror/merge';
import { EditorState, RangeSetBuilder, StateEffect } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin, drawSelection, keymap } from '@codemirror/view';
import { z80Highlighting } from './z80-language.js';

// Tells a pane that the change flags or the other pane changed, so that its marks are drawn again.
const marksChanged = StateEffect.define();

const paneTheme = EditorView.theme({
  '&': { height: '100%', backgroundColor: '#fff', fontSize: '13px' },
  '.cm-scroller': { fontFamily: '"Courier New", "DejaVu Sans Mono", monospace', lineHeight: '16px' },
  '.cm-content': { padding: '2px 0' },
  '.cm-line': { padding: '0 4px' },
  '&.cm-focused': { outline: 'none' },
  '.cm-changed': { backgroundColor: '#fff3c4' },
  '.cm-changedText': { backgroundColor: '#ffc86b', borderRadius: '1px' },
});

const lineMark = Decoration.line({ class: 'cm-changed' });
const textMark = Decoration.mark({ class: 'cm-changedText' });

// The marks of the lines in view only, so that drawing them costs what is on screen, not the text's
// length. `side` is 'a' for the input pane and 'b' for the output pane; in the changes view both panes
// mark the changed lines, and the characters that differ within them.
function changeMarks(marks, side) {
  return ViewPlugin.fromClass(class {
    constructor(view) {
      this.decorations = this.build(view);
    }

    update(update) {
      if (update.docChanged || update.viewportChanged ||
          update.transactions.some((tr) => tr.effects.some((effect) => effect.is(marksChanged)))) {
        this.decorations = this.build(update.view);
      }
    }

    build(view) {
      const builder = new RangeSetBuilder();
      const { flags, detailed, otherLine } = marks;
      const doc = view.state.doc;
      // The input pane shows its side of the changes in the changes view only.
      if (side === 'a' && !detailed()) return builder.finish();
      for (const { from, to } of view.visibleRanges) {
        for (let number = doc.lineAt(from).number; number <= doc.lineAt(to).number; ++number) {
          const line = doc.line(number);
          if (!flags()[number - 1]) continue;
          builder.add(line.from, line.from, lineMark);
          if (!detailed()) continue;
          const other = otherLine(side, number - 1);
          const [a, b] = side === 'a' ? [line.text, other] : [other, line.text];
          for (const change of diff(a, b)) {
            const [start, end] = side === 'a' ? [change.fromA, change.toA] : [change.fromB, change.toB];
            if (end > start) builder.add(line.from + start, line.from + end, textMark);
          }
        }
      }
      return builder.finish();
    }
  }, { decorations: (plugin) => plugin.decorations });
}

// `parent` is the pane's container; `marks` gives the change flags ({flags, detailed, otherLine}).
export function createInputPane(parent, marks, onEdit) {
  return new EditorView({
    parent,
    state: EditorState.create({
      extensions: [
        history(),
        drawSelection(),
        keymap.of([{ key: 'Tab', run: insertTab }, ...defaultKeymap, ...historyKeymap]),
        EditorState.tabSize.of(8),
        z80Highlighting,
        paneTheme,
        changeMarks(marks, 'a'),
        EditorView.contentAttributes.of({ 'aria-label': 'Input', spellcheck: 'false', autocorrect: 'off', autocapitalize: 'off' }),
        EditorView.updateListener.of((update) => { if (update.docChanged) onEdit(update); }),
      ],
    }),
  });
}

export function createOutputPane(parent, marks) {
  return new EditorView({
    parent,
    state: EditorState.create({
      extensions: [
        EditorState.readOnly.of(true),
        drawSelection(),
        keymap.of(defaultKeymap),
        EditorState.tabSize.of(8),
        z80Highlighting,
        paneTheme,
        changeMarks(marks, 'b'),
        EditorView.contentAttributes.of({ 'aria-label': 'Output', spellcheck: 'false' }),
      ],
    }),
  });
}

export function redrawMarks(...views) {
  for (const view of views) view.dispatch({ effects: marksChanged.of(null) });
}

// The effect to send with a transaction of the pane's own that should redraw its marks too.
export const redrawMarksEffect = () => marksChanged.of(null);

