#!/usr/bin/env python3
"""Puts the browser build's site together: the page, the game's script, WebAssembly and packed
assets, the manifest, the icons and the service worker, into one folder.

    tools/web-site.py PROGRAM-FOLDER PAGE-FOLDER ICON OUT-FOLDER [--build-id ID]

PROGRAM-FOLDER holds tumblebrook.js, .wasm and .data as the compiler made them; PAGE-FOLDER is
web/ of the source tree; ICON is the game's icon (the one desktops show). Launchers that cut
icons into their own shape, and the home screen of a tablet, get the full-bleed picture in
PAGE-FOLDER instead, whose house stays inside the middle 80%. Every file of the game and the page's script carries the build's id
in its name (tumblebrook.<id>.wasm), so two builds never share a name and a page of one build can
never load a file of another, whichever build the offline copy holds at that moment. The
entry points keep their names: index.html, manifest.webmanifest, the icons and sw.js. The id is
made from the contents unless given (the browser test gives one to make a "next" build).

The folder is written beside OUT-FOLDER and swapped in whole, so a server never serves half a
build.
"""
import argparse
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys
import time

PROGRAM = ("tumblebrook.js", "tumblebrook.wasm", "tumblebrook.data")
# (source, size, name): the game's icon where a browser shows it as it is, the full-bleed one
# where the device cuts its own shape.
ICONS = (("icon", 192, "icon-192.png"), ("icon", 512, "icon-512.png"),
         ("maskable", 512, "icon-maskable-512.png"), ("maskable", 180, "icon-180.png"))


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", type=pathlib.Path)
    parser.add_argument("page", type=pathlib.Path)
    parser.add_argument("icon", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--build-id", help="the build's id (default: from the contents)")
    args = parser.parse_args()

    program = {name: (args.program / name).read_bytes() for name in PROGRAM}
    page_files = {name: (args.page / name).read_bytes()
                  for name in ("index.html", "page.js", "sw.js", "manifest.webmanifest")}
    icons = {"icon": args.icon, "maskable": args.page / "icon-maskable.svg"}
    page_files.update({f"{kind}.svg": path.read_bytes() for kind, path in icons.items()})
    build = args.build_id or sha256(b"".join(
        sha256(data).encode() for _, data in sorted({**program, **page_files}.items())))[:12]
    if not build.isalnum():
        print(f"web-site: the build id must be letters and digits, not {build!r}", file=sys.stderr)
        return 2

    out = args.out
    staging = out.with_name(out.name + ".new")
    shutil.rmtree(staging, ignore_errors=True)
    staging.mkdir(parents=True)

    def put(name, data):
        (staging / name).write_bytes(data)

    for name, data in program.items():
        put(name.replace("tumblebrook.", f"tumblebrook.{build}.", 1), data)
    put(f"page.{build}.js", page_files["page.js"].replace(b"@BUILD@", build.encode()))
    put("index.html", page_files["index.html"].replace(b"@BUILD@", build.encode()))
    put("manifest.webmanifest", page_files["manifest.webmanifest"])
    put("icon.svg", page_files["icon.svg"])
    for kind, size, name in ICONS:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), str(icons[kind]),
                        "-o", str(staging / name)], check=True)

    # The service worker keeps exactly these files, each checked against its sum. Builds are
    # told apart by their ids and put in order by the time they were made.
    sums = [[p.name, sha256(p.read_bytes())] for p in sorted(staging.iterdir())]
    sw = page_files["sw.js"].decode()
    sw = sw.replace("@BUILD@", build).replace("@MADE@", str(int(time.time())))
    sw = sw.replace("@FILES@", json.dumps(sums, indent=1))
    put("sw.js", sw.encode())

    old = out.with_name(out.name + ".old")
    shutil.rmtree(old, ignore_errors=True)
    if out.exists():
        out.rename(old)
    staging.rename(out)
    shutil.rmtree(old, ignore_errors=True)
    print(build)
    return 0


if __name__ == "__main__":
    sys.exit(main())
