#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly, WebGL2, the store in IndexedDB) and serves it on
# 127.0.0.1. Installs what is missing first (see scripts/web-deps.sh).
#   scripts/web.sh [--port N]   build, then serve http://127.0.0.1:N/ (default 8080) until Ctrl-C
#   scripts/web.sh --build-only build and stop
#   scripts/web.sh --test       build, then run the web tests (needs the desktop build of scripts/test.sh
#                               or a release build for the store check; builds the release game if neither)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=serve
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) mode=build ;;
    --test) mode=test ;;
    --port)
      port="${2:-}"
      [[ "$port" =~ ^[0-9]{1,5}$ ]] || { echo "web.sh: --port needs a number" >&2; exit 2; }
      shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

cache="${HORNFIELD_WEB_CACHE:-$HOME/.cache/hornfield-web}"
export HORNFIELD_WEB_CACHE="$cache"
prefixes="$(scripts/web-deps.sh)"

export NODE_PATH=/usr/share/nodejs
build=build/web
if [ ! -f "$build/build.ninja" ] || ! grep -qF "HF_WEB_PREFIXES:STRING=$prefixes" "$build/CMakeCache.txt"; then
  emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DHF_BUILD_BENCH=OFF \
    -DHF_WERROR=OFF "-DHF_WEB_PREFIXES=$prefixes" >/dev/null
fi
cmake --build "$build"
page="$build/page"

# How much a player downloads (what a server sends gzip-compressed).
total=0
for f in "$page"/index.html "$page"/hornfield.{js,wasm,data}; do
  total=$((total + $(gzip -9 -c "$f" | wc -c)))
done
echo "the page: $page/index.html; $((total / 1024)) KiB to download, compressed"

case "$mode" in
  build) exit 0 ;;
  test)
    # playwright-core from npm drives Debian's Chromium; kept in the cache with the pinned version.
    playwright_version=1.65.1
    modules="$cache/npm-playwright-core-$playwright_version"
    if [ ! -f "$modules/node_modules/playwright-core/package.json" ]; then
      mkdir -p "$modules"
      npm install --prefix "$modules" --no-save --no-audit --no-fund --ignore-scripts \
        "playwright-core@$playwright_version" >/dev/null
    fi
    export NODE_PATH="$modules/node_modules:$NODE_PATH"
    if [ -z "${HF_NATIVE_GAME:-}" ]; then
      for candidate in build/asan/src/app/hornfield build/release/src/app/hornfield; do
        [ -x "$candidate" ] && HF_NATIVE_GAME="$PWD/$candidate" && break
      done
    fi
    if [ -z "${HF_NATIVE_GAME:-}" ]; then
      cmake --preset release >/dev/null
      cmake --build --preset release --target hornfield
      HF_NATIVE_GAME="$PWD/build/release/src/app/hornfield"
    fi
    export HF_NATIVE_GAME
    exec ctest --test-dir "$build" --output-on-failure
    ;;
  serve)
    echo "open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
    exec node scripts/web-serve.mjs "$page" "$port"
    ;;
esac
