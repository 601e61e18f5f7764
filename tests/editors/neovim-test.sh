#!/usr/bin/env bash
# Headless Neovim formats each fixture through declank-lsp with its own LSP client: the whole document,
# a range of lines, the document after edits past non-ASCII characters, and the document under a
# declank.toml. Each written file must be exactly what declank makes of the same text in the same
# place, and a range formatting must be what declank --lines makes of the same lines.
# Usage: neovim-test.sh BIN_DIR (the folder of the built declank and declank-lsp).
set -euo pipefail
bin="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export DECLANK_LSP="$bin/declank-lsp"
failures=0
passed=0

# DECLANK_MODE and the rest come from the caller's environment.
format_in_neovim() {
  HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_STATE_HOME="$scratch/state" \
    timeout 300 nvim --headless --clean -n -i NONE -c "luafile $here/neovim-format.lua" "$1" </dev/null >"$scratch/nvim.log" 2>&1
}

check() {
  local name="$1" expected="$2" actual="$3"
  if cmp -s "$expected" "$actual"; then
    passed=$((passed + 1))
  else
    failures=$((failures + 1))
    echo "FAILED: $name"
    diff <(cat -A "$expected") <(cat -A "$actual") | head -20 || true
    cat "$scratch/nvim.log"
  fi
}

for fixture in "$here"/fixtures/*.asm; do
  name="$(basename "$fixture")"
  mkdir -p "$scratch/whole" "$scratch/range" "$scratch/edit" "$scratch/configured"
  printf 'case = "upper"\ntidy = true\ntab-operands = true\n' >"$scratch/configured/declank.toml"

  cp "$fixture" "$scratch/whole/$name"
  DECLANK_MODE=whole format_in_neovim "$scratch/whole/$name" || echo "nvim exited with $? on $name"
  "$bin/declank" "$fixture" >"$scratch/expected"
  check "$name: document formatting" "$scratch/expected" "$scratch/whole/$name"

  cp "$fixture" "$scratch/configured/$name"
  "$bin/declank" "$scratch/configured/$name" >"$scratch/expected-configured"
  DECLANK_MODE=whole format_in_neovim "$scratch/configured/$name" || echo "nvim exited with $? on $name"
  check "$name: document formatting under a declank.toml" "$scratch/expected-configured" "$scratch/configured/$name"

  # Lines 2 to 3 (or 2 alone) take declank's lines; every other line stays as it was: what
  # declank --lines 2:3 makes of the file.
  last=$(awk 'END { print (NR < 3 ? NR : 3) }' "$fixture")
  cp "$fixture" "$scratch/range/$name"
  DECLANK_FIRST=2 DECLANK_LAST=$last DECLANK_MODE=range format_in_neovim "$scratch/range/$name" ||
    echo "nvim exited with $? on $name"
  "$bin/declank" --lines "2:$last" "$fixture" >"$scratch/expected-range"
  check "$name: range formatting of lines 2 to $last" "$scratch/expected-range" "$scratch/range/$name"

  if head -n 1 "$fixture" | grep -q 0x41; then
    cp "$fixture" "$scratch/edit/$name"
    DECLANK_BEFORE="$scratch/edit/$name.before" DECLANK_MODE=edit format_in_neovim "$scratch/edit/$name" ||
      echo "nvim exited with $? on $name"
    "$bin/declank" "$scratch/edit/$name.before" >"$scratch/expected-edit"
    check "$name: formatting after incremental edits" "$scratch/expected-edit" "$scratch/edit/$name"
  fi
done

echo "neovim: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
