// The page's figures, by hand (not a test): `node tests/web/bench.mjs` after scripts/test-web.sh.
// 1. The engine in the page's worker on 1 MB of generated source: MB/s, against the native declank on
//    the same file. 2. A key pressed in the middle of the input (a real key event): the time from the
//    key's event until the page has painted the output, for 1,000 to 100,000 lines. 3. An option box
//    clicked at 20,000 lines, the same way. 4. A 3 MB file dropped on the page, until its output is painted.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { converted, declank, launch, paste, repo, scratchDir, serve } from './support.mjs';

const generate = (bytes, seed) => execFileSync(join(repo, 'build/bin/declank-gen-source'),
  ['--bytes', String(bytes), '--seed', String(seed)], { maxBuffer: 1 << 28 }).toString('utf8');
const linesOf = (count, seed) => generate(count * 30, seed).split('\n').slice(0, count).join('\n') + '\n';
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const runs = 15;

const megabyte = generate(1_000_000, 1);
const file = join(scratchDir(), 'bench.asm');
writeFileSync(file, megabyte);
const bytes = Buffer.byteLength(megabyte);

const native = [];
for (let i = 0; i < runs; ++i) {
  const started = process.hrtime.bigint();
  execFileSync(declank, [file], { maxBuffer: 1 << 28 });
  native.push(Number(process.hrtime.bigint() - started) / 1e6);
}

const server = await serve();
const chromium = await launch();
const page = await chromium.browser.newPage();
await page.goto(server.url);
await converted(page);

// A worker of its own, so that the page's live conversions do not interleave with the timed ones.
const inWorker = await page.evaluate(async (text, count) => {
  const worker = new Worker('declank-worker.js');
  const options = window.declank.options();  // the defaults, as the page has just started
  const once = (id) => new Promise((done) => {
    worker.onmessage = ({ data }) => { if (data.kind === 'converted') done(data); };
    worker.postMessage({ id, kind: 'load', text, options });
  });
  const engine = [];
  const roundTrip = [];
  for (let i = 0; i <= count; ++i) {
    const started = performance.now();
    const answer = await once(i);
    if (i > 0) {  // the first run also compiles the module's code
      roundTrip.push(performance.now() - started);
      engine.push(answer.ms);
    }
  }
  worker.terminate();
  return { engine, roundTrip };
}, megabyte, runs);

// From the page's first sight of an input event (a key, a click, a drop) until the output is painted:
// the status says the newest conversion is shown, then one frame and the task after it.
await page.evaluate(() => {
  window.benchStart = 0;
  for (const type of ['keydown', 'click', 'drop']) {
    document.addEventListener(type, () => {
      window.benchStart = performance.now();
      window.benchAsked = 0;
    }, true);
  }
  // When the page asked the worker (the status turns busy): what the editor took to take the input in.
  const status = document.getElementById('status');
  new MutationObserver(() => {
    if (status.dataset.state === 'busy' && !window.benchAsked) window.benchAsked = performance.now();
  }).observe(status, { attributes: true });
  window.benchShown = () => new Promise((done) => {
    const painted = () => requestAnimationFrame(() => setTimeout(() => {
      done([performance.now() - window.benchStart, (window.benchAsked || performance.now()) - window.benchStart]);
      window.benchAsked = 0;
    }, 0));
    // A file is read before it is converted: until the page has asked, a 'done' is the last input's.
    if (window.benchAsked && status.dataset.state === 'done') return painted();
    const watch = new MutationObserver(() => {
      if (!window.benchAsked || status.dataset.state !== 'done') return;
      watch.disconnect();
      painted();
    });
    watch.observe(status, { attributes: true });
  });
});

// [until painted, until the worker was asked]
async function timed(act) {
  await act();
  return page.evaluate(() => window.benchShown());
}
const shownTimes = (pairs) => pairs.map(([shown]) => shown);

const keystrokes = [];
for (const lines of [1_000, 10_000, 100_000]) {
  await paste(page, linesOf(lines, 2));
  await page.evaluate(() => {
    const { mIn } = window.declank;
    mIn.focus();
    const middle = mIn.state.doc.line(mIn.state.doc.lines >> 1);
    mIn.dispatch({ selection: { anchor: middle.to }, scrollIntoView: true });
  });
  await converted(page);
  const pairs = [];
  for (let i = 0; i < 2 * runs; ++i) pairs.push(await timed(() => page.keyboard.press(i % 2 ? 'Backspace' : 'x')));
  const times = shownTimes(pairs);
  keystrokes.push({ lines, median: median(times), worst: Math.max(...times), editor: median(pairs.map(([, asked]) => asked)) });
}

await paste(page, linesOf(20_000, 3));
const clicks = [];
for (let i = 0; i < runs; ++i) clicks.push(await timed(() => page.click(i % 2 ? '#cbAlterHex' : '#cbTokensToLowerCase')));
for (const id of ['#cbTokensToLowerCase', '#cbAlterHex']) {
  if (!(await page.$eval(id, (box) => box.checked))) await page.click(id);
}
await converted(page);

const threeMegabytes = generate(3_000_000, 4);
const loads = [];
for (let i = 0; i < 5; ++i) {
  await paste(page, '');
  loads.push(await timed(() => page.evaluate((content) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([content], 'big.asm'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, `${threeMegabytes}; ${i}\n`)));
}

await chromium.close();
await server.close();

const mbps = (ms) => (bytes / 1e6 / (ms / 1000)).toFixed(1);
const figures = (values) => `median ${median(values).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms`;
console.log(`input: ${bytes} bytes of generated source, ${megabyte.split('\n').length - 1} lines, defaults`);
console.log(`native declank (whole process):       median ${median(native).toFixed(1)} ms, ${mbps(median(native))} MB/s`);
console.log(`worker, encode + engine + decode:     median ${median(inWorker.engine).toFixed(1)} ms, ${mbps(median(inWorker.engine))} MB/s`);
console.log(`worker, round trip from the page:     median ${median(inWorker.roundTrip).toFixed(1)} ms, ${mbps(median(inWorker.roundTrip))} MB/s`);
for (const { lines, median: m, worst, editor } of keystrokes) {
  console.log(`key to output painted, ${String(lines).padStart(7)} lines: median ${m.toFixed(1)} ms, worst ${worst.toFixed(1)} ms ` +
    `(the input editor took the key in after ${editor.toFixed(1)} ms, median)`);
}
console.log(`option click to output painted, 20,000 lines: ${figures(shownTimes(clicks))}`);
console.log(`3 MB file dropped to output painted (${Buffer.byteLength(threeMegabytes)} bytes): ${figures(shownTimes(loads))}`);
