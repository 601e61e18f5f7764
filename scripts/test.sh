#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the page's in headless Chromium among them); the
# Windows programs, cross-built, under wine; then the whole suite once more, built with AddressSanitizer
# and UndefinedBehaviorSanitizer (preset asan, into build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
export QT_QPA_PLATFORM=offscreen
ctest --preset release
# The Windows build's tests drive declank.exe and declank-lsp.exe with the host build's test programs.
bash scripts/build-windows.sh
ctest --preset windows
# The window's picture, kept as a build artifact when the window is built.
if [ -x build/bin/declank-window-screenshot ]; then
  build/bin/declank-window-screenshot build/tests/ui/declank-window.png
fi
bash scripts/test-web.sh
bash scripts/build.sh asan
ctest --preset asan
