#!/usr/bin/env bash
# The soak: the bot plays a long run twice, side by side.
#   1. Under AddressSanitizer and UndefinedBehaviorSanitizer: any report ends the run
#      (and fails the soak), and the run must end with handlerErrors 0.
#   2. In a Release build: resident memory after the last level must be within 5 % of
#      resident memory after level 50, so nothing grows with the length of a run.
#
#   scripts/soak.sh SANITIZED_SLOWFIRE RELEASE_SLOWFIRE [LEVELS (default 500)]
set -euo pipefail
asan_bin="$1"
release_bin="$2"
levels="${3:-500}"
early=50
out="$(mktemp -d /tmp/slowfire-soak-XXXXXX)"
trap 'rm -rf "$out"' EXIT

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

start=$(date +%s)
"$asan_bin" --autoplay --bot perfect --levels "$levels" --seed 1 --report "$out/asan.json" >"$out/asan.out" 2>"$out/asan.err" &
asan_pid=$!
"$release_bin" --autoplay --bot perfect --levels "$levels" --seed 1 --report "$out/release.json" >"$out/release.out" 2>"$out/release.err" &
release_pid=$!
asan_rc=0; wait "$asan_pid" || asan_rc=$?
release_rc=0; wait "$release_pid" || release_rc=$?
seconds=$(( $(date +%s) - start ))

python3 - "$out" "$levels" "$early" "$asan_rc" "$release_rc" "$seconds" <<'EOF'
import json, sys
out, levels, early, asan_rc, release_rc, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), sys.argv[6]
failures = []
asan_err = open(f"{out}/asan.err").read()
for marker in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
    if marker in asan_err:
        failures.append(f"sanitizer report ({marker}):\n" + asan_err[asan_err.index(marker) - 200:][:3000])
for name, rc in (("sanitized", asan_rc), ("release", release_rc)):
    if rc != 0:
        failures.append(f"the {name} run ended with {rc}")
figures = []
for name in ("asan", "release"):
    try:
        report = json.load(open(f"{out}/{name}.json"))
    except Exception as e:
        failures.append(f"no {name} report: {e}")
        continue
    attempts = report["attempts"]
    if len(attempts) != levels:
        failures.append(f"{name}: {len(attempts)} attempts of {levels}")
    if report["handlerErrors"] != 0:
        failures.append(f"{name}: handlerErrors {report['handlerErrors']}")
    figures.append(f"{name}: {len(attempts)} attempts, {report['won']} won, handlerErrors {report['handlerErrors']}, "
                   f"frameMs median {report['frameMs']['median']:.3f} p99 {report['frameMs']['p99']:.3f} max {report['frameMs']['max']:.3f}")
    if name == "release" and len(attempts) >= early:
        at_early, at_end = attempts[early - 1]["residentKb"], attempts[-1]["residentKb"]
        growth = (at_end - at_early) / at_early * 100
        figures.append(f"release: resident {at_early} KiB after level {early}, {at_end} KiB after level {len(attempts)} "
                       f"({growth:+.2f} %)")
        if abs(growth) > 5:
            failures.append(f"resident memory moved {growth:+.2f} % between level {early} and the end (limit 5 %)")
for f in figures:
    print("soak: " + f)
print(f"soak: {seconds} s")
for f in failures:
    print("soak: FAILED: " + f, file=sys.stderr)
sys.exit(1 if failures else 0)
EOF
