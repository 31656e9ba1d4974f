#!/usr/bin/env bash
# Remakes the pictures of this folder: tests/screenshots/make.sh path/to/longshot
set -euo pipefail
bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() {  # scene, picture, extra arguments
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" --scene "$1" "${@:3}"
}
shoot Sandbox "$work/sandbox_forest.png" --frames 30 --screenshot "$work/sandbox_forest.png"
shoot SandboxSnow "$work/sandbox_snow.png" --frames 30 --screenshot "$work/sandbox_snow.png"
shoot SandboxDesert "$work/sandbox_desert.png" --frames 30 --screenshot "$work/sandbox_desert.png"
shoot UiShowcase "$work/ui_canvas.png" --frames 10 --screenshot "$work/ui_canvas.png"
printf '%s\n' '{"frames": 20}' '{"axis": "Mouse X", "value": 0.15, "frames": 30}' '{"frames": 40}' \
  "{\"screenshot\": \"$work/two_cameras.png\"}" '{"frames": 2}' >"$work/turn.autoplay"
shoot Sandbox "$work/two_cameras.png" --autoplay "$work/turn.autoplay"
# The bullet camera of a heart shot at the range's stag: its script writes three pictures.
(cd "$work" && shoot Range "" --autoplay "$here/../autoplay/range_bullet_camera.autoplay")
for f in sandbox_forest sandbox_snow sandbox_desert two_cameras ui_canvas bullet_camera_start \
  bullet_camera_middle bullet_camera_impact; do
  pngquant --force --quality=40-85 --speed 1 --output "$here/$f.png" 180 "$work/$f.png"
done
ls -l "$here"/*.png
