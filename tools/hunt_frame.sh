#!/usr/bin/env bash
# Runs the hunt-frame workload on game objects and on the physics world, side by side in one
# process, and prints both frame rates, their ratio and each run's counts.
# The machine is shared, so the pair is run ROUNDS times (default 3), alternating, and each side's
# best round is compared.
# Usage: tools/hunt_frame.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
BENCH="$BUILD_DIR/bench/bench_hunt_frame"
[ -x "$BENCH" ] || { echo "hunt_frame: $BENCH not built (tools/build.sh)" >&2; exit 1; }
out=""
for _ in $(seq "${ROUNDS:-3}"); do
    round="$("$BENCH" --benchmark_filter=BM_HuntFrame 2>/dev/null)"
    out+="$round"$'\n'
done
grep -E '^(game_objects|physics_world): ' <<<"$round"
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
# The queries alone, on one field: medians of five repetitions each.
q="$("$BENCH" --benchmark_filter=BM_HuntQuery --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null)"
awk '
    $1 ~ /^BM_HuntQuery_.*_median$/ {
        name = $1; sub(/^BM_HuntQuery_/, "", name); sub(/_median$/, "", name)
        ns[name] = $2
    }
    END {
        for (q in ns) if (q ~ /_GameObjects$/) {
            base = q; sub(/_GameObjects$/, "", base)
            w = ns[base "_PhysicsWorld"]
            if (w == "") continue
            printf "%s: game objects %.0f ns, physics world %.0f ns, ratio %.3f\n", base, ns[q], w, ns[q] / w
        }
    }' <<<"$q"
