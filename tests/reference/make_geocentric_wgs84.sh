#!/usr/bin/env bash
# Makes tests/data/reference/geocentric_wgs84.csv: geocentric X, Y, Z in metres of WGS 84 points by
# PROJ's cs2cs (Debian proj-bin), from latitude, longitude and ellipsoidal height:
#   cs2cs -f %.6f EPSG:4979 EPSG:4978   (input: lat lon h)
# Run from anywhere.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/data/reference/geocentric_wgs84.csv"
{
  echo "# Reference: PROJ cs2cs -f %.6f EPSG:4979 EPSG:4978 (input: lat lon h)"
  echo "# made by tests/reference/make_geocentric_wgs84.sh"
  echo "lat,lon,h,X,Y,Z"
  for p in 54.29:30.5:150 -33.9:151.2:40 77.5:-68.0:1200 0.5:-179.5:-20; do
    IFS=: read -r lat lon h <<< "$p"
    echo "$lat $lon $h" | cs2cs -f %.6f EPSG:4979 EPSG:4978 |
      awk -v lat="$lat" -v lon="$lon" -v h="$h" '{ printf "%s,%s,%s,%s,%s,%s\n", lat, lon, h, $1, $2, $3 }'
  done
} > "$out"
