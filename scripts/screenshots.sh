#!/usr/bin/env bash
# Takes every picture of docs/ again from the built game: the loader, each screen of the menu, both
# courses, and the same at a phone's 800x360. Each picture is one run of the game in a fresh data
# folder (its store written first), driven by a --script of clicks, keys and stick pushes, and written
# by --screenshot when the run ends. Run it again after changing a screen.
#   scripts/screenshots.sh [OUT_DIR [NAME...]]   (default docs/, every picture; NAME: menu-home, course-one-play-phone...)
# Needs xvfb-run and the release build, which it builds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$(realpath -m "${1:-docs}")
[ $# -gt 0 ] && shift
only=" $* "
mkdir -p "$out"
if [ -z "${HORNFIELD:-}" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target hornfield >/dev/null
  HORNFIELD=$root/build/release/src/app/hornfield
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The store a picture starts from: the privacy question answered, and the entries given ("KEY": VALUE
# with VALUE an int or a "string").
store() {
  local dir=$1
  shift
  local values='"AdsConsent":{"type":"int","value":1}'
  local kv key value
  for kv in "$@"; do
    key=${kv%%=*}
    value=${kv#*=}
    case $value in
      \"*) values+=",\"$key\":{\"type\":\"string\",\"value\":$value}" ;;
      *) values+=",\"$key\":{\"type\":\"int\",\"value\":$value}" ;;
    esac
  done
  printf '{"format":1,"values":{%s}}\n' "$values" >"$dir/prefs.json"
}

# shot NAME WxH SECONDS "SCRIPT LINES" [STORE ENTRIES...] [-- GAME ARGUMENTS...]
# Phone sizes (a height under 500) play as Android: the on-screen controls show.
wanted() { [ "$only" = "  " ] || [[ $only == *" $1 "* ]]; }

shot() {
  local name=$1 size=$2 seconds=$3 lines=$4
  shift 4
  wanted "$name" || return 0
  local entries=() args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do entries+=("$1"); shift; done
  [ $# -gt 0 ] && shift && args=("$@")
  local dir=$work/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  store "$dir" ${entries[@]+"${entries[@]}"}
  printf '%s\n' "$lines" | sed '/^$/d' >"$dir/script.jsonl"
  local platform=desktop
  [ "${size#*x}" -lt 500 ] && platform=android
  xvfb-run -a -s "-screen 0 1280x720x24" "$HORNFIELD" --windowed --screensize "$size" --platform "$platform" \
    --data-dir "$dir" --seed 1 --ads nofill --script "$dir/script.jsonl" --seconds "$seconds" \
    --screenshot "$out/$name.png" ${args[@]+"${args[@]}"} >"$dir/out.log" 2>&1 ||
    { echo "screenshots: $name failed:" >&2; tail -5 "$dir/out.log" >&2; exit 1; }
  echo "$out/$name.png"
}

# A first start that stores its moments; a later run with --clock-offset then finds the free prize due.
prize_due() {
  local name=$1 size=$2 seconds=$3 lines=$4
  wanted "$name" || return 0
  local dir=$work/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  store "$dir" Player.Money=2500
  "$HORNFIELD" --headless --data-dir "$dir" --seconds 1 >/dev/null 2>&1
  printf '%s\n' "$lines" | sed '/^$/d' >"$dir/script.jsonl"
  local platform=desktop
  [ "${size#*x}" -lt 500 ] && platform=android
  xvfb-run -a -s "-screen 0 1280x720x24" "$HORNFIELD" --windowed --screensize "$size" --platform "$platform" \
    --data-dir "$dir" --seed 1 --ads nofill --clock-offset 1000 --script "$dir/script.jsonl" --seconds "$seconds" \
    --screenshot "$out/$name.png" >"$dir/out.log" 2>&1 ||
    { echo "screenshots: $name failed:" >&2; tail -5 "$dir/out.log" >&2; exit 1; }
  echo "$out/$name.png"
}

money=Player.Money=2500
to_shop='{"t": 3, "click": "MenuStartButton"}
{"t": 4, "click": "PlayerMenuButton"}'
to_courses="$to_shop"'
{"t": 5, "click": "ChooseItemOKButton"}'

for size in 1280x720 800x360; do
  s=""
  [ "$size" = 800x360 ] && s=-phone
  # The loader and the menu.
  shot "loader$s" "$size" 1.2 '' "$money"
  shot "menu-home$s" "$size" 4.5 '{"t": 3.5, "key": "Up"}' "$money"
  shot "menu-creatures$s" "$size" 5.5 '{"t": 3, "click": "MenuStartButton"}
{"t": 4, "click": "PlayerNextButton"}' "$money"
  shot "menu-shop$s" "$size" 6 "$to_shop"'
{"t": 5, "click": "Item_Poison"}' "$money"
  shot "menu-shop-buy$s" "$size" 6.5 "$to_shop"'
{"t": 5, "click": "Item_Poison"}
{"t": 5.5, "click": "Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"}' "$money"
  shot "menu-shop-nocash$s" "$size" 7 "$to_shop"'
{"t": 5, "click": "Item_Poison"}
{"t": 5.5, "click": "Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"}
{"t": 6, "click": "BuyConfirmButton"}' Player.Money=100
  shot "menu-courses$s" "$size" 7 "$to_courses"'
{"t": 6, "click": "CourseNextButton"}' "$money"
  shot "menu-settings$s" "$size" 4.5 '{"t": 3, "click": "SettingsButton"}' "$money"
  shot "menu-controls$s" "$size" 5.5 '{"t": 3, "click": "SettingsButton"}
{"t": 4, "click": "ControlsButton"}' "$money"
  shot "menu-buy-course$s" "$size" 7.5 "$to_courses"'
{"t": 6, "click": "CourseNextButton"}
{"t": 6.6, "click": "BuyCourseButton"}' Player.Money=5000
  shot "menu-highscore$s" "$size" 4.5 '{"t": 3, "click": "HighScoreButton"}' "$money" score=1840
  prize_due "menu-prize$s" "$size" 4.5 ''
  prize_due "menu-prize-collected$s" "$size" 5 '{"t": 4, "click": "PrizeCollectButton"}'

  # Course one: behind its start panel, in play at the start and up the path into the village.
  shot "course-one-start$s" "$size" 3 '' 'CourseSelected="Level1"' -- --scene BuildLevel1
  shot "course-one-play$s" "$size" 5 '{"t": 1.5, "click": "StartButton"}' 'CourseSelected="Level1"' -- --scene BuildLevel1
  shot "course-one-pause$s" "$size" 4 '{"t": 1.5, "click": "StartButton"}
{"t": 3, "key": "Escape"}' 'CourseSelected="Level1"' -- --scene BuildLevel1
  # The game-over screen of a game left to starve: with no video to offer, the score lines and the
  # buttons; with one, the video offer and its results line, which half the screens draw (a window's
  # frames take the time they take, so the draw is tried again under other seeds until it offers).
  shot "level-gameover$s" "$size" 34 '{"t": 1.5, "click": "StartButton"}' 'CourseSelected="Level1"' -- --scene BuildLevel1
  for seed in 1 2 3 4 5 6; do
    shot "level-video-offer$s" "$size" 34 '{"t": 1.5, "click": "StartButton"}' 'CourseSelected="Level1"' -- \
      --scene BuildLevel1 --ads fill --seed "$seed" -v >/dev/null
    ! wanted "level-video-offer$s" || grep -q "Is ready video True" "$work/level-video-offer$s/out.log" && break
  done
  wanted "level-video-offer$s" && echo "$out/level-video-offer$s.png"
done

shot course-one-village 1280x720 9 '{"t": 1.5, "click": "StartButton"}
{"t": 1.7, "axis": "Vertical", "value": 1}
{"t": 7.6, "axis": "Vertical", "value": 0}' 'CourseSelected="Level1"' -- --scene BuildLevel1
shot course-one-river 1280x720 14 '{"t": 1.5, "click": "StartButton"}
{"t": 1.7, "axis": "Vertical", "value": 1}
{"t": 9.5, "axis": "Horizontal", "value": 0.35}
{"t": 11.5, "axis": "Horizontal", "value": 0}
{"t": 13.5, "axis": "Vertical", "value": 0}' 'CourseSelected="Level1"' -- --scene BuildLevel1
# Course two.
shot course-two-start 1280x720 3 '' 'CourseSelected="Level2"' -- --scene BuildLevel1
shot course-two-village 1280x720 7.5 '{"t": 1.5, "click": "StartButton"}
{"t": 1.7, "axis": "Vertical", "value": 1}
{"t": 6.8, "axis": "Vertical", "value": 0}' 'CourseSelected="Level2"' -- --scene BuildLevel1
shot course-two-lake 1280x720 15 '{"t": 1.5, "click": "StartButton"}
{"t": 1.7, "axis": "Vertical", "value": 1}
{"t": 14.5, "axis": "Vertical", "value": 0}' 'CourseSelected="Level2"' -- --scene BuildLevel1
