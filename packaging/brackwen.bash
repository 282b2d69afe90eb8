# bash completion for brackwen: the options of the menu program, and the
# workbench commands with their own options.

_brackwen() {
  local cur prev words cword
  _init_completion || return

  local verb="" w
  for w in "${words[@]:1:cword-1}"; do
    case "$w" in
      filter | spectrum | view | menugrid | info | separate) verb="$w"; break ;;
    esac
  done

  # Values of the options that take one.
  case "$prev" in
    --colors) COMPREPLY=($(compgen -W '24bit 256 16' -- "$cur")); return ;;
    --snapshots) _filedir -d; return ;;
    --units) COMPREPLY=($(compgen -W 'map grid' -- "$cur")); return ;;
    --edges) COMPREPLY=($(compgen -W 'mirror none' -- "$cur")); return ;;
    --derivative) COMPREPLY=($(compgen -W '1 2 3' -- "$cur")); return ;;
    --size) [[ $verb == menugrid ]] && COMPREPLY=($(compgen -W '4 8 16 32 64' -- "$cur")); return ;;
    --csv | --png | --svg | --panels) _filedir; return ;;
    --palette) COMPREPLY=($(compgen -W 'viridis diverging' -- "$cur")); return ;;
    --depth) COMPREPLY=($(compgen -W 'auto' -- "$cur")); return ;;
    --format | --lowpass | --highpass | --bandpass | --bandreject | --continue | \
      --azimuth | --elevation | --region | --gaussian-lowpass | --gaussian-highpass | \
      --rtp | --magnetization | --damping | --at | --shade) return ;;
  esac

  local options
  case "$verb" in
    filter) options='--lowpass --highpass --bandpass --bandreject --continue --derivative
                     --azimuth --derivative-x --derivative-y --gaussian-lowpass --gaussian-highpass
                     --rtp --magnetization --damping --horizontal-gradient --analytic-signal --tilt
                     --units --edges --geographic --format --band --threads --memory --quiet --help' ;;
    spectrum) options='--csv --png --svg --depth --band --threads --geographic --help' ;;
    view) options='--png --size --azimuth --elevation --map --svg --palette --shade --panels
                   --band --help' ;;
    menugrid) options='--size --region --quiet --help' ;;
    info) options='--geographic --help' ;;
    separate) options='--at --gaussian --edges --geographic --format --png --threads --quiet --help' ;;
    *)
      # The menu program: options, and one grid file to start with; the
      # first word may also be a workbench command.
      options='--window --terminal --headless --colors --snapshots --help --version'
      if [[ $cur != -* ]]; then
        _filedir
        [[ $cword -eq 1 ]] && COMPREPLY+=($(compgen -W 'filter spectrum view menugrid separate info' -- "$cur"))
        return
      fi
      ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    _filedir
  fi
} && complete -F _brackwen brackwen
