#!/usr/bin/env bash
# The resident memory of a running host, measured from outside as /usr/bin/time's largest
# resident size of `deferro-mail run`:
#
#   waiting    an Outbox of SMALL (default 1000) and of LARGE (default 100000) messages scheduled
#              ten years ahead, so that none leaves, and the host run for 30 s on a virtual clock:
#              the difference over the difference in messages is what one waiting message costs.
#   delivered  a local-drop home that delivers FEW (default 100) and MANY (default 10000) due
#              messages, handed to the running host in batches of BATCH (default 100) as mail
#              comes in, each batch once the one before it has been filed into Sent: what the
#              host keeps of a delivered message shows as growth between the two, while the
#              Outbox never holds more than one batch.
#
#   bench/host_memory.sh [PROGRAM] [waiting|delivered|both]
#
# The delivered runs stand on a shared clock file (--clock) that this script writes, so the host
# waits in real time between batches instead of jumping to its end.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/default/app/deferro-mail}"
what="${2:-both}"
small="${SMALL:-1000}" large="${LARGE:-100000}"
few="${FEW:-100}" many="${MANY:-10000}" batch="${BATCH:-100}"
base="$(mktemp -d)"
trap 'rm -rf "$base"' EXIT
export DEFERRO_OFFLINE=1

# Well-formed maildir files, written into tmp/ and renamed into new/ as a delivering agent does.
# `due`: dated the morning of 2 Mar 2026 (before the clock of the runs); otherwise ten years on.
fill() {
  python3 - "$@" <<'PY'
import os, sys
maildir, first, count, due = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "due"
for i in range(first, first + count):
    date = ("Mon, 2 Mar 2026 08:00:00 +0000" if due else
            f"Mon, {3 + i % 20} Mar 2036 {i % 24:02d}:{i % 60:02d}:00 +0000")
    name = f"1772442000.M{i}P1R{i:08x}.bench"
    with open(f"{maildir}/tmp/{name}", "w") as f:
        f.write(f"From: ann@example.org\r\nTo: bob@example.org\r\nSubject: m{i}\r\n"
                f"Message-ID: <m{i}@example.org>\r\nDate: {date}\r\nDeferroDate: {date}\r\n"
                f"\r\nHello {i}.\r\n")
    os.rename(f"{maildir}/tmp/{name}", f"{maildir}/new/{name}")
PY
}

outbox() { echo "$1/Library/Mail/Local/Outbox.maildir"; }

# The largest resident size in KB of a 30 s run over `count` waiting messages.
waiting_rss() {
  local home="$base/w$1"
  "$program" --home "$home" init --address ann@example.org >/dev/null
  fill "$(outbox "$home")" 0 "$1" far
  /usr/bin/time -o "$base/rss" -f "%M" "$program" --home "$home" --now 2026-03-02T09:00:00Z \
    run --for 30s --no-notify >/dev/null 2>&1
  tail -1 "$base/rss"
  rm -rf "$home"
}

# The largest resident size in KB of a host that has delivered `count` messages.
delivered_rss() {
  local home="$base/d$1" clock="$base/clock$1" rss="$base/rss$1"
  "$program" --home "$home" init --address ann@example.org >/dev/null
  python3 - "$clock" create <<'PY'
import struct, sys
# 2 Mar 2026 09:00 UTC, in seconds since 2001.
open(sys.argv[1] + ".new", "wb").write(b"DFCLOCK1" + struct.pack("=d", 794134800.0))
import os; os.rename(sys.argv[1] + ".new", sys.argv[1])
PY
  (/usr/bin/time -o "$rss" -f "%M" "$program" --home "$home" --clock "$clock" run --for 1h \
    --no-notify >/dev/null 2>&1 &)
  local sent="$home/Library/Mail/Local/Sent.maildir/cur" done=0 waited
  while ((done < $1)); do
    local now=$((batch < $1 - done ? batch : $1 - done))
    fill "$(outbox "$home")" "$done" "$now" due
    done=$((done + now))
    waited=0
    while (($(find "$sent" -type f | wc -l) < done)); do
      sleep 0.05
      if ((++waited > 1200)); then echo "host_memory.sh: the host stopped delivering" >&2; exit 1; fi
    done
  done
  # The hour is over: the run ends as it would on the real clock.
  python3 - "$clock" <<'PY'
import mmap, struct, sys
with open(sys.argv[1], "r+b") as f:
    m = mmap.mmap(f.fileno(), 16)
    struct.pack_into("=d", m, 8, 794134800.0 + 7200)
PY
  while [[ ! -s "$rss" ]]; do sleep 0.1; done
  tail -1 "$rss"
  rm -rf "$home" "$clock"
}

if [[ "$what" == waiting || "$what" == both ]]; then
  a="$(waiting_rss "$small")" b="$(waiting_rss "$large")"
  printf 'waiting:   %7s KB with %s, %7s KB with %s: %s KB per waiting message\n' "$a" "$small" \
    "$b" "$large" "$(awk -v a="$a" -v b="$b" -v m="$small" -v n="$large" \
      'BEGIN{printf "%.2f", (b - a) / (n - m)}')"
fi
if [[ "$what" == delivered || "$what" == both ]]; then
  a="$(delivered_rss "$few")" b="$(delivered_rss "$many")"
  printf 'delivered: %6.1f MB after %s, %6.1f MB after %s: %s KB per delivered message\n' \
    "$(awk -v a="$a" 'BEGIN{print a / 1024}')" "$few" "$(awk -v b="$b" 'BEGIN{print b / 1024}')" \
    "$many" "$(awk -v a="$a" -v b="$b" -v m="$few" -v n="$many" \
      'BEGIN{printf "%.2f", (b - a) / (n - m)}')"
fi
