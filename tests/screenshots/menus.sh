#!/usr/bin/env bash
# Remakes the menu's pictures in tests/screenshots/menus/ at 1280x720, 800x480 and 2400x1080:
# the main menu, the selection screen with a locked choice's alert, the Forest board with a level
# tapped, the shop on a locked and on an owned rifle, and the loading screen.
# usage: tests/screenshots/menus.sh path/to/longshot
set -euo pipefail
bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)/menus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$here"
S="Canvas/LevelSelection"
for size in 1280x720 800x480 2400x1080; do
  out="$work/$size"
  mkdir -p "$out"
  cat >"$work/walk.autoplay" <<EOS
{"set_pref": "Coins", "int": 16000}
{"set_pref": "Unlocked", "int": 3}
{"set_pref": "Gun2", "int": 1}
{"frames": 10}
{"screenshot": "$out/main.png"}
{"frames": 2}
{"click": "Canvas/MainMenuPanel/Play"}
{"frames": 2}
{"click": "$S/Modescrollview/Snow"}
{"click": "$S/Modescrollview/Forest"}
{"click": "$S/Modescrollview/Easy"}
{"frames": 2}
{"screenshot": "$out/selection_locks.png"}
{"frames": 2}
{"click": "$S/Modescrollview/Start_button2"}
{"frames": 2}
{"click": "$S/levelselection/Mission1Levels/Level 3"}
{"frames": 200}
{"screenshot": "$out/board.png"}
{"frames": 2}
{"click": "$S/levelselection/Mission1Levels/Rifle"}
{"frames": 2}
{"click": "$S/GunSelectionPanel/Next"}
{"frames": 5}
{"screenshot": "$out/shop_locked.png"}
{"frames": 2}
{"click": "$S/GunSelectionPanel/Next"}
{"frames": 5}
{"screenshot": "$out/shop_owned.png"}
{"frames": 2}
{"click": "$S/GunSelectionPanel/Selectbtn"}
{"frames": 120}
{"screenshot": "$out/loading.png"}
{"frames": 2}
EOS
  w=${size%x*}
  h=${size#*x}
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$bin" --size "$size" --data-dir "$work/data-$size" \
    --scene MainMenu_Kvo --autoplay "$work/walk.autoplay" >/dev/null
  for f in main selection_locks board shop_locked shop_owned loading; do
    pngquant --force --quality=40-85 --speed 1 --output "$here/${f}_$size.png" 64 "$out/$f.png"
  done
done
