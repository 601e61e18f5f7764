# bash completion for declank: its flags, the values of --dialect, --case and --color, and file names.
_declank() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local flags="--dialect --case --hex --no-hex --octal --no-octal --bin --no-bin --all-to-hex --no-all-to-hex
    --strip-dots --no-strip-dots --fix-colons --no-fix-colons --strip-comments --no-strip-comments
    --tidy --no-tidy --tab-operands --no-tab-operands --empty-comment --no-empty-comment
    --keep-blanks --no-keep-blanks --code-column --comment-column --block-indent -o --output -i
    --in-place --check --diff
    --print-config --verify-with --verify-timeout --lines --changed --no-ignore --include --exclude
    --config --no-config --stdin-filename -j --jobs --progress
    --no-progress -q --quiet -v --verbose --color -h --help -V --version"
  local dialects="classic z80asm pasmo sjasmplus rasm maxam wla-dx spasm tasm zmac m80 sdas gas"
  COMPREPLY=()
  # "=" splits "--case=up" into three words when it is one of bash's word breaks.
  if [[ $cur == = ]]; then
    cur=""
  elif [[ $prev == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi
  case $prev in
    --case)
      mapfile -t COMPREPLY < <(compgen -W "lower upper keep" -- "$cur")
      return ;;
    --color)
      mapfile -t COMPREPLY < <(compgen -W "auto always never" -- "$cur")
      return ;;
    --dialect)
      mapfile -t COMPREPLY < <(compgen -W "$dialects" -- "$cur")
      return ;;
    -o | --output | --config | --stdin-filename | --print-config)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
    --verify-with | --verify-timeout | --lines | --include | --exclude | -j | --jobs | --code-column | --comment-column | --block-indent)
      return ;;
  esac
  case $cur in
    --case=*)
      mapfile -t COMPREPLY < <(compgen -P "--case=" -W "lower upper keep" -- "${cur#--case=}") ;;
    --color=*)
      mapfile -t COMPREPLY < <(compgen -P "--color=" -W "auto always never" -- "${cur#--color=}") ;;
    --dialect=*)
      mapfile -t COMPREPLY < <(compgen -P "--dialect=" -W "$dialects" -- "${cur#--dialect=}") ;;
    -*)
      mapfile -t COMPREPLY < <(compgen -W "$flags" -- "$cur") ;;
    *)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
  esac
}
complete -o filenames -F _declank declank
