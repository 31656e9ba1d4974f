#!/usr/bin/env bash
# The saved progress under SIGKILL: runs a scripted hunt again and again on one save, kills the
# game at a random moment of each run, and checks after every kill that
#   - the database passes PRAGMA integrity_check,
#   - "Coins" never went down unless a rifle ("Gun"n) was bought in the same run,
#   - every int the game had saved (it says so with LONGSHOT_PREFS_TRACE) is still there: each
#     key holds its last saved value, or a value the game was in the middle of writing.
# Usage: kill_test.sh GAME [KILLS=50] [AUTOPLAY=tests/autoplay/kill_hunt.autoplay] [SCENE=Range]
# The script must not set "Coins" itself (that is not a purchase).
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
kills=${2:-50}
script=${3:-$here/../autoplay/kill_hunt.autoplay}
scene=${4:-Range}
command -v sqlite3 >/dev/null || { echo "SKIP: the sqlite3 shell is not installed"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
db=$dir/data/prefs.db
fail() { echo "FAIL after kill $i: $*"; cp -r "$dir" "${KILL_TEST_KEEP:-/tmp}/kill-test-failed.$$" 2>/dev/null; exit 1; }

ints() { # key value, one a line, of every int in the save
  [ -f "$db" ] || return 0
  sqlite3 "$db" "SELECT key || ' ' || int_value FROM prefs WHERE kind = 0 ORDER BY key"
}
run() { # runs the hunt; $1: milliseconds until SIGKILL (0: never)
  LONGSHOT_PREFS_TRACE=1 "$bin" --headless --scene "$scene" --data-dir "$dir/data" \
    --autoplay "$script" >"$dir/run.log" 2>&1 &
  local pid=$!
  if [ "$1" -gt 0 ]; then
    sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"
    kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
}

# One whole run first: how long a hunt lasts, and that it earns coins at all.
i=0
start=$(date +%s%N)
run 0
length=$((($(date +%s%N) - start) / 1000000))
coins=$(ints | awk '$1 == "Coins" {print $2}')
[ "${coins:-0}" -gt 0 ] || { cat "$dir/run.log"; fail "the hunt earned no coins"; }
echo "a whole hunt: ${length} ms, ${coins} coins"

for i in $(seq 1 "$kills"); do
  ints >"$dir/before"
  run $(((RANDOM * 32768 + RANDOM) % (length * 11 / 10 + 1) + 1))
  check=$(sqlite3 "$db" "PRAGMA integrity_check" 2>&1)
  [ "$check" = ok ] || fail "integrity check: $check"
  ints >"$dir/after"
  # What each key may hold now: its value before the run, replaced by every value saved in it,
  # plus the values written after the last one saved (the kill may land between write and word).
  problem=$(awk -v BEFORE="$dir/before" -v AFTER="$dir/after" '
    BEGIN {
      while ((getline line < BEFORE) > 0) { split(line, f, " "); before[f[1]] = f[2]; allowed[f[1]] = " " f[2] " " }
      while ((getline line < AFTER) > 0) { split(line, f, " "); after[f[1]] = f[2] }
    }
    /^preferences: every value cleared/ || /^preferences: (write|saved) every value cleared/ { cleared = 1 }
    match($0, /^preferences: (write|saved) int "[^"]*" -?[0-9]+$/) {
      phase = $2; value = $NF; key = $0; sub(/^[^"]*"/, "", key); sub(/" -?[0-9]+$/, "", key)
      if (phase == "saved") allowed[key] = " " value " "
      else allowed[key] = allowed[key] value " "
    }
    END {
      for (k in after)
        if (index(allowed[k], " " after[k] " ") == 0) { print "\"" k "\" holds " after[k] ", expected one of" allowed[k]; exit }
      for (k in before)
        if (!(k in after) && !cleared) { print "\"" k "\" is gone"; exit }
      if (after["Coins"] + 0 < before["Coins"] + 0) {
        bought = 0
        for (k in after) if (k ~ /^Gun[0-9]$/ && after[k] == 1 && before[k] != 1) bought = 1
        if (!bought) print "\"Coins\" went down from " before["Coins"] " to " after["Coins"] " without a rifle bought"
      }
    }' "$dir/run.log")
  [ -z "$problem" ] || { tail -n 20 "$dir/run.log"; fail "$problem"; }
done
echo "ok: $kills kills, ${length} ms hunts, \"Coins\" at $(ints | awk '$1 == "Coins" {print $2}')"
