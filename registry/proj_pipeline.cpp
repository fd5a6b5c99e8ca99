// The PROJ pipeline of a catalogue row: the inverse of the row's projection, then its Helmert set
// between geocentric coordinates (coordinate frame, small-angle rotations as the row applies them),
// then WGS 84 longitude and latitude in degrees. A row without a Helmert set has its geodetic
// coordinates taken as WGS 84 coordinates, so its pipeline ends after the projection; a row with a
// set of zeros (Helmert=0 0 0 0 0 0 0) still passes through geocentric coordinates, from its own
// ellipsoid to WGS 84's, as the row's conversion does.
#include <cmath>
#include <cstdio>

#include "registry/registry.h"
#include "support/languages.h"

namespace pelorin::registry {
namespace {

// Seventeen significant digits go out, with trailing zeros dropped by the g format. Zero is
// handled first so that a negative zero gives "0" and not "-0".
std::string Num(long double v) {
  if (v == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Lg", v);
  return buf;
}

std::string EllipsoidText(const TEllipsoidParams& r) {
  // An inverse flattening of exactly 1 marks a sphere here. Passed on as +rf=1 it would mean a
  // flattening of 1, that is a polar axis of zero, so the radius is written instead.
  if (r.inverse_f == 1.0L) return "+R=" + Num(r.a);
  return "+a=" + Num(r.a) + " +rf=" + Num(r.inverse_f);
}

// Brings a longitude into the range above -180 up to and including 180: 183 becomes -177, and -180
// becomes 180.
long double WrapDegrees(long double d) {
  while (d > 180) d -= 360;
  while (d <= -180) d += 360;
  return d;
}

// About 206264.8. The row's rotations are multiplied by it because PROJ's helmert step takes arc
// seconds.
constexpr long double kArcSecondsPerRadian = 648000.0L / 3.141592653589793238462643383279502884L;

}  // namespace

std::string ProjPipelineOfRow(const TEllipsoidParams& r, int zone, std::string& why, int* zoneUsed) {
  why.clear();
  if (zoneUsed) *zoneUsed = 0;
  if (!r.Refusal.empty()) {
    why = r.Refusal;
    return {};
  }
  if (!(r.a > 0) || !(r.inverse_f > 0)) {
    why = TranslateText("the row has no ellipsoid~у строки нет эллипсоида~~рядок не має еліпсоїда");
    return {};
  }
  if (r.TieTrans) {
    why = TranslateText("the row has a plane correction~у строки есть плоская поправка~~рядок має плоску поправку");
    return {};
  }
  if (!r.GridName.empty()) {
    why = TranslateText("the row shifts by a grid~строка использует сетку сдвигов~~рядок використовує сітку зсувів");
    return {};
  }
  const std::string ellipsoid = EllipsoidText(r);
  std::string p = "+proj=pipeline";
  switch (r.projection) {
    case prWebMercator:
      p += " +step +inv +proj=webmerc +lat_0=0 +lon_0=" + Num(r.PM) + " +x_0=0 +y_0=0 " + ellipsoid;
      break;
    case prLambertEllipsoid:
    case prLambertSphere: {
      const bool units = r.projection == prLambertEllipsoid && r.uC != 1.0L;
      const long double u = units ? r.uC : 1.0L;
      if (units) p += " +step +proj=unitconvert +xy_in=" + Num(r.uC) + " +xy_out=m";
      p += " +step +inv +proj=lcc +lat_0=" + Num(r.PP) + " +lon_0=" + Num(r.CM) + " +lat_1=" + Num(r.SP1) +
           " +lat_2=" + Num(r.SP2) + " +x_0=" + Num(r.FE * u) + " +y_0=" + Num(r.FN * u) + " " +
           (r.projection == prLambertSphere ? "+R=" + Num(r.a) : ellipsoid);
      break;
    }
    case prStereographicEllipsoid:
    case prStereographicSphere:
      p += " +step +inv +proj=stere +lat_0=" + Num(r.PP) + " +lon_0=" + Num(r.CM) + " +k=" + Num(r.Scale) +
           " +x_0=" + Num(r.FE) + " +y_0=" + Num(r.FN) + " " +
           (r.projection == prStereographicSphere ? "+R=" + Num(r.a) : ellipsoid);
      break;
    case prObliqueStereographic:
      p += " +step +inv +proj=sterea +lat_0=" + Num(r.PP) + " +lon_0=" + Num(r.CM) + " +k=" + Num(r.Scale) +
           " +x_0=" + Num(r.FE) + " +y_0=" + Num(r.FN) + " " + ellipsoid;
      break;
    case prLambertAzimuthalEqualArea:
      p += " +step +inv +proj=laea +lat_0=" + Num(r.PP) + " +lon_0=" + Num(r.CM) + " +x_0=" + Num(r.FE) +
           " +y_0=" + Num(r.FN) + " " + ellipsoid;
      break;
    case prTransverseMercatorSouth:
      // PROJ adds x_0 and y_0 before turning the axes: -(x + x_0) = FE - x for x_0 = -FE.
      p += " +step +inv +proj=tmerc +axis=wsu +lat_0=0 +lon_0=" + Num(r.CM) + " +k=" + Num(r.Scale) +
           " +x_0=" + Num(0.0L - r.FE) + " +y_0=" + Num(0.0L - r.FN) + " " + ellipsoid;
      break;
    case prAlbersEqualArea:
      p += " +step +inv +proj=aea +lat_0=" + Num(r.PP) + " +lon_0=" + Num(r.CM) + " +lat_1=" + Num(r.SP1) +
           " +lat_2=" + Num(r.SP2) + " +x_0=" + Num(r.FE) + " +y_0=" + Num(r.FN) + " " + ellipsoid;
      break;
    default: {
      const long double zoneSize = r.ZoneSizeD > 0 ? r.ZoneSizeD : 6.0L;
      const int z = r.CurZone > 0 ? r.CurZone : (zone > 0 ? zone : 1);
      if (zoneUsed) *zoneUsed = z;
      const long double cm = WrapDegrees(r.PM + (z - 0.5L) * zoneSize);
      const long double fe = r.FE + (r.AZ ? z * 1000000.0L : 0.0L);
      p += " +step +inv +proj=tmerc +lat_0=" + Num(r.PP) + " +lon_0=" + Num(cm) + " +k=" + Num(r.Scale) +
           " +x_0=" + Num(fe) + " +y_0=" + Num(r.FN) + " " + ellipsoid;
      break;
    }
  }
  // The datum object's own test: a set written in the row, zeros included, or one it implies.
  if (r.HelmertGiven || !r.HC.IsZero()) {
    const THelmertCoeffs& h = r.HC;
    p += " +step +proj=cart " + ellipsoid + " +step +proj=helmert +x=" + Num(h.DX) + " +y=" + Num(h.DY) +
         " +z=" + Num(h.DZ) + " +rx=" + Num(h.RX * kArcSecondsPerRadian) + " +ry=" + Num(h.RY * kArcSecondsPerRadian) +
         " +rz=" + Num(h.RZ * kArcSecondsPerRadian) + " +s=" + Num(h.Scale * 1000000.0L) +
         " +convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84";
  }
  p += " +step +proj=unitconvert +xy_in=rad +xy_out=deg";
  return p;
}

}  // namespace pelorin::registry
