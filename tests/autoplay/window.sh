#!/usr/bin/env bash
# Runs the game with its window (under Xvfb when no display is set) and checks its exit code.
# Exits 77 (skipped) with a message when no X server can be started or no window opens.
# usage: window.sh LONGSHOT ARGS...
set -u
bin=$1
shift
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  elif command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24" "$@"
  else
    echo "skipped: no display and no xvfb-run"
    exit 77
  fi
}
out=$(run "$bin" --data-dir "$data" "$@" 2>&1)
got=$?
if grep -q "no window (" <<<"$out" || grep -qi "xvfb-run: error" <<<"$out"; then
  echo "skipped: no window could be opened"
  echo "$out" | tail -5
  exit 77
fi
if [ "$got" != 0 ]; then
  echo "expected exit code 0, got $got"
  echo "$out"
  exit 1
fi
exit 0
