// Transverse Mercator by Krüger's series in the third flattening n = (a - b) / (a + b), to the
// eighth power of n, after Karney's extension of the method ("Transverse Mercator with an accuracy
// of a few nanometers", J. Geodesy 85, 2011). The geodetic latitude becomes the conformal latitude
// (a sine series in n); the sphere's exact transverse Mercator of the conformal latitude gives the
// Gauss-Schreiber coordinates; a complex sine series (Krüger's alpha) takes them to the transverse
// Mercator, its conformal map of the rectifying latitude. The inverse runs the same way back
// (Krüger's beta, then the conformal latitude's inverse series). Every series is summed by
// Clenshaw's recurrence; their coefficients (geodesy/krueger_series.h) are worked out once per
// datum selection. On a sphere n = 0: the series vanish and the formulas are the sphere's exact
// ones. Zones follow the datum's zone numbering; the zone number may sit in the easting's millions.
//
// Krüger's method is carried to the eighth order in n here, in extended precision. The maximum
// error is 8 nm (8 nanometres, the reference's own accuracy), ground distance, for all positions
// within 35 deg of the central meridian, both ways; 25 nm within 60 deg; it passes 0.1 mm at about
// 70.8 deg (kSeriesReachDegrees is 70 deg, beyond which a run says so), 1 mm at 73 deg and stays
// within 4 mm for the points kept beyond (measured against GeographicLib's exact TransverseMercatorProj on Krassovsky, WGS 84,
// GRS 80 and Bessel, every 0.25 deg of latitude and of longitude; the inverse is within 0.01 mm
// wherever an answer is kept). There is a singularity in the projection at latitude 0 and
// (1 - e) 90 deg from the central meridian (about 82.6 deg on WGS 84), e the eccentricity; near it
// the series cease to converge and their results are garbage: beyond kSeriesReachDegrees an answer
// that the other direction's series does not bring back within 1 mm is refused, which keeps every
// point of the equator's neighbourhood beyond about 74 deg out. The series hold for Earth-like
// flattening: a row with an inverse flattening below 30 (other than the sphere's 1) projects no
// point (kLargestThirdFlattening). More than 90 deg from the central meridian there is no
// transverse Mercator point at all (PROJ's classical algorithm refuses those too; its default one
// folds them over the pole).
//
// Choices made for soundness:
// - The input longitude is brought into (-pi, pi] by whole turns, not by the half-turn
//   reduction (which would project 190 deg as 10 deg), and so is the longitude difference from
//   the zone's central meridian. A zone far from the point's own (zone 1 for a point of zone 60,
//   a western zone for an eastern point) is thus projected across the 180 deg meridian by the
//   shorter way, and longitudes between pi and 2 pi from the inverse project back correctly.
// - The millions of an easting are read as its zone only on rows whose eastings carry the zone
//   (AddZone), whatever the ellipsoid; the forward writes them only there.
// - The datum object holds no zone of its own: the caller passes the zone of each point (or none,
//   for the point's own), so threads share one object; a zone the row fixes wins over it.
// - A point more than a quarter turn from the central meridian (forward, or as the inverse's
//   result) and an inverse whose northing lies beyond a pole are outside the projection: both
//   directions give NaN and say why (TDomainFault) instead of numbers of no point (an easting of
//   35 500 000 in zone 35 is not a latitude of 26 million degrees). Beyond kSeriesReachDegrees an
//   answer is checked by the other direction's series: one that does not come back within
//   kSeriesClosureMetres of where it started is refused (pdBeyondSeries), and so are eastings that
//   carry a negative zone or a zone the datum does not have.
#include <algorithm>
#include <cmath>
#include <limits>

#include "geodesy/datum.h"
#include "geodesy/krueger_series.h"
#include "geodesy/trig.h"

namespace pelorin {
namespace {

constexpr Extended kQuarterTurn = kPi / 2.0L;
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kSeriesReachRadians = kSeriesReachDegrees * kPi / 180.0L;
// How far the other direction's series may bring an answer back from where it started, beyond
// kSeriesReachDegrees. Where the series hold the two agree to nanometres; near the singularity
// they part by kilometres.
constexpr Extended kSeriesClosureMetres = 0.001L;
// A term of a series smaller than this (radians; 1.3e-12 m on the ground, about an ulp of a
// latitude) changes no result.
constexpr Extended kNegligibleTerm = 2e-19L;
// The series hold their accuracy for an inverse flattening of 30 or more (n up to 1/59): at 30 they
// are 0.07 mm off 35 deg from the central meridian, at 20 already 3 mm, at 10 2 m (against
// GeographicLib's exact projection). Points of a row more flattened than that, far from any
// ellipsoid of the Earth, are refused.
constexpr Extended kLargestThirdFlattening = 1.0L / 59.0L;
// Near the central meridian (|eta| up to kNearEta, about 800 km) the complex series need fewer
// terms: sin(2 j zeta) grows with cosh(2 j eta).
constexpr Extended kNearEta = 0.125L;

// n^j (c0 + c1 n + ...) for row j - 1 of a coefficient table.
Extended SeriesCoefficient(const TSeriesFraction (&row)[kKruegerOrder], int j, Extended n) {
  Extended sum = 0;
  for (int k = kKruegerOrder - j; k >= 0; --k)
    sum = sum * n + static_cast<Extended>(row[k].numerator) / static_cast<Extended>(row[k].denominator);
  Extended nj = 1;
  for (int k = 0; k < j; ++k) nj *= n;
  return sum * nj;
}

void SetSeries(const TSeriesFraction (&table)[kKruegerOrder][kKruegerOrder], Extended n,
               Extended (&coefficients)[kKruegerOrder]) {
  for (int j = 1; j <= kKruegerOrder; ++j) coefficients[j - 1] = SeriesCoefficient(table[j - 1], j, n);
}

// How many of the coefficients count where |sin(2 j z)| can reach cosh(2 j eta).
int TermsThatCount(const Extended (&coefficients)[kKruegerOrder], Extended eta) {
  int terms = 0;
  for (int j = 1; j <= kKruegerOrder; ++j)
    if (std::fabs(coefficients[j - 1]) * std::cosh(2.0L * j * eta) > kNegligibleTerm) terms = j;
  return terms;
}

// atan(y / x) for x > 0 and a quotient that is usually small.
[[gnu::always_inline]] inline Extended AtanOfQuotient(Extended y, Extended x) {
  const Extended t = y / x;
  return std::fabs(t) <= trig_detail::kSmallArgument ? trig_detail::OddSeries<-1>(t) : Atan2(y, x);
}

// sum_j c_j sin(2 j x), j = 1..terms, from sin 2x and cos 2x (Clenshaw's recurrence; the sum
// that does not wait for the product goes first). A sphere's series have no terms.
Extended SineSeries(const Extended (&c)[kKruegerOrder], int terms, Extended sin2x, Extended cos2x) {
  if (terms <= 0) return 0;
  const Extended twoCos = 2.0L * cos2x;
  Extended b1 = c[terms - 1], b2 = 0;
  for (int j = terms - 2; j >= 0; --j) {
    const Extended b = (c[j] - b2) + twoCos * b1;
    b2 = b1;
    b1 = b;
  }
  return b1 * sin2x;
}

// sum_j c_j sin(2 j z) for z = x + i y, from sin 2z = s.re + i s.im and cos 2z = k.re + i k.im.
struct TComplex {
  Extended re, im;
};
TComplex ComplexSineSeries(const Extended (&c)[kKruegerOrder], int terms, TComplex s, TComplex k) {
  if (terms <= 0) return {0, 0};
  const Extended ar = 2.0L * k.re, ai = 2.0L * k.im;
  Extended r1 = c[terms - 1], i1 = 0, r2 = 0, i2 = 0;
  for (int j = terms - 2; j >= 0; --j) {
    const Extended r = (c[j] - r2) + (ar * r1 - ai * i1);
    const Extended i = (ar * i1 + ai * r1) - i2;
    r2 = r1;
    i2 = i1;
    r1 = r;
    i1 = i;
  }
  return {r1 * s.re - i1 * s.im, r1 * s.im + i1 * s.re};
}

}  // namespace

void TEllipsoid::ComputeTransverseMercatorSeries() {
  // The third flattening f / (2 - f) = 1 / (2 / f - 1); the catalogue's sphere has inverse flattening 1.
  const Extended n = inverseF() == 1.0L ? 0.0L : 1.0L / (2.0L * inverseF() - 1.0L);
  tm_.n = n;
  const Extended n2 = n * n;
  Extended radius = 0;
  for (int k = kKruegerOrder / 2; k >= 0; --k)
    radius = radius * n2 + static_cast<Extended>(kRectifyingRadius[k].numerator) /
                               static_cast<Extended>(kRectifyingRadius[k].denominator);
  tm_.A = a() / (1.0L + n) * radius;
  tm_.k0A = org_.k0 * tm_.A;
  tm_.inverseK0A = 1.0L / tm_.k0A;
  SetSeries(kConformalFromGeodetic, n, tm_.chi);
  SetSeries(kGeodeticFromConformal, n, tm_.phi);
  SetSeries(kKruegerAlpha, n, tm_.alpha);
  SetSeries(kKruegerBeta, n, tm_.beta);
  tm_.chiTerms = TermsThatCount(tm_.chi, 0);
  tm_.phiTerms = TermsThatCount(tm_.phi, 0);
  // The complex series in full up to about 90 deg from the central meridian on the equator, where
  // the series fail anyway (eta about 3.5), and near it.
  constexpr Extended kFarEta = 3.5L;
  tm_.alphaTerms = TermsThatCount(tm_.alpha, kFarEta);
  tm_.betaTerms = TermsThatCount(tm_.beta, kFarEta);
  tm_.alphaTermsNear = TermsThatCount(tm_.alpha, kNearEta);
  tm_.betaTermsNear = TermsThatCount(tm_.beta, kNearEta);
}

TNorthEast TEllipsoid::TransverseMercatorForward(const TLonLat& p, int NZone, TDomainFault& fault) const {
  // Zone and longitude difference from its central meridian: the row's fixed zone, else the zone
  // asked for, else the point's own.
  // The difference is brought into (-pi, pi] whichever way round the zone lies (the last zone for a
  // point of the first, a western zone of a row from Greenwich).
  const int nZones = ZoneCount();
  const Extended lambda = p.Lon > -kPi && p.Lon <= kPi ? p.Lon : WrapLongitude(p.Lon);
  const int zone = ZoneForPoint(lambda, NZone);
  const Extended L0 = (PrimeMeridian() == 0 && zone > nZones / 2)
                          ? (zone - nZones - 0.5L) * org_.ZoneSizeR  // western half: negative meridians
                          : org_.PrimeMeridianR + (zone - 0.5L) * org_.ZoneSizeR;
  const Extended dl = lambda - L0;
  const Extended l = dl > -kPi && dl <= kPi ? dl : WrapLongitude(dl);
  if (std::fabs(l) > kQuarterTurn) {
    fault = pdBeyondQuarterTurn;
    return {kNaN, kNaN, p.H};
  }
  if (tm_.n > kLargestThirdFlattening) {
    fault = pdBeyondSeries;
    return {kNaN, kNaN, p.H};
  }
  const TNorthEast xy = TransverseMercatorSeries(p.Lat, l);
  // Far from the central meridian the series' answer must go back onto the point.
  if (std::fabs(l) > kSeriesReachRadians) {
    const TLonLat back = TransverseMercatorSeriesInverse(xy.North, xy.East);
    const Extended miss = a() * std::hypot(back.Lat - p.Lat, WrapLongitude(back.Lon - l) * std::cos(p.Lat));
    if (!(miss <= kSeriesClosureMetres)) {
      fault = pdBeyondSeries;
      return {kNaN, kNaN, p.H};
    }
  }
  TNorthEast r{FalseNorthing() + tm_.k0A * xy.North, FalseEasting() + tm_.k0A * xy.East, p.H};
  if (AddZone()) r.East += static_cast<Extended>(zone) * 1000000.0L;
  return r;
}

TNorthEast TEllipsoid::TransverseMercatorSeries(Extended B, Extended l) const {
  // Conformal latitude chi = B + d; its sine and cosine from those of B and of the small d.
  Extended sB, cB;
  SinCos(B, sB, cB);
  const Extended d = SineSeries(tm_.chi, tm_.chiTerms, 2.0L * sB * cB, (cB - sB) * (cB + sB));
  Extended sd, cd;
  SinCosSmall(d, sd, cd);
  const Extended sChi = sB * cd + cB * sd, cChi = cB * cd - sB * sd;
  // Gauss-Schreiber coordinates xi' = atan2(tan chi, cos l), eta' = atanh(cos chi sin l), and
  // the sines and cosines of their doubles, written in u = cos chi sin l and v = cos chi cos l:
  // with D = sin^2 chi + v^2 (= 1 - u^2), sin 2xi' = 2 v sin chi / D, cos 2xi' = (v^2 - sin^2 chi) / D,
  // sinh 2eta' = 2 u / D, cosh 2eta' = (1 + u^2) / D. xi' is chi and a small angle, whose tangent
  // is sin chi cos chi (1 - cos l) / (cos^2 chi cos l + sin^2 chi), 1 - cos l = sin^2 l / (1 + cos l).
  Extended sl, cl;
  SinCosSmall(l, sl, cl);
  const Extended u = cChi * sl, v = cChi * cl;
  const Extended xi = (B + d) + AtanOfQuotient(sChi * cChi * sl * sl, (1.0L + cl) * (cChi * v + sChi * sChi));
  const Extended eta = Atanh(u);
  const Extended inverseD = 1.0L / (sChi * sChi + v * v);
  const Extended sin2xi = 2.0L * sChi * v * inverseD, cos2xi = (v - sChi) * (v + sChi) * inverseD;
  const Extended sinh2eta = 2.0L * u * inverseD, cosh2eta = (1.0L + u * u) * inverseD;
  // zeta = zeta' + sum alpha_j sin(2 j zeta'), zeta' = xi' + i eta'.
  const int terms = std::fabs(eta) <= kNearEta ? tm_.alphaTermsNear : tm_.alphaTerms;
  const TComplex sum = ComplexSineSeries(tm_.alpha, terms, {sin2xi * cosh2eta, cos2xi * sinh2eta},
                                         {cos2xi * cosh2eta, -sin2xi * sinh2eta});
  return {xi + sum.re, eta + sum.im, 0};
}

TLonLat TEllipsoid::TransverseMercatorSeriesInverse(Extended xi, Extended eta) const {
  Extended sXi, cXi, shEta, chEta;
  SinCos(xi, sXi, cXi);
  SinhCosh(eta, shEta, chEta);
  const Extended sin2xi = 2.0L * sXi * cXi, cos2xi = (cXi - sXi) * (cXi + sXi);
  const Extended sinh2eta = 2.0L * shEta * chEta, cosh2eta = chEta * chEta + shEta * shEta;
  // zeta' = zeta - sum beta_j sin(2 j zeta): the Gauss-Schreiber coordinates, a small step from
  // zeta, so their sines and cosines come from those of zeta and of the step.
  const int terms = std::fabs(eta) <= kNearEta ? tm_.betaTermsNear : tm_.betaTerms;
  const TComplex step = ComplexSineSeries(tm_.beta, terms, {sin2xi * cosh2eta, cos2xi * sinh2eta},
                                          {cos2xi * cosh2eta, -sin2xi * sinh2eta});
  Extended sd, cd, shd, chd;
  SinCosSmall(step.re, sd, cd);
  SinhCosh(step.im, shd, chd);
  // cos xi' is not negative within the projection (|xi'| <= pi/2): below 0 it is the rounding of a
  // point at the pole, which would otherwise turn its longitude half a turn.
  const Extended sXi1 = sXi * cd - cXi * sd, cXi1 = std::max(cXi * cd + sXi * sd, Extended{0});
  const Extended shEta1 = shEta * chd - chEta * shd, chEta1 = chEta * chd - shEta * shd;
  // The sphere's inverse: sin chi = sin xi' / cosh eta', tan l = sinh eta' / cos xi'. chi is xi'
  // less a small angle whose tangent is sin xi' (r - cos xi') / (cos xi' r + sin^2 xi'), with
  // r = sqrt(sinh^2 eta' + cos^2 xi') and r - cos xi' = sinh^2 eta' / (r + cos xi').
  const Extended l = AtanOfQuotient(shEta1, cXi1);  // cos xi' >= 0: |xi'| <= pi/2
  const Extended r = std::sqrt(shEta1 * shEta1 + cXi1 * cXi1);
  const Extended chi = (xi - step.re) - AtanOfQuotient(sXi1 * shEta1 * shEta1, (r + cXi1) * (cXi1 * r + sXi1 * sXi1));
  // B = chi + sum phi_j sin(2 j chi), with sin 2chi and cos 2chi in sin chi = sXi1 / chEta1 and
  // cos chi = r / chEta1.
  const Extended inverseCh2 = 1.0L / (chEta1 * chEta1);
  const Extended B =
      chi + SineSeries(tm_.phi, tm_.phiTerms, 2.0L * sXi1 * r * inverseCh2, (r - sXi1) * (r + sXi1) * inverseCh2);
  return {l, B, 0};
}

TLonLat TEllipsoid::TransverseMercatorInverse(const TNorthEast& p, int NZone, TDomainFault& fault) const {
  // Zone and reduced easting. The millions of an easting are its zone only on a row whose eastings
  // carry the zone; on any other row they belong to the easting (a false easting of 2 520 000, a
  // point more than 500 km east of a UTM zone's central meridian). Millions that name no zone of
  // the datum are not taken for another zone.
  const int zp = AddZone() ? ZonePrefix(p.East) : 0;
  if (AddZone() && p.East <= -1000000.0L) fault = pdNegativeZone;
  else if (zp > ZoneCount() || (fixedZone_ > 0 && zp >= 1 && zp != fixedZone_)) fault = pdForeignZone;
  // A rectifying latitude beyond a quarter turn lies past the pole, where no point within a
  // quarter turn of the central meridian has its northing.
  const Extended xi = (p.North - FalseNorthing()) * tm_.inverseK0A;
  if (fault == pdInside && !(std::fabs(xi) <= kQuarterTurn) && std::isfinite(xi)) fault = pdBeyondPole;
  if (fault == pdInside && tm_.n > kLargestThirdFlattening) fault = pdBeyondSeries;
  if (fault != pdInside) return {kNaN, kNaN, p.H};
  const int zone = fixedZone_ > 0 ? fixedZone_ : zp >= 1 ? zp : NZone >= 1 ? NZone : 0;
  const Extended eta = (p.East - zp * 1000000.0L - FalseEasting()) * tm_.inverseK0A;
  const TLonLat g = TransverseMercatorSeriesInverse(xi, eta);
  if (std::fabs(g.Lon) > kQuarterTurn) fault = pdBeyondQuarterTurn;
  // Far from the central meridian the answer must project back onto the grid point (an easting
  // so large that the series overflow gives no answer at all).
  else if (!(std::fabs(g.Lon) <= kSeriesReachRadians) && std::isfinite(xi) && std::isfinite(eta)) {
    const TNorthEast back = TransverseMercatorSeries(g.Lat, g.Lon);
    const Extended miss = tm_.k0A * std::hypot(back.North - xi, back.East - eta);
    if (!(miss <= kSeriesClosureMetres)) fault = pdBeyondSeries;
  }
  if (fault != pdInside) return {kNaN, kNaN, p.H};
  return {g.Lon + org_.PrimeMeridianR + org_.ZoneSizeR * (zone - 0.5L), g.Lat, p.H};
}

// --- code 9: transverse Mercator south-orientated ----------------------------------------
// The same series about the row's meridian of origin, with both plane axes turned round: the
// westing W = FE - x and the southing S = FN - y. The same limits as code 0: a quarter turn from
// the meridian, and the series' closure far from it.

TNorthEast TEllipsoid::TransverseMercatorSouthForward(const TLonLat& p, TDomainFault& fault) const {
  const Extended l = WrapLongitude(p.Lon - org_.L0R);
  if (!(std::fabs(l) <= kQuarterTurn) || !(std::fabs(p.Lat) <= kQuarterTurn)) {
    fault = pdBeyondQuarterTurn;
    return {kNaN, kNaN, p.H};
  }
  if (tm_.n > kLargestThirdFlattening) {
    fault = pdBeyondSeries;
    return {kNaN, kNaN, p.H};
  }
  const TNorthEast xy = TransverseMercatorSeries(p.Lat, l);
  if (std::fabs(l) > kSeriesReachRadians) {
    const TLonLat back = TransverseMercatorSeriesInverse(xy.North, xy.East);
    const Extended miss = a() * std::hypot(back.Lat - p.Lat, WrapLongitude(back.Lon - l) * std::cos(p.Lat));
    if (!(miss <= kSeriesClosureMetres)) {
      fault = pdBeyondSeries;
      return {kNaN, kNaN, p.H};
    }
  }
  return {FalseNorthing() - tm_.k0A * xy.North, FalseEasting() - tm_.k0A * xy.East, p.H};
}

TLonLat TEllipsoid::TransverseMercatorSouthInverse(const TNorthEast& p, TDomainFault& fault) const {
  const Extended xi = (FalseNorthing() - p.North) * tm_.inverseK0A;
  const Extended eta = (FalseEasting() - p.East) * tm_.inverseK0A;
  if (!(std::fabs(xi) <= kQuarterTurn) && std::isfinite(xi)) fault = pdBeyondPole;
  else if (tm_.n > kLargestThirdFlattening) fault = pdBeyondSeries;
  if (fault != pdInside) return {kNaN, kNaN, p.H};
  const TLonLat g = TransverseMercatorSeriesInverse(xi, eta);
  if (std::fabs(g.Lon) > kQuarterTurn) fault = pdBeyondQuarterTurn;
  else if (!(std::fabs(g.Lon) <= kSeriesReachRadians) && std::isfinite(xi) && std::isfinite(eta)) {
    const TNorthEast back = TransverseMercatorSeries(g.Lat, g.Lon);
    const Extended miss = tm_.k0A * std::hypot(back.North - xi, back.East - eta);
    if (!(miss <= kSeriesClosureMetres)) fault = pdBeyondSeries;
  }
  if (fault != pdInside) return {kNaN, kNaN, p.H};
  return {WrapLongitude(g.Lon + org_.L0R), g.Lat, p.H};
}

}  // namespace pelorin
