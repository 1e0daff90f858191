#!/usr/bin/env python3
"""Serves the browser build (build/web/) over HTTP for a browser on this machine or the network.

Only the files of that folder are served. Every answer asks the browser to check back before
using its own copy, so a new build shows on the next reload; the game's service worker keeps
the offline copy. A file is sent compressed when the build wrote a compressed copy beside it
(name.br, name.gz) that the browser accepts.

--rate and --latency make the server a slow line (for the start-up benchmark in browsers that
cannot slow their own network): every answer waits the latency before it starts, and all
answers together are sent no faster than the rate.
"""
import argparse
import functools
import http.server
import os
import socket
import subprocess
import sys
import threading
import time


class Line:
    """A shared line of a given speed: each chunk waits for its turn on it."""

    def __init__(self, bits_per_second, latency_ms):
        self.bytes_per_second = bits_per_second / 8 if bits_per_second else None
        self.latency = latency_ms / 1000
        self.lock = threading.Lock()
        self.free_at = 0.0

    def wait_for_answer(self):
        if self.latency:
            time.sleep(self.latency)

    def send(self, out, data):
        if not self.bytes_per_second:
            out.write(data)
            return
        for at in range(0, len(data), 16384):
            chunk = data[at:at + 16384]
            with self.lock:
                start = max(time.monotonic(), self.free_at)
                self.free_at = start + len(chunk) / self.bytes_per_second
                done = self.free_at
            time.sleep(max(0.0, done - time.monotonic()))
            out.write(chunk)


class GameFiles(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".svg": "image/svg+xml",
    }

    encodings = (("br", ".br"), ("gzip", ".gz"))

    def send_head(self):
        self.server.line.wait_for_answer()
        path = self.translate_path(self.path)
        self.encoding = None
        asked = self.path.split("?", 1)[0].split("#", 1)[0]
        if os.path.isdir(path) and asked.endswith("/"):
            path = os.path.join(path, "index.html")
            asked += "index.html"
        if os.path.isfile(path) and not path.endswith((".br", ".gz")):
            accepted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
            for encoding, suffix in self.encodings:
                if encoding in accepted and os.path.isfile(path + suffix):
                    self.content_type = self.guess_type(path)
                    self.encoding = encoding
                    self.path = asked + suffix
                    break
        return super().send_head()

    def guess_type(self, path):
        if getattr(self, "encoding", None):
            return self.content_type
        return super().guess_type(path)

    def send_header(self, keyword, value):
        super().send_header(keyword, value)
        if keyword == "Content-type" and getattr(self, "encoding", None):
            super().send_header("Content-Encoding", self.encoding)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def copyfile(self, source, outputfile):
        try:
            self.server.line.send(outputfile, source.read())
        except (BrokenPipeError, ConnectionResetError):
            pass  # the browser went away (a page closed while its packs still came)

    def log_message(self, format, *args):
        if self.server.quiet:
            return
        super().log_message(format, *args)


def network_addresses():
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=5).stdout
    except (OSError, subprocess.SubprocessError):
        return []
    return [a for a in out.split() if ":" not in a]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="0.0.0.0")
    parser.add_argument("--quiet", action="store_true", help="do not log every request")
    parser.add_argument("--rate", type=float, default=0, metavar="MBIT",
                        help="send no faster than this many megabits a second (default: no limit)")
    parser.add_argument("--latency", type=float, default=0, metavar="MS",
                        help="wait this long before each answer")
    args = parser.parse_args()
    handler = functools.partial(GameFiles, directory=args.folder)
    family = socket.AF_INET6 if ":" in args.bind else socket.AF_INET
    http.server.ThreadingHTTPServer.address_family = family
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    except OSError as e:
        print(f"web-serve: cannot serve on {args.bind}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    server.quiet = args.quiet
    server.line = Line(args.rate * 1e6, args.latency)
    port = server.server_address[1]
    print(f"Serving {args.folder} on http://localhost:{port}/", flush=True)
    if args.bind in ("0.0.0.0", "::"):
        for address in network_addresses():
            print(f"  on the network: http://{address}:{port}/", flush=True)
        print("  (offline play and installing need https or localhost; over plain http on the"
              " network the game plays, from the network)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
