// The page in a real browser: every output is compared with what the built declank gives for the same
// text and options.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  artifacts, converted, declankFile, declankText, defaultOptions, launch, optionsOf, paneText, paste, repo,
  scratchDir, serve, writeScratch,
} from './support.mjs';

const fixtures = join(repo, 'tests/oracle/fixtures');
const generator = join(repo, 'build/bin/declank-gen-source');
const scratch = scratchDir();

let server;
let chromium;
let page;
let pageContext;

async function freshPage() {
  const context = await chromium.browser.createBrowserContext();
  const fresh = await context.newPage();
  const errors = [];
  fresh.on('pageerror', (error) => errors.push(error.message));
  await fresh.goto(server.url);
  await converted(fresh);
  return { page: fresh, errors, context };
}

const pageText = (id) => paneText(page, id);

async function expectOutputAsDeclank(options) {
  const input = await pageText('mIn');
  assert.equal(await pageText('mOut'), declankText(input, options ?? (await optionsOf(page))));
}

async function setOptions(wanted) {
  for (const [id, on] of Object.entries(wanted)) {
    if (typeof on !== 'boolean') {
      if ((await page.$eval(`#${id}`, (control) => control.value)) !== on) {
        await page.select(`#${id}`, on);
        await converted(page);
      }
      continue;
    }
    const checked = await page.$eval(`#${id}`, (box) => box.checked);
    if (checked !== on) {
      await page.click(`#${id}`);
      await converted(page);
    }
  }
  assert.deepEqual(await optionsOf(page), wanted);
}

before(async () => {
  server = await serve();
  chromium = await launch();
  ({ page, context: pageContext } = await freshPage());
});

after(async () => {
  await chromium?.close();
  await server?.close();
});

describe('start', () => {
  test('the title, the captions and the initial states are the window\'s', async () => {
    assert.equal(await page.title(), 'Declank rancid assembler sourcefiles... v1.01 (Tolm Z80 token set)');
    assert.deepEqual(await optionsOf(page), defaultOptions);
    const captions = await page.evaluate(() => Object.fromEntries(
      [...document.querySelectorAll('#GroupBox1 label, #GroupBox1 button, #GroupBox1 legend, #Label1')]
        .map((control) => [control.htmlFor || control.id || control.tagName, control.textContent])));
    assert.deepEqual(captions, {
      LEGEND: 'Options', btnParse: 'Parse', btnOpen: 'Open', btnSave: 'Save output', btnCopy: 'Copy output',
      btnChanges: 'Changes',
      Label1: 'These are painfully slow...',
      cbTokensToLowerCase: 'Tokens To Lower Case', cbTokensToUpperCase: 'Tokens To Upper Case',
      cbAlterHex: 'Declank hex numbers', cbAlterOctal: 'Convert Octal To Hex', cbTidyText: 'Tidy Text Layout',
      cbStripSpuriousDPs: 'Strip spurious \'.\' from crap like ".equ"', cbAlterBin: 'Declank bin numbers',
      cbAllToHex: 'All numbers to Hex', cbTabOperands: 'Tab out operands', cbStripLineComments: 'Strip Line Comments',
      cbFixColons: 'Fiddle with colons',
    });
  });

  test('the panes are editors in the containers mIn and mOut: fixed-pitch, unwrapped, the output read-only', async () => {
    const panes = await page.evaluate(() => ['mIn', 'mOut'].map((id) => {
      const view = window.declank[id];
      return {
        inContainer: view.dom.parentElement === document.getElementById(id),
        readOnly: view.state.readOnly,
        wraps: view.contentDOM.classList.contains('cm-lineWrapping'),
        font: getComputedStyle(view.contentDOM).fontFamily,
        whiteSpace: getComputedStyle(view.contentDOM).whiteSpace,
      };
    }));
    for (const [i, pane] of panes.entries()) {
      assert.equal(pane.inContainer, true);
      assert.equal(pane.readOnly, i === 1);
      assert.equal(pane.wraps, false);
      assert.match(pane.font, /monospace/);
      assert.equal(pane.whiteSpace, 'pre');
    }
  });

  test('the default text is converted', async () => {
    const input = await pageText('mIn');
    assert.equal(input.split('\n').length, 22);
    assert.match(input, /^ {8}db 0x1234\n\n; Double click/);
    await expectOutputAsDeclank(defaultOptions);
    assert.match(await pageText('mOut'), /^ {8}db \$1234\n/);
  });

  test('the changed lines are marked', async () => {
    const [input, output] = [await pageText('mIn'), await pageText('mOut')];
    const inLines = input.split('\n');
    const changed = output.split('\n').slice(0, -1).flatMap((line, i) => (line === inLines[i] ? [] : [i]));
    assert.deepEqual(changed, [0, 11]);
    assert.deepEqual(await page.evaluate(() => declank.changedLines()), changed);
    const marked = await page.evaluate(() => [...document.querySelectorAll('#mOut .cm-changed')]
      .map((line) => declank.mOut.state.doc.lineAt(declank.mOut.posAtDOM(line)).number - 1));
    assert.deepEqual(marked, changed);
  });

  test('keywords, numbers, strings and comments are highlighted apart', async () => {
    await paste(page, 'start: LD A,"x" ; c\n  jp 0FFH\n');
    const styled = await page.evaluate(() => [...document.querySelectorAll('#mIn .cm-line span')]
      .map((span) => [span.textContent, getComputedStyle(span).color]));
    const colour = Object.fromEntries(styled);
    for (const [a, b] of [['LD', 'A'], ['LD', '"x"'], ['LD', '; c'], ['"x"', '0FFH'], ['LD', 'start']]) {
      assert.ok(colour[a] && colour[b] && colour[a] !== colour[b], `${a} and ${b} in different colours`);
    }
    assert.equal(colour.LD, colour.jp);
  });
});

describe('typing and pasting', () => {
  test('each keystroke converts', async () => {
    await paste(page, 'start: ld a,0x10\n');
    await page.keyboard.type('  LD HL,1FH ; done');
    await converted(page);
    assert.equal(await pageText('mIn'), 'start: ld a,0x10\n  LD HL,1FH ; done');
    await expectOutputAsDeclank();
    assert.equal(await pageText('mOut'), 'start: ld a,$10\n  ld hl,$1F ; done');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    await converted(page);
    await expectOutputAsDeclank();
  });

  const everything = {
    ...defaultOptions, cbTokensToLowerCase: false, cbTokensToUpperCase: true, cbAllToHex: true, cbFixColons: true,
    cbStripLineComments: true, cbTidyText: true, cbTabOperands: true,
  };
  for (const name of readdirSync(fixtures).filter((file) => file.endsWith('.asm')).sort()) {
    test(`the fixture ${name}, pasted, converts as declank converts it`, async () => {
      const text = readFileSync(join(fixtures, name), 'utf8');
      await paste(page, text);
      await setOptions(defaultOptions);
      await expectOutputAsDeclank(defaultOptions);
      await setOptions(everything);
      await expectOutputAsDeclank(everything);
      await setOptions({ ...defaultOptions, cbTidyText: true });
      await expectOutputAsDeclank();
      await setOptions(defaultOptions);
    });
  }

  test('generated source (every notation, blocks, non-ASCII comments) converts as declank converts it', async () => {
    const text = execFileSync(generator, ['--bytes', '300000', '--seed', '17']).toString('utf8');
    await paste(page, text);
    await expectOutputAsDeclank(defaultOptions);
    await setOptions({ ...defaultOptions, cbTidyText: true, cbFixColons: true });
    await expectOutputAsDeclank();
    await setOptions(defaultOptions);
  });

  // The worker converts only the lines an edit touched; each step's whole output must still be declank's,
  // and so must the change marks. With the tidy layout a block opened in the middle re-indents the rest.
  test('keys typed at the start, in the middle and at the end of a long text convert as the whole text does', async () => {
    const text = execFileSync(generator, ['--bytes', '120000', '--seed', '5']).toString('utf8');
    await paste(page, text);
    const lines = text.split('\n').length;
    const goToLine = (line) => page.evaluate((number) => {
      const { mIn } = window.declank;
      mIn.focus();
      mIn.dispatch({ selection: { anchor: mIn.state.doc.line(number).from } });
    }, line);
    const expectMarks = async () => {
      const [input, output] = [await pageText('mIn'), await pageText('mOut')];
      const inLines = input.split('\n');
      const changed = output.split('\n').flatMap((line, i) => (line === inLines[i] ? [] : [i]));
      assert.deepEqual(await page.evaluate(() => declank.changedLines()), changed);
    };
    const steps = [
      [1, async () => page.keyboard.type('  LD A,0FFH\n')],
      [lines >> 1, async () => page.keyboard.type(' if 1\n')],
      [lines >> 1, async () => { await page.keyboard.press('Delete'); await page.keyboard.press('Delete'); }],
      [lines - 1, async () => page.keyboard.type('endif\n x: db 01h')],
      [lines - 1, async () => { await page.keyboard.press('End'); await page.keyboard.press('Backspace'); }],
    ];
    for (const options of [defaultOptions, { ...defaultOptions, cbTidyText: true }]) {
      await setOptions(options);
      for (const [line, keys] of steps) {
        await goToLine(line);
        await keys();
        await converted(page);
        await expectOutputAsDeclank(options);
        await expectMarks();
      }
    }
    await setOptions(defaultOptions);
  });

  test('edge texts: empty, no final line break, CR in the middle, unpaired surrogate', async () => {
    for (const text of ['', 'ld a,0x1', 'ld a,0x1\n\n\n', '\n', ' nop ; caf\u00e9 \u{1F600}\n', 'db "a\ud800b" ; x\n']) {
      await paste(page, text);
      assert.equal(await pageText('mIn'), text);
      const output = await pageText('mOut');
      if (text.isWellFormed()) assert.equal(output, declankText(text, defaultOptions));
      else assert.equal(output, 'db "a\ud800b" ; x\n');
    }
  });
});

test('a burst of edits: each newer edit supersedes the waiting one, and the last one is shown', async () => {
  const { page: fresh, context } = await freshPage();
  await fresh.evaluate(() => {
    window.conversionsAsked = 0;
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function count(...args) {
      window.conversionsAsked += 1;
      return post.apply(this, args);
    };
  });
  const text = execFileSync(generator, ['--bytes', '200000', '--seed', '3']).toString('utf8');
  await fresh.evaluate((content) => {
    const { mIn } = window.declank;
    mIn.dispatch({ changes: { from: 0, to: mIn.state.doc.length, insert: content } });
    // Each edit rewrites the last line, as typing over it would.
    for (let i = 1, last = ''; i <= 40; ++i) {
      const insert = `ld a,0x${i.toString(16)}\n`;
      mIn.dispatch({ changes: { from: mIn.state.doc.length - last.length, to: mIn.state.doc.length, insert }, userEvent: 'input.type' });
      last = insert;
    }
  }, text);
  await converted(fresh);
  assert.equal(await paneText(fresh, 'mOut'), declankText(`${text}ld a,0x28\n`, defaultOptions));
  assert.ok(await fresh.evaluate(() => window.conversionsAsked) <= 2);
  await context.close();
});

test('the clipboard: a double-click on the output or "Copy output" copies it, one on the input pastes', async () => {
  await chromium.browser.defaultBrowserContext().overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const context = chromium.browser.defaultBrowserContext();
  const fresh = await context.newPage();
  await fresh.goto(server.url);
  await converted(fresh);
  const clipboard = () => fresh.evaluate(() => navigator.clipboard.readText());
  const output = await paneText(fresh, 'mOut');
  await fresh.click('#mOut .cm-content', { clickCount: 2 });
  await fresh.waitForFunction((want) => navigator.clipboard.readText().then((text) => text === want), {}, output);
  await fresh.evaluate(() => navigator.clipboard.writeText(''));
  await fresh.click('#btnCopy');
  assert.equal(await clipboard(), output);
  await fresh.evaluate(() => navigator.clipboard.writeText('LD A,0FFH\n'));
  const before = await paneText(fresh, 'mIn');
  await fresh.click('#mIn .cm-content', { clickCount: 2 });
  await fresh.waitForFunction(() => declank.mIn.state.doc.toString() === 'LD A,0FFH\n');
  await converted(fresh);
  assert.equal(await paneText(fresh, 'mOut'), 'ld a,$FF\n');
  // With nothing on the clipboard the input stays.
  await fresh.evaluate(() => navigator.clipboard.writeText(''));
  await fresh.click('#mIn .cm-content', { clickCount: 2 });
  await converted(fresh);
  assert.equal(await paneText(fresh, 'mIn'), 'LD A,0FFH\n');
  // The paste over the whole input is one step back, and one forward again.
  await fresh.keyboard.down('Control');
  await fresh.keyboard.press('z');
  await fresh.keyboard.up('Control');
  await converted(fresh);
  assert.equal(await paneText(fresh, 'mIn'), before);
  assert.equal(await paneText(fresh, 'mOut'), output);
  await fresh.keyboard.down('Control');
  await fresh.keyboard.down('Shift');
  await fresh.keyboard.press('z');
  await fresh.keyboard.up('Shift');
  await fresh.keyboard.up('Control');
  await converted(fresh);
  assert.equal(await paneText(fresh, 'mIn'), 'LD A,0FFH\n');
  assert.equal(await paneText(fresh, 'mOut'), 'ld a,$FF\n');
  await fresh.close();
});

test('the changes view: the panes side by side, scrolling together, the changed characters marked', async () => {
  await paste(page, readFileSync(join(fixtures, 'structure.asm'), 'utf8').repeat(20));
  await page.click('#btnChanges');
  const [input, output] = await page.evaluate(() => ['mIn', 'mOut'].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()));
  assert.ok(input.right <= output.left + 1 && Math.abs(input.top - output.top) < 1, 'side by side');
  const scrolled = await page.evaluate(async () => {
    declank.mIn.scrollDOM.scrollTop = 400;
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    return declank.mOut.scrollDOM.scrollTop;
  });
  assert.equal(scrolled, 400);
  await paste(page, '        db 0x1234 ; same\n  LD A,1\n');
  const marked = await page.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(done));
    return ['mIn', 'mOut'].map((id) => [...document.querySelectorAll(`#${id} .cm-changedText`)].map((mark) => mark.textContent));
  });
  // "0x" became "$", and "LD A" became "ld a"; what stayed is not marked.
  assert.deepEqual(marked, [['0x', 'LD', 'A'], ['$', 'ld', 'a']]);
  assert.match(await page.$eval('#status', (line) => line.textContent), /^2 lines, 2 changed/);
  await page.click('#btnChanges');
  assert.equal(await page.$$eval('.cm-changedText', (marks) => marks.length), 0);
});

describe('options', () => {
  const cases = Object.keys(defaultOptions).filter((id) => typeof defaultOptions[id] === 'boolean')
    .map((id) => [id, { ...defaultOptions, [id]: !defaultOptions[id] }]);
  // The interlock: checking upper case unchecks lower case.
  cases.find(([id]) => id === 'cbTokensToUpperCase')[1].cbTokensToLowerCase = false;

  test('each box converts on its own click', async () => {
    await paste(page, readFileSync(join(fixtures, 'structure.asm'), 'utf8'));
    for (const [id, expected] of cases) {
      await page.click(`#${id}`);
      await converted(page);
      assert.deepEqual(await optionsOf(page), expected, id);
      await expectOutputAsDeclank(expected);
      await setOptions(defaultOptions);
    }
  });

  test('the case interlock', async () => {
    const kase = async () => page.evaluate(() => [cbTokensToLowerCase.checked, cbTokensToUpperCase.checked]);
    const steps = [
      // box clicked, then [lower, upper]
      ['cbTokensToUpperCase', [false, true]],
      ['cbTokensToLowerCase', [true, false]],
      ['cbTokensToLowerCase', [false, false]],
      ['cbTokensToUpperCase', [false, true]],
      ['cbTokensToUpperCase', [false, false]],
      ['cbFixColons', [false, false]],
      ['cbTokensToLowerCase', [true, false]],
      ['cbFixColons', [true, false]],
    ];
    await setOptions(defaultOptions);
    for (const [id, expected] of steps) {
      await page.click(`#${id}`);
      await converted(page);
      assert.deepEqual(await kase(), expected, `after ${id}`);
      await expectOutputAsDeclank();
    }
    await setOptions(defaultOptions);
  });
});

describe('files', () => {
  const source = 'Start .org 01234h ; d\u00e9but \u20ac\r\nloop: LD A,0x1F\r\n  DJNZ loop ; \u00ab fin \u00bb\r\n';
  const utf16 = (text, bigEndian) => {
    const le = Buffer.from(text, 'utf16le');
    if (bigEndian) le.swap16();
    return Buffer.concat([Buffer.from(bigEndian ? [0xFE, 0xFF] : [0xFF, 0xFE]), le]);
  };
  const cp1252 = (text) => Buffer.from([...text].map((ch) => ({ '\u20ac': 0x80, '\u00e9': 0xE9, '\u00ab': 0xAB, '\u00bb': 0xBB })[ch] ?? ch.charCodeAt(0)));
  const files = [
    ['utf16le.asm', utf16(source, false)],
    ['utf16be.z80', utf16(source.replace(/\r\n/g, '\n'), true)],
    ['cp1252.asm', cp1252(source)],
    ['cp1252-undefined.asm', Buffer.concat([Buffer.from('db 0x81 ; '), Buffer.from([0x81, 0x8D, 0x9D, 0xFF]), Buffer.from('\rnop\r')])],
    ['utf8-mark.asm', Buffer.concat([Buffer.from([0xEF, 0xBB, 0xBF]), Buffer.from(source.replace(/\r\n/g, '\r'))])],
    ['utf16-odd.asm', Buffer.concat([utf16('nop\n', false), Buffer.from([0x41])])],
    ['mixed.asm', Buffer.from('Start .org 01234h\r\nloop: LD A,0x1F\n  DJNZ loop\rnop\r\n')],
  ];

  async function open(path) {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#btnOpen')]);
    await chooser.accept([path]);
  }

  // Each save goes to a folder of its own: a second download of the same name replaces the first. The
  // bytes are read once the browser reports the download complete; the file may exist, empty, before.
  async function save() {
    const downloads = mkdtempSync(join(scratch, 'download-'));
    const cdp = await chromium.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
      { behavior: 'allow', downloadPath: downloads, browserContextId: pageContext.id, eventsEnabled: true });
    const completed = new Promise((done, fail) => {
      const timer = setTimeout(() => fail(new Error('no download')), 15000);
      cdp.on('Browser.downloadProgress', ({ state }) => {
        if (state === 'completed') done(clearTimeout(timer));
        if (state === 'canceled') fail(new Error('download canceled'));
      });
    });
    await page.click('#btnSave');
    await completed;
    await cdp.detach();
    const [name, ...others] = readdirSync(downloads);
    assert.equal(others.length, 0, 'one download');
    return { name, bytes: readFileSync(join(downloads, name)) };
  }

  test('opened through the chooser, decoded as the window decodes, saved as declank -o writes it', async () => {
    const upper = { ...defaultOptions, cbTokensToLowerCase: false, cbTokensToUpperCase: true, cbTidyText: true };
    for (const [name, bytes] of files) {
      const path = writeScratch(scratch, name, bytes);
      await paste(page, '');
      await open(path);
      // The file is read after the chooser closes; until then the status still tells of the empty input.
      await page.waitForFunction(() => declank.mIn.state.doc.length > 0);
      await converted(page);
      if (!['undefined', 'odd', 'mixed'].some((kind) => name.includes(kind))) {
        assert.equal(await pageText('mIn'), source.replace(/\r\n?/g, '\n'), name);
      }
      for (const options of [defaultOptions, upper]) {
        await setOptions(options);
        const saved = await save();
        assert.equal(saved.name, name);
        assert.deepEqual(saved.bytes, declankFile(path, options), `${name} ${JSON.stringify(options)}`);
      }
      await setOptions(defaultOptions);
    }
    assert.equal(await page.$eval('#error', (line) => line.hidden), true);
  });

  test('a file of mixed line breaks keeps each line\'s own through an edit; a typed line break is the first kind', async () => {
    const path = writeScratch(scratch, 'mixed-edited.asm', files.find(([name]) => name === 'mixed.asm')[1]);
    await paste(page, '');
    await open(path);
    await page.waitForFunction(() => declank.mIn.state.doc.length > 0);
    await page.evaluate(() => {
      const { mIn } = window.declank;
      mIn.focus();
      mIn.dispatch({ selection: { anchor: mIn.state.doc.line(2).from } });
    });
    await page.keyboard.type('x: nop');
    await page.keyboard.press('Enter');
    await page.keyboard.press('End');
    await page.keyboard.press('Backspace');
    await converted(page);
    const edited = writeScratch(scratch, 'mixed-expected.asm', Buffer.from('Start .org 01234h\r\nx: nop\r\nloop: LD A,0x1\n  DJNZ loop\rnop\r\n'));
    assert.deepEqual((await save()).bytes, declankFile(edited, defaultOptions));
  });

  test('a dropped file opens as the chooser opens it', async () => {
    await paste(page, '');
    const bytes = [...files[2][1]];
    await page.evaluate((content) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(content)], 'dropped.asm'));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, bytes);
    await page.waitForFunction(() => declank.mIn.state.doc.length > 0);
    await converted(page);
    assert.equal(await pageText('mIn'), source.replace(/\r\n/g, '\n'));
  });

  test('a binary file and a file too big are refused with a message; the input stays', async () => {
    await paste(page, 'nop\n');
    const binary = writeScratch(scratch, 'binary.bin', Buffer.from('ld a,1\n\0\x01\x02'));
    await open(binary);
    await page.waitForSelector('#error:not([hidden])');
    assert.match(await page.$eval('#error', (line) => line.textContent), /binary\.bin is not a text file/);
    const big = writeScratch(scratch, 'big.asm', Buffer.alloc(65 * 1024 * 1024, 'nop\n'));
    await open(big);
    await page.waitForFunction(() => /too big/.test(document.getElementById('error').textContent));
    assert.equal(await pageText('mIn'), 'nop\n');
    await page.click('#mIn .cm-content');
    await page.keyboard.type('x');
    assert.equal(await page.$eval('#error', (line) => line.hidden), true);
  });
});

test('the tidy layout\'s numbers and empty comment convert as declank\'s; a layout it refuses is named and not used', async () => {
  const { page: fresh, context } = await freshPage();
  const setNumber = async (id, value) => {
    await fresh.click(`#${id}`, { clickCount: 3 });
    await fresh.keyboard.type(String(value));
  };
  const initial = await fresh.evaluate(() => ['codeColumn', 'commentColumn', 'blockIndent'].map((id) => document.getElementById(id).value));
  assert.deepEqual(initial, ['24', '56', '2']);
  await paste(fresh, readFileSync(join(fixtures, 'structure.asm'), 'utf8'));
  await fresh.click('#cbTidyText');
  const layouts = [
    { codeColumn: 16, commentColumn: 40, blockIndent: 4, emptyComment: true },
    { codeColumn: 8, commentColumn: 8, blockIndent: 0, emptyComment: false },
  ];
  for (const layout of layouts) {
    for (const id of ['codeColumn', 'commentColumn', 'blockIndent']) await setNumber(id, layout[id]);
    if ((await fresh.$eval('#emptyComment', (box) => box.checked)) !== layout.emptyComment) await fresh.click('#emptyComment');
    await converted(fresh);
    const options = { ...(await optionsOf(fresh)), ...layout };
    assert.equal(await paneText(fresh, 'mOut'), declankText(await paneText(fresh, 'mIn'), options));
  }
  // Each value is typed key by key, and no key on the way gives a layout that could be used.
  const shown = await paneText(fresh, 'mOut');
  for (const [id, value, message] of [
    ['commentColumn', '4', /comment-column 4 is left of code-column 8/],
    ['blockIndent', '-1', /block-indent must be a whole number from 0 to 16/],
    ['codeColumn', '', /code-column must be a whole number from 0 to 250/],
  ]) {
    await setNumber(id, value);
    if (value === '') await fresh.keyboard.press('Backspace');
    await fresh.waitForSelector('#error:not([hidden])');
    assert.match(await fresh.$eval('#error', (line) => line.textContent), message);
    assert.equal(await paneText(fresh, 'mOut'), shown);
    await setNumber(id, layouts[1][id]);
  }
  await converted(fresh);
  assert.equal(await fresh.$eval('#error', (line) => line.hidden), true);
  // Kept with the other options.
  await fresh.reload();
  await converted(fresh);
  assert.deepEqual(await fresh.evaluate(() => ['codeColumn', 'commentColumn', 'blockIndent'].map((id) => document.getElementById(id).value)), ['8', '8', '0']);
  assert.equal(await fresh.$eval('#emptyComment', (box) => box.checked), false);
  await context.close();
});

describe('dialects', () => {
  const dialects = join(repo, 'tests/oracle/dialects');
  for (const name of readdirSync(dialects).sort()) {
    const dialect = name.replace(/\.\w+$/, '');
    test(`${name} in its dialect converts as declank --dialect=${dialect} converts it`, async () => {
      await paste(page, readFileSync(join(dialects, name), 'utf8'));
      for (const options of [{ ...defaultOptions, dialect }, { ...defaultOptions, dialect, cbTidyText: true, cbFixColons: true }]) {
        await setOptions(options);
        await expectOutputAsDeclank(options);
      }
      await setOptions(defaultOptions);
    });
  }

  test('another assembler\'s source read the classic way is converted so, and its mark is named', async () => {
    await setOptions(defaultOptions);
    await paste(page, readFileSync(join(dialects, 'sdas.asm'), 'utf8'));
    await page.waitForSelector('#error:not([hidden])');
    assert.match(await page.$eval('#error', (line) => line.textContent), /looks like sdas source \("\.area" at line 3\); choose its dialect/);
    await expectOutputAsDeclank(defaultOptions);
    await page.select('#dialect', 'sdas');
    await converted(page);
    assert.equal(await page.$eval('#error', (line) => line.hidden), true);
    await expectOutputAsDeclank({ ...defaultOptions, dialect: 'sdas' });
    await setOptions(defaultOptions);
  });
});

test('a reload restores the options; "Tab out operands" starts unchecked again', async () => {
  const { page: fresh, context } = await freshPage();
  const wanted = { ...defaultOptions, cbTokensToLowerCase: false, cbTokensToUpperCase: true, cbAlterHex: false, cbTidyText: true, cbTabOperands: true, dialect: 'pasmo' };
  for (const [id, on] of Object.entries(wanted)) {
    if (id === 'dialect') await fresh.select('#dialect', on);
    else if ((await fresh.$eval(`#${id}`, (box) => box.checked)) !== on) await fresh.click(`#${id}`);
  }
  await converted(fresh);
  await fresh.reload();
  await converted(fresh);
  assert.deepEqual(await optionsOf(fresh), { ...wanted, cbTabOperands: false });
  // Both case boxes stored checked (an older or edited store) come back as upper case only.
  await fresh.evaluate(() => localStorage.setItem('declank.options', JSON.stringify({ cbTokensToLowerCase: true, cbTokensToUpperCase: true })));
  await fresh.reload();
  await converted(fresh);
  assert.deepEqual(await fresh.evaluate(() => [cbTokensToLowerCase.checked, cbTokensToUpperCase.checked]), [false, true]);
  // A damaged store is ignored.
  await fresh.evaluate(() => localStorage.setItem('declank.options', '{not json'));
  await fresh.reload();
  await converted(fresh);
  assert.deepEqual(await optionsOf(fresh), defaultOptions);
  await context.close();
});

test('without its WebAssembly module the page shows an error line', async () => {
  const broken = await serve({ missing: ['declank-engine.wasm'] });
  const context = await chromium.browser.createBrowserContext();
  const lonely = await context.newPage();
  await lonely.goto(broken.url);
  await lonely.waitForSelector('#error:not([hidden])', { timeout: 30000 });
  assert.match(await lonely.$eval('#error', (line) => line.textContent), /could not start/);
  await context.close();
  await broken.close();
});

test('after one visit the page opens and converts with the server gone', async () => {
  const host = await serve();
  const context = await chromium.browser.createBrowserContext();
  const visitor = await context.newPage();
  await visitor.goto(host.url);
  await converted(visitor);
  await visitor.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, { once: true }));
    }
  });
  await host.close();
  await visitor.reload();
  await converted(visitor);
  assert.equal(await paneText(visitor, 'mOut'), declankText(await paneText(visitor, 'mIn'), defaultOptions));
  await paste(visitor, 'LD A,0FFH\n');
  await visitor.keyboard.type(' djnz 1FH');
  await converted(visitor);
  assert.equal(await paneText(visitor, 'mOut'), 'ld a,$FF\n djnz $1F');
  await context.close();
});

// Below the option box's width the controls wrap and the panes keep the width; nothing scrolls sideways.
for (const width of [360, 1100]) {
  test(`at ${width} pixels wide the page fits; a screenshot is kept`, async () => {
    const { page: narrow, context } = await freshPage();
    await narrow.setViewport({ width, height: 740 });
    await paste(narrow, readFileSync(join(fixtures, 'structure.asm'), 'utf8'));
    const fit = await narrow.evaluate(() => ({
      scrollWidth: document.scrollingElement.scrollWidth,
      panes: ['mIn', 'mOut'].map((id) => document.getElementById(id).getBoundingClientRect().width),
      controls: [...document.querySelectorAll('#GroupBox1 button, #GroupBox1 label, #status, #Layout label')]
        .map((control) => control.getBoundingClientRect()).map(({ left, right }) => [left, right]),
    }));
    assert.ok(fit.scrollWidth <= width, `scroll width ${fit.scrollWidth}`);
    for (const paneWidth of fit.panes) assert.equal(Math.round(paneWidth), width);
    for (const [left, right] of fit.controls) assert.ok(left >= 0 && right <= width, `control at ${left}..${right}`);
    mkdirSync(artifacts, { recursive: true });
    await narrow.screenshot({ path: join(artifacts, `declank-web-${width}.png`), fullPage: true });
    await context.close();
  });
}

test('a screenshot of the page is kept', async () => {
  await paste(page, readFileSync(join(fixtures, 'structure.asm'), 'utf8'));
  await setOptions({ ...defaultOptions, cbTidyText: true });
  mkdirSync(artifacts, { recursive: true });
  await page.screenshot({ path: join(artifacts, 'declank-web.png') });
  writeFileSync(join(artifacts, 'declank-web.txt'), await pageText('mOut'));
  await setOptions(defaultOptions);
});
