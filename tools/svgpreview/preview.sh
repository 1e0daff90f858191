#!/bin/sh
# Renders every picture under assets/art through SDL2_image and builds one
# contact sheet per folder, so a look at a handful of PNGs shows whether the
# game will draw the art the way it was meant to be drawn.
#
# usage: tools/svgpreview/preview.sh [art-folder ...]   (default: all folders)
# output: build/svgpreview/png/*.png and build/svgpreview/sheet_<folder>.png
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build/svgpreview"
mkdir -p "$out/png"
cc -O2 -Wall -Wextra -o "$out/svgpreview" "$root/tools/svgpreview/svgpreview.c" \
    $(pkg-config --cflags --libs SDL2_image)

if [ $# -eq 0 ]; then
    set -- $(cd "$root/assets/art" && ls -d */ | tr -d /)
fi
for folder in "$@"; do
    dir="$root/assets/art/$folder"
    [ -d "$dir" ] || { echo "no such art folder: $folder" >&2; exit 1; }
    "$out/svgpreview" "$out/png" "$dir"/*.svg >/dev/null
    # A mid grey behind the tiles makes both white sprites and dark outlines visible.
    montage -label '%t\n%wx%h' -background '#9a9a9a' -geometry '256x256>+6+6' -tile 6x \
        "$out/png/${folder}_"*.png "$out/sheet_$folder.png"
    echo "$out/sheet_$folder.png"
done
python3 "$root/tools/svgpreview/lint.py" "$root/assets/art"
