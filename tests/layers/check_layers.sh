#!/usr/bin/env bash
# The layers of src/ depend one way: a file includes headers of its own
# folder and of folders below it, never of a folder beside or above it.
# Prints every #include that breaks this and fails when there is one.
#
#   platform < diagram < editor < objects, shapes < connections < canvas
#   < dialogs < output < shell, install < app
set -u
src=${1:-$(dirname "$0")/../../src}

rank() {
  case $1 in
    platform) echo 0 ;;
    diagram) echo 1 ;;
    editor) echo 2 ;;
    objects | shapes) echo 3 ;;
    connections) echo 4 ;;
    canvas) echo 5 ;;
    dialogs) echo 6 ;;
    output) echo 7 ;;
    shell | install) echo 8 ;;
    app) echo 9 ;;
    *) echo -1 ;;
  esac
}

bad=0
for dir in "$src"/*/; do
  layer=$(basename "$dir")
  own=$(rank "$layer")
  if [ "$own" -lt 0 ]; then
    echo "src/$layer/: a folder that is not a layer (add it to the list)"
    bad=1
    continue
  fi
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#[[:space:]]*include[[:space:]]+"([a-z_]+)\/.*/\1/' <<<"$text")
    [ "$target" = "$layer" ] && continue
    other=$(rank "$target")
    [ "$other" -lt 0 ] && continue  # not a folder of src/ (e.g. a generated header)
    if [ "$other" -ge "$own" ]; then
      echo "${file#"$src"/}:$line includes $target/ (layer $layer may use only layers below it)"
      bad=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' "$dir" --include='*.h' --include='*.cpp')
done
exit $bad
