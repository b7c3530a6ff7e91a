#!/usr/bin/env bash
# Makes the pictures in docs/images from a fresh mail home on a virtual clock: the compose
# window, the schedule dialog and Send's question for a scheduled message, and the Outbox's
# list and viewer with a message scheduled through the dialog. Run after a build.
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
mail compose --to "Bob <bob@example.org>" --subject "The minutes, a little later" \
  --body "Bob, here are the minutes of this morning's meeting." --later today:14:30 >/dev/null
mkdir -p "$images"
for kind in compose dialog update-dialog list viewer; do
  mail screenshot "$kind" --out "$images/$kind.png" --scale 2
done
