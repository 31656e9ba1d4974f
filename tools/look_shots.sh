#!/usr/bin/env bash
# Pictures of the game's look, made under Xvfb for looking at (not for tests):
#   tools/look_shots.sh [build/app/longshot] [out folder, default /tmp/longshot-look]
# The sandbox in each dressing at each quality level (1280x720), the forest sandbox at high at
# 800x480 and 2400x1080, and the hunt's horizon in each environment (briefing closed) at high
# and low. Three runs at a time; software GL takes a few minutes.
set -euo pipefail
bin=$(realpath "${1:-build/app/longshot}")
out=${2:-/tmp/longshot-look}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() {  # scene, picture name, size, extra arguments
  local w=${3%x*} h=${3#*x}
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$bin" --data-dir "$work/data-$2" --scene "$1" \
    --size "$3" "${@:4}" >"$work/$2.log" 2>&1 || echo "$2: failed (see $work/$2.log)"
}
hunt() {  # environment, quality
  local script="$work/hunt_$1_$2.autoplay"
  {
    for e in Forest Snow Desert; do
      echo "{\"set_static\": \"Game_Controller_KT1.$e\", \"bool\": $([ "$e" = "$1" ] && echo true || echo false)}"
    done
    echo '{"set_pref": "Tutorial", "int": 1}'
    echo '{"frames": 5}'
    echo '{"until": {"expect_text": "HUD/Canvas/ObjectivePanel/Box/BriefingText", "contains": "Seconds"}, "timeout_frames": 900}'
    echo '{"click": "HUD/Canvas/ObjectivePanel/Box/OK"}'
    echo '{"seconds": 1}'
    echo "{\"screenshot\": \"$out/hunt_${1,,}_$2.png\"}"
    echo '{"frames": 2}'
  } >"$script"
  shoot Game_Play_Kvo "hunt_${1,,}_$2" 1280x720 --quality "$2" --autoplay "$script"
}
for q in low medium high; do
  shoot Sandbox "sandbox_forest_$q" 1280x720 --quality "$q" --frames 20 --screenshot "$out/sandbox_forest_$q.png" &
  shoot SandboxSnow "sandbox_snow_$q" 1280x720 --quality "$q" --frames 20 --screenshot "$out/sandbox_snow_$q.png" &
  shoot SandboxDesert "sandbox_desert_$q" 1280x720 --quality "$q" --frames 20 --screenshot "$out/sandbox_desert_$q.png" &
  wait
done
shoot Sandbox sandbox_forest_high_800x480 800x480 --quality high --frames 20 --screenshot "$out/sandbox_forest_high_800x480.png" &
shoot Sandbox sandbox_forest_high_2400x1080 2400x1080 --quality high --frames 20 --screenshot "$out/sandbox_forest_high_2400x1080.png" &
shoot Sandbox sandbox_forest_low_2400x1080 2400x1080 --quality low --frames 20 --screenshot "$out/sandbox_forest_low_2400x1080.png" &
wait
hunt Forest high &
hunt Snow high &
hunt Desert high &
wait
hunt Forest low
ls -l "$out"/*.png
