#!/usr/bin/env bash
# The layers of src/ depend one way: a file includes headers of its own
# folder and of folders below it, never of a folder beside or above it.
# Every form of #include counts: "layer/x.h", <layer/x.h>, and paths taken
# from the including file's folder ("x.h", "../layer/x.h"). Prints every
# #include that breaks the order and fails when there is one.
#
#   platform < diagram < editor < objects, shapes < connections < render
#   < dialogs < canvas < output < shell < app
#   platform < install (the installer uses nothing else, and nothing uses it)
set -u
src=$(realpath "${1:-$(dirname "$0")/../../src}")

declare -A rank=(
  [platform]=0 [diagram]=1 [editor]=2 [objects]=3 [shapes]=3 [connections]=4
  [render]=5 [dialogs]=6 [canvas]=7 [output]=8 [shell]=9 [app]=10
  [install]=1  # above platform only; see may_use
)

# May files of folder $1 include headers of folder $2?
may_use() {
  [ "$1" = "$2" ] && return 0
  [ "$1" = install ] && { [ "$2" = platform ]; return; }
  [ "$2" = install ] && return 1
  [ "${rank[$2]:-99}" -lt "${rank[$1]}" ]
}

# The path $1 with its "." and ".." steps taken, in $normal.
normalize() {
  local part out=()
  local IFS=/
  for part in $1; do
    case $part in
      '' | .) ;;
      ..) [ ${#out[@]} -gt 0 ] && unset 'out[${#out[@]}-1]' ;;
      *) out+=("$part") ;;
    esac
  done
  normal="/${out[*]}"
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]*)[">]'
bad=0
for dir in "$src"/*/; do
  layer=$(basename "$dir")
  if [ -z "${rank[$layer]:-}" ]; then
    echo "src/$layer/: a folder that is not a layer (add it to the list)"
    bad=1
    continue
  fi
  while IFS=: read -r file line text; do
    [[ $text =~ $include_re ]] || continue
    form=${BASH_REMATCH[1]} path=${BASH_REMATCH[2]}
    target=
    # A quoted name is looked for beside the including file first.
    if [ "$form" = '"' ]; then
      normalize "${file%/*}/$path"
      if [[ $path == ./* || $path == ../* || -e $normal ]]; then
        if [[ $normal != "$src"/*/* ]]; then
          echo "${file#"$src"/}:$line includes $path (a file outside the layers of src/)"
          bad=1
          continue
        fi
        target=${normal#"$src"/}
        target=${target%%/*}
      fi
    fi
    # Otherwise through the include path: its first folder names the layer.
    if [ -z "$target" ]; then
      [[ $path == */* ]] || continue  # a system or library header
      target=${path%%/*}
      [ -n "${rank[$target]:-}" ] || continue  # not a folder of src/ (e.g. <QtCore/QString>)
    fi
    if ! may_use "$layer" "$target"; then
      echo "${file#"$src"/}:$line includes $target/ (layer $layer may use only the layers below it)"
      bad=1
    fi
  done < <(grep -rnE "$include_re" "$dir" --include='*.h' --include='*.cpp')
done
exit $bad
