#!/usr/bin/env bash
# Builds the release game and runs it; every argument goes to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hornfield
exec build/release/src/app/hornfield "$@"
