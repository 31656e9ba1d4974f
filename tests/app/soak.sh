#!/usr/bin/env bash
# The soak: one game process loads the range again and again, each time hunting its stag to the
# kill (tests/autoplay/kill_hunt.autoplay), and prints its resident memory once the first hunt is
# done and at the last load. It fails when memory grew by 5 % or more, or a hunt did not finish.
# Usage: soak.sh GAME [RELOADS=50]      (1000 by hand: about six minutes)
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
reloads=${2:-50}
[ "$reloads" -ge 2 ] || { echo "soak: at least 2 reloads"; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
hunt=$(grep -v '^#' "$here/../autoplay/kill_hunt.autoplay")
{
  for _ in $(seq 1 "$reloads"); do
    echo '{"load_scene": "Range"}'
    echo '{"frames": 2}'
    echo "$hunt"
  done
  echo '{"frames": 2}'
} >"$dir/soak.autoplay"

# One malloc pool unless told otherwise: the navigation builder starts fresh worker threads at
# every load and glibc gives each a pool that keeps its high-water mark, which alone adds about
# 6 % over the first forty loads and then stays flat (4.8 % after 1000 reloads with the default
# pools). With one pool what grows is the game's own memory.
export MALLOC_ARENA_MAX="${MALLOC_ARENA_MAX:-1}"
"$bin" --headless --scene Range --data-dir "$dir/data" --autoplay "$dir/soak.autoplay" \
  >"$dir/run.log" 2>&1 &
pid=$!
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null; }
start="" end="" seen=0
# The first load is the start scene, the second the first reload: start is taken when the third
# load begins (every cache warm after one hunt in a reloaded scene), end at the last.
while kill -0 "$pid" 2>/dev/null; do
  loads=$(grep -c "scene Range loaded" "$dir/run.log")
  if [ "$loads" != "$seen" ]; then
    seen=$loads
    [ -n "${SOAK_TRACE:-}" ] && echo "load $loads: $(rss) kB"
    [ "$loads" -eq 3 ] && start=$(rss)
    [ "$loads" -eq $((reloads + 1)) ] && end=$(rss)
  fi
  sleep 0.02
done
wait "$pid"
code=$?
[ "$code" -eq 0 ] || { tail -n 20 "$dir/run.log"; echo "FAIL: the game ended with $code"; exit 1; }
kills=$(grep -c "animal mode" "$dir/run.log")
[ "$kills" -ge "$reloads" ] || { echo "FAIL: $kills stags killed in $reloads hunts"; exit 1; }
[ -n "$start" ] && [ -n "$end" ] || { echo "FAIL: resident memory not sampled"; exit 1; }
growth=$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.2f", (e - s) * 100 / s}')
echo "soak: $reloads reloads, $kills kills, $MALLOC_ARENA_MAX malloc pools; resident memory ${start} kB after the first hunt, ${end} kB at the last reload (${growth} %)"
awk -v g="$growth" 'BEGIN {exit !(g < 5)}' || { echo "FAIL: memory grew ${growth} %"; exit 1; }
