#!/usr/bin/env bash
# Sets up the machine, then builds and tests every configuration (native, also with the toolkit
# stand-in playing the GTK driver, i386, the sanitizers and the Release build type), fuzzes the
# outline parser for a minute, and builds the Windows DLLs and runs them under Wine against the
# Linux results, builds against the stand-in laid out as an installed toolkit, then packs what
# users install. Any failure fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
# The toolkit stand-in plays the Windows driver unless told otherwise; only the native suite
# runs a second time as the GTK driver.
unset MARLPAD_IUP_DRIVER
scripts/setup.sh
for name in native i386 sanitize release; do
  echo "=== $name"
  scripts/build.sh "$name"
  ctest --test-dir "build/$name" --output-on-failure -j2
  if [ "$name" = native ]; then
    echo "=== native, the stand-in playing the GTK driver"
    MARLPAD_IUP_DRIVER=GTK ctest --test-dir build/native --output-on-failure -j2
  fi
done
# The plug-ins must run on the real toolkit too: none may call the stand-in's test driver.
if nm -D --undefined-only build/native/bin/plugins/*.so | grep -q IupDriver; then
  echo "a plug-in calls the toolkit stand-in's driver" >&2
  exit 1
fi
echo "=== fuzz"
scripts/fuzz-outline.sh 60
echo "=== windows"
scripts/windows.sh
echo "=== builds against an installed toolkit"
scripts/prefix-check.sh
echo "=== packages"
scripts/package.sh
echo "=== all stages passed"
