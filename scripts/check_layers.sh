#!/usr/bin/env bash
# Checks the layering of src/: platform <- data <- areas <- app. A file may
# include from its own layer and the layers below it, never from a layer
# above. Prints every upward include and exits 1 when there is one that is
# not among the known ones below.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

# The data modules still reach the session (connection, catalog, message
# store, user language) through the session's own headers, which live with
# the areas. Each line is "file include"; the list may only shrink.
known=(
  "src/data/DataModule.cpp session/Session.h"
  "src/data/DataModule.cpp session/U_Funcao.h"
  "src/data/DataModule.cpp session/U_Msg.h"
  "src/data/U_DM_Central.cpp session/Session.h"
  "src/data/U_DM_Central.cpp session/U_Constantes.h"
  "src/data/U_DM_Fin.cpp session/Session.h"
  "src/data/U_DM_Geral.cpp session/Session.h"
  "src/data/U_DM_Relat.cpp session/Session.h"
  "src/data/U_DM_Serv.cpp session/Session.h"
  "src/data/UpdateColumnsCheck.cpp session/Session.h"
)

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
      entry="$file $inc"
      allowed=0
      for k in "${known[@]}"; do
        [[ "$k" == "$entry" ]] && allowed=1
      done
      if ((allowed == 0)); then
        echo "upward include: $entry"
        status=1
      fi
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if ((status == 0)); then
  echo "layers: no upward include beyond the ${#known[@]} known ones"
fi
exit $status
