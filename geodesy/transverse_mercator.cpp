// Transverse Mercator in its Gauss-Krüger form: the classical Gauss-Krüger expansions to the
// eighth power of the longitude difference (forward) and of the reduced easting (inverse),
// written as polynomials in cos^2 B whose coefficients are worked out once per datum selection.
// Zones follow the datum's zone numbering; the zone number may sit in the easting's millions.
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
// - The series hold only near the central meridian. A point more than a quarter turn from it
//   (forward, or as the inverse's result) and an inverse that lands beyond a pole are outside the
//   projection: both directions give NaN and say why (TDomainFault) instead of numbers of no
//   point (an easting of 35 500 000 in zone 35 is not a latitude of 26 million degrees). So does
//   an inverse whose answer the forward series does not bring back within kSeriesClosureMetres of
//   the grid point (checked only beyond kSeriesReachDegrees, where the series part), and so do
//   eastings that carry a negative zone or a zone the datum does not have.
#include <cmath>
#include <limits>

#include "geodesy/datum.h"
#include "geodesy/polynomial.h"
#include "geodesy/trig.h"

namespace pelorin {
namespace {

constexpr Extended kQuarterTurn = kPi / 2.0L;
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kSeriesReachRadians = kSeriesReachDegrees * kPi / 180.0L;
// How far the forward series of an inverse's answer may land from the grid point it came from.
// The two series part as they lose accuracy: 0.5 m apart at 15 deg from the central meridian,
// 5 to 25 m at 20 deg, 0.2 to 1.3 km at 30 deg, where the inverse itself is up to 120 m off the
// exact projection; beyond that the inverse soon gives places hundreds of kilometres away.
constexpr Extended kSeriesClosureMetres = 1000.0L;

}  // namespace

void TEllipsoid::ComputeTransverseMercatorSeries() {
  // Meridian arc.
  const Extended e2 = ell_.e2;
  const Extended m0 = a() * (1.0L - e2);
  const Extended m2 = 3.0L / 2.0L * e2 * m0;
  const Extended m4 = 5.0L / 4.0L * e2 * m2;
  const Extended m6 = 7.0L / 6.0L * e2 * m4;
  const Extended m8 = 9.0L / 8.0L * e2 * m6;
  tm_.An.a0 = m0 + m2 / 2.0L + 3.0L / 8.0L * m4 + 5.0L / 16.0L * m6 + 35.0L / 128.0L * m8;
  tm_.An.a2 = m2 / 2.0L + m4 / 2.0L + 15.0L / 32.0L * m6 + 7.0L / 16.0L * m8;
  tm_.An.a4 = m4 / 8.0L + 3.0L / 16.0L * m6 + 7.0L / 32.0L * m8;
  tm_.An.a6 = m6 / 32.0L + m8 / 16.0L;
  tm_.An.a8 = m8 / 128.0L;
  tm_.fArc.a0 = tm_.An.a0;
  tm_.fArc.asc = tm_.An.a2 + tm_.An.a4 + tm_.An.a6;
  tm_.fArc.a2 = -2.0L * tm_.An.a4 - 16.0L / 3.0L * tm_.An.a6;
  tm_.fArc.a4 = 16.0L / 3.0L * tm_.An.a6;

  // Footpoint latitude.
  const Extended p2 = -tm_.An.a2 / (2.0L * tm_.An.a0);
  const Extended p4 = tm_.An.a4 / (4.0L * tm_.An.a0);
  const Extended p6 = -tm_.An.a6 / (6.0L * tm_.An.a0);
  const Extended q2 = -p2 - p2 * p4 + p2 * p2 * p2 / 2.0L;
  const Extended q4 = p2 * p2 - p4;
  const Extended q6 = 3.0L * p2 * p4 - p6 - 3.0L / 2.0L * p2 * p2 * p2;
  tm_.fBx.asc = 2.0L * q2 - 4.0L * q4 + 6.0L * q6;
  tm_.fBx.a2 = 8.0L * q4 - 32.0L * q6;
  tm_.fBx.a4 = 32.0L * q6;

  tm_.fN.c = ell_.c;
  tm_.fN.es2 = ell_.es2;

  const Extended ep2 = ell_.es2, ep4 = ell_.es2 * ell_.es2;
  tm_.fSG.a40 = -1.0L / 24.0L;
  tm_.fSG.a42 = 1.0L / 4.0L;
  tm_.fSG.a44 = 3.0L / 8.0L * ep2;
  tm_.fSG.a46 = ep4 / 6.0L;
  tm_.fSG.a60 = 1.0L / 720.0L;
  tm_.fSG.a62 = -1.0L / 12.0L;
  tm_.fSG.a64 = 1.0L / 6.0L - 11.0L / 24.0L * ep2;
  tm_.fSG.a66 = 5.0L / 6.0L * ep2;
  tm_.fSG.a80 = -1.0L / 40320.0L;
  tm_.fSG.a82 = 13.0L / 960.0L;
  tm_.fSG.a84 = -5.0L / 48.0L;
  tm_.fSG.a86 = 1.0L / 8.0L;
  tm_.fSG.b30 = -1.0L / 6.0L;
  tm_.fSG.b32 = 1.0L / 3.0L;
  tm_.fSG.b34 = ep2 / 6.0L;
  tm_.fSG.b50 = 1.0L / 120.0L;
  tm_.fSG.b52 = -1.0L / 6.0L;
  tm_.fSG.b54 = (24.0L - 58.0L * ep2) / 120.0L;
  tm_.fSG.b56 = 3.0L / 5.0L * ep2;
  tm_.fSG.b70 = -1.0L / 5040.0L;
  tm_.fSG.b72 = 13.0L / 360.0L;
  tm_.fSG.b74 = -1.0L / 6.0L;
  tm_.fSG.b76 = 1.0L / 7.0L;

  tm_.fGS.A22 = -ep2 / 2.0L;
  tm_.fGS.A40 = -1.0L / 4.0L;
  tm_.fGS.A42 = (9.0L * ep2 - 2.0L) / 12.0L;
  tm_.fGS.A44 = -10.0L * ep2 / 12.0L;
  tm_.fGS.A46 = 4.0L * ep4 / 12.0L;
  tm_.fGS.A60 = 1.0L / 8.0L;
  tm_.fGS.A62 = -ep2 / 4.0L;
  tm_.fGS.A64 = (16.0L - 72.0L * ep2) / 360.0L;
  tm_.fGS.A66 = 208.0L * ep2 / 360.0L;
  tm_.fGS.A80 = -5.0L / 64.0L;
  tm_.fGS.A82 = 1.0L / 32.0L;
  tm_.fGS.A84 = -1.0L / 120.0L;
  tm_.fGS.A86 = -17.0L / 1260.0L;
  tm_.fGS.B30 = -1.0L / 3.0L;
  tm_.fGS.B32 = 1.0L / 6.0L;
  tm_.fGS.B34 = -ep2 / 6.0L;
  tm_.fGS.B50 = 1.0L / 5.0L;
  tm_.fGS.B52 = -1.0L / 6.0L;
  tm_.fGS.B54 = (8.0L * ep2 + 1.0L) / 120.0L;
  tm_.fGS.B56 = -ep2 / 60.0L;
  tm_.fGS.B70 = -1.0L / 7.0L;
  tm_.fGS.B72 = 1.0L / 6.0L;
  tm_.fGS.B74 = -13.0L / 360.0L;
  tm_.fGS.B76 = 1.0L / 5040.0L;
}

Extended TEllipsoid::MeridianArc(Extended B) const {
  Extended s, cb;
  SinCos(B, s, cb);
  return MeridianArc(B, s, cb);
}

Extended TEllipsoid::MeridianArc(Extended B, Extended sinB, Extended cosB) const {
  return tm_.fArc.a0 * B - sinB * cosB * Horner(cosB * cosB, {tm_.fArc.asc, tm_.fArc.a2, tm_.fArc.a4});
}

TNorthEast TEllipsoid::TransverseMercatorForward(const TLonLat& p, int NZone, TDomainFault& fault) const {
  const Extended B = p.Lat;
  // Zone and longitude difference from its central meridian: the row's fixed zone, else the zone
  // asked for, else the point's own.
  // The difference is brought into (-pi, pi] whichever way round the zone lies (the last zone for a
  // point of the first, a western zone of a row from Greenwich).
  const int nZones = ZoneCount();
  const Extended lambda = WrapLongitude(p.Lon);
  const int zone = ZoneForPoint(lambda, NZone);
  const Extended L0 = (PrimeMeridian() == 0 && zone > nZones / 2)
                          ? (zone - nZones - 0.5L) * org_.ZoneSizeR  // western half: negative meridians
                          : org_.PrimeMeridianR + (zone - 0.5L) * org_.ZoneSizeR;
  const Extended l = WrapLongitude(lambda - L0);
  if (std::fabs(l) > kQuarterTurn) {
    fault = pdBeyondQuarterTurn;
    return {kNaN, kNaN, p.H};
  }
  const TNorthEast xy = TransverseMercatorSeries(B, l);
  TNorthEast r{FalseNorthing() + org_.k0 * xy.North, FalseEasting() + org_.k0 * xy.East, p.H};
  if (AddZone()) r.East += static_cast<Extended>(zone) * 1000000.0L;
  return r;
}

TNorthEast TEllipsoid::TransverseMercatorSeries(Extended B, Extended l) const {
  const Extended l2 = l * l;
  Extended s, cb;
  SinCos(B, s, cb);
  const Extended c2 = cb * cb, sc = s * cb;
  const Extended N = tm_.fN.c / std::sqrt(1.0L + tm_.fN.es2 * c2);

  const Extended S4 = Horner(c2, {tm_.fSG.a40, tm_.fSG.a42, tm_.fSG.a44, tm_.fSG.a46});
  const Extended S6 = Horner(c2, {tm_.fSG.a60, tm_.fSG.a62, tm_.fSG.a64, tm_.fSG.a66});
  const Extended S8 = Horner(c2, {tm_.fSG.a80, tm_.fSG.a82, tm_.fSG.a84, tm_.fSG.a86});
  const Extended x = MeridianArc(B, s, cb) + N * sc * l2 * Horner(l2, {0.5L, S4, S6, S8});

  const Extended T3 = Horner(c2, {tm_.fSG.b30, tm_.fSG.b32, tm_.fSG.b34});
  const Extended T5 = Horner(c2, {tm_.fSG.b50, tm_.fSG.b52, tm_.fSG.b54, tm_.fSG.b56});
  const Extended T7 = Horner(c2, {tm_.fSG.b70, tm_.fSG.b72, tm_.fSG.b74, tm_.fSG.b76});
  const Extended y = l * N * cb * Horner(l2, {1.0L, T3, T5, T7});
  return {x, y, 0};
}

TLonLat TEllipsoid::TransverseMercatorInverse(const TNorthEast& p, int NZone, TDomainFault& fault) const {
  // Zone and reduced easting. The millions of an easting are its zone only on a row whose eastings
  // carry the zone; on any other row they belong to the easting (a false easting of 2 520 000, a
  // point more than 500 km east of a UTM zone's central meridian). Millions that name no zone of
  // the datum are not taken for another zone.
  const int zp = AddZone() ? ZonePrefix(p.East) : 0;
  if (AddZone() && p.East <= -1000000.0L) fault = pdNegativeZone;
  else if (zp > ZoneCount() || (fixedZone_ > 0 && zp >= 1 && zp != fixedZone_)) fault = pdForeignZone;
  // Footpoint latitude from the northing; beyond a quarter meridian it lies past the pole, where
  // no point within a quarter turn of the central meridian has its northing.
  const Extended x = (p.North - FalseNorthing()) / org_.k0;
  const Extended beta = x / tm_.An.a0;
  if (fault == pdInside && !(std::fabs(beta) <= kQuarterTurn) && std::isfinite(beta)) fault = pdBeyondPole;
  if (fault != pdInside) return {kNaN, kNaN, p.H};
  Extended sbeta, cbeta;
  SinCos(beta, sbeta, cbeta);
  const Extended Bx = beta + sbeta * cbeta * Horner(cbeta * cbeta, {tm_.fBx.asc, tm_.fBx.a2, tm_.fBx.a4});
  Extended sx, cx;
  SinCos(Bx, sx, cx);
  const Extended c2 = cx * cx;
  const Extended Nx = tm_.fN.c / std::sqrt(1.0L + tm_.fN.es2 * c2);

  const int zone = fixedZone_ > 0 ? fixedZone_ : zp >= 1 ? zp : NZone >= 1 ? NZone : 0;
  const Extended y = (p.East - zp * 1000000.0L - FalseEasting()) / org_.k0;

  const Extended q = y / (Nx * cx);
  const Extended q2 = q * q;
  const Extended A4 = Horner(c2, {tm_.fGS.A40, tm_.fGS.A42, tm_.fGS.A44, tm_.fGS.A46});
  const Extended A6 = Horner(c2, {tm_.fGS.A60, tm_.fGS.A62, tm_.fGS.A64, tm_.fGS.A66});
  const Extended A8 = Horner(c2, {tm_.fGS.A80, tm_.fGS.A82, tm_.fGS.A84, tm_.fGS.A86});
  const Extended B = Bx + sx * cx * (tm_.fGS.A22 * c2 - 0.5L) * q2 * Horner(q2, {1.0L, A4, A6, A8});

  const Extended B3 = Horner(c2, {tm_.fGS.B30, tm_.fGS.B32, tm_.fGS.B34});
  const Extended B5 = Horner(c2, {tm_.fGS.B50, tm_.fGS.B52, tm_.fGS.B54, tm_.fGS.B56});
  const Extended B7 = Horner(c2, {tm_.fGS.B70, tm_.fGS.B72, tm_.fGS.B74, tm_.fGS.B76});
  const Extended dL = q * Horner(q2, {1.0L, B3, B5, B7});
  // Beyond the pole or a quarter turn from the central meridian the series gives numbers of no point.
  if (std::fabs(dL) > kQuarterTurn) fault = pdBeyondQuarterTurn;
  else if (std::fabs(B) > kQuarterTurn) fault = pdBeyondPole;
  // Beyond the series' reach the inverse drifts away from the point (56.9 N 3.4 E, west of the
  // central meridian, for an easting 7 500 km east of zone 35's): the forward series of its answer
  // must come back to the grid point. Inside kSeriesReachDegrees they agree to micrometres.
  else if (std::fabs(dL) > kSeriesReachRadians) {
    const TNorthEast back = TransverseMercatorSeries(B, dL);
    const Extended miss = org_.k0 * std::hypot(back.North - x, back.East - y);
    if (!(miss <= kSeriesClosureMetres)) fault = pdBeyondSeries;
  }
  if (fault != pdInside) return {kNaN, kNaN, p.H};
  return {dL + org_.PrimeMeridianR + org_.ZoneSizeR * (zone - 0.5L), B, p.H};
}

}  // namespace pelorin
