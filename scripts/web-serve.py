#!/usr/bin/env python3
"""Serves the browser page on the local network, the way a phone should get it.

    scripts/web-serve.py [FOLDER] [--port N] [--bind ADDRESS]

FOLDER is the page folder `make web` writes (build-web/page/); nothing outside it is
served, and nothing but its own files (no listings, no hidden files). WebAssembly goes
with its own type (application/wasm) so the browser compiles it while it downloads;
text and data go gzip-compressed when the browser accepts it (compressed once per file
version, then kept). Every answer carries validators (ETag, Last-Modified), so a
browser that has a file gets 304 Not Modified instead of the file again. Files whose
name carries a hash of their content (slowfire.3f2a9c1e.wasm) may be kept for a year;
the others (index.html, sw.js, the manifest, favicon.ico) are asked for again on each visit.
Prints the addresses to open on a phone on the same network; --port 0 picks a free
port (the browser test uses it). SLOWFIRE_SERVE_LOG=FILE appends one line per answer
(method, path, status, bytes sent with the headers), which the browser test reads to count the transfer.
"""
import argparse
import email.utils
import gzip
import hashlib
import http.server
import os
import re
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
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".ico": "image/png",  # the page's favicon.ico is a PNG, as browsers accept
}
# Already compressed.
NO_GZIP = {".png", ".ico"}
HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")
LONG_LIVED = "public, max-age=31536000, immutable"


class Variant:
    """One way a file is sent: its bytes and validators, for one version of the file."""

    def __init__(self, body, etag, modified):
        self.body = body
        self.etag = etag
        self.modified = modified


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    folder = "."
    versions = {}  # (path, mtime, size, gzip) -> Variant
    lock = threading.Lock()
    log_file = None

    def log_message(self, fmt, *args):
        if os.environ.get("SLOWFIRE_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def page_file(self):
        """The file of the page folder the address names, or None."""
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        name = name.lstrip("/") or "index.html"
        if "/" in name or name.startswith(".") or "\\" in name:
            return None
        path = os.path.join(self.folder, name)
        return path if os.path.isfile(path) else None

    def variant(self, path, compressed):
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size, compressed)
        with self.lock:
            found = self.versions.get(key)
        if found:
            return found
        with open(path, "rb") as f:
            body = f.read()
        etag = '"' + hashlib.sha256(body).hexdigest()[:16] + ('-gz"' if compressed else '"')
        if compressed:
            # mtime=0: the same file always compresses to the same bytes.
            body = gzip.compress(body, compresslevel=9, mtime=0)
        found = Variant(body, etag, email.utils.formatdate(st.st_mtime, usegmt=True))
        with self.lock:
            # Changed in place: the table is the class's, shared by every request.
            for old in [k for k in self.versions if k[0] == path and k[3] == compressed]:
                del self.versions[old]
            self.versions[key] = found
        return found

    def not_modified(self, v):
        tags = self.headers.get("If-None-Match")
        if tags is not None:
            return v.etag in [t.strip() for t in tags.split(",")] or tags.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return email.utils.parsedate_to_datetime(since) >= email.utils.parsedate_to_datetime(v.modified)
            except (TypeError, ValueError):
                return False
        return False

    def answer(self, send_body):
        path = self.page_file()
        if path is None:
            return self.finish_answer(404, {"Content-Type": "text/plain; charset=utf-8"}, b"Not found\n", send_body)
        ext = os.path.splitext(path)[1]
        compressed = ext not in NO_GZIP and "gzip" in self.headers.get("Accept-Encoding", "")
        v = self.variant(path, compressed)
        headers = {
            "Content-Type": TYPES.get(ext, "application/octet-stream"),
            "ETag": v.etag,
            "Last-Modified": v.modified,
            "Cache-Control": LONG_LIVED if HASHED.search(path) else "no-cache",
            "Vary": "Accept-Encoding",
        }
        if compressed:
            headers["Content-Encoding"] = "gzip"
        if self.not_modified(v):
            return self.finish_answer(304, headers, b"", send_body)
        return self.finish_answer(200, headers, v.body, send_body)

    def finish_answer(self, status, headers, body, send_body):
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        if status != 304:
            self.send_header("Content-Length", str(len(body)))
        # What goes over the wire: the header lines as well as the body.
        sent = sum(len(line) for line in getattr(self, "_headers_buffer", [])) + 2
        self.end_headers()
        if send_body and status != 304:
            self.wfile.write(body)
            sent += len(body)
        if self.log_file:
            with self.lock, open(self.log_file, "a") as f:
                f.write(f"{self.command} {self.path} {status} {sent}\n")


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
    parser.add_argument("folder", nargs="?", default="build-web/page")
    parser.add_argument("--port", type=int, default=int(os.environ.get("PORT", "8080")))
    parser.add_argument("--bind", default="0.0.0.0")
    a = parser.parse_args()
    if not os.path.isfile(os.path.join(a.folder, "index.html")):
        sys.exit(f"web-serve: no {a.folder}/index.html (run `make web` first)")
    Handler.folder = os.path.abspath(a.folder)
    Handler.log_file = os.environ.get("SLOWFIRE_SERVE_LOG") or None
    # Compressed before the first visit, which would otherwise wait for it.
    for name in os.listdir(Handler.folder):
        path = os.path.join(Handler.folder, name)
        if os.path.isfile(path) and os.path.splitext(name)[1] not in NO_GZIP:
            Handler.variant(Handler, path, True)
    server = http.server.ThreadingHTTPServer((a.bind, a.port), Handler)
    server.daemon_threads = True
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
