#!/usr/bin/env bash
# Times the outline tree tool against universal-ctags (Basic parser) and a plain line count on
# the same generated FreeBASIC files, side by side in one run, and prints the ratios.
#   fboutline FILES >/dev/null                  tokenize + parse + print every tree
#   ctags --languages=Basic -f /dev/null FILES  ctags' own Basic outline
#   wc -l FILES >/dev/null                      reading the bytes and counting lines
# Targets: fboutline at least 5 times the throughput of ctags, and within 8 times of wc -l.
# For the large corpus it also prints tokenize + parse alone, as outline_bench measures it in
# one process (no start, no file reading, no printing), against the same two tools.
# Uses hyperfine when it is installed, else the best of RUNS timed runs (date +%s%N).
# Usage: bench/outline_model/compare.sh [BUILD_DIR] [RUNS]   (default build/native, 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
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
"$corpus" 1 "$work/small_lf.bas"
"$corpus" 1 --crlf "$work/small_crlf.bas"
"$corpus" 20 "$work/large_lf.bas"
"$corpus" 20 --crlf "$work/large_crlf.bas"

# Seconds for one command: hyperfine's mean, or the best of $runs runs.
seconds() {
  if command -v hyperfine >/dev/null; then
    hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/h.csv" "$1" >/dev/null
    awk -F, 'NR == 2 { print $2 }' "$work/h.csv"
    return
  fi
  local best=""
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    bash -c "$1"
    end=$(date +%s%N)
    local t=$((end - start))
    if [[ -z $best || $t -lt $best ]]; then best=$t; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.6f\n", ns / 1e9 }'
}

echo "machine: $(nproc) cpus, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "timer:   $(command -v hyperfine >/dev/null && echo "hyperfine mean of $runs" || echo "best of $runs")"
status=0
for set in small large; do
  files="$work/${set}_lf.bas $work/${set}_crlf.bas"
  bytes=$(cat $files | wc -c)
  mb=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }')
  t_outline=$(seconds "'$fboutline' $files >/dev/null")
  t_ctags=$(seconds "ctags --languages=Basic -f /dev/null $files")
  t_wc=$(seconds "wc -l $files >/dev/null")
  echo
  echo "== $set corpus: two files (LF and CR LF), $mb MB in all"
  awk -v b="$bytes" -v o="$t_outline" -v c="$t_ctags" -v w="$t_wc" 'BEGIN {
    printf "  %-10s %9.4f s %9.1f MB/s\n", "fboutline", o, b / 1048576 / o
    printf "  %-10s %9.4f s %9.1f MB/s\n", "ctags", c, b / 1048576 / c
    printf "  %-10s %9.4f s %9.1f MB/s\n", "wc -l", w, b / 1048576 / w
    printf "  ctags / fboutline = %.2f  (target >= 5)\n", c / o
    printf "  fboutline / wc -l = %.2f  (target <= 8)\n", o / w
    exit !(c / o >= 5 && o / w <= 8)
  }' || status=1
  if [[ $set == large && -x $bench ]]; then
    # The best of three in-process runs over the same generated text, LF and CR LF.
    inproc=$("$bench" --benchmark_filter='^TokenizeParse/MB:20/' --benchmark_repetitions=3 \
      --benchmark_format=csv 2>/dev/null |
      awk -F, '$1 !~ /_(mean|median|stddev|cv)"$/ && $6 + 0 > best { best = $6 + 0 }
               END { print best }')
    awk -v b="$bytes" -v r="$inproc" -v c="$t_ctags" -v w="$t_wc" 'BEGIN {
      mbs = r / 1048576
      printf "  tokenize + parse in one process (outline_bench): %.1f MB/s\n", mbs
      printf "    that / ctags = %.2f   wc -l / that = %.2f\n", mbs / (b / 1048576 / c),
        (b / 1048576 / w) / mbs
    }'
  fi
done
exit $status
