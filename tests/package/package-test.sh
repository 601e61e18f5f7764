#!/usr/bin/env bash
# Builds the Debian packages with cpack from the build tree: declank (the command line and the language
# server, no Qt) and, with the window built, declank-gui, which depends on it. Checks them with lintian,
# installs them with dpkg into a scratch root (with its own empty package database; the libraries come
# from this machine) and runs each program from there.
# Usage: package-test.sh BUILD_DIR VERSION PROGRAM...
set -euo pipefail
build=$1
upstream=$2
version=$upstream-1  # the packages' Debian revision
shift 2
programs=("$@")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }
has() { [[ " ${programs[*]} " == *" $1 "* ]]; }

cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
cli="$scratch/out/declank_${version}_$arch.deb"
gui="$scratch/out/declank-gui_${version}_$arch.deb"
debs=("$cli")
has declank-gui && debs+=("$gui")
[ "$(cd "$scratch/out" && ls ./*.deb | sort)" = "$(for deb in "${debs[@]}"; do echo "./$(basename "$deb")"; done | sort)" ] ||
  fail "cpack made: $(ls "$scratch/out")"

# No Qt for the command line; the window depends on the command line's package of the same version.
cli_depends=$(dpkg-deb -f "$cli" Depends)
for library in libc6 libstdc++6 libtomlplusplus3; do
  [[ $cli_depends == *"$library "* || $cli_depends == *"$library," || $cli_depends == *"$library" ]] ||
    fail "declank's Depends lacks $library: $cli_depends"
done
[[ $cli_depends != *qt* ]] || fail "declank depends on Qt: $cli_depends"
if has declank-gui; then
  gui_depends=$(dpkg-deb -f "$gui" Depends)
  [[ $gui_depends == *"declank (= $version)"* && $gui_depends == *libqt6widgets6* ]] ||
    fail "declank-gui's Depends: $gui_depends"
fi

# Debian's package checker: no error and no warning. The one warning left out asks a first upload to close
# the bug that announced the package in Debian, which there is none of.
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "${debs[@]}" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log"; fail "lintian found problems"; }

root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The scratch database knows none of this machine's packages, so their dependencies are forced; the one
# between the two packages must hold.
dpkg --root="$root" --force-depends --force-not-root -i "${debs[@]}" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log"; fail "dpkg -i failed"; }
! grep -q "depends on declank " "$scratch/dpkg.log" || { cat "$scratch/dpkg.log"; fail "declank-gui's dependency failed"; }
for program in "${programs[@]}"; do
  [ -x "$root/usr/bin/$program" ] || fail "bin/$program is missing"
  [ "$("$root/usr/bin/$program" --version)" = "$program $upstream" ] || fail "$program --version says: $("$root/usr/bin/$program" --version)"
  zcat "$root/usr/share/man/man1/$program.1.gz" | grep -q "^\.TH ${program^^} \"1\"" || fail "no manual page $program.1"
  zcat "$root/usr/share/man/man1/$program.1.gz" | grep -q '\\-\\-version' || fail "$program.1 lacks the help"
done
[ "$(ls "$root/usr/bin" | sort)" = "$(printf '%s\n' "${programs[@]}" | sort)" ] || fail "bin holds: $(ls "$root/usr/bin")"
zcat "$root/usr/share/man/man1/declank.1.gz" | grep -q 'stdin\\-filename' || fail "declank.1 lacks the flags"
grep -q '^complete .* declank$' "$root/usr/share/bash-completion/completions/declank" || fail "no bash completion"
grep -q '^- id: declank-check$' "$root/usr/share/declank/pre-commit-hooks.yaml" || fail "no commit hooks"
for deb in "${debs[@]}"; do
  package=$(dpkg-deb -f "$deb" Package)
  grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$root/usr/share/doc/$package/copyright" || fail "$package has no machine-readable copyright file"
  zcat "$root/usr/share/doc/$package/changelog.Debian.gz" | head -n 1 | grep -q "^declank ($version) " ||
    fail "$package's changelog.Debian.gz does not start with $version"
done
has declank-gui && { grep -q '^Exec=declank-gui$' "$root/usr/share/applications/declank.desktop" || fail "no desktop file"; }

# The installed programs at work: a conversion, a language server session, the window offscreen.
converted=$(printf 'start: LD A,0x1F\n  .ORG 100H\n' | "$root/usr/bin/declank" --case=upper)
[ "$converted" = $'start: LD A,$1F\n  ORG $100' ] || fail "the conversion gave: $converted"
frame() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
{
  frame '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}'
  frame '{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
  frame '{"jsonrpc":"2.0","method":"exit"}'
} >"$scratch/session"
"$root/usr/bin/declank-lsp" <"$scratch/session" >"$scratch/replies" || fail "declank-lsp ended with $?"
grep -q '"documentFormattingProvider":true' "$scratch/replies" || fail "declank-lsp answered: $(cat "$scratch/replies")"
if has declank-gui; then
  # The window stays up until it is closed; two seconds of it running is its test here.
  status=0
  XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=offscreen timeout 2 "$root/usr/bin/declank-gui" \
    >"$scratch/gui.log" 2>&1 || status=$?
  [ "$status" -eq 124 ] || { cat "$scratch/gui.log"; fail "declank-gui ended with $status before it was stopped"; }
fi
echo "package test: $(cd "$scratch/out" && ls ./*.deb | xargs) install and run; declank's Depends: $cli_depends"
