#!/usr/bin/env bash
# Headless Neovim formats each fixture through declank-lsp with its own LSP client: the whole document,
# a range of lines, the document after edits past non-ASCII characters, the document under a
# declank.toml, and the line a typed line break ends. Each written file must be exactly what declank
# makes of the same text in the same place, and a range formatting or a line break what declank --lines
# makes of the same lines.
# Then the README's Neovim configuration, as written, as a user's init.lua: a file of each ending
# declank walks is opened, edited and written at once, and must be saved formatted.
# Usage: neovim-test.sh BIN_DIR README (BIN_DIR: the folder of the built declank and declank-lsp).
set -euo pipefail
bin="$(cd "$1" && pwd)"
readme="$2"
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
    cat "$scratch/nvim.log"; echo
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

  # A line typed below the first one and ended with a line break: that line alone takes declank's form.
  mkdir -p "$scratch/typed"
  cp "$fixture" "$scratch/typed/$name"
  DECLANK_BEFORE="$scratch/typed/$name.before" DECLANK_MODE=type format_in_neovim "$scratch/typed/$name" ||
    echo "nvim exited with $? on $name"
  "$bin/declank" --lines 2:2 "$scratch/typed/$name.before" >"$scratch/expected-typed"
  check "$name: format on typing a line break" "$scratch/expected-typed" "$scratch/typed/$name"

  if head -n 1 "$fixture" | grep -q 0x41; then
    cp "$fixture" "$scratch/edit/$name"
    DECLANK_BEFORE="$scratch/edit/$name.before" DECLANK_MODE=edit format_in_neovim "$scratch/edit/$name" ||
      echo "nvim exited with $? on $name"
    "$bin/declank" "$scratch/edit/$name.before" >"$scratch/expected-edit"
    check "$name: formatting after incremental edits" "$scratch/expected-edit" "$scratch/edit/$name"
  fi
done

# The README's configuration is the first Lua block after its "**Neovim**" line.
mkdir -p "$scratch/home/config/nvim"
awk '/^\*\*Neovim\*\*/ { found = 1 } found && /^```lua$/ { inside = 1; next } inside && /^```$/ { exit } inside' \
  "$readme" >"$scratch/home/config/nvim/init.lua"
grep -q BufWritePre "$scratch/home/config/nvim/init.lua" || { echo "no Neovim configuration in $readme"; exit 1; }

# Opens FILE in Neovim as its user would start it, adds a line on top and writes at once, before the
# server can have answered.
edit_and_write_as_configured() {
  PATH="$bin:$PATH" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" XDG_DATA_HOME="$scratch/home/data" \
    XDG_STATE_HOME="$scratch/home/state" timeout 60 nvim --headless -n -i NONE \
    -c "call append(0, 'LD A,0x41')" -c 'write' -c 'qall!' "$1" </dev/null >"$scratch/nvim.log" 2>&1
}

# The fixture with the line the edit adds, in the fixture's own line break.
added_line_and() {
  if head -n 1 "$1" | grep -q $'\r$'; then printf 'LD A,0x41\r\n'; else printf 'LD A,0x41\n'; fi
  cat "$1"
}

saved="$scratch/saved"
mkdir -p "$saved/configured"
printf 'case = "upper"\ntidy = true\n' >"$saved/configured/declank.toml"
targets=()
for fixture in "$here"/fixtures/*.asm; do targets+=("$fixture:$(basename "$fixture")"); done
for ending in z80 a80 s inc mac src ASM Z80; do targets+=("$here/fixtures/utf8.asm:utf8.$ending"); done
targets+=("$here/fixtures/blocks.asm:configured/blocks.inc")
for target in "${targets[@]}"; do
  fixture="${target%%:*}" file="$saved/${target#*:}"
  cp "$fixture" "$file"
  added_line_and "$fixture" >"$file.before"
  "$bin/declank" "$file.before" >"$scratch/expected-saved"
  edit_and_write_as_configured "$file" || echo "nvim exited with $? on ${target#*:}"
  check "${target#*:}: saved under the README's configuration" "$scratch/expected-saved" "$file"
done

echo "neovim: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
