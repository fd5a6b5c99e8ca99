// The projection self-test: a fixed table of grid points with their geodetic coordinates on the
// UTM and Gauss-Krüger reference datums and on two 3-degree test rows, checked both ways; then a
// point 10 deg from the central meridian against the exact projection, and a thousand round trips.
// Each check passes its zone to the projections; the reference datums are only read.
#include "geodesy/selftest.h"

#include <cmath>
#include <memory>

namespace pelorin {
namespace {

constexpr Extended kAngleTolerance = 9e-8L;   // radians
constexpr Extended kLengthTolerance = 0.01L;  // metres

struct TSelfTestCase {
  int zone;
  TNorthEast grid;
  TLonLat geodetic;  // radians
};

constexpr TSelfTestCase kCases[] = {
    {35, {5575575.0L, 621222.0L, 0}, {0.5009588539L, 0.8782461795L, 0}},
    {5, {5575575.0L, 5621222.0L, 0}, {0.5009334365L, 0.8778810695L, 0}},
    {1, {5399423.94L, 292541.64L, 24.77L}, {0.4083830315L, 0.8504553539L, 24.77L}},
    {1, {5399423.94L, 1292541.64L, 24.77L}, {0.4083801179L, 0.8519015413L, 24.77L}},
};

// Krassovsky, scale 1, false easting 300 000, prime meridian 22 deg, 3 deg zones, fixed zone 1;
// row B adds the zone to the easting and has false northing -9214.688.
TEllipsoidParams TestRow(bool rowB) {
  TEllipsoidParams r;
  r.a = 6378245.0L;
  r.inverse_f = 298.3L;
  r.Scale = 1.0L;
  r.FE = 300000.0L;
  r.FN = rowB ? -9214.688L : 0;
  r.PM = 22.0L;
  r.ZoneSizeD = 3.0L;
  r.CurZone = 1;
  r.AZ = rowB;
  return r;
}

// A point 10 deg east of zone 35's central meridian at 50 N on the UTM reference: GeographicLib's
// exact projection (echo 50 37 | TransverseMercatorProj -k 0.9996 -l 27 -p 6) gives 716025.317031
// 5586720.844586. The classical Gauss-Krüger series were 0.9 mm off there.
constexpr TSelfTestCase kFarCase = {
    35, {5586720.844586L, 1216025.317031L, 0}, {37.0L * kPi / 180, 50.0L * kPi / 180, 0}};
constexpr Extended kFarAngleTolerance = 1.5e-12L;   // radians, 0.01 mm on the ground
constexpr Extended kFarLengthTolerance = 0.00001L;  // metres
// A thousand inverse and forward round trips from the Gauss-Krüger reference's 50 N on the central
// meridian of zone 5 come back within 0.1 mm (the classical series drifted 0.1 mm every trip).
constexpr int kRoundTrips = 1000;
constexpr TNorthEast kRoundTripStart = {5540944.4676L, 5500000.0L, 0};
constexpr Extended kRoundTripTolerance = 0.0001L;  // metres

bool Near(Extended value, Extended expected, Extended tolerance) {
  return std::fabs(value - expected) <= tolerance;  // false for NaN
}

bool CheckBothWays(const TEllipsoid& d, const TSelfTestCase& c, Extended angleTolerance = kAngleTolerance,
                   Extended lengthTolerance = kLengthTolerance) {
  const TLonLat g = d.GaussToGeodesia(c.grid, c.zone);
  if (!Near(g.Lon, c.geodetic.Lon, angleTolerance) || !Near(g.Lat, c.geodetic.Lat, angleTolerance) ||
      !Near(g.H, c.geodetic.H, lengthTolerance))
    return false;
  const TNorthEast back = d.GeodesiaToGauss(g, c.zone);
  return Near(back.North, c.grid.North, lengthTolerance) && Near(back.East, c.grid.East, lengthTolerance) &&
         Near(back.H, c.grid.H, lengthTolerance);
}

bool CheckReference(TEllipsoid* d, int number, const TSelfTestHook& hook) {
  if (!d) return false;
  const TSelfTestCase& c = kCases[number - 1];
  if (hook) hook(number, *d);
  return CheckBothWays(*d, c);
}

bool CheckFarFromTheCentralMeridian(TEllipsoid* d, int number, const TSelfTestHook& hook) {
  if (!d) return false;
  if (hook) hook(number, *d);
  return CheckBothWays(*d, kFarCase, kFarAngleTolerance, kFarLengthTolerance);
}

bool CheckRoundTrips(TEllipsoid* d, int number, const TSelfTestHook& hook) {
  if (!d) return false;
  if (hook) hook(number, *d);
  TNorthEast p = kRoundTripStart;
  for (int trip = 0; trip < kRoundTrips; ++trip) p = d->GeodesiaToGauss(d->GaussToGeodesia(p, 0), 0);
  return Near(p.North, kRoundTripStart.North, kRoundTripTolerance) &&
         Near(p.East, kRoundTripStart.East, kRoundTripTolerance);
}

bool CheckTestRow(bool rowB, int number, const TSelfTestHook& hook) {
  auto d = std::make_unique<TEllipsoid>();
  d->SetFromRow(TestRow(rowB), 1, 0);
  d->SetMode(pmGauss);
  if (hook) hook(number, *d);
  return CheckBothWays(*d, kCases[number - 1]);
}

}  // namespace

TSelfTestOutcome RunProjectionSelfTest(const TSelfTestHook& beforeCheck) {
  TSelfTestOutcome outcome;
  int check = 0;
  if (!CheckReference(UTMReference(), 1, beforeCheck)) check = 1;
  else if (!CheckReference(GaussReference(), 2, beforeCheck)) check = 2;
  else if (!CheckTestRow(false, 3, beforeCheck)) check = 3;
  else if (!CheckTestRow(true, 4, beforeCheck)) check = 4;
  else if (!CheckFarFromTheCentralMeridian(UTMReference(), 5, beforeCheck)) check = 5;
  else if (!CheckRoundTrips(GaussReference(), 6, beforeCheck)) check = 6;
  outcome.passed = check == 0;
  outcome.failedCheck = check;
  return outcome;
}

}  // namespace pelorin
