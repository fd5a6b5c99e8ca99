#!/usr/bin/env bash
# Times convert on a PNEZD table (comma-delimited, a description cell) beside the same points as
# point lines: POINTS rows (default 1 000 000), --threads 1 and the default, fastest of REPEATS runs.
# Usage: bench/table_timing.sh [BUILD_DIR] [POINTS] [REPEATS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
count=${2:-1000000}
repeats=${3:-3}
cli=$build/bin/pelorin-cli
[ -x "$cli" ] || { echo "build pelorin-cli first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/bench/pipeline.sh"
source "$root/bench/timing.sh"
write_pipeline_input "$work" "$count"
awk '{ printf "%s,%s,%s,%s,kerb stone %d\n", $1, $2, $3, $4, NR }' "$work/points.txt" > "$work/table.csv"
awk '{ printf "%s %s %s %s kerb stone %d\n", $1, $2, $3, $4, NR }' "$work/points.txt" > "$work/lines.txt"
for ((run = 0; run < repeats; run++)); do
  for t in 1 0; do
    th=(); [ "$t" = 1 ] && th=(--threads 1)
    measure "lines$t" "$cli" --catalogue "$work/Datums.ini" "${pipeline_options[@]}" "$work/lines.txt" "$work/out.txt" "${th[@]}" 2>/dev/null
    measure "table$t" "$cli" --catalogue "$work/Datums.ini" "${pipeline_options[@]}" --columns PNEZD "$work/table.csv" "$work/out.csv" "${th[@]}" 2>/dev/null
  done
done
for t in 1 0; do
  read -r lt lm < <(best "lines$t")
  read -r tt tm < <(best "table$t")
  awk -v n="$count" -v lt="$lt" -v tt="$tt" -v lm="$lm" -v tm="$tm" -v t="$t" 'BEGIN {
    label = t == 1 ? "--threads 1" : "default threads"
    printf "%-16s point lines %.0f points/s (peak %d kB), table %.0f points/s (peak %d kB), table/lines time %.2f\n",
           label, n / lt, lm, n / tt, tm, tt / lt }'
done
