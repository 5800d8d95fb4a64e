#!/usr/bin/env bash
# Checks the layering of src/: platform <- data <- areas <- app. A file may
# include from its own layer and the layers below it, never from a layer
# above (an area may include another area). Prints every upward include and
# exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

layer() {
  case "$1" in
    platform) echo 0 ;;
    data) echo 1 ;;
    app) echo 3 ;;
    *) echo 2 ;;
  esac
}

status=0
while IFS= read -r file; do
  own="${file#src/}"
  own="${own%%/*}"
  [[ "$own" == *.* ]] && continue # src/main.cpp is the program itself
  own_layer=$(layer "$own")
  while IFS= read -r inc; do
    folder="${inc%%/*}"
    [[ -d "src/$folder" ]] || continue
    if (($(layer "$folder") > own_layer)); then
      echo "upward include: $file includes $inc"
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if ((status == 0)); then
  echo "layers: no upward include"
fi
exit $status
