#!/usr/bin/env bash
# Reference shifts of Debian proj-data's NTv2 grids, computed by PROJ. Forward:
#   cct -d 12 +proj=hgridshift +grids=GRID
# at deterministic pseudo-random points well inside each grid (plus a few nodes), written to
# tests/data/grids/ntv2_shifts.csv: grid,lat,lon,lat_shifted,lon_shifted (degrees). Inverse:
#   cct -d 12 -I +proj=hgridshift +grids=GRID
# (PROJ iterates until its correction is below 1e-12 radian) at other such points, and for
# nzgd2kgrid0005 at points off the coasts where its shifts change fastest (there one correction
# step leaves up to 1e-9 degree), written to tests/data/grids/ntv2_inverse_shifts.csv:
# grid,lat,lon,lat_source,lon_source (degrees; the source point is shifted forward to lat,lon).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../data/grids/ntv2_shifts.csv"
inverse_out="$here/../data/grids/ntv2_inverse_shifts.csv"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# grid  south north west east (degrees, positive east), kept 0.1 degree inside the grid's limits
grids=(
  "BETA2007.gsb 47.1 55.2 5.6 15.6"
  "ntf_r93.gsb 41.1 51.9 -5.4 9.9"
  "nzgd2kgrid0005.gsb -47.9 -34.1 166.1 179.9"
  "CHENYX06.gsb 45.5 48.0 5.6 10.9"
)
{
  echo "# PROJ $(cct --version 2>&1 | head -1 | sed 's/^cct: //'): cct -d 12 +proj=hgridshift +grids=GRID"
  echo "grid,lat,lon,lat_shifted,lon_shifted"
  for entry in "${grids[@]}"; do
    read -r grid s n w e <<<"$entry"
    awk -v s="$s" -v n="$n" -v w="$w" -v e="$e" -v seed=17 'BEGIN {
        srand(seed);
        for (k = 0; k < 25; ++k) printf "%.9f %.9f 0 0\n", w + (e - w) * rand(), s + (n - s) * rand();
        # grid nodes are whole multiples of the spacing: one at a whole degree inside
        printf "%.9f %.9f 0 0\n", int(w + 1), int(s + 1);
      }' >"$tmp/in.txt"
    cct -d 12 "+proj=hgridshift" "+grids=$grid" <"$tmp/in.txt" >"$tmp/out.txt"
    paste -d' ' "$tmp/in.txt" "$tmp/out.txt" |
      awk -v g="$grid" '{ printf "%s,%s,%s,%s,%s\n", g, $2, $1, $6, $5 }'
  done
} >"$out"
echo "wrote $out"

# inverse_points GRID SOUTH NORTH WEST EAST COUNT SEED: "lon lat 0 0" lines for cct.
inverse_points() {
  awk -v s="$2" -v n="$3" -v w="$4" -v e="$5" -v count="$6" -v seed="$7" 'BEGIN {
      srand(seed);
      for (k = 0; k < count; ++k) printf "%.9f %.9f 0 0\n", w + (e - w) * rand(), s + (n - s) * rand();
    }'
}
{
  echo "# PROJ $(cct --version 2>&1 | head -1 | sed 's/^cct: //'): cct -d 12 -I +proj=hgridshift +grids=GRID"
  echo "grid,lat,lon,lat_source,lon_source"
  for entry in "${grids[@]}"; do
    read -r grid s n w e <<<"$entry"
    {
      inverse_points "$grid" "$s" "$n" "$w" "$e" 20 29
      if [ "$grid" = nzgd2kgrid0005.gsb ]; then
        inverse_points "$grid" -39.9 -39.0 166.1 168.0 8 31
        inverse_points "$grid" -37.9 -37.0 166.1 169.5 8 37
        inverse_points "$grid" -45.9 -44.0 177.0 179.9 8 41
      fi
    } >"$tmp/in.txt"
    cct -d 12 -I "+proj=hgridshift" "+grids=$grid" <"$tmp/in.txt" >"$tmp/out.txt"
    paste -d' ' "$tmp/in.txt" "$tmp/out.txt" |
      awk -v g="$grid" '{ printf "%s,%s,%s,%s,%s\n", g, $2, $1, $6, $5 }'
  done
} >"$inverse_out"
echo "wrote $inverse_out"
