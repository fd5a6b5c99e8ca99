#!/bin/sh
# The north, east and up of geocentric residuals at points on the Krassovsky ellipsoid, by PROJ's
# topocentric conversion about each point (cct, PROJ 9): the rows of LocalResiduals'
# test in tests/services/estimation_results_test.cpp. Each row: longitude, latitude, height, the
# geocentric point (cct +proj=cart), the geocentric residual dX dY dZ, then east, north, up.
set -e
while read -r lon lat h dx dy dz; do
  set -- $(echo "$lon $lat $h" | cct -d 6 +proj=cart +ellps=krass)
  x=$1 y=$2 z=$3
  q=$(python3 -c "print('%.9f %.9f %.9f' % ($x + $dx, $y + $dy, $z + $dz))")
  set -- $(echo "$q" | cct -d 9 +proj=topocentric +ellps=krass +X_0=$x +Y_0=$y +Z_0=$z)
  echo "{$lon, $lat, $h, $x, $y, $z, $dx, $dy, $dz, $1, $2, $3},"
done <<POINTS
30.5 50.4 120 0.012 -0.007 0.021
-75.3 -33.9 2500 -0.031 0.004 0.018
179.9 71.2 0 0.002 0.045 -0.013
POINTS
