#!/usr/bin/env bash
# Starts the game. With no display it says so and shows the headless mode instead.
set -euo pipefail
bin="$1"; shift
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "No display found, so the game window cannot open here."
  echo "The same game runs headless, for example:"
  echo "  $bin --headless --autoplay --levels 4 --seed 1 --report out/report.json"
  echo "  SDL_VIDEODRIVER=offscreen $bin --screenshot out/shot.png --frames 120 --scene GameScene"
  echo "Running a short headless game now:"
  exec "$bin" --headless --scene GameScene --frames 600 --seed 1 "$@"
fi
exec "$bin" "$@"
