#!/usr/bin/env python3
"""Kills the autoplay bot at random moments and checks the save it leaves each time.

    scripts/killtest.py BUILD/slowfire [--kills 500] [--chains 4] [--seed 1]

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
EVENT_KEYS = ["Player_Health", "Player_Score", "Player_Weapon", "TotalGameMoney", "Level", "CurrentLevel"]


def read_save(path):
    """(purse, level index, analytics level) of a save; zeros for a fresh one."""
    if not os.path.exists(path):
        return {"TotalGameMoney": 0, "CurrentLevel": 0, "Level": 0}
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        ok = db.execute("PRAGMA integrity_check").fetchone()[0]
        if ok != "ok":
            raise RuntimeError(f"{path}: integrity check: {ok}")
        values = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        db.close()
    return {k: values.get(k, 0) for k in ("TotalGameMoney", "CurrentLevel", "Level")}


def level_count(slowfire):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "config", "game_settings.json")
    with open(root) as f:
        return len(json.load(f)["gameSetting"]["levelList"])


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
        for a in attempts:
            if a["outcome"] == "won":
                purse += a["money"]
                index = (index + 1) % self.levels
                wins += 1
        level = before["Level"] + (1 if wins else 0)
        if after["TotalGameMoney"] < before["TotalGameMoney"]:
            return f"the purse dropped from {before['TotalGameMoney']} to {after['TotalGameMoney']}"
        expected = {"TotalGameMoney": purse, "CurrentLevel": index, "Level": level}
        if after != expected:
            # One whole win committed just before the kill, after its report was due.
            one_more = after["TotalGameMoney"] > purse and after["CurrentLevel"] == (index + 1) % self.levels \
                and after["Level"] == before["Level"] + 1
            if not one_more:
                return f"save {after} is not what the report paid and advanced ({expected}; before the run {before})"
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


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("slowfire")
    p.add_argument("--kills", type=int, default=500, help="kills in all (default 500)")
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
        threads = [threading.Thread(target=c.run, args=(n, args.seed * 100000 + i * 1000))
                   for i, (c, n) in enumerate(zip(chains, per_chain))]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        totals = {}
        for c in chains:
            for k, v in c.figures.items():
                totals[k] = totals.get(k, 0) + v
        purses = [read_save(c.prefs)["TotalGameMoney"] for c in chains]
    print("killtest: " + ", ".join(f"{k} {v}" for k, v in totals.items()))
    print(f"killtest: purses {purses} equal the money the reports paid; {time.time() - start:.0f} s")
    failures = [c.failure for c in chains if c.failure]
    for f in failures:
        print("killtest: FAILED: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
