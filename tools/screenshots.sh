#!/usr/bin/env bash
# Remakes the README's pictures in docs/screenshots/ under Xvfb: the main menu, a hunt seen
# through the scope (Forest level 1, the stag), and the bullet camera riding to the stag's heart.
# Small pictures (SIZE, default 640x360) keep the repository light.
# usage: tools/screenshots.sh [path/to/longshot [PICTURE...]]
#   (default: build/app/longshot, and all three: main_menu hunt_scope bullet_camera)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/app/longshot}")
shift || true
pictures=("$@")
[ ${#pictures[@]} -gt 0 ] || pictures=(main_menu hunt_scope bullet_camera)
want() { [[ " ${pictures[*]} " == *" $1 "* ]]; }
size=${SIZE:-640x360}
out=$(pwd)/docs/screenshots
[ -x "$bin" ] || { echo "screenshots: $bin not built (tools/build.sh)" >&2; exit 1; }
for tool in xvfb-run pngquant; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (tools/deps.sh)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

run() {  # scene, script; a fresh save each time
  rm -rf "$work/data"
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --size "$size" --data-dir "$work/data" \
    --scene "$1" --autoplay "$2" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
}

cat >"$work/menu.autoplay" <<EOS
{"set_pref": "Coins", "int": 15500}
{"frames": 20}
{"expect_scene": "MainMenu_Kvo"}
{"screenshot": "$out/main_menu.png"}
{"frames": 2}
EOS
want main_menu && run MainMenu_Kvo "$work/menu.autoplay"

# The same start for both hunt pictures: Forest level 1, the briefing dismissed. Through the
# scope the hunter first walks up to about 50 m from the stag (it grazes 156 m away).
hunt_start='{"set_static": "Game_Controller_KT1.Forest", "bool": true}
{"set_static": "GlobalScripts.CurrLevelIndex", "int": 0}
{"set_pref": "Tutorial", "int": 1}
{"frames": 5}
{"until": {"expect_active": "HUD/Canvas/ObjectivePanel/Box/OK", "value": true}, "timeout_frames": 3000}
{"click": "HUD/Canvas/ObjectivePanel/Box/OK"}
{"seconds": 1}'

cat >"$work/scope.autoplay" <<EOS
$hunt_start
{"aim_tag": "Heart"}
{"hold": ["LeftShift", "W"], "seconds": 20}
{"aim_tag": "Body"}
{"click": "HUD/Canvas/ScopeControls/ScopeButton"}
{"frames": 30}
{"axis": "Mouse ScrollWheel", "value": 1, "frames": 8}
{"frames": 30}
{"aim_tag": "Heart"}
{"frames": 2}
{"screenshot": "$out/hunt_scope.png"}
{"frames": 2}
EOS
want hunt_scope && run Game_Play_Kvo "$work/scope.autoplay"

cat >"$work/bullet.autoplay" <<EOS
$hunt_start
{"aim_tag": "Heart"}
{"frames": 1}
{"press": "Fire1"}
{"until": {"expect_time_scale": 0.3, "tolerance": 0.01}, "timeout_frames": 1200}
{"until": {"expect_time_scale": 0.015, "tolerance": 0.001}, "timeout_frames": 3000}
{"frames": 20}
{"screenshot": "$out/bullet_camera.png"}
{"frames": 2}
EOS
want bullet_camera && run Game_Play_Kvo "$work/bullet.autoplay"

# 256 colours each: a few hundred kilobytes for the three.
for name in "${pictures[@]}"; do
  png="$out/$name.png"
  # 98: the picture would not shrink, and is kept as it is.
  pngquant --force --skip-if-larger --speed 1 --output "$png" 256 -- "$png" || {
    rc=$?
    [ "$rc" = 98 ] || exit "$rc"
  }
done
ls -l "$out"
