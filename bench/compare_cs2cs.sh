#!/usr/bin/env bash
# Times pelorin-cli convert beside PROJ's cs2cs on the same 1 000 000 points and the same pipeline:
# Gauss-Krüger zone 5 on Krassovsky with the Helmert set EPSG:15865 -> WGS 84 / UTM zone 35.
# Prints points per second of each (pelorin-cli with --threads 1 and with its default of one worker per
# core), their ratios to cs2cs measured in the same run, and the peak memory of each (GNU time).
# Wall-clock times: run it on a machine that is otherwise idle. Each program runs REPEATS times
# (default 3, one after the other in turn) and its fastest run counts, so that a moment when the
# machine was busy elsewhere does not decide a ratio; the peak memory is the largest of the runs.
# Usage: bench/compare_cs2cs.sh [BUILD_DIR] [POINTS] [REPEATS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
count=${2:-1000000}
repeats=${3:-3}
cli=$build/bin/pelorin-cli
[ -x "$cli" ] || { echo "build pelorin-cli first (./run --help builds $root/build/release)" >&2; exit 2; }
command -v cs2cs >/dev/null || { echo "cs2cs missing (Debian proj-bin)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time missing (Debian time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/bench/pipeline.sh"
source "$root/bench/timing.sh"
write_pipeline_input "$work" "$count"
awk '{ print $3, $2, $4 }' "$work/points.txt" > "$work/points_en.txt"

# The same operation for cs2cs: +towgs84 takes the position-vector convention, so the
# coordinate-frame rotations enter with their signs changed.
source_crs="+proj=tmerc +lat_0=0 +lon_0=27 +k=1 +x_0=5500000 +y_0=0 +ellps=krass +towgs84=25,-141,-78.5,0,0.35,0.736,0"
target_crs="+proj=utm +zone=35 +datum=WGS84"

# Run by GNU time, so a command and not a shell function.
pelorin=("$cli" --catalogue "$work/Datums.ini" "${pipeline_options[@]}" "$work/points.txt" "$work/out_pelorin.txt")
for ((run = 0; run < repeats; run++)); do
  measure pelorin1 "${pelorin[@]}" --threads 1 2>/dev/null
  cp "$work/out_pelorin.txt" "$work/out_pelorin1.txt"
  measure pelorin "${pelorin[@]}" 2>/dev/null
  cmp -s "$work/out_pelorin1.txt" "$work/out_pelorin.txt" || { echo "threaded result differs from --threads 1" >&2; exit 1; }
  measure cs2cs sh -c "cs2cs -f %.3f $source_crs +to $target_crs < '$work/points_en.txt' > '$work/out_cs2cs.txt'"
done
read -r p1t p1m < <(best pelorin1)
read -r pdt pdm < <(best pelorin)
read -r ct cm < <(best cs2cs)

awk -v n="$count" -v repeats="$repeats" -v p1t="$p1t" -v p1m="$p1m" -v pdt="$pdt" -v pdm="$pdm" -v ct="$ct" -v cm="$cm" \
    -v cores="$(nproc)" 'BEGIN {
  printf "points:                      %d (fastest of %d runs each)\n", n, repeats
  printf "pelorin-cli --threads 1:     %.0f points/s, peak %d kB\n", n / p1t, p1m
  printf "pelorin-cli (%d threads):     %.0f points/s, peak %d kB\n", cores, n / pdt, pdm
  printf "cs2cs:                       %.0f points/s, peak %d kB\n", n / ct, cm
  printf "ratio pelorin/cs2cs, 1 thread: %.2f\n", ct / p1t
  printf "ratio pelorin/cs2cs, default:  %.2f\n", ct / pdt }'
