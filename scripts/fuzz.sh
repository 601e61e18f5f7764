#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs every target at once for the given
# number of seconds (default 60), one process each, starting from the seed corpus in fuzz/corpus/.
# Prints executions per second and findings per target. New inputs go to build-fuzz/corpus/<target>,
# findings (crash-, timeout-, oom- files) to build-fuzz/findings/<target>; add each finding to
# fuzz/corpus/<target>/ once it is fixed, so the corpus replay keeps it fixed. A fuzz/<target>.dict gives
# that target the words of its input format. Inputs grow up to 1 MB, so that bounds on size and depth are
# reached. JOBS caps the build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
targets=(convert fastpath encoding registry config lsp)
build=build-fuzz
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$instrument" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DDECLANK_FUZZ=ON -DDECLANK_GUI=OFF -DDECLANK_TESTS=OFF -DDECLANK_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$build/logs"
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="../../../fuzz/$t.dict")
  ( cd "$build/findings/$t" &&
    exec "../../bin/fuzz_$t" "${dict[@]}" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=1048576 \
      "../../corpus/$t" "../../../fuzz/corpus/$t" ) >"$build/logs/$t.log" 2>&1 &
done
wait

status=0
printf '%-10s %12s %8s %10s %9s\n' target executions seconds "exec/s" findings
for t in "${targets[@]}"; do
  last=$(grep -aE "^#[0-9]+: cov:" "$build/logs/$t.log" | tail -n 1 || true)
  runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  took=$(sed -E 's/.* time: ([0-9]+)s.*/\1/' <<<"$last")
  findings=$(find "$build/findings/$t" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \
    -o -name 'leak-*' \) | wc -l)
  printf '%-10s %12s %8s %10s %9s\n' "$t" "${runs:-0}" "${took:-0}" "$(( ${runs:-0} / (${took:-0} > 0 ? ${took:-1} : 1) ))" "$findings"
  [ "$findings" -eq 0 ] || status=1
done
for t in "${targets[@]}"; do
  find "$build/findings/$t" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) \
    -exec echo "finding: {}" \;
done
exit "$status"
