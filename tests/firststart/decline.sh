#!/usr/bin/env bash
# Declining consent on a fresh data folder: the scripted run passes and the folder holds no
# analytics store afterwards (only the saved progress).
# usage: decline.sh LONGSHOT SCRIPT
set -u
bin=$1 script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
if ! out=$("$bin" --headless --data-dir "$data" --autoplay "$script" 2>&1); then
  echo "$out"
  exit 1
fi
extra=$(ls -A "$data" | grep -v '^prefs\.db' || true)
if [ -n "$extra" ]; then
  echo "expected no files but the saved progress after declining, found: $extra"
  exit 1
fi
exit 0
