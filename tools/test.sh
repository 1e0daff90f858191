#!/usr/bin/env bash
# Sets up, builds and runs every test. `tools/test.sh sanitize` uses the sanitizer build,
# `tools/test.sh clang` the clang build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
preset="${1:-ci}"
if [[ "$preset" == clang ]]; then bash tools/deps.sh --with-clang; else bash tools/deps.sh; fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
