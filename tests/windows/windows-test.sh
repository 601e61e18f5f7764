#!/usr/bin/env bash
# The Windows programs under wine beside the host build: both give the same bytes on the fixtures and
# generated input under several option sets; -i on a scratch tree, a read-only file, non-ASCII file
# names, Ctrl-C, a configuration search that stops at a drive's root; the zip; and the README's Windows
# section, whose commands run as written in wine's cmd.exe with the unzipped folder on the PATH.
# Usage: windows-test.sh HOST_BIN WINDOWS_BUILD SOURCE_DIR EMULATOR...
set -euo pipefail
host_bin=$1
windows_build=$2
source_dir=$3
shift 3
wine=("$@")
for word in "${wine[@]}"; do
  case $word in WINEPREFIX=* | WINEDEBUG=*) export "${word?}" ;; esac
done

scratch=$(mktemp -d)
drive_link="$WINEPREFIX/dosdevices/y:"
trap 'rm -rf "$scratch"; rm -f "$drive_link"' EXIT
failures=0
fail() {
  echo "windows test: $*" >&2
  failures=$((failures + 1))
}
linux() { "$host_bin/declank" "$@"; }
windows() { "${wine[@]}" "$windows_build/bin/declank.exe" "$@"; }

# ---- The same bytes from both builds ----
inputs=$scratch/inputs
mkdir -p "$inputs/sub"
cp "$source_dir"/tests/oracle/fixtures/*.asm "$inputs/"
"$host_bin/declank-gen-source" --bytes 200000 --seed 1 >"$inputs/mixed.asm"
"$host_bin/declank-gen-source" --bytes 200000 --seed 2 --shape real >"$inputs/sub/real.z80"
printf '\xef\xbb\xbfstart: LD A,0x1F ; \xc3\xa9t\xc3\xa9\r\n\tnop' >"$inputs/sub/bom-crlf-no-final-break.inc"
printf 'LD A,10H\rLD B,101B\r' >"$inputs/sub/lone-cr.s"
printf 'msg: DEFM "caf\xe9" ; 8-bit\n  LD A,17Q\n' >"$inputs/sub/latin1.mac"
iconv -f UTF-8 -t UTF-16LE "$inputs/numbers.asm" | { printf '\xff\xfe'; cat; } >"$inputs/sub/utf16.a80"
option_sets=(
  ""
  "--case=upper --all-to-hex"
  "--tidy --tab-operands"
  "--fix-colons --strip-comments --no-octal"
  "--case=keep --tidy --fix-colons --strip-comments --all-to-hex --no-strip-dots --no-bin"
)
for options in "${option_sets[@]}"; do
  read -ra flags <<<"$options"
  while IFS= read -r -d '' file; do
    linux "${flags[@]}" <"$file" >"$scratch/linux.out"
    windows "${flags[@]}" <"$file" >"$scratch/windows.out"
    cmp -s "$scratch/linux.out" "$scratch/windows.out" || fail "standard output differs for ${file#"$inputs"/} with '$options'"
  done < <(find "$inputs" -type f -print0)
  rm -rf "$scratch/linux" "$scratch/windows"
  cp -r "$inputs" "$scratch/linux"
  cp -r "$inputs" "$scratch/windows"
  (cd "$scratch/linux" && linux --diff "${flags[@]}" . >"$scratch/linux.diff") || true
  (cd "$scratch/windows" && windows --diff "${flags[@]}" . >"$scratch/windows.diff") || true
  cmp -s "$scratch/linux.diff" "$scratch/windows.diff" || fail "--diff differs with '$options'"
  linux -i "${flags[@]}" "$scratch/linux"
  windows -i "${flags[@]}" "$scratch/windows" || fail "-i failed with '$options'"
  diff -r "$scratch/linux" "$scratch/windows" >/dev/null || fail "-i gives other files with '$options'"
done
[ -z "$(find "$scratch/windows" -name '*.tmp')" ] || fail "-i left temporary files"

# ---- A read-only file is left alone and reported; the others are done ----
mkdir "$scratch/ro"
printf 'LD A,B\n' >"$scratch/ro/a.asm"
printf 'LD A,B\n' >"$scratch/ro/b.asm"
chmod a-w "$scratch/ro/b.asm"
set +e
windows -i "$scratch/ro" 2>"$scratch/ro.err"
status=$?
set -e
[ "$status" = 3 ] || fail "a read-only file gives status $status, not 3"
[ "$(cat "$scratch/ro.err")" = "declank: $scratch/ro/b.asm: file is read-only" ] ||
  fail "read-only message: $(cat "$scratch/ro.err")"
[ "$(cat "$scratch/ro/b.asm")" = "LD A,B" ] || fail "the read-only file was changed"
[ "$(cat "$scratch/ro/a.asm")" = "ld a,b" ] || fail "the writable file beside it was not rewritten"

# ---- A file with two hard links is rewritten through both ----
mkdir "$scratch/links"
printf 'LD A,B\n' >"$scratch/links/a.asm"
ln "$scratch/links/a.asm" "$scratch/links/b.inc"
windows -i "$scratch/links/a.asm" || fail "-i on a hard-linked file failed"
[ "$(cat "$scratch/links/b.inc")" = "ld a,b" ] || fail "the other hard link sees: $(cat "$scratch/links/b.inc")"
[ "$(stat -c %h "$scratch/links/a.asm")" = 2 ] || fail "the hard links were parted"

# ---- File names beyond any code page come through the command line and back ----
names=$scratch/names
mkdir -p "$names/źródła"
printf 'LD A,0x1F\n' >"$names/źródła/Zażółć gęślą.asm"
printf 'LD A,0x1F\n' >"$names/źródła/日本.z80"
(cd "$names" && windows --check źródła >"$scratch/names.out") && fail "--check found nothing to change"
[ "$(cat "$scratch/names.out")" = "$(printf 'źródła/Zażółć gęślą.asm\nźródła/日本.z80')" ] ||
  fail "--check lists: $(cat "$scratch/names.out")"
(cd "$names" && windows -o "wyjście ąę.asm" "źródła/日本.z80") || fail "-o to a non-ASCII name failed"
[ "$(cat "$names/wyjście ąę.asm")" = 'ld a,$1F' ] || fail "-o wrote: $(cat "$names/wyjście ąę.asm")"
(cd "$names" && windows -i -v 'źródła\Zażółć gęślą.asm' 2>"$scratch/names.err") || fail "-i on a non-ASCII name failed"
grep -qx 'rewritten źródła\\Zażółć gęślą.asm' "$scratch/names.err" || fail "-v says: $(cat "$scratch/names.err")"
[ "$(cat "$names/źródła/Zażółć gęślą.asm")" = 'ld a,$1F' ] || fail "the non-ASCII file was not rewritten"
# Patterns take both separators, and the walk shows the separator the directory was typed with.
(cd "$names" && windows --check --exclude 'źródła\日*' 'źródła\' >"$scratch/names.out") || true
[ "$(cat "$scratch/names.out")" = "" ] || fail "--exclude with \\ lists: $(cat "$scratch/names.out")"
printf 'LD A,0x1F\n' >"$names/źródła/b.asm"
(cd "$names" && windows --check --exclude 'źródła/日*' 'źródła' >"$scratch/names.out") || true
[ "$(cat "$scratch/names.out")" = "źródła/b.asm" ] || fail "--exclude with / lists: $(cat "$scratch/names.out")"

# ---- Ctrl-C, as wine delivers it (SIGINT to the process becomes the console's Ctrl-C) ----
original=$'label: LD A,0x1F ; hi\n\tnop\n'
converted=$(printf '%s' "$original" | linux)
mkdir "$scratch/stop"
for i in $(seq 1000 2999); do printf '%s' "$original" >"$scratch/stop/$i.asm"; done
# A background job of a script starts with SIGINT ignored; the run gets it as a console's Ctrl-C would.
env --default-signal=INT "${wine[@]}" "$windows_build/bin/declank.exe" -i -v -j 1 "$scratch/stop" 2>"$scratch/stop.err" &
pid=$!
for _ in $(seq 200); do
  grep -q rewritten "$scratch/stop.err" 2>/dev/null && break
  sleep 0.05
done
kill -INT "$pid"
set +e
wait "$pid"
status=$?
set -e
[ "$status" = 130 ] || fail "Ctrl-C gives status $status, not 130"
rewritten=0
for file in "$scratch"/stop/*; do
  case $file in *.asm) ;; *) fail "Ctrl-C left $file" ;; esac
  bytes=$(cat "$file")
  if [ "$bytes" = "$converted" ]; then
    rewritten=$((rewritten + 1))
  elif [ "$bytes" != "${original%$'\n'}" ]; then
    fail "Ctrl-C left $file neither old nor new"
  fi
done
[ "$rewritten" -gt 0 ] && [ "$rewritten" -lt 2000 ] || fail "Ctrl-C: $rewritten of 2000 files rewritten"

# ---- Found configuration files go by their Windows names; the search stops at a drive's root ----
mkdir -p "$scratch/drive/root"
printf 'case = "upper"\n' >"$scratch/drive/declank.toml"
windows --print-config "$scratch/drive/root" >"$scratch/drive.out"
windows_toml="Z:$(printf '%s' "$scratch/drive/declank.toml" | tr / '\\')"
[ "$(head -1 "$scratch/drive.out")" = "# declank settings for $scratch/drive/root: the built-in defaults, $windows_toml" ] ||
  fail "the search on Z: found: $(head -1 "$scratch/drive.out")"
printf 'LD A,B\n' >"$scratch/drive/root/a.asm"
printf 'tidy = 1\n' >"$scratch/drive/declank.toml"
set +e
windows --check "$scratch/drive/root" 2>"$scratch/drive.err"
status=$?
set -e
[ "$status" = 2 ] || fail "a bad configuration gives status $status, not 2"
[ "$(cat "$scratch/drive.err")" = "declank: $windows_toml:1:8: tidy: expected true or false, got an integer" ] ||
  fail "a bad configuration says: $(cat "$scratch/drive.err")"
# Drive Y: is the folder below that file: from Y:\ the search finds nothing further up. (wine then
# names the folder Y:\ under its Unix path too.)
ln -sfn "$scratch/drive/root" "$drive_link"
windows --print-config 'Y:\' >"$scratch/drive.out"
[ "$(head -1 "$scratch/drive.out")" = '# declank settings for Y:\: the built-in defaults' ] ||
  fail "the search went past Y:\\: $(head -1 "$scratch/drive.out")"
rm "$drive_link"

# ---- No libgit2 for mingw-w64: --changed is refused with status 2, and --help says so ----
set +e
windows --changed "$scratch/ro/a.asm" 2>"$scratch/git.err"
status=$?
set -e
[ "$status" = 2 ] || fail "--changed gives status $status, not 2"
grep -q '^declank: --changed: this declank has no git library (libgit2)' "$scratch/git.err" ||
  fail "--changed says: $(cat "$scratch/git.err")"
[ "$(windows --help | tr -s ' \n' ' ' | grep -o 'NOT IN THIS BUILD' | wc -l)" = 2 ] ||
  fail "--help does not mark --changed and --no-ignore as missing"

# ---- The zip ----
version=$(sed -n 's/^project(declank VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
package=declank-$version-windows-x86_64
cpack -G ZIP -B "$scratch/zip" --config "$windows_build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
(cd "$scratch/zip" && unzip -q "$package.zip") || fail "no $package.zip: $(ls "$scratch/zip")"
expected="$package/README.md $package/declank-lsp.exe $package/declank.exe"
for licence in mingw-w64-x86-64-dev gcc-mingw-w64-x86-64-posix-runtime libcli11-dev libtomlplusplus-dev nlohmann-json3-dev; do
  expected+=" $package/licences/$licence.txt"
done
held=$(cd "$scratch/zip" && find "$package" -type f | sort | tr '\n' ' ')
[ "$held" = "$(tr ' ' '\n' <<<"$expected" | sort | tr '\n' ' ')" ] || fail "the zip holds: $held"

# ---- The README's Windows section, as written, in cmd.exe with the unzipped folder on the PATH ----
readme=$scratch/readme
mkdir -p "$readme/src"
cp "$source_dir/tests/oracle/fixtures/keywords.asm" "$readme/src/"
cp "$source_dir/tests/oracle/fixtures/numbers.asm" "$readme/old.asm"
export WINEPATH="Z:$(printf '%s' "$scratch/zip/$package" | tr / '\\')"
commands=$(awk '/^## Windows/ { section = 1; next } /^## / { section = 0 }
                section && /^```bat/ { block = 1; next } block && /^```/ { block = 0; exit } block' "$source_dir/README.md")
[ -n "$commands" ] || fail "the README has no Windows commands"
while IFS= read -r command; do
  (cd "$readme" && "${wine[@]}" cmd /c "$command" </dev/null >"$scratch/cmd.out" 2>&1) ||
    fail "README command failed: $command: $(cat "$scratch/cmd.out")"
done <<<"$commands"
linux -i "$readme/src" 2>/dev/null || true  # already done: changes nothing
cmp -s "$readme/src/keywords.asm" <(linux <"$source_dir/tests/oracle/fixtures/keywords.asm") ||
  fail "the README's -i gave other bytes than the host build"

[ "$failures" -eq 0 ] || { echo "windows test: $failures failures" >&2; exit 1; }
echo "windows test: both builds agree; every check passed"
