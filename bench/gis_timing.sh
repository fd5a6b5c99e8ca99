#!/usr/bin/env bash
# Times convert on a GeoPackage of POINTS points (default 1 000 000) in SK-42 Gauss-Kruger zone 5
# (EPSG:28405) with three attributes, into a GeoPackage in UTM zone 35, at --threads 1 and the
# default, beside ogr2ogr -t_srs EPSG:32635 on the same file: the fastest of REPEATS runs and the
# peak memory (GNU time's maximum resident set, kB) of each, and the peak of a run on the first
# 1 000 points, whose difference is what the run's size costs (the rest is the program with GDAL).
# Usage: bench/gis_timing.sh [BUILD_DIR] [POINTS] [REPEATS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
count=${2:-1000000}
repeats=${3:-3}
cli=$build/bin/pelorin-cli
[ -x "$cli" ] || { echo "build pelorin-cli first" >&2; exit 2; }
command -v ogr2ogr >/dev/null || { echo "ogr2ogr is missing (gdal-bin)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/bench/timing.sh"
awk -v n="$count" 'BEGIN { srand(42); print "X,Y,Z,name,code,note"; for (i = 1; i <= n; i++)
  printf "%.3f,%.3f,%.3f,P%d,%d,kerb stone %d\n", 5300000 + rand() * 400000, 5000000 + rand() * 800000,
         rand() * 500, i, i % 97, i }' > "$work/points.csv"
ogr2ogr -f GPKG "$work/in.gpkg" "$work/points.csv" -oo X_POSSIBLE_NAMES=X -oo Y_POSSIBLE_NAMES=Y \
  -oo Z_POSSIBLE_NAMES=Z -oo KEEP_GEOM_COLUMNS=NO -oo AUTODETECT_TYPE=YES -a_srs EPSG:28405 -nln points
rm "$work/points.csv"
ogr2ogr -f GPKG "$work/small.gpkg" "$work/in.gpkg" -limit 1000
measure small "$cli" convert "$work/small.gpkg" "$work/small_out.gpkg" --to 2 --to-type grid --to-zone 35 2>/dev/null
for ((run = 0; run < repeats; run++)); do
  for t in 1 0; do
    th=(); [ "$t" = 1 ] && th=(--threads 1)
    rm -f "$work/out.gpkg"
    measure "pelorin$t" "$cli" convert "$work/in.gpkg" "$work/out.gpkg" --to 2 --to-type grid --to-zone 35 \
      "${th[@]}" 2>/dev/null
  done
  rm -f "$work/ogr.gpkg"
  measure ogr2ogr ogr2ogr -f GPKG "$work/ogr.gpkg" "$work/in.gpkg" -t_srs EPSG:32635
done
read -r st sm < <(best small)
printf "%-22s %.2f s (peak %d kB)\n" "pelorin-cli, 1000" "$st" "$sm"
read -r ot om < <(best ogr2ogr)
printf "%-22s %.2f s (peak %d kB)\n" "ogr2ogr -t_srs" "$ot" "$om"
for t in 1 0; do
  read -r pt pm < <(best "pelorin$t")
  label="pelorin-cli --threads 1"; [ "$t" = 0 ] && label="pelorin-cli"
  awk -v n="$count" -v pt="$pt" -v pm="$pm" -v ot="$ot" -v l="$label" 'BEGIN {
    printf "%-22s %.2f s (peak %d kB), %.0f points/s, %.2f x the time of ogr2ogr\n", l, pt, pm, n / pt, pt / ot }'
done
