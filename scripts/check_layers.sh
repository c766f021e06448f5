#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a higher layer. The layers, as
# ARCHITECTURE.md draws them (an include may point down or sideways, never up):
#   app -> scenes -> story, race, tracks -> core, store, shapes -> engine
# A folder of src/ that is in no layer fails too, so that this table stays complete.
set -euo pipefail
cd "$(dirname "$0")/.."

layer() {
  case "$1" in
    engine) echo 0 ;;
    core | store | shapes) echo 1 ;;
    story | race | tracks) echo 2 ;;
    scenes) echo 3 ;;
    app) echo 4 ;;
    main.cpp) echo 5 ;;  # the entry point, above everything
    *) echo "" ;;
  esac
}

status=0
for dir in src/*; do
  name=${dir#src/}
  case "$name" in CMakeLists.txt) continue ;; esac
  if [ -z "$(layer "$name")" ]; then
    echo "src/$name is in no layer: add it to ARCHITECTURE.md and to scripts/check_layers.sh"
    status=1
  fi
done

while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  [[ ${rest#*:} =~ \"([^\"]+)\" ]] || continue
  included=${BASH_REMATCH[1]}
  from=${file#src/}
  from=${from%%/*}
  to=${included%%/*}
  to_layer=$(layer "$to")
  [ -z "$to_layer" ] && continue  # not a header of the game (a library's, or beside the file)
  if [ "$to_layer" -gt "$(layer "$from")" ]; then
    echo "$file:$line: $from includes $included, a layer above it"
    status=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src --include='*.h' --include='*.cpp')

[ "$status" -eq 0 ] && echo "layers: no include points up"
exit "$status"
