#!/usr/bin/env python3
"""The hub, menu and result pictures of docs/look/ that show what a player reads at a
glance: the money counter, the boss bar after a death, the weapon menu (locked and
chosen), the level-complete backdrop, the died screen's level bar, the unlock banner,
the pause screen at 320 points wide and the consent screen with no browser.

Each picture is one run of the game (offscreen, software rendering), taken with the
perfect bot of scripts/level-pictures.py where a level is played, with scripted taps
where a screen is tapped.

    python3 scripts/glance-pictures.py --bin build/slowfire
    python3 scripts/glance-pictures.py --bin build/slowfire --only pause_320,boss_bar
"""

import argparse
import concurrent.futures
import json
import os
import runpy
import subprocess
import sys
import tempfile
import types

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LP = types.SimpleNamespace(**runpy.run_path(os.path.join(ROOT, "scripts", "level-pictures.py")))

# Taps are screen pixels from the bottom left of the picture's window.
LOCKED_TAP = [{"frame": 50, "x": 270, "y": 222}]    # the sniper's placeholder, on the menu at 540x960
CHOSEN_TAP = [{"frame": 50, "x": 280, "y": 740}]    # the pistol
TERMS_TAP = [{"frame": 30, "x": 270, "y": 415}]     # "Terms of use" on the consent screen
PAUSE_TAP_320 = [{"frame": 200, "x": 289, "y": 538}]  # the hub's pause button at 320x568

# name: (what it shows, window size, options, taps or None, extra environment)
PICTURES = {
    "hud_money": ("the money counter mid-level, level 1 after the second slow motion",
                  "540x960", LP.bot_run(0, "e2+20"), None, {}),
    "boss_bar": ("the boss bar 9.7 s after a death on level 3, once the transition has redrawn it: still the two "
                 "levels won since the last boss (it used to light a point for the death)",
                 "540x960", ["--autoplay", "--aim-error-px", "300", "--start-level", "2", "--seed", "1",
                             "--shots-at", "2:r+580"], None, {}),
    "weapon_menu_locked": ("the weapon menu with the pistol and shotgun unlocked, a tap on the locked sniper",
                           "540x960", ["--scene", "WeaponSelector", "--start-level", "5", "--frames", "58"],
                           LOCKED_TAP, {}),
    "weapon_menu_chosen": ("the weapon menu just after the pistol is chosen", "540x960",
                           ["--scene", "WeaponSelector", "--start-level", "5", "--frames", "62"], CHOSEN_TAP, {}),
    "results_backdrop": ("level complete over the level seen from behind the character, 2.5 s after the win",
                         "540x960", LP.bot_run(0, "r+150"), None, {}),
    "died_progress": ("you died on level 1, with the level bar where the run stopped",
                      "540x960", ["--autoplay", "--aim-error-px", "300", "--start-level", "0", "--seed", "1",
                                  "--shots-at", "0:r+40"], None, {}),
    # The boss level ends at its portal, with no result screen: the picture is taken at a
    # frame of the level, just before the character walks into the portal.
    "unlock_banner": ("the first boss beaten: the unlock banner under the hub, at the portal", "540x960",
                      LP.bot_run(4, "3050") + ["--frames", "3600"], None, {}),
    "pause_320": ("the pause screen at 320x568 points", "320x568",
                  ["--scene", "GameScene", "--frames", "260"], PAUSE_TAP_320, {}),
    "consent_no_browser": ("the consent screen after Terms with no browser to open it", "540x960",
                           ["--scene", "Consent", "--frames", "60"], TERMS_TAP, {"PATH": "/nonexistent"}),
}


def shoot(binary, name, out, work):
    what, size, args, taps, env_extra = PICTURES[name]
    path = os.path.join(out, name + ".png")
    run_dir = tempfile.mkdtemp(dir=work)
    cmd = [os.path.abspath(binary), "--size", size, "--screenshot", path, "--prefs", os.path.join(run_dir, "save.db")]
    if taps:
        taps_path = os.path.join(run_dir, "taps.json")
        with open(taps_path, "w") as f:
            json.dump(taps, f)
        cmd += ["--taps", taps_path]
    cmd += args
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="2", **env_extra)
    run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
    ok = run.returncode == 0 and os.path.exists(path)
    return name, what, ok, " ".join(cmd), run.stderr.strip()[-400:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "slowfire"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "look"))
    parser.add_argument("--only", default="", help="comma-separated picture names")
    parser.add_argument("--jobs", type=int, default=3)
    a = parser.parse_args()
    names = [n for n in a.only.split(",") if n] or list(PICTURES)
    unknown = [n for n in names if n not in PICTURES]
    if unknown:
        sys.exit("unknown picture: " + ", ".join(unknown))
    os.makedirs(a.out, exist_ok=True)
    failed = 0
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for name, what, ok, cmd, err in pool.map(lambda n: shoot(a.bin, n, a.out, work), names):
            print(("ok    " if ok else "FAIL  ") + name + ".png: " + what)
            if not ok:
                failed += 1
                print("      " + cmd + "\n      " + err)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
