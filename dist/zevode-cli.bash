# bash completion for zevode-cli: commands, options, format names, and the
# chip names of the device library in --dir (or where zevode-cli finds it).

# The chip names that "zevode-cli list" shows: the indented lines.
_zevode_cli_chips() {
  local program=$1 dir=$2 cur=$3
  local -a arguments=()
  [[ -n $dir ]] && arguments=(--dir "${dir/#\~/$HOME}")
  local chips
  chips=$("$program" "${arguments[@]}" list 2>/dev/null | sed -n 's/^  //p' | sort -u)
  mapfile -t COMPREPLY < <(compgen -W "$chips" -- "$cur")
}

_zevode_cli_files() {
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

_zevode_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local program=${COMP_WORDS[0]}
  local commands="list info detect blank verify program erase id read sum dump convert help"
  local options="--dir --user-dir --chip -p --port --sim --yes -y --quiet -q --format -f --size --log --repeat
    --max-failures --erase --no-erase --verify --no-verify --protect --no-protect --page-write --no-page-write
    --ff-save --no-ff-save --id-check --no-id-check --report --file --from --length --help -h --version"
  local formats="bin intel8 intel32 mcs86 s1 s2 s3 mos tek"
  COMPREPLY=()

  # Where the library is, which command, and how many arguments it has.
  local i word command="" dir="" position=0
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      --dir) dir=${COMP_WORDS[i + 1]}; ((i++)) ;;
      --chip | -p) ((position++)); ((i++)) ;;
      --format | -f | --size | --port | --log | --max-failures | --file | --from | --length) ((i++)) ;;
      -*) ;;
      *) if [[ -z $command ]]; then command=$word; else ((position++)); fi ;;
    esac
  done

  case $prev in
    --dir) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
    --format | -f) mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$cur"); return ;;
    --log | --file) _zevode_cli_files "$cur"; return ;;
    --chip | -p) _zevode_cli_chips "$program" "$dir" "$cur"; return ;;
    --port | --size | --max-failures | --from | --length) return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  case $command in
    "") mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur") ;;
    help) ((position == 0)) && mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur") ;;
    info | blank | erase | id | sum | dump) ((position == 0)) && _zevode_cli_chips "$program" "$dir" "$cur" ;;
    verify | program | read)
      if ((position == 0)); then _zevode_cli_chips "$program" "$dir" "$cur"; elif ((position == 1)); then _zevode_cli_files "$cur"; fi ;;
    convert) ((position < 2)) && _zevode_cli_files "$cur" ;;
  esac
  return 0
}

complete -F _zevode_cli zevode-cli
