# Sourced by the comparison scripts: best_seconds RUNS DIGITS COMMAND prints the seconds of the
# fastest of RUNS runs of COMMAND (run by bash -c, timed with date +%s%N), with DIGITS decimals.
best_seconds() {
  local runs=$1 digits=$2 best="" i start end t
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    bash -c "$3"
    end=$(date +%s%N)
    t=$((end - start))
    if [[ -z $best || $t -lt $best ]]; then best=$t; fi
  done
  awk -v ns="$best" -v d="$digits" 'BEGIN { printf "%.*f\n", d, ns / 1e9 }'
}
