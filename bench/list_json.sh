#!/usr/bin/env bash
# `deferro-mail list --json` over an Outbox of N scheduled messages (small files, each with a
# Date and a DeferroDate to come), for each N given (default 1000 10000 100000): the home is
# made once per N, the listing run REPETITIONS times (default 3), and the fastest run's seconds
# and its largest resident size printed, with the time per message, so that growth beyond
# linear shows between the rows.
#
#   bench/list_json.sh [PROGRAM] [N ...]      (without PROGRAM, the build's deferro-mail)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
# A first argument that is a number is a size: the program is then the build's.
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  program="$root/build/default/app/deferro-mail"
else
  program="${1:-$root/build/default/app/deferro-mail}"
  shift || true
fi
sizes=("$@")
((${#sizes[@]})) || sizes=(1000 10000 100000)
repetitions="${REPETITIONS:-3}"
base="$(mktemp -d)"
trap 'rm -rf "$base"' EXIT

printf '%-8s %10s %12s %14s\n' messages seconds "max RSS KB" "us/message"
for n in "${sizes[@]}"; do
  home="$base/h$n"
  "$program" --home "$home" init --address ann@example.org >/dev/null
  python3 - "$home/Library/Mail/Local/Outbox.maildir/cur" "$n" <<'PY'
import sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    date = f"Mon, {3 + i % 20} Mar 2026 {i % 24:02d}:{i % 60:02d}:00 +0000"
    with open(f"{folder}/1772442000.M{i}P1R{i:08x}:2,", "w") as f:
        f.write(f"From: ann@example.org\r\nTo: bob@example.org\r\nSubject: m{i}\r\n"
                f"Message-ID: <m{i}@example.org>\r\nDate: {date}\r\nDeferroDate: {date}\r\n"
                f"\r\nHello {i}.\r\n")
PY
  best=""
  for ((r = 0; r < repetitions; r++)); do
    measured=$( { /usr/bin/time -f "%e %M" "$program" --home "$home" --now 2026-03-02T09:00:00Z \
      list --json >/dev/null; } 2>&1 | tail -1)
    if [[ -z "$best" ]] || awk -v a="${measured% *}" -v b="${best% *}" 'BEGIN{exit !(a < b)}'; then
      best="$measured"
    fi
  done
  seconds="${best% *}" rss="${best#* }"
  printf '%-8s %10s %12s %14s\n' "$n" "$seconds" "$rss" \
    "$(awk -v s="$seconds" -v n="$n" 'BEGIN{printf "%.1f", s * 1e6 / n}')"
  rm -rf "$home"
done
