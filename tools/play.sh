#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (e.g. --windowed).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tumblebrook
exec ./build/release/tumblebrook "$@"
