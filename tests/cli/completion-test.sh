#!/usr/bin/env bash
# The bash completion offers exactly the flags that declank --help lists, the values of --case, and
# file names where a flag takes a path.
# Usage: completion-test.sh DECLANK COMPLETION_SCRIPT
set -euo pipefail
declank=$1
# shellcheck source=/dev/null
source "$2"
fail() { echo "completion test: $*" >&2; exit 1; }

complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _declank
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

help_flags=$("$declank" --help | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//; s/ [^-,][^,]*$//; s/, /\n/g' |
  sed -E 's/ .*//' | sort -u)
offered=$(complete_words declank -)
[ "$offered" = "$help_flags" ] || fail "offered and --help differ: $(diff <(echo "$offered") <(echo "$help_flags") || true)"

[ "$(complete_words declank --case '')" = $'keep\nlower\nupper' ] || fail "--case values"
[ "$(complete_words declank --case = u)" = "upper" ] || fail "--case=u"
[ "$(complete_words declank --no-t)" = $'--no-tab-operands\n--no-tidy' ] || fail "--no-t"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/source.asm" "$scratch/declank.toml"
cd "$scratch"
[ "$(complete_words declank --config dec)" = "declank.toml" ] || fail "--config takes a file name"
[ "$(complete_words declank -i so)" = "source.asm" ] || fail "inputs are file names"
[ -z "$(complete_words declank --jobs '')" ] || fail "--jobs offers nothing"
echo "completion test: $(wc -l <<<"$offered") flags"
