#!/usr/bin/env bash
# Makes the reference fixtures of the projection, geocentric and Helmert tests from independent
# tools: GeographicLib's exact transverse Mercator (TransverseMercatorProj, Debian
# geographiclib-tools) and PROJ's cct (Debian proj-bin). Run from anywhere; writes
# tests/data/reference/*.csv. Each file starts with comment lines naming the tool and command.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/data/reference"
mkdir -p "$out"

# --- transverse Mercator (GeographicLib, exact) ------------------------------------------------
# tm FILE DESCRIPTION A F K0 FE FN ADDZONE "ZONE:CM ..." "LATS" "OFFSETS"
tm() {
  local file=$1 text=$2 a=$3 f=$4 k0=$5 fe=$6 fn=$7 addzone=$8 zones=$9 lats=${10} offsets=${11}
  {
    echo "# Reference: GeographicLib exact transverse Mercator"
    echo "#   TransverseMercatorProj -k $k0 -e $a $f -l CM -p 6"
    echo "# $text"
    echo "# northing = FN + y; easting = FE + x (+ zone * 1000000 when the zone is written in the easting)"
    echo "zone,lat,lon,northing,easting"
    for zc in $zones; do
      local zone=${zc%%:*} cm=${zc##*:}
      for lat in $lats; do
        for dl in $offsets; do
          local lon
          lon=$(awk -v c="$cm" -v d="$dl" 'BEGIN { printf "%.10f", c + d }')
          echo "$lat $lon" | TransverseMercatorProj -k "$k0" -e "$a" "$f" -l "$cm" -p 6 |
            awk -v z="$zone" -v lat="$lat" -v lon="$lon" -v fe="$fe" -v fn="$fn" -v az="$addzone" \
              '{ e = $1 + fe + (az ? z * 1000000 : 0); n = $2 + fn;
                 printf "%d,%s,%s,%.6f,%.6f\n", z, lat, lon, n, e }'
        done
      done
    done
  } > "$out/$file"
}

offsets="-3.5 -2.75 -1.2 0 0.6 1.9 3 3.5"
tm tm_krassovsky_6deg.csv "Gauss-Kruger on Krassovsky (6378245, 1/298.3), 6 deg zones from Greenwich, k0 1, FE 500000, zone in the easting; zone 45 is a western zone (central meridian -93)" \
  6378245 1/298.3 1 500000 0 1 "5:27 45:-93" "-84 -72 -60 -48 -36 -24 -12 0 12 24 36 48 50 60 72 84" "$offsets"
tm tm_krassovsky_3deg_fixed.csv "Krassovsky, one fixed 3 deg zone with central meridian 24 (prime meridian 22.5, current zone 1), k0 1, FE 300000, no zone in the easting" \
  6378245 1/298.3 1 300000 0 0 "1:24" "-84 -40 0 44 46 48 50 52 66 84" "$offsets"
tm tm_utm_north.csv "UTM zone 35 north on WGS 84 (6378137, 1/298.257223563), k0 0.9996, FE 500000, FN 0" \
  6378137 1/298.257223563 0.9996 500000 0 0 "35:27" "0 6 18 30 42 54 66 78 84" "$offsets"
tm tm_utm_south.csv "UTM zone 19 south on WGS 84, k0 0.9996, FE 500000, FN 10000000" \
  6378137 1/298.257223563 0.9996 500000 10000000 0 "19:-69" "-80 -66 -52 -38 -24 -10 -0.5" "$offsets"

# Krüger's series against the exact projection far from the central meridian: the four ellipsoids
# of the surveys, up to 35 deg either side, latitudes -80 .. 84 (no zone in the eastings).
wide_lats="-80 -66 -52 -38 -24 -10 -0.5 0 7 21 35 49 63 77 84"
wide_offsets="0 0.5 -1.75 4 -7.25 10 -15 20.5 -26 30 -33.3 35"
tm tm_exact_krassovsky.csv "Krassovsky (6378245, 1/298.3), 6 deg zones from Greenwich, zone 5 (central meridian 27), k0 1, FE 500000" \
  6378245 1/298.3 1 500000 0 0 "5:27" "$wide_lats" "$wide_offsets"
tm tm_exact_wgs84.csv "WGS 84 (6378137, 1/298.257223563), UTM zone 35 (central meridian 27), k0 0.9996, FE 500000" \
  6378137 1/298.257223563 0.9996 500000 0 0 "35:27" "$wide_lats" "$wide_offsets"
tm tm_exact_grs80.csv "GRS 80 (6378137, 1/298.257222101), UTM zone 19 south (central meridian -69), k0 0.9996, FE 500000, FN 10000000" \
  6378137 1/298.257222101 0.9996 500000 10000000 0 "19:-69" "$wide_lats" "$wide_offsets"
tm tm_exact_bessel.csv "Bessel (6377397.155, 1/299.1528128), 3 deg zones from 1.5 E, zone 3 (central meridian 9), k0 1, FE 3500000" \
  6377397.155 1/299.1528128 1 3500000 0 0 "3:9" "$wide_lats" "$wide_offsets"

# --- the last zone of the numberings whose eastings carry the zone (PROJ cs2cs) ------------------
# The zone that wraps round: zone 60 of 6 deg zones from Greenwich (central meridian 357 = -3) and
# zone 120 of 3 deg zones with central meridians at 3n (central meridian 360 = 0, covering 1.5 W to
# 1.5 E). Each point in that zone, borders included (6 W and 1.5 W belong to the zone east of them).
# last_zone A RF ZONE_SIZE PRIME_MERIDIAN ZONE CM "LAT:LON ..."
last_zone() {
  local a=$1 rf=$2 size=$3 pm=$4 zone=$5 cm=$6 points=$7
  local def="+proj=tmerc +lat_0=0 +lon_0=$cm +k=1 +x_0=${zone}500000 +y_0=0 +a=$a +rf=$rf"
  echo "#   cs2cs -f %.6f +proj=longlat +a=$a +rf=$rf +to $def"
  for p in $points; do
    local lat=${p%%:*} lon=${p##*:}
    echo "$lon $lat" | cs2cs -f %.6f +proj=longlat +a="$a" +rf="$rf" +to $def |
      awk -v a="$a" -v rf="$rf" -v size="$size" -v pm="$pm" -v z="$zone" -v lat="$lat" -v lon="$lon" \
        '{ printf "%s,%s,%s,%s,%d,%s,%s,%s,%s\n", a, rf, size, pm, z, lat, lon, $2, $1 }'
  done
}
{
  echo "# Reference: PROJ cs2cs, the last zone of each zone numbering whose eastings carry the zone"
  last_zone 6378245 298.3 6 0 60 -3 "0:-6 50:-6 50:-5.25 -40:-3 70:-3 50:-0.75 50:-0.0001 84:-4.5"
  last_zone 6378245 298.3 3 1.5 120 0 "0:-1.5 50:-1.5 50:-0.75 -40:0 70:0 50:0.6 50:1.4999 84:-1"
  echo "# northing and easting (the zone in the easting's millions) of lat, lon on the ellipsoid a, 1/rf"
  echo "a,rf,zone_size,prime_meridian,zone,lat,lon,northing,easting"
} > "$out/tm_last_zones.csv.tmp"
# The column header goes after the comment lines.
{ grep '^#' "$out/tm_last_zones.csv.tmp"; grep -v '^#' "$out/tm_last_zones.csv.tmp" | grep '^a,'; grep -v '^#' "$out/tm_last_zones.csv.tmp" | grep -v '^a,'; } > "$out/tm_last_zones.csv"
rm "$out/tm_last_zones.csv.tmp"

# --- closed-form projections (PROJ cct) --------------------------------------------------------
# proj FILE DESCRIPTION UNIT_METRES "PROJ STRING" "lat:lon ..."
proj() {
  local file=$1 text=$2 unit=$3 def=$4 points=$5
  {
    echo "# Reference: PROJ cct (forward)"
    echo "#   cct -d 9 $def"
    echo "# $text"
    echo "# northing and easting in grid units of $unit m"
    echo "zone,lat,lon,northing,easting"
    for p in $points; do
      local lat=${p%%:*} lon=${p##*:}
      # shellcheck disable=SC2086
      echo "$lon $lat 0 0" | cct -d 9 $def | awk -v lat="$lat" -v lon="$lon" \
        '{ printf "0,%s,%s,%.9f,%.9f\n", lat, lon, $2, $1 }'
    done
  } > "$out/$file"
}

grid_points() {  # "lats" "lons" -> lat:lon pairs
  local p=""
  for lat in $1; do for lon in $2; do p="$p $lat:$lon"; done; done
  echo "$p"
}

proj web_mercator.csv "web Mercator (sphere of radius 6378137, longitudes from Greenwich)" 1 \
  "+proj=merc +a=6378137 +b=6378137" "$(grid_points "-80 -45 -10 0 0.5 33 60 85" "-179.5 -120 -3 0 27 90 179.5")"
proj lcc_metres.csv "Lambert conformal conic, ellipsoid GRS 80 (6378137, 1/298.257222101), parallels 49 and 44, origin 46.5 / 3, FE 700000, FN 6600000" 1 \
  "+proj=lcc +lat_1=49 +lat_2=44 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=GRS80" \
  "$(grid_points "41 43.3 46.5 49 51.2" "-5 -1.5 3 7.25 10")"
proj lcc_feet.csv "Lambert conformal conic, GRS 80, parallels 33.883333333333 and 32.783333333333, origin 32.166666666667 / -116.25, FE 2000000 ft, FN 500000 ft (x_0 609600 m, y_0 152400 m), international feet" 0.3048 \
  "+proj=lcc +lat_1=33.883333333333 +lat_2=32.783333333333 +lat_0=32.166666666667 +lon_0=-116.25 +x_0=609600 +y_0=152400 +ellps=GRS80 +units=ft" \
  "$(grid_points "32 32.5 33.2 34" "-118 -116.25 -115.1 -114")"
proj lcc_tangent.csv "Lambert conformal conic, GRS 80, both standard parallels 45 (tangent cone), origin 45 / 10, FE 500000, FN 0" 1 \
  "+proj=lcc +lat_1=45 +lat_2=45 +lat_0=45 +lon_0=10 +x_0=500000 +y_0=0 +ellps=GRS80" \
  "$(grid_points "38 45 52" "2 10 17.5")"
proj lcc_sphere.csv "Lambert conformal conic on the sphere of radius 6378137, parallels 60 and 30, origin 40 / -96, FE 1000000, FN 200000" 1 \
  "+proj=lcc +lat_1=60 +lat_2=30 +lat_0=40 +lon_0=-96 +x_0=1000000 +y_0=200000 +R=6378137" \
  "$(grid_points "20 35 40 52.5 70" "-130 -110 -96 -80 -60")"

around_pole() {  # sign -> points around the pole in all four quadrants
  local s=$1 p=""
  for lat in 60 75 84.5 89.9; do for lon in -179.5 -135 -91 -45 0 12.5 90 135 179.5; do p="$p $(awk -v s="$s" -v l="$lat" 'BEGIN { print s * l }'):$lon"; done; done
  echo "$p"
}
equatorial_points="$(grid_points "-60 -25 0 10 45 70" "-75 -5 30 62.5 100 129")"
oblique_points="$(grid_points "35 48 52.156160556 60 75" "-40 -10 5.387638889 20 50")"
bessel="+a=6377397.155 +rf=299.1528128"
proj stere_north_ellipsoid.csv "stereographic, ellipsoid WGS 84, north polar, central meridian 0, k0 0.994, FE 2000000, FN 2000000" 1 \
  "+proj=stere +lat_0=90 +lon_0=0 +k_0=0.994 +x_0=2000000 +y_0=2000000 +ellps=WGS84" "$(around_pole 1)"
proj stere_south_ellipsoid.csv "stereographic, ellipsoid WGS 84, south polar, central meridian 20, k0 0.994, FE 2000000, FN 2000000" 1 \
  "+proj=stere +lat_0=-90 +lon_0=20 +k_0=0.994 +x_0=2000000 +y_0=2000000 +ellps=WGS84" "$(around_pole -1)"
proj stere_equatorial_ellipsoid.csv "stereographic, ellipsoid WGS 84, equatorial, central meridian 30, k0 1, FE 500000, FN 0" 1 \
  "+proj=stere +lat_0=0 +lon_0=30 +k_0=1 +x_0=500000 +y_0=0 +ellps=WGS84" "$equatorial_points"
proj stere_oblique_ellipsoid.csv "stereographic, Bessel ellipsoid (6377397.155, 1/299.1528128), oblique, origin 52.156160556 / 5.387638889, k0 0.9999079, FE 155000, FN 463000" 1 \
  "+proj=stere +lat_0=52.156160556 +lon_0=5.387638889 +k_0=0.9999079 +x_0=155000 +y_0=463000 $bessel" "$oblique_points"
proj stere_north_sphere.csv "stereographic, sphere of radius 6378137, north polar, central meridian -45, k0 1, FE 0, FN 0" 1 \
  "+proj=stere +lat_0=90 +lon_0=-45 +k_0=1 +x_0=0 +y_0=0 +R=6378137" "$(around_pole 1)"
proj stere_south_sphere.csv "stereographic, sphere of radius 6378137, south polar, central meridian 0, k0 0.97, FE 1000, FN 2000" 1 \
  "+proj=stere +lat_0=-90 +lon_0=0 +k_0=0.97 +x_0=1000 +y_0=2000 +R=6378137" "$(around_pole -1)"
proj stere_equatorial_sphere.csv "stereographic, sphere of radius 6378137, equatorial, central meridian 30, k0 1, FE 500000, FN 0" 1 \
  "+proj=stere +lat_0=0 +lon_0=30 +k_0=1 +x_0=500000 +y_0=0 +R=6378137" "$equatorial_points"
proj stere_oblique_sphere.csv "stereographic, sphere of radius 6377397.155, oblique, origin 52.156160556 / 5.387638889, k0 0.9999079, FE 155000, FN 463000" 1 \
  "+proj=stere +lat_0=52.156160556 +lon_0=5.387638889 +k_0=0.9999079 +x_0=155000 +y_0=463000 +R=6377397.155" "$oblique_points"

# --- geocentric and Helmert (PROJ cct) ---------------------------------------------------------
geo_points="-89.5:-170 -60:-45.25 -12:100 0:0 0:90 33.3:-179.9 -33.9:151.2 50:27 71.25:135 89.9:10"
heights=(0 -30 250.5 0 1200 -5 0 8848 15 3)
pointwise() {  # FILE HEADER "PROJ PIPELINE" comments...
  local file=$1 header=$2 def=$3; shift 3
  {
    echo "# Reference: PROJ cct (forward)"
    echo "#   cct -d 10 $def"
    for c in "$@"; do echo "# $c"; done
    echo "$header"
    local k=0
    for p in $geo_points; do
      local lat=${p%%:*} lon=${p##*:} h=${heights[$k]}
      k=$((k + 1))
      # shellcheck disable=SC2086
      echo "$lon $lat $h 0" | cct -d 10 $def | awk -v lat="$lat" -v lon="$lon" -v h="$h" '{ print lat "," lon "," h "," $1 "," $2 "," $3 }'
    done
  } > "$out/$file"
}
pointwise geocentric_krassovsky.csv "lat,lon,h,X,Y,Z" "+proj=cart +a=6378245 +rf=298.3" \
  "geodetic (degrees, metres) on Krassovsky (6378245, 1/298.3) to geocentric X, Y, Z (metres)"
helmert="+x=23.57 +y=-140.95 +z=-79.8 +rx=0.1 +ry=-0.35 +rz=-0.79 +s=-0.22 +convention=coordinate_frame"
pointwise helmert_krassovsky_to_wgs84.csv "lat,lon,h,lat84,lon84,h84" \
  "+proj=pipeline +step +proj=cart +a=6378245 +rf=298.3 +step +proj=helmert $helmert +step +inv +proj=cart +ellps=WGS84" \
  "Krassovsky geodetic -> geocentric -> Helmert, coordinate-frame convention, DX 23.57 DY -140.95 DZ -79.8 m," \
  "RX 0.1 RY -0.35 RZ -0.79 arc-seconds, scale -0.22 ppm -> WGS 84 geodetic (cct prints lon, lat, h; stored as lat84, lon84, h84)"
# cct prints lon lat h; put the WGS 84 columns in lat, lon order.
awk -F, 'BEGIN { OFS = "," } /^#/ || /^lat/ { print; next } { t = $4; $4 = $5; $5 = t; print }' \
  "$out/helmert_krassovsky_to_wgs84.csv" > "$out/helmert.tmp" && mv "$out/helmert.tmp" "$out/helmert_krassovsky_to_wgs84.csv"
echo "fixtures written to $out"
