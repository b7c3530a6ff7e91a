#!/usr/bin/env bash
# Installs what is missing, builds the given preset (default: "default") and runs its tests. Any
# further arguments go to ctest, to run part of the suite: -L app_tests, -R 'HomeLock'.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
./scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" "$@"
