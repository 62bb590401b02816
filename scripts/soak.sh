#!/usr/bin/env bash
# Long play without a player: the release game autoplays headless from the Loader for MINUTES of wall
# time while its memory (RSS) is sampled every 30 s; at the end it prints the growth between the first
# and the last ten minutes (a fifth of the run each when it is shorter than 50 minutes; the first half
# minute, the start, left out), the games played, the scenes loaded and every warning or error the run
# logged. The game runs from a copy of the binary, so building while it plays changes nothing. Not run
# by CI.
#   scripts/soak.sh MINUTES [--seed N] [--keep DIR]
set -euo pipefail

usage() { echo "usage: scripts/soak.sh MINUTES [--seed N] [--keep DIR]" >&2; exit 2; }
[[ $# -ge 1 && $1 =~ ^[0-9]+$ && $1 -gt 0 ]] || usage
minutes=$1
shift
seed=1
keep=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --seed) [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || usage; seed=$2; shift 2 ;;
    --keep) [[ $# -ge 2 ]] || usage; keep=$2; shift 2 ;;
    *) usage ;;
  esac
done

cd "$(dirname "$0")/.."
root=$PWD
if [[ ! -x build/release/src/app/hornfield || -n $(find src data -newer build/release/src/app/hornfield -print -quit) ]]; then
  echo "soak: building the release game"
  cmake --preset release >/dev/null
  cmake --build --preset release -j 6 --target hornfield >/dev/null
fi

data=${keep:-$(mktemp -d /tmp/hornfield-soak.XXXXXX)}
mkdir -p "$data"
game=$data/hornfield
cp build/release/src/app/hornfield "$game"
samples=$data/rss.tsv
events=$data/events.txt
: >"$samples"

# Every line the game logs goes to standard error as well (-v); the filter below keeps only what is
# counted or shown, so hours of play need no disk for it.
HORNFIELD_DATA="$root/data" "$game" --headless --autoplay --seed "$seed" --data-dir "$data" -v \
  2> >(awk -v out="$events" '
    function more(line) { if (match(line, /^\.\.\. [0-9,]+ more like this/)) { n = substr(line, 5, RLENGTH - 19); gsub(",", "", n); return n + 0 } return 0 }
    { extra = more($0); body = $0; if (extra) sub(/^\.\.\. [0-9,]+ more like this: /, "", body) }
    body ~ /^ShOW BANNER$/ { games += 1 + extra }
    body ~ /^loaded scene / { loads += 1 + extra }
    body ~ /^(warning|error): / && problems < 200 { print $0 > out; problems++ }
    END { printf "games %d\nloads %d\n", games, loads > (out ".counts") }') \
  >/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

start=$(date +%s)
end=$((start + minutes * 60))
echo "soak: $minutes minutes of autoplay (pid $pid, seed $seed), data in $data"
printf "%8s %10s\n" "minute" "RSS (MB)"
while kill -0 "$pid" 2>/dev/null && [[ $(date +%s) -lt $end ]]; do
  now=$(date +%s)
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  [[ -n $rss ]] || break
  elapsed=$((now - start))
  echo -e "$elapsed\t$rss" >>"$samples"
  printf "%8.1f %10.1f\n" "$(echo "$elapsed / 60" | bc -l)" "$(echo "$rss / 1024" | bc -l)"
  next=$((now + 30))
  while [[ $(date +%s) -lt $next && $(date +%s) -lt $end ]] && kill -0 "$pid" 2>/dev/null; do sleep 1; done
done

status=0
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"
  wait "$pid" || status=$?
else
  wait "$pid" || status=$?
  echo "soak: the game ended by itself (status $status) before the time was up"
fi
trap - EXIT
sleep 1  # the filter writes its counts when the game's standard error closes

# Growth: the mean RSS of the last window against the first.
awk -v minutes="$minutes" '
  { t[NR] = $1; r[NR] = $2 }
  END {
    if (NR < 3) { print "soak: too few samples"; exit }
    w = minutes >= 50 ? 600 : minutes * 60 / 5
    last = t[NR]
    for (i = 1; i <= NR; i++) {
      if (t[i] >= 30 && t[i] < 30 + w) { a += r[i]; na++ }
      if (t[i] > last - w) { b += r[i]; nb++ }
    }
    a /= na; b /= nb
    printf "RSS: %.1f MB in the first %d minutes, %.1f MB in the last %d, growth %.2f MB (%.3f MB a minute)\n",
      a / 1024, w / 60, b / 1024, w / 60, (b - a) / 1024, (b - a) / 1024 / ((last - w) / 60)
  }' "$samples"
cat "$events.counts" 2>/dev/null | sed 's/^games/games played:/; s/^loads/scenes loaded:/'
echo "exit status: $status"
if [[ -s $events ]]; then
  echo "warnings and errors (the first 200):"
  sort "$events" | uniq -c | sort -rn
else
  echo "no warnings or errors"
fi
