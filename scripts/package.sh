#!/usr/bin/env bash
# package.sh: what a user downloads and installs. From the Windows cross build (build/windows,
# made by scripts/windows.sh) and the native build (build/native, scripts/build.sh native) it
# makes, in build/packages:
#   marlpad-plugins-VERSION-windows-x86.zip    the seven 32-bit DLLs
#   marlpad-plugins-VERSION-linux-x86_64.zip   the seven Linux modules
# Each holds the plug-ins stripped of their debug information and INSTALL.txt, all at the top,
# to be unpacked into the editor's plugins/ folder. VERSION is the project's (CMakeLists.txt).
# Every package is checked after it is made: its list of files, the entry points that each
# stripped plug-in still exports, and no debug information left.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/packages
source "$root/scripts/plugins.sh"

die() {
  echo "package.sh: $*" >&2
  exit 1
}

version=$(sed -n 's/^project(marlpad VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || die "no project version in CMakeLists.txt"

# The entry points each plug-in exports, one a line (stdcall-decorated on Windows).
entry_points() { # entry_points NAME windows|linux
  local suffix4="" suffix16="" suffix44=""
  [ "$2" = windows ] && suffix4=@4 suffix16=@16 suffix44=@44
  echo "INITPLUGINPROC$suffix16"
  [ "$1" = plug_stencil ] && echo "HOTKEYSPLUGINPROC$suffix4"
  [ "$1" = plug_join_lines ] && echo "MISC_REPLACE_STRING_PROC$suffix44"
  return 0
}

exports_of() { # exports_of FILE windows|linux: the exported names, sorted
  if [ "$2" = windows ]; then
    "$cross-objdump" -p "$1" |
      awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
           on && /^[[:space:]]*\[/ { print $NF; next }
           on { on = 0 }'
  else
    nm -D --defined-only "$1" | awk '$2 ~ /^[TW]$/ { print $3 }'
  fi | LC_ALL=C sort
}

has_debug_info() { # has_debug_info FILE windows|linux
  # The whole header list into grep: grep -q ending the pipe early would count as a failure.
  local sections
  if [ "$2" = windows ]; then
    sections=$("$cross-objdump" -h "$1")
  else
    sections=$(readelf -S "$1")
  fi
  grep -q '\.debug_' <<<"$sections"
}

install_text() { # install_text windows|linux
  local system ext folder
  if [ "$1" = windows ]; then
    system="Windows (32-bit marlpad)" ext=dll folder='the plugins\ folder beside marlpad.exe'
  else
    system="Linux (x86-64)" ext=so folder="the plugins/ folder beside the marlpad program"
  fi
  cat <<TEXT
marlpad plug-ins $version for $system

Installing: close marlpad, unpack this archive into
  $folder,
and start marlpad again. The editor loads every plug-in in that folder when it starts.

  norvikOutline.$ext         outline window of the procedures, types and variables
  plug_stencil.$ext          code templates
  plug_hardcopy.$ext         printing, with page setup
  plug_colfill.$ext          block paste
  plug_squeeze_blanks.$ext   clean-up: squeeze blank lines
  plug_join_lines.$ext       clean-up: join lines
  plug_strip_trail.$ext      clean-up: strip trailing blanks

Removing: close marlpad and delete those files from the folder. The outline window keeps its
place and colours in norvikOutline.cfg and the templates live in TEMPLATES/, both in that
folder: delete them too to remove every trace.
TEXT
}

package() { # package windows|linux FROM-FOLDER NAME
  local kind=$1 from=$2 name=$3 ext strip stage file
  if [ "$kind" = windows ]; then
    ext=dll strip=$cross-strip
  else
    ext=so strip=strip
  fi
  stage=$out/$name
  rm -rf "$stage" "$out/$name.zip"
  mkdir -p "$stage"
  for plugin in "${plugins[@]}"; do
    file=$from/$plugin.$ext
    [ -f "$file" ] || die "missing $file (build it first)"
    "$strip" --strip-unneeded -o "$stage/$plugin.$ext" "$file"
  done
  install_text "$kind" | sed 's/$/\r/' >"$stage/INSTALL.txt"
  [ "$kind" = linux ] && install_text "$kind" >"$stage/INSTALL.txt"
  (cd "$stage" && zip -q -X -9 "$out/$name.zip" INSTALL.txt "${plugins[@]/%/.$ext}")
  check "$kind" "$out/$name.zip" "$ext"
  rm -rf "$stage"
  echo "  $out/$name.zip: $(stat -c %s "$out/$name.zip") bytes"
}

check() { # check windows|linux ZIP EXT
  local kind=$1 zip=$2 ext=$3 listed expected plugin unpacked got
  listed=$(unzip -Z1 "$zip" | LC_ALL=C sort)
  expected=$(printf '%s\n' INSTALL.txt "${plugins[@]/%/.$ext}" | LC_ALL=C sort)
  [ "$listed" = "$expected" ] || die "$zip holds: $(echo $listed)"
  unpacked=$(mktemp -d)
  unzip -q "$zip" -d "$unpacked"
  grep -q "plug-ins $version " "$unpacked/INSTALL.txt" || die "$zip: INSTALL.txt lacks the version"
  for plugin in "${plugins[@]}"; do
    got=$(exports_of "$unpacked/$plugin.$ext" "$kind")
    [ "$got" = "$(entry_points "$plugin" "$kind" | LC_ALL=C sort)" ] ||
      die "$zip: $plugin.$ext exports $(echo $got)"
    ! has_debug_info "$unpacked/$plugin.$ext" "$kind" || die "$zip: $plugin.$ext keeps debug info"
  done
  rm -rf "$unpacked"
}

mkdir -p "$out"
echo "--- packages of version $version (build/packages)"
package windows build/windows/bin/plugins "marlpad-plugins-$version-windows-x86"
package linux build/native/bin/plugins "marlpad-plugins-$version-linux-x86_64"
