#!/usr/bin/env bash
# Reference values for the conversion chain, computed by PROJ's cct (Debian proj-bin) on the same
# pipelines as the shipped catalogue rows. Writes tests/data/chain_*.csv; run from the repository root.
set -euo pipefail
out=tests/data
points="24.5 45.2
26.1 48.7
27.0 50.0
28.9 51.8
29.7 46.4"

krass_gk5="+proj=tmerc +lon_0=27 +x_0=5500000 +ellps=krass"
sk42_to_wgs84="+proj=helmert +x=25 +y=-141 +z=-78.5 +rx=0 +ry=-0.35 +rz=-0.736 +s=0 +convention=coordinate_frame"

# SK-42 Gauss-Kruger zone 5 (zone in the easting) -> WGS 84 / UTM zone 35
{
  echo "# cct: inv tmerc lon_0=27 x_0=5500000 krass | cart krass | helmert EPSG:15865 coordinate_frame | inv cart WGS84 | utm zone 35"
  echo "# gk_easting,gk_northing,h,utm_easting,utm_northing,h_wgs84"
  echo "$points" | while read -r lon lat; do
    gk=$(echo "$lon $lat 100 0" | cct -d 6 $krass_gk5)
    read -r e n h _ <<<"$gk"
    utm=$(echo "$e $n $h 0" | cct -d 6 +proj=pipeline +step +inv $krass_gk5 +step +proj=cart +ellps=krass \
          +step $sk42_to_wgs84 +step +inv +proj=cart +ellps=WGS84 +step +proj=utm +zone=35 +ellps=WGS84)
    read -r ue un uh _ <<<"$utm"
    echo "$e,$n,$h,$ue,$un,$uh"
  done
} > $out/chain_gk5_to_utm35.csv

# Geographic on SK-42 -> geocentric on WGS 84
{
  echo "# cct: cart krass | helmert EPSG:15865 coordinate_frame"
  echo "# lat,lon,h,X,Y,Z"
  echo "$points" | while read -r lon lat; do
    xyz=$(echo "$lon $lat 250 0" | cct -d 6 +proj=pipeline +step +proj=cart +ellps=krass +step $sk42_to_wgs84)
    read -r x y z _ <<<"$xyz"
    echo "$lat,$lon,250,$x,$y,$z"
  done
} > $out/chain_sk42_geo_to_ecef.csv

# WGS 84 / UTM zone 35 -> SK-42 geographic (the reverse Helmert)
{
  echo "# cct: inv utm zone 35 WGS84 | cart WGS84 | inv helmert EPSG:15865 | inv cart krass"
  echo "# utm_easting,utm_northing,h,lat,lon,h_sk42"
  echo "$points" | while read -r lon lat; do
    utm=$(echo "$lon $lat 50 0" | cct -d 6 +proj=utm +zone=35 +ellps=WGS84)
    read -r ue un uh _ <<<"$utm"
    geo=$(echo "$ue $un $uh 0" | cct -d 12 +proj=pipeline +step +inv +proj=utm +zone=35 +ellps=WGS84 \
          +step +proj=cart +ellps=WGS84 +step +inv $sk42_to_wgs84 +step +inv +proj=cart +ellps=krass)
    read -r glon glat gh _ <<<"$geo"
    echo "$ue,$un,$uh,$glat,$glon,$gh"
  done
} > $out/chain_utm35_to_sk42_geo.csv

# SK-42 Gauss-Kruger zone 5 -> geocentric on WGS 84
{
  echo "# cct: inv tmerc lon_0=27 x_0=5500000 krass | cart krass | helmert EPSG:15865 coordinate_frame"
  echo "# gk_easting,gk_northing,h,X,Y,Z"
  echo "$points" | while read -r lon lat; do
    read -r e n h _ <<<"$(echo "$lon $lat 100 0" | cct -d 6 $krass_gk5)"
    read -r x y z _ <<<"$(echo "$e $n $h 0" | cct -d 6 +proj=pipeline +step +inv $krass_gk5 +step +proj=cart +ellps=krass +step $sk42_to_wgs84)"
    echo "$e,$n,$h,$x,$y,$z"
  done
} > $out/chain_gk5_to_ecef.csv

# WGS 84 geographic with EGM96 orthometric heights -> WGS 84 / UTM zone 35 with ellipsoidal heights.
# The geoid is the shipped centimetre grid (WW15MGH.DAC) turned into a GTX file for PROJ.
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
{
  echo "# cct: vgridshift multiplier=1 on the centimetre EGM96 grid | utm zone 35 WGS84"
  echo "# lat,lon,H_orthometric,utm_easting,utm_northing,h_ellipsoidal"
  echo "$points" | while read -r lon lat; do
    read -r e n h _ <<<"$(echo "$lon $lat 150 0" | cct -d 6 +proj=pipeline +step +proj=vgridshift +grids="$tmp/egm96_dac.gtx" +multiplier=1 \
          +step +proj=utm +zone=35 +ellps=WGS84)"
    echo "$lat,$lon,150,$e,$n,$h"
  done
} > $out/chain_egm96_to_utm35.csv

# DHDN geographic through the NTv2 grid BETA2007 -> ETRS89 (taken as WGS 84) / UTM zone 32
{
  echo "# cct: hgridshift BETA2007.gsb | utm zone 32 WGS84"
  echo "# lat,lon,h,utm_easting,utm_northing,h"
  printf "7.1 50.2\n9.8 48.3\n11.6 52.4\n13.4 51.1\n8.3 53.6\n" | while read -r lon lat; do
    read -r e n h _ <<<"$(echo "$lon $lat 0 0" | cct -d 6 +proj=pipeline +step +proj=hgridshift +grids=BETA2007.gsb \
          +step +proj=utm +zone=32 +ellps=WGS84)"
    echo "$lat,$lon,0,$e,$n,$h"
  done
} > $out/chain_beta2007_to_utm32.csv
