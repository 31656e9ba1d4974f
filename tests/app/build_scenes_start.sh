#!/usr/bin/env bash
# Every scene that --help offers from the build list starts: a few frames headless, exit 0.
# The zombie hunt's night scene starts as the zombie list leaves the game (a level chosen).
# usage: build_scenes_start.sh LONGSHOT
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
scenes=$("$bin" --help | sed -n '/^scenes of the build/,/^other scenes\|^$/p' | sed -n 's/^  //p')
[ -n "$scenes" ] || { echo "FAIL: --help lists no scene of the build"; exit 1; }
cat >"$data/zombie.autoplay" <<'EOS'
{"set_static": "LevelSelection1_KT1.levelnum", "int": 1}
{"set_static": "LevelSelection1_KT1.mod", "int": 1}
{"frames": 3}
EOS
failed=0
while IFS= read -r scene; do
  run=(--frames 3)
  [ "$scene" = "Game_Play_Kvo ZombieHunter" ] && run=(--autoplay "$data/zombie.autoplay")
  out=$("$bin" --headless --data-dir "$data" --scene "$scene" "${run[@]}" 2>&1)
  code=$?
  if [ "$code" != 0 ]; then
    echo "FAIL: --scene \"$scene\" exits $code:"
    tail -n 5 <<<"$out" | sed 's/^/    /'
    failed=1
  fi
done <<<"$scenes"
exit $failed
