#!/usr/bin/env bash
# Reference values for the conversion chain and the Helmert estimation, computed by PROJ's cct
# (Debian proj-bin) on the same pipelines as the catalogue rows of the tests. Writes
# tests/data/chain_*.csv and tests/data/helmert_points_krass_to_wgs84.csv; run from the repository
# root. Each file: a comment naming the pipeline, a header line naming the columns, the rows.
# Usage: make_chain.sh   (DAC=path/to/WW15MGH.DAC, default build/dev/bin/WW15MGH.DAC)
set -euo pipefail
out=tests/data
points="24.5 45.2
26.1 48.7
27.0 50.0
28.9 51.8
29.7 46.4"
# Inside the BETA2007 grid (Germany).
beta_points="7.1 50.2
9.8 48.3
11.6 52.4
13.4 51.1
8.3 53.6"

krass_gk5="+proj=tmerc +lon_0=27 +x_0=5500000 +ellps=krass"
sk42_to_wgs84="+proj=helmert +x=25 +y=-141 +z=-78.5 +rx=0 +ry=-0.35 +rz=-0.736 +s=0 +convention=coordinate_frame"

# cct DECIMALS PIPELINE... : one "x y z" line in, "x y z" out (the time column dropped).
run() {
  local decimals=$1
  shift
  cct -d "$decimals" "$@" | awk '{ print $1, $2, $3 }'
}

# fixture FILE PIPELINE_TEXT HEADER POINTS ROW: writes the comment, the header and ROW's line for each
# "lon lat [h]" of POINTS.
fixture() {
  local file=$1 text=$2 header=$3 list=$4 row=$5
  {
    echo "# cct: $text"
    echo "$header"
    echo "$list" | while read -r lon lat h; do "$row" "$lon" "$lat" "$h"; done
  } > "$out/$file"
}

# SK-42 Gauss-Kruger zone 5 (zone in the easting) -> WGS 84 / UTM zone 35
gk5_to_utm35() {
  read -r e n h <<<"$(echo "$1 $2 100 0" | run 6 $krass_gk5)"
  read -r ue un uh <<<"$(echo "$e $n $h 0" | run 6 +proj=pipeline +step +inv $krass_gk5 +step +proj=cart +ellps=krass \
        +step $sk42_to_wgs84 +step +inv +proj=cart +ellps=WGS84 +step +proj=utm +zone=35 +ellps=WGS84)"
  echo "$e,$n,$h,$ue,$un,$uh"
}
fixture chain_gk5_to_utm35.csv \
  "inv tmerc lon_0=27 x_0=5500000 krass | cart krass | helmert EPSG:15865 coordinate_frame | inv cart WGS84 | utm zone 35" \
  "gk_easting,gk_northing,h,utm_easting,utm_northing,h_wgs84" "$points" gk5_to_utm35

# Geographic on SK-42 -> geocentric on WGS 84
sk42_geo_to_ecef() {
  read -r x y z <<<"$(echo "$1 $2 250 0" | run 6 +proj=pipeline +step +proj=cart +ellps=krass +step $sk42_to_wgs84)"
  echo "$2,$1,250,$x,$y,$z"
}
fixture chain_sk42_geo_to_ecef.csv "cart krass | helmert EPSG:15865 coordinate_frame" "lat,lon,h,X,Y,Z" "$points" \
  sk42_geo_to_ecef

# WGS 84 / UTM zone 35 -> SK-42 geographic (the reverse Helmert)
utm35_to_sk42_geo() {
  read -r ue un uh <<<"$(echo "$1 $2 50 0" | run 6 +proj=utm +zone=35 +ellps=WGS84)"
  read -r glon glat gh <<<"$(echo "$ue $un $uh 0" | run 12 +proj=pipeline +step +inv +proj=utm +zone=35 +ellps=WGS84 \
        +step +proj=cart +ellps=WGS84 +step +inv $sk42_to_wgs84 +step +inv +proj=cart +ellps=krass)"
  echo "$ue,$un,$uh,$glat,$glon,$gh"
}
fixture chain_utm35_to_sk42_geo.csv "inv utm zone 35 WGS84 | cart WGS84 | inv helmert EPSG:15865 | inv cart krass" \
  "utm_easting,utm_northing,h,lat,lon,h_sk42" "$points" utm35_to_sk42_geo

# SK-42 Gauss-Kruger zone 5 -> geocentric on WGS 84
gk5_to_ecef() {
  read -r e n h <<<"$(echo "$1 $2 100 0" | run 6 $krass_gk5)"
  read -r x y z <<<"$(echo "$e $n $h 0" | run 6 +proj=pipeline +step +inv $krass_gk5 +step +proj=cart +ellps=krass +step $sk42_to_wgs84)"
  echo "$e,$n,$h,$x,$y,$z"
}
fixture chain_gk5_to_ecef.csv "inv tmerc lon_0=27 x_0=5500000 krass | cart krass | helmert EPSG:15865 coordinate_frame" \
  "gk_easting,gk_northing,h,X,Y,Z" "$points" gk5_to_ecef

# SK-42 Gauss-Kruger zone 5 -> the same grid under an explicit affine plane correction with two
# rotations and two scales (keys AffRotationX 0.002, AffRotationY -0.0015 degrees, AffScaleX 1.00002,
# AffScaleY 0.99997, AffTransN -120.5, AffTransE 35.25, AffTransH 2.5): northing' = N + cos(rx) sx n +
# sin(ry) sy e, easting' = E - sin(rx) sx n + cos(ry) sy e, with the easting without its zone prefix.
read -r s11 s12 s21 s22 <<<"$(awk 'BEGIN { d = atan2(0, -1) / 180; rx = 0.002 * d; ry = -0.0015 * d;
  printf "%.17g %.17g %.17g %.17g\n", cos(ry) * 0.99997, -sin(rx) * 1.00002, sin(ry) * 0.99997, cos(rx) * 1.00002 }')"
affine="+proj=affine +xoff=35.25 +yoff=-120.5 +zoff=2.5 +s11=$s11 +s12=$s12 +s21=$s21 +s22=$s22"
gk5_affine() {
  read -r e n h <<<"$(echo "$1 $2 100 0" | run 6 $krass_gk5)"
  read -r ae an ah <<<"$(echo "$1 $2 100 0" | run 6 +proj=pipeline +step +proj=tmerc +lon_0=27 +x_0=500000 +ellps=krass +step $affine)"
  echo "$e,$n,$h,$ae,$an,$ah"
}
fixture chain_gk5_affine.csv "tmerc lon_0=27 krass | affine xoff=35.25 yoff=-120.5 zoff=2.5 s11=$s11 s12=$s12 s21=$s21 s22=$s22" \
  "gk_easting,gk_northing,h,aff_easting,aff_northing,aff_h" "$points" gk5_affine

# WGS 84 geographic with EGM96 orthometric heights -> WGS 84 / UTM zone 35 with ellipsoidal heights,
# and back. The geoid is the shipped centimetre grid (WW15MGH.DAC) turned into a GTX file for PROJ.
dac=${DAC:-build/dev/bin/WW15MGH.DAC}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$dac" "$tmp/egm96_dac.gtx" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
cm = struct.unpack('>%dh' % (721 * 1440), data)
rows = [cm[r * 1440:(r + 1) * 1440] for r in range(721)]
with open(sys.argv[2], 'wb') as f:
    f.write(struct.pack('>4d2i', -90.0, 0.0, 0.25, 0.25, 721, 1440))
    for row in reversed(rows):
        f.write(struct.pack('>1440f', *[v / 100.0 for v in row]))
PY
egm96="+proj=vgridshift +grids=$tmp/egm96_dac.gtx +multiplier=1"
egm96_to_utm35() {
  read -r e n h <<<"$(echo "$1 $2 150 0" | run 6 +proj=pipeline +step $egm96 +step +proj=utm +zone=35 +ellps=WGS84)"
  echo "$2,$1,150,$e,$n,$h"
}
fixture chain_egm96_to_utm35.csv "vgridshift multiplier=1 on the centimetre EGM96 grid | utm zone 35 WGS84" \
  "lat,lon,H_orthometric,utm_easting,utm_northing,h_ellipsoidal" "$points" egm96_to_utm35
utm35_to_egm96() {
  read -r e n h <<<"$(echo "$1 $2 200 0" | run 6 +proj=utm +zone=35 +ellps=WGS84)"
  read -r glon glat gh <<<"$(echo "$e $n $h 0" | run 12 +proj=pipeline +step +inv +proj=utm +zone=35 +ellps=WGS84 +step +inv $egm96)"
  echo "$e,$n,$h,$glat,$glon,$gh"
}
fixture chain_utm35_to_egm96.csv "inv utm zone 35 WGS84 | inv vgridshift multiplier=1 on the centimetre EGM96 grid (H = h - N)" \
  "utm_easting,utm_northing,h_ellipsoidal,lat,lon,H_orthometric" "$points" utm35_to_egm96

# DHDN geographic through the NTv2 grid BETA2007 -> ETRS89 (taken as WGS 84) / UTM zone 32
beta2007_to_utm32() {
  read -r e n h <<<"$(echo "$1 $2 0 0" | run 6 +proj=pipeline +step +proj=hgridshift +grids=BETA2007.gsb \
        +step +proj=utm +zone=32 +ellps=WGS84)"
  echo "$2,$1,0,$e,$n,$h"
}
fixture chain_beta2007_to_utm32.csv "hgridshift BETA2007.gsb | utm zone 32 WGS84" "lat,lon,h,utm_easting,utm_northing,h_utm" \
  "$beta_points" beta2007_to_utm32

# ETRS89 (taken as WGS 84) geographic back through BETA2007 -> DHDN geographic
etrs89_to_dhdn() {
  read -r dlon dlat dh <<<"$(echo "$1 $2 80 0" | run 12 +proj=hgridshift +inv +grids=BETA2007.gsb)"
  echo "$2,$1,80,$dlat,$dlon,$dh"
}
fixture chain_etrs89_to_dhdn_beta2007.csv "inv hgridshift BETA2007.gsb" "lat,lon,h,lat_dhdn,lon_dhdn,h_dhdn" "$beta_points" \
  etrs89_to_dhdn

# Common points for the Helmert estimation: geographic on Krassovsky, their geocentric coordinates,
# and their images on WGS 84 under a known coordinate-frame set (DX 24.5 DY -121.3 DZ -75.9 m,
# RX 3.2 RY -1.7 RZ 4.4 arc-seconds, scale 2.5 ppm).
known="+proj=helmert +x=24.5 +y=-121.3 +z=-75.9 +rx=3.2 +ry=-1.7 +rz=4.4 +s=2.5 +convention=coordinate_frame"
common_point() {
  read -r x y z <<<"$(echo "$1 $2 $3 0" | run 6 +proj=cart +ellps=krass)"
  read -r wlon wlat wh <<<"$(echo "$1 $2 $3 0" | run 12 +proj=pipeline +step +proj=cart +ellps=krass +step $known \
        +step +inv +proj=cart +ellps=WGS84)"
  echo "$2,$1,$3,$x,$y,$z,$wlat,$wlon,$wh"
}
fixture helmert_points_krass_to_wgs84.csv "cart krass; cart krass | helmert $known | inv cart WGS84" \
  "lat,lon,h,X,Y,Z,lat84,lon84,h84" \
  "$(awk 'BEGIN { srand(34); for (k = 0; k < 12; ++k) printf "%.6f %.6f %.2f\n", 22 + 18 * rand(), 45 + 7 * rand(), 400 * rand() }')" \
  common_point
