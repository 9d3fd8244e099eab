#!/usr/bin/python3
"""Cuts the interface's fonts to the characters the game can show, for the browser page.

    scripts/subset-fonts.py OUT_FOLDER FONT... [--texts FOLDER...]

The four fonts are 4.9 MB whole (M+ carries thousands of Japanese glyphs); the page
needs a few hundred characters: printable ASCII (so any number, name or message the
code formats still draws) and every other character found in the texts of the given
folders (the content's JSON and the code's strings). Each font is written under its
own file name into OUT_FOLDER, with its outlines, metrics and kerning unchanged, so
the interface lays out exactly as on the desktop. Needs Debian's python3-fonttools.
"""
import argparse
import os
import sys

try:
    from fontTools import subset
except ImportError:
    sys.exit("subset-fonts: fonttools is missing (Debian package python3-fonttools; "
             "scripts/install-web-deps.sh installs it)")

TEXT_FILES = (".json", ".cpp", ".h")


def characters(folders):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for folder in folders:
        for root, _dirs, files in os.walk(folder):
            for name in files:
                if not name.endswith(TEXT_FILES):
                    continue
                path = os.path.join(root, name)
                try:
                    with open(path, encoding="utf-8") as f:
                        found.update(ch for ch in f.read() if ord(ch) > 0x7F)
                except UnicodeDecodeError as e:
                    sys.exit(f"subset-fonts: {path} is not UTF-8 ({e})")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("fonts", nargs="+")
    parser.add_argument("--texts", nargs="+", default=[])
    a = parser.parse_args()
    chars = characters(a.texts)
    os.makedirs(a.out, exist_ok=True)
    options = subset.Options()
    options.hinting = False          # the interface rasterises without hints
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]         # keep the fonts' names and licence notes
    options.notdef_outline = True
    before = after = 0
    for font_path in a.fonts:
        font = subset.load_font(font_path, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in chars])
        subsetter.subset(font)
        out = os.path.join(a.out, os.path.basename(font_path))
        subset.save_font(font, out + ".part", options)
        os.replace(out + ".part", out)
        before += os.path.getsize(font_path)
        after += os.path.getsize(out)
    print(f"subset-fonts: {len(a.fonts)} fonts cut to {len(chars)} characters, "
          f"{before / 1e6:.2f} MB -> {after / 1e3:.0f} KB")


if __name__ == "__main__":
    main()
