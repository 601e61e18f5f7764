// What the page tests share: a static server for build-web/site/ on 127.0.0.1, Debian's Chromium through
// puppeteer-core, and the built declank as the judge of every output.
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, extname, join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

export const repo = resolve(import.meta.dirname, '../..');
export const site = process.env.DECLANK_WEB_DIR ?? join(repo, 'build-web', 'site');
// What the tests keep for a reader (the page's screenshot), beside the site and not in it.
export const artifacts = join(repo, 'build-web', 'artifacts');
export const declank = process.env.DECLANK ?? join(repo, 'build/bin/declank');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

// Serves the site (or another built page's folder, `root`); the names in `missing` answer 404, as from a
// host that lacks them.
export async function serve({ missing = [], root = site } = {}) {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '') || 'index.html';
    if (name.includes('..') || missing.includes(name) || !(extname(name) in types)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = readFileSync(join(root, name));
      response.writeHead(200, { 'Content-Type': types[extname(name)], 'Cache-Control': 'no-store' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  // Closing ends the kept-alive connections too, so that the server is gone for the page at once.
  const close = () => new Promise((done) => {
    server.close(done);
    server.closeAllConnections();
  });
  return { url: `http://127.0.0.1:${server.address().port}/`, close };
}

// The browser found on PATH (or named by CHROMIUM), as a user's would be.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {
        // not in this folder
      }
    }
  }
  throw new Error('chromium is not on PATH (set CHROMIUM to its path)');
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'declank-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=1100,800',
  ];
  // Chromium refuses to start as root with its sandbox; a user's run keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, defaultViewport: { width: 1100, height: 800 } });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export const defaultOptions = {
  cbTokensToLowerCase: true, cbTokensToUpperCase: false, cbAlterHex: true, cbAlterOctal: true, cbAlterBin: true,
  cbStripSpuriousDPs: true, cbAllToHex: false, cbTidyText: false, cbStripLineComments: false, cbFixColons: false,
  cbTabOperands: false, emptyComment: true, dialect: 'classic',
};

// The command-line flags that ask declank for the same conversion as the page's boxes (and the tidy
// layout's numbers, when `options` has them).
export function flagsOf(options) {
  const flag = (on, name) => (on ? `--${name}` : `--no-${name}`);
  const kase = options.cbTokensToLowerCase ? 'lower' : options.cbTokensToUpperCase ? 'upper' : 'keep';
  return [
    `--case=${kase}`, flag(options.cbAlterHex, 'hex'), flag(options.cbAlterOctal, 'octal'), flag(options.cbAlterBin, 'bin'),
    flag(options.cbAllToHex, 'all-to-hex'), flag(options.cbStripSpuriousDPs, 'strip-dots'), flag(options.cbFixColons, 'fix-colons'),
    flag(options.cbStripLineComments, 'strip-comments'), flag(options.cbTidyText, 'tidy'), flag(options.cbTabOperands, 'tab-operands'),
    flag(options.emptyComment ?? true, 'empty-comment'), `--dialect=${options.dialect ?? 'classic'}`,
    ...[['codeColumn', 'code-column'], ['commentColumn', 'comment-column'], ['blockIndent', 'block-indent']]
      .flatMap(([field, name]) => (field in options ? [`--${name}=${options[field]}`] : [])),
  ];
}

// declank's output for `text` (a string, as UTF-8) with the options.
export function declankText(text, options) {
  return execFileSync(declank, flagsOf(options), { input: text, maxBuffer: 1 << 28 }).toString('utf8');
}

// declank -o on a file: the bytes it writes.
export function declankFile(path, options) {
  const dir = mkdtempSync(join(tmpdir(), 'declank-out-'));
  try {
    execFileSync(declank, [...flagsOf(options), '-o', join(dir, 'out'), path]);
    return readFileSync(join(dir, 'out'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

export function scratchDir() {
  return mkdtempSync(join(tmpdir(), 'declank-web-'));
}

export function writeScratch(dir, name, bytes) {
  const path = join(dir, name);
  writeFileSync(path, bytes);
  return path;
}

// Waits until the page shows the conversion of its newest input.
export async function converted(page) {
  await page.waitForFunction(() => document.getElementById('status').dataset.state === 'done', { timeout: 30000 });
}

export async function optionsOf(page) {
  return page.evaluate((ids) => Object.fromEntries(ids.map((id) => {
    const control = document.getElementById(id);
    return [id, control.tagName === 'SELECT' ? control.value : control.checked];
  })), Object.keys(defaultOptions));
}

// A pane's text, read from its editor's state.
export function paneText(page, id) {
  return page.evaluate((name) => window.declank[name].state.doc.toString(), id);
}

// Replaces the whole input as a paste does: all selected, then a paste event with the text on it, which
// the editor takes as the user's paste. (Typing a long text key by key takes minutes; the typing tests
// type short ones.)
export async function paste(page, text) {
  await page.evaluate((content) => {
    const { mIn } = window.declank;
    mIn.focus();
    mIn.dispatch({ selection: { anchor: 0, head: mIn.state.doc.length } });
    const clipboardData = new DataTransfer();
    clipboardData.setData('text/plain', content);
    mIn.contentDOM.dispatchEvent(new ClipboardEvent('paste', { clipboardData, bubbles: true, cancelable: true }));
  }, text);
  await converted(page);
}
