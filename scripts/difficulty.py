#!/usr/bin/env python3
"""The difficulty curve of the level list, read off the bots' reports, and the targets
it must meet.

For every level of the list and every seed, each kind of player plays the level once
from a save set to that level (a first try: earlier bosses beaten, their weapons
unlocked, the newest in hand):

- the perfect bot (taps the picked hit box 12 frames into the slow motion);
- four human-like profiles, by reaction time and aim error (one sigma per axis):
  skilled 200 ms / 3 px, default 300 / 6, casual 450 / 10, slow 700 / 15;
- two players without skill: one never taps, one taps the screen's middle every 0.3 s.

With each seed the perfect bot also plays the whole list in order from a fresh save.
The table goes to docs/DIFFICULTY.md with the targets and whether each is met:

- skilled wins every level at least 90 % first try;
- casual wins every level, bosses included, at least 50 %; slow at least 25 %;
- the default profile's rate falls within each cycle of the boss bar (the last level
  before the boss below the first) and is lower on each boss than on the level before;
- apart from the first two levels, casual does not win any level with every seed;
- never tapping wins no level; tapping the middle wins none more than 2 times in 20;
- the perfect bot wins every level with every seed, and the list in order;
- the rounds the player holds plus the weapons lying in the level give at least 1.5
  times the rounds the perfect bot spends (the most over the seeds);
- no frame of any attempt shows the camera blocked (`cameraBlockedFrames`, when the
  report has it).

    python3 scripts/difficulty.py --bin build-release/slowfire          # writes docs/DIFFICULTY.md
    python3 scripts/difficulty.py --bin build-release/slowfire --only 7 # one level, table on stdout

Exits 1 when a target is missed or a run fails. Standard library only.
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

# name, bot kind, reaction ms, aim error px
PROFILES = [
    ("perfect", "perfect", None, None),
    ("skilled", "human", 200, 3),
    ("default", "human", 300, 6),
    ("casual", "human", 450, 10),
    ("slow", "human", 700, 15),
    ("never", "never", None, None),
    ("centre", "centre", None, None),
]
HUMAN = ["skilled", "default", "casual", "slow"]
# The weapon numbers of the pick-ups (the player's weapon slot's list).
WEAPON_NUMBERS = {"Gun": 0, "ShotGun": 1, "Assault": 2, "Sniper": 3, "RPG": 4}
AMMO_FACTOR = 1.5
LAST_WEAPON = 3


def load(assets, path):
    with open(os.path.join(assets, path)) as f:
        return json.load(f)


def level_list(assets):
    setting = load(assets, os.path.join("config", "game_settings.json"))["gameSetting"]
    return list(setting["levelList"]), int(setting.get("bossLevelCount", 5))


def default_binary():
    found = [p for p in glob.glob(os.path.join(ROOT, "build*", "slowfire")) if os.access(p, os.X_OK)]
    return max(found, key=os.path.getmtime) if found else None


# --- Rounds in reach, from the content


def walk(node):
    """Every object of a level or template file, nested children included."""
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def components(node, kind):
    return [c for c in node.get("components", []) if c.get("type") == kind]


def magazines(assets):
    """Magazine size by weapon number, from the player's weapon slot."""
    for node in walk(load(assets, os.path.join("templates", "player.json"))):
        for holder in components(node, "WeaponHolder"):
            sizes = []
            for path in holder["weaponTemplates"]:
                weapon = load(assets, path)
                sizes.append(next((c.get("_magazineSize", 0) for c in weapon.get("components", [])
                                   if "_magazineSize" in c), 0))
            return sizes
    raise SystemExit("difficulty.py: templates/player.json has no WeaponHolder")


def pickup_weapon(assets, template, cache):
    """The weapon number a template lying in a level gives on pick-up, or None."""
    if template not in cache:
        cache[template] = None
        for node in walk(load(assets, template)):
            for item in components(node, "InteractiveItem"):
                cache[template] = WEAPON_NUMBERS[item.get("weaponType", "Gun")]
    return cache[template]


def rounds_in_reach(assets, level_path, index, boss_cycle, sizes):
    """The held weapon's magazine (the newest unlocked at a first try) plus every weapon
    lying in the level, placed by hand or made by a plain spawn point."""
    held = sizes[min(index // boss_cycle, LAST_WEAPON)]
    cache, lying = {}, []
    for node in walk(load(assets, level_path)):
        for path in [node.get("template")] + [s.get("originTemplate") for s in components(node, "BaseSpawn")]:
            weapon = pickup_weapon(assets, path, cache) if path else None
            if weapon is not None:
                lying.append(sizes[weapon])
    return held, held + sum(lying)


# --- Runs


def run_bot(cmd, report):
    """Runs one bot command; its report, or a dict with "error" and the command."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
    try:
        with open(report) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {"error": "exit %d: %s" % (run.returncode, run.stderr.strip()[-300:]), "cmd": " ".join(cmd)}


def play(binary, assets, level, seed, profile, folder):
    """One first try at `level`; the attempt's record, or a dict with "error"."""
    name, bot, reaction_ms, aim_error_px = profile
    report = os.path.join(folder, "%s-%d-%d.json" % (name, level, seed))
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


def run_all(args, levels, seeds, count):
    work = {("play", p[0], i, s): (play, (args.bin, args.assets, i, s, p, None))
            for s in seeds for i in levels for p in PROFILES}
    if not args.only:
        work.update({("playthrough", None, -1, s): (playthrough, (args.bin, args.assets, count, s, None))
                     for s in seeds})
    results = {}
    with tempfile.TemporaryDirectory(prefix="slowfire-difficulty-") as folder:
        # Each job is a process of its own (the game); the pool only keeps `jobs` of them
        # running at once, so the threads that wait for them cost nothing.
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = {pool.submit(fn, *(a if a is not None else folder for a in fargs)): key
                       for key, (fn, fargs) in work.items()}
            for done in concurrent.futures.as_completed(futures):
                results[futures[done]] = done.result()
    return results


# --- The table


def percent(part, whole):
    return "%d%%" % round(100.0 * part / whole) if whole else "-"


def mean(values, digits=1):
    return ("%." + str(digits) + "f") % statistics.mean(values) if values else "-"


def summarise(names, boss_cycle, levels, seeds, results, reach):
    rows = []
    for i in levels:
        row = {"index": i, "name": names[i], "runs": len(seeds), "wins": {}, "errors": [], "blocked": None,
               "handlerErrors": 0}
        for p in PROFILES:
            attempts = [results[("play", p[0], i, s)] for s in seeds]
            ok = [a for a in attempts if "error" not in a]
            row["errors"] += [a for a in attempts if "error" in a]
            row["wins"][p[0]] = sum(a["outcome"] == "won" for a in ok)
            row["handlerErrors"] += sum(a.get("handlerErrors", 0) for a in ok)
            blocked = [a["cameraBlockedFrames"] for a in ok if "cameraBlockedFrames" in a]
            if blocked:
                row["blocked"] = (row["blocked"] or 0) + sum(blocked)
            row[p[0]] = ok
        perfect = row["perfect"]
        row["boss"] = any(a.get("boss") for a in perfect) or (i + 1) % boss_cycle == 0
        row["failures"] = [(s, a) for s, a in zip(seeds, [results[("play", "perfect", i, s)] for s in seeds])
                           if a.get("outcome") != "won"]
        row["roundsNeeded"] = max((a.get("shotsFired", 0) for a in perfect), default=0)
        row["held"], row["reach"] = reach[i]
        default = row["default"]
        row["lost"] = sum(a["outcome"] == "lost" for a in default)
        row["died"] = sum(a["outcome"] == "died" for a in default)
        row["hits"] = [a["hitsTaken"] for a in default]
        row["perfectSeconds"] = [a["gameSeconds"] for a in perfect if a["outcome"] == "won"]
        events = {}
        for p in PROFILES:
            for a in row[p[0]]:
                for k, v in a.get("contentEvents", {}).items():
                    events.setdefault(k, set()).add(p[0])
                for w in a.get("weaponsHeld", []):
                    if w == "RpgWeapon":
                        events.setdefault("RPG in hand", set()).add(p[0])
        row["events"] = events
        rows.append(row)
    return rows


def rate(row, profile):
    return 100.0 * row["wins"][profile] / row["runs"] if row["runs"] else 0


def table(rows):
    names = [p[0] for p in PROFILES]
    out = ["| # | Level | " + " | ".join(names) + " | Rounds: perfect bot needs / in reach | Length s (perfect) "
           "| Camera blocked frames |",
           "|---|---|" + "---|" * len(names) + "---|---|---|"]
    for r in rows:
        name = r["name"] + (" (boss)" if r["boss"] else "")
        cells = ["%d/%d" % (r["wins"][n], r["runs"]) for n in names]
        blocked = "-" if r["blocked"] is None else str(r["blocked"])
        out.append("| %d | %s | %s | %d / %d | %s | %s |" % (
            r["index"] + 1, name, " | ".join(cells), r["roundsNeeded"], r["reach"], mean(r["perfectSeconds"]), blocked))
    return out


def details(rows):
    out = ["| # | Level | Default: lost (hostage) | Default: died | Default: hits taken (mean, max) | "
           "Set pieces seen at work (by whom) |", "|---|---|---|---|---|---|"]
    for r in rows:
        hits = "%s, %d" % (mean(r["hits"]), max(r["hits"])) if r["hits"] else "-"
        events = "; ".join("%s (%s)" % (k, ", ".join(p for p in [q[0] for q in PROFILES] if p in v))
                           for k, v in sorted(r["events"].items())) or "-"
        out.append("| %d | %s | %d | %d | %s | %s |" % (r["index"] + 1, r["name"], r["lost"], r["died"], hits, events))
    return out


# --- The targets


def check_targets(rows, boss_cycle, first_plain_levels=2):
    """Each target with the levels that miss it: [(target, [misses])]."""
    def misses(test):
        return ["%s (%s)" % (r["name"], why) for r in rows for why in [test(r)] if why]

    def at_least(profile, share):
        return lambda r: "%d/%d" % (r["wins"][profile], r["runs"]) if r["wins"][profile] < share * r["runs"] else None

    targets = [
        ("skilled wins every level at least 90 % first try", misses(at_least("skilled", 0.9))),
        ("casual wins every level and boss at least 50 %", misses(at_least("casual", 0.5))),
        ("slow wins every level and boss at least 25 %", misses(at_least("slow", 0.25))),
        ("apart from the first two levels, casual does not win with every seed",
         misses(lambda r: "%d/%d" % (r["wins"]["casual"], r["runs"])
                if r["index"] >= first_plain_levels and r["wins"]["casual"] == r["runs"] else None)),
        ("never tapping wins no level", misses(lambda r: "%d won" % r["wins"]["never"] if r["wins"]["never"] else None)),
        ("tapping the middle every 0.3 s wins no level more than 2 times in 20",
         misses(lambda r: "%d/%d" % (r["wins"]["centre"], r["runs"]) if r["wins"]["centre"] > r["runs"] / 10 else None)),
        ("the perfect bot wins every level with every seed",
         misses(lambda r: ", ".join("seed %d %s" % (s, a.get("outcome", a.get("error"))) for s, a in r["failures"])
                or None)),
        ("what the player holds plus the weapons lying in the level give 1.5 times the rounds the perfect bot needs",
         misses(lambda r: "%d in reach for %d" % (r["reach"], r["roundsNeeded"])
                if r["reach"] < AMMO_FACTOR * r["roundsNeeded"] else None)),
        ("the camera is never blocked", misses(lambda r: "%d frames" % r["blocked"] if r["blocked"] else None)),
    ]
    targets.append(("the default profile's rate falls within each boss cycle and is lower on each boss than "
                    "on the level before", curve_misses(rows, boss_cycle)))
    return targets


def curve_misses(rows, boss_cycle):
    out = []
    by_index = {r["index"]: r for r in rows}
    for start in range(0, max(by_index, default=-1) + 1, boss_cycle):
        members = [by_index[i] for i in range(start, start + boss_cycle) if i in by_index]
        plain = [r for r in members if not r["boss"]]
        bosses = [r for r in members if r["boss"]]
        if len(plain) >= 2 and not rate(plain[-1], "default") < rate(plain[0], "default"):
            out.append("levels %d-%d: %s on %s, %s on %s" % (
                start + 1, start + len(members), percent(plain[0]["wins"]["default"], plain[0]["runs"]),
                plain[0]["name"], percent(plain[-1]["wins"]["default"], plain[-1]["runs"]), plain[-1]["name"]))
        for boss in bosses:
            before = by_index.get(boss["index"] - 1)
            if before and not rate(boss, "default") < rate(before, "default"):
                out.append("%s %s, %s before it %s" % (
                    boss["name"], percent(boss["wins"]["default"], boss["runs"]), before["name"],
                    percent(before["wins"]["default"], before["runs"])))
    return out


def playthrough_lines(results, names, seeds, errors):
    lines, failed, clean, handler_errors = [], False, 0, 0
    for s in seeds:
        run = results[("playthrough", None, -1, s)]
        if "error" in run:
            errors.append(run)
            lines.append("- seed %d: no report (%s)" % (s, run["error"]))
            failed = True
            continue
        handler_errors += run["handlerErrors"]
        attempts = run["attempts"]
        missed = [a for a in attempts if a["outcome"] != "won"]
        if not missed and len(attempts) == len(names):
            clean += 1
            continue
        failed = True
        first = missed[0] if missed else None
        lines.append("- seed %d: %d attempts, the first not won: %s" % (
            s, len(attempts), "%s %s (index %d)" % (first["outcome"], names[first["level"]], first["level"])
            if first else "ran out of time"))
    head = "%d of %d seeds won every level on the first try, in order." % (clean, len(seeds))
    return [head] + lines, failed, handler_errors


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=default_binary(), help="the slowfire program (default: the newest build*/slowfire)")
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"), help="the content folder")
    ap.add_argument("--seeds", type=int, default=20, help="seeds 1..N (default 20)")
    ap.add_argument("--jobs", type=int, default=4, help="games at once (default 4, for a shared machine; at most the cores)")
    ap.add_argument("--only", help="level list indices, e.g. 3 or 0,4 (0 = the first): table on stdout, no file")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "DIFFICULTY.md"))
    args = ap.parse_args()
    if not args.bin or not os.access(args.bin, os.X_OK):
        sys.exit("difficulty.py: no slowfire program; build it and pass --bin build-release/slowfire")
    args.jobs = max(1, min(args.jobs, os.cpu_count() or 1))
    paths, boss_cycle = level_list(args.assets)
    names = [os.path.splitext(os.path.basename(p))[0] for p in paths]
    levels = list(range(len(names)))
    if args.only:
        levels = [int(x) for x in args.only.split(",")]
        if any(i < 0 or i >= len(names) for i in levels):
            sys.exit("difficulty.py: --only: the list has levels 0 to %d" % (len(names) - 1))
    seeds = list(range(1, args.seeds + 1))
    sizes = magazines(args.assets)
    reach = {i: rounds_in_reach(args.assets, paths[i], i, boss_cycle, sizes) for i in levels}

    results = run_all(args, levels, seeds, len(names))
    rows = summarise(names, boss_cycle, levels, seeds, results, reach)
    errors = [e for r in rows for e in r["errors"]]
    handler_errors = sum(r["handlerErrors"] for r in rows)
    targets = check_targets(rows, boss_cycle)
    if args.only:
        # The curve and the list in order need the whole list.
        targets = [t for t in targets if not t[0].startswith("the default profile's rate")]

    lines = ["# Difficulty", "",
             "Generated by `python3 scripts/difficulty.py` from the bots' reports. For each level of the list",
             "and each of %d seeds, every kind of player plays the level once from a save set to it, as a" % len(seeds),
             "first try (earlier bosses beaten, the newest weapon they unlocked in hand, three health points):",
             "the perfect bot; four human-like profiles by reaction time and aim error (one sigma per axis),",
             "skilled 200 ms / 3 px, default 300 / 6, casual 450 / 10 and slow 700 / 15, each now and then",
             "half again as slow (a look away); and two players without skill, one who never taps and one",
             "who taps the middle of the screen every 0.3 s. Each cell is first-try wins out of %d." % len(seeds), "",
             "Rounds: the most the perfect bot spent in one attempt, against the rounds of the weapon in hand",
             "plus those of every weapon lying in the level (a magazine each). Length is game time from the",
             "level's build to its end. Camera blocked frames sums `cameraBlockedFrames` over every attempt of",
             "every profile (\"-\" where the reports do not have it).", ""]
    lines += table(rows)
    lines += ["", "## The default profile, and the set pieces seen at work", "",
              "Lost means a hostage was hit. Hits are counted during the attempt, before a win's reward.", ""]
    lines += details(rows)
    lines += ["", "## Targets", ""]
    for name, missed in targets:
        lines.append("- %s: %s" % (name, "met" if not missed else "MISSED: " + "; ".join(missed)))
    failed = any(missed for _, missed in targets)
    if not args.only:
        lines += ["", "## The perfect bot through the whole list", "",
                  "With each seed the perfect bot also plays the list in order from a fresh save (%d attempts)," % len(names),
                  "as a player would: each boss's weapon unlocked and chosen in the weapon menu, the game's",
                  "random numbers running on from level to level.", ""]
        more, through_failed, through_errors = playthrough_lines(results, names, seeds, errors)
        lines += more
        failed = failed or through_failed
        handler_errors += through_errors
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
        for name, missed in targets:
            if missed:
                print("MISSED: %s: %s" % (name, "; ".join(missed)))
        print("wrote %s" % args.out)
    return 1 if failed or errors or handler_errors else 0


if __name__ == "__main__":
    sys.exit(main())
