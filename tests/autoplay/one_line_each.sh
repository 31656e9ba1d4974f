#!/usr/bin/env bash
# Runs the game once per case of a table, each on a one-line script, and checks the exit code,
# a text of the failure line, and that the game says it in one short line.
# usage: one_line_each.sh LONGSHOT TABLE SCENE
# Table lines: CODE <tab> TEXT <tab> SCRIPT LINE ("#" lines are comments). A script line of
# "@huge" stands for a 10 MB line of garbage.
set -u
bin=$1 table=$2 scene=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
while IFS=$'\t' read -r code text line; do
  [ -z "$code" ] || [ "${code:0:1}" = "#" ] && continue
  if [ "$line" = "@huge" ]; then
    head -c $((10 << 20)) /dev/zero | tr '\0' 'x' >"$dir/case.autoplay"
  else
    printf '%s\n' "$line" >"$dir/case.autoplay"
  fi
  out=$("$bin" --headless --scene "$scene" --data-dir "$dir/data" --autoplay "$dir/case.autoplay" 2>&1)
  got=$?
  said=$(grep -c "autoplay: " <<<"$out")
  longest=$(grep "autoplay: " <<<"$out" | awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }')
  if [ "$got" != "$code" ] || ! grep -qF -- "$text" <<<"$out" || [ "$said" != 1 ] || [ "$longest" -gt 500 ]; then
    echo "FAIL: ${line:0:80}"
    echo "  expected exit $code and one line (<= 500 characters) with: $text"
    echo "  got exit $got, $said lines, longest $longest:"
    head -c 2000 <<<"$out" | sed 's/^/    /'
    failed=1
  fi
done <"$table"
exit $failed
