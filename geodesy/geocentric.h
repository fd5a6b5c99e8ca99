// Seven-parameter Helmert transformations between geocentric frames.
//
// Convention: coordinate frame with the small-angle rotation matrix. A set (DX, DY, DZ, RX, RY,
// RZ, s) in memory units (metres, radians, plain fraction) takes a datum's geocentric point to
// WGS 84:
//   X' = (1 + s)( X + RZ Y - RY Z) + DX
//   Y' = (1 + s)(-RZ X +  Y + RX Z) + DY
//   Z' = (1 + s)( RY X - RX Y +  Z) + DZ
// The reverse direction is the exact inverse of that affine map, not the set with negated
// parameters. The datum object's geocentric operations are declared in geodesy/datum.h.
#pragma once

#include <array>

#include "geodesy/catalogue.h"
#include "units/axes.h"
#include "units/records.h"

namespace pelorin {

// 3x3 matrix, row by row: [0] [1] [2] is the first row.
using THelmertMatrix = std::array<Extended, 9>;

struct THelmertTransform {
  T3D SS;  // shift added after rotation and scaling, metres
  THelmertMatrix HM{1, 0, 0, 0, 1, 0, 0, 0, 1};
  Extended Scale = 0;  // points are multiplied by 1 + Scale
};

// The transformation of the set's own direction (datum -> WGS 84 for a catalogue set).
THelmertTransform HelmertTransformFromCoeffs(const THelmertCoeffs& hc);
// The exact inverse of HelmertTransformFromCoeffs(hc).
THelmertTransform InverseHelmertTransform(const THelmertCoeffs& hc);
// P' = (1 + Scale) HM P + SS.
T3D ApplyHelmertTransform(const T3D& p, const THelmertTransform& t);
// Both transformations of a set in file units (arc-seconds, ppm); false, and both left as they
// were, when the arithmetic gives a number that is not finite.
bool HelmertTransformsFromFileUnits(const THelmertCoeffs& fileUnits, THelmertTransform& toWGS84,
                                    THelmertTransform& fromWGS84);

// Geodetic -> geocentric on an ellipsoid of semi-major axis a and first eccentricity squared e2.
T3D GeodeticToGeocentric(const TLonLat& p, Extended a, Extended e2);
// Geocentric -> geodetic on that ellipsoid; b is its semi-minor axis (used on the polar axis
// only). Iterates the latitude to 1e-12 rad, at most 11 passes.
TLonLat GeocentricToGeodetic(const T3D& p, Extended a, Extended e2, Extended b);

}  // namespace pelorin
