#!/usr/bin/env bash
# Runs the game headless and checks its exit code and, optionally, a text in its output.
# usage: expect.sh LONGSHOT CODE TEXT -- ARGS...
set -u
bin=$1 code=$2 text=$3
shift 4
data=$(mktemp -d)
out=$("$bin" --headless --data-dir "$data" "$@" 2>&1)
got=$?
rm -rf "$data"
if [ "$got" != "$code" ]; then
  echo "expected exit code $code, got $got"
  echo "$out"
  exit 1
fi
if [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; then
  echo "expected output containing: $text"
  echo "$out"
  exit 1
fi
exit 0
