// Bundles the page's script and its CodeMirror packages into one file for the site:
// node bundle.mjs ENGINE-TABLES.js OUT.js (the tables are written from the engine's at build time).
import { resolve } from 'node:path';
import { build } from 'esbuild';

const [tables, outfile] = process.argv.slice(2);

// `import ... from 'engine-tables'` is the generated module.
const engineTables = {
  name: 'engine-tables',
  setup(bundler) {
    bundler.onResolve({ filter: /^engine-tables$/ }, () => ({ path: resolve(tables) }));
  },
};

await build({
  entryPoints: [resolve(import.meta.dirname, 'declank.js')],
  bundle: true,
  format: 'iife',
  minify: true,
  target: 'es2022',
  legalComments: 'eof',
  outfile,
  plugins: [engineTables],
  logLevel: 'warning',
});
