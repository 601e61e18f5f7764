#!/usr/bin/env bash
# The README's .pre-commit-config.yaml, as written, with its repo pointed at this repository's checkout:
# pre-commit fetches the commit the README names; the snippet's hook refuses the commit of an
# unformatted file, rewrites the file and names it, and leaves what its exclude names; the hooks its
# comment offers instead do their part; `pre-commit autoupdate --bleeding-edge` moves rev to the
# checkout's newest commit. Skipped (77) where the checkout lacks the commit: no git history, or a
# shallow clone.
# Usage: precommit-readme-test.sh BIN_DIR SOURCE_DIR (the built declank's folder, the checkout).
set -euo pipefail
bin="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export PATH="$bin:$PATH" HOME="$scratch" PRE_COMMIT_HOME="$scratch/cache" GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.invalid GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@example.invalid
fail() { echo "FAILED: $*"; cat "$scratch/log" 2>/dev/null || true; echo "pre-commit (README): 0 passed, 1 failed"; exit 1; }

awk '/^## Commit hooks/ { found = 1 } found && /^```yaml$/ { inside = 1; next } inside && /^```$/ { exit } inside' \
  "$source/README.md" >"$scratch/snippet.yaml"
rev=$(sed -n 's/^ *rev: *\([0-9a-f]\{40\}\).*/\1/p' "$scratch/snippet.yaml")
[ -n "$rev" ] || fail "the README's snippet names no commit: $(cat "$scratch/snippet.yaml")"
if ! git -C "$source" cat-file -e "$rev^{commit}" 2>/dev/null; then
  echo "skipped: $source holds no commit $rev (no git history, or a shallow clone)"
  exit 77
fi

unformatted=$'start: LD A,0x1F\n  JP start\n'
project="$scratch/project"
git init -q "$project"
cd "$project"
git commit -q --allow-empty -m "start"
mkdir vendor
printf '%s' "$unformatted" >bad.asm
printf '%s' "$unformatted" >vendor/theirs.asm
sed "s|^\( *- repo: \)[^ ]*|\1$source|" "$scratch/snippet.yaml" >.pre-commit-config.yaml
grep -q "repo: $source " .pre-commit-config.yaml || fail "no repo line to point at the checkout"
git add .
pre-commit install >"$scratch/log" 2>&1 || fail "pre-commit install"
git commit -q -m "unformatted" >"$scratch/log" 2>&1 && fail "the commit of an unformatted file went through"
grep -q "^rewritten bad.asm$" "$scratch/log" || fail "the snippet's hook did not name the file it rewrote"
[ "$(cat bad.asm)" = "$(printf '%s' "$unformatted" | declank)" ] || fail "bad.asm is not formatted: $(cat bad.asm)"
[ "$(cat vendor/theirs.asm)" = "$(printf '%s' "$unformatted")" ] || fail "the hook touched the excluded vendor/theirs.asm"
git add bad.asm
git commit -q -m "formatted" >"$scratch/log" 2>&1 || fail "the commit of the formatted file was refused"

# The hooks the snippet's comment offers instead.
printf '%s' "$unformatted" >more.asm
git add more.asm
for hook in declank-check declank; do
  sed -i "s/- id: declank[a-z-]*/- id: $hook/" .pre-commit-config.yaml
  pre-commit run --files more.asm >"$scratch/log" 2>&1 && fail "the $hook hook passed an unformatted file"
  grep -q "more.asm" "$scratch/log" || fail "the $hook hook did not name more.asm"
done
[ "$(cat more.asm)" = "$(printf '%s' "$unformatted" | declank)" ] || fail "the declank hook left more.asm as it was"

pre-commit autoupdate --bleeding-edge >"$scratch/log" 2>&1 || fail "pre-commit autoupdate --bleeding-edge"
newest=$(git -C "$source" rev-parse HEAD)
grep -q "rev: $newest" .pre-commit-config.yaml || fail "autoupdate did not take $newest: $(cat .pre-commit-config.yaml)"
echo "pre-commit (README): 1 passed, 0 failed"
