#!/usr/bin/env python3
"""The include graph between the game's folders, and the check that it points one way.

Reads every `#include "folder/..."` in the C++ files of app/, the game folders and
platform/, prints one line per edge with the number of includes behind it, then the
folders in their written order (docs/ARCHITECTURE.md), and fails when

  - two folders include each other (a two-way pair),
  - a folder includes one drawn above it in the order (a cycle starts that way), or
  - platform/ includes any game header.

    python3 scripts/folder-graph.py            # the graph; exit 1 on any of the above
    python3 scripts/folder-graph.py --files    # the same, with every include behind each edge

Run by `make test` (the ctest test "folder_graph"). Standard library only.
"""

import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Top to bottom: a folder may include the folders below it, never one above it.
ORDER = ["app", "frontend", "flow", "persons", "ui", "player", "weapons", "core", "platform"]
GAME = ORDER[1:-1]
SOURCE_ENDINGS = (".h", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')


def includes(root):
    """(from folder, to folder, file, line) for every include of another folder."""
    found = []
    for folder in ORDER:
        base = os.path.join(root, folder)
        for dirpath, _, names in os.walk(base):
            for name in sorted(names):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if m and m.group(1) in ORDER and m.group(1) != folder:
                            found.append((folder, m.group(1), os.path.relpath(path, root), number))
    return found


def edges_of(found):
    edges = {}
    for src, dst, path, line in found:
        edges.setdefault((src, dst), []).append(f"{path}:{line}")
    return edges


def problems_of(edges):
    problems = []
    for (src, dst), where in sorted(edges.items()):
        if src < dst and (dst, src) in edges:
            problems.append(f"two-way pair {src} <-> {dst}: {where[0]} and {edges[(dst, src)][0]}")
        if ORDER.index(dst) < ORDER.index(src):
            problems.append(f"{src} includes {dst}, which is above it: {', '.join(where)}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=ROOT, help="the repository (default: this script's)")
    parser.add_argument("--files", action="store_true", help="list the includes behind each edge")
    args = parser.parse_args()

    edges = edges_of(includes(args.root))
    print("folder graph (from -> to: includes)")
    for src in ORDER:
        for dst in ORDER:
            where = edges.get((src, dst))
            if not where:
                continue
            print(f"  {src} -> {dst}: {len(where)}")
            if args.files:
                for w in where:
                    print(f"      {w}")
    print("order, top to bottom: " + " > ".join(ORDER))

    problems = problems_of(edges)
    pairs = sum(1 for p in problems if p.startswith("two-way"))
    print(f"two-way pairs: {pairs}")
    for p in problems:
        print("error: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
