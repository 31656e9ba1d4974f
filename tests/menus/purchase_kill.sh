#!/usr/bin/env bash
# The shop's purchases against hard stops: the menu script that buys every rifle is killed with
# SIGKILL at random moments; whatever moment it was, the coins spent are exactly the prices of
# the rifles owned (never coins gone without their rifle, never a rifle without its coins).
# usage: purchase_kill.sh LONGSHOT SCRIPT [ROUNDS]
set -u
bin=$1
script=$2
rounds=${3:-24}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || { echo "skipped: no sqlite3 shell"; exit 77; }
prices=(0 15000 20000 25000 30000 50000)

value() {  # the int stored under a key, empty when absent
  sqlite3 "$dir/data/prefs.db" "select int_value from prefs where key='$1'" 2>/dev/null
}

# Unkilled, the script buys them all.
"$bin" --headless --real-time --data-dir "$dir/data" --scene MainMenu_Kvo --autoplay "$script" >"$dir/full.log" 2>&1 ||
  { cat "$dir/full.log"; fail "the purchase script fails by itself"; }
[ "$(value Coins)" = 0 ] || fail "coins left after buying everything: $(value Coins)"

RANDOM=4242
checked=0
tally=""
for round in $(seq 1 "$rounds"); do
  rm -rf "$dir/data"
  "$bin" --headless --real-time --data-dir "$dir/data" --scene MainMenu_Kvo --autoplay "$script" >"$dir/run.log" 2>&1 &
  pid=$!
  # Wait for the menu, then kill somewhere in the next half second (the purchases take a few
  # frames of it; the rest catches them before, between and after).
  for _ in $(seq 1 200); do
    grep -q "scene MainMenu_Kvo loaded" "$dir/run.log" 2>/dev/null && break
    sleep 0.005
  done
  sleep "0.$(printf "%03d" $((RANDOM % 450)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  coins=$(value Coins)
  [ -n "$coins" ] || continue  # killed before the seeded balance was written
  spent=0
  owned=""
  for n in 1 2 3 4 5; do
    if [ "$(value "Gun$n")" = 1 ]; then
      spent=$((spent + prices[n]))
      owned="$owned $n"
    fi
  done
  [ $((140000 - coins)) = "$spent" ] ||
    fail "round $round: coins $coins with rifles [$owned] owned (spent $((140000 - coins)), prices $spent)"
  checked=$((checked + 1))
  tally="$tally $(wc -w <<<"$owned")"
done
[ "$checked" -gt 0 ] || fail "no round got as far as the seeded balance"
echo "checked $checked killed runs; rifles owned at each kill:$tally"
