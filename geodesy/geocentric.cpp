// Geocentric (earth-centred, earth-fixed) coordinates and seven-parameter Helmert shifts through
// WGS 84. The latitude of a geocentric point is found by the classical fixed-point iteration on
// tan B = (Z + N e^2 sin B) / p; the Helmert sets use the coordinate-frame convention with the
// small-angle rotation matrix, and the reverse shift is the exact inverse of the forward one.
//
// Edge cases:
// - A point on the polar axis (p = 0), where the latitude iteration would divide by zero, gives
//   B = +-90 deg (the sign of Z; the centre gives +90), H = |Z| - b and L = 0.
// - The zone of the longitude is taken from the arctangent's value as it is (-180..180 deg);
//   the half-turn reduction would put the 180 deg meridian into the zone of Greenwich.
// - The WGS 84 side of a shift is the UTM reference's ellipsoid; before the reference exists
//   (a datum object used outside start-up) the built-in WGS 84 row's ellipsoid stands in. The
//   WGS 84 side records no zone anywhere: nothing downstream reads it.
// - ChangeHelmertCoeffs reports a set whose transformations are not finite as a failure and
//   keeps the previous transformations.
#include "geodesy/geocentric.h"

#include <cmath>

#include "geodesy/datum.h"
#include "geodesy/trig.h"

namespace pelorin {
namespace {

// The geodetic latitude of a geocentric point: the change of latitude (radians) that ends the passes.
constexpr Extended kGeodeticLatitudeTolerance = 1e-12L;
constexpr int kMaxGeodeticLatitudePasses = 11;

struct TEllipsoidShape {
  Extended a, e2, b;
};

// WGS 84's axes, derived as SetCurrent derives a datum's (the UTM reference holds the same numbers).
TEllipsoidShape Wgs84ShapeOfRow() {
  const TEllipsoidParams row = BuiltInUTMRow();
  const Extended b = row.a * (row.inverse_f - 1.0L) / row.inverse_f;
  return {row.a, (row.a * row.a - b * b) / (row.a * row.a), b};
}
const TEllipsoidShape& Wgs84Shape() {
  static const TEllipsoidShape shape = Wgs84ShapeOfRow();
  return shape;
}

bool IsFinite(const THelmertTransform& t) {
  bool finite = std::isfinite(t.SS.X) && std::isfinite(t.SS.Y) && std::isfinite(t.SS.Z) && std::isfinite(t.Scale);
  for (Extended v : t.HM) finite = finite && std::isfinite(v);
  return finite;
}

}  // namespace

THelmertTransform HelmertTransformFromCoeffs(const THelmertCoeffs& hc) {
  THelmertTransform t;
  t.SS = {hc.DX, hc.DY, hc.DZ};
  t.Scale = hc.Scale;
  // Coordinate frame: the rotation acts on the frame, so +RZ turns a point's X toward +Y.
  // (The position-vector convention would have the transposed signs.)
  t.HM = {1.0L, hc.RZ, -hc.RY, -hc.RZ, 1.0L, hc.RX, hc.RY, -hc.RX, 1.0L};
  return t;
}

THelmertTransform InverseHelmertTransform(const THelmertCoeffs& hc) {
  const Extended rx = hc.RX, ry = hc.RY, rz = hc.RZ;
  const Extended g = 1.0L + rx * rx + ry * ry + rz * rz;
  THelmertTransform t;
  t.Scale = -hc.Scale / (1.0L + hc.Scale);
  // (I + K)^-1 = (I - K + w w^T) / (1 + |w|^2) for the antisymmetric part K of the forward matrix.
  t.HM = {(1.0L + rx * rx) / g, (rx * ry - rz) / g, (rx * rz + ry) / g, (rx * ry + rz) / g,  (1.0L + ry * ry) / g,
          (ry * rz - rx) / g,   (rx * rz - ry) / g, (ry * rz + rx) / g, (1.0L + rz * rz) / g};
  const Extended k = -(1.0L + t.Scale);
  t.SS = {k * (t.HM[0] * hc.DX + t.HM[1] * hc.DY + t.HM[2] * hc.DZ),
          k * (t.HM[3] * hc.DX + t.HM[4] * hc.DY + t.HM[5] * hc.DZ),
          k * (t.HM[6] * hc.DX + t.HM[7] * hc.DY + t.HM[8] * hc.DZ)};
  return t;
}

T3D ApplyHelmertTransform(const T3D& p, const THelmertTransform& t) {
  const Extended m = 1.0L + t.Scale;
  return {m * (t.HM[0] * p.X + t.HM[1] * p.Y + t.HM[2] * p.Z) + t.SS.X,
          m * (t.HM[3] * p.X + t.HM[4] * p.Y + t.HM[5] * p.Z) + t.SS.Y,
          m * (t.HM[6] * p.X + t.HM[7] * p.Y + t.HM[8] * p.Z) + t.SS.Z};
}

T3D GeodeticToGeocentric(const TLonLat& p, Extended a, Extended e2) {
  const Extended L = p.Lon, B = p.Lat, H = p.H;
  Extended sinB, cosB, sinL, cosL;
  SinCos(B, sinB, cosB);
  SinCos(L, sinL, cosL);
  const Extended N = a / std::sqrt(1.0L - e2 * sinB * sinB);
  return {(N + H) * cosB * cosL, (N + H) * cosB * sinL, (N * (1.0L - e2) + H) * sinB};
}

TLonLat GeocentricToGeodetic(const T3D& p, Extended a, Extended e2, Extended b) {
  const Extended X = p.X, Y = p.Y, Z = p.Z;
  const Extended rho = std::sqrt(X * X + Y * Y);
  if (rho == 0) return {0, Z < 0 ? -kPi / 2.0L : kPi / 2.0L, std::fabs(Z) - b};
  // B = atan((N(B) e2 sin B + Z) / rho) with N(B) = a / sqrt(1 - e2 sin^2 B). The sine of the next
  // pass comes from the tangent just computed (sin = t / sqrt(1 + t^2)), which saves a sine per pass.
  // In terms of t = tan B: N e2 sin B = a e2 t / sqrt(1 + (1 - e2) t^2), so a pass costs one square
  // root. The change of B between passes is atan(t) - atan(t') = atan((t - t') / (1 + t t')),
  // whose argument is tiny near convergence, so the test needs no arctangent either.
  const Extended invRho = 1.0L / rho, oneMinusE2 = 1.0L - e2;
  Extended t = Z * invRho;  // tangent of the geocentric latitude, the start value
  for (int pass = 0; pass < kMaxGeodeticLatitudePasses; ++pass) {
    const Extended previous = t;
    t = (a * e2 * t / std::sqrt(1.0L + oneMinusE2 * t * t) + Z) * invRho;
    if (std::fabs(t - previous) < kGeodeticLatitudeTolerance * std::fabs(1.0L + t * previous)) break;
  }
  const Extended B = Atan2(t, 1.0L);
  const Extended c = 1.0L / std::sqrt(1.0L + t * t);  // cos B, positive for |B| < pi/2
  const Extended s = t * c;
  const Extended N = a / std::sqrt(1.0L - e2 * s * s);
  return {Atan2(Y, X), B, rho / c - N};
}

T3D TEllipsoid::GeodesiaToCenter(const TLonLat& p) const { return GeodeticToGeocentric(p, a(), ell_.e2); }

TLonLat TEllipsoid::CenterToGeodesia(const T3D& p, int& NZ) const {
  const TLonLat r = GeocentricToGeodetic(p, a(), ell_.e2, ell_.b);
  NZ = ZoneFromDegreesPM180(RadToDeg(r.Lon));
  return r;
}

T3D TEllipsoid::GaussToCenter(const TNorthEast& p, int NZone) const {
  return GeodesiaToCenter(GaussToGeodesia(p, NZone));
}

TLonLat TEllipsoid::ApplyDirectHelmert(const TLonLat& p) const { return ApplyDirectHelmert(p, fDH); }

TLonLat TEllipsoid::ApplyBackHelmert(const TLonLat& p) const { return ApplyBackHelmert(p, fBH); }

TLonLat TEllipsoid::ApplyDirectHelmert(const TLonLat& p, const THelmertTransform& fromWGS84) const {
  const TEllipsoidShape& wgs = Wgs84Shape();
  T3D q = GeodeticToGeocentric(p, wgs.a, wgs.e2);
  q = ApplyHelmertTransform(q, fromWGS84);
  TLonLat r = GeocentricToGeodetic(q, a(), ell_.e2, ell_.b);
  if (KeepZ()) r.H = p.H;
  return r;
}

TLonLat TEllipsoid::ApplyBackHelmert(const TLonLat& p, const THelmertTransform& toWGS84) const {
  const TEllipsoidShape& wgs = Wgs84Shape();
  T3D q = ApplyHelmertTransform(GeodesiaToCenter(p), toWGS84);
  TLonLat r = GeocentricToGeodetic(q, wgs.a, wgs.e2, wgs.b);
  if (KeepZ()) r.H = p.H;
  return r;
}

bool HelmertTransformsFromFileUnits(const THelmertCoeffs& fileUnits, THelmertTransform& toWGS84,
                                    THelmertTransform& fromWGS84) {
  THelmertCoeffs hc = fileUnits;
  hc.RX = ArcSecToRad(hc.RX);
  hc.RY = ArcSecToRad(hc.RY);
  hc.RZ = ArcSecToRad(hc.RZ);
  hc.Scale = hc.Scale / 1000000.0L;
  const THelmertTransform to = HelmertTransformFromCoeffs(hc);
  const THelmertTransform from = InverseHelmertTransform(hc);
  if (!IsFinite(to) || !IsFinite(from)) return false;
  toWGS84 = to;
  fromWGS84 = from;
  return true;
}

bool TEllipsoid::ChangeHelmertCoeffs(const THelmertCoeffs& fileUnits) {
  return HelmertTransformsFromFileUnits(fileUnits, fBH, fDH);
}

}  // namespace pelorin
