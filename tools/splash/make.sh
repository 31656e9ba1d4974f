#!/usr/bin/env bash
# Renders the start-up screen's splash pictures with the game itself, under Xvfb:
# the studio's (SplashStudio) and the game's own (SplashGame), into content/textures/splash/.
set -euo pipefail
cd "$(dirname "$0")/../.."
GAME=${GAME:-build/app/longshot}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
render() {  # scene, frames, picture
  xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --scene "$1" --frames "$2" --size 1280x720 \
    --screenshot "content/textures/splash/$3" --data-dir "$data" >/dev/null
  echo "content/textures/splash/$3"
}
render SplashStudio 5 studio.png
if [ -f content/scenes/SplashGame.json ]; then render SplashGame 120 game.png; fi
