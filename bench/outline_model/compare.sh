#!/usr/bin/env bash
# Times fboutline against a plain line count and universal-ctags on any folder of FreeBASIC code
# (its .bas and .bi files, sorted, all in one call through xargs -0) and on a generated project,
# side by side in one run, on one core (taskset) and on all the cores the process has:
#   fboutline FILES >/dev/null       wc -l FILES >/dev/null
#   ctags --languages=Basic --map-Basic=+.bi -f /dev/null FILES
#   tags: fboutline --format=ctags -o F FILES   against   ctags ... -f F FILES
# Each round runs every command once in turn (one core, then all cores); a figure is the median,
# over the rounds, of the ratio within the round (wall time, or CPU time from GNU time, which
# counts in hundredths). Peak memory (GNU time) is each command's largest over the rounds.
# Usage: bench/outline_model/compare.sh [FOLDER] [BUILD_DIR] [ROUNDS]
#   (default: a generated project of 6,000 files, build/native, 7)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
folder=${1:-}
build=${2:-build/native}
rounds=${3:-7}
fboutline=$root/$build/bin/fboutline
corpus=$root/$build/bin/outline_corpus
[[ $build == /* ]] && fboutline=$build/bin/fboutline && corpus=$build/bin/outline_corpus
for tool in "$fboutline" "$corpus"; do
  [[ -x $tool ]] || { echo "missing $tool: build the native configuration first" >&2; exit 2; }
done
command -v ctags >/dev/null || { echo "ctags (universal-ctags) is not installed" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time) is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$corpus" --tree 6000 "$work/generated"
# The last processor the process may use stands for "one core".
one=$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')
ctags=(ctags --languages=Basic --map-Basic=+.bi)

# list NAME FOLDER: the sorted NUL-separated list of its sources, relative to it.
list() {
  (cd "$2" && find . -type f \( -iname '*.bas' -o -iname '*.bi' \) -print0 | sort -z) >"$work/$1.list"
}
# run NAME FOLDER CPUS COMMAND...: one timed run; appends "wall cpu peak_kb" to $work/NAME.times.
run() {
  local name=$1 dir=$2 cpus=$3
  shift 3
  local start end
  start=$(date +%s%N)
  (cd "$dir" && /usr/bin/time -o "$work/time.out" -f '%e %U %S %M' taskset -c "$cpus" \
    xargs -0 -s 2000000 "$@" <"$work/$set.list" >/dev/null 2>&1) || true
  end=$(date +%s%N)
  awk -v ns=$((end - start)) '{ printf "%.4f %.3f %d\n", ns / 1e9, $2 + $3, $4 }' "$work/time.out" \
    >>"$work/$name.times"
}

echo "machine: $(nproc) cpus usable, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "rounds:  $rounds; one core is cpu $one, all cores are $(taskset -pc $$ | sed 's/.*: //')"
all=$(taskset -pc $$ | sed 's/.*: //')
sets=(generated)
[[ -n $folder ]] && sets=(tree generated)
for set in "${sets[@]}"; do
  dir=$work/generated
  [[ $set == tree ]] && dir=$(cd "$folder" && pwd)
  list "$set" "$dir"
  for ((r = 0; r < rounds; r++)); do
    for cores in one all; do
      cpus=$one
      [[ $cores == all ]] && cpus=$all
      run "$set.$cores.fboutline" "$dir" "$cpus" "$fboutline"
      run "$set.$cores.wc" "$dir" "$cpus" wc -l
      run "$set.$cores.ctags" "$dir" "$cpus" "${ctags[@]}" -f /dev/null
      run "$set.$cores.tags" "$dir" "$cpus" "$fboutline" --format=ctags -o "$work/fboutline.tags"
      run "$set.$cores.ctagsfile" "$dir" "$cpus" "${ctags[@]}" -f "$work/ctags.tags"
    done
  done
  bytes=$(cd "$dir" && xargs -0 cat <"$work/$set.list" | wc -c)
  echo "$bytes" >"$work/$set.bytes"
done

# median NAME_A COLUMN NAME_B COLUMN: the median over the rounds of A / B.
median() {
  paste -d' ' "$work/$1.times" "$work/$3.times" |
    awk -v a="$2" -v b="$(($4 + 3))" '{ print $a / $b }' | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
seconds() { awk '{ print $1 }' "$work/$1.times" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
peak() { awk '{ if ($3 > m) m = $3 } END { print m }' "$work/$1.times"; }

for set in "${sets[@]}"; do
  bytes=$(cat "$work/$set.bytes")
  echo
  echo "== $set: $(tr -cd '\0' <"$work/$set.list" | wc -c) files, $(awk -v b="$bytes" 'BEGIN { printf "%.1f MB", b / 1048576 }')"
  for cores in one all; do
    printf '  %-4s core(s): fboutline %.3f s (%.0f MB/s), wc -l %.3f s, ctags %.3f s; tags: fboutline %.3f s, ctags %.3f s\n' \
      "$cores" "$(seconds "$set.$cores.fboutline")" \
      "$(awk -v b="$bytes" -v s="$(seconds "$set.$cores.fboutline")" 'BEGIN { print b / 1048576 / s }')" \
      "$(seconds "$set.$cores.wc")" "$(seconds "$set.$cores.ctags")" \
      "$(seconds "$set.$cores.tags")" "$(seconds "$set.$cores.ctagsfile")"
  done
  printf '  fboutline / wc -l, one core:               %5.2f  (target <= 1.0)\n' "$(median "$set.one.fboutline" 1 "$set.one.wc" 1)"
  printf '  fboutline / wc -l, all cores:              %5.2f\n' "$(median "$set.all.fboutline" 1 "$set.all.wc" 1)"
  printf '  ctags / fboutline, one core:               %5.2f  (target >= 2.0)\n' "$(median "$set.one.ctags" 1 "$set.one.fboutline" 1)"
  printf '  ctags / fboutline, all cores:              %5.2f\n' "$(median "$set.all.ctags" 1 "$set.all.fboutline" 1)"
  printf '  fboutline CPU time, all cores / one:       %5.2f  (target <= 1.25)\n' "$(median "$set.all.fboutline" 2 "$set.one.fboutline" 2)"
  printf '  tags: ctags -f / fboutline -o, one core:   %5.2f\n' "$(median "$set.one.ctagsfile" 1 "$set.one.tags" 1)"
  printf '  tags: ctags -f / fboutline -o, all cores:  %5.2f  (target >= 1.5)\n' "$(median "$set.all.ctagsfile" 1 "$set.all.tags" 1)"
  printf '  peak memory: fboutline %.1f MB (all cores), %.1f MB (one); tags: fboutline %.1f MB, ctags %.1f MB, ratio %.2f (target <= 3)\n' \
    "$(awk -v k="$(peak "$set.all.fboutline")" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$(peak "$set.one.fboutline")" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$(peak "$set.all.tags")" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$(peak "$set.all.ctagsfile")" 'BEGIN { print k / 1024 }')" \
    "$(awk -v a="$(peak "$set.all.tags")" -v b="$(peak "$set.all.ctagsfile")" 'BEGIN { print a / b }')"
done
if [[ -n $folder ]]; then
  # Speed per byte, one core: the generated project's over the tree's, round by round.
  ratio=$(paste -d' ' "$work/generated.one.fboutline.times" "$work/tree.one.fboutline.times" |
    awk -v g="$(cat "$work/generated.bytes")" -v t="$(cat "$work/tree.bytes")" '{ print (g / $1) / (t / $4) }' |
    sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  printf '\n  the generated project'"'"'s speed per byte / the tree'"'"'s, one core: %.2f  (target 0.9 to 1.1)\n' "$ratio"
fi

# The in-process speed and the memory bounds of the model, on generated files.
"$corpus" 20 "$work/large_lf.bas"
"$corpus" --realistic 20 "$work/realistic.bas"
python3 -c "import sys; sys.stdout.write('dim as integer a' + ',a' * (10 * 1048576 - 1) + '\n')" \
  >"$work/pathological.bas"
bench=$(dirname "$fboutline")/outline_bench
if [[ -x $bench ]]; then
  echo
  echo "== tokenize + parse in one process (outline_bench, one core, median of 3)"
  filter='^Realistic|^TokenizeParse/MB:20'
  [[ -n $folder ]] && filter="$filter|^RealCode"
  # JSON, not CSV: the benchmarks do not all have the same counters.
  OUTLINE_BENCH_SOURCES=${folder:+$(cd "$folder" && pwd)} taskset -c "$one" "$bench" \
    --benchmark_filter="$filter" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=json 2>/dev/null >"$work/bench.json"
  python3 - "$work/bench.json" <<'PY'
import json, sys
rates = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        rates[b["run_name"]] = b["bytes_per_second"]
        print("  %-32s %7.1f MB/s" % (b["run_name"], b["bytes_per_second"] / 1048576))
if rates.get("RealCode"):
    print("  the folder: memchr pass / tokenize + parse: %.1f  (target <= 6)"
          % (rates["RealCodeMemchr"] / rates["RealCode"]))
PY
fi
echo
echo "== peak memory of fboutline on one file (resident)"
for file in realistic.bas large_lf.bas pathological.bas; do
  kb=$(/usr/bin/time -f %M "$fboutline" "$work/$file" 2>&1 >/dev/null | tail -1)
  awk -v kb="$kb" -v b="$(wc -c <"$work/$file")" -v f="$file" 'BEGIN {
    printf "  %-18s %8.1f MB  %5.1f bytes a source byte", f, kb / 1024, kb * 1024 / b
    if (f == "pathological.bas") printf "  %5.1f bytes a declaration (target <= 100)", kb * 1024 / (b / 2)
    else if (f == "realistic.bas") printf "  (target <= 8)"
    printf "\n"
  }'
done
