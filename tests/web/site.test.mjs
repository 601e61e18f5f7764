// The folder a web server is pointed at holds the page's own files and nothing of the build beside them.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { extname } from 'node:path';
import { test } from 'node:test';
import { site } from './support.mjs';

test('the site folder holds the page alone', () => {
  const entries = readdirSync(site, { withFileTypes: true });
  assert.ok(entries.some((entry) => entry.name === 'index.html'));
  for (const entry of entries) {
    assert.ok(entry.isFile(), `${entry.name} is a file`);
    assert.ok(['.html', '.js', '.css', '.wasm', '.webmanifest', '.svg'].includes(extname(entry.name)), `${entry.name} belongs to the page`);
  }
});
