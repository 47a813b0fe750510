#!/usr/bin/env bash
# Builds the fuzz targets with clang for libFuzzer (every library instrumented)
# in build-fuzz/ and runs each for FUZZ_SECONDS (default 60). Each target works
# on build-fuzz/corpus/<name>, seeded from fuzz/corpus/<name>; afterwards the
# inputs that reach new code are merged into fuzz/corpus/<name>, which ctest
# replays. A crash leaves its input as build-fuzz/findings/<name>-crash-* and
# fails the run. FUZZ_TARGETS="xf_archive music_module" picks targets.
# Memory is limited so that an allocation bomb is a finding: a process above
# FUZZ_RSS_MB (2048) resident, or one allocation above FUZZ_MALLOC_MB (1024).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
limits=(-rss_limit_mb="${FUZZ_RSS_MB:-2048}" -malloc_limit_mb="${FUZZ_MALLOC_MB:-1024}")

if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTARIS_LIBFUZZER=ON
fi

targets=(${FUZZ_TARGETS:-})
if [[ ${#targets[@]} -eq 0 ]]; then
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

# Absolute paths: some targets work in a scratch folder of their own.
mkdir -p "$build/findings"
build=$(realpath "$build")
for name in "${targets[@]}"; do
  work="$build/corpus/$name" seeds="$PWD/fuzz/corpus/$name"
  mkdir -p "$work" "$seeds"
  echo "== fuzz_$name for ${seconds}s"
  "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=20 "${limits[@]}" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name-" "$work" "$seeds"
  "$build/bin/fuzz_$name" -merge=1 "${limits[@]}" "$seeds" "$work" 2>&1 | grep -E '^MERGE-OUTER: [0-9]+ new files' || true
done
