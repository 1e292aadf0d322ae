#!/usr/bin/env bash
# windows.sh: the Windows deliverables, proven under Wine. Installs the i686 MinGW-w64 cross
# compiler and 32-bit Wine when they are missing, cross-builds iup.dll, marlpad.exe and the seven
# plug-in DLLs into build/windows, checks their export and import tables, lays out a host folder
# (marlpad.exe, iup.dll, lang/, plugins/*.dll), and runs under Wine, in a fresh prefix:
#   - tests/windows/host_platform_test.cpp, the host's Windows calls (encodings, case, files);
#   - tests/windows/replace_string_abi.cpp, which calls MISC_REPLACE_STRING_PROC@44 with pushed
#     arguments and checks the stack pointer after each call;
#   - the host's batch mode on tests/windows/plugins.script with all seven plug-ins loaded.
# The same script runs in the Linux host built in build/windows-linux; every output (standard
# output, saved documents, the template store, the outline settings) must be the same bytes, and
# the host settings file the same apart from Windows' CR LF line ends. Any difference fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${MARLPAD_JOBS:-2}
win=$root/build/windows
linux=$root/build/windows-linux
run=$win/run
source "$root/scripts/plugins.sh"

step() { echo "--- $*"; }
die() {
  echo "windows.sh: $*" >&2
  exit 1
}

# ---- tools --------------------------------------------------------------------------------------
install_tools() {
  local packages=()
  command -v "$cross-g++-win32" >/dev/null || packages+=(g++-mingw-w64-i686-win32)
  command -v "$cross-objdump" >/dev/null || packages+=(binutils-mingw-w64-i686)
  if ! command -v wine >/dev/null || ! dpkg -s wine32:i386 >/dev/null 2>&1; then
    packages+=(wine wine32:i386)
  fi
  command -v cmake >/dev/null || packages+=(cmake)
  command -v ninja >/dev/null || packages+=(ninja-build)
  [ ${#packages[@]} -eq 0 ] && return
  step "installing ${packages[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
  fi
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    "${packages[@]}"
}

# ---- builds -------------------------------------------------------------------------------------
build_windows() {
  step "cross build (build/windows)"
  cmake -S . -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DMARLPAD_TESTS=OFF -DMARLPAD_BENCH=OFF -DMARLPAD_WERROR=ON >/dev/null
  ninja -C "$win" -j"$jobs" iup marlpad "${plugins[@]}"
  mkdir -p "$win/tests"
  "$cross-g++-win32" -std=c++20 -O2 -Wall -Wextra -Werror -static-libgcc -static-libstdc++ \
    tests/windows/replace_string_abi.cpp -o "$win/tests/replace_string_abi.exe"
  "$cross-g++-win32" -std=c++20 -O2 -Wall -Wextra -Werror -static-libgcc -static-libstdc++ \
    -Ihost -Ifiles -Itextrules \
    tests/windows/host_platform_test.cpp host/text_tools.cpp host/platform_win.cpp \
    files/file_read.cpp files/file_replace.cpp files/file_system.cpp files/folder_walk.cpp \
    -o "$win/tests/host_platform_test.exe"
}

build_linux() {
  step "Linux build of the same host and plug-ins (build/windows-linux)"
  cmake -S . -B "$linux" -G Ninja -DMARLPAD_TESTS=OFF -DMARLPAD_BENCH=OFF -DMARLPAD_WERROR=ON >/dev/null
  ninja -C "$linux" -j"$jobs" iup marlpad "${plugins[@]}"
}

# ---- export and import tables -------------------------------------------------------------------
# The names in a PE file's export table, one a line, sorted.
exports_of() {
  "$cross-objdump" -p "$1" |
    awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
         on && /^[[:space:]]*\[/ { print $NF; next }
         on { on = 0 }' | LC_ALL=C sort
}

# The DLL names in a PE file's import table, lower case, one a line, sorted.
imports_of() {
  "$cross-objdump" -p "$1" | awk '/DLL Name:/ { print tolower($3) }' | LC_ALL=C sort
}

# The functions that a PE file imports from one DLL.
imported_from() {
  "$cross-objdump" -p "$1" |
    awk -v dll="$2" 'tolower($0) ~ "dll name: " dll "$" { on = 1; next }
                     on && /DLL Name:/ { on = 0 }
                     on && /^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[^[:space:]]+$/ { print $3 }'
}

# DLLs that ship with Windows itself; a deliverable may import these and iup.dll, nothing else.
system_dll() {
  case "$1" in
    kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | oleaut32.dll | \
      comdlg32.dll | comctl32.dll | winspool.drv | msvcrt.dll | ntdll.dll) return 0 ;;
  esac
  return 1
}

check_tables() {
  step "export and import tables"
  local bin=$win/bin failed=0 file name expected got dll
  for name in "${plugins[@]}"; do
    file=$bin/plugins/$name.dll
    [ -f "$file" ] || die "missing $file"
    expected="INITPLUGINPROC@16"
    [ "$name" = plug_stencil ] && expected+=$'\n'"HOTKEYSPLUGINPROC@4"
    [ "$name" = plug_join_lines ] && expected+=$'\n'"MISC_REPLACE_STRING_PROC@44"
    expected=$(LC_ALL=C sort <<<"$expected")
    got=$(exports_of "$file")
    echo "$name.dll exports: $(echo $got)"
    echo "$name.dll imports: $(echo $(imports_of "$file"))"
    if [ "$got" != "$expected" ]; then
      echo "  wrong exports; expected: $(echo $expected)" >&2
      failed=1
    fi
    if ! imports_of "$file" | grep -qx iup.dll; then
      echo "  $name.dll does not import iup.dll" >&2
      failed=1
    fi
    # Memory crosses the module boundary through msvcrt.dll's heap.
    for fn in malloc free; do
      if ! imported_from "$file" msvcrt.dll | grep -qx "$fn"; then
        echo "  $name.dll does not import $fn from msvcrt.dll" >&2
        failed=1
      fi
    done
  done
  for file in "$bin"/plugins/*.dll "$bin/iup.dll" "$bin/marlpad.exe"; do
    while read -r dll; do
      if [ "$dll" != iup.dll ] && ! system_dll "$dll"; then
        echo "  $(basename "$file") imports $dll, which is neither iup.dll nor part of Windows" >&2
        failed=1
      fi
    done < <(imports_of "$file")
  done
  # The host exports its four procedures under their stdcall-decorated names only.
  expected=$(printf '%s\n' ENC_ENCODE_BUFFER_PROC@28 ENC_ENCODE_PATH_PROC@8 MISC_CASE_UTF8@8 \
    TBSPC_TAB_TO_SPACES_PROC@0 | LC_ALL=C sort)
  got=$(exports_of "$bin/marlpad.exe")
  echo "marlpad.exe exports: $(echo $got)"
  echo "marlpad.exe imports: $(echo $(imports_of "$bin/marlpad.exe"))"
  [ "$got" = "$expected" ] || { echo "  marlpad.exe: wrong exports" >&2; failed=1; }
  # iup.dll exports the toolkit's API and nothing of the runtime linked into it.
  got=$(exports_of "$bin/iup.dll" | grep -v '^Iup' || true)
  echo "iup.dll exports $(exports_of "$bin/iup.dll" | wc -l) names, all Iup*"
  [ -z "$got" ] || { echo "  iup.dll exports more than its API: $(echo $got)" >&2; failed=1; }
  [ "$failed" -eq 0 ] || die "the export or import tables are wrong"
}

# ---- host folders and runs ----------------------------------------------------------------------
# lay_out HOSTDIR EXE LIBRARY EXT: a fresh host folder with the program, the toolkit, the
# captions, the plug-ins, and a template store holding one template.
lay_out() {
  local dir=$1 from=$2 program=$3 library=$4 ext=$5 name
  rm -rf "$dir"
  mkdir -p "$dir/plugins/TEMPLATES"
  cp "$from/$program" "$from/$library" "$dir/"
  cp -r "$from/lang" "$dir/lang"
  for name in "${plugins[@]}"; do cp "$from/plugins/$name.$ext" "$dir/plugins/"; done
  printf 'banner\n' >"$dir/plugins/TEMPLATES/options_template.ini"
  printf "'' ---- banner ----\r\n" >"$dir/plugins/TEMPLATES/banner"
}

# work_dir DIR: the inputs of plugins.script.
work_dir() {
  rm -rf "$1"
  mkdir -p "$1/out"
  cp examples/shapes.bas examples/messy.bas tests/windows/plugins.script "$1/"
  sed 's/$/\r/' examples/messy.bas >"$1/messy-crlf.bas"
}

fresh_prefix() {
  export WINEPREFIX=$win/wineprefix WINEARCH=win32 WINEDEBUG=-all
  # No Mono or Gecko: nothing here needs them, and their installers would ask.
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  unset DISPLAY WAYLAND_DISPLAY
  rm -rf "$WINEPREFIX"
  step "fresh Wine prefix (build/windows/wineprefix)"
  wineboot -i >/dev/null 2>&1 || die "wineboot failed"
}

run_platform_test() {
  step "the host's Windows calls under Wine"
  rm -rf "$run/scratch"
  mkdir -p "$run/scratch"
  wine "$win/tests/host_platform_test.exe" "$run/scratch" || die "the host's Windows calls failed"
}

run_abi_test() {
  step "MISC_REPLACE_STRING_PROC@44 under Wine"
  (cd "$run/wine-host" && wine "$win/tests/replace_string_abi.exe" 'plugins\plug_join_lines.dll') ||
    die "the replacement's calls under Wine failed"
}

run_hosts() {
  step "batch run under Wine"
  work_dir "$run/wine"
  local status=0
  (cd "$run/wine" && wine "$run/wine-host/marlpad.exe" --script plugins.script \
    >stdout.txt 2>stderr.txt) || status=$?
  cat "$run/wine/stderr.txt" >&2
  [ "$status" -eq 0 ] || die "the Windows host's batch run failed (status $status)"

  step "batch run on Linux"
  work_dir "$run/linux"
  status=0
  (cd "$run/linux" && "$run/linux-host/marlpad" --script plugins.script \
    >stdout.txt 2>stderr.txt) || status=$?
  cat "$run/linux/stderr.txt" >&2
  [ "$status" -eq 0 ] || die "the Linux host's batch run failed (status $status)"
}

# The script's results must show that every plug-in acted, or equal outputs would prove nothing.
check_effects() {
  step "every plug-in acted"
  local out=$run/linux failed=0
  expect() { # expect DESCRIPTION COMMAND...
    local what=$1
    shift
    if ! "$@"; then
      echo "  not seen: $what" >&2
      failed=1
    fi
  }
  expect "an outline with the program's procedures" grep -q 'Shape.area' "$out/stdout.txt"
  expect "blank lines squeezed" bash -c "! cmp -s '$out/messy.bas' '$out/out/squeezed.bas'"
  expect "trailing blanks stripped" bash -c "! grep -q '[[:blank:]]$' '$out/out/squeezed-stripped.bas'"
  expect "line breaks removed" bash -c "[ \$(wc -l <'$out/out/joined.bas') -eq 0 ]"
  expect "CR LF kept by the strip" grep -q $'\r$' "$out/out/crlf-stripped.bas"
  expect "text pasted in a column" grep -q '<@> ' "$out/out/pasted.bas"
  expect "UTF-8 text pasted" grep -q 'é€ ' "$out/out/crlf-pasted.bas"
  # Block paste binds the host's procedures by name: the tab conversion is one of them.
  expect "tabs turned into spaces by the host" bash -c "! grep -q \$'\\t' '$out/out/pasted.bas'"
  expect "the stored template inserted" grep -q -- '---- banner ----' "$out/out/templates.bas"
  expect "the added template inserted" grep -q '  print i' "$out/out/templates.bas"
  expect "the added template stored" test -f "$run/linux-host/plugins/TEMPLATES/loop"
  expect "a print job with the page setup" grep -q 'PRINTMARGINLEFT=5' "$out/stdout.txt"
  [ "$failed" -eq 0 ] || die "the batch run did not show every plug-in at work"
}

compare_runs() {
  step "Windows and Linux outputs compared byte for byte"
  local failed=0 file rel
  same() { # same LABEL WINDOWS-FILE LINUX-FILE
    if cmp -s "$2" "$3"; then
      echo "  same: $1"
    else
      echo "  DIFFERENT: $1" >&2
      diff <(od -c "$2") <(od -c "$3") | head -20 >&2 || true
      failed=1
    fi
  }
  same "standard output" "$run/wine/stdout.txt" "$run/linux/stdout.txt"
  for file in "$run/linux/out"/*; do
    rel=out/$(basename "$file")
    same "$rel" "$run/wine/$rel" "$file"
  done
  for file in "$run/wine/out"/*; do
    [ -e "$run/linux/out/$(basename "$file")" ] || { echo "  only on Windows: $file" >&2; failed=1; }
  done
  for file in "$run/linux-host/plugins/TEMPLATES"/* "$run/linux-host/plugins/norvikOutline.cfg"; do
    rel=${file#"$run/linux-host/"}
    same "$rel" "$run/wine-host/$rel" "$file"
  done
  # The host's settings file: IupConfigSave ends lines with CR LF on Windows.
  sed 's/$/\r/' "$run/linux-host/marlpad.cfg" >"$run/linux-marlpad-crlf.cfg"
  same "marlpad.cfg (CR LF on Windows)" "$run/wine-host/marlpad.cfg" "$run/linux-marlpad-crlf.cfg"
  [ "$failed" -eq 0 ] || die "the Windows run differs from the Linux run"
}

install_tools
build_windows
build_linux
check_tables
mkdir -p "$run"
lay_out "$run/wine-host" "$win/bin" marlpad.exe iup.dll dll
lay_out "$run/linux-host" "$linux/bin" marlpad libiup.so so
fresh_prefix
run_platform_test
run_abi_test
run_hosts
wineserver -k 2>/dev/null || true
check_effects
compare_runs
echo "--- Windows deliverables: all checks passed"
