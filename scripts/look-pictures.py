#!/usr/bin/env python3
"""Before-and-after pictures of every level and screen: docs/look/pairs/.

Each picture is one moment taken twice by the same program, side by side: on the left
with the content as it was before the toon look (flat sun on a plain sky, box people
and props, DejaVu type, the old hub and result screens, flat dark screens around the
levels), on the right with the shipped content. The "before" content is made here from
git: the shipped assets with the look's content commits (LOOK_COMMITS) reversed on top,
so levels made after the look get the old people, light and type too. The old type is
put back by running the left half in a private mount namespace (`unshare`) where the
game's font files are DejaVu's; where that is not allowed the left half keeps the new
type, and the index page says so.

Levels are taken at the moments scripts/level-pictures.py uses (the perfect bot, seed
1, from a save set to the level); the screens at the moments in SCREENS.

    python3 scripts/look-pictures.py --bin build/slowfire
    python3 scripts/look-pictures.py --bin build/slowfire --only died,lose,level3

Needs ImageMagick (`montage`: apt-get install imagemagick) to join the halves.
"""

import argparse
import concurrent.futures
import json
import os
import runpy
import shutil
import subprocess
import sys
import tempfile
import types

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The commits that brought the look into the content, oldest first. Reversing their
# changes to assets/ on top of today's assets gives the game as it looked before.
LOOK_COMMITS = [
    ("fcfdafc", "banded warm key and cool fill, gradient sky, rim light, sound variation"),
    ("1eabdb9", "rounded people and props, the left hand on two-handed weapons"),
    ("a7c5a1b", "hub level bar, counting results, see-through died and lose screens"),
    ("acf3d49", "dusk sky on the consent, start and weapon menu screens"),
    ("9f8bb74", "skies of their own for the dusk, night, haze and overcast levels"),
]

# The game's font files, and the DejaVu files the "before" half reads in their place.
FONT_SWAP = [
    ("/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
    ("/usr/share/fonts/opentype/mplus/Mplus1-Black.otf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
]

def load_level_pictures():
    """The level list, moments and picture names of scripts/level-pictures.py (its file
    name has a dash, so it is read as a script, not imported)."""
    return types.SimpleNamespace(**runpy.run_path(os.path.join(ROOT, "scripts", "level-pictures.py")))


LP = load_level_pictures()

PAUSE_TAP = [{"frame": 200, "x": 487, "y": 908}]  # the hub's pause button (origin bottom left)

# Screens: name, what it shows, and the run that takes it. "{prefs}" is a fresh save
# file, "{taps}" the pause tap above. Autoplay runs name their moment with --shots-at.
SCREENS = [
    ("consent", "consent screen, first launch",
     ["--scene", "Consent", "--frames", "60", "--prefs", "{prefs}"]),
    ("start", "start screen, before Play",
     ["--scene", "StartScreen", "--frames", "60", "--prefs", "{prefs}"]),
    ("pause", "pause screen over level 1 (the pause button tapped at frame 200)",
     ["--scene", "GameScene", "--taps", "{taps}", "--frames", "260", "--prefs", "{prefs}"]),
    ("weapon_menu", "weapon menu with every weapon unlocked",
     ["--scene", "WeaponSelector", "--start-level", "15", "--frames", "60", "--prefs", "{prefs}"]),
    ("results", "level complete, 2.5 s after the win of level 1 (the count-up done)",
     LP.bot_run(0, "r+150")),
    ("results_counting", "level complete while the rows count up, 0.9 s after the win",
     LP.bot_run(0, "r+55")),
    ("died", "you died: a careless player (aim error 300 px) falls on level 1, 0.65 s after the fatal hit",
     ["--autoplay", "--aim-error-px", "300", "--start-level", "0", "--seed", "1", "--shots-at", "0:r+40"]),
    ("lose", "hostage hit: a careless player (aim error 40 px) hits the visitor in level 7's garage",
     ["--autoplay", "--aim-error-px", "40", "--start-level", "7", "--seed", "3", "--shots-at", "7:r+40"]),
    ("hostage", "a hostage beside a gunman in level 11's market (second slow motion)",
     LP.bot_run(12, "s2+30")),
    ("head_shot", "the head-shot pop-up in level 4",
     LP.bot_run(3, "e1+12")),
]


def make_before_assets(out):
    """Today's assets with the look commits' asset changes reversed, in `out`/assets."""
    archive = subprocess.run(["git", "-C", ROOT, "archive", "HEAD", "assets"], stdout=subprocess.PIPE, check=True)
    subprocess.run(["tar", "-x", "-C", out], input=archive.stdout, check=True)
    for commit, _ in reversed(LOOK_COMMITS):
        diff = subprocess.run(["git", "-C", ROOT, "diff", commit + "^1", commit, "--", "assets"],
                              stdout=subprocess.PIPE, check=True).stdout
        subprocess.run(["git", "apply", "-R", "-"], input=diff, cwd=out, check=True)
    return os.path.join(out, "assets")


def font_swap_works():
    if not shutil.which("unshare"):
        return False
    return subprocess.run(["unshare", "-rm", "true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def with_old_type(cmd):
    mounts = " && ".join("mount --bind %s %s" % (new, old) for old, new in FONT_SWAP)
    return ["unshare", "-rm", "sh", "-c", mounts + ' && exec "$@"', "sh"] + cmd


def shoot(binary, assets, args, path, work, old_type):
    prefs = os.path.join(tempfile.mkdtemp(dir=work), "save.db")
    taps = os.path.join(work, "pause_taps.json")
    cmd = [binary, "--assets", assets, "--size", "540x960", "--screenshot", path]
    cmd += [a.replace("{prefs}", prefs).replace("{taps}", taps) for a in args]
    if old_type:
        cmd = with_old_type(cmd)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="2")
    run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
    ok = run.returncode == 0 and os.path.exists(path)
    return ok, " ".join(cmd), run.stderr.strip()[-400:]


def join(before, after, out):
    subprocess.run(["montage", "-font", "DejaVu-Sans-Bold", "-pointsize", "26", "-fill", "#eeeeee",
                    "-background", "#1b1d24", "-label", "before", before, "-label", "after", after,
                    "-tile", "2x1", "-geometry", "+8+8", out], check=True)


def main():
    lp = LP
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=lp.default_binary(), help="the slowfire program (default: the newest build*/slowfire)")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "look", "pairs"))
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--only", help="picture names, e.g. died,lose,level3")
    args = ap.parse_args()
    if not args.bin or not os.access(args.bin, os.X_OK):
        sys.exit("look-pictures.py: no slowfire program; build it and pass --bin build/slowfire")
    if not shutil.which("montage"):
        sys.exit("look-pictures.py: needs ImageMagick's montage (apt-get install imagemagick)")

    assets = os.path.join(ROOT, "assets")
    names, cycle = lp.level_list(assets)
    shots = []  # (file name, what, run arguments)
    moments = lp.level_moments(names, cycle)
    for i, name in enumerate(names):
        shots.append((lp.picture_name(i, name), "%s at %s" % (name, moments[name]), lp.bot_run(i, moments[name])))
    for name, what, run in SCREENS:
        shots.append(("screen-%s.png" % name, what, run))
    listed = list(shots)  # the index page lists them all, also when --only makes a few
    if args.only:
        wanted = set(args.only.split(","))
        shots = [s for s in shots if os.path.splitext(s[0])[0].split("-", 1)[-1] in wanted]

    old_type = font_swap_works()
    os.makedirs(args.out, exist_ok=True)
    failed = []
    with tempfile.TemporaryDirectory(prefix="slowfire-look-") as work:
        with open(os.path.join(work, "pause_taps.json"), "w") as f:
            json.dump(PAUSE_TAP, f)
        before_assets = make_before_assets(work)
        jobs = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for file, _, run in shots:
                for side, side_assets in (("before", before_assets), ("after", assets)):
                    path = os.path.join(work, side + "-" + file)
                    jobs.append((file, side, pool.submit(shoot, args.bin, side_assets, run, path, work,
                                                         old_type and side == "before")))
            results = {}
            for file, side, future in jobs:
                ok, cmd, err = future.result()
                results[(file, side)] = ok
                if not ok:
                    failed.append((cmd, err))
        for file, what, _ in shots:
            if results[(file, "before")] and results[(file, "after")]:
                join(os.path.join(work, "before-" + file), os.path.join(work, "after-" + file),
                     os.path.join(args.out, file))
                print("wrote " + os.path.join(args.out, file))

    lines = ["# Before and after, every level and screen", "",
             "Each picture is one moment taken twice by the same program at a phone's 540x960: on the left",
             "the content as it was before the look, on the right the shipped game. The left half's content",
             "is today's assets with the look's content commits reversed (%s), so the levels made" %
             ", ".join(c for c, _ in LOOK_COMMITS),
             "after the look show the old box people, flat light and plain sky too. %s" %
             ("The left half reads DejaVu Sans, the type before the look, in place of M+ 1." if old_type else
              "Both halves show the M+ 1 type: the font swap for the left half was not allowed on this machine."),
             "Made by `python3 scripts/look-pictures.py --bin build/slowfire`.", "",
             "Level moments are those of docs/levels/: `eN+K` is K frames after the level's N-th slow",
             "motion ends, `sN+K` K frames into it. Both halves run the same program, so a mend in code",
             "shows on both sides: the died and lose screens' backdrop was authored at 82 % before the",
             "look, and both halves draw it as authored (before the screen clip was mended, the game drew",
             "it opaque).", "",
             "| picture | moment |", "|---|---|"]
    for file, what, _ in listed:
        lines.append("| [%s](%s) | %s |" % (os.path.splitext(file)[0], file, what))
    lines.append("")
    with open(os.path.join(args.out, "README.md"), "w") as f:
        f.write("\n".join(lines))
    print("wrote " + os.path.join(args.out, "README.md"))
    for cmd, err in failed:
        print("failed: %s\n  %s" % (cmd, err), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
