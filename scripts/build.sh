#!/usr/bin/env bash
# Configures and builds one configuration into build/<name>:
#   native    x86-64, warnings as errors
#   i386      the same with -m32 (the 32-bit host record, string records and stdcall)
#   sanitize  AddressSanitizer and UndefinedBehaviorSanitizer
#   release   the Release build type (-O3), as a user's plain CMake build makes it
# Every configuration treats warnings as errors.
# Usage: scripts/build.sh NAME [extra cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?configuration: native, i386, sanitize or release}
shift
case "$name" in
  native) flags=() ;;
  i386) flags=(-DCMAKE_C_FLAGS=-m32 -DCMAKE_CXX_FLAGS=-m32 -DMARLPAD_BENCH=OFF) ;;
  sanitize) flags=(-DMARLPAD_SANITIZE=ON -DMARLPAD_BENCH=OFF) ;;
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DMARLPAD_BENCH=OFF) ;;
  *) echo "unknown configuration: $name" >&2; exit 2 ;;
esac
cmake -S . -B "build/$name" -G Ninja -DMARLPAD_WERROR=ON "${flags[@]}" "$@" >/dev/null
cmake --build "build/$name"
