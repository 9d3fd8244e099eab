#!/usr/bin/env python3
"""Serves the browser build on the local network, the way a phone should get it.

    scripts/web-serve.py [FOLDER] [--port N] [--bind ADDRESS]

WebAssembly needs its own type (application/wasm) for the browser to compile it while
it downloads; the page, the code and the content go gzip-compressed when the browser
accepts it (compressed once per file version, then kept). Prints the addresses to open
on a phone on the same network; --port 0 picks a free port (the browser test uses it).
"""
import argparse
import gzip
import http.server
import os
import socket
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
}
# Already compressed, or too small to gain.
NO_GZIP = {".png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    compressed = {}  # (path, mtime, size) -> gzip bytes
    lock = threading.Lock()

    def log_message(self, fmt, *args):
        if os.environ.get("SLOWFIRE_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)

    def end_headers(self):
        # Each build replaces the files under the same names: always ask again.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not os.path.isfile(path) or not accepts or ext in NO_GZIP:
            return super().do_GET()
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size)
        with self.lock:
            body = self.compressed.get(key)
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), compresslevel=6)
            with self.lock:
                self.compressed = {k: v for k, v in self.compressed.items() if k[0] != path}
                self.compressed[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.extensions_map.get(ext, "application/octet-stream"))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        self.wfile.write(body)


def lan_addresses():
    found = set()
    try:
        # The address the machine would reach the network from; nothing is sent.
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("10.255.255.255", 1))
            found.add(s.getsockname()[0])
    except OSError:
        pass
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            found.add(info[4][0])
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith("127.")) or ["127.0.0.1"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="build-web")
    parser.add_argument("--port", type=int, default=int(os.environ.get("PORT", "8080")))
    parser.add_argument("--bind", default="0.0.0.0")
    a = parser.parse_args()
    if not os.path.isfile(os.path.join(a.folder, "index.html")):
        sys.exit(f"web-serve: no {a.folder}/index.html (run `make web` first)")
    handler = lambda *args, **kw: Handler(*args, directory=a.folder, **kw)
    server = http.server.ThreadingHTTPServer((a.bind, a.port), handler)
    port = server.server_address[1]
    print(f"Serving {a.folder}/ on port {port}.", flush=True)
    if a.bind in ("0.0.0.0", ""):
        for address in lan_addresses():
            print(f"  Open on a phone on the same network: http://{address}:{port}/", flush=True)
    print(f"  On this machine: http://127.0.0.1:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
