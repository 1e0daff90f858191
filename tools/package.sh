#!/usr/bin/env bash
# Builds the Debian package of the game: build/package/package/tumblebrook_<version>_<arch>.deb.
# `tools/package.sh --check` also unpacks it into a temporary folder and plays it from there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: tools/package.sh [--check]" >&2; exit 2 ;;
esac

bash tools/deps.sh --package
build="$root/build/package"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTB_TESTS=OFF -DTB_BENCH=OFF >/dev/null
jobs=$(nproc)
((jobs > 6)) && jobs=6
cmake --build "$build" -j "$jobs"
rm -f "$build"/package/*.deb
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
deb=("$build"/package/*.deb)
[[ -f "${deb[0]}" ]] || { echo "package: cpack made no .deb" >&2; exit 1; }
echo "${deb[0]}"
if $check; then
  bash "$root/tools/package/check.sh" "${deb[0]}"
fi
