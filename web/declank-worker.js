// The page's conversions run here, off the page's thread, so that typing never waits for a big text.
// The engine keeps the input's lines between requests and converts only what an edit touched. A request
// is {id, kind, options} with kind 'load' (and the whole `text`), 'edit' (input lines [first, first +
// oldCount) became the lines of `text`) or 'options' (the same input, converted with these options); the
// answer is {kind: 'converted', id, first, oldCount, newCount, text, marksFirst, marksOldCount, marks,
// changed, ms, whole}: output lines [first, first + oldCount) become the newCount lines of `text`, and the
// change flags of lines [marksFirst, marksFirst + marksOldCount) become `marks`; `whole` says they are
// all of both (a load), and a load's `mark` names the first mark of another assembler's source that the
// classic reading found ({dialect, text, line}, or null). An answer with `error`
// says the engine failed (and has started over, holding no input); {kind: 'failed', error} says that the
// module did not load.
'use strict';

const newEngine = () => DeclankEngine().then((module) => new module.WebConversion());
let engine = null;
try {
  importScripts('declank-engine.js');
  engine = newEngine();
} catch (error) {
  engine = Promise.reject(error);
}
engine.catch((error) => postMessage({ kind: 'failed', error: String(error && error.message || error) }));

const utf8 = new TextEncoder();
const utf8Strict = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

// A text with an unpaired surrogate (a broken UTF-16 file) travels as WTF-8: the surrogate as its own
// three-byte sequence, which the engine copies like any other character and which comes back as it was.
function encodeWtf8(text) {
  const bytes = new Uint8Array(text.length * 3);
  let n = 0;
  for (let i = 0; i < text.length; ++i) {
    let c = text.charCodeAt(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
        ++i;
      }
    }
    if (c < 0x80) {
      bytes[n++] = c;
    } else if (c < 0x800) {
      bytes[n++] = 0xC0 | (c >> 6);
      bytes[n++] = 0x80 | (c & 0x3F);
    } else if (c < 0x10000) {
      bytes[n++] = 0xE0 | (c >> 12);
      bytes[n++] = 0x80 | ((c >> 6) & 0x3F);
      bytes[n++] = 0x80 | (c & 0x3F);
    } else {
      bytes[n++] = 0xF0 | (c >> 18);
      bytes[n++] = 0x80 | ((c >> 12) & 0x3F);
      bytes[n++] = 0x80 | ((c >> 6) & 0x3F);
      bytes[n++] = 0x80 | (c & 0x3F);
    }
  }
  return bytes.subarray(0, n);
}

// The reverse of encodeWtf8; a byte that starts no sequence becomes U+FFFD, as TextDecoder does.
function decodeWtf8(bytes) {
  const units = [];
  let text = '';
  for (let i = 0; i < bytes.length;) {
    const lead = bytes[i];
    const length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
      : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    let c = length === 1 ? lead : length === 2 ? lead & 0x1F : length === 3 ? lead & 0x0F : lead & 0x07;
    let valid = length > 0 && i + length <= bytes.length;
    for (let k = 1; valid && k < length; ++k) {
      valid = (bytes[i + k] & 0xC0) === 0x80;
      c = (c << 6) | (bytes[i + k] & 0x3F);
    }
    if (valid && length > 1) valid = c >= [0, 0, 0x80, 0x800, 0x10000][length] && c <= 0x10FFFF;
    if (!valid) {
      units.push(0xFFFD);
      i += 1;
    } else {
      if (c >= 0x10000) units.push(0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF));
      else units.push(c);
      i += length;
    }
    if (units.length >= 8192) text += String.fromCharCode(...units.splice(0));
  }
  return text + String.fromCharCode(...units);
}

function decodeOutput(bytes) {
  try {
    return utf8Strict.decode(bytes);
  } catch {
    return decodeWtf8(bytes);
  }
}

const encode = (text) => (text.isWellFormed() ? utf8.encode(text) : encodeWtf8(text));

function run(conversion, { kind, text, first, oldCount, options }) {
  switch (kind) {
    case 'load': return conversion.load(encode(text), options);
    case 'edit': return conversion.edit(first, oldCount, encode(text), options);
    default: return conversion.reconvert(options);
  }
}

onmessage = async ({ data }) => {
  let conversion;
  try {
    conversion = await engine;
  } catch {
    return;
  }
  try {
    const started = performance.now();
    const answer = run(conversion, data);
    const text = decodeOutput(answer.text);
    const marks = answer.marks.slice();
    const ms = performance.now() - started;
    postMessage({
      kind: 'converted', id: data.id, whole: data.kind === 'load', mark: answer.mark ?? null, first: answer.first, oldCount: answer.oldCount, newCount: answer.newCount,
      text, marksFirst: answer.marksFirst, marksOldCount: answer.marksOldCount, marks, changed: answer.changed, ms,
    }, [marks.buffer]);
  } catch (error) {
    // The module cannot go on after it ran out of memory; the next request gets a new one.
    engine = newEngine();
    postMessage({ kind: 'converted', id: data.id, error: String(error && error.message || error) });
  }
};
