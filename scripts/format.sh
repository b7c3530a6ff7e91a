#!/usr/bin/env bash
# Formats the project's C++ sources and headers in place, after .clang-format.
#   scripts/format.sh           format every file
#   scripts/format.sh --check   change nothing; list each file that formatting would change and
#                               exit 1, or say that all match and exit 0
# Only Debian 12's clang-format, version 14, is used: other versions break lines and sort includes
# differently, so the tree would never settle. CLANG_FORMAT names another binary of that version.
set -euo pipefail

usage() {
  echo "usage: scripts/format.sh [--check]" >&2
  exit 2
}

check=0
case $# in
  0) ;;
  1) [ "$1" = --check ] || usage; check=1 ;;
  *) usage ;;
esac

cd "$(dirname "$0")/.."

clang_format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$clang_format" >/dev/null; then
  echo "format: $clang_format not found (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
version="$("$clang_format" --version)"
if [[ ! $version =~ version\ 14\. ]]; then
  echo "format: needs clang-format 14, as Debian 12 ships it; $clang_format is: $version" >&2
  exit 2
fi

# Every build folder is left out, wherever it lies; nothing under these folders is generated.
mapfile -d '' files < <(find platform host plugin app tests bench fuzz -name build -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | LC_ALL=C sort -z)
jobs="$(nproc)"

if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$jobs" "$clang_format" -i --style=file
  echo "format: formatted the ${#files[@]} C++ files"
  exit 0
fi

# A file that clang-format cannot read gives no output, so it is listed as differing too.
differing="$(printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$jobs" sh -c '
  for f; do "$0" --style=file "$f" 2>/dev/null | cmp -s - "$f" || printf "%s\n" "$f"; done
' "$clang_format" | LC_ALL=C sort)"
if [ -z "$differing" ]; then
  echo "format: all ${#files[@]} C++ files match .clang-format"
  exit 0
fi
printf '%s\n' "$differing"
echo "format: $(printf '%s\n' "$differing" | wc -l) of ${#files[@]} files differ; scripts/format.sh formats them" >&2
exit 1
