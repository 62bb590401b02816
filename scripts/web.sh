#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly, WebGL2, the store in IndexedDB) and serves it on
# 127.0.0.1. Installs what is missing first (see scripts/web-deps.sh).
#   scripts/web.sh [--port N]   build, then serve http://127.0.0.1:N/ (default 8080) until Ctrl-C
#   scripts/web.sh --build-only build and stop
#   scripts/web.sh --test       build, then run the web tests (needs the desktop build of scripts/test.sh
#                               or a release build for the store check; builds the release game if neither)
# The page's server and the tests' browser driver come from npm (scripts/package-lock.json, npm ci).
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
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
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

# How much a player downloads: the build writes each file's brotli and gzip forms, which the server
# sends to browsers that take them.
br=0 gz=0
for f in "$page"/index.html "$page"/hornfield.{js,wasm,data}; do
  br=$((br + $(stat -c %s "$f.br")))
  gz=$((gz + $(stat -c %s "$f.gz")))
done
echo "the page: $page/index.html; $((br / 1024)) KiB to download with brotli, $((gz / 1024)) KiB with gzip"

# The server (sirv) and the tests' browser driver (playwright-core), at the versions of
# scripts/package-lock.json; installed again only when the lock file changes.
installed=scripts/node_modules/.hornfield-lock.json
if [ "$mode" != build ] && ! cmp -s scripts/package-lock.json "$installed"; then
  (cd scripts && npm ci --no-audit --no-fund --ignore-scripts >&2)
  cp scripts/package-lock.json "$installed"
fi

case "$mode" in
  build) exit 0 ;;
  test)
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
