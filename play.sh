#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Without a display it runs a headless
# demo: a scripted hunt from the main menu through the shop to a won level and back. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
tools/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/longshot "$@"
fi
echo "no display: running the headless demo"
exec ./build/app/longshot --headless --scene MainMenu_Kvo --autoplay content/demo/demo.autoplay --data-dir "${TMPDIR:-/tmp}/longshot-demo" "$@"
