#!/usr/bin/env bash
# Checks the layering of src/. The folders stand on floors, lowest first:
#
#   platform
#   data
#   the shared mechanisms: session calendar company lookups users documents
#     history mail attachments periodo bank custo
#   the areas: registrations trucking processes billing results quotations
#     invoices reports
#   app
#
# A file may include from its own floor and the floors below it, never from a
# floor above. Inside a floor the folders are listed in their order too; an
# include against that order is allowed (a floor's folders may use each
# other) but listed, so a new one shows. Prints every upward include and
# exits 1 when there is one, or when a folder of src/ stands on no floor.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

floors=(
  "platform"
  "data"
  "session calendar company lookups users documents history mail attachments periodo bank custo"
  "registrations trucking processes billing results quotations invoices reports"
  "app"
)

declare -A floor_of place_of
place=0
for i in "${!floors[@]}"; do
  for folder in ${floors[$i]}; do
    floor_of[$folder]=$i
    place_of[$folder]=$place
    place=$((place + 1))
  done
done

status=0
for dir in src/*/; do
  folder="$(basename "$dir")"
  if [[ -z "${floor_of[$folder]:-}" ]]; then
    echo "folder on no floor: src/$folder"
    status=1
  fi
done

declare -A against
while IFS=: read -r file inc; do
  own="${file#src/}"
  own="${own%%/*}"
  [[ -n "${floor_of[$own]:-}" ]] || continue # src/main.cpp is the program itself
  inc="${inc#\#include \"}"
  inc="${inc%\"}"
  folder="${inc%%/*}"
  [[ "$folder" != "$own" && -n "${floor_of[$folder]:-}" ]] || continue
  if ((floor_of[$folder] > floor_of[$own])); then
    echo "upward include: $file includes $inc"
    status=1
  elif ((place_of[$folder] > place_of[$own])); then
    against["$own -> $folder"]=1
  fi
done < <(grep -rHo --include='*.h' --include='*.cpp' '^#include "[^"]*/[^"]*"' src | sort)

if ((${#against[@]} > 0)); then
  echo "within a floor, against the order (${#against[@]}):"
  printf '  %s\n' "${!against[@]}" | sort
fi
if ((status == 0)); then
  echo "layers: no upward include"
fi
exit $status
