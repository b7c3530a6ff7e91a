#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the main job: deferro-mail demo, the
# whole path of one scheduled message in a fresh mail home on a virtual clock.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec build/default/app/deferro-mail demo "$@"
