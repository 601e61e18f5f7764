#!/usr/bin/env bash
# Measures declank on two big inputs: one line of 50 MB, and a file of 1 GB of ordinary source lines
# (from declank-gen-source). For each, with the default options and with every option, it reports the
# wall time, MB/s and the peak resident memory (GNU time), also as a multiple of the input and of input
# plus output (the tidy layout makes the output larger than the input), to standard output and to
# BUILD_DIR/big-bench.txt.
#
# Usage: bench/big/big-bench.sh [BUILD_DIR] [GIGABYTES]   (defaults: build, 1)
# Needs BUILD_DIR/bin/declank and BUILD_DIR/bin/declank-gen-source (bash scripts/build.sh release).
# The inputs go to a temporary directory under TMPDIR (default /tmp), removed at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
gigabytes="${2:-1}"
declank="$build/bin/declank"
generator="$build/bin/declank-gen-source"
for program in "$declank" "$generator" /usr/bin/time; do
  [ -x "$program" ] || { echo "big-bench: $program is missing (bash scripts/build.sh release)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/declank-big-XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "generating inputs in $work"
# yes ends on a broken pipe once head has its bytes; that is no failure here.
{ printf '        db '; (set +o pipefail; yes '$1F,0x1F,1FH,101B,17Q,42,'"'a;b'"',' | tr -d '\n' | head -c 50000000)
  printf '0\n'; } >"$work/one-line.asm"
"$generator" --bytes $((gigabytes * 1000 * 1000 * 1000)) --seed 7 >"$work/lines.asm"

every_option=(--case=upper --all-to-hex --fix-colons --strip-comments --tidy --tab-operands)

# One run: declank OPTIONS FILE under GNU time, its output counted; prints one row of the table.
measure() {
  local file=$1 label=$2
  shift 2
  local report="$work/time.txt"
  local bytes out wall peak_kb
  out=$(/usr/bin/time -v -o "$report" "$declank" "$@" "$file" | wc -c)
  bytes=$(stat -c %s "$file")
  wall=$(sed -nE 's/.*Elapsed \(wall clock\) time.*: (.*)/\1/p' "$report" |
    awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  peak_kb=$(sed -nE 's/.*Maximum resident set size \(kbytes\): ([0-9]+)/\1/p' "$report")
  awk -v name="$(basename "$file")" -v label="$label" -v bytes="$bytes" -v out="$out" -v wall="$wall" \
    -v kb="$peak_kb" 'BEGIN { mb = bytes / 1e6; printf "%-14s %-12s %8.1f %8.1f %8.2f %7.1f %9.1f %7.2f %7.2f\n",
      name, label, mb, out / 1e6, wall, (wall > 0 ? mb / wall : 0), kb / 1024, kb * 1024 / bytes,
      kb * 1024 / (bytes + out) }'
}

{
  echo "declank $("$declank" --version | head -n 1), $(nproc) cores, $(date -u +%Y-%m-%dT%H:%MZ)"
  printf '%-14s %-12s %8s %8s %8s %7s %9s %7s %7s\n' input options "in MB" "out MB" "wall s" "MB/s" \
    "peak MiB" "/in" "/in+out"
  for file in "$work/one-line.asm" "$work/lines.asm"; do
    measure "$file" defaults
    measure "$file" every-option "${every_option[@]}"
  done
} | tee "$build/big-bench.txt"
