#!/usr/bin/env python3
"""The difficulty curve of the level list, read off the bot's reports.

For every level of the list and every seed, the human-like bot plays the level once
from a save set to that level (a first try: earlier bosses beaten, their weapons
unlocked, the newest in hand), and so does the perfect bot. The reports give, per level,
the human-like bot's first-try win rate, the hits it takes and the level's length in
game seconds; the perfect bot must win every level with every seed.

    python3 scripts/difficulty.py --bin build/slowfire            # writes docs/DIFFICULTY.md
    python3 scripts/difficulty.py --bin build/slowfire --only 7   # one level, table on stdout

Exits 1 when the perfect bot loses a level with some seed or a run fails.
Standard library only.
"""

import argparse
import concurrent.futures
import glob
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def level_list(assets):
    with open(os.path.join(assets, "config", "game_settings.json")) as f:
        setting = json.load(f)["gameSetting"]
    names = [os.path.splitext(os.path.basename(p))[0] for p in setting["levelList"]]
    return names, int(setting.get("bossLevelCount", 5))


def default_binary():
    found = [p for p in glob.glob(os.path.join(ROOT, "build*", "slowfire")) if os.access(p, os.X_OK)]
    return max(found, key=os.path.getmtime) if found else None


def run_bot(cmd, report):
    """Runs one bot command; its report, or a dict with "error" and the command."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
    try:
        with open(report) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {"error": "exit %d: %s" % (run.returncode, run.stderr.strip()[-300:]), "cmd": " ".join(cmd)}


def play(binary, assets, level, seed, bot, reaction_ms, aim_error_px, folder):
    """One first try at `level`; the attempt's record, or a dict with "error"."""
    report = os.path.join(folder, "%s-%d-%d.json" % (bot, level, seed))
    cmd = [binary, "--autoplay", "--bot", bot, "--start-level", str(level), "--levels", "1",
           "--seed", str(seed), "--report", report, "--assets", assets]
    if bot == "human":
        cmd += ["--reaction-ms", str(reaction_ms), "--aim-error-px", str(aim_error_px)]
    doc = run_bot(cmd, report)
    if "error" in doc:
        return doc
    if not doc["attempts"]:
        return {"error": "the attempt did not end in time", "cmd": " ".join(cmd)}
    attempt = dict(doc["attempts"][0])
    attempt["handlerErrors"] = doc.get("handlerErrors", 0)
    attempt["cmd"] = " ".join(cmd)
    return attempt


def playthrough(binary, assets, count, seed, folder):
    """The perfect bot plays the whole list in order from a fresh save, as a player would:
    weapons unlocked and chosen on the way, the random numbers running on from level to level."""
    report = os.path.join(folder, "playthrough-%d.json" % seed)
    cmd = [binary, "--autoplay", "--bot", "perfect", "--levels", str(count), "--seed", str(seed),
           "--report", report, "--assets", assets]
    doc = run_bot(cmd, report)
    if "error" in doc:
        return doc
    return {"attempts": doc["attempts"], "handlerErrors": doc.get("handlerErrors", 0), "cmd": " ".join(cmd)}


def percent(part, whole):
    return "%d%%" % round(100.0 * part / whole) if whole else "-"


def mean(values, digits=1):
    return ("%." + str(digits) + "f") % statistics.mean(values) if values else "-"


def summarise(names, boss_cycle, levels, seeds, results):
    rows = []
    for i in levels:
        human = [results[("human", i, s)] for s in seeds]
        perfect = [results[("perfect", i, s)] for s in seeds]
        h_ok = [a for a in human if "error" not in a]
        p_ok = [a for a in perfect if "error" not in a]
        wins = [a for a in h_ok if a["outcome"] == "won"]
        rows.append({
            "index": i,
            "name": names[i],
            "boss": any(a.get("boss") for a in h_ok + p_ok) if h_ok + p_ok else (i + 1) % boss_cycle == 0,
            "runs": len(human),
            "wins": len(wins),
            "lost": sum(a["outcome"] == "lost" for a in h_ok),
            "died": sum(a["outcome"] == "died" for a in h_ok),
            "hits": [a["hitsTaken"] for a in h_ok],
            "humanSeconds": [a["gameSeconds"] for a in wins],
            "perfectSeconds": [a["gameSeconds"] for a in p_ok if a["outcome"] == "won"],
            "perfectWins": sum(a["outcome"] == "won" for a in p_ok),
            "perfectHits": [a["hitsTaken"] for a in p_ok],
            "failures": [(s, a) for s, a in zip(seeds, perfect) if a.get("outcome") != "won"],
            "errors": [a for a in human + perfect if "error" in a],
            "handlerErrors": sum(a.get("handlerErrors", 0) for a in h_ok + p_ok),
        })
    return rows


def table(rows):
    out = ["| # | Level | First-try wins | Lost (hostage) | Died | Hits taken (mean, max) | "
           "Length s (perfect bot) | Length s (human-like wins) | Perfect bot wins |",
           "|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        name = r["name"] + (" (boss)" if r["boss"] else "")
        hits = "%s, %d" % (mean(r["hits"]), max(r["hits"])) if r["hits"] else "-"
        out.append("| %d | %s | %s (%d/%d) | %d | %d | %s | %s | %s | %d/%d |" % (
            r["index"] + 1, name, percent(r["wins"], r["runs"]), r["wins"], r["runs"], r["lost"], r["died"],
            hits, mean(r["perfectSeconds"]), mean(r["humanSeconds"]), r["perfectWins"], r["runs"]))
    return out


def cycles(rows, boss_cycle):
    """Per cycle of the boss bar: the first level's win rate against the last ones before the boss."""
    out = []
    by_index = {r["index"]: r for r in rows}
    last = max(by_index) if by_index else -1
    for start in range(0, last + 1, boss_cycle):
        members = [by_index[i] for i in range(start, start + boss_cycle) if i in by_index]
        plain = [r for r in members if not r["boss"]]
        if len(plain) < 2:
            continue
        first, before = plain[0], plain[-1]
        rate = lambda r: 100.0 * r["wins"] / r["runs"] if r["runs"] else 0
        trend = "falls" if rate(before) < rate(first) else "does not fall"
        out.append("- Levels %d-%d: first-try wins %s on %s, %s on %s before the boss: the curve %s." % (
            start + 1, start + len(members), percent(first["wins"], first["runs"]), first["name"],
            percent(before["wins"], before["runs"]), before["name"], trend))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=default_binary(), help="the slowfire program (default: the newest build*/slowfire)")
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"), help="the content folder")
    ap.add_argument("--seeds", type=int, default=20, help="seeds 1..N (default 20)")
    ap.add_argument("--jobs", type=int, default=6, help="runs at once (default 6)")
    ap.add_argument("--reaction-ms", type=int, default=300)
    ap.add_argument("--aim-error-px", type=float, default=6)
    ap.add_argument("--only", help="level list indices, e.g. 3 or 0,4 (0 = the first): table on stdout, no file")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "DIFFICULTY.md"))
    args = ap.parse_args()
    if not args.bin or not os.access(args.bin, os.X_OK):
        sys.exit("difficulty.py: no slowfire program; build it and pass --bin build/slowfire")
    names, boss_cycle = level_list(args.assets)
    levels = list(range(len(names)))
    if args.only:
        levels = [int(x) for x in args.only.split(",")]
        if any(i < 0 or i >= len(names) for i in levels):
            sys.exit("difficulty.py: --only: the list has levels 0 to %d" % (len(names) - 1))
    seeds = list(range(1, args.seeds + 1))
    jobs = max(1, min(args.jobs, 6))

    results = {}
    with tempfile.TemporaryDirectory(prefix="slowfire-difficulty-") as folder:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = {pool.submit(play, args.bin, args.assets, i, s, bot, args.reaction_ms, args.aim_error_px, folder):
                       (bot, i, s) for s in seeds for i in levels for bot in ("human", "perfect")}
            if not args.only:
                futures.update({pool.submit(playthrough, args.bin, args.assets, len(names), s, folder):
                                ("playthrough", -1, s) for s in seeds})
            for done in concurrent.futures.as_completed(futures):
                results[futures[done]] = done.result()

    rows = summarise(names, boss_cycle, levels, seeds, results)
    failures = [(r, s, a) for r in rows for s, a in r["failures"]]
    playthrough_failed = False
    errors = [e for r in rows for e in r["errors"]]
    handler_errors = sum(r["handlerErrors"] for r in rows)
    runs = len(seeds) * len(levels)

    lines = ["# Difficulty", "",
             "Generated by `python3 scripts/difficulty.py` from the bots' reports: for each level of the list",
             "and each of %d seeds, the human-like bot (reaction %d ms, aim error %g px, now and then a slower"
             % (len(seeds), args.reaction_ms, args.aim_error_px),
             "reaction) and the perfect bot each play the level once from a save set to it, as a first try",
             "(earlier bosses beaten, the newest weapon they unlocked in hand, three health points).",
             "Hits taken are counted during the attempt, before a win's reward restores health; the length",
             "is game time from the level's build to its end. Lost means a hostage was hit.", ""]
    lines += table(rows)
    lines += ["", "## The curve within each cycle of the boss bar", ""]
    lines += cycles(rows, boss_cycle) or ["- (no full cycle among these levels)"]
    lines += ["", "## The perfect bot", ""]
    perfect_wins = sum(r["perfectWins"] for r in rows)
    if not failures:
        lines.append("The perfect bot won every level with every seed: %d of %d runs." % (perfect_wins, runs))
    else:
        lines.append("The perfect bot won %d of %d runs. It did not win:" % (perfect_wins, runs))
        lines += ["- %s (index %d), seed %d: %s" % (r["name"], r["index"], s, a.get("outcome", a.get("error")))
                  for r, s, a in failures]
    if not args.only:
        lines += ["", "## The perfect bot through the whole list", "",
                  "With each seed the perfect bot also plays the list in order from a fresh save (%d attempts),"
                  % len(names),
                  "as a player would: each boss's weapon unlocked and chosen in the weapon menu, the game's",
                  "random numbers running on from level to level instead of starting afresh with each.", ""]
        clean, missed_lines = 0, []
        for s in seeds:
            run = results[("playthrough", -1, s)]
            if "error" in run:
                errors.append(run)
                missed_lines.append("- seed %d: no report (%s)" % (s, run["error"]))
                continue
            handler_errors += run["handlerErrors"]
            attempts = run["attempts"]
            missed = [a for a in attempts if a["outcome"] != "won"]
            if not missed and len(attempts) == len(names):
                clean += 1
                continue
            playthrough_failed = True
            first = missed[0] if missed else None
            missed_lines.append("- seed %d: %d attempts, the first not won: %s" % (
                s, len(attempts), "%s %s (index %d)" % (first["outcome"], names[first["level"]], first["level"])
                if first else "ran out of time"))
        lines.append("%d of %d seeds won every level on the first try." % (clean, len(seeds)))
        lines += missed_lines
    lines += ["", "Handler errors logged in all runs: %d." % handler_errors]
    if errors:
        lines += ["", "Runs that gave no attempt:"] + ["- `%s`: %s" % (e["cmd"], e["error"]) for e in errors]
    text = "\n".join(lines) + "\n"

    if args.only:
        sys.stdout.write(text)
    else:
        os.makedirs(os.path.dirname(args.out), exist_ok=True)
        with open(args.out, "w") as f:
            f.write(text)
        sys.stdout.write("\n".join(table(rows)) + "\n")
        print("wrote %s" % args.out)
    return 1 if failures or errors or playthrough_failed else 0


if __name__ == "__main__":
    sys.exit(main())
