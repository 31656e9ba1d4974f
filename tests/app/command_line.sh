#!/usr/bin/env bash
# Bad command lines: each gets one line naming the option and what it takes, and exit code 2;
# the help names the scenes and the controls. usage: command_line.sh LONGSHOT
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
long=$(head -c 100000 /dev/zero | tr '\0' '7')x
failed=0
# CODE | TEXT | ARGUMENTS (@empty stands for '', @long for a 100 000 character value)
while IFS='|' read -r code text args; do
  [ -z "$code" ] && continue
  argv=()
  for a in $args; do
    case $a in
      @empty) argv+=("") ;;
      @long) argv+=("$long") ;;
      @dir) argv+=("$dir") ;;
      *) argv+=("$a") ;;
    esac
  done
  out=$("$bin" --data-dir "$dir/data" "${argv[@]}" 2>&1)
  got=$?
  lines=$(wc -l <<<"$out")
  longest=$(awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }' <<<"$out")
  if [ "$got" != "$code" ] || ! grep -qF -- "$text" <<<"$out" ||
     { [ "$code" = 2 ] && { [ "$lines" != 1 ] || [ "$longest" -gt 500 ]; }; }; then
    echo "FAIL: ${args:0:80}"
    echo "  expected exit $code and (for 2) one short line with: $text"
    echo "  got exit $got, $lines lines, longest $longest:"
    head -c 1500 <<<"$out" | sed 's/^/    /'
    failed=1
  fi
done <<'EOS'
2|--scene: no scene named "Nope" (one of: |--headless --scene Nope
2|--scene needs a scene name|--headless --scene @empty
2|--scene needs a scene name|--headless --scene
2|--size takes WIDTHxHEIGHT, each 64..16384, got 0x0|--size 0x0
2|--size takes WIDTHxHEIGHT, each 64..16384, got -5x10|--size -5x10
2|--size takes WIDTHxHEIGHT, each 64..16384, got 100000x100000|--size 100000x100000
2|--size takes WIDTHxHEIGHT, each 64..16384, got "big"|--size big
2|--screenshot needs the window; it cannot be used with --headless|--headless --screenshot shot.png --frames 2
2|--frames takes a number of frames 0 or more, got -3|--frames -3
2|--frames takes a number of frames 0 or more, got "lots"|--frames lots
2|--frames takes a number of frames 0 or more, got "7777|--frames @long
2|--frames needs a number of frames|--frames
2|--seed takes a whole number 0 or more, got "-1"|--seed -1
2|unknown option --bogus (see --help)|--bogus
2|unknown option 7777|@long
2|--autoplay needs a script file|--headless --autoplay @empty
2|expected a readable script, got a folder|--headless --autoplay @dir
2|expected a readable script, got no such file|--headless --autoplay nowhere.autoplay
2|--content takes a folder, got "nowhere"|--headless --content nowhere
2|--quality takes low, medium or high, got "ultra"|--quality ultra
2|--quality needs low, medium or high|--quality
2|--screenshot needs --frames N (1 or more)|--screenshot shot.png
2|--screenshot needs --frames N (1 or more)|--screenshot shot.png --frames 0
2|--data-dir needs a folder|--data-dir
2|--size needs WIDTHxHEIGHT|--size
0|scenes of the build (--scene NAME; the game starts on the first):|--help
0|  Range|--help
0|controls (keyboard and mouse, gamepad, touch):|--help
0|fire                left mouse button|--help
0|skip bullet camera  left mouse button|--help
0|  --narrate  |--help
0|  SandboxSnow|--help
EOS
exit $failed
