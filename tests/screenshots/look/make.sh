#!/usr/bin/env bash
# Remakes the pictures of the game's look: tests/screenshots/look/make.sh path/to/longshot
# The sandbox in each dressing at each quality level (1280x720), the forest sandbox at high at
# 800x480 and 2400x1080, and the hunting scene's briefing at high.
set -euo pipefail
bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() {  # scene, picture name, size, extra arguments
  local w=${3%x*} h=${3#*x}
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$bin" --data-dir "$work/data-$2" --scene "$1" \
    --size "$3" --frames 30 --screenshot "$work/$2.png" "${@:4}" >/dev/null 2>&1
  pngquant --force --quality=30-70 --speed 1 --output "$here/$2.png" 64 "$work/$2.png"
}
for q in low medium high; do
  shoot Sandbox "sandbox_forest_$q" 1280x720 --quality "$q" &
  shoot SandboxSnow "sandbox_snow_$q" 1280x720 --quality "$q" &
  shoot SandboxDesert "sandbox_desert_$q" 1280x720 --quality "$q" &
  wait
done
shoot Sandbox sandbox_forest_high_800x480 800x480 --quality high &
shoot Sandbox sandbox_forest_high_2400x1080 2400x1080 --quality high &
shoot Game_Play_Kvo hunt_briefing_high 1280x720 --quality high &
wait
ls -l "$here"/*.png
