#!/usr/bin/env bash
# Makes the pictures in docs/images from a fresh mail home on a virtual clock: a compose window
# filled in (reopened on a draft), the schedule dialog in English and German and with its
# calendar open, Send's question for a scheduled message, and the Outbox's list and viewer with
# a message scheduled through the dialog. Run after a build.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/default/app/deferro-mail
images=docs/images
now=2026-03-02T09:00:00Z
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export DEFERRO_OFFLINE=1

mail() { "$program" --home "$scratch/home" --host-version 8 --now "$now" --tz Europe/Berlin \
  --locale en_US "$@"; }

mail init --address ada@example.com >/dev/null
draft=$(mail compose --to "Bob <bob@example.org>" --to carol@example.net --cc dan@example.com \
  --subject "Lunch on Thursday?" \
  --body $'Bob, Carol,\n\nshall we have lunch on Thursday? The new place by the river opens at noon.\n\nAda' \
  --draft | sed -n 's/^saved as a draft: //p')
mail compose --to "Bob <bob@example.org>" --subject "The minutes, a little later" \
  --body "Bob, here are the minutes of this morning's meeting." --later today:14:30 >/dev/null
mkdir -p "$images"
mail screenshot compose --id "$draft" --out "$images/compose.png" --scale 2
for kind in dialog update-dialog list viewer; do
  mail screenshot "$kind" --out "$images/$kind.png" --scale 2
done
mail screenshot dialog --popover --out "$images/dialog-calendar.png" --scale 2
mail --lang de screenshot dialog --out "$images/dialog-de.png" --scale 2
