#!/usr/bin/env python3
"""One picture per level of the list, taken by the game itself during a bot run, and
an index page: docs/levels/NN-name.png and docs/levels/README.md.

The perfect bot plays each level from a save set to it (seed 1) in the offscreen
window; the picture is taken at the level's telling moment, by default 20 frames
after its first slow motion ends: the first gunman falling, the camera swinging back
to the street and what waits further on. In a boss level (the last of each cycle of
the boss bar) it is 30 frames after the second slow motion, a rocket shot down, when
the character faces the boss again. MOMENTS below (or --moment NAME=WHEN) picks
another moment for a level, in the words of `slowfire --shots-at` without the level:
"F" (frame F after the build), "sN+K" (K frames into the N-th slow motion, blurred by
it) or "eN+K" (K frames past its end).

    python3 scripts/level-pictures.py --bin build/slowfire
    python3 scripts/level-pictures.py --bin build/slowfire --only 7 --moment level8=e2+30

Standard library only.
"""

import argparse
import concurrent.futures
import glob
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_MOMENT = "e1+20"
BOSS_MOMENT = "e2+30"
# Levels whose default moment falls in the blur of the next slow motion.
MOMENTS = {
    "level2": "e2+20",
    "level7": "e2+20",
    "level10": "e1+6",
    "level12": "e1+10",
    "level14": "e1+6",
    # The perfect bot's seed-1 run of these never reaches the "e1" moment: a frame
    # instead, the first fight over and the next in view.
    "level13": "700",
    "level16": "800",
}


def level_list(assets):
    with open(os.path.join(assets, "config", "game_settings.json")) as f:
        setting = json.load(f)["gameSetting"]
    return ([os.path.splitext(os.path.basename(p))[0] for p in setting["levelList"]],
            int(setting.get("bossLevelCount", 5)))


def level_notes(assets):
    """The place and features of each level, from the table in assets/levels/README.md."""
    notes = {}
    try:
        with open(os.path.join(assets, "levels", "README.md")) as f:
            for line in f:
                cells = [c.strip() for c in line.strip().strip("|").split("|")]
                if line.startswith("|") and len(cells) >= 2 and re.fullmatch(r"[\w-]+", cells[0]):
                    notes[cells[0]] = cells[1:]
    except OSError:
        pass
    return notes


def default_binary():
    found = [p for p in glob.glob(os.path.join(ROOT, "build*", "slowfire")) if os.access(p, os.X_OK)]
    return max(found, key=os.path.getmtime) if found else None


def picture_name(index, name):
    return "%02d-%s.png" % (index + 1, name)


def level_moments(names, cycle, chosen=None):
    """The moment of each level's picture: `chosen` (from --moment), then MOMENTS, else the
    boss moment for the last level of each cycle of the boss bar and the default for the rest."""
    moments = dict(MOMENTS, **(chosen or {}))
    for i, name in enumerate(names):
        moments.setdefault(name, BOSS_MOMENT if (i + 1) % cycle == 0 else DEFAULT_MOMENT)
    return moments


def bot_run(index, moment):
    """The options of the perfect bot's run that photographs level `index` at `moment`."""
    return ["--autoplay", "--bot", "perfect", "--start-level", str(index), "--seed", "1",
            "--shots-at", "%d:%s" % (index, moment)]


def shoot(binary, assets, out, index, name, moment, size):
    path = os.path.join(out, picture_name(index, name))
    cmd = [binary, "--assets", assets, "--size", size, "--screenshot", path] + bot_run(index, moment)
    # The software renderer would take every core; six pictures at a time share them.
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="2")
    run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
    ok = run.returncode == 0 and os.path.exists(path)
    return ok, " ".join(cmd), run.stderr.strip()[-400:]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=default_binary(), help="the slowfire program (default: the newest build*/slowfire)")
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "levels"))
    ap.add_argument("--jobs", type=int, default=6, help="pictures at once (at most 6)")
    ap.add_argument("--size", default="540x960")
    ap.add_argument("--only", help="level list indices, e.g. 3 or 0,4 (0 = the first); the index page lists all")
    ap.add_argument("--moment", action="append", default=[], help="NAME=WHEN, e.g. level8=e2+30")
    args = ap.parse_args()
    if not args.bin or not os.access(args.bin, os.X_OK):
        sys.exit("level-pictures.py: no slowfire program; build it and pass --bin build/slowfire")
    chosen = {}
    for item in args.moment:
        name, _, when = item.partition("=")
        if not when:
            sys.exit("level-pictures.py: --moment wants NAME=WHEN, not %r" % item)
        chosen[name] = when
    names, cycle = level_list(args.assets)
    moments = level_moments(names, cycle, chosen)
    indices = [int(x) for x in args.only.split(",")] if args.only else list(range(len(names)))
    os.makedirs(args.out, exist_ok=True)

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(args.jobs, 6))) as pool:
        futures = {pool.submit(shoot, args.bin, args.assets, args.out, i, names[i],
                               moments.get(names[i], DEFAULT_MOMENT), args.size): i for i in indices}
        for done in concurrent.futures.as_completed(futures):
            ok, cmd, err = done.result()
            print(("wrote " if ok else "FAILED ") + os.path.join(args.out, picture_name(futures[done], names[futures[done]])))
            if not ok:
                failed.append((cmd, err))

    notes = level_notes(args.assets)
    lines = ["# The levels", "",
             "One picture per level of the list, in play order, each taken by the game during a run of the",
             "perfect bot from a save set to that level (seed 1), at the moment given beside it: `eN+K` is K",
             "frames after the level's N-th slow motion ends, `sN+K` K frames into it, a plain number a frame",
             "after the level is built. Made by `python3 scripts/level-pictures.py --bin build/slowfire`.", "",
             "| # | Level | Place | Moment |", "|---|---|---|---|"]
    for i, name in enumerate(names):
        place = notes.get(name, [""])[0]
        lines.append("| %d | [%s](%s) | %s | %s |" % (i + 1, name, picture_name(i, name), place,
                                                    moments.get(name, DEFAULT_MOMENT)))
    lines.append("")
    for i, name in enumerate(names):
        place = notes.get(name, [""])[0]
        lines += ["## %d. %s%s" % (i + 1, name, " - " + place if place else ""), "",
                  "![%s](%s)" % (name, picture_name(i, name)), ""]
    with open(os.path.join(args.out, "README.md"), "w") as f:
        f.write("\n".join(lines))
    print("wrote %s" % os.path.join(args.out, "README.md"))
    for cmd, err in failed:
        print("failed: %s\n  %s" % (cmd, err), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
