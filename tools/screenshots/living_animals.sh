#!/usr/bin/env bash
# Pictures of the animals that fight back, by hand under Xvfb: a charging lion in the scope, its
# health bar once hurt, the hunter's health bar with the blood overlay; and the objectives of
# mission level 47 (the message, the fade, the kill counter).
# Usage: tools/screenshots/living_animals.sh [OUT_DIR] [BUILD_DIR]   (defaults: /tmp/living, build)
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT="${1:-/tmp/living}"
BUILD_DIR="${2:-build}"
mkdir -p "$OUT"
for script in living_animals mission47; do
    sed "s|OUT/|$OUT/|g" "tools/screenshots/$script.autoplay" >"$OUT/$script.autoplay"
    xvfb-run -a -s "-screen 0 1280x720x24" "$BUILD_DIR/app/longshot" --quality low --seed 2 \
        --data-dir "$(mktemp -d)" --scene Game_Play_Kvo --autoplay "$OUT/$script.autoplay"
done
ls "$OUT"/*.png
