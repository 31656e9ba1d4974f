#!/usr/bin/env bash
# Saved progress across hard stops: a game killed with SIGKILL right after writing a key keeps
# it, and a prefs file full of garbage is kept aside while the game starts fresh and says so.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat > "$dir/write.autoplay" <<'EOS'
{"set_pref": "Coins", "int": 4242}
{"set_pref": "claimTime", "string": "12/23/2026 05:00:00"}
{"real_seconds": 600}
EOS
"$bin" --headless --real-time --scene Boot --data-dir "$dir/data" --autoplay "$dir/write.autoplay" >"$dir/run1.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  grep -q "scene .* loaded" "$dir/run1.log" 2>/dev/null && break
  sleep 0.05
done
sleep 0.3
kill -KILL "$pid"
wait "$pid" 2>/dev/null
[ -f "$dir/data/prefs.db" ] || fail "no prefs database after the kill"

cat > "$dir/read.autoplay" <<'EOS'
{"expect_pref": "Coins", "int": 4242}
{"expect_pref": "claimTime", "string": "12/23/2026 05:00:00"}
EOS
"$bin" --headless --scene Boot --data-dir "$dir/data" --autoplay "$dir/read.autoplay" >"$dir/run2.log" 2>&1 ||
  { cat "$dir/run2.log"; fail "the killed game's writes were lost"; }
if command -v sqlite3 >/dev/null; then
  [ "$(sqlite3 "$dir/data/prefs.db" "select int_value from prefs where key='Coins'")" = 4242 ] ||
    fail "the sqlite3 shell does not read the value"
fi

head -c 4096 /dev/urandom >"$dir/data/prefs.db"
rm -f "$dir/data/prefs.db-wal" "$dir/data/prefs.db-shm"
cp "$dir/data/prefs.db" "$dir/garbage"
"$bin" --headless --scene Boot --frames 3 --data-dir "$dir/data" >"$dir/run3.log" 2>&1 || { cat "$dir/run3.log"; fail "did not start on garbage"; }
grep -q "prefs.db.unreadable-" "$dir/run3.log" || { cat "$dir/run3.log"; fail "no log line names the kept file"; }
kept=$(ls "$dir/data"/prefs.db.unreadable-* | head -n 1)
cmp -s "$kept" "$dir/garbage" || fail "the kept file is not the garbage byte for byte"
"$bin" --headless --scene Boot --data-dir "$dir/data" --autoplay <(echo '{"expect_pref": "Coins", "int": 0}') >/dev/null 2>&1 ||
  fail "the fresh store is not empty"
echo ok
