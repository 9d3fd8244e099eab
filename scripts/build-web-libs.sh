#!/usr/bin/env bash
# Builds the libraries the browser build links, with emcc, from Debian's source
# packages of the same versions the desktop build uses: SDL2, Bullet, SQLite, Dear ImGui
# and the stb image coders. They are kept in a cache outside the clone, keyed by the
# versions involved and by this script, so they are built once per machine and a
# second `make web` only compiles the game.
#
#   scripts/build-web-libs.sh           builds what is missing; prints the prefix folder
#   scripts/build-web-libs.sh --where   only prints the prefix folder
#
# The prefix holds include/ and lib/ (and imgui/ with the ImGui backend sources, which
# the game's CMake compiles itself, as on the desktop).
set -euo pipefail

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${JOBS:-4}
cache_root=${SLOWFIRE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/slowfire-web}

src_version() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2; exit}'; }
bin_version() { dpkg-query -W -f='${Version}' "$1"; }

sdl_v=$(src_version libsdl2)
bullet_v=$(src_version bullet)
sqlite_v=$(src_version sqlite3)
imgui_v=$(src_version imgui)
emcc_v=$(bin_version emscripten)
headers_v="glm=$(bin_version libglm-dev) json=$(bin_version nlohmann-json3-dev) stb=$(bin_version libstb-dev)"
for v in "$sdl_v" "$bullet_v" "$sqlite_v" "$imgui_v" "$emcc_v"; do
  [ -n "$v" ] || { echo "build-web-libs: a source package version is unknown (is the deb-src entry there? run scripts/install-web-deps.sh)" >&2; exit 1; }
done
script_hash=$(sha256sum "$0" | cut -c1-8)
key_text="sdl2=$sdl_v bullet=$bullet_v sqlite3=$sqlite_v imgui=$imgui_v emscripten=$emcc_v $headers_v script=$script_hash"
key="sdl2-${sdl_v%%+*}_bullet-${bullet_v%%+*}_sqlite-${sqlite_v%%-*}_imgui-${imgui_v%%+*}_em-${emcc_v%%~*}_$(echo "$key_text" | sha256sum | cut -c1-10)"
prefix="$cache_root/$key"

if [ "${1:-}" = "--where" ] || [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "build-web-libs: $*" >&2; }
log "building the web libraries into $prefix"
work="$prefix.work"
# A build stopped half way resumes at the first library not yet done.
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cd "$work"
done_stage() { [ -f "$work/.done-$1" ]; }
mark_stage() { touch "$work/.done-$1"; }
if ! done_stage sources; then
  # Unpacks with the Debian patches applied.
  rm -rf libsdl2-[0-9]* bullet-[0-9]* sqlite3-[0-9]* imgui-[0-9]*
  apt-get source -qq libsdl2="$sdl_v" bullet="$bullet_v" sqlite3="$sqlite_v" imgui="$imgui_v" >&2
  mark_stage sources
fi

flags="-O2"

# SDL2: its own emscripten backend, static, no threads (the page has one thread).
if ! done_stage sdl; then
log "SDL2 $sdl_v"
rm -rf sdl-build
emcmake cmake -S libsdl2-[0-9]*/ -B sdl-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
  -DCMAKE_C_FLAGS="$flags" >sdl-configure.log 2>&1 || { tail -40 sdl-configure.log >&2; exit 1; }
cmake --build sdl-build -j "$jobs" >sdl-build.log 2>&1 || { tail -40 sdl-build.log >&2; exit 1; }
cmake --install sdl-build >/dev/null
mark_stage sdl
fi

# Bullet: only collision, dynamics and the maths library are used.
if ! done_stage bullet; then
log "Bullet $bullet_v"
rm -rf bullet-build
emcmake cmake -S bullet-[0-9]*/ -B bullet-build -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=OFF \
  -DCMAKE_CXX_FLAGS="$flags -fwasm-exceptions" >bullet-configure.log 2>&1 || { tail -40 bullet-configure.log >&2; exit 1; }
cmake --build bullet-build -j "$jobs" --target BulletDynamics BulletCollision LinearMath >bullet-build.log 2>&1 ||
  { tail -40 bullet-build.log >&2; exit 1; }
find bullet-build -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
mkdir -p "$prefix/include/bullet"
(cd bullet-[0-9]*/src && find . -name '*.h' -print0 | tar -cf - --null -T -) | tar -xf - -C "$prefix/include/bullet"
mark_stage bullet
fi

# SQLite: the single-file amalgamation is generated on the host (it needs tclsh), then
# compiled for the page: no threads, no extension loading.
if ! done_stage sqlite; then
log "SQLite $sqlite_v"
rm -rf sqlite-host
mkdir -p sqlite-host
(cd sqlite-host && ../sqlite3-[0-9]*/configure --disable-tcl >configure.log 2>&1 && make -j "$jobs" sqlite3.c >make.log 2>&1) ||
  { tail -40 sqlite-host/make.log sqlite-host/configure.log >&2; exit 1; }
emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite-host/sqlite3.c -o sqlite3.o
emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
cp sqlite-host/sqlite3.h sqlite-host/sqlite3ext.h "$prefix/include/"
mark_stage sqlite
fi

# Dear ImGui: the core as a library; the SDL2 and OpenGL backends are kept as sources.
log "Dear ImGui $imgui_v"
mkdir -p "$prefix/include/imgui" "$prefix/imgui/backends" imgui-obj
for f in imgui imgui_draw imgui_tables imgui_widgets; do
  em++ $flags -fwasm-exceptions -c imgui-[0-9]*/$f.cpp -o imgui-obj/$f.o
done
emar rcs "$prefix/lib/libimgui.a" imgui-obj/*.o
cp imgui-[0-9]*/*.h "$prefix/include/imgui/"
cp imgui-[0-9]*/backends/imgui_impl_sdl.* imgui-[0-9]*/backends/imgui_impl_opengl3* "$prefix/imgui/backends/"

# Header-only libraries as installed for the desktop build, and the stb image coders
# (the desktop links Debian's libstb; here its two coders are compiled from the headers).
cp -r /usr/include/glm /usr/include/nlohmann /usr/include/stb "$prefix/include/"
cat > stb.c <<'C'
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
C
emcc $flags -I"$prefix/include" -c stb.c -o stb.o
emar rcs "$prefix/lib/libstb.a" stb.o

echo "$key_text" > "$prefix/VERSIONS"
cd /
rm -rf "$work"
touch "$prefix/.complete"
log "done"
echo "$prefix"
