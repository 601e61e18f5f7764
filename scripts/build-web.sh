#!/usr/bin/env bash
# Builds the engine in WebAssembly and the page (preset web, Debian's emscripten; the page's CodeMirror
# panes and esbuild from web/package-lock.json) in build-web/; the page's files alone land in
# build-web/site/, the folder that any static web server serves as the converter.
set -euo pipefail
cd "$(dirname "$0")/.."
npm ci --prefix web --no-audit --no-fund --loglevel=error
# emscripten's JavaScript tools load Debian's acorn from the Node.js module path.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset web >/dev/null
cmake --build --preset web -j 4
