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
// - The zone asked for by the caller wins over the current zone, so a run can put each point into
//   its own zone without changing the datum object; a zone the row fixes wins over both.
#include <cmath>

#include "geodesy/datum.h"
#include "geodesy/polynomial.h"
#include "geodesy/trig.h"

namespace pelorin {

void TEllipsoid::ComputeTransverseMercatorSeries() {
  // Meridian arc.
  const Extended m0 = a * (1.0L - e2);
  const Extended m2 = 3.0L / 2.0L * e2 * m0;
  const Extended m4 = 5.0L / 4.0L * e2 * m2;
  const Extended m6 = 7.0L / 6.0L * e2 * m4;
  const Extended m8 = 9.0L / 8.0L * e2 * m6;
  An.a0 = m0 + m2 / 2.0L + 3.0L / 8.0L * m4 + 5.0L / 16.0L * m6 + 35.0L / 128.0L * m8;
  An.a2 = m2 / 2.0L + m4 / 2.0L + 15.0L / 32.0L * m6 + 7.0L / 16.0L * m8;
  An.a4 = m4 / 8.0L + 3.0L / 16.0L * m6 + 7.0L / 32.0L * m8;
  An.a6 = m6 / 32.0L + m8 / 16.0L;
  An.a8 = m8 / 128.0L;
  fArc.a0 = An.a0;
  fArc.asc = An.a2 + An.a4 + An.a6;
  fArc.a2 = -2.0L * An.a4 - 16.0L / 3.0L * An.a6;
  fArc.a4 = 16.0L / 3.0L * An.a6;

  // Footpoint latitude.
  const Extended p2 = -An.a2 / (2.0L * An.a0);
  const Extended p4 = An.a4 / (4.0L * An.a0);
  const Extended p6 = -An.a6 / (6.0L * An.a0);
  const Extended q2 = -p2 - p2 * p4 + p2 * p2 * p2 / 2.0L;
  const Extended q4 = p2 * p2 - p4;
  const Extended q6 = 3.0L * p2 * p4 - p6 - 3.0L / 2.0L * p2 * p2 * p2;
  fBx.asc = 2.0L * q2 - 4.0L * q4 + 6.0L * q6;
  fBx.a2 = 8.0L * q4 - 32.0L * q6;
  fBx.a4 = 32.0L * q6;

  fN.c = c;
  fN.es2 = es2;

  const Extended ep2 = es2, ep4 = es2 * es2;
  fSG.a40 = -1.0L / 24.0L;
  fSG.a42 = 1.0L / 4.0L;
  fSG.a44 = 3.0L / 8.0L * ep2;
  fSG.a46 = ep4 / 6.0L;
  fSG.a60 = 1.0L / 720.0L;
  fSG.a62 = -1.0L / 12.0L;
  fSG.a64 = 1.0L / 6.0L - 11.0L / 24.0L * ep2;
  fSG.a66 = 5.0L / 6.0L * ep2;
  fSG.a80 = -1.0L / 40320.0L;
  fSG.a82 = 13.0L / 960.0L;
  fSG.a84 = -5.0L / 48.0L;
  fSG.a86 = 1.0L / 8.0L;
  fSG.b30 = -1.0L / 6.0L;
  fSG.b32 = 1.0L / 3.0L;
  fSG.b34 = ep2 / 6.0L;
  fSG.b50 = 1.0L / 120.0L;
  fSG.b52 = -1.0L / 6.0L;
  fSG.b54 = (24.0L - 58.0L * ep2) / 120.0L;
  fSG.b56 = 3.0L / 5.0L * ep2;
  fSG.b70 = -1.0L / 5040.0L;
  fSG.b72 = 13.0L / 360.0L;
  fSG.b74 = -1.0L / 6.0L;
  fSG.b76 = 1.0L / 7.0L;

  fGS.A22 = -ep2 / 2.0L;
  fGS.A40 = -1.0L / 4.0L;
  fGS.A42 = (9.0L * ep2 - 2.0L) / 12.0L;
  fGS.A44 = -10.0L * ep2 / 12.0L;
  fGS.A46 = 4.0L * ep4 / 12.0L;
  fGS.A60 = 1.0L / 8.0L;
  fGS.A62 = -ep2 / 4.0L;
  fGS.A64 = (16.0L - 72.0L * ep2) / 360.0L;
  fGS.A66 = 208.0L * ep2 / 360.0L;
  fGS.A80 = -5.0L / 64.0L;
  fGS.A82 = 1.0L / 32.0L;
  fGS.A84 = -1.0L / 120.0L;
  fGS.A86 = -17.0L / 1260.0L;
  fGS.B30 = -1.0L / 3.0L;
  fGS.B32 = 1.0L / 6.0L;
  fGS.B34 = -ep2 / 6.0L;
  fGS.B50 = 1.0L / 5.0L;
  fGS.B52 = -1.0L / 6.0L;
  fGS.B54 = (8.0L * ep2 + 1.0L) / 120.0L;
  fGS.B56 = -ep2 / 60.0L;
  fGS.B70 = -1.0L / 7.0L;
  fGS.B72 = 1.0L / 6.0L;
  fGS.B74 = -13.0L / 360.0L;
  fGS.B76 = 1.0L / 5040.0L;
}

Extended TEllipsoid::MeridianArc(Extended B) const {
  Extended s, cb;
  SinCos(B, s, cb);
  return MeridianArc(B, s, cb);
}

Extended TEllipsoid::MeridianArc(Extended B, Extended sinB, Extended cosB) const {
  return fArc.a0 * B - sinB * cosB * Horner(cosB * cosB, {fArc.asc, fArc.a2, fArc.a4});
}

T3D TEllipsoid::TransverseMercatorForward(const T3D& p, int NZone) const {
  const Extended B = p.Y;
  // Zone and longitude difference from its central meridian: the row's fixed zone, else the zone
  // asked for, else the current zone, else the point's own.
  const int nZones = ZoneCount();
  Extended lambda = WrapLongitude(p.X);
  const int pz = ZoneFromRadiansPMPi(lambda);
  const int zone = ZoneForPoint(lambda, NZone);
  // The point lies in the first zone and the last zone was asked for.
  if (static_cast<long long>(zone) - pz >= static_cast<long long>(nZones) - 1) lambda += 2.0L * kPi;
  const Extended L0 = (PrimeMeridian == 0 && zone > nZones / 2)
                          ? (zone - nZones - 0.5L) * ZoneSizeR  // western half: negative meridians
                          : PrimeMeridianR + (zone - 0.5L) * ZoneSizeR;
  const Extended l = WrapLongitude(lambda - L0);
  const Extended l2 = l * l;

  Extended s, cb;
  SinCos(B, s, cb);
  const Extended c2 = cb * cb, sc = s * cb;
  const Extended N = fN.c / std::sqrt(1.0L + fN.es2 * c2);

  const Extended S4 = Horner(c2, {fSG.a40, fSG.a42, fSG.a44, fSG.a46});
  const Extended S6 = Horner(c2, {fSG.a60, fSG.a62, fSG.a64, fSG.a66});
  const Extended S8 = Horner(c2, {fSG.a80, fSG.a82, fSG.a84, fSG.a86});
  const Extended x = MeridianArc(B, s, cb) + N * sc * l2 * Horner(l2, {0.5L, S4, S6, S8});

  const Extended T3 = Horner(c2, {fSG.b30, fSG.b32, fSG.b34});
  const Extended T5 = Horner(c2, {fSG.b50, fSG.b52, fSG.b54, fSG.b56});
  const Extended T7 = Horner(c2, {fSG.b70, fSG.b72, fSG.b74, fSG.b76});
  const Extended y = l * N * cb * Horner(l2, {1.0L, T3, T5, T7});

  T3D r{FalseNorthing + k0 * x, FalseEasting + k0 * y, p.Z};
  if (AddZone) r.Y += static_cast<Extended>(zone) * 1000000.0L;
  return r;
}

T3D TEllipsoid::TransverseMercatorInverse(const T3D& p, int NZone) const {
  // Footpoint latitude from the northing.
  const Extended beta = (p.X - FalseNorthing) / k0 / An.a0;
  Extended sbeta, cbeta;
  SinCos(beta, sbeta, cbeta);
  const Extended Bx = beta + sbeta * cbeta * Horner(cbeta * cbeta, {fBx.asc, fBx.a2, fBx.a4});
  Extended sx, cx;
  SinCos(Bx, sx, cx);
  const Extended c2 = cx * cx;
  const Extended Nx = fN.c / std::sqrt(1.0L + fN.es2 * c2);

  // Zone and reduced easting. The millions of an easting are its zone only on a row whose eastings
  // carry the zone; on any other row they belong to the easting (a false easting of 2 520 000, a
  // point more than 500 km east of a UTM zone's central meridian).
  const int zp = AddZone ? ZonePrefix(p.Y) : 0;
  int zone = fFixZone ? fCurZone : zp >= 1 ? zp : NZone >= 1 ? NZone : fCurZone;
  const Extended y = (p.Y - zp * 1000000.0L - FalseEasting) / k0;
  if (zone == 0 && !HelmertEnabled) zone = UTMZone;

  const Extended q = y / (Nx * cx);
  const Extended q2 = q * q;
  const Extended A4 = Horner(c2, {fGS.A40, fGS.A42, fGS.A44, fGS.A46});
  const Extended A6 = Horner(c2, {fGS.A60, fGS.A62, fGS.A64, fGS.A66});
  const Extended A8 = Horner(c2, {fGS.A80, fGS.A82, fGS.A84, fGS.A86});
  const Extended B = Bx + sx * cx * (fGS.A22 * c2 - 0.5L) * q2 * Horner(q2, {1.0L, A4, A6, A8});

  const Extended B3 = Horner(c2, {fGS.B30, fGS.B32, fGS.B34});
  const Extended B5 = Horner(c2, {fGS.B50, fGS.B52, fGS.B54, fGS.B56});
  const Extended B7 = Horner(c2, {fGS.B70, fGS.B72, fGS.B74, fGS.B76});
  const Extended L = q * Horner(q2, {1.0L, B3, B5, B7}) + PrimeMeridianR + ZoneSizeR * (zone - 0.5L);
  return {L, B, p.Z};
}

}  // namespace pelorin
