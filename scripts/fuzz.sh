#!/usr/bin/env bash
# Runs every fuzz target in BUILD for FUZZ_S seconds each (default 60), starting from a
# seed corpus made of the shipped content. Inputs that crash, leak or hang are kept in
# BUILD/fuzz-findings/<target>/; the script ends non-zero if any target found one.
#   scripts/fuzz.sh BUILD [TARGET...]
set -uo pipefail

build=${1:?usage: scripts/fuzz.sh BUILD [TARGET...]}
shift
seconds=${FUZZ_S:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
assets=$root/assets
work=$build/fuzz-work
findings=$build/fuzz-findings

# The shipped files each target starts from.
seeds() {
  case "$1" in
    fuzz_json|fuzz_scene) find "$assets/scenes" -name '*.json' ;;&
    fuzz_json|fuzz_template) find "$assets/templates" "$assets/levels" -name '*.json' ;;&
    fuzz_json|fuzz_material) find "$assets/materials" -name '*.json' ;;&
    fuzz_json|fuzz_data) find "$assets/config" -name '*.json' ;;&
    fuzz_sound) find "$assets/sounds" -name '*.json' ;;
    fuzz_wav) find "$assets/sounds" "$root/tests/fixtures" -name '*.wav' ;;
    fuzz_clip) find "$assets/animations" -name '*.clip.json' ;;
    fuzz_controller) find "$assets/animations" -name '*.controller.json' ;;
    fuzz_build_list) echo "$assets/build.json"; find "$root/tests/fixtures" -name build.json ;;
    fuzz_taps) find "$root/tests/fixtures" -name 'taps*.json' ;;
    *) ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do [ -x "$exe" ] && targets+=("$(basename "$exe")"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/fuzz (build the target fuzz_targets)"; exit 2; }

failed=0
for t in "${targets[@]}"; do
  corpus=$work/$t
  mkdir -p "$corpus" "$findings/$t"
  seeds "$t" | while read -r f; do [ -f "$f" ] && cp -n "$f" "$corpus/" 2>/dev/null; done
  if [ "$t" = fuzz_wav ] && [ ! -e "$corpus/seed.wav" ]; then
    # 16-bit mono PCM at 8000 Hz, four samples.
    printf 'RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00data\x08\x00\x00\x00\x00\x00\xff\x3f\x00\xc0\x00\x00' >"$corpus/seed.wav"
  fi
  if [ "$t" = fuzz_prefs ] && [ ! -e "$corpus/seed.sqlite" ]; then
    "$build/fuzz/prefs_seed" "$corpus/seed.sqlite"
    rm -f "$corpus/seed.sqlite-wal" "$corpus/seed.sqlite-shm"
  fi
  dict=()
  [ "$t" != fuzz_wav ] && [ "$t" != fuzz_prefs ] && dict=(-dict="$root/fuzz/json.dict")
  log=$build/fuzz-$t.log
  echo "== $t: ${seconds}s from $(ls "$corpus" | wc -l) inputs"
  "$build/fuzz/$t" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$findings/$t/" -print_final_stats=1 >"$log" 2>&1
  rc=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "$log" | tr '\n' ' '
  echo "cov: $(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2) exit: $rc"
  if [ $rc -ne 0 ] || ls "$findings/$t" | grep -q .; then
    echo "!! $t found something: see $log and $findings/$t/"
    failed=1
  fi
done
exit $failed
