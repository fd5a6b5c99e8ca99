#!/usr/bin/env bash
# Makes the fixtures of the registry systems' projections: 200 points per system, spread at random
# (fixed seed) over the system's area of use and half a degree beyond it, projected by PROJ's cs2cs
# from the system's own geographic system to the projected one, so no datum shift enters. Writes
# tests/data/reference/epsg_*.csv in the columns of make_projection_fixtures.sh (zone 0 throughout).
# Needs cs2cs (Debian proj-bin, PROJ 9) and python3. Run from anywhere.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/data/reference"
mkdir -p "$out"

# system FILE GEOGRAPHIC PROJECTED "WEST SOUTH EAST NORTH" AXES SEED DESCRIPTION
# AXES: en when cs2cs prints the projected system's easting first, ne when its northing first.
system() {
  local file=$1 geo=$2 projected=$3 box=$4 axes=$5 seed=$6 text=$7
  {
    echo "# Reference: PROJ cs2cs (forward, on the system's own datum)"
    echo "#   cs2cs -d 9 $geo $projected   (input: latitude longitude)"
    echo "# $text"
    echo "# 200 points at random (python3 random, seed $seed) over the area of use $box (W S E N) widened by 0.5 deg"
    echo "zone,lat,lon,northing,easting"
    python3 - "$box" "$seed" <<'PY' |
import random, sys
w, s, e, n = (float(v) for v in sys.argv[1].split())
if e < w:  # the box crosses 180 deg
    e += 360
rng = random.Random(int(sys.argv[2]))
for _ in range(200):
    lat, lon = rng.uniform(s - 0.5, n + 0.5), rng.uniform(w - 0.5, e + 0.5)
    print(f"{lat:.9f} {lon - 360 if lon > 180 else lon:.9f}")
PY
      while read -r lat lon; do
        echo "$lat $lon" | cs2cs -d 9 "$geo" "$projected" |
          awk -v lat="$lat" -v lon="$lon" -v axes="$axes" \
            '{ if (axes == "en") { e = $1; n = $2 } else { n = $1; e = $2 }
               printf "0,%s,%s,%s,%s\n", lat, lon, n, e }'
      done
  } > "$out/$file"
}

# EPSG's oblique stereographic (9809).
system epsg_28992_rd_new.csv EPSG:4289 EPSG:28992 "3.2 50.75 7.22 53.7" en 28992 \
  "Amersfoort / RD New (EPSG:28992), oblique stereographic on Bessel 1841: origin 52.156160556 / 5.387638889, k0 0.9999079, FE 155000, FN 463000"
system epsg_31700_stereo70.csv EPSG:4317 EPSG:31700 "20.26 43.44 31.41 48.27" ne 31700 \
  "Dealul Piscului 1970 / Stereo 70 (EPSG:31700), oblique stereographic on Krassowsky 1940: origin 46 / 25, k0 0.99975, FE 500000, FN 500000"

# Lambert azimuthal equal area (9820).
system epsg_3035_laea_europe.csv EPSG:4258 EPSG:3035 "-35.58 24.6 44.83 84.73" ne 3035 \
  "ETRS89-extended / LAEA Europe (EPSG:3035), Lambert azimuthal equal area on GRS 1980: origin 52 / 10, FE 4321000, FN 3210000"
system epsg_9947_laea_iceland.csv EPSG:5324 EPSG:9947 "-30.87 59.96 -5.55 69.59" en 9947 \
  "ISN2004 / LAEA Iceland (EPSG:9947), Lambert azimuthal equal area on GRS 1980: origin 65 / -19, FE 1700000, FN 1300000"

# Albers equal-area conic (9822).
system epsg_3338_alaska_albers.csv EPSG:4269 EPSG:3338 "172.42 51.3 -129.99 71.4" en 3338 \
  "NAD83 / Alaska Albers (EPSG:3338), Albers equal area on GRS 1980: origin 50 / -154, parallels 55 and 65, FE 0, FN 0 (the box crosses 180 deg)"
system epsg_3577_australian_albers.csv EPSG:4283 EPSG:3577 "112.85 -43.7 153.69 -9.86" en 3577 \
  "GDA94 / Australian Albers (EPSG:3577), Albers equal area on GRS 1980: origin 0 / 132, parallels -18 and -36, FE 0, FN 0"

# Transverse Mercator south-orientated (9808): cs2cs prints the westing first, which the catalogue
# holds as the row's easting column (the southing as its northing).
system epsg_2053_lo29.csv EPSG:4148 EPSG:2053 "27.99 -33.03 30.01 -22.13" en 2053 \
  "Hartebeesthoek94 / Lo29 (EPSG:2053), transverse Mercator south-orientated on WGS 84: lon_0 29, k0 1, FE 0, FN 0; columns westing (easting) and southing (northing)"
system epsg_22289_cape_lo29.csv EPSG:4222 EPSG:22289 "27.99 -33.03 30.01 -22.13" en 22289 \
  "Cape / Lo29 (EPSG:22289), transverse Mercator south-orientated on Clarke 1880 (Arc): lon_0 29, k0 1, FE 0, FN 0; columns westing (easting) and southing (northing)"

# The polar aspects of the Lambert azimuthal equal area, which the registry's polar systems use
# with other axes: PROJ's cct on a formula string, points around the pole in every quadrant.
# polar FILE DESCRIPTION PROJ-STRING SIGN
polar() {
  local file=$1 text=$2 pipeline=$3 sign=$4
  {
    echo "# Reference: PROJ cct (forward)"
    echo "#   cct -d 9 $pipeline   (input: longitude latitude 0)"
    echo "# $text"
    echo "zone,lat,lon,northing,easting"
    for lat in 0.5 30 60 75 84.5 89.9 90; do
      for lon in -179.5 -135 -91 -40 0 12.5 90 135 179.5; do
        l=$(awk -v s="$sign" -v l="$lat" 'BEGIN { print s * l }')
        echo "$lon $l 0" | cct -d 9 $pipeline |
          awk -v lat="$l" -v lon="$lon" '{ printf "0,%s,%s,%s,%s\n", lat, lon, $2, $1 }'
      done
    done
  } > "$out/$file"
}
polar laea_north_polar.csv "Lambert azimuthal equal area, WGS 84, north polar, central meridian -40, FE 0, FN 0" \
  "+proj=laea +lat_0=90 +lon_0=-40 +x_0=0 +y_0=0 +ellps=WGS84" 1
polar laea_south_polar.csv "Lambert azimuthal equal area, WGS 84, south polar, central meridian 20, FE 1000, FN 2000" \
  "+proj=laea +lat_0=-90 +lon_0=20 +x_0=1000 +y_0=2000 +ellps=WGS84" -1
