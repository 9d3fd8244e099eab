#!/usr/bin/env python3
"""Puts the browser page together: the folder a phone is served, and nothing else.

    scripts/web-page.py BUILD_FOLDER SHELL_FOLDER OUT_FOLDER

From the build (slowfire.js, .wasm, .data) and the page shell (web/shell/) it writes
OUT_FOLDER with every file that may be kept for long under a name carrying a hash of
its content (slowfire.3f2a9c1e.wasm), so a browser may keep it for a year and a new
build is never mixed with an old one. Only four names stay fixed and are asked for
again on each visit: index.html (which names the hashed files), sw.js (the service
worker, which keeps the page for offline play), manifest.webmanifest (which makes it
an installable app) and favicon.ico (the small icon, a PNG). The app's icons are drawn here. Files of earlier builds are
removed; unchanged files are left untouched, so their dates stay as they were.
"""
import hashlib
import json
import math
import os
import struct
import sys
import zlib

GAME_FILES = ["slowfire.js", "slowfire.wasm", "slowfire.data"]
SHELL_FILES = ["page.js", "page.css"]
ICON_SIZES = [192, 512]
BACKGROUND = (0x10, 0x14, 0x18)
ORANGE = (0xFF, 0x8A, 0x3D)
YELLOW = (0xFF, 0xD2, 0x4A)


def hashed_name(name, content):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{hashlib.sha256(content).hexdigest()[:10]}{ext}"


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def icon(size):
    """The game's sight on its dark ground: a ring, four ticks and a dot, drawn with
    everything inside the middle 80 % so a round or squircle mask keeps it whole."""
    samples = 3
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    u = ((x + (sx + 0.5) / samples) / size - 0.5) * 2
                    v = ((y + (sy + 0.5) / samples) / size - 0.5) * 2
                    r = math.hypot(u, v)
                    colour = BACKGROUND
                    if abs(r - 0.5) < 0.07:
                        colour = ORANGE
                    elif (abs(u) < 0.045 and 0.28 < abs(v) < 0.72) or (abs(v) < 0.045 and 0.28 < abs(u) < 0.72):
                        colour = ORANGE
                    elif r < 0.12:
                        colour = YELLOW
                    for i in range(3):
                        acc[i] += colour[i]
            row.extend(int(c / (samples * samples) + 0.5) for c in acc)
        rows.append(row)
    return png(size, size, rows)


def write_if_changed(path, content):
    if os.path.isfile(path):
        with open(path, "rb") as f:
            if f.read() == content:
                return
    with open(path + ".part", "wb") as f:
        f.write(content)
    os.replace(path + ".part", path)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1].strip())
    build, shell, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    names = {}    # original name -> hashed name
    written = {}  # file name in out -> content

    def template(name):
        with open(os.path.join(shell, name), encoding="utf-8") as f:
            text = f.read()
        for original, hashed in names.items():
            text = text.replace("{{" + original + "}}", hashed)
            text = text.replace("{{size:" + original + "}}", str(len(written[hashed])))
        return text

    for name in GAME_FILES:
        with open(os.path.join(build, name), "rb") as f:
            content = f.read()
        names[name] = hashed_name(name, content)
        written[names[name]] = content
    # page.js names the game's files, so it is hashed after them.
    for name in SHELL_FILES:
        content = template(name).encode()
        names[name] = hashed_name(name, content)
        written[names[name]] = content

    # Icons are drawn once per build folder; the drawing is slow in plain Python.
    icon_cache = os.path.join(build, "icons")
    os.makedirs(icon_cache, exist_ok=True)
    icons = []
    for size in ICON_SIZES:
        cached = os.path.join(icon_cache, f"icon-{size}.png")
        if not os.path.isfile(cached) or os.path.getmtime(cached) < os.path.getmtime(__file__):
            write_if_changed(cached, icon(size))
        with open(cached, "rb") as f:
            content = f.read()
        name = hashed_name(f"icon-{size}.png", content)
        written[name] = content
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any maskable"})

    # Browsers look for /favicon.ico beside any file they show on its own.
    written["favicon.ico"] = written[icons[0]["src"]]

    with open(os.path.join(shell, "manifest.webmanifest"), encoding="utf-8") as f:
        manifest = json.load(f)
    manifest["icons"] = icons
    written["manifest.webmanifest"] = (json.dumps(manifest, indent=2) + "\n").encode()
    written["index.html"] = template("index.html").encode()
    # The service worker keeps exactly this build; its version changes with any file.
    kept = ["./"] + sorted(n for n in written if n != "index.html")
    version = hashlib.sha256("\n".join(f"{n}:{hashlib.sha256(written[n]).hexdigest()}"
                                       for n in sorted(written)).encode()).hexdigest()[:12]
    sw = template("sw.js").replace("{{version}}", version).replace("{{files}}", json.dumps(kept))
    written["sw.js"] = sw.encode()

    for name, content in written.items():
        write_if_changed(os.path.join(out, name), content)
    for name in os.listdir(out):
        if name not in written:
            os.remove(os.path.join(out, name))
    total = sum(len(c) for c in written.values())
    print(f"web-page: {out}/ with {len(written)} files, {total / 1e6:.2f} MB, version {version}")


if __name__ == "__main__":
    main()
