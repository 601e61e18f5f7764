// The page: the window's panes and option boxes, with the conversion in a worker that keeps the input's
// lines and converts only what an edit touched. Edits made while a conversion runs are gathered into one,
// so a burst of keystrokes costs one conversion more, not one per key.
import { Transaction } from '@codemirror/state';
import { dialectNames, emptyCommentInitial, layoutNumbers } from 'engine-tables';
import { createInputPane, createOutputPane, redrawMarksEffect, redrawMarks } from './panes.js';

const DEFAULT_TEXT = [
  '        db 0x1234',
  '',
  '; Double click this top pane to paste source from the clipboard into it and do the conversion.',
  '; Double-click the bottom pane to copy the converted text back to the clipboard.',
  ';',
  '; The "Tidy Text Layout" option isn\'t particularly clever, and is very slow, but still better than',
  '; nothing on low quality sources. If you don\'t like what this does to source-files - don\'t use it. Simples!',
  ';',
  ';',
  '; Examples',
  '',
  'Start .org 01234h 011011001b 0102 42 ; .org 01234h 011011001b 0102 42',
  '',
  '',
  'Fred        ; Dangling label       (Strip colons)',
  'Bert equ 0  ; Non-dangling label   (Strip colons)',
  '',
  'Fred:       ; Dangling label       (Strip colons)',
  'Bert:equ 0  ; Non-dangling label   (Strip colons)',
  '',
  '',
].join('\n') + '\n';

// The option boxes in the order the settings apply them; all but "Tab out operands" are remembered.
const OPTION_IDS = [
  'cbTokensToLowerCase', 'cbTokensToUpperCase', 'cbAlterHex', 'cbAlterOctal', 'cbAlterBin',
  'cbStripSpuriousDPs', 'cbAllToHex', 'cbTidyText', 'cbStripLineComments', 'cbFixColons', 'cbTabOperands',
];
const REMEMBERED_IDS = [...OPTION_IDS.filter((id) => id !== 'cbTabOperands'), 'emptyComment'];
// The tidy layout's numbers ({codeColumn: {key, least, most, initial}, ...}), remembered too.
const NUMBER_IDS = Object.keys(layoutNumbers);
const STORAGE_KEY = 'declank.options';

// The page holds a text several times over (the pane, the worker's copy, the engine's lines and output),
// all in one tab's memory; past this size (a file's bytes, a typed text's characters) the command line
// is the better tool, and it has no limit.
const MAX_TEXT_SIZE = 64 * 1024 * 1024;

const $ = (id) => document.getElementById(id);
const status = $('status');
const errorLine = $('error');
const boxes = Object.fromEntries([...OPTION_IDS, 'emptyComment'].map((id) => [id, $(id)]));
const numbers = Object.fromEntries(NUMBER_IDS.map((id) => [id, $(id)]));
const dialect = $('dialect');
const form1 = $('TForm1');

// The change flags: one byte per output line, 1 where it differs from the input line at the same index.
let changeFlags = new Uint8Array(1);
const marks = {
  flags: () => changeFlags,
  detailed: () => form1.classList.contains('changes'),
  otherLine: (side, index) => {
    const doc = (side === 'a' ? mOut : mIn).state.doc;
    return index < doc.lines ? doc.line(index + 1).text : '';
  },
};

// ---- Files: decoded as the window decodes, saved in the form they had ----------------------------

// The 32 characters of Windows-1252 at 0x80..0x9F; the five bytes it leaves undefined are the C1 controls.
const CP1252_HIGH = [
  0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
  0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
  0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
];
const CP1252_BYTE = new Map(CP1252_HIGH.map((c, i) => [c, 0x80 + i]));

// Text typed or pasted, not opened, is saved as UTF-8 with LF. A file of mixed line breaks keeps each
// line's own (`breaks`, the break after each line but the last; null when they are all `lineBreak`), as
// declank -o keeps them; a line break typed later is the file's first kind.
const TYPED_FORM = { encoding: 'utf-8', lineBreak: '\n', breaks: null, oddByte: null, name: 'declank-output.asm' };
let form = TYPED_FORM;

function decodeUtf16(bytes, bigEndian) {
  const units = new Uint16Array((bytes.length - 2) >> 1);
  for (let i = 0, at = 2; i < units.length; ++i, at += 2) {
    units[i] = bigEndian ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8);
  }
  // Unpaired surrogates stay as they are, so that saving gives back the file's own units.
  let text = '';
  for (let i = 0; i < units.length; i += 8192) text += String.fromCharCode(...units.subarray(i, i + 8192));
  return text;
}

// The text and form of a file's bytes: a byte-order mark, else valid UTF-8, else Windows-1252.
function decodeFile(bytes) {
  let encoding;
  let text;
  let oddByte = null;
  if (bytes[0] === 0xEF && bytes[1] === 0xBB && bytes[2] === 0xBF) {
    encoding = 'utf-8-mark';
    text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes.subarray(3));
  } else if ((bytes[0] === 0xFF && bytes[1] === 0xFE) || (bytes[0] === 0xFE && bytes[1] === 0xFF)) {
    encoding = bytes[0] === 0xFF ? 'utf-16le' : 'utf-16be';
    text = decodeUtf16(bytes, encoding === 'utf-16be');
    // An odd last byte is no character; it is kept aside and written back at the end.
    if (bytes.length % 2 === 1) oddByte = bytes[bytes.length - 1];
  } else {
    try {
      text = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
      encoding = 'utf-8';
    } catch {
      text = Array.from(bytes, (b) => String.fromCharCode(b >= 0x80 && b <= 0x9F ? CP1252_HIGH[b - 0x80] : b)).join('');
      encoding = 'windows-1252';
    }
  }
  const breaks = text.match(/\r\n|\r|\n/g) ?? [];
  const lineBreak = breaks[0] ?? '\n';
  return {
    text: text.replace(/\r\n?/g, '\n'), encoding, lineBreak, breaks: breaks.every((b) => b === lineBreak) ? null : breaks, oddByte,
  };
}

// Keeps a file's own line breaks beside the lines that an edit left; the edit's lines get the first kind.
function followBreaks({ first, oldCount, newCount }) {
  if (form.breaks) form.breaks.splice(first, oldCount - 1, ...Array(newCount - 1).fill(form.lineBreak));
}

function encodeCp1252(text) {
  const bytes = [];
  for (const ch of text) {
    const c = ch.codePointAt(0);
    bytes.push(c < 0x80 || (c >= 0xA0 && c <= 0xFF) ? c : CP1252_BYTE.get(c) ?? 0x3F);
  }
  return new Uint8Array(bytes);
}

function encodeUtf16(text, bigEndian, oddByte) {
  const bytes = new Uint8Array(2 + text.length * 2 + (oddByte === null ? 0 : 1));
  bytes[0] = bigEndian ? 0xFE : 0xFF;
  bytes[1] = bigEndian ? 0xFF : 0xFE;
  for (let i = 0, at = 2; i < text.length; ++i, at += 2) {
    const unit = text.charCodeAt(i);
    bytes[at + (bigEndian ? 0 : 1)] = unit >> 8;
    bytes[at + (bigEndian ? 1 : 0)] = unit & 0xFF;
  }
  if (oddByte !== null) bytes[bytes.length - 1] = oddByte;
  return bytes;
}

function encodeForSave(text) {
  let body = form.lineBreak === '\n' ? text : text.replace(/\n/g, form.lineBreak);
  if (form.breaks) {
    let line = 0;
    body = text.replace(/\n/g, () => form.breaks[line++] ?? form.lineBreak);
  }
  switch (form.encoding) {
    case 'utf-16le': return encodeUtf16(body, false, form.oddByte);
    case 'utf-16be': return encodeUtf16(body, true, form.oddByte);
    case 'windows-1252': return encodeCp1252(body);
    case 'utf-8-mark': return new Uint8Array([0xEF, 0xBB, 0xBF, ...new TextEncoder().encode(body)]);
    default: return new TextEncoder().encode(body);
  }
}

let converterFailed = false;

function showError(message) {
  errorLine.textContent = message;
  errorLine.title = message;  // the line may cut it short
  errorLine.hidden = false;
}

// A refused file's message stays until the next file or edit; a converter that did not start stays said.
function clearError() {
  if (!converterFailed) errorLine.hidden = true;
}

// Puts `text` in place of the whole input as one step that undo takes back.
function replaceInput(text, userEvent) {
  mIn.dispatch({
    changes: { from: 0, to: mIn.state.doc.length, insert: text },
    selection: { anchor: 0 },
    userEvent,
    annotations: Transaction.addToHistory.of(true),
    scrollIntoView: true,
  });
}

async function openFile(file) {
  if (file.size > MAX_TEXT_SIZE) {
    showError(`${file.name} is too big for the page (${(file.size / 1048576).toFixed(1)} MB, the limit is ` +
      `${MAX_TEXT_SIZE / 1048576} MB); the declank command converts it.`);
    return;
  }
  let decoded;
  try {
    decoded = decodeFile(new Uint8Array(await file.arrayBuffer()));
  } catch (error) {
    showError(`${file.name} could not be read: ${error.message}`);
    return;
  }
  if (decoded.text.includes('\0')) {
    showError(`${file.name} is not a text file (it holds a NUL byte); nothing was opened.`);
    return;
  }
  clearError();
  // The form is the new file's once its text is in (the replacement is an edit of the old text).
  if (mIn.state.doc.toString() !== decoded.text) replaceInput(decoded.text, 'input.open');
  const { text, ...fileForm } = decoded;
  form = { ...fileForm, name: file.name };
}

function saveOutput() {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([encodeForSave(mOut.state.doc.toString())], { type: 'application/octet-stream' }));
  link.download = form.name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// ---- Options ------------------------------------------------------------------------------------

function currentOptions() {
  return {
    ...Object.fromEntries(Object.entries(boxes).map(([id, box]) => [id, box.checked])),
    ...Object.fromEntries(NUMBER_IDS.map((id) => [id, numberProblem(id) ? layoutNumbers[id].initial : Number(numbers[id].value)])),
    dialect: dialect.value,
  };
}

function numberProblem(id) {
  const { key, least, most } = layoutNumbers[id];
  const value = numbers[id].value.trim();
  const fits = /^\d+$/.test(value) && Number(value) >= least && Number(value) <= most;
  return fits ? '' : `${key} must be a whole number from ${least} to ${most}`;
}

// Why the layout's numbers cannot be used, in the words of the command line; empty when they can or
// when the tidy layout, the only reader of them, is off.
function layoutProblem() {
  if (!boxes.cbTidyText.checked) return '';
  for (const id of NUMBER_IDS) {
    const problem = numberProblem(id);
    if (problem) return problem;
  }
  const code = Number(numbers.codeColumn.value);
  const comment = Number(numbers.commentColumn.value);
  return comment < code ? `comment-column ${comment} is left of code-column ${code}` : '';
}

function storeOptions() {
  try {
    localStorage.setItem(STORAGE_KEY, JSON.stringify({
      ...Object.fromEntries(REMEMBERED_IDS.map((id) => [id, boxes[id].checked])),
      ...Object.fromEntries(NUMBER_IDS.map((id) => [id, numbers[id].value])),
      dialect: dialect.value,
    }));
  } catch {
    // Storage may be off or full; the options then last as long as the page.
  }
}

// The case interlock: checking one case box unchecks the other; unchecking leaves the other alone.
// "Fiddle with colons" shares the upper-case box's rule, which then changes nothing.
function applyInterlock(clicked) {
  if (clicked === 'cbTokensToLowerCase') {
    boxes.cbTokensToUpperCase.checked &&= !boxes.cbTokensToLowerCase.checked;
  } else if (clicked === 'cbTokensToUpperCase' || clicked === 'cbFixColons') {
    boxes.cbTokensToLowerCase.checked &&= !boxes.cbTokensToUpperCase.checked;
  }
}

// Stored states are applied in order as clicks, so both case boxes stored checked come out as upper case.
function loadOptions() {
  let stored;
  try {
    stored = JSON.parse(localStorage.getItem(STORAGE_KEY) ?? '{}');
  } catch {
    return;
  }
  if (typeof stored !== 'object' || stored === null) return;
  for (const id of NUMBER_IDS) {
    if (typeof stored[id] === 'string') numbers[id].value = stored[id];
  }
  if (dialectNames.includes(stored.dialect)) dialect.value = stored.dialect;
  for (const id of REMEMBERED_IDS) {
    if (typeof stored[id] === 'boolean' && stored[id] !== boxes[id].checked) {
      boxes[id].checked = stored[id];
      applyInterlock(id);
    }
  }
}

// ---- Conversion -----------------------------------------------------------------------------------

// The worker holds the input as it was at the last request (`sentDoc`); `unsent` is what changed since.
const worker = new Worker('declank-worker.js');
let requested = 0;
let inFlight = false;
let waiting = false;
let sentDoc = null;
let unsent = null;

function setStatus(state, text) {
  status.dataset.state = state;
  status.textContent = text;
}

function convert() {
  waiting = true;
  if (!inFlight) sendRequest();
}

function noteEdit(update) {
  clearError();
  if (form.breaks) followBreaks(lineEdit(update.changes, update.startState.doc, update.state.doc) ?? { first: 0, oldCount: 1, newCount: 1 });
  unsent = unsent ? unsent.compose(update.changes) : update.changes;
  convert();
}

// The input lines that `changes` replaced, and the text of the lines that took their place.
function lineEdit(changes, oldDoc, newDoc) {
  let fromA = Infinity;
  let toA = -1;
  let toB = -1;
  changes.iterChangedRanges((fa, ta, fb, tb) => {
    fromA = Math.min(fromA, fa);
    toA = Math.max(toA, ta);
    toB = Math.max(toB, tb);
  });
  if (toA < 0) return null;
  const first = oldDoc.lineAt(fromA).number - 1;
  const newLast = newDoc.lineAt(toB).number - 1;
  return {
    first,
    oldCount: oldDoc.lineAt(toA).number - first,
    newCount: newLast - first + 1,
    text: newDoc.sliceString(newDoc.line(first + 1).from, newDoc.line(newLast + 1).to),
  };
}

function sendRequest() {
  waiting = false;
  const doc = mIn.state.doc;
  if (doc.length > MAX_TEXT_SIZE) {
    setStatus('error', 'The input is too big for the page; the declank command converts it.');
    return;
  }
  // The output stays as it was until the layout can be used; the edits made meanwhile wait in `unsent`.
  const problem = layoutProblem();
  if (problem) {
    showError(`The tidy layout cannot be used: ${problem}.`);
    setStatus('error', 'Not converted');
    return;
  }
  const options = currentOptions();
  const edit = sentDoc && unsent ? lineEdit(unsent, sentDoc, doc) : null;
  let request;
  if (!sentDoc || (edit && edit.oldCount === sentDoc.lines)) {
    request = { kind: 'load', text: doc.toString(), options };
  } else if (edit) {
    request = { kind: 'edit', first: edit.first, oldCount: edit.oldCount, text: edit.text, options };
  } else {
    request = { kind: 'options', options };
  }
  sentDoc = doc;
  unsent = null;
  inFlight = true;
  requested += 1;
  setStatus('busy', 'Converting…');
  worker.postMessage({ id: requested, ...request });
}

// Output lines [first, first + oldCount) become the newCount lines of `text`.
function showOutput({ whole, first, oldCount, newCount, text }) {
  const doc = mOut.state.doc;
  let change;
  if (whole) {
    change = { from: 0, to: doc.length, insert: text };
  } else if (first + oldCount < doc.lines) {
    change = { from: doc.line(first + 1).from, to: doc.line(first + oldCount + 1).from, insert: newCount ? `${text}\n` : '' };
  } else if (first > 0) {
    change = { from: doc.line(first).to, to: doc.length, insert: newCount ? `\n${text}` : '' };
  } else {
    change = { from: 0, to: doc.length, insert: text };
  }
  mOut.dispatch({ changes: change, effects: redrawMarksEffect() });
}

function takeFlags({ whole, marksFirst, marksOldCount, marks: fresh }) {
  if (whole) {
    changeFlags = fresh;
    return;
  }
  // A keystroke within a line keeps the line count: the flags change in place.
  if (fresh.length === marksOldCount) {
    changeFlags.set(fresh, marksFirst);
    return;
  }
  const flags = new Uint8Array(changeFlags.length - marksOldCount + fresh.length);
  flags.set(changeFlags.subarray(0, marksFirst));
  flags.set(fresh, marksFirst);
  flags.set(changeFlags.subarray(marksFirst + marksOldCount), marksFirst + fresh.length);
  changeFlags = flags;
}

// The status line's counts, with the thousands marked; one formatter, since each keystroke shows them.
const counts = new Intl.NumberFormat('en');

function lineCount(doc) {
  return doc.lines - (doc.line(doc.lines).length === 0 ? 1 : 0);
}

function failConverter(message) {
  converterFailed = true;
  showError(message);
  setStatus('error', 'No converter');
}

worker.onmessage = ({ data }) => {
  if (data.kind === 'failed') {
    failConverter(`The converter could not start: the WebAssembly module did not load (${data.error}).`);
    return;
  }
  inFlight = false;
  if (data.error) {
    // The worker starts over with a new module, which holds no input: the next request sends it whole.
    sentDoc = null;
    setStatus('error', `The conversion failed: ${data.error}`);
  } else {
    takeFlags(data);
    showOutput(data);
    if (form1.classList.contains('changes')) redrawMarks(mIn);
    // Another assembler's notations read the classic way may mean other bytes: said, not refused, since
    // the input stays as it is and the choice is one click away.
    if (data.mark) {
      showError(`This looks like ${data.mark.dialect} source ("${data.mark.text}" at line ${data.mark.line}); ` +
        `choose its dialect (classic converts it as before).`);
    }
    if (data.id === requested && !waiting) {
      setStatus('done', `${counts.format(lineCount(mIn.state.doc))} lines, ` +
        `${counts.format(data.changed)} changed, ${data.ms.toFixed(1)} ms`);
    }
  }
  if (waiting) sendRequest();
};

worker.onerror = (event) => {
  event.preventDefault();
  failConverter(`The converter could not start: ${event.message || 'its worker did not load'}.`);
};

// ---- The panes and the wiring ---------------------------------------------------------------------

const mIn = createInputPane($('mIn'), marks, noteEdit);
const mOut = createOutputPane($('mOut'), marks);

// In the changes view the panes stand side by side and scroll together, line beside line.
function followScroll(from, to) {
  from.scrollDOM.addEventListener('scroll', () => {
    if (!form1.classList.contains('changes')) return;
    if (to.scrollDOM.scrollTop !== from.scrollDOM.scrollTop) to.scrollDOM.scrollTop = from.scrollDOM.scrollTop;
  }, { passive: true });
}
followScroll(mIn, mOut);
followScroll(mOut, mIn);

const btnChanges = $('btnChanges');
btnChanges.addEventListener('click', () => {
  const on = form1.classList.toggle('changes');
  btnChanges.setAttribute('aria-pressed', String(on));
  mOut.scrollDOM.scrollTop = mIn.scrollDOM.scrollTop;
  redrawMarks(mIn, mOut);
});

for (const id of [...OPTION_IDS, 'emptyComment']) {
  boxes[id].addEventListener('change', () => {
    applyInterlock(id);
    storeOptions();
    convert();
  });
}
for (const id of NUMBER_IDS) {
  const { least, most, initial } = layoutNumbers[id];
  Object.assign(numbers[id], { min: least, max: most, value: initial });
  numbers[id].addEventListener('input', () => {
    clearError();
    storeOptions();
    convert();
  });
}
boxes.emptyComment.checked = emptyCommentInitial;
dialect.replaceChildren(...dialectNames.map((name) => new Option(name, name)));
dialect.addEventListener('change', () => {
  clearError();
  storeOptions();
  convert();
});
$('btnParse').addEventListener('click', convert);
$('btnOpen').addEventListener('click', () => $('OpenDialog1').click());
$('OpenDialog1').addEventListener('change', (event) => {
  const [file] = event.target.files;
  event.target.value = '';
  if (file) openFile(file);
});
$('btnSave').addEventListener('click', saveOutput);
$('btnCopy').addEventListener('click', () => navigator.clipboard.writeText(mOut.state.doc.toString()));

// The window's double-click paste: all of the input is selected and the clipboard's text put over it,
// one step that undo takes back.
mIn.contentDOM.addEventListener('dblclick', async () => {
  let text = '';
  try {
    text = await navigator.clipboard.readText();
  } catch {
    // No clipboard access: the input stays.
  }
  if (text) {
    replaceInput(text, 'input.paste');
    form = TYPED_FORM;
  }
  mIn.dispatch({ selection: { anchor: 0, head: mIn.state.doc.length } });
  convert();
});
mOut.contentDOM.addEventListener('dblclick', () => {
  mOut.dispatch({ selection: { anchor: 0, head: mOut.state.doc.length } });
  navigator.clipboard.writeText(mOut.state.doc.toString()).catch(() => {});
});

// A file dropped anywhere on the page opens as "Open" opens it; dropped text goes where the browser puts it.
document.addEventListener('dragover', (event) => {
  if (event.dataTransfer.types.includes('Files')) event.preventDefault();
});
document.addEventListener('drop', (event) => {
  if (event.dataTransfer.files.length === 0) return;
  event.preventDefault();
  event.stopPropagation();
  openFile(event.dataTransfer.files[0]);
}, true);

// The page's files are kept by a service worker, so that the page opens and converts with the server gone.
if ('serviceWorker' in navigator) navigator.serviceWorker.register('declank-offline.js').catch(() => {});

// The panes and the options as the worker gets them, for whoever drives the page from outside (its tests
// read the texts from the editors' states).
window.declank = {
  mIn, mOut, options: currentOptions, changedLines: () => [...changeFlags.keys()].filter((i) => changeFlags[i]),
};

loadOptions();
mIn.dispatch({ changes: { from: 0, insert: DEFAULT_TEXT }, annotations: Transaction.addToHistory.of(false) });
