#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz, then runs each for SECONDS (default 10) from its
# seed corpus. New inputs gather in build-fuzz/corpus/<target>; a crash, a hang or a large
# allocation is saved in build-fuzz/findings/<target> and makes the script fail.
#   tools/fuzz.sh                 every target, 10 s each
#   tools/fuzz.sh 3600 fuzz_model one target for an hour
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-10}"
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(fuzz_content fuzz_model fuzz_prefs)
  [ -f tests/fuzz/fuzz_autoplay.cpp ] && TARGETS+=(fuzz_autoplay)
fi
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLONGSHOT_FUZZ=ON -DLONGSHOT_SANITIZE=ON -DLONGSHOT_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}" --target "${TARGETS[@]}"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for target in "${TARGETS[@]}"; do
  corpus="$BUILD_DIR/corpus/$target" findings="$BUILD_DIR/findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "== $target: ${SECONDS_EACH}s"
  # The game's limit for one allocation is far below 200 MB; anything near it is a finding.
  if ! "$BUILD_DIR/tests/fuzz/$target" "$corpus" "tests/fuzz/corpus/$target" \
      -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=200 \
      -max_len=262144 -artifact_prefix="$findings/" -print_final_stats=1 \
      >"$BUILD_DIR/$target.log" 2>&1; then
    failed+=("$target")
    grep -E "ERROR|SUMMARY|Test unit written|==[0-9]+==" "$BUILD_DIR/$target.log" | head -20
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$BUILD_DIR/$target.log" | tr '\n' ' '
  echo
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (see $BUILD_DIR/findings and $BUILD_DIR/<target>.log)"
  exit 1
fi
echo "fuzz: ${#TARGETS[@]} targets ran ${SECONDS_EACH}s each without findings"
