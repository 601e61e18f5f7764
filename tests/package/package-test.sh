#!/usr/bin/env bash
# Builds the Debian package with cpack from the build tree, unpacks it with dpkg-deb into a scratch
# folder and checks what it holds, its dependencies, and that the unpacked declank runs.
# Usage: package-test.sh BUILD_DIR VERSION PROGRAM...
set -euo pipefail
build=$1
version=$2
shift 2
programs=("$@")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb="$scratch/out/declank_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$scratch/out")"

dpkg-deb -x "$deb" "$scratch/root"
root="$scratch/root/usr"
for program in "${programs[@]}"; do
  [ -x "$root/bin/$program" ] || fail "bin/$program is missing"
done
[ "$(ls "$root/bin" | sort)" = "$(printf '%s\n' "${programs[@]}" | sort)" ] || fail "bin holds: $(ls "$root/bin")"
zcat "$root/share/man/man1/declank.1.gz" | grep -q '^\.TH DECLANK "1"' || fail "no manual page declank.1"
zcat "$root/share/man/man1/declank.1.gz" | grep -q 'stdin\\-filename' || fail "the manual page lacks the flags"
grep -q '^complete .* declank$' "$root/share/bash-completion/completions/declank" || fail "no bash completion"
if [[ " ${programs[*]} " == *" declank-gui "* ]]; then
  grep -q '^Exec=declank-gui$' "$root/share/applications/declank.desktop" || fail "no desktop file"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libtomlplusplus3; do
  [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] ||
    fail "Depends lacks $library: $depends"
done
if [[ " ${programs[*]} " == *" declank-gui "* ]]; then
  [[ $depends == *libqt6widgets6* ]] || fail "Depends lacks libqt6widgets6: $depends"
fi

[ "$("$root/bin/declank" --version)" = "declank $version" ] || fail "--version says: $("$root/bin/declank" --version)"
converted=$(printf 'start: LD A,0x1F\n  .ORG 100H\n' | "$root/bin/declank" --case=upper)
[ "$converted" = $'start: LD A,$1F\n  ORG $100' ] || fail "the conversion gave: $converted"
echo "package test: $(basename "$deb") holds ${programs[*]}; Depends: $depends"
