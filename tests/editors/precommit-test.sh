#!/usr/bin/env bash
# Debian's pre-commit runs the repository's hooks on a scratch repository: a commit of a badly formatted
# file is refused by declank-check, the declank hook rewrites it and names it, and the formatted file
# commits; the declank-changed hook rewrites only the lines that a commit changes.
# Usage: precommit-test.sh BIN_DIR HOOKS_FILE (the built declank's folder, .pre-commit-hooks.yaml).
set -euo pipefail
bin="$(cd "$1" && pwd)"
hooks_file="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export PATH="$bin:$PATH" HOME="$scratch" PRE_COMMIT_HOME="$scratch/cache" GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.invalid GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@example.invalid
fail() { echo "FAILED: $*"; cat "$scratch/log" 2>/dev/null || true; echo "pre-commit: 0 passed, 1 failed"; exit 1; }

# The hooks come from a repository of their own that holds the file as it is now, committed or not.
git init -q "$scratch/hooks"
cp "$hooks_file" "$scratch/hooks/.pre-commit-hooks.yaml"
git -C "$scratch/hooks" add .pre-commit-hooks.yaml
git -C "$scratch/hooks" commit -q -m hooks
rev=$(git -C "$scratch/hooks" rev-parse HEAD)

project="$scratch/project"
git init -q "$project"
cd "$project"
printf 'start: LD A,0x1F\n  JP start\n' >bad.asm
printf 'not assembler: LD A,0x1F\n' >notes.txt
cat >.pre-commit-config.yaml <<YAML
repos:
  - repo: $scratch/hooks
    rev: $rev
    hooks:
      - id: declank-check
YAML
git add .
pre-commit install >"$scratch/log" 2>&1 || fail "pre-commit install"

git commit -q -m "unformatted" >"$scratch/log" 2>&1 && fail "the commit of an unformatted file went through"
grep -q "bad.asm" "$scratch/log" || fail "declank-check did not name bad.asm"
git rev-parse -q --verify HEAD >/dev/null && fail "a commit was made"

# The rewriting hook fails the run because it changed a file, names it, and leaves the file formatted.
pre-commit try-repo "$scratch/hooks" declank --files bad.asm notes.txt >"$scratch/log" 2>&1 &&
  fail "the declank hook changed a file and still passed"
grep -q "^rewritten bad.asm$" "$scratch/log" || fail "the declank hook did not name the file it rewrote"
[ "$(cat bad.asm)" = "$(printf 'start: LD A,0x1F\n  JP start\n' | declank)" ] || fail "bad.asm is not formatted: $(cat bad.asm)"
[ "$(cat notes.txt)" = "not assembler: LD A,0x1F" ] || fail "the hook touched notes.txt"
pre-commit try-repo "$scratch/hooks" declank --files bad.asm >"$scratch/log" 2>&1 ||
  fail "the declank hook fails on a formatted file"

git add bad.asm
git commit -q -m "formatted" >"$scratch/log" 2>&1 || fail "the commit of the formatted file was refused"
[ "$(git log --format=%s)" = "formatted" ] || fail "no commit"

# The declank-changed hook rewrites only the lines the commit changes: an old file keeps its old lines.
printf 'old: LD A,0x1F\n  JP old\n  LD B,0x20\n' >old.asm
git add old.asm
git commit -q --no-verify -m "old code" >"$scratch/log" 2>&1 || fail "the commit of old code"
printf 'old: LD A,0x1F\n  JP old\n  LD B,0x21\n  RET\n' >old.asm
git add old.asm
pre-commit try-repo "$scratch/hooks" declank-changed --files old.asm >"$scratch/log" 2>&1 &&
  fail "the declank-changed hook changed a file and still passed"
[ "$(cat old.asm)" = "$(printf 'old: LD A,0x1F\n  JP old\n  ld b,$21\n  ret')" ] ||
  fail "declank-changed rewrote other lines than the changed ones: $(cat old.asm)"
echo "pre-commit: 2 passed, 0 failed"
