#!/usr/bin/env bash
# Makes the reference fixture of the catalogue's angle-text test: NAD83 / Texas South Central
# (EPSG:32140, Lambert conformal conic on GRS 80 with parallels 30°17' and 28°23', origin
# 27°50' / -99, FE 600000, FN 4000000), projected by PROJ's cs2cs (Debian proj-bin) from
# geographic NAD83 (EPSG:4269). Run from anywhere; writes tests/data/reference/lcc_texas_south_central.csv.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/data/reference/lcc_texas_south_central.csv"
{
  echo "# Reference: PROJ cs2cs"
  echo "#   cs2cs -d 6 EPSG:4269 EPSG:32140   (input: lat lon)"
  echo "# NAD83 / Texas South Central; the catalogue section writes the angles as \"27 50\", \"30 17\", \"28 23\""
  echo "zone,lat,lon,northing,easting"
  for p in 27.833333333333:-99 28.5:-99.5 29.75:-95.4 26.2:-98.2 30.1:-101.3; do
    lat=${p%%:*} lon=${p##*:}
    echo "$lat $lon" | cs2cs -d 6 EPSG:4269 EPSG:32140 |
      awk -v lat="$lat" -v lon="$lon" '{ printf "0,%s,%s,%s,%s\n", lat, lon, $2, $1 }'
  done
} > "$out"
