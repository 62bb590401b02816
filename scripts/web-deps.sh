#!/usr/bin/env bash
# Installs what the web build needs (emscripten, Chromium) and builds SDL2, Bullet and GoogleTest for
# WebAssembly from Debian's source packages, once, into a cache folder keyed by their versions.
# Prints the folder that holds the three install prefixes. Used by scripts/web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

cache="${HORNFIELD_WEB_CACHE:-$HOME/.cache/hornfield-web}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The game's own build needs (headers, fonts, the native libraries whose versions key the cache).
scripts/install-deps.sh >&2

need=()
for p in emscripten chromium dpkg-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
apt_updated=0
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}" >&2
  $sudo apt-get update -q >&2
  apt_updated=1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${need[@]}" >&2
fi

srcver() { dpkg-query -W -f='${source:Version}' "$1"; }
em="$(srcver emscripten)"
sdl_ver="$(srcver libsdl2-dev)"
bullet_ver="$(srcver libbullet-dev)"
gtest_ver="$(srcver libgtest-dev)"
# Raise when the way the libraries are built below changes, so that caches build them anew.
recipe=2
deps="$cache/deps-em$em-r$recipe"
mkdir -p "$deps"

# Source packages come from the archive this machine already uses: when no deb-src entry is
# configured, one is added for each binary entry, with the same address, suites and keys.
enable_sources() {
  if grep -Rqs -e '^deb-src' -e '^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  echo "adding deb-src entries beside the configured deb entries" >&2
  local tmp
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$tmp"
  done
  if [ -s "$tmp" ]; then
    $sudo cp "$tmp" /etc/apt/sources.list.d/hornfield-deb-src.sources
  fi
  : >"$tmp"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[ \t]*deb\([ \t]\)/deb-src\1/p' /etc/apt/sources.list >"$tmp"
    [ -s "$tmp" ] && $sudo cp "$tmp" /etc/apt/sources.list.d/hornfield-deb-src.list
  fi
  rm -f "$tmp"
  $sudo chmod 644 /etc/apt/sources.list.d/hornfield-deb-src.* 2>/dev/null || true
  apt_updated=0
}

# Unpacks Debian's source of package $1 at version $2 into $3 (the version the desktop build uses
# when the archive still has it).
fetch_source() {
  local pkg="$1" ver="$2" into="$3"
  rm -rf "$into"
  mkdir -p "$into"
  enable_sources
  if [ "$apt_updated" -eq 0 ]; then
    $sudo apt-get update -q >&2
    apt_updated=1
  fi
  (cd "$into" && { apt-get source -q "$pkg=$ver" >&2 || apt-get source -q "$pkg" >&2; })
}

cmake_web() {  # source dir, build dir, install prefix, cmake options...
  local src="$1" build="$2" prefix="$3"
  shift 3
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="-fexceptions" -DCMAKE_CXX_FLAGS="-fexceptions" "$@" >&2
  cmake --build "$build" >&2
  cmake --install "$build" >&2
}

build_dep() {  # name, version, function that builds it into the prefix given
  local name="$1" ver="$2" fn="$3"
  local prefix="$deps/$name-$ver"
  [ -f "$prefix/.complete" ] && return
  echo "building $name $ver for the web (once; kept in $prefix)" >&2
  local work="$cache/work/$name"
  rm -rf "$prefix" "$work"
  mkdir -p "$work"
  "$fn" "$work" "$prefix"
  touch "$prefix/.complete"
  rm -rf "$work"
}

build_sdl2() {
  fetch_source libsdl2 "$sdl_ver" "$1/src"
  local src
  src="$(find "$1/src" -mindepth 1 -maxdepth 1 -type d | head -1)"
  cmake_web "$src" "$1/build" "$2" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_THREADS=OFF -DSDL_TEST=OFF
}

build_bullet() {
  fetch_source bullet "$bullet_ver" "$1/src"
  local src
  src="$(find "$1/src" -mindepth 1 -maxdepth 1 -type d | head -1)"
  cmake_web "$src" "$1/build" "$2" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF \
    -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
}

# GoogleTest's source comes with the libgtest-dev package.
build_gtest() {
  cmake_web /usr/src/googletest "$1/build" "$2" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON
}

build_dep sdl2 "$sdl_ver" build_sdl2
build_dep bullet "$bullet_ver" build_bullet
build_dep googletest "$gtest_ver" build_gtest
# The prefixes, for the game's CMake.
echo "$deps/sdl2-$sdl_ver;$deps/bullet-$bullet_ver;$deps/googletest-$gtest_ver"
