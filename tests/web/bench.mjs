// The page's figures, by hand (not a test): `node tests/web/bench.mjs` after scripts/test-web.sh.
// 1. The engine in the page's worker on 1 MB of generated source: MB/s, against the native declank on
//    the same file. 2. A keystroke in the middle of the input: the time until the page shows its output,
//    for inputs of 1,000 to 100,000 lines.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { converted, declank, launch, paste, repo, scratchDir, serve } from './support.mjs';

const generate = (bytes, seed) => execFileSync(join(repo, 'build/bin/declank-gen-source'),
  ['--bytes', String(bytes), '--seed', String(seed)], { maxBuffer: 1 << 28 }).toString('utf8');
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
  const options = {
    cbTokensToLowerCase: true, cbTokensToUpperCase: false, cbAlterHex: true, cbAlterOctal: true, cbAlterBin: true,
    cbStripSpuriousDPs: true, cbAllToHex: false, cbTidyText: false, cbStripLineComments: false, cbFixColons: false,
    cbTabOperands: false,
  };
  const once = (id) => new Promise((done) => {
    worker.onmessage = ({ data }) => { if (data.kind === 'converted') done(data); };
    worker.postMessage({ id, text, options });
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

const keystrokes = [];
for (const lines of [1_000, 10_000, 100_000]) {
  const text = generate(lines * 27.5, 2).split('\n').slice(0, lines).join('\n') + '\n';
  await paste(page, text);
  const times = await page.evaluate(async (count) => {
    const mIn = document.getElementById('mIn');
    const status = document.getElementById('status');
    const result = [];
    for (let i = 0; i < count; ++i) {
      const at = mIn.value.indexOf('\n', mIn.value.length >> 1);
      const started = performance.now();
      mIn.setRangeText(i % 2 ? '' : ' ', at, at + (i % 2), 'end');
      mIn.dispatchEvent(new InputEvent('input', { inputType: i % 2 ? 'deleteContentBackward' : 'insertText', bubbles: true }));
      await new Promise((done) => {
        const check = () => (status.dataset.state === 'done' ? requestAnimationFrame(() => setTimeout(done, 0)) : setTimeout(check, 0));
        check();
      });
      result.push(performance.now() - started);
    }
    return result;
  }, 7);
  keystrokes.push({ lines, median: median(times), worst: Math.max(...times) });
}

await chromium.close();
await server.close();

const mbps = (ms) => (bytes / 1e6 / (ms / 1000)).toFixed(1);
console.log(`input: ${bytes} bytes of generated source, ${megabyte.split('\n').length - 1} lines, defaults`);
console.log(`native declank (whole process):       median ${median(native).toFixed(1)} ms, ${mbps(median(native))} MB/s`);
console.log(`worker, encode + engine + decode:     median ${median(inWorker.engine).toFixed(1)} ms, ${mbps(median(inWorker.engine))} MB/s`);
console.log(`worker, round trip from the page:     median ${median(inWorker.roundTrip).toFixed(1)} ms, ${mbps(median(inWorker.roundTrip))} MB/s`);
for (const { lines, median: m, worst } of keystrokes) {
  console.log(`keystroke to output shown, ${String(lines).padStart(6)} lines: median ${m.toFixed(0)} ms, worst ${worst.toFixed(0)} ms`);
}
