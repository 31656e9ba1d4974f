#!/usr/bin/env bash
# The headless demo of play.sh: it tells the hunt in order, from the menu's balance to the won
# level, sums it up and exits 0. usage: demo_narration.sh LONGSHOT REPOSITORY
set -u
bin=$1 repo=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$("$bin" --headless --scene MainMenu_Kvo --autoplay "$repo/content/demo/demo.autoplay" \
  --data-dir "$data" --narrate 2>"$data/log")
code=$?
fail() {
  echo "FAIL: $1"
  echo "--- narration (exit $code):"
  echo "$out"
  echo "--- last log lines:"
  tail -n 15 "$data/log"
  exit 1
}
[ "$code" = 0 ] || fail "exit code $code, expected 0"
# Each line in turn, each after the one before it.
at=0
while IFS= read -r want; do
  [ -z "$want" ] && continue
  n=$(tail -n +"$((at + 1))" <<<"$out" | grep -nxE -m1 -- "$want" | cut -d: -f1)
  [ -n "$n" ] || fail "no line matching /$want/ after line $at"
  at=$((at + n))
done <<'EOS'
main menu, balance \$ 15500
rifle 2 bought, balance \$ 500
Forest level 1 started: Hunt down 1 Stag that are showing on your map With In 120 Seconds
(head|brain) shot \+(100|200)
stag down \+200
level complete, Forest level 2 unlocked
main menu, balance \$ [0-9]+
summary
  shots fired   4
  hits          4: .*
  coins earned  [0-9]+ \([0-9]+ for hits, 200 for kills\)
  time          [0-9.]+ s hunting, [0-9.]+ s in all
  balance       \$ [0-9]+
hunt won
EOS
# The summary adds up what was told: the final balance is the one after the purchase plus
# every coin earned.
earned=$(sed -nE 's/^  coins earned  ([0-9]+) .*/\1/p' <<<"$out")
balance=$(sed -nE 's/^  balance       \$ ([0-9]+)$/\1/p' <<<"$out")
[ "$balance" = "$((500 + earned))" ] || fail "balance $balance is not 500 + $earned earned"
exit 0
