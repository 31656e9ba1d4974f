#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
tools/build.sh
ctest --test-dir build --output-on-failure --timeout 300 -j "${JOBS:-$(nproc)}"
