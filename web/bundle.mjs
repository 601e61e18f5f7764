// Bundles the page's script and its CodeMirror packages into one file for the site:
// node bundle.mjs HIGHLIGHT-WORDS.js OUT.js (the words are generated from the engine's keyword table).
import { resolve } from 'node:path';
import { build } from 'esbuild';

const [words, outfile] = process.argv.slice(2);

// `import ... from 'highlight-words'` is the generated module.
const generatedWords = {
  name: 'highlight-words',
  setup(bundler) {
    bundler.onResolve({ filter: /^highlight-words$/ }, () => ({ path: resolve(words) }));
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
  plugins: [generatedWords],
  logLevel: 'warning',
});
