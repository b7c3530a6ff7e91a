#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the main job. Until the mail host and
# its command-line program exist, building the platform and the plug-in is the whole job.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [ -x build/default/app/deferro-mail ]; then
  exec build/default/app/deferro-mail demo "$@"
fi
echo "demo: the platform and the plug-in are built; the deferro-mail program comes with the host"
