#!/usr/bin/env bash
# Measures the command-line tool: `declank --check` over a generated tree of 2,000 source files with
# one job and with more, up to the number of cores, and one 100 MB file (MB/s and peak memory); then
# `--diff` against `--check` and GNU `diff -u` on the tree and on one 50 MB file (time and peak memory);
# then the tool against the engine on a 50 MB file of each generated shape, with the initial options and
# with every flag: to standard output (/dev/null) and in place (-i on a fresh copy), each as MB/s and as a
# share of the engine's own MB/s (target >= 80 %); and, beside `wc -l` in the same run, a 50 MB real-shaped
# file with the initial options and with --tidy: MB/s and peak memory as a multiple of the file.
#
# Usage: bench/cli/cli-bench.sh [BIN_DIR] [PART...]    (default: build/bin, and the parts tree big diff engine real)
# BIN_DIR must hold declank and declank-gen-source; declank-bench-engine there, when present, gives the
# engine's own MB/s for comparison; DECLANK and DECLANK_GEN_SOURCE override the two paths. Needs GNU
# time (/usr/bin/time) and bc. For steady figures of the engine part, pin it to one core of its own:
# taskset -c 11 bench/cli/cli-bench.sh build/bin engine
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="$(realpath "${1:-build/bin}")"
shift || true
parts="${*:-tree big diff engine real}"
wants() { [[ " $parts " == *" $1 "* ]]; }
declank="${DECLANK:-$bin/declank}"
generate="${DECLANK_GEN_SOURCE:-$bin/declank-gen-source}"
for tool in "$declank" "$generate" /usr/bin/time /usr/bin/bc; do
  [ -x "$tool" ] || { echo "missing: $tool" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cores="$(nproc)"
files=2000
big_mb=100

# Seconds of the fastest of three runs; declank's status 1 (differences found) is expected.
best_of_three() {
  local best=""
  for _ in 1 2 3; do
    local start end took
    start=$(date +%s.%N)
    "$@" >/dev/null || [ $? -eq 1 ]
    end=$(date +%s.%N)
    took=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" -eq 1 ]; then best=$took; fi
  done
  printf '%.3f' "$best"
}

# Peak resident memory in MB of one run.
peak_mb() {
  /usr/bin/time -f '%M' -o "$work/time.out" "$@" >/dev/null || [ $? -eq 1 ]
  echo "scale=1; $(tail -n 1 "$work/time.out") / 1024" | bc -l
}

make_tree() {
  [ -d "$work/tree" ] && return
  mkdir -p "$work/tree"
  "$generate" --bytes 6000000 --seed 7 >"$work/tree.txt"
  (cd "$work/tree" && split -n l/$files -d -a 4 --additional-suffix=.asm "$work/tree.txt" part)
  rm "$work/tree.txt"
  for i in $(seq 0 19); do mkdir -p "$work/tree/dir$i"; done
  local n=0
  for f in "$work"/tree/part*.asm; do mv "$f" "$work/tree/dir$((n % 20))/"; n=$((n + 1)); done
}

if wants tree; then
  echo "== tree of $files files"
  make_tree
  tree_mb=$(echo "scale=2; $(du -sb "$work/tree" | cut -f1) / 1000000" | bc -l)
  echo "files: $(find "$work/tree" -name '*.asm' | wc -l), $tree_mb MB"

  "$declank" --check -j "$cores" "$work/tree" >/dev/null || true  # warms the page cache
  one=$(best_of_three "$declank" --check -j 1 "$work/tree")
  echo "declank --check -j 1: $one s"
  for jobs in 2 4 8 "$cores"; do
    [ "$jobs" -le "$cores" ] || continue
    took=$(best_of_three "$declank" --check -j "$jobs" "$work/tree")
    speedup=$(echo "scale=2; $one / $took" | bc -l)
    target=$(echo "scale=2; 0.7 * $jobs" | bc -l)
    echo "declank --check -j $jobs: $took s, speed-up $speedup (target >= $target)"
  done
fi

if wants big; then
  echo "== one file of $big_mb MB"
  "$generate" --bytes $((big_mb * 1000000)) --seed 11 >"$work/big.asm"
  big_bytes=$(stat -c %s "$work/big.asm")
  for mode in --check ""; do
    took=$(best_of_three "$declank" $mode "$work/big.asm")
    echo "declank ${mode:-(to stdout)}: $took s, $(echo "scale=1; $big_bytes / 1000000 / $took" | bc -l) MB/s"
  done
  peak=$(peak_mb "$declank" "$work/big.asm")
  echo "peak memory (to stdout): $peak MB = $(echo "scale=2; $peak * 1048576 / $big_bytes" | bc -l) x the file (target <= 1.2)"
  cp "$work/big.asm" "$work/big-inplace.asm"
  peak=$(peak_mb "$declank" -i "$work/big-inplace.asm")
  echo "peak memory (-i): $peak MB = $(echo "scale=2; $peak * 1048576 / $big_bytes" | bc -l) x the file (target <= 1.2)"
fi

if wants diff; then
  make_tree
  echo "== --diff against --check and diff -u"
  diff_mb=50
  "$generate" --bytes $((diff_mb * 1000000)) --seed 13 >"$work/diff.asm"
  "$declank" "$work/diff.asm" >"$work/diff-converted.asm"
  cp -r "$work/tree" "$work/tree-converted"
  "$declank" -i "$work/tree-converted"
  # diff's status 1 (differences found) is expected as well.
  gnu_diff() { diff -u "$@" || [ $? -eq 1 ]; }
  for target in tree "diff.asm ($diff_mb MB)"; do
    if [ "$target" = tree ]; then
      set -- "$work/tree"
      reference=(gnu_diff -r "$work/tree" "$work/tree-converted")
    else
      set -- "$work/diff.asm"
      reference=(gnu_diff "$work/diff.asm" "$work/diff-converted.asm")
    fi
    check=$(best_of_three "$declank" --check "$@")
    diffed=$(best_of_three "$declank" --diff "$@")
    gnu=$(best_of_three "${reference[@]}")
    echo "$target: --check $check s, --diff $diffed s ($(echo "scale=2; $diffed / $check" | bc -l) x, target <= 2)," \
      "diff -u $gnu s"
    echo "$target: peak memory --check $(peak_mb "$declank" --check "$@") MB, --diff $(peak_mb "$declank" --diff "$@") MB"
  done
  echo "diff -u ($diff_mb MB): peak memory $(/usr/bin/time -f '%M' -o "$work/time.out" diff -u "$work/diff.asm" \
    "$work/diff-converted.asm" >/dev/null || true; echo "scale=1; $(tail -n 1 "$work/time.out") / 1024" | bc -l) MB"
fi

if wants engine; then
  engine="$bin/declank-bench-engine"
  [ -x "$engine" ] || { echo "missing: $engine" >&2; exit 2; }
  every_flag=(--case upper --all-to-hex --fix-colons --strip-comments --tidy --tab-operands)
  engine_mb() {  # the median MB/s of one engine case
    "$engine" --benchmark_filter="^$1\$" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
      2>/dev/null | sed -n 's/.*_median .*MB=\([0-9.]*\).*/\1/p'
  }
  # Seconds of the fastest of three runs of -i, each on a fresh copy of the file.
  best_in_place() {
    local file=$1 best=""
    shift
    for _ in 1 2 3; do
      cp "$file" "$work/copy.asm"
      local start end took
      start=$(date +%s.%N)
      "$declank" "$@" -i "$work/copy.asm"
      end=$(date +%s.%N)
      took=$(echo "$end - $start" | bc -l)
      if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" -eq 1 ]; then best=$took; fi
    done
    printf '%.3f' "$best"
  }
  echo "== the tool against the engine, 50 MB"
  for shape in real mixed; do
    "$generate" --shape "$shape" --bytes 50000000 >"$work/$shape.asm"
    bytes=$(stat -c %s "$work/$shape.asm")
    case_name=$([ "$shape" = real ] && echo ConvertReal || echo Convert)
    for options in Initial EveryFlag; do
      flags=()
      [ "$options" = EveryFlag ] && flags=("${every_flag[@]}")
      reference=$(engine_mb "$case_name/$options")
      for mode in stdout in-place; do
        if [ "$mode" = stdout ]; then
          took=$(best_of_three "$declank" "${flags[@]}" "$work/$shape.asm")
        else
          took=$(best_in_place "$work/$shape.asm" "${flags[@]}")
        fi
        mb=$(echo "scale=1; $bytes / 1000000 / $took" | bc -l)
        echo "$shape $options $mode: $mb MB/s, engine $reference MB/s:" \
          "$(echo "scale=0; 100 * $mb / $reference" | bc -l) % (target >= 80)"
      done
    done
  done
fi

if wants real; then
  echo "== 50 MB of real-shaped source beside wc -l"
  "$generate" --shape real --seed 3 --bytes 50000000 >"$work/real.asm"
  bytes=$(stat -c %s "$work/real.asm")
  took=$(best_of_three wc -l "$work/real.asm")
  echo "wc -l: $(echo "scale=0; $bytes / 1000000 / $took" | bc -l) MB/s"
  # The process's own memory (its libraries, the keyword table), what a file adds to is told apart.
  printf '  nop\n' >"$work/one-line.asm"
  base=$(peak_mb "$declank" "$work/one-line.asm")
  for flag in "" --tidy; do
    took=$(best_of_three "$declank" $flag "$work/real.asm")
    peak=$(peak_mb "$declank" $flag "$work/real.asm")
    target=$([ -z "$flag" ] && echo 800 || echo 500)
    echo "declank ${flag:-(initial options)}: $(echo "scale=0; $bytes / 1000000 / $took" | bc -l) MB/s" \
      "(target >= $target), peak memory $peak MB = $(echo "scale=2; $peak * 1048576 / $bytes" | bc -l) x the file" \
      "(target <= 1.2); above a one-line file's $base MB:" \
      "$(echo "scale=2; ($peak - $base) * 1048576 / $bytes" | bc -l) x the file"
  done
fi
