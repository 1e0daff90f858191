#!/usr/bin/env bash
# Checks that every include in src/ points down the layers, never up:
#   engine  <- platform <- shell <- toolkit <- menus, levels <- src/ itself (the program)
# menus and levels stand side by side and never include each other. Inside the engine and the
# platform the folders are layered too, in the order listed below; a file directly in src/engine
# (the engine's public face and its one-place registrations) sits above all of them.
# Prints each include that points up as `file:line: includes "header" (why)` and exits 1 if any.
# `tools/check-layers.sh DIR` checks DIR instead of this checkout's src/ (the tests use it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="${1:-$root/src}"

# Low to high.
engine_folders=(core scene input physics motion save script)
platform_folders=(signals render audio ads links window script session web)
declare -A layer_rank=([engine]=0 [platform]=1 [shell]=2 [toolkit]=3 [menus]=4 [levels]=4 [program]=5)

# "layer folder-rank" of a path relative to src/.
place() {
    local path="$1" layer folder i
    case "$path" in
        */*) layer="${path%%/*}" ;;
        *) echo "program 0"; return ;;
    esac
    local rest="${path#*/}"
    if [[ "$rest" == */* ]]; then folder="${rest%%/*}"; else folder=""; fi
    local folders=("${engine_folders[@]}")
    [[ "$layer" == platform ]] && folders=("${platform_folders[@]}")
    if [[ "$layer" == engine || "$layer" == platform ]]; then
        [[ -z "$folder" ]] && { echo "$layer 99"; return; }
        for i in "${!folders[@]}"; do
            [[ "${folders[$i]}" == "$folder" ]] && { echo "$layer $i"; return; }
        done
        echo "$layer unknown"
        return
    fi
    echo "$layer 0"
}

problems=0
while IFS= read -r -d '' file; do
    rel="${file#"$src"/}"
    read -r from_layer from_folder < <(place "$rel")
    if [[ -z "${layer_rank[$from_layer]+x}" || "$from_folder" == unknown ]]; then
        echo "$rel: not in a known layer or folder (add it to tools/check-layers.sh)"
        problems=$((problems + 1))
        continue
    fi
    while IFS=: read -r line header; do
        header="${header#*\"}"
        header="${header%%\"*}"
        # Only the project's own headers, named from src/ or from the including file's folder;
        # the rest are the libraries'.
        target="$header"
        if [[ ! -e "$src/$target" ]]; then
            [[ -e "$(dirname "$file")/$header" ]] || continue
            target="$(realpath -m --relative-to="$src" "$(dirname "$file")/$header")"
        fi
        read -r to_layer to_folder < <(place "$target")
        why=""
        if ((layer_rank[$to_layer] > layer_rank[$from_layer])); then
            why="$from_layer is below $to_layer"
        elif ((layer_rank[$to_layer] == layer_rank[$from_layer])) && [[ "$to_layer" != "$from_layer" ]]; then
            why="$from_layer and $to_layer stand side by side"
        elif [[ "$to_layer" == "$from_layer" && "$to_folder" != unknown ]] && ((to_folder > from_folder)); then
            why="a folder of $from_layer includes one above it"
        fi
        if [[ -n "$why" ]]; then
            echo "$rel:$line: includes \"$header\" ($why)"
            problems=$((problems + 1))
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if ((problems > 0)); then
    echo "$problems include(s) point up the layers"
    exit 1
fi
