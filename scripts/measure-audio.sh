#!/usr/bin/env bash
# Listens to the menus as a player hears them. The windowed game runs under xvfb-run with SDL's disk
# audio driver, which writes what the sound card would play to a file (32-bit float stereo, 44.1 kHz);
# it runs three times, at music and effects volumes 1 and 1, 0.4 and 0.5 (a first start's), and 0 and
# 0.5, and presses buttons at known moments. Printed: the music's loudness (RMS) in the loader and the
# menu at each volume, and for each press the loudest 10 ms after it against the loudest 10 ms of the
# 0.5 s before, as heard and in the click's own band (above about 500 Hz, where the music is quiet).
#   scripts/measure-audio.sh [path/to/hornfield]    (default: build/release, else build/asan)
# Exit status 1 when the menu is silent at a music volume above 0, the music does not follow its
# volume, or a press is not louder than what came before it.
set -euo pipefail
cd "$(dirname "$0")/.."

bin=${1:-}
if [ -z "$bin" ]; then
  for b in build/release/src/app/hornfield build/asan/src/app/hornfield; do
    if [ -x "$b" ]; then bin=$b; break; fi
  done
fi
[ -n "$bin" ] && [ -x "$bin" ] || { echo "measure-audio: no built game; build it first or give its path" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "measure-audio: xvfb-run is needed (scripts/install-deps.sh)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "measure-audio: python3 is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The loader shows for 2 s, then the menu; the presses come once it is up.
presses="5.0 6.5 8.0 9.5"
cat >"$work/presses.script" <<'SCRIPT'
{"t": 5.0, "click": "SettingsButton"}
{"t": 6.5, "click": "GraphicsToggle"}
{"t": 8.0, "click": "GraphicsToggle"}
{"t": 9.5, "click": "SettingsCloseButton"}
SCRIPT

for volumes in 1.0:1.0 0.4:0.5 0.0:0.5; do
  volume=${volumes%:*} effects=${volumes#*:}
  dir="$work/music-$volume"
  mkdir -p "$dir"
  # An install that has answered the privacy question, with the volumes of this run.
  printf '{"format":1,"values":{"AdsConsent":{"type":"int","value":1},"Audio.MusicVolume":{"type":"float","value":%s},"Audio.SFXVolume":{"type":"float","value":%s}}}\n' \
    "$volume" "$effects" >"$dir/prefs.json"
  if ! SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/out.raw" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
      xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --windowed --screensize 1280x720 --data-dir "$dir" \
      --script "$work/presses.script" --seconds 11 >"$dir/run.txt" 2>&1; then
    echo "measure-audio: the game failed at music volume $volume:" >&2
    tail -n 20 "$dir/run.txt" >&2
    exit 1
  fi
  grep -q "no sound device" "$dir/run.txt" && { echo "measure-audio: SDL's disk driver did not open" >&2; cat "$dir/run.txt" >&2; exit 1; }
done

python3 - "$work" "$presses" <<'PY'
import array, math, sys
work, presses = sys.argv[1], [float(t) for t in sys.argv[2].split()]
RATE = 44100

def load(path):
    a = array.array("f")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    if sys.byteorder != "little":
        a.byteswap()
    return a

def rms(a, t0, t1):
    i0, i1 = max(0, int(t0 * RATE) * 2), min(len(a), int(t1 * RATE) * 2)
    if i1 <= i0:
        return 0.0
    return math.sqrt(sum(x * x for x in a[i0:i1]) / (i1 - i0))

def high_band(a):
    # The difference of neighbouring frames, mono: a gentle high-pass (a tenth of the level at 300 Hz
    # of what it keeps at 3 kHz), where the click lives and the music's bass and drums do not.
    b = array.array("f", bytes(len(a) * 4))
    for i in range(2, len(a) - 1, 2):
        d = (a[i] + a[i + 1] - a[i - 2] - a[i - 1]) * 0.5
        b[i] = b[i + 1] = d
    return b

def loudest(a, t0, t1, win=0.01):
    best, t = 0.0, t0
    while t + win <= t1:
        best = max(best, rms(a, t, t + win))
        t += win / 2
    return best

failed = False
levels = {}
for volume in ("1.0", "0.4", "0.0"):
    a = load(f"{work}/music-{volume}/out.raw")
    h = high_band(a)
    seconds = len(a) / 2 / RATE
    loader, menu = rms(a, 0.3, 1.8), rms(a, 2.8, 4.8)
    levels[volume] = menu
    print(f"music volume {volume}: {seconds:.1f} s written; loader RMS {loader:.4f}, menu RMS {menu:.4f}")
    if float(volume) > 0 and (loader < 0.005 or menu < 0.005):
        print("  the menus are silent"); failed = True
    if float(volume) == 0 and menu > 0.001:
        print("  music heard at volume 0"); failed = True
    for t in presses:
        # The device runs a little behind the game: the click is looked for in the 0.6 s after the press.
        before, after = loudest(a, t - 0.5, t), loudest(a, t, t + 0.6)
        hb, ha = loudest(h, t - 0.5, t), loudest(h, t, t + 0.6)
        print(f"  press at {t:4.1f} s: loudest 10 ms {after:.4f} after, {before:.4f} before ({min(after / max(before, 1e-9), 999):.1f}x);"
              f" in the click's band {ha:.4f} after, {hb:.4f} before ({min(ha / max(hb, 1e-9), 999):.1f}x)")
        if ha <= hb * 2:
            print("  the press is not heard"); failed = True
ratio = levels["0.4"] / max(levels["1.0"], 1e-9)
print(f"menu music at volume 0.4 / at volume 1: {ratio:.2f}")
if not 0.25 < ratio < 0.55:
    print("  the music does not follow its volume"); failed = True
sys.exit(1 if failed else 0)
PY
