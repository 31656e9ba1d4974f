#!/usr/bin/env bash
# Runs a first-start check that ends on the main menu, or skips it (77) while the content has no
# main menu scene yet.
# usage: needs_menu.sh CONTENT_DIR COMMAND...
set -u
content=$1
shift
[ -f "$content/scenes/MainMenu_Kvo.json" ] || { echo "no main menu scene in $content: skipped"; exit 77; }
exec "$@"
