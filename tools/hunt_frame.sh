#!/usr/bin/env bash
# Runs the hunt-frame workload on game objects and on the physics world, side by side in one
# process, and prints both frame rates, their ratio and each run's counts.
# Usage: tools/hunt_frame.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
BENCH="$BUILD_DIR/bench/bench_hunt_frame"
[ -x "$BENCH" ] || { echo "hunt_frame: $BENCH not built (tools/build.sh)" >&2; exit 1; }
out="$("$BENCH" --benchmark_filter=BM_HuntFrame 2>/dev/null)"
grep -E '^(game_objects|physics_world): ' <<<"$out"
awk '
    /^game_objects: frames=/ { for (i = 2; i <= NF; ++i) if ($i ~ /^frames_per_s=/) { split($i, a, "="); obj = a[2] } }
    /^physics_world: frames=/ { for (i = 2; i <= NF; ++i) if ($i ~ /^frames_per_s=/) { split($i, a, "="); wld = a[2] } }
    END {
        if (obj == "" || wld == "") { print "hunt_frame: a run printed no summary"; exit 1 }
        printf "game objects: %.1f frames/s (%.2f us/frame)\n", obj, 1e6 / obj
        printf "physics world: %.1f frames/s (%.2f us/frame)\n", wld, 1e6 / wld
        printf "ratio (game-object time / physics-world time): %.3f\n", wld / obj
    }' <<<"$out"
