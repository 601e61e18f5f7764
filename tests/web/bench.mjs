// The page's figures, by hand (not a test): `node tests/web/bench.mjs [--rounds N] [SITE...]` after
// scripts/test-web.sh. SITE is a folder of a built page (build-web/site when none is named); with several,
// each round measures every one in turn in a fresh browser, so that the machine's load falls on all alike
// and a build can be set beside another (copy build-web/site away before changing it). Pin the run to
// one core for steady figures: taskset -c 3 node tests/web/bench.mjs.
//
// 1. The engine in the page's worker on 1 MB of generated source: MB/s, against the native declank on
//    the same file. 2. A key pressed in the middle of the input (a real key event): the time from the
//    key's event until the page has painted the output, for 1,000 to 100,000 lines. 3. An option box
//    clicked at 20,000 lines, the same way. 4. A 3 MB file dropped on the page, until its output is painted.
// Each figure is the median and the worst of every round's samples, beside the page's targets.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { converted, declank, launch, paste, repo, scratchDir, serve, site } from './support.mjs';

const args = process.argv.slice(2);
const roundsAt = args.indexOf('--rounds');
const rounds = roundsAt >= 0 ? Number(args.splice(roundsAt, 2)[1]) : 3;
if (!Number.isInteger(rounds) || rounds < 1) throw new Error('--rounds takes a whole number from 1');
const sites = args.length ? args.map((dir) => resolve(dir)) : [site];

const generate = (bytes, seed) => execFileSync(join(repo, 'build/bin/declank-gen-source'),
  ['--bytes', String(bytes), '--seed', String(seed)], { maxBuffer: 1 << 28 }).toString('utf8');
const linesOf = (count, seed) => generate(count * 30, seed).split('\n').slice(0, count).join('\n') + '\n';
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const runs = 15;

const megabyte = generate(1_000_000, 1);
const file = join(scratchDir(), 'bench.asm');
writeFileSync(file, megabyte);
const bytes = Buffer.byteLength(megabyte);
const typedTexts = [1_000, 10_000, 100_000].map((lines) => ({ lines, text: linesOf(lines, 2) }));
const clickText = linesOf(20_000, 3);
const threeMegabytes = generate(3_000_000, 4);

const native = [];
for (let i = 0; i < runs; ++i) {
  const started = process.hrtime.bigint();
  execFileSync(declank, [file], { maxBuffer: 1 << 28 });
  native.push(Number(process.hrtime.bigint() - started) / 1e6);
}

// One round on one site: every sample of every figure, in milliseconds.
async function measure(root) {
  const server = await serve({ root });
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
  }, megabyte, 5);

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
  const timed = async (act) => {
    await act();
    return page.evaluate(() => window.benchShown());
  };

  const typeInTheMiddle = async (text) => {
    await paste(page, text);
    await page.evaluate(() => {
      const { mIn } = window.declank;
      mIn.focus();
      const middle = mIn.state.doc.line(mIn.state.doc.lines >> 1);
      mIn.dispatch({ selection: { anchor: middle.to }, scrollIntoView: true });
    });
    await converted(page);
    const pairs = [];
    for (let i = 0; i < 2 * runs; ++i) pairs.push(await timed(() => page.keyboard.press(i % 2 ? 'Backspace' : 'x')));
    return pairs;
  };
  // Keys not counted first: a fresh page compiles its code on the first keys, and caches its files.
  await typeInTheMiddle(typedTexts[0].text);
  const keystrokes = [];
  for (const { lines, text } of typedTexts) {
    const pairs = await typeInTheMiddle(text);
    keystrokes.push({ lines, shown: pairs.map(([shown]) => shown), editor: pairs.map(([, asked]) => asked) });
  }

  await paste(page, clickText);
  const clicks = [];
  for (let i = 0; i < runs; ++i) clicks.push((await timed(() => page.click(i % 2 ? '#cbAlterHex' : '#cbTokensToLowerCase')))[0]);
  for (const id of ['#cbTokensToLowerCase', '#cbAlterHex']) {
    if (!(await page.$eval(id, (box) => box.checked))) await page.click(id);
  }
  await converted(page);

  const loads = [];
  for (let i = 0; i < 5; ++i) {
    await paste(page, '');
    loads.push((await timed(() => page.evaluate((content) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([content], 'big.asm'));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, `${threeMegabytes}; ${i}\n`)))[0]);
  }

  await chromium.close();
  await server.close();
  return { inWorker, keystrokes, clicks, loads };
}

const samples = sites.map(() => []);
for (let round = 0; round < rounds; ++round) {
  for (const [k, root] of sites.entries()) samples[k].push(await measure(root));
}

const mbps = (ms) => (bytes / 1e6 / (ms / 1000)).toFixed(1);
const all = (perRound, pick) => perRound.flatMap(pick);
// The median and worst of all samples, and the spread of the rounds' medians.
const figures = (perRound, pick) => {
  const values = all(perRound, pick);
  const medians = perRound.map((round) => median(pick(round)));
  return `median ${median(values).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms ` +
    `(round medians ${Math.min(...medians).toFixed(1)}–${Math.max(...medians).toFixed(1)})`;
};
console.log(`input: ${bytes} bytes of generated source, ${megabyte.split('\n').length - 1} lines, defaults; ` +
  `${rounds} round${rounds > 1 ? 's' : ''}, load average ${(await import('node:os')).loadavg()[0].toFixed(1)}`);
console.log(`native declank (whole process):       median ${median(native).toFixed(1)} ms, ${mbps(median(native))} MB/s`);
for (const [k, root] of sites.entries()) {
  const perRound = samples[k];
  console.log(`\n${root}`);
  const engine = median(all(perRound, (round) => round.inWorker.engine));
  const roundTrip = median(all(perRound, (round) => round.inWorker.roundTrip));
  console.log(`  worker, encode + engine + decode:     median ${engine.toFixed(1)} ms, ${mbps(engine)} MB/s`);
  console.log(`  worker, round trip from the page:     median ${roundTrip.toFixed(1)} ms, ${mbps(roundTrip)} MB/s`);
  for (const [i, { lines }] of typedTexts.entries()) {
    const editor = median(all(perRound, (round) => round.keystrokes[i].editor));
    const target = lines === 100_000 ? ' [target: median 50, worst 100]' : '';
    console.log(`  key to output painted, ${String(lines).padStart(7)} lines: ` +
      `${figures(perRound, (round) => round.keystrokes[i].shown)}; the editor took the key in after ${editor.toFixed(1)} ms${target}`);
  }
  console.log(`  option click to output painted, 20,000 lines: ${figures(perRound, (round) => round.clicks)} [target: 100]`);
  console.log(`  3 MB file dropped to output painted (${Buffer.byteLength(threeMegabytes)} bytes): ` +
    `${figures(perRound, (round) => round.loads)} [target: 1000]`);
}
