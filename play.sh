#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Without a display it runs a headless
# demo: a scripted hunt from the main menu through the shop to a won level and back, told line
# by line; the game's own log goes to a file. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
tools/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/longshot "$@"
fi
# A fresh save each time: the demo starts as a new player (the player's own progress is not
# touched).
data=$(mktemp -d "${TMPDIR:-/tmp}/longshot-demo.XXXXXX")
echo "no display: running the headless demo (the game's log: $data/longshot.log)"
code=0
./build/app/longshot --headless --scene MainMenu_Kvo --autoplay content/demo/demo.autoplay \
  --data-dir "$data" --narrate "$@" 2>"$data/longshot.log" || code=$?
if [ "$code" != 0 ]; then
  echo "the demo failed (exit $code); the last lines of the game's log:"
  tail -n 10 "$data/longshot.log"
fi
exit "$code"
