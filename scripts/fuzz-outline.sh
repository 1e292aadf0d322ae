#!/usr/bin/env bash
# Builds the outline model's fuzz target with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz-outline, and runs it for a bounded time, seeded with
# the test fixtures and the saved corpus. Any finding (crash, broken invariant, leak, timeout)
# fails the run; its input is kept in build/fuzz-outline/artifacts/.
# Usage: scripts/fuzz-outline.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz-outline
mkdir -p "$out/corpus" "$out/artifacts"

sources=(
  outline/model/tokenizer.cpp
  outline/model/outline_node.cpp
  outline/model/outline_parser.cpp
  outline/model/procedures.cpp
  outline/model/types.cpp
  outline/model/variables.cpp
  outline/model/directives.cpp
  tests/outline_model/support/outline_support.cpp
  tests/outline_model/fuzz_outline.cpp
)
clang++ -std=c++20 -O1 -g -Wall -Wextra -Werror \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
  -Ioutline/model -Itests/outline_model/support \
  "${sources[@]}" -o "$out/fuzz_outline"

# The first folder collects new inputs; the others only seed the run.
"$out/fuzz_outline" "$out/corpus" tests/outline_model/fixtures tests/outline_model/corpus \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1
echo "fuzz-outline: no findings in ${seconds} s"
