#!/usr/bin/env python3
"""Puts the browser build's site together: the page, the game's script and WebAssembly, the
assets in packs, the manifest, the icons and the service worker, into one folder.

    tools/web-site.py PROGRAM-FOLDER PAGE-FOLDER ICON ASSETS-FOLDER OUT-FOLDER [--build-id ID]

PROGRAM-FOLDER holds tumblebrook.js and .wasm as the compiler made them; PAGE-FOLDER is web/ of
the source tree; ICON is the game's icon (the one desktops show); ASSETS-FOLDER is assets/.
Launchers that cut icons into their own shape, and the home screen of a tablet, get the
full-bleed picture in PAGE-FOLDER instead, whose house stays inside the middle 80%. Every file of
the game and the page's script carries the build's id in its name (tumblebrook.<id>.wasm), so
two builds never share a name and a page of one build can never load a file of another,
whichever build the offline copy holds at that moment. The entry points keep their names:
index.html, manifest.webmanifest, the icons and sw.js. The id is made from the contents unless
given (the browser test gives one to make a "next" build).

The assets travel in packs, one file each, so that the page starts with only what its first
screen shows: the "menu" pack (the start scene, the launch screen's pictures, the font) is
fetched before the game starts; the "start" pack (every sound the start scene and the launch
screen name: none can play before the first touch anyway) right after the first frame; then
the "shared" pack (what several other screens name) and one pack per other screen, with
whatever that screen names that no earlier pack holds. What a
screen names is found in the scene data: every string that is the path of an asset file,
followed through the templates and animation clips it names, but not into the other screens
that the start scene lists. The page is told, per screen, which packs it needs.

Every file is also written compressed (.gz, and .br where Debian's brotli is installed), for a
server that sends what the browser accepts (tools/web-serve.py).

The folder is written beside OUT-FOLDER and swapped in whole, so a server never serves half a
build.
"""
import argparse
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys
import time

PROGRAM = ("tumblebrook.js", "tumblebrook.wasm")
# (source, size, name): the game's icon where a browser shows it as it is, the full-bleed one
# where the device cuts its own shape.
ICONS = (("icon", 192, "icon-192.png"), ("icon", 512, "icon-512.png"),
         ("maskable", 512, "icon-maskable-512.png"), ("maskable", 180, "icon-180.png"))

START_SCENE = "scenes/start.json"
# The screen the navigator shows first (the start scene's launchScene).
LAUNCH_SCREEN = "scenes/mainMenu.json"
# Files the engine uses where the scene data names none (a field's default): the text font and
# the particles' picture. They travel with the first screen.
ENGINE_DEFAULTS = ("fonts/default.ttf", "art/common/sparkle.svg")
SOUNDS = (".ogg", ".wav")
# The font is cut down to the letters a page in the game's language can show; every text the
# scene data holds is checked against it.
FONT_LETTERS = "U+0020-007E,U+00A0-00FF,U+2018-201F,U+2026"
FONT_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2018, 0x201F), (0x2026, 0x2026)]


def sha256(data):
    return hashlib.sha256(data).hexdigest()


# Scene files allow // and /* */ comments outside strings.
_TOKENS = re.compile(r'"(?:[^"\\]|\\.)*"|//[^\n]*|/\*.*?\*/', re.S)


def read_scene(path):
    text = path.read_text(encoding="utf-8")
    return json.loads(_TOKENS.sub(lambda m: m.group(0) if m.group(0)[0] == '"' else " ", text))


def strings(value, key=None):
    """Every (key, string) in a JSON value, depth first in document order."""
    if isinstance(value, str):
        yield key, value
    elif isinstance(value, list):
        for v in value:
            yield from strings(v, key)
    elif isinstance(value, dict):
        for k, v in value.items():
            yield from strings(v, k)


class Assets:
    def __init__(self, folder):
        self.folder = folder
        self.files = sorted(str(p.relative_to(folder)) for p in folder.rglob("*")
                            if p.is_file() and p.suffix != ".md")
        self._named = {}

    def named(self, rel):
        """The asset files a JSON file names, in order (templates as "@scenes/x.json")."""
        if rel not in self._named:
            out = []
            for _, s in strings(read_scene(self.folder / rel)):
                s = s[1:] if s.startswith("@") else s
                if s not in out and (self.folder / s).is_file():
                    out.append(s)
            self._named[rel] = out
        return self._named[rel]

    def needs(self, rel, stop=()):
        """A file and everything it names, through templates and clips, but not past `stop`."""
        seen, todo = [], [rel]
        while todo:
            r = todo.pop(0)
            if r in seen:
                continue
            seen.append(r)
            if r.endswith(".json"):
                todo += [n for n in self.named(r) if n not in stop]
        return seen

    def texts(self):
        for rel in self.files:
            if rel.startswith("scenes/") and rel.endswith(".json"):
                for key, s in strings(read_scene(self.folder / rel)):
                    if key == "text":
                        yield rel, s


def plan_packs(assets):
    """[(pack name, [files])] in the order the page fetches them, and {screen: [pack names]}."""
    screens = [n for n in assets.named(START_SCENE) if n.startswith("scenes/")]
    if LAUNCH_SCREEN not in screens:
        raise SystemExit(f"web-site: {START_SCENE} does not name {LAUNCH_SCREEN}")
    first = assets.needs(START_SCENE, stop=screens) + assets.needs(LAUNCH_SCREEN)
    owner = {}
    packs = [("menu", []), ("start", [])]
    for f in first + [d for d in ENGINE_DEFAULTS if d in assets.files]:
        if f not in owner:
            owner[f] = "start" if f.endswith(SOUNDS) else "menu"
    # Files no screen names (the font's licence, say) go with the first screen too.
    named_anywhere = set(first)
    for s in screens:
        named_anywhere.update(assets.needs(s))
    for f in assets.files:
        if f not in named_anywhere and f not in owner:
            owner[f] = "menu"
    # What two or more other screens name (the level frame's buttons, say) travels once, in a
    # pack of its own before theirs.
    others = [s for s in screens if s != LAUNCH_SCREEN]
    users = {}
    for s in others:
        for f in assets.needs(s):
            if f not in owner:
                users.setdefault(f, set()).add(s)
    packs.append(("shared", []))
    for f, who in users.items():
        if len(who) > 1:
            owner[f] = "shared"
    needed = {LAUNCH_SCREEN: ["menu"]}
    order = ["menu", "start", "shared"]
    for s in others:
        name = pathlib.PurePosixPath(s).stem
        files = assets.needs(s)
        for f in files:
            owner.setdefault(f, name)
        packs.append((name, []))
        order.append(name)
        needed[s] = ["start"] + sorted({owner[f] for f in files} - {"start", "menu"}, key=order.index)
    by_name = dict(packs)
    for f in assets.files:
        by_name[owner[f]].append(f)
    kept = [(n, fs) for n, fs in packs if fs]
    return kept, {s: [n for n in ns if by_name[n]] for s, ns in needed.items()}


def font_subset(font, texts):
    """The font cut down to FONT_LETTERS, or an error naming a text it cannot show."""
    for rel, text in texts:
        for ch in text:
            if not any(lo <= ord(ch) <= hi for lo, hi in FONT_RANGES):
                raise SystemExit(f"web-site: {rel}: the text {text!r} has {ch!r}, which the page's "
                                 "font leaves out (FONT_LETTERS in tools/web-site.py)")
    out = font.with_name(font.name + ".subset")
    try:
        subprocess.run(["pyftsubset", str(font), f"--unicodes={FONT_LETTERS}",
                        f"--output-file={out}"], check=True, capture_output=True)
    except (OSError, subprocess.CalledProcessError) as e:
        raise SystemExit(f"web-site: cannot cut the font down with pyftsubset: {e}")
    data = out.read_bytes()
    out.unlink()
    return data


def compressed(staging, names):
    """A .gz (and .br, with Debian's brotli) beside each file, for servers that send them."""
    brotli = shutil.which("brotli")
    for name in names:
        path = staging / name
        data = path.read_bytes()
        (staging / (name + ".gz")).write_bytes(gzip.compress(data, 9, mtime=0))
        if brotli:
            subprocess.run([brotli, "-q", "11", "-f", "-o", str(staging / (name + ".br")), str(path)],
                           check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", type=pathlib.Path)
    parser.add_argument("page", type=pathlib.Path)
    parser.add_argument("icon", type=pathlib.Path)
    parser.add_argument("assets", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--build-id", help="the build's id (default: from the contents)")
    args = parser.parse_args()

    assets = Assets(args.assets)
    plan, needed = plan_packs(assets)
    contents = {f: (args.assets / f).read_bytes() for f in assets.files}
    for f in ENGINE_DEFAULTS:
        if f.startswith("fonts/") and f in contents:
            contents[f] = font_subset(args.assets / f, assets.texts())
    pack_data = {name: b"".join(contents[f] for f in files) for name, files in plan}

    program = {name: (args.program / name).read_bytes() for name in PROGRAM}
    page_files = {name: (args.page / name).read_bytes()
                  for name in ("index.html", "page.js", "sw.js", "manifest.webmanifest",
                               "turn.svg")}
    icons = {"icon": args.icon, "maskable": args.page / "icon-maskable.svg"}
    page_files.update({f"{kind}.svg": path.read_bytes() for kind, path in icons.items()})
    build = args.build_id or sha256(b"".join(
        sha256(data).encode()
        for _, data in sorted({**program, **page_files, **pack_data}.items())))[:12]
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
    packs = []
    for name, files in plan:
        file = f"assets-{name}.{build}.pack"
        put(file, pack_data[name])
        packs.append({"name": name, "file": file, "bytes": len(pack_data[name]),
                      "files": [[f, len(contents[f])] for f in files]})
    index = json.dumps({"packs": packs, "screens": needed}, separators=(",", ":"))
    page_js = page_files["page.js"].replace(b"@BUILD@", build.encode())
    put(f"page.{build}.js", page_js.replace(b"@PACKS@", index.encode()))
    put("index.html", page_files["index.html"].replace(b"@BUILD@", build.encode()))
    for name in ("manifest.webmanifest", "icon.svg", "turn.svg"):
        put(name, page_files[name])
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
    # Pictures that are compressed already are sent as they are.
    compressed(staging, [p.name for p in sorted(staging.iterdir()) if p.suffix != ".png"])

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
