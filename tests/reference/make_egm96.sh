#!/usr/bin/env bash
# Reference geoid undulations of EGM96, computed by PROJ's bilinear interpolation:
#   cct -d 6 +proj=vgridshift +multiplier=1 +grids=GRID   (input lon lat 0 0, output N as z)
# GRID is (a) the centimetre grid of WW15MGH.DAC turned into a GTX file by the small converter
# below, and (b) Debian proj-data's full-precision egm96_15.gtx.
# Points: deterministic pseudo-random, away from the poles, then points between the last column
# and 360 degrees (longitudes in [359.75, 360) and [-0.25, 0)), where the global grid wraps around
# to its first column as PROJ's does.
# Writes tests/data/grids/egm96_reference.csv: lat,lon,n_dac_cm_grid,n_gtx (metres).
# Usage: make_egm96.sh [WW15MGH.DAC]   (default: ../shared/data/WW15MGH.DAC beside the repository)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dac=${1:-}
if [ -z "$dac" ]; then
  for d in "$here/../../../shared/data" "$here/../../../../shared/data"; do
    [ -f "$d/WW15MGH.DAC" ] && dac="$d/WW15MGH.DAC" && break
  done
fi
[ -n "$dac" ] || { echo "WW15MGH.DAC not found; give its path" >&2; exit 1; }
out="$here/../data/grids/egm96_reference.csv"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# DAC (721 rows from 90N, 1440 columns from 0E, big-endian int16 cm) to GTX (rows from 90S,
# float32 metres, big-endian), same nodes.
python3 - "$dac" "$tmp/egm96_dac.gtx" <<'PY'
import struct, sys
src, dst = sys.argv[1], sys.argv[2]
data = open(src, 'rb').read()
assert len(data) == 721 * 1440 * 2
cm = struct.unpack('>%dh' % (721 * 1440), data)
rows = [cm[r * 1440:(r + 1) * 1440] for r in range(721)]
with open(dst, 'wb') as f:
    f.write(struct.pack('>4d2i', -90.0, 0.0, 0.25, 0.25, 721, 1440))
    for row in reversed(rows):
        f.write(struct.pack('>1440f', *[v / 100.0 for v in row]))
PY

awk 'BEGIN {
    srand(96);
    n = 0;
    while (n < 150) {
      lat = -89.5 + 179.0 * rand();
      lon = -180.0 + 539.5 * rand();
      if ((lon >= 359.75) || (lon >= -0.25 && lon < 0)) continue;
      printf "%.9f %.9f 0 0\n", lon, lat; ++n;
    }
    printf "%.9f %.9f 0 0\n", 30.25, 45.5;    # a node
    printf "%.9f %.9f 0 0\n", -10.0, 12.3;    # equals 350 degrees
    printf "%.9f %.9f 0 0\n", 350.0, 12.3;
    printf "%.9f %.9f 0 0\n", -0.01, -9.9;   # between the last column and Greenwich
    printf "%.9f %.9f 0 0\n", 359.99, -9.9;
    printf "%.9f %.9f 0 0\n", -0.2, 12.3;
    printf "%.9f %.9f 0 0\n", 359.9, 45.0;
    printf "%.9f %.9f 0 0\n", 359.75, 45.0;   # the last column itself
    printf "%.9f %.9f 0 0\n", -0.125, 67.4;
    printf "%.9f %.9f 0 0\n", 360.0, 12.3;    # the first column again
  }' >"$tmp/in.txt"
(cd "$tmp" && cct -d 6 +proj=vgridshift +multiplier=1 +grids=./egm96_dac.gtx <in.txt) >"$tmp/dac.txt"
cct -d 6 +proj=vgridshift +multiplier=1 +grids=egm96_15.gtx <"$tmp/in.txt" >"$tmp/gtx.txt"
{
  echo "# PROJ $(cct --version 2>&1 | head -1 | sed 's/^cct: //'): cct -d 6 +proj=vgridshift +multiplier=1 +grids=GRID; GRID = WW15MGH.DAC as GTX, egm96_15.gtx"
  echo "lat,lon,n_dac_cm_grid,n_gtx"
  paste -d' ' "$tmp/in.txt" "$tmp/dac.txt" "$tmp/gtx.txt" | awk '{ printf "%s,%s,%s,%s\n", $2, $1, $7, $11 }'
} >"$out"
echo "wrote $out"
