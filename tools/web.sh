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
sources=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype zlib box2d expat)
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
# so a later build needs no download. The newest version that the archive can hand out is
# taken: a mirror may list a security update whose source it does not carry.
sources_dir="$cache_root/sources"
mkdir -p "$sources_dir"
chmod 0777 "$sources_dir" 2>/dev/null || true  # apt downloads as its own user where it can
fetch_source() { # PACKAGE -> the version kept in $sources_dir
  local v
  for v in $(source_versions "$1"); do
    if [[ -f "$sources_dir/$1_${v#*:}.dsc" ]] ||
      (cd "$sources_dir" && apt-get source --download-only -qq "$1=$v" >/dev/null 2>&1); then
      echo "$v"
      return 0
    fi
  done
  return 1
}
pinned=()
for s in "${sources[@]}"; do
  v="$(fetch_source "$s")" || { echo "tools/web.sh: cannot fetch the source package $s" >&2; exit 1; }
  pinned+=("$s=$v")
done
key_text="emscripten=$em_version ${pinned[*]}"
for pkg in nlohmann-json3-dev libtweeny-dev; do
  key_text+=" $pkg=$(dpkg-query -W -f='${Version}' "$pkg")"
done
key_text+=" recipe=$(sha256sum tools/web-libs.sh | cut -c1-16)"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache_root/libs-$key"
(
  flock 9
  if [[ ! -f "$prefix/.complete" ]]; then
    echo "web libraries: building once for $key_text" >&2
    # Built in place (CMake files may name the prefix); the mark is written last, so a build
    # that was cut short is made again.
    rm -rf "$prefix"
    bash tools/web-libs.sh "$prefix" "$sources_dir" "${pinned[@]}"
    printf '%s\n' "$key_text" >"$prefix/.complete"
  fi
) 9>"$cache_root/.libs.lock"

echo "web libraries: $prefix" >&2

# --- the game ----------------------------------------------------------------------------------
build_dir="$root/build/web-cmake"
site="$root/build/web"
# A build folder made against other libraries starts afresh: CMake remembers where it found them.
if [[ -f "$build_dir/CMakeCache.txt" && "$(cat "$build_dir/.libraries" 2>/dev/null)" != "$prefix" ]]; then
  rm -rf "$build_dir"
fi
mkdir -p "$build_dir"
echo "$prefix" >"$build_dir/.libraries"
# Optimised for size: a fifth less to download than -O3, and no slower to a frame here. The store
# host is given every time, so a build without --store-host never keeps an earlier one's.
emcmake cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DTB_STORE_HOST="$store_host" \
  >"$build_dir/configure.log" 2>&1 ||
  { cat "$build_dir/configure.log" >&2; exit 1; }
cmake --build "$build_dir" -j "${TB_WEB_JOBS:-6}" --target tumblebrook

# --- the page ----------------------------------------------------------------------------------
build_id="$(python3 tools/web-site.py "$build_dir" web dist/com.wexlorin.tumblebrook.svg "$site")"

wasm_bytes=$(stat -c %s "$site/tumblebrook.$build_id.wasm")
data_bytes=$(stat -c %s "$site/tumblebrook.$build_id.data")
total_bytes=$(du -cb "$site"/* | tail -n 1 | cut -f1)
echo "build/web/: build $build_id, ${total_bytes} bytes in all (wasm ${wasm_bytes}, assets ${data_bytes})" >&2

if $serve; then
  exec python3 tools/web-serve.py "$site" --port "$port" --bind "$bind"
fi
