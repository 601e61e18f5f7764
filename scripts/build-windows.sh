#!/usr/bin/env bash
# Cross-builds declank.exe and declank-lsp.exe for x86-64 Windows (preset windows, into build-windows/)
# and makes the zip of both: build-windows/declank-VERSION-windows-x86_64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
(cd build-windows && cpack -G ZIP >/dev/null)
ls build-windows/declank-*-windows-x86_64.zip
