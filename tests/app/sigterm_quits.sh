#!/usr/bin/env bash
# SIGTERM, as a system sends it at shutdown, is a quit: the game saves, closes its database
# cleanly (no journal left behind) and exits 0; the next start reads what was written.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; cat "$dir/run.log"; exit 1; }

cat > "$dir/write.autoplay" <<'EOS'
{"set_pref": "Coins", "int": 777}
{"frames": 2}
{"set_pref": "claimTime", "string": "12/23/2026 05:00:00"}
{"real_seconds": 600}
EOS
"$bin" --headless --real-time --scene Boot --data-dir "$dir/data" --autoplay "$dir/write.autoplay" >"$dir/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  grep -q "scene .* loaded" "$dir/run.log" 2>/dev/null && break
  sleep 0.05
done
sleep 0.3
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code after SIGTERM"
grep -q "quitting on signal 15" "$dir/run.log" || fail "no line says the game quit on the signal"
grep -q "stopped after" "$dir/run.log" || fail "the game did not stop as after a quit"
[ ! -s "$dir/data/prefs.db-wal" ] || fail "the database journal was left behind"

cat > "$dir/read.autoplay" <<'EOS'
{"expect_pref": "Coins", "int": 777}
{"expect_pref": "claimTime", "string": "12/23/2026 05:00:00"}
EOS
"$bin" --headless --scene Boot --data-dir "$dir/data" --autoplay "$dir/read.autoplay" >"$dir/run.log" 2>&1 ||
  fail "what was written before SIGTERM is not there"
echo ok
