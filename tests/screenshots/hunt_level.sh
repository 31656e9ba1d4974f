#!/usr/bin/env bash
# Pictures of the hunt at play in each environment and of the boss hunt's infrared view, at a
# desktop's 1280x720 and a phone's 2400x1080: tests/screenshots/hunt_level.sh build/app/longshot [DIR]
set -euo pipefail
bin=$(realpath "$1")
out=$(realpath -m "${2:-/tmp/hunt_level}")
here=$(dirname "$(realpath "$0")")/level
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() {  # NAME SIZE SCRIPT
  xvfb-run -a -s "-screen 0 ${2}x24" "$bin" --data-dir "$work/data-$1-$2" --seed 1 --size "$2" \
    --scene Game_Play_Kvo --autoplay "$3" 2>&1 | grep -E "screenshot|error" || true
}
for size in 1280x720 2400x1080; do
  for env in Forest Snow Desert; do
    sed -e "s#ENV#$env#" -e "s#OUT#$out/hunt_${env,,}_$size.png#" "$here/at_play.autoplay" >"$work/$env.autoplay"
    shoot "$env" "$size" "$work/$env.autoplay"
  done
  sed -e "s#OUT#$out/hunt_infrared_$size.png#" "$here/infrared.autoplay" >"$work/ir.autoplay"
  shoot infrared "$size" "$work/ir.autoplay"
done
