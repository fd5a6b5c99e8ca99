// The map projections other than the transverse Mercator, and the dispatch of both entry points
// on the datum's projection code: spherical (web) Mercator; Lambert conformal conic with two
// standard parallels on the ellipsoid and on the sphere; stereographic on the ellipsoid
// (conformal-latitude form) and on the sphere, in north polar, south polar, equatorial and
// oblique aspects; EPSG's oblique stereographic (method 9809), the stereographic of Gauss's
// conformal sphere (IOGP Guidance Note 7-2). The formulas are the classical closed forms (as collected by Snyder); the
// ellipsoidal inverses iterate the latitude to 1e-10 rad.
//
// EPSG's oblique stereographic (code 6) maps the ellipsoid conformally onto a sphere of radius
// R = sqrt(rho0 nu0) touching it along the parallel of origin: longitudes from the meridian of origin
// multiply by n = sqrt(1 + e^2 cos^4 phi0 / (1 - e^2)), and the sphere's latitude chi has
// sin chi = tanh(n psi + ln(c) / 2) from the isometric latitude psi = atanh(sin phi) - e atanh(e sin phi),
// the constant c putting the origin's latitude chi0 where the sphere touches. The sphere is then
// projected stereographically from its point (chi0, lambda0). IOGP's powers w = c ((1 + sin phi) /
// (1 - sin phi) ((1 - e sin phi) / (1 + e sin phi))^e)^n are the exponentials of these logarithms,
// here kept as logarithms so no quotient of large numbers loses digits near the poles.
// Its domain: a longitude more than pi / n from the meridian of origin would land on the sphere a
// whole turn over another point's place, so the forward refuses it (pdBeyondHalfTurn), and the
// point opposite the origin on the sphere has no plane point. The inverse covers the whole plane.
// An origin at a pole is refused with the row (its constant c is 0/0; code 4 is the polar form).
//
// The Lambert azimuthal equal area (code 7, EPSG method 9820) maps the ellipsoid onto the sphere of
// the same area (radius Rq = a sqrt(qP / 2)) by the authalic latitude beta, sin beta = q / qP with
// q(phi) = (1 - e^2) (sin phi / (1 - e^2 sin^2 phi) + atanh(e sin phi) / e), then projects that sphere
// azimuthally from the origin; the oblique and equatorial aspects stretch eastings by D and shrink
// northings by it so the scale along the origin's parallel is true. Polar origins take the polar
// forms rho = a sqrt(qP -+ q). The point opposite the origin maps onto the whole bounding circle of
// radius 2 Rq, so it is refused (pdOppositeOrigin), and a plane point beyond that circle has no point
// (pdBeyondAzimuthalCircle). The inverse finds the latitude from q by Newton's iteration.
//
// The Albers equal-area conic (code 8, EPSG method 9822) uses the same q: with
// m = cos phi / sqrt(1 - e^2 sin^2 phi) at the standard parallels, n = (m1^2 - m2^2) / (q2 - q1)
// (sin phi1 for equal parallels), C = m1^2 + n q1 and rho = a sqrt(C - n q) / n. Its inverse refuses
// a cone angle in the gap of the developed cone (pdBeyondHalfTurn) and a radius that would need a
// latitude beyond the poles (pdBeyondPole).
//
// Where the closed forms break down:
// - Equal standard parallels: the cone constant is the tangent-cone limit n = sin(phi1)
//   instead of 0/0. Parallels that still give a cone constant of 0 (both on the equator, or
//   symmetric about it) are refused with the row when the catalogue loads (ProjectionFault).
// - Arctangent quotients are taken as two-argument arctangents of numerator and denominator.
//   Where the quotient is defined and the denominator positive this is the one-argument
//   arctangent's value; where the denominator is 0 (a point on the line through the cone's apex
//   or the projection centre) or negative (more than a quarter turn from the central meridian in
//   the equatorial and oblique stereographic inverses) it gives the point's true longitude
//   instead of a division by zero or a result half a turn off. The cone's apex itself maps to
//   the pole with the central meridian.
// - Arcsines of a rounding-inflated argument are clamped to +-1.
// - The longitude difference of the web Mercator and the conic forward is brought into
//   (-pi, pi], so a point just across the 180 deg meridian from the central meridian projects
//   beside it, not a whole turn away.
// - The inverses refuse plane points that no point maps to (NaN and a TDomainFault): a web
//   Mercator easting beyond half the equator, a point in the gap of a developed Lambert cone.
//   Both would otherwise be read as longitudes beyond 180 deg from the central meridian, which is
//   another point's place. The stereographic plane is covered whole: every point has its point.
#include <cmath>
#include <limits>
#include <string>

#include "geodesy/datum.h"
#include "geodesy/projection_rows.h"
#include "geodesy/trig.h"
#include "support/languages.h"

namespace pelorin {
namespace {

constexpr Extended kHalfPi = kPi / 2.0L;
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kQuarterPi = kPi / 4.0L;
// Inverting the isometric or conformal latitude: the change (radians) that ends the passes.
constexpr Extended kConformalInversionTolerance = 1e-10L;
constexpr int kMaxConformalInversionPasses = 50;  // the iterations converge in a handful of passes

Extended Sign(Extended v) { return v > 0 ? 1.0L : (v < 0 ? -1.0L : 0.0L); }

Extended ClampedAsin(Extended v) { return std::asin(v > 1 ? 1.0L : (v < -1 ? -1.0L : v)); }

// ((1 - e sin phi) / (1 + e sin phi))^(e/2)
Extended EccentricityFactor(Extended sinPhi, Extended e) {
  return std::pow((1.0L - e * sinPhi) / (1.0L + e * sinPhi), e / 2.0L);
}

// Isometric-latitude function t(phi) = tan(pi/4 - phi/2) / ((1 - e sin phi) / (1 + e sin phi))^(e/2).
Extended IsometricT(Extended phi, Extended e) { return Tan(kQuarterPi - phi / 2.0L) / EccentricityFactor(Sin(phi), e); }

// Conformal latitude chi = 2 atan(tan(pi/4 + phi/2) ((1 - e sin phi) / (1 + e sin phi))^(e/2)) - pi/2.
Extended ConformalLatitude(Extended phi, Extended e) {
  return 2.0L * std::atan(Tan(kQuarterPi + phi / 2.0L) * EccentricityFactor(Sin(phi), e)) - kHalfPi;
}

// Latitude from t: phi' = pi/2 - 2 atan(t ((1 - e sin phi) / (1 + e sin phi))^(e/2)), starting at
// pi/2 - 2 atan t, until the change is at most 1e-10 rad (pass limit kMaxConformalInversionPasses).
Extended LatitudeFromT(Extended t, Extended e) {
  Extended phi = kHalfPi - 2.0L * std::atan(t);
  for (int pass = 0; pass < kMaxConformalInversionPasses; ++pass) {
    const Extended next = kHalfPi - 2.0L * std::atan(t * EccentricityFactor(Sin(phi), e));
    const bool done = std::fabs(next - phi) <= kConformalInversionTolerance;
    phi = next;
    if (done) break;
  }
  return phi;
}

// Latitude from the conformal latitude chi, starting at chi (pass limit kMaxConformalInversionPasses).
Extended LatitudeFromConformal(Extended chi, Extended e) {
  const Extended tanChi = Tan(kQuarterPi + chi / 2.0L);
  Extended phi = chi;
  for (int pass = 0; pass < kMaxConformalInversionPasses; ++pass) {
    const Extended s = Sin(phi);
    const Extended next = 2.0L * std::atan(tanChi * std::pow((1.0L + e * s) / (1.0L - e * s), e / 2.0L)) - kHalfPi;
    const bool done = std::fabs(next - phi) <= kConformalInversionTolerance;
    phi = next;
    if (done) break;
  }
  return phi;
}

// The cone angle theta = arctan(x / (rho0 - y)) of the conic inverses, as the two-argument
// arctangent taken on the side of the cone's apex (n < 0 cones open to the north).
Extended ConeAngle(Extended x, Extended dy, Extended n) {
  if (x == 0 && dy == 0) return 0;  // the apex: the pole, on the central meridian
  return n < 0 ? std::atan2(-x, -dy) : std::atan2(x, dy);
}

// The developed cone covers the angles n * (-pi, pi] about its apex: a cone angle beyond them lies
// in the gap, more than half a turn from the central meridian, where no point of the ellipsoid maps.
bool InConeGap(Extended theta, Extended n) { return std::fabs(theta) > std::fabs(n) * kPi; }

// sqrt((1 + e)^(1 + e) (1 - e)^(1 - e)), the polar stereographic constant.
Extended PolarStereographicRoot(Extended e) {
  return std::sqrt(std::pow(1.0L + e, 1.0L + e) * std::pow(1.0L - e, 1.0L - e));
}

// The constants of the Lambert cones (m and t of the ellipsoidal form stay 0 on the sphere).
TLambertConicConstants LambertEllipsoidConstants(Extended a, Extended e, Extended e2, Extended phi0, Extended phi1,
                                                 Extended phi2) {
  auto m = [e2](Extended phi) {
    const Extended s = Sin(phi);
    return Cos(phi) / std::sqrt(1.0L - e2 * s * s);
  };
  TLambertConicConstants k;
  k.m1LCCP = m(phi1);
  k.m2LCCP = m(phi2);
  k.t0LCCP = IsometricT(phi0, e);
  k.t1LCCP = IsometricT(phi1, e);
  k.t2LCCP = IsometricT(phi2, e);
  k.nLCCP = phi1 == phi2 ? Sin(phi1)  // tangent cone
                         : (std::log(k.m1LCCP) - std::log(k.m2LCCP)) / (std::log(k.t1LCCP) - std::log(k.t2LCCP));
  k.FLCCP = k.m1LCCP / (k.nLCCP * std::pow(k.t1LCCP, k.nLCCP));
  k.ro0 = a * k.FLCCP * std::pow(k.t0LCCP, k.nLCCP);
  return k;
}

TLambertConicConstants LambertSphereConstants(Extended a, Extended phi0, Extended phi1, Extended phi2) {
  TLambertConicConstants k;
  k.nLCCP = phi1 == phi2 ? Sin(phi1)  // tangent cone
                         : std::log(Cos(phi1) / Cos(phi2)) /
                               std::log(Tan(kQuarterPi + phi2 / 2.0L) / Tan(kQuarterPi + phi1 / 2.0L));
  k.FLCCP = Cos(phi1) * std::pow(Tan(kQuarterPi + phi1 / 2.0L), k.nLCCP) / k.nLCCP;
  k.ro0 = a * k.FLCCP * std::pow(1.0L / Tan(kQuarterPi + phi0 / 2.0L), k.nLCCP);
  return k;
}

// Gauss's conformal sphere of EPSG's oblique stereographic for an origin at latitude phi0.
TObliqueStereographicConstants ObliqueStereographicConstants(Extended a, Extended e, Extended e2, Extended phi0) {
  TObliqueStereographicConstants k;
  const Extended s = Sin(phi0), c = Cos(phi0);
  const Extended w = 1.0L - e2 * s * s;
  const Extended rho0 = a * (1.0L - e2) / (w * std::sqrt(w)), nu0 = a / std::sqrt(w);
  k.R = std::sqrt(rho0 * nu0);
  k.n = std::sqrt(1.0L + e2 * c * c * c * c / (1.0L - e2));
  const Extended psi0 = std::atanh(s) - e * std::atanh(e * s);
  const Extended sinChi0Uncorrected = std::tanh(k.n * psi0);
  k.c = (k.n + s) * (1.0L - sinChi0Uncorrected) / ((k.n - s) * (1.0L + sinChi0Uncorrected));
  const Extended u0 = k.n * psi0 + std::log(k.c) / 2.0L;
  k.sinChi0 = std::tanh(u0);
  k.cosChi0 = 1.0L / std::cosh(u0);
  return k;
}

// q(phi) of the equal-area projections, from sin phi; 2 sin phi on the sphere.
Extended AuthalicQ(Extended s, Extended e, Extended e2) {
  if (e == 0) return 2.0L * s;
  return (1.0L - e2) * (s / (1.0L - e2 * s * s) + std::atanh(e * s) / e);
}

// The latitude whose q is the given one (|q| <= qP), by Newton's iteration from asin(q / 2).
Extended LatitudeFromAuthalicQ(Extended q, Extended qP, Extended e, Extended e2) {
  if (q >= qP) return kHalfPi;
  if (q <= -qP) return -kHalfPi;
  if (e == 0) return std::asin(q / 2.0L);
  Extended phi = std::asin(q / 2.0L);
  for (int pass = 0; pass < kMaxConformalInversionPasses; ++pass) {
    const Extended s = Sin(phi), c = Cos(phi), w = 1.0L - e2 * s * s;
    Extended next = phi + w * w / (2.0L * c) * (q / (1.0L - e2) - s / w - std::atanh(e * s) / e);
    if (next > kHalfPi) next = kHalfPi;
    if (next < -kHalfPi) next = -kHalfPi;
    const bool done = std::fabs(next - phi) <= 1e-15L;
    phi = next;
    if (done || std::fabs(phi) == kHalfPi) break;
  }
  return phi;
}

TAzimuthalEqualAreaConstants AzimuthalEqualAreaConstants(Extended a, Extended e, Extended e2, Extended phi0Degrees) {
  TAzimuthalEqualAreaConstants k;
  k.qP = AuthalicQ(1.0L, e, e2);
  k.Rq = a * std::sqrt(k.qP / 2.0L);
  k.aspect = phi0Degrees == 90 ? 1 : (phi0Degrees == -90 ? 2 : 3);
  if (k.aspect == 3) {
    const Extended phi0 = DegToRad(phi0Degrees), s = Sin(phi0);
    k.sinBeta0 = AuthalicQ(s, e, e2) / k.qP;
    k.cosBeta0 = std::sqrt(1.0L - k.sinBeta0 * k.sinBeta0);
    k.D = a * Cos(phi0) / std::sqrt(1.0L - e2 * s * s) / (k.Rq * k.cosBeta0);
  }
  return k;
}

TAlbersConstants AlbersConstants(Extended a, Extended e, Extended e2, Extended phi0, Extended phi1, Extended phi2) {
  auto m = [e2](Extended phi) {
    const Extended s = Sin(phi);
    return Cos(phi) / std::sqrt(1.0L - e2 * s * s);
  };
  TAlbersConstants k;
  k.qP = AuthalicQ(1.0L, e, e2);
  const Extended m1 = m(phi1), m2 = m(phi2), q1 = AuthalicQ(Sin(phi1), e, e2), q2 = AuthalicQ(Sin(phi2), e, e2);
  k.n = phi1 == phi2 ? Sin(phi1) : (m1 * m1 - m2 * m2) / (q2 - q1);
  k.C = m1 * m1 + k.n * q1;
  k.rho0 = a * std::sqrt(std::fmax(0.0L, k.C - k.n * AuthalicQ(Sin(phi0), e, e2))) / k.n;
  return k;
}

// Why the formulas cannot use a cone, or empty: a cone constant of 0 (parallels missing, or
// symmetric about the equator) divides by zero; so does an origin at the cone's far pole.
std::string ConeFault(const TLambertConicConstants& k) {
  if (!std::isfinite(k.nLCCP) || k.nLCCP == 0) return "the standard parallels give a cone constant of 0";
  if (!std::isfinite(k.FLCCP) || !std::isfinite(k.ro0))
    return "the latitude of origin lies at the pole opposite the cone";
  return {};
}

}  // namespace

std::string ProjectionFault(const TEllipsoidParams& r) {
  if (!(r.a > 0) || !(r.inverse_f > 0)) return {};  // never projected (plane correction or WGS 84 transit)
  const Extended b = r.inverse_f == 1.0L ? r.a : r.a * (r.inverse_f - 1.0L) / r.inverse_f;
  const Extended e2 = (r.a * r.a - b * b) / (r.a * r.a);
  if (!(e2 >= 0 && e2 < 1)) return "the flattening gives no ellipsoid";
  const Extended e = std::sqrt(e2);
  const Extended phi0 = DegToRad(r.PP), phi1 = DegToRad(r.SP1), phi2 = DegToRad(r.SP2);
  switch (r.projection) {
    case prWebMercator: return {};
    case prLambertEllipsoid: {
      const std::string fault = ConeFault(LambertEllipsoidConstants(r.a, e, e2, phi0, phi1, phi2));
      if (fault.empty() && !(r.uC > 0)) return "the units coefficient is 0 or below";
      return fault;
    }
    case prLambertSphere: return ConeFault(LambertSphereConstants(r.a, phi0, phi1, phi2));
    case prAlbersEqualArea: {
      const TAlbersConstants k = AlbersConstants(r.a, e, e2, phi0, phi1, phi2);
      if (!std::isfinite(k.n) || k.n == 0 || !std::isfinite(k.rho0))
        return "the standard parallels give a cone constant of 0";
      return {};
    }
    case prLambertAzimuthalEqualArea: {
      const TAzimuthalEqualAreaConstants k = AzimuthalEqualAreaConstants(r.a, e, e2, r.PP);
      if (!std::isfinite(k.Rq) || !std::isfinite(k.D) || !(k.D > 0))
        return "the azimuthal equal area's origin gives no projection";
      return {};
    }
    case prObliqueStereographic: {
      if (!(r.Scale > 0)) return "the scale is 0 or below";
      if (!(std::fabs(r.PP) < 90)) return "the oblique stereographic has its origin at a pole";
      const TObliqueStereographicConstants k = ObliqueStereographicConstants(r.a, e, e2, phi0);
      if (!std::isfinite(k.R) || !std::isfinite(k.c) || !(k.c > 0) || !std::isfinite(k.sinChi0))
        return "the oblique stereographic's conformal sphere cannot be formed";
      return {};
    }
    default:  // transverse Mercator and the stereographic projections divide by the scale
      if (!(r.Scale > 0)) return "the scale is 0 or below";
      return {};
  }
}

std::string DomainFaultText(TDomainFault fault) {
  switch (fault) {
    case pdBeyondPole: return TranslateText("latitude beyond 90°~широта за пределами 90°~~широта за межами 90°");
    case pdBeyondQuarterTurn:
      return TranslateText("more than 90° from the central meridian~дальше 90° от осевого меридиана~~"
                           "далі 90° від осьового меридіана");
    case pdBeyondHalfTurn:
      return TranslateText("more than 180° from the central meridian~дальше 180° от осевого меридиана~~"
                           "далі 180° від осьового меридіана");
    case pdNegativeZone:
      return TranslateText("a negative zone in the easting~отрицательный номер зоны в координате Y~~"
                           "від'ємний номер зони в координаті Y");
    case pdForeignZone:
      return TranslateText("a zone the datum does not have in the easting~в координате Y номер зоны, которой нет "
                           "у датума~~у координаті Y номер зони, якої немає в датума");
    case pdBeyondSeries:
      return TranslateText(
          "beyond the reach of the transverse Mercator series~за пределами применимости рядов "
          "поперечной проекции Меркатора~~за межами застосовності рядів поперечної проекції Меркатора");
    case pdOppositeOrigin:
      return TranslateText("at the point opposite the projection's origin~в точке, противоположной началу "
                           "проекции~~у точці, протилежній початку проекції");
    case pdBeyondAzimuthalCircle:
      return TranslateText("beyond the circle the projection maps the whole ellipsoid into~за пределами круга, в "
                           "который проекция отображает весь эллипсоид~~за межами кола, у яке проекція відображає "
                           "весь еліпсоїд");
    default: return {};
  }
}

TNorthEast TEllipsoid::GeodesiaToGauss(const TLonLat& p, int NZone, TDomainFault& fault) const {
  fault = pdInside;
  switch (projection_) {
    case prWebMercator: return WebMercatorForward(p);
    case prLambertEllipsoid: return LambertEllipsoidForward(p);
    case prLambertSphere: return LambertSphereForward(p);
    case prStereographicEllipsoid: return StereographicEllipsoidForward(p);
    case prStereographicSphere: return StereographicSphereForward(p);
    case prObliqueStereographic: return ObliqueStereographicForward(p, fault);
    case prLambertAzimuthalEqualArea: return AzimuthalEqualAreaForward(p, fault);
    case prAlbersEqualArea: return AlbersForward(p);
    case prTransverseMercatorSouth: return TransverseMercatorSouthForward(p, fault);
    default: return TransverseMercatorForward(p, NZone, fault);
  }
}

TNorthEast TEllipsoid::GeodesiaToGauss(const TLonLat& p, int NZone) const {
  TDomainFault fault;
  return GeodesiaToGauss(p, NZone, fault);
}

TLonLat TEllipsoid::GaussToGeodesia(const TNorthEast& p, int NZone, TDomainFault& fault) const {
  fault = pdInside;
  switch (projection_) {
    case prWebMercator: return WebMercatorInverse(p, fault);
    case prLambertEllipsoid: return LambertEllipsoidInverse(p, fault);
    case prLambertSphere: return LambertSphereInverse(p, fault);
    case prStereographicEllipsoid: return StereographicEllipsoidInverse(p);
    case prStereographicSphere: return StereographicSphereInverse(p);
    case prObliqueStereographic: return ObliqueStereographicInverse(p);
    case prLambertAzimuthalEqualArea: return AzimuthalEqualAreaInverse(p, fault);
    case prAlbersEqualArea: return AlbersInverse(p, fault);
    case prTransverseMercatorSouth: return TransverseMercatorSouthInverse(p, fault);
    default: return TransverseMercatorInverse(p, NZone, fault);
  }
}

TLonLat TEllipsoid::GaussToGeodesia(const TNorthEast& p, int NZone) const {
  TDomainFault fault;
  return GaussToGeodesia(p, NZone, fault);
}

void TEllipsoid::ComputeConicAndStereographicConstants() {
  const Extended phi1 = org_.SP1R, phi2 = org_.SP2R, phi0 = org_.PrimeParallelR;
  if (projection() == prLambertEllipsoid || projection() == prLambertSphere) {
    lcc_ = projection() == prLambertEllipsoid ? LambertEllipsoidConstants(a(), ell_.e, ell_.e2, phi0, phi1, phi2)
                                              : LambertSphereConstants(a(), phi0, phi1, phi2);
  } else if (projection() == prStereographicEllipsoid) {
    sgp_.SinB0 = Sin(org_.B0R);
    sgp_.Xi0R = ConformalLatitude(org_.B0R, ell_.e);
    sgp_.m0SGP = Cos(org_.B0R) / std::sqrt(1.0L - ell_.e2 * sgp_.SinB0 * sgp_.SinB0);
  } else if (projection() == prObliqueStereographic) {
    osg_ = ObliqueStereographicConstants(a(), ell_.e, ell_.e2, org_.B0R);
  } else if (projection() == prLambertAzimuthalEqualArea) {
    laea_ = AzimuthalEqualAreaConstants(a(), ell_.e, ell_.e2, org_.B0);
  } else if (projection() == prAlbersEqualArea) {
    aea_ = AlbersConstants(a(), ell_.e, ell_.e2, phi0, phi1, phi2);
  }
}

// --- code 1: Mercator on the sphere of radius a (web map form) ------------------------------

TNorthEast TEllipsoid::WebMercatorForward(const TLonLat& p) const {
  return {a() * std::log(Tan(kQuarterPi + p.Lat / 2.0L)), a() * WrapLongitude(p.Lon - org_.PrimeMeridianR), p.H};
}

TLonLat TEllipsoid::WebMercatorInverse(const TNorthEast& p, TDomainFault& fault) const {
  const Extended dL = p.East / a();
  if (std::fabs(dL) > kPi) {  // beyond half the equator from the central meridian: no point's easting
    fault = pdBeyondHalfTurn;
    return {kNaN, kNaN, p.H};
  }
  return {dL + org_.PrimeMeridianR, 2.0L * std::atan(std::exp(p.North / a())) - kHalfPi, p.H};
}

// --- code 2: Lambert conformal conic, ellipsoid; offsets in grid units of unitsCoeff metres ----

TNorthEast TEllipsoid::LambertEllipsoidForward(const TLonLat& p) const {
  const Extended theta = lcc_.nLCCP * WrapLongitude(p.Lon - org_.MeridianOriginR);
  const Extended rho = a() * lcc_.FLCCP * std::pow(IsometricT(p.Lat, ell_.e), lcc_.nLCCP);
  return {FalseNorthing() + (lcc_.ro0 - rho * Cos(theta)) / unitsCoeff(),
          FalseEasting() + rho * Sin(theta) / unitsCoeff(), p.H};
}

TLonLat TEllipsoid::LambertEllipsoidInverse(const TNorthEast& p, TDomainFault& fault) const {
  const Extended y = (p.North - FalseNorthing()) * unitsCoeff();
  const Extended x = (p.East - FalseEasting()) * unitsCoeff();
  const Extended dy = lcc_.ro0 - y;
  const Extended theta = ConeAngle(x, dy, lcc_.nLCCP);
  if (InConeGap(theta, lcc_.nLCCP)) {
    fault = pdBeyondHalfTurn;
    return {kNaN, kNaN, p.H};
  }
  const Extended rho = Sign(lcc_.nLCCP) * std::sqrt(x * x + dy * dy);
  const Extended t = std::pow(rho / a() / lcc_.FLCCP, 1.0L / lcc_.nLCCP);
  return {theta / lcc_.nLCCP + org_.MeridianOriginR, LatitudeFromT(t, ell_.e), p.H};
}

// --- code 3: Lambert conformal conic, sphere of radius a (no units coefficient) ------------

TNorthEast TEllipsoid::LambertSphereForward(const TLonLat& p) const {
  const Extended theta = lcc_.nLCCP * WrapLongitude(p.Lon - org_.MeridianOriginR);
  const Extended rho = a() * lcc_.FLCCP * std::pow(1.0L / Tan(kQuarterPi + p.Lat / 2.0L), lcc_.nLCCP);
  return {FalseNorthing() + lcc_.ro0 - rho * Cos(theta), FalseEasting() + rho * Sin(theta), p.H};
}

TLonLat TEllipsoid::LambertSphereInverse(const TNorthEast& p, TDomainFault& fault) const {
  const Extended y = p.North - FalseNorthing(), x = p.East - FalseEasting();
  const Extended dy = lcc_.ro0 - y;
  const Extended theta = ConeAngle(x, dy, lcc_.nLCCP);
  if (InConeGap(theta, lcc_.nLCCP)) {
    fault = pdBeyondHalfTurn;
    return {kNaN, kNaN, p.H};
  }
  const Extended rho = Sign(lcc_.nLCCP) * std::sqrt(x * x + dy * dy) / a();
  const Extended L = theta / lcc_.nLCCP + org_.MeridianOriginR;
  // rho = 0 (the apex) gives an infinite quotient and so the pole of the cone's side.
  const Extended B = 2.0L * std::atan(std::pow(lcc_.FLCCP / rho, 1.0L / lcc_.nLCCP)) - kHalfPi;
  return {L, B, p.H};
}

// --- code 4: stereographic on the ellipsoid ------------------------------------------------

TNorthEast TEllipsoid::StereographicEllipsoidForward(const TLonLat& p) const {
  Extended L = p.Lon, B = p.Lat, lambda0 = org_.L0R;
  if (sgp_.varSGPES == 2) {  // south polar: the north polar formulas on the mirrored point
    L = -L;
    B = -B;
    lambda0 = -org_.L0R;
  }
  const Extended dl = L - lambda0;
  Extended x = 0, y = 0;
  if (sgp_.varSGPES == 1 || sgp_.varSGPES == 2) {
    const Extended rho = 2.0L * a() * org_.k0 * IsometricT(B, ell_.e) / PolarStereographicRoot(ell_.e);
    x = rho * Sin(dl);
    y = -rho * Cos(dl);
    if (sgp_.varSGPES == 2) {
      x = -x;
      y = -y;
    }
  } else {
    const Extended chi = ConformalLatitude(B, ell_.e);
    const Extended sinChi = Sin(chi), cosChi = Cos(chi);
    if (sgp_.varSGPES == 3) {
      const Extended A = 2.0L * a() * org_.k0 / (1.0L + cosChi * Cos(dl));
      x = A * cosChi * Sin(dl);
      y = A * sinChi;
    } else {
      const Extended sinChi1 = Sin(sgp_.Xi0R), cosChi1 = Cos(sgp_.Xi0R);
      const Extended A =
          2.0L * a() * org_.k0 * sgp_.m0SGP / (cosChi1 * (1.0L + sinChi1 * sinChi + cosChi1 * cosChi * Cos(dl)));
      x = A * cosChi * Sin(dl);
      y = A * (cosChi1 * sinChi - sinChi1 * cosChi * Cos(dl));
    }
  }
  return {FalseNorthing() + y, FalseEasting() + x, p.H};
}

TLonLat TEllipsoid::StereographicEllipsoidInverse(const TNorthEast& p) const {
  const Extended x = p.East - FalseEasting(), y = p.North - FalseNorthing();
  const Extended rho = std::sqrt(x * x + y * y);
  if (rho == 0) return {org_.L0R, org_.B0R, p.H};
  if (sgp_.varSGPES == 1 || sgp_.varSGPES == 2) {
    const Extended t = rho * PolarStereographicRoot(ell_.e) / (2.0L * a() * org_.k0);
    const Extended phi = LatitudeFromT(t, ell_.e);
    if (sgp_.varSGPES == 1) return {WrapLongitude(org_.L0R + std::atan2(x, -y)), phi, p.H};
    // South polar: the north polar inverse of the mirrored point, mirrored back; its longitude
    // -(-org_.L0R + atan2(-x, y)) is org_.L0R + atan2(x, y).
    return {WrapLongitude(org_.L0R + std::atan2(x, y)), -phi, p.H};
  }
  const Extended sinChi1 = Sin(sgp_.Xi0R), cosChi1 = Cos(sgp_.Xi0R);
  const Extended ce = 2.0L * std::atan(rho * cosChi1 / (2.0L * a() * org_.k0 * sgp_.m0SGP));
  const Extended sinCe = Sin(ce), cosCe = Cos(ce);
  const Extended chi = ClampedAsin(cosCe * sinChi1 + y * sinCe * cosChi1 / rho);
  const Extended L = org_.L0R + std::atan2(x * sinCe, rho * cosChi1 * cosCe - y * sinChi1 * sinCe);
  return {L, LatitudeFromConformal(chi, ell_.e), p.H};
}

// --- code 5: stereographic on the sphere of radius a ---------------------------------------

TNorthEast TEllipsoid::StereographicSphereForward(const TLonLat& p) const {
  const Extended B = p.Lat, dl = p.Lon - org_.L0R;
  switch (sgp_.varSGPES) {
    case 1: {
      const Extended rho = 2.0L * a() * org_.k0 * Tan(kQuarterPi - B / 2.0L);
      return {FalseNorthing() - rho * Cos(dl), FalseEasting() + rho * Sin(dl), p.H};
    }
    case 2: {
      const Extended rho = 2.0L * a() * org_.k0 * Tan(kQuarterPi + B / 2.0L);
      return {FalseNorthing() + rho * Cos(dl), FalseEasting() + rho * Sin(dl), p.H};
    }
    case 3: {
      const Extended k = 2.0L * org_.k0 / (1.0L + Cos(B) * Cos(dl));
      return {FalseNorthing() + a() * k * Sin(B), FalseEasting() + a() * k * Cos(B) * Sin(dl), p.H};
    }
    default: {
      const Extended sinPhi1 = Sin(org_.B0R), cosPhi1 = Cos(org_.B0R);
      const Extended k = 2.0L * org_.k0 / (1.0L + sinPhi1 * Sin(B) + cosPhi1 * Cos(B) * Cos(dl));
      return {FalseNorthing() + a() * k * (cosPhi1 * Sin(B) - sinPhi1 * Cos(B) * Cos(dl)),
              FalseEasting() + a() * k * Cos(B) * Sin(dl), p.H};
    }
  }
}

TLonLat TEllipsoid::StereographicSphereInverse(const TNorthEast& p) const {
  const Extended x = p.East - FalseEasting(), y = p.North - FalseNorthing();
  const Extended rho = std::sqrt(x * x + y * y);
  if (rho == 0) return {org_.L0R, org_.B0R, p.H};
  const Extended sinPhi1 = Sin(org_.B0R), cosPhi1 = Cos(org_.B0R);
  const Extended cAngle = 2.0L * std::atan(rho / (2.0L * a() * org_.k0));
  const Extended sinC = Sin(cAngle), cosC = Cos(cAngle);
  const Extended B = ClampedAsin(cosC * sinPhi1 + y * sinC * cosPhi1 / rho);
  Extended L;
  if (sgp_.varSGPES == 1) L = WrapLongitude(org_.L0R + std::atan2(x, -y));
  else if (sgp_.varSGPES == 2) L = WrapLongitude(org_.L0R + std::atan2(x, y));
  else L = org_.L0R + std::atan2(x * sinC, rho * cosPhi1 * cosC - y * sinPhi1 * sinC);
  return {L, B, p.H};
}

// --- code 6: EPSG's oblique stereographic, through the conformal sphere ----------------------

TNorthEast TEllipsoid::ObliqueStereographicForward(const TLonLat& p, TDomainFault& fault) const {
  const Extended dL = osg_.n * WrapLongitude(p.Lon - org_.L0R);
  const Extended sinPhi = Sin(p.Lat);
  // Latitude on the sphere: sin chi = tanh u, cos chi = 1 / cosh u (u is infinite at a pole).
  const Extended u = osg_.n * (std::atanh(sinPhi) - ell_.e * std::atanh(ell_.e * sinPhi)) + std::log(osg_.c) / 2.0L;
  const Extended sinChi = std::tanh(u), cosChi = 1.0L / std::cosh(u);
  const Extended cosDL = Cos(dL);
  const Extended B = 1.0L + sinChi * osg_.sinChi0 + cosChi * osg_.cosChi0 * cosDL;
  if (std::isnan(u)) return {kNaN, kNaN, p.H};  // a latitude beyond 90 deg
  if (std::fabs(dL) > kPi || !(B > 0)) {        // a whole turn over, or the point opposite the origin
    fault = pdBeyondHalfTurn;
    return {kNaN, kNaN, p.H};
  }
  const Extended twoRk = 2.0L * osg_.R * org_.k0;
  return {FalseNorthing() + twoRk * (sinChi * osg_.cosChi0 - cosChi * osg_.sinChi0 * cosDL) / B,
          FalseEasting() + twoRk * cosChi * Sin(dL) / B, p.H};
}

TLonLat TEllipsoid::ObliqueStereographicInverse(const TNorthEast& p) const {
  const Extended x = p.East - FalseEasting(), y = p.North - FalseNorthing();
  const Extended rho = std::sqrt(x * x + y * y);
  if (rho == 0) return {org_.L0R, org_.B0R, p.H};
  const Extended ce = 2.0L * std::atan(rho / (2.0L * osg_.R * org_.k0));
  const Extended sinCe = Sin(ce), cosCe = Cos(ce);
  const Extended sinChi = cosCe * osg_.sinChi0 + y * sinCe * osg_.cosChi0 / rho;
  const Extended dL = std::atan2(x * sinCe, rho * osg_.cosChi0 * cosCe - y * osg_.sinChi0 * sinCe);
  // The isometric latitude of the point, then the latitude: tan phi = sinh(psi + e atanh(e sin phi)).
  const Extended clamped = sinChi > 1 ? 1.0L : (sinChi < -1 ? -1.0L : sinChi);
  const Extended psi = (std::atanh(clamped) - std::log(osg_.c) / 2.0L) / osg_.n;
  Extended phi = std::atan(std::sinh(psi));
  for (int pass = 0; pass < kMaxConformalInversionPasses; ++pass) {
    const Extended next = std::atan(std::sinh(psi + ell_.e * std::atanh(ell_.e * Sin(phi))));
    const bool done = std::fabs(next - phi) <= 1e-15L;
    phi = next;
    if (done) break;
  }
  return {org_.L0R + dL / osg_.n, phi, p.H};
}

// --- code 7: Lambert azimuthal equal area on the ellipsoid ---------------------------------

TNorthEast TEllipsoid::AzimuthalEqualAreaForward(const TLonLat& p, TDomainFault& fault) const {
  if (!(std::fabs(p.Lat) <= kHalfPi)) return {kNaN, kNaN, p.H};  // a latitude beyond 90 deg
  const Extended dL = WrapLongitude(p.Lon - org_.L0R);
  const Extended q = AuthalicQ(Sin(p.Lat), ell_.e, ell_.e2);
  const Extended sinDL = Sin(dL), cosDL = Cos(dL);
  if (laea_.aspect == 1 || laea_.aspect == 2) {
    const bool north = laea_.aspect == 1;
    const Extended fromPole = north ? laea_.qP - q : laea_.qP + q;
    if (!(fromPole < 2.0L * laea_.qP)) {  // the other pole
      fault = pdOppositeOrigin;
      return {kNaN, kNaN, p.H};
    }
    const Extended rho = a() * std::sqrt(fromPole > 0 ? fromPole : 0.0L);
    return {FalseNorthing() + (north ? -rho : rho) * cosDL, FalseEasting() + rho * sinDL, p.H};
  }
  const Extended sinBeta = std::fmin(1.0L, std::fmax(-1.0L, q / laea_.qP));
  const Extended cosBeta = std::sqrt(1.0L - sinBeta * sinBeta);
  const Extended denominator = 1.0L + laea_.sinBeta0 * sinBeta + laea_.cosBeta0 * cosBeta * cosDL;
  if (!(denominator > 0)) {
    fault = pdOppositeOrigin;
    return {kNaN, kNaN, p.H};
  }
  const Extended B = laea_.Rq * std::sqrt(2.0L / denominator);
  return {FalseNorthing() + B / laea_.D * (laea_.cosBeta0 * sinBeta - laea_.sinBeta0 * cosBeta * cosDL),
          FalseEasting() + B * laea_.D * cosBeta * sinDL, p.H};
}

TLonLat TEllipsoid::AzimuthalEqualAreaInverse(const TNorthEast& p, TDomainFault& fault) const {
  const Extended x = p.East - FalseEasting(), y = p.North - FalseNorthing();
  if (laea_.aspect == 1 || laea_.aspect == 2) {
    const bool north = laea_.aspect == 1;
    const Extended rho = std::sqrt(x * x + y * y);
    if (rho > 2.0L * laea_.Rq) {
      fault = pdBeyondAzimuthalCircle;
      return {kNaN, kNaN, p.H};
    }
    const Extended fromPole = rho * rho / (a() * a());
    const Extended q = north ? laea_.qP - fromPole : fromPole - laea_.qP;
    const Extended L = rho == 0 ? org_.L0R : org_.L0R + (north ? std::atan2(x, -y) : std::atan2(x, y));
    return {WrapLongitude(L), LatitudeFromAuthalicQ(q, laea_.qP, ell_.e, ell_.e2), p.H};
  }
  const Extended rho = std::sqrt(x * x / (laea_.D * laea_.D) + laea_.D * laea_.D * y * y);
  if (rho > 2.0L * laea_.Rq) {
    fault = pdBeyondAzimuthalCircle;
    return {kNaN, kNaN, p.H};
  }
  if (rho == 0) return {org_.L0R, org_.B0R, p.H};
  const Extended C = 2.0L * ClampedAsin(rho / (2.0L * laea_.Rq));
  const Extended sinC = Sin(C), cosC = Cos(C);
  const Extended sinBeta = cosC * laea_.sinBeta0 + laea_.D * y * sinC * laea_.cosBeta0 / rho;
  const Extended dL =
      std::atan2(x * sinC, laea_.D * rho * laea_.cosBeta0 * cosC - laea_.D * laea_.D * y * laea_.sinBeta0 * sinC);
  const Extended q = laea_.qP * std::fmin(1.0L, std::fmax(-1.0L, sinBeta));
  return {WrapLongitude(org_.L0R + dL), LatitudeFromAuthalicQ(q, laea_.qP, ell_.e, ell_.e2), p.H};
}

// --- code 8: Albers equal-area conic on the ellipsoid ------------------------------------

TNorthEast TEllipsoid::AlbersForward(const TLonLat& p) const {
  if (!(std::fabs(p.Lat) <= kHalfPi)) return {kNaN, kNaN, p.H};  // a latitude beyond 90 deg
  const Extended theta = aea_.n * WrapLongitude(p.Lon - org_.L0R);
  const Extended q = AuthalicQ(Sin(p.Lat), ell_.e, ell_.e2);
  const Extended rho = a() * std::sqrt(std::fmax(0.0L, aea_.C - aea_.n * q)) / aea_.n;
  return {FalseNorthing() + aea_.rho0 - rho * Cos(theta), FalseEasting() + rho * Sin(theta), p.H};
}

TLonLat TEllipsoid::AlbersInverse(const TNorthEast& p, TDomainFault& fault) const {
  const Extended x = p.East - FalseEasting(), dy = aea_.rho0 - (p.North - FalseNorthing());
  const Extended theta = ConeAngle(x, dy, aea_.n);
  if (InConeGap(theta, aea_.n)) {
    fault = pdBeyondHalfTurn;
    return {kNaN, kNaN, p.H};
  }
  const Extended rho = std::sqrt(x * x + dy * dy);
  const Extended q = (aea_.C - rho * rho * aea_.n * aea_.n / (a() * a())) / aea_.n;
  if (std::fabs(q) > aea_.qP * (1.0L + 1e-15L)) {
    fault = pdBeyondPole;
    return {kNaN, kNaN, p.H};
  }
  return {org_.L0R + theta / aea_.n, LatitudeFromAuthalicQ(q, aea_.qP, ell_.e, ell_.e2), p.H};
}

}  // namespace pelorin
