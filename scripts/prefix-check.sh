#!/usr/bin/env bash
# prefix-check.sh: the build against an installed toolkit (-DMARLPAD_IUP_PREFIX), natively and
# for 32-bit Windows, with nothing named but the prefix. The toolkit here is the stand-in laid out
# as an IUP installation (headers in include/, libraries and import libraries in lib/, an
# iup_scintilla library beside iup), taken from build/native and build/windows, which
# scripts/build.sh native and scripts/windows.sh make first. Checks that:
#   - both configure and build (warnings as errors) with the prefix alone;
#   - the native build leaves out every test that needs the stand-in's driver or a display, and
#     the tests it keeps pass with no display;
#   - marlpad.exe is then a windowed program (subsystem 2) carrying the common-controls manifest,
#     and imports iup.dll; iup.dll and iup_scintilla.dll from the prefix stand beside it, so that
#     the program starts from its folder; the plug-in DLLs are built.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${MARLPAD_JOBS:-2}
work=$root/build/pfx
source "$root/scripts/plugins.sh"

die() {
  echo "prefix-check.sh: $*" >&2
  exit 1
}
step() { echo "--- $*"; }

for file in build/native/bin/libiup.so build/windows/bin/iup.dll build/windows/toolkit/iup.dll.a; do
  [ -f "$file" ] || die "missing $file (run scripts/build.sh native and scripts/windows.sh first)"
done
rm -rf "$work"
mkdir -p "$work/native/include" "$work/native/lib" "$work/windows/include" "$work/windows/lib"

step "an installed toolkit in build/pfx/{native,windows}"
cp toolkit/include/*.h "$work/native/include/"
cp toolkit/include/*.h "$work/windows/include/"
cp build/native/bin/libiup.so "$work/native/lib/"
# The editor control's library: empty here, it needs libiup.so, whose stand-in holds the control.
cc -shared -o "$work/native/lib/libiup_scintilla.so" -x c /dev/null \
  -L"$work/native/lib" -Wl,--no-as-needed -liup
cp build/windows/bin/iup.dll "$work/windows/lib/"
cp build/windows/toolkit/iup.dll.a "$work/windows/lib/libiup.dll.a"
# The same for Windows: its import library names iup.dll, which holds the control here.
cp build/windows/bin/iup.dll "$work/windows/lib/iup_scintilla.dll"
cp build/windows/toolkit/iup.dll.a "$work/windows/lib/libiup_scintilla.dll.a"

step "native build with the prefix"
cmake -S . -B "$work/n" -G Ninja -DMARLPAD_IUP_PREFIX="$work/native" \
  -DMARLPAD_BENCH=OFF -DMARLPAD_WERROR=ON >/dev/null
ninja -C "$work/n" -j"$jobs" >/dev/null || die "the native build with the prefix failed"
tests=$(ctest --test-dir "$work/n" -N | awk '/Test +#/ { print $3 }')
echo "  tests kept: $(echo $tests)"
for needs_stand_in in toolkit_test host_window_test host_batch_test outline_window_test \
  outline_plugin_test colfill_host_test hardcopy_plugin_test frame_install_test; do
  ! grep -qx "$needs_stand_in" <<<"$tests" || die "$needs_stand_in is built against the prefix"
done
[ -n "$tests" ] || die "no test is left against the prefix"
(unset DISPLAY WAYLAND_DISPLAY && ctest --test-dir "$work/n" -j"$jobs" \
  --output-on-failure) || die "the tests kept against the prefix failed"

step "Windows build with the prefix"
cmake -S . -B "$work/w" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DMARLPAD_IUP_PREFIX="$work/windows" -DMARLPAD_TESTS=OFF -DMARLPAD_BENCH=OFF \
  -DMARLPAD_WERROR=ON >/dev/null
# The deliverables, as windows.sh builds them (the command-line tools are not shipped for Windows).
ninja -C "$work/w" -j"$jobs" marlpad "${plugins[@]}" >/dev/null ||
  die "the Windows build with the prefix failed"
exe=$work/w/bin/marlpad.exe
subsystem=$("$cross-objdump" -p "$exe" | awk '$1 == "Subsystem" { print $2 }')
[ "$subsystem" = 00000002 ] || die "marlpad.exe has subsystem $subsystem, not 2 (windowed)"
# (Whole outputs into grep: grep -q would end the pipe early, which pipefail takes for failure.)
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$(strings "$exe")" ||
  die "marlpad.exe carries no common-controls manifest"
grep -q 'DLL Name: iup.dll' <<<"$("$cross-objdump" -p "$exe")" ||
  die "marlpad.exe does not import iup.dll"
for dll in iup iup_scintilla; do
  cmp -s "$work/windows/lib/$dll.dll" "$work/w/bin/$dll.dll" ||
    die "$dll.dll of the prefix is not beside marlpad.exe"
done
for name in "${plugins[@]}"; do
  [ -f "$work/w/bin/plugins/$name.dll" ] || die "no $name.dll"
done
echo "--- the builds against an installed toolkit: all checks passed"
