#!/usr/bin/env python3
"""Kills the autoplay bot at random moments and checks the save it leaves each time.

    scripts/killtest.py BUILD/slowfire [--kills 500] [--boss-kills 100] [--chains 4] [--seed 1]

Several chains run side by side, each on its own save. A chain starts the bot again
and again on the same save; each run is killed, either at a random moment (SIGKILL
from here) or by the game's own test hook at a chosen write of a level's end
(SLOWFIRE_STOP_AT_WRITE=KEY:N, inside that event's transaction). After every run:

  - the save opens: SQLite's integrity check passes and the game reports no damage;
  - the purse never drops;
  - the purse and the level index are exactly what the run's report says it paid and
    advanced for the wins it completed. The one case a report cannot know is a win
    whose transaction committed in the last moments before the kill, after the frame
    but before the report was rewritten: then purse and level index must be exactly
    one whole win further, never half of one.

At the end the purse of each chain must equal the money of every completed win.

Boss kills aim at a beaten boss: a fresh save starts at a boss level (--start-level),
and the game's hook SLOWFIRE_STOP_AFTER_BOSS=N kills it N frames after the boss
fell, anywhere from the finale (weapon dropped, next one unlocked and shown) through
the portal to the weapon menu. The save must hold all of the boss's event (the
unlock and the level advance) or none of it; then a run without a kill goes on from
that save, and the boss must have unlocked exactly one weapon in all (a kill before
the portal that kept the unlock would let the replayed boss unlock a second one).

Prints figures; exits 1 on the first broken save.
"""
import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

# Writes made by a level's end: a kill right after one of them lands inside the win
# (or death) transaction.
EVENT_KEYS = ["Player_Health", "Player_Score", "Player_Weapon", "TotalGameMoney", "Level", "CurrentLevel",
              "Player_Weapon_unlocked"]
# Frames from a boss's fall to past its portal and into the weapon menu.
BOSS_WINDOW_FRAMES = 330


SAVE_KEYS = ("TotalGameMoney", "CurrentLevel", "Level", "Player_Weapon_unlocked")


def read_save(path):
    """Purse, level index, analytics level and unlocked weapons of a save; zeros for a fresh one."""
    # A store killed before its first write is an empty file, which the game opens as a
    # fresh store.
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        return {k: 0 for k in SAVE_KEYS}
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        ok = db.execute("PRAGMA integrity_check").fetchone()[0]
        if ok != "ok":
            raise RuntimeError(f"{path}: integrity check: {ok}")
        values = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        db.close()
    return {k: values.get(k, 0) for k in SAVE_KEYS}


def game_settings():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "config", "game_settings.json")
    with open(root) as f:
        return json.load(f)["gameSetting"]


def level_count(slowfire):
    return len(game_settings()["levelList"])


class Chain:
    def __init__(self, index, args, levels, rng, folder):
        self.index = index
        self.args = args
        self.levels = levels
        self.rng = rng
        self.prefs = os.path.join(folder, f"chain{index}.sqlite")
        self.report = os.path.join(folder, f"chain{index}.json")
        self.paid = 0          # money of every completed win, from the reports
        self.figures = {"runs": 0, "hook kills": 0, "timed kills": 0, "finished": 0, "wins": 0,
                        "wins committed before their report": 0}
        self.failure = None

    def run_once(self, seed):
        before = read_save(self.prefs)
        if os.path.exists(self.report):
            os.remove(self.report)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        hook = self.rng.random() < 0.4
        if hook:
            env["SLOWFIRE_STOP_AT_WRITE"] = f"{self.rng.choice(EVENT_KEYS)}:{self.rng.randint(1, 3)}"
        cmd = [self.args.slowfire, "--autoplay", "--bot", "perfect", "--levels", str(self.args.levels), "--seed", str(seed),
               "--prefs", self.prefs, "--report", self.report]
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        killed_by_us = False
        if not hook:
            try:
                proc.wait(timeout=self.rng.uniform(0.2, self.args.max_delay))
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
                killed_by_us = True
        _, stderr = proc.communicate()
        self.figures["runs"] += 1
        stopped = "stopping at write" in stderr
        if stopped:
            self.figures["hook kills"] += 1
        elif killed_by_us and proc.returncode == -signal.SIGKILL:
            self.figures["timed kills"] += 1
        else:
            self.figures["finished"] += 1
            if proc.returncode not in (0, 1):
                return f"run ended with {proc.returncode}: {stderr[-2000:]}"
        if "damaged" in stderr or "cannot use" in stderr or "cannot keep" in stderr:
            return f"the game could not open the save: {stderr[-2000:]}"
        return self.check(before, self.read_report())

    def read_report(self):
        if not os.path.exists(self.report):
            return []
        with open(self.report) as f:
            return json.load(f)["attempts"]

    def check(self, before, attempts):
        try:
            after = read_save(self.prefs)
        except Exception as e:  # the save does not open
            return str(e)
        purse, index, wins = before["TotalGameMoney"], before["CurrentLevel"], 0
        # The analytics level is the game scene's: each opening reads it and adds one,
        # and every win in that scene stores the same number. A boss's portal opens a
        # new game scene.
        scenes_won, won_here = 0, False
        for a in attempts:
            if a["outcome"] == "won":
                purse += a["money"]
                index = (index + 1) % self.levels
                wins += 1
                if a.get("boss"):
                    scenes_won, won_here = scenes_won + won_here, False
                else:
                    won_here = True
        level = before["Level"] + scenes_won + won_here
        if after["TotalGameMoney"] < before["TotalGameMoney"]:
            return f"the purse dropped from {before['TotalGameMoney']} to {after['TotalGameMoney']}"
        if after["Player_Weapon_unlocked"] < before["Player_Weapon_unlocked"]:
            return f"the unlocked weapons dropped from {before['Player_Weapon_unlocked']} to {after['Player_Weapon_unlocked']}"
        expected = {"TotalGameMoney": purse, "CurrentLevel": index, "Level": level}
        got = {k: after[k] for k in expected}
        if got != expected:
            # One whole win committed just before the kill, after its report was due:
            # a level's win pays and counts the analytics level, a boss's portal only
            # unlocks and advances.
            next_index = after["CurrentLevel"] == (index + 1) % self.levels
            one_more = next_index and ((after["TotalGameMoney"] > purse and after["Level"] in (level, level + 1)) or
                                       (after["TotalGameMoney"] == purse and after["Level"] == level))
            if not one_more:
                return f"save {got} is not what the report paid and advanced ({expected}; before the run {before})"
            self.figures["wins committed before their report"] += 1
            self.paid += after["TotalGameMoney"] - purse
        self.paid += purse - before["TotalGameMoney"]
        self.figures["wins"] += wins
        if self.paid != after["TotalGameMoney"]:
            return f"purse {after['TotalGameMoney']} but the reports paid {self.paid}"
        return None

    def run(self, kills, seed):
        while self.figures["hook kills"] + self.figures["timed kills"] < kills and not self.failure:
            seed += 1
            self.failure = self.run_once(seed)
        if self.failure:
            self.failure = f"chain {self.index}, run {self.figures['runs']}: {self.failure}"


class BossChain:
    """Kills aimed at beaten bosses, each on a fresh save of its own."""

    def __init__(self, index, args, settings, rng, folder):
        self.args = args
        self.levels = len(settings["levelList"])
        cycle = max(settings.get("bossLevelCount", 5), 1)
        self.cycle = cycle
        self.bosses = [i for i in range(self.levels) if (i + 1) % cycle == 0]
        self.rng = rng
        self.prefs = os.path.join(folder, f"boss{index}.sqlite")
        self.figures = {"boss kills": 0, "kept none of the boss": 0, "kept all of the boss": 0,
                        "boss runs that finished": 0, "double unlocks": 0}
        self.failure = None

    def play(self, extra_env, *options):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", **extra_env)
        cmd = [self.args.slowfire, "--autoplay", "--bot", "perfect", "--prefs", self.prefs, *options]
        proc = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if "damaged" in proc.stderr or "cannot use" in proc.stderr:
            raise RuntimeError(f"the game could not open the save: {proc.stderr[-2000:]}")
        return proc

    def run_once(self, seed):
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(self.prefs + suffix):
                os.remove(self.prefs + suffix)
        boss = self.rng.choice(self.bosses)
        frames = self.rng.randint(0, BOSS_WINDOW_FRAMES)
        unlocked = min(boss // self.cycle, 3)
        beaten = min(unlocked + 1, 3)
        after_boss = (boss + 1) % self.levels
        proc = self.play({"SLOWFIRE_STOP_AFTER_BOSS": str(frames)}, "--start-level", str(boss), "--levels", "2",
                         "--seed", str(seed))
        killed = "stopping" in proc.stderr
        save = read_save(self.prefs)
        where = f"boss at level {boss}, killed {frames} frames after it fell"
        if killed:
            self.figures["boss kills"] += 1
            none = save["CurrentLevel"] == boss and save["Player_Weapon_unlocked"] == unlocked
            whole = save["CurrentLevel"] == after_boss and save["Player_Weapon_unlocked"] == beaten
            if not (none or whole):
                return f"{where}: the save holds half of the boss's event: {save}"
            self.figures["kept none of the boss" if none else "kept all of the boss"] += 1
        else:
            self.figures["boss runs that finished"] += 1
            if proc.returncode not in (0, 1):
                return f"{where}: the run ended with {proc.returncode}: {proc.stderr[-2000:]}"
        # The player comes back and plays on from what the kill left.
        self.play({}, "--levels", "1", "--seed", str(seed + 1))
        save = read_save(self.prefs)
        if save["Player_Weapon_unlocked"] > beaten:
            self.figures["double unlocks"] += 1
            return f"{where}: one boss unlocked {save['Player_Weapon_unlocked'] - unlocked} weapons ({save})"
        if save["Player_Weapon_unlocked"] != beaten:
            return f"{where}: the beaten boss's weapon is not unlocked after the next run ({save})"
        return None

    def run(self, kills, seed):
        while self.figures["boss kills"] < kills and not self.failure:
            seed += 2
            try:
                self.failure = self.run_once(seed)
            except RuntimeError as e:
                self.failure = str(e)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("slowfire")
    p.add_argument("--kills", type=int, default=500, help="kills in all (default 500)")
    p.add_argument("--boss-kills", type=int, default=100, help="kills aimed at beaten bosses (default 100)")
    p.add_argument("--chains", type=int, default=4, help="saves played side by side (default 4)")
    p.add_argument("--levels", type=int, default=8, help="level attempts a run asks for (default 8)")
    p.add_argument("--max-delay", type=float, default=1.0, help="latest random kill, in seconds (default 1)")
    p.add_argument("--seed", type=int, default=1)
    args = p.parse_args()
    levels = level_count(args.slowfire)
    start = time.time()
    with tempfile.TemporaryDirectory(prefix="slowfire-killtest-") as folder:
        chains = [Chain(i, args, levels, random.Random(args.seed * 1000 + i), folder) for i in range(args.chains)]
        per_chain = [args.kills // args.chains + (1 if i < args.kills % args.chains else 0) for i in range(args.chains)]
        settings = game_settings()
        bosses = [BossChain(i, args, settings, random.Random(args.seed * 7000 + i), folder) for i in range(args.chains)]
        per_boss = [args.boss_kills // args.chains + (1 if i < args.boss_kills % args.chains else 0)
                    for i in range(args.chains)]
        # The boss kills follow the chains, so no more than --chains games run at once.
        for group in ([threading.Thread(target=c.run, args=(n, args.seed * 100000 + i * 1000))
                       for i, (c, n) in enumerate(zip(chains, per_chain))],
                      [threading.Thread(target=b.run, args=(n, args.seed * 300000 + i * 1000))
                       for i, (b, n) in enumerate(zip(bosses, per_boss))]):
            for t in group:
                t.start()
            for t in group:
                t.join()
        totals = {}
        for c in chains + bosses:
            for k, v in c.figures.items():
                totals[k] = totals.get(k, 0) + v
        purses = [read_save(c.prefs)["TotalGameMoney"] for c in chains]
    print("killtest: " + ", ".join(f"{k} {v}" for k, v in totals.items()))
    print(f"killtest: purses {purses} equal the money the reports paid; {time.time() - start:.0f} s")
    failures = [c.failure for c in chains + bosses if c.failure]
    for f in failures:
        print("killtest: FAILED: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
