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

# `apt-get source` needs a deb-src entry for the archive the binaries come from. It is
# copied from the machine's own deb entries (sources.list, sources.list.d/*.list and
# *.sources) for this release's suites, so a machine behind a mirror fetches the
# sources from that mirror. Rewritten whenever the machine's entries change.
src_list=/etc/apt/sources.list.d/slowfire-web-src.sources
wanted=$(python3 - "$src_list" <<'PY'
import glob, os, re, sys

own = sys.argv[1]
codename = ""
try:
    with open("/etc/os-release") as f:
        for line in f:
            if line.startswith("VERSION_CODENAME="):
                codename = line.split("=", 1)[1].strip().strip('"')
except OSError:
    pass

def ours(suite):
    # This release's suites (bookworm, bookworm-updates, bookworm-security, ...), not
    # another vendor's ("nodistro", "cloud-sdk-bookworm").
    return not codename or suite == codename or suite.startswith(codename + "-")

entries = []  # (uris, suites, components, extra fields)

def one_line(path):
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            m = re.match(r"deb\s+(?:\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s*(.*)", line)
            if not m:
                continue
            opts = dict(o.split("=", 1) for o in (m.group(1) or "").split() if "=" in o)
            extra = []
            if "signed-by" in opts:
                extra.append("Signed-By: " + opts["signed-by"])
            if "arch" in opts:
                extra.append("Architectures: " + opts["arch"].replace(",", " "))
            if opts.get("trusted") == "yes":
                extra.append("Trusted: yes")
            entries.append(([m.group(2)], [m.group(3)], m.group(4).split(), extra))

def deb822(path):
    with open(path) as f:
        text = f.read()
    for stanza in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for line in stanza.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line
            elif ":" in line:
                key, value = line.split(":", 1)
                key = key.strip().lower()
                fields[key] = value.strip()
        if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes").lower() == "no":
            continue
        extra = []
        for k, name in (("signed-by", "Signed-By"), ("architectures", "Architectures"), ("trusted", "Trusted")):
            if k in fields:
                extra.append(name + ": " + fields[k])
        entries.append((fields.get("uris", "").split(), fields.get("suites", "").split(),
                        fields.get("components", "").split(), extra))

if os.path.exists("/etc/apt/sources.list"):
    one_line("/etc/apt/sources.list")
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    one_line(path)
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    if os.path.abspath(path) != os.path.abspath(own):
        deb822(path)

stanzas = []
for uris, suites, components, extra in entries:
    suites = [s for s in suites if ours(s)]
    if not uris or not suites or not components:
        continue
    stanza = ["Types: deb-src", "URIs: " + " ".join(uris), "Suites: " + " ".join(suites),
              "Components: " + " ".join(components)] + extra
    if stanza not in stanzas:
        stanzas.append(stanza)
print("\n\n".join("\n".join(s) for s in stanzas))
PY
)
if [ -z "$wanted" ]; then
  echo "install-web-deps: no Debian deb entry in /etc/apt/sources.list or sources.list.d to take the sources from" >&2
  exit 1
fi
need_update=0
if [ ! -f "$src_list" ] || [ "$(cat "$src_list")" != "$wanted" ]; then
  echo "Adding Debian source entries (from this machine's deb entries): $src_list"
  printf '%s\n' "$wanted" | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
