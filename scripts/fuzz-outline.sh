#!/usr/bin/env bash
# Builds the outline model's fuzz target with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz-outline, through the project's CMake files, and runs
# it for a bounded time, seeded with the test fixtures and the saved corpus. Any finding (crash,
# broken invariant, leak, timeout) fails the run; its input is kept in build/fuzz-outline/artifacts/.
# Usage: scripts/fuzz-outline.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz-outline
mkdir -p "$out/corpus" "$out/artifacts"

# The model and the fuzz target are built by the project's own CMake files (target outline_fuzz),
# instrumented for libFuzzer's coverage and the sanitizers.
flags="-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
flags+=" -fno-omit-frame-pointer"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DMARLPAD_FUZZ=ON \
  -DMARLPAD_WERROR=ON -DMARLPAD_BENCH=OFF >/dev/null
cmake --build "$out" --target outline_fuzz
fuzzer="$out/bin/outline_fuzz"

# The first folder collects new inputs; the others only seed the run.
"$fuzzer" "$out/corpus" tests/outline_model/fixtures tests/outline_model/corpus \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1
echo "fuzz-outline: no findings in ${seconds} s"
