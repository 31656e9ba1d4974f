#!/usr/bin/env bash
# Pictures of the hunting ground in its three dressings, seen from the first start point, at a
# desktop's 1280x720 and a phone's 2400x1080: tests/screenshots/hunt_world.sh build/app/longshot [DIR]
set -euo pipefail
bin=$(realpath "$1")
out=$(realpath -m "${2:-/tmp/hunt_world}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for env in Forest Snow Desert; do
  for size in 1280x720 2400x1080; do
    xvfb-run -a -s "-screen 0 ${size}x24" "$bin" --data-dir "$work/data" --size "$size" \
      --scene "HuntWorldPreview$env" --frames 90 --stats --screenshot "$out/hunt_${env,,}_$size.png" 2>&1 |
      grep -E "draw calls|screenshot"
  done
done
