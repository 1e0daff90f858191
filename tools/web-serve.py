#!/usr/bin/env python3
"""Serves the browser build (build/web/) over HTTP for a browser on this machine or the network.

Only the files of that folder are served. Every answer asks the browser to check back before
using its own copy, so a new build shows on the next reload; the game's service worker keeps
the offline copy.
"""
import argparse
import functools
import http.server
import socket
import subprocess
import sys


class GameFiles(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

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
