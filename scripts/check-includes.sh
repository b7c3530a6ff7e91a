#!/usr/bin/env bash
# Checks that every file of host/ includes host headers of its own room or of lower rooms only.
# The rooms from lowest to highest: support, classes, bundles, store, transport, delivery,
# compose, viewer, and the top level (the files directly in host/). One line for each include
# that reaches up, and exit 1; otherwise one summary line, and exit 0.
set -euo pipefail
cd "$(dirname "$0")/.."

rooms=(support classes bundles store transport delivery compose viewer top)

# The room of a path under host/: its first folder, or "top" for a file directly in host/.
room_of() {
  local rest=${1#host/}
  if [[ $rest == */* ]]; then echo "${rest%%/*}"; else echo top; fi
}

rank_of() {
  local i
  for i in "${!rooms[@]}"; do
    if [[ ${rooms[$i]} == "$1" ]]; then
      echo "$i"
      return
    fi
  done
  echo -1
}

offences=0
includes=0
files=0
while IFS= read -r -d '' file; do
  files=$((files + 1))
  from=$(room_of "$file")
  from_rank=$(rank_of "$from")
  while IFS= read -r header; do
    includes=$((includes + 1))
    to=$(room_of "$header")
    to_rank=$(rank_of "$to")
    if ((from_rank < 0)); then
      echo "$file: includes $header from $from, which is no room"
      offences=$((offences + 1))
    elif ((to_rank < 0)); then
      echo "$file: includes $header of $to, which is no room"
      offences=$((offences + 1))
    elif ((to_rank > from_rank)); then
      echo "$file: includes $header: $from includes $to, a higher room"
      offences=$((offences + 1))
    fi
  done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(host/[^"]*\)".*|\1|p' "$file")
done < <(find host -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if ((offences > 0)); then
  exit 1
fi
echo "check-includes: the $includes host includes of $files files in host/ keep to the rooms"
