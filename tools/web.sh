#!/usr/bin/env bash
# Builds the game for the browser into build/web/: the page, its script and WebAssembly, the
# packed assets, the web app manifest, icons and the service worker. With --serve it then serves
# that folder on a local port, for a browser on this machine or on the same network.
#
# Everything comes from Debian: the emscripten package, and the libraries built from Debian's
# source packages once into the user's cache folder (keyed by their versions), so later builds
# skip that step. Emscripten's own ports download from elsewhere, so they are never used.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

usage() {
  cat <<'EOF'
usage: tools/web.sh [--serve] [--port N] [--bind ADDRESS] [--store-host HOST]
  (no option)      build build/web/
  --serve          build, then serve build/web/ over HTTP (default port 8080, all addresses)
  --port N         the port to serve on
  --bind ADDRESS   the address to serve on (127.0.0.1 keeps it to this machine)
  --store-host HOST  the store the game's store buttons lead to (none by default)
  --help           show this help
Environment: TB_WEB_JOBS (parallel jobs, default: the number of cores), TB_WEB_PIN (space-separated
PACKAGE=VERSION: build that source package at that version only, e.g. expat=2.5.0-1+deb12u2).
EOF
}

serve=false
port=8080
bind=0.0.0.0
store_host=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --serve) serve=true ;;
    --port)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ && "$2" -ge 1 && "$2" -le 65535 ]] ||
        { echo "tools/web.sh: --port needs a port number" >&2; usage >&2; exit 2; }
      port="$2"
      shift
      ;;
    --bind)
      [[ $# -ge 2 && "$2" =~ ^[0-9a-fA-F.:]+$ ]] ||
        { echo "tools/web.sh: --bind needs an IP address" >&2; usage >&2; exit 2; }
      bind="$2"
      shift
      ;;
    --store-host)
      [[ $# -ge 2 ]] || { echo "tools/web.sh: --store-host needs a host name" >&2; usage >&2; exit 2; }
      store_host="$2"
      shift
      ;;
    --help | -h) usage; exit 0 ;;
    *) echo "tools/web.sh: unknown argument \"$1\"" >&2; usage >&2; exit 2 ;;
  esac
  shift
done

# --- Debian packages -------------------------------------------------------------------------
bash tools/deps.sh --web

# --- the emscripten configuration --------------------------------------------------------------
# Debian's emscripten ships a frozen, read-only cache of its system libraries. A copy of its
# configuration points at a writable copy of that cache, so the variants this build needs (with
# exceptions) can be added to it.
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}"
[[ "$cache_root" == /* ]] || cache_root="$HOME/.cache"
cache_root="$cache_root/tumblebrook/web"
em_version="$(dpkg-query -W -f='${Version}' emscripten)"
em_dir="$cache_root/emscripten-$em_version"
mkdir -p "$cache_root"
export NODE_PATH=/usr/share/nodejs
export EM_CONFIG="$em_dir/config"
(
  flock 9
  if [[ ! -f "$EM_CONFIG" ]]; then
    rm -rf "$em_dir.new"
    mkdir -p "$em_dir.new"
    cp -a /usr/share/emscripten/cache "$em_dir.new/cache"
    sed -e '/^FROZEN_CACHE/d' -e '/^CACHE *=/d' /usr/share/emscripten/.emscripten >"$em_dir.new/config"
    printf "\nFROZEN_CACHE = False\nCACHE = '%s'\n" "$em_dir/cache" >>"$em_dir.new/config"
    rm -rf "$em_dir"
    mv "$em_dir.new" "$em_dir"
  fi
) 9>"$cache_root/.emscripten.lock"

# --- the libraries, from Debian's source packages ----------------------------------------------
# apt-get source needs a deb-src entry; one is added for the suites already in use.
src_list=/etc/apt/sources.list.d/tumblebrook-web-src.list
source_versions() { # every version of a source package apt knows, newest first (Debian's order)
  local -a vs
  local i j t
  mapfile -t vs < <(apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
  for ((i = 1; i < ${#vs[@]}; i++)); do
    for ((j = i; j > 0; j--)); do
      dpkg --compare-versions "${vs[j]}" gt "${vs[j - 1]}" || break
      t="${vs[j]}" && vs[j]="${vs[j - 1]}" && vs[j - 1]="$t"
    done
  done
  [[ ${#vs[@]} -eq 0 ]] || printf '%s\n' "${vs[@]}"
}
if [[ -z "$(source_versions libsdl2)" ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "apt has no source packages. As root, this script adds $src_list and runs apt-get update." >&2
    exit 1
  fi
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  signed=""
  [[ -f "$keyring" ]] && signed="[signed-by=$keyring] "
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    sort -u | while read -r uri release component; do
      [[ -n "$codename" && "$release" == "$codename"* ]] &&
        echo "deb-src ${signed}$uri $release $component"
    done >"$src_list.new"
  [[ -s "$src_list.new" ]] ||
    { rm -f "$src_list.new"; echo "tools/web.sh: no Debian $codename entry in apt's sources" >&2; exit 1; }
  mv "$src_list.new" "$src_list"
  apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
# The sources are kept (as apt fetched them, checked against the archive's sums) in the cache,
# so a later build needs no download.
sources_dir="$cache_root/sources"
mkdir -p "$sources_dir"
chmod 0777 "$sources_dir" 2>/dev/null || true  # apt downloads as its own user where it can
fetch_source() { # PACKAGE VERSION -> its .dsc in $sources_dir, fetched once
  local dsc="$sources_dir/$1_${2#*:}.dsc"
  [[ -f "$dsc" ]] || (cd "$sources_dir" && apt-get source --download-only -qq "$1=$2" >/dev/null 2>&1) ||
    return 1
  [[ -f "$dsc" ]] && echo "$dsc"
}

# Each library is built once into a folder of its own, named by what went into it: the
# emscripten version, the recipe, the source package's version and the folders of the libraries
# it builds against. The newest version the archive offers is tried first; one that cannot be
# fetched (a mirror may list a security update whose source it does not carry) or does not build
# is said in one line, and the next version is tried. A version that did not build is remembered
# under the same name, so later builds go straight to the one that does.
recipe="$(sha256sum tools/web-libs.sh | cut -c1-16)"
jobs="${TB_WEB_JOBS:-$(nproc)}"
export TB_WEB_JOBS="$jobs"
declare -A built # library -> its folder
build_library() { # LIBRARY PACKAGE DEPENDENCY-LIBRARY...
  local library="$1" package="$2"
  shift 2
  local -a dep_dirs=()
  local d v dsc key dir why failed=""
  for d in "$@"; do dep_dirs+=("${built[$d]}"); done
  local versions pin
  versions="$(source_versions "$package")"
  for pin in ${TB_WEB_PIN:-}; do
    [[ "${pin%%=*}" == "$package" ]] && versions="${pin#*=}"
  done
  [[ -n "$versions" ]] || { echo "tools/web.sh: the archive offers no source package $package" >&2; exit 1; }
  for v in $versions; do
    key="$(printf '%s\n' "emscripten=$em_version" "recipe=$recipe" "$package=$v" "${dep_dirs[@]}" |
      sha256sum | cut -c1-16)"
    dir="$cache_root/lib-$library-${v#*:}-$key"
    if [[ ! -f "$dir/.complete" && ! -f "$dir.failed" ]]; then
      if ! dsc="$(fetch_source "$package" "$v")"; then
        failed+="$v cannot be fetched; "
        continue
      fi
      echo "web libraries: building $library from $package $v" >&2
      rm -rf "$dir"
      if why="$(bash tools/web-libs.sh "$library" "$dsc" "$dir" "${dep_dirs[@]}")"; then
        touch "$dir/.complete"
      else
        rm -rf "$dir"
        printf '%s\n' "${why:-error: (no message)}" >"$dir.failed"
      fi
    fi
    if [[ -f "$dir/.complete" ]]; then
      [[ -z "$failed" ]] || echo "web libraries: $package $v used, an older version: ${failed%; }" >&2
      built[$library]="$dir"
      pinned+=("$package=$v")
      return 0
    fi
    why="$(cat "$dir.failed")"
    failed+="$v does not build: ${why#error: } (kept in $dir.failed: delete it to try again); "
  done
  echo "tools/web.sh: no version of the source package $package builds:" >&2
  printf '%s' "$failed" | sed 's/; /\n/g' | sed 's/^/  /' >&2
  echo >&2
  exit 1
}
pinned=()
# One build of the libraries at a time on this machine; the lock goes with the process.
exec 9>"$cache_root/.libs.lock"
flock 9
build_library SDL2 libsdl2
build_library SDL2_image libsdl2-image SDL2
build_library SDL2_mixer libsdl2-mixer SDL2
build_library zlib zlib
build_library freetype freetype zlib
build_library SDL2_ttf libsdl2-ttf SDL2 freetype zlib
build_library box2d box2d
build_library expat expat
headers_key="$(for pkg in nlohmann-json3-dev libtweeny-dev; do
  echo "$pkg=$(dpkg-query -W -f='${Version}' "$pkg")"
done | sha256sum | cut -c1-16)"
headers="$cache_root/headers-$headers_key"
if [[ ! -f "$headers/.complete" ]]; then
  rm -rf "$headers"
  bash tools/web-libs.sh headers "$headers"
  touch "$headers/.complete"
fi
flock -u 9
exec 9>&-
prefixes="$headers"
for library in SDL2 SDL2_image SDL2_mixer zlib freetype SDL2_ttf box2d expat; do
  prefixes+=";${built[$library]}"
done
echo "web libraries: ${pinned[*]}" >&2

# --- the game ----------------------------------------------------------------------------------
build_dir="$root/build/web-cmake"
site="$root/build/web"
# A build folder made against other libraries starts afresh: CMake remembers where it found them.
if [[ -f "$build_dir/CMakeCache.txt" && "$(cat "$build_dir/.libraries" 2>/dev/null)" != "$prefixes" ]]; then
  rm -rf "$build_dir"
fi
mkdir -p "$build_dir"
echo "$prefixes" >"$build_dir/.libraries"
# Optimised for size: a fifth less to download than -O3, and no slower to a frame here. The store
# host is given every time, so a build without --store-host never keeps an earlier one's.
emcmake cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_FIND_ROOT_PATH="$prefixes" -DTB_STORE_HOST="$store_host" \
  >"$build_dir/configure.log" 2>&1 ||
  { cat "$build_dir/configure.log" >&2; exit 1; }
cmake --build "$build_dir" -j "$jobs" --target tumblebrook

# --- the page ----------------------------------------------------------------------------------
build_id="$(python3 tools/web-site.py "$build_dir" web dist/com.wexlorin.tumblebrook.svg assets "$site")"

wasm_bytes=$(stat -c %s "$site/tumblebrook.$build_id.wasm")
packs_bytes=$(cat "$site"/assets-*."$build_id".pack | wc -c)
total_bytes=$(find "$site" -maxdepth 1 -type f ! -name '*.gz' ! -name '*.br' -printf '%s\n' | awk '{ n += $1 } END { print n }')
echo "build/web/: build $build_id, ${total_bytes} bytes in all (wasm ${wasm_bytes}, assets ${packs_bytes})" >&2

if $serve; then
  exec python3 tools/web-serve.py "$site" --port "$port" --bind "$bind"
fi
