#!/usr/bin/env bash
# The page in headless Chromium: builds build-web/, installs the test's npm packages (puppeteer-core only,
# no browser download: the test drives Debian's chromium), and runs the test against the built declank.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
[ -x build/bin/declank ] || bash scripts/build.sh release
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
cd tests/web && node --test
