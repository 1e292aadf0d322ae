#!/usr/bin/env bash
# Times fboutline against universal-ctags (Basic parser) and a plain line count on the same
# generated FreeBASIC sources, side by side in one run, and prints the ratios.
#   realistic project: 6,000 files of real code's shape (see corpus.h), in one call each
#     fboutline FILES >/dev/null, ctags --languages=Basic -f /dev/null FILES, wc -l FILES
#     targets: fboutline within 1.2 times wc -l, and at least 1.5 times faster than ctags
#   dense corpus: two generated files of 20 MB (LF and CR LF), every construct in every module
#   in one process (outline_bench): tokenize + parse of the realistic corpus, target 400 MB/s
#   peak memory of fboutline (GNU time): a realistic 20 MB file (target 8 bytes a source byte)
#     and a 20 MB line of "dim as integer a,a,a,..." (target 100 bytes a declaration)
# Uses hyperfine when it is installed, else the best of RUNS timed runs (date +%s%N).
# Usage: bench/outline_model/compare.sh [BUILD_DIR] [RUNS]   (default build/native, 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/best_seconds.sh
build=${1:-build/native}
runs=${2:-5}
fboutline=$build/bin/fboutline
corpus=$build/bin/outline_corpus
bench=$build/bin/outline_bench
for tool in "$fboutline" "$corpus"; do
  [[ -x $tool ]] || { echo "missing $tool: build the native configuration first" >&2; exit 2; }
done
command -v ctags >/dev/null || { echo "ctags (universal-ctags) is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$corpus" --tree 6000 "$work/project"
"$corpus" 20 "$work/large_lf.bas"
"$corpus" 20 --crlf "$work/large_crlf.bas"
"$corpus" --realistic 20 "$work/realistic.bas"
find "$work/project" -type f | sort >"$work/project.list"

# Seconds for one command: hyperfine's mean, or the best of $runs runs.
seconds() {
  if command -v hyperfine >/dev/null; then
    hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/h.csv" "$1" >/dev/null
    awk -F, 'NR == 2 { print $2 }' "$work/h.csv"
    return
  fi
  best_seconds "$runs" 6 "$1"
}

echo "machine: $(nproc) cpus, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "timer:   $(command -v hyperfine >/dev/null && echo "hyperfine mean of $runs" || echo "best of $runs")"
status=0
for set in project dense; do
  if [[ $set == project ]]; then
    files="\$(cat '$work/project.list')"
    bytes=$(xargs cat <"$work/project.list" | wc -c)
    echo
    echo "== realistic project: $(wc -l <"$work/project.list") files"
  else
    files="'$work/large_lf.bas' '$work/large_crlf.bas'"
    bytes=$(cat "$work/large_lf.bas" "$work/large_crlf.bas" | wc -c)
    echo
    echo "== dense corpus: two files (LF and CR LF)"
  fi
  t_outline=$(seconds "'$fboutline' $files >/dev/null")
  t_ctags=$(seconds "ctags --languages=Basic -f /dev/null $files")
  t_wc=$(seconds "wc -l $files >/dev/null")
  awk -v b="$bytes" -v o="$t_outline" -v c="$t_ctags" -v w="$t_wc" -v set="$set" 'BEGIN {
    printf "  %.1f MB\n", b / 1048576
    printf "  %-10s %9.4f s %9.1f MB/s\n", "fboutline", o, b / 1048576 / o
    printf "  %-10s %9.4f s %9.1f MB/s\n", "ctags", c, b / 1048576 / c
    printf "  %-10s %9.4f s %9.1f MB/s\n", "wc -l", w, b / 1048576 / w
    printf "  ctags / fboutline = %.2f%s\n", c / o, set == "project" ? "  (target >= 1.5)" : ""
    printf "  fboutline / wc -l = %.2f%s\n", o / w, set == "project" ? "  (target <= 1.2)" : ""
    exit set == "project" && !(c / o >= 1.5 && o / w <= 1.2)
  }' || status=1
done

if [[ -x $bench ]]; then
  echo
  echo "== tokenize + parse in one process (outline_bench, median of 3)"
  "$bench" --benchmark_filter='^Realistic|^TokenizeParse/MB:20' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"$/ { gsub(/"/, "", $1); printf "  %-32s %7.1f MB/s\n", $1, $6 / 1048576 }'
fi

if [[ -x /usr/bin/time ]]; then
  echo
  echo "== peak memory of fboutline (resident)"
  python3 -c "import sys; sys.stdout.write('dim as integer a' + ',a' * (10 * 1048576 - 1) + '\n')" \
    >"$work/pathological.bas"
  for file in realistic.bas large_lf.bas pathological.bas; do
    kb=$(/usr/bin/time -f %M "$fboutline" "$work/$file" 2>&1 >/dev/null | tail -1)
    awk -v kb="$kb" -v b="$(wc -c <"$work/$file")" -v f="$file" 'BEGIN {
      printf "  %-18s %8.1f MB  %5.1f bytes a source byte", f, kb / 1024, kb * 1024 / b
      if (f == "pathological.bas") printf "  %5.1f bytes a declaration (target <= 100)", kb * 1024 / (b / 2)
      else if (f == "realistic.bas") printf "  (target <= 8)"
      printf "\n"
    }'
  done
fi
exit $status
