#!/usr/bin/env bash
# Times a tags file made by fboutline against one made by ctags -R (universal-ctags), over the
# same files in one call each:
#   examples   the examples folder of this repository
#   tree       a generated tree of 1,000 FreeBASIC files (.bas and .bi, KB kilobytes each,
#              ten to a folder, in nested folders)
#   fboutline --format=ctags -R -o FILE FOLDER
#   ctags -R -f FILE FOLDER
# Prints the best of RUNS runs of each, the entries each file holds, and the ratio.
# Usage: bench/outline_symbols/tags_compare.sh [BUILD_DIR] [RUNS] [KB]   (build/native, 5, 8)
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/best_seconds.sh
build=${1:-build/native}
runs=${2:-5}
kb=${3:-8}
fboutline=$build/bin/fboutline
tree=$build/bin/outline_symbols_tree
for tool in "$fboutline" "$tree"; do
  [[ -x $tool ]] || { echo "missing $tool: build the native configuration first" >&2; exit 2; }
done
command -v ctags >/dev/null || { echo "ctags (universal-ctags) is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tree" "$work/tree" 1000 "$kb"

# Seconds of the best of $runs runs of a command.
seconds() { best_seconds "$runs" 4 "$1"; }

entries() { grep -vc '^!_' "$1" || true; }

echo "machine: $(nproc) cpus, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "timer:   best of $runs"
for set in examples tree; do
  folder=$([[ $set == examples ]] && echo examples || echo "$work/tree")
  files=$(find "$folder" -type f \( -name '*.bas' -o -name '*.bi' \) | wc -l)
  bytes=$(find "$folder" -type f \( -name '*.bas' -o -name '*.bi' \) -exec cat {} + | wc -c)
  t_fb=$(seconds "'$fboutline' --format=ctags -R -o '$work/fb.tags' '$folder'")
  t_ct=$(seconds "ctags -R -f '$work/ct.tags' '$folder'")
  echo
  echo "== $set: $files files, $(awk -v b="$bytes" 'BEGIN { printf "%.2f", b / 1048576 }') MB"
  printf "  %-10s %8.4f s  %7d entries\n" fboutline "$t_fb" "$(entries "$work/fb.tags")"
  printf "  %-10s %8.4f s  %7d entries\n" "ctags -R" "$t_ct" "$(entries "$work/ct.tags")"
  awk -v f="$t_fb" -v c="$t_ct" 'BEGIN { printf "  ctags -R / fboutline = %.2f\n", c / f }'
done
