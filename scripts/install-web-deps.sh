#!/usr/bin/env bash
# Installs what the browser build and its test need, from Debian: the emscripten
# toolchain, Chromium for the headless browser test, fonttools (the page's fonts are cut
# to the characters the game shows), and the source packages of the
# libraries we compile to WebAssembly ourselves (emscripten's own "ports" download from
# the internet, which these machines cannot reach).
# Does nothing when everything is already there, so `make web` can call it every time.
set -euo pipefail

packages=(emscripten chromium nodejs npm dpkg-dev tcl xz-utils python3-fonttools)

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  # npm and nodejs may come bundled from another archive; a working command is enough.
  case "$p" in
    nodejs) command -v node >/dev/null && continue ;;
    npm) command -v npm >/dev/null && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# `apt-get source` needs a deb-src entry for the archive the binaries come from.
src_list=/etc/apt/sources.list.d/slowfire-web-src.sources
need_update=0
if [ ! -f "$src_list" ]; then
  echo "Adding Debian source entries: $src_list"
  "${sudo_cmd[@]}" tee "$src_list" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
