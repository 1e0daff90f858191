#!/usr/bin/env bash
# Builds the Debian package of the game: build/package/package/tumblebrook_<version>_<arch>.deb.
# `tools/package.sh --check` also runs Debian's own checkers on it (lintian, appstreamcli,
# desktop-file-validate) and plays the unpacked game from a folder of its own; any complaint
# fails the check.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

usage() {
  cat <<'EOF'
usage: tools/package.sh [--check] [--store-host HOST]
  --check            check the package with lintian, appstreamcli and a playthrough
  --store-host HOST  the store the game's store buttons lead to (none by default: the game
                     then tells the grown-up there is no store page)
EOF
}

check=false
store_host=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --check) check=true ;;
    --store-host)
      [[ $# -ge 2 ]] || { echo "tools/package.sh: --store-host needs a host name" >&2; usage >&2; exit 2; }
      store_host="$2"
      shift
      ;;
    --help | -h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
  shift
done

bash tools/deps.sh --package
build="$root/build/package"

# The hardening Debian builds its own packages with (stack protector, fortified functions,
# format checks, read-only relocations bound at start, position-independent code), as
# dpkg-buildflags gives them for this machine.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

# The flags and the store host are given every time, so no earlier configuration lingers.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTB_TESTS=OFF -DTB_BENCH=OFF \
  -DTB_DEBIAN=ON -DCMAKE_INSTALL_PREFIX=/usr -DTB_STORE_HOST="$store_host" \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
jobs=$(nproc)
((jobs > 4)) && jobs=4
cmake --build "$build" -j "$jobs"
rm -f "$build"/package/*.deb
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
deb=("$build"/package/*.deb)
[[ -f "${deb[0]}" ]] || { echo "package: cpack made no .deb" >&2; exit 1; }
echo "${deb[0]}"
if $check; then
  bash "$root/tools/package/check.sh" "${deb[0]}"
fi
