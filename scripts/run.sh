#!/usr/bin/env bash
# Installs what is missing, builds, and opens the desktop window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
exec build/bin/declank-gui
