#!/usr/bin/env bash
# Makes tests/data/reference/feet_grids.csv: grid coordinates of points of reference systems whose
# grids count in feet (and one metre cone with one standard parallel and k0 < 1), projected by
# PROJ's cs2cs (Debian proj-bin) from geographic coordinates on the system's own ellipsoid (no
# datum shift), both in the system's own unit and in metres.
#
# The projection of each system is the PROJ string `projinfo -o PROJ -q EPSG:CODE` gives, without
# its datum terms (+datum, +towgs84), as
#   cs2cs -f %.6f +proj=longlat +ellps=E +to <projection> +units=U   (input: lon lat)
# once with the system's unit U (us-ft, ft or m) and once with +units=m. The case "ucoeff" is a
# Lambert cone written by hand in US survey feet (its parameters are those of NAD83 / Texas North
# Central, EPSG:2276).
#
# Columns: case (EPSG code or name), lat, lon (degrees), east, north (the system's unit),
# east_m, north_m (metres). Run from anywhere.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/data/reference/feet_grids.csv"

# case|ellipsoid|projection without units|unit|points lat:lon ...
systems=(
  "2236|GRS80|$(projinfo -o PROJ -q EPSG:2236 | tail -1)|us-ft|25.77:-80.19 27.5:-80.6 30.3:-81.65 24.55:-81.8"
  "2227|GRS80|$(projinfo -o PROJ -q EPSG:2227 | tail -1)|us-ft|37.77:-122.42 38.0:-121.0 37.2:-120.2"
  "3359|GRS80|$(projinfo -o PROJ -q EPSG:3359 | tail -1)|ft|35.5:-79.5 35.9:-78.6 34.3:-77.9 36.2:-81.7"
  "2264|GRS80|$(projinfo -o PROJ -q EPSG:2264 | tail -1)|us-ft|35.5:-79.5 35.9:-78.6 34.3:-77.9 36.2:-81.7"
  "2085|clrk66|$(projinfo -o PROJ -q EPSG:2085 | tail -1)|m|22.5:-80.0 23.1:-82.4 21.9:-78.3"
  "ucoeff|GRS80|+proj=lcc +lat_0=31.6666666666667 +lon_0=-98.5 +lat_1=33.9666666666667 +lat_2=32.1333333333333 +x_0=600000 +y_0=2000000 +ellps=GRS80|us-ft|32.78:-96.8 33.2:-97.5 31.9:-99.9"
)

# The projection's own terms: no datum, no unit, no CRS type.
projection_terms() {
  tr ' ' '\n' <<< "$1" | grep -v -E '^\+(datum|towgs84|units|no_defs|type)=?' | tr '\n' ' '
}

{
  echo "# Reference: PROJ cs2cs on the projections of projinfo -o PROJ -q EPSG:CODE (datum terms removed)"
  echo "#   cs2cs -f %.6f +proj=longlat +ellps=E +to PROJECTION +units=UNIT   and   ... +units=m   (input: lon lat)"
  echo "# made by tests/reference/make_feet_grids.sh"
  echo "case,lat,lon,east,north,east_m,north_m"
  for s in "${systems[@]}"; do
    IFS='|' read -r name ellps projection unit points <<< "$s"
    terms=$(projection_terms "$projection")
    for p in $points; do
      lat=${p%%:*} lon=${p##*:}
      # shellcheck disable=SC2086  # the terms are separate arguments
      native=$(echo "$lon $lat" | cs2cs -f %.6f +proj=longlat +ellps="$ellps" +to $terms +ellps="$ellps" +units="$unit")
      # shellcheck disable=SC2086
      metres=$(echo "$lon $lat" | cs2cs -f %.6f +proj=longlat +ellps="$ellps" +to $terms +ellps="$ellps" +units=m)
      read -r e n _ <<< "$native"
      read -r em nm _ <<< "$metres"
      echo "$name,$lat,$lon,$e,$n,$em,$nm"
    done
  done
} > "$out"
