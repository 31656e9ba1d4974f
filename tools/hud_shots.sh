#!/usr/bin/env bash
# Pictures of the hunt's HUD for looking at: at rest, scoped, paused and left-handed at
# 1280x720, 800x480 and 2400x1080, and a portrait window, under Xvfb.
# Usage: tools/hud_shots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, /tmp/hud_shots)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build}/app/longshot"
out="${2:-/tmp/hud_shots}"
[ -x "$bin" ] || { echo "hud_shots: $bin not built (tools/build.sh)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME WxH LEFT_HANDED(0/1) [scoped] [paused]
shot() {
    local name=$1 size=$2 left=$3
    shift 3
    local script="$work/$name.autoplay"
    {
        echo '{"set_pref": "GDPRConsentAd", "int": 1}'
        echo '{"set_pref": "Tutorial", "int": 1}'
        echo "{\"set_pref\": \"Settings.LeftHanded\", \"int\": $left}"
        echo '{"frames": 30}'
        echo '{"click": "HUD/Canvas/ObjectivePanel/Box/OK"}'
        echo '{"frames": 20}'
        for step in "$@"; do
            case $step in
                scoped) printf '%s\n' '{"click": "HUD/Canvas/ScopeControls/ScopeButton"}' '{"frames": 40}' ;;
                paused) printf '%s\n' '{"click": "HUD/Canvas/TopBar/PauseButton"}' '{"frames": 5}' ;;
            esac
        done
        echo "{\"screenshot\": \"$out/$name.png\"}"
        echo '{"frames": 2}'
    } >"$script"
    xvfb-run -a -s "-screen 0 ${size}x24" "$bin" --scene Game_Play_Kvo --size "$size" \
        --quality low --data-dir "$work/data_$name" --autoplay "$script" 2>&1 |
        grep -E "autoplay:|screenshot" || true
}

for size in 1280x720 800x480 2400x1080; do
    shot "rest_$size" "$size" 0
    shot "scoped_$size" "$size" 0 scoped
    shot "paused_$size" "$size" 0 paused
    shot "left_$size" "$size" 1
done
shot portrait_720x1280 720x1280 0
