#!/usr/bin/env bash
# Runs the hunt-frame workload on game objects and on the physics world, side by side in one
# process, and prints both frame rates, their ratio and each run's counts.
# The machine is shared, so the pair is run ROUNDS times (default 3), alternating, and each side's
# best round is compared; each round also runs both side by side in turns of 100 frames (the same
# load on both), whose median ratio is printed too.
# Usage: tools/hunt_frame.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
BENCH="$BUILD_DIR/bench/bench_hunt_frame"
[ -x "$BENCH" ] || { echo "hunt_frame: $BENCH not built (tools/build.sh)" >&2; exit 1; }
out=""
for _ in $(seq "${ROUNDS:-3}"); do
    round="$("$BENCH" --benchmark_filter='BM_HuntFrame_(GameObjects|PhysicsWorld|SideBySide)' 2>/dev/null)"
    out+="$round"$'\n'
done
grep -E '^(game_objects|physics_world): ' <<<"$round"
ratios="$(grep -E '^side_by_side: ' <<<"$out" | sed 's/.*ratio=//' | sort -n | tr '\n' ' ')"
set -- $ratios
echo "side by side, turns of 100 frames: ratios ${ratios}(median $(eval echo \${$(( ($# + 1) / 2 ))}))"
awk -v rounds="${ROUNDS:-3}" '
    /^game_objects: frames=/ { for (i = 2; i <= NF; ++i) if ($i ~ /^frames_per_s=/) { split($i, a, "="); if (a[2] > obj) obj = a[2] } }
    /^physics_world: frames=/ { for (i = 2; i <= NF; ++i) if ($i ~ /^frames_per_s=/) { split($i, a, "="); if (a[2] > wld) wld = a[2] } }
    END {
        if (obj == "" || wld == "") { print "hunt_frame: a run printed no summary"; exit 1 }
        printf "best of %d rounds\n", rounds
        printf "game objects: %.1f frames/s (%.2f us/frame)\n", obj, 1e6 / obj
        printf "physics world: %.1f frames/s (%.2f us/frame)\n", wld, 1e6 / wld
        printf "ratio (game-object time / physics-world time): %.3f\n", wld / obj
    }' <<<"$out"
# The queries alone, on one field, the four kinds in turns under the same load.
"$BENCH" --benchmark_filter=BM_HuntQuery_SideBySide 2>/dev/null | grep -E '^queries: ' | tail -2
