#!/usr/bin/env python3
"""Checks the game's SVG art against what SDL2_image's rasteriser can draw.

nanosvg drops unsupported elements without a word, so a picture that looks
right in a browser can come out half-empty in the game. This catches the
usual causes before anyone has to spot them by eye, and keeps the art README
honest about each file's size.

usage: lint.py ART_DIR      (exit status 1 if anything is wrong)
"""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

SVG_NS = "{http://www.w3.org/2000/svg}"
# Elements nanosvg ignores entirely; anything drawn with them silently vanishes.
UNDRAWN = {"text", "tspan", "use", "filter", "clipPath", "mask", "pattern", "image",
           "symbol", "foreignObject"}
UNDRAWN_ATTRS = {"filter", "clip-path", "mask"}
README_LINE = re.compile(r"^- `?([\w/]+\.svg)`?\s+(\d+)x(\d+)\b")


def local(tag):
    return tag[len(SVG_NS):] if tag.startswith(SVG_NS) else tag


def bare_fraction(value):
    # "0" means the same in every unit; any other bare number is read as
    # user-space pixels, which squeezes the gradient into a hairline.
    if value is None or value.strip().endswith("%"):
        return False
    try:
        return float(value) != 0.0
    except ValueError:
        return True


def check_file(path):
    problems = []
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as err:
        return [f"not well-formed XML: {err}"], None
    if local(root.tag) != "svg":
        return ["root element is not <svg>"], None
    w, h, vb = root.get("width"), root.get("height"), root.get("viewBox")
    size = None
    if not (w and h and vb and w.isdigit() and h.isdigit()):
        problems.append("width, height and viewBox must all be set in whole pixels")
    else:
        size = (int(w), int(h))
        if vb.replace(",", " ").split() != ["0", "0", w, h]:
            problems.append(f"viewBox {vb!r} does not match {w}x{h}")
    for el in root.iter():
        name = local(el.tag)
        if name in UNDRAWN:
            problems.append(f"<{name}> is not drawn by the game's rasteriser")
        for attr in UNDRAWN_ATTRS & set(el.attrib):
            problems.append(f"{attr}= on <{name}> is not drawn")
        cls = el.get("class")
        if cls and len(cls.split()) > 1:
            problems.append(f"class={cls!r}: only a single class name is understood")
        if name == "linearGradient" and el.get("gradientUnits") != "userSpaceOnUse":
            for coord in ("x1", "y1", "x2", "y2"):
                if bare_fraction(el.get(coord)):
                    problems.append(f"linearGradient {el.get('id')}: {coord}={el.get(coord)!r}"
                                    " needs % or gradientUnits=\"userSpaceOnUse\"")
    return problems, size


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    art = Path(sys.argv[1])
    failed = False
    sizes = {}
    for path in sorted(art.rglob("*.svg")):
        rel = path.relative_to(art).as_posix()
        problems, size = check_file(path)
        sizes[rel] = size
        for p in problems:
            print(f"{rel}: {p}")
            failed = True

    readme = art / "README.md"
    if readme.exists():
        listed = {}
        for line in readme.read_text(encoding="utf-8").splitlines():
            m = README_LINE.match(line.strip())
            if m:
                listed[m.group(1)] = (int(m.group(2)), int(m.group(3)))
        for rel, size in listed.items():
            if rel not in sizes:
                print(f"README.md lists {rel}, which does not exist")
                failed = True
            elif sizes[rel] and sizes[rel] != size:
                print(f"README.md says {rel} is {size[0]}x{size[1]}, file is "
                      f"{sizes[rel][0]}x{sizes[rel][1]}")
                failed = True
        for rel in sizes:
            if rel not in listed:
                print(f"{rel} is missing from README.md")
                failed = True
    print(f"{len(sizes)} pictures checked, {'problems found' if failed else 'all fine'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
