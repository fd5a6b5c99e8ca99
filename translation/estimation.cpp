// Common points and the estimation of Helmert and affine parameters.
//
// Helmert: a Gauss-Newton iteration with numerical derivatives over geocentric points, seven
// parameters (DX, DY, DZ, RX, RY, RZ, scale) of the coordinate-frame transform, each step size
// doubling as the parameter's convergence tolerance, at most 500 iterations. Affine: the tie-point
// plane transformation fitted to plane points, plus the vertical model (the mean height difference
// unless another is chosen); it and the other models live in estimation_fit.cpp, with the
// statistics of every fit.
// The normal equations are refused when, scaled to a unit diagonal, they do not determine every
// parameter (identical or collinear points): solving them would invent parameters. A destination
// file without one accepted record leaves no pairs.
#include <cmath>
#include <utility>

#include "geodesy/datum.h"
#include "geodesy/geocentric.h"
#include "plane/matrix.h"
#include "plane/metrology.h"
#include "support/strings.h"
#include "support/text_file.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

constexpr int kHelmertParams = 7;
constexpr int kMaxHelmertIterations = 500;
constexpr Extended kStep[kHelmertParams] = {1e-5L, 1e-5L, 1e-5L, 1e-10L, 1e-10L, 1e-10L, 1e-11L};

Extended& Param(THelmertCoeffs& c, int k) {
  Extended* fields[kHelmertParams] = {&c.DX, &c.DY, &c.DZ, &c.RX, &c.RY, &c.RZ, &c.Scale};
  return *fields[k];
}

Extended Component(const T3D& p, int c) { return c == 0 ? p.X : c == 1 ? p.Y : p.Z; }
void SetComponent(T3D& p, int c, Extended v) { (c == 0 ? p.X : c == 1 ? p.Y : p.Z) = v; }

// The normal equations mix metres and radians (diagonal entries from the point count up to 1e13 and
// more), so no fixed bound tells a singular matrix from a well-posed one. Scaled to a unit diagonal,
// each pivot of a symmetric elimination that takes the largest remaining diagonal is the squared sine
// of the angle between its column and the columns already taken. Identical or collinear points give
// pivots near 1e-17 (the rounding of the numerical derivatives); points spread over 30 m at the
// earth's radius give 1e-13 and more. Below the bound the parameters are not determined by the set.
constexpr Extended kMinRelativePivot = 1e-14L;

bool DeterminesEveryParameter(const TMatrixReal& N) {
  Extended a[kHelmertParams][kHelmertParams], scale[kHelmertParams];
  for (int i = 0; i < kHelmertParams; ++i) {
    const Extended d = N.ReadElement(i + 1, i + 1);
    if (!(d > 0) || !std::isfinite(d)) return false;
    scale[i] = 1 / std::sqrt(d);
  }
  for (int i = 0; i < kHelmertParams; ++i)
    for (int j = 0; j < kHelmertParams; ++j) a[i][j] = N.ReadElement(i + 1, j + 1) * scale[i] * scale[j];
  for (int k = 0; k < kHelmertParams; ++k) {
    int largest = k;
    for (int r = k + 1; r < kHelmertParams; ++r)
      if (a[r][r] > a[largest][largest]) largest = r;
    std::swap(a[k], a[largest]);
    for (auto& row : a) std::swap(row[k], row[largest]);
    if (!(a[k][k] >= kMinRelativePivot)) return false;
    for (int g = k + 1; g < kHelmertParams; ++g) {
      const Extended f = a[g][k] / a[k][k];
      for (int m = k; m < kHelmertParams; ++m) a[g][m] -= f * a[k][m];
    }
  }
  return true;
}

}  // namespace

// A read point in the side's units to the store's coordinates: geocentric metres, or plane metres
// (northing, easting, height) in the affine modes. Geocentric X, Y and Z are all in the side's
// plane unit; a grid point's numbers go into the grid unit of its row before the projection. A grid
// point takes its zone as a conversion does: from the easting's millions on a row whose eastings
// carry the zone, else the side's zone (the datum's zone at the start of the reading); a point of a
// zoned projection without either is refused (false, noZone set), whatever the points before it
// had. False as well when the side has no datum to convert with, for a latitude beyond +-90 degrees,
// and for a grid point outside its projection's domain.
bool TPointTranslator::ToStoreCoordinates(const TGeoPointParams& side, TEllipsoid* datum, int startZone, T3D& p,
                                          bool& noZone) {
  noZone = false;
  const Extended z = p.Z * LengthUnitFactor(side.ZUnits);
  const bool affine = AffineMode();
  switch (side.cType) {
    case ctGeographic: {
      if (!datum || !LatitudeInRange(p.X, side.fAngle)) return false;
      const TLonLat lbh{AngleUnitToRadians(p.Y, side.fAngle), AngleUnitToRadians(p.X, side.fAngle), z};
      p = datum->GeodesiaToCenter(lbh);
      return true;
    }
    case ctGrid: {
      // The affine modes fit plane metres; the projection takes the row's grid numbers.
      const Extended plane = LengthUnitFactor(side.XYUnits);
      if (!affine && !datum) return false;
      const Extended k = affine ? plane : LengthConversion(plane, datum->GridUnit());
      T3D ne{p.X * k, p.Y * k, z};
      if (side.cOrder == coEastNorth) ne = SwapXY(ne);
      if (affine) {
        p = ne;
        return true;
      }
      const int zone = GridPointZone(*datum, ne.Y, startZone);
      if (zone < 1 && ProjectionUsesZones(*datum)) {
        noZone = true;
        return false;
      }
      p = datum->GaussToCenter(TNorthEast{ne.X, ne.Y, ne.Z}, zone);  // ne: northing first
      // A grid point outside its projection has no geocentric point (NaN): an unreadable record.
      return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
    }
    case ctGeocentric: {
      const Extended k = LengthUnitFactor(side.XYUnits);
      p = {p.X * k, p.Y * k, p.Z * k};
      return true;
    }
    default: return false;
  }
}

TGeoPointParams TPointTranslator::EstimationReading(TSide which) const {
  const TGeoPointParams& side = Side(which);
  TGeoPointParams reading;
  reading.Separators = side.Separators;
  reading.cType = side.cType;
  reading.cOrder = side.cOrder;
  reading.fAngle = side.fAngle;
  reading.XYUnits = side.XYUnits;
  reading.ZUnits = side.ZUnits;
  reading.zType = side.zType;
  reading.Format = side.Format;
  if (AffineMode()) reading.SetCodes({.type = ctGrid, .order = coNorthEast, .xyUnits = luMetre, .zUnits = luMetre});
  return reading;
}

void TPointTranslator::ReadCommonPointFile(const std::string& path, bool destination) {
  const TGeoPointParams reading = EstimationReading(destination ? sideHelmDest : sideHelmSource);
  TextLineReader reader;
  const bool opened = reader.Open(path);
  std::string line;
  std::string_view t;
  ReadCommonPoints(reading, destination, [&](TPointReading& point) {
    while (opened && reader.ReadLine(line)) {
      if (!TrimPointLine(line, t)) continue;
      point = ReadPointTextBy(reading, CutToCharacters(t, kMaxPointText));
      return true;
    }
    return false;
  });
}

void TPointTranslator::ReadCommonPoints(const TGeoPointParams& reading, bool destination,
                                        const std::function<bool(TPointReading& point)>& next) {
  // The side's datum and zone; its coordinates as `reading` says.
  const TGeoPointParams& side = Side(destination ? sideHelmDest : sideHelmSource);
  TEllipsoid* datum = side.Datum.get();
  int32_t& errors = destination ? dErrCount : sErrCount;
  int32_t& noZoneCount = destination ? dNoZoneCount : sNoZoneCount;
  errors = 0;
  noZoneCount = 0;
  const int startZone = side.CurrentZone();
  int32_t count = 0;
  if (destination) std::fill(pSynchro.begin(), pSynchro.end(), false);
  else PointsCount = 0;

  TPointReading point;
  while (next(point)) {
    if (point.error != errNone) {
      ++errors;
      continue;
    }
    T3D p = point.point;
    bool noZone = false;
    if (!ToStoreCoordinates(reading, datum, startZone, p, noZone)) {
      noZoneCount += noZone;
      ++errors;
      continue;
    }
    ++count;
    if (!destination) {
      if (count >= kCommonPointSlots) {
        ++errors;
        continue;
      }
      pNames[count] = point.name;
      sPoints[count] = p;
      pSynchro[count] = false;
      PointsCount = count;
      continue;
    }
    if (count > PointsCount) {
      ++errors;
      continue;
    }
    int32_t j = 1;
    while (j <= PointsCount && pNames[j] != point.name) ++j;
    if (j > PointsCount) {
      ++errors;
      continue;
    }
    dPoints[j] = p;
    pSynchro[j] = true;
  }
  // Source points without a partner leave the store, whatever the file's last line held; a
  // destination file without a single accepted record pairs nothing: the store is emptied rather
  // than left with source points that have no partner (an affine fit would take them all).
  if (destination) {
    if (count > 0) RemoveUnpairedPoints();
    else PointsCount = 0;
  }
}

void TPointTranslator::RemoveUnpairedPoints() {
  int32_t kept = 0;
  for (int32_t i = 1; i <= PointsCount; ++i) {
    if (!pSynchro[i]) {
      ++dErrCount;
      continue;
    }
    ++kept;
    pNames[kept] = pNames[i];
    sPoints[kept] = sPoints[i];
    dPoints[kept] = dPoints[i];
    hrPoints[kept] = hrPoints[i];
    pSynchro[kept] = true;
  }
  for (int32_t i = kept + 1; i <= PointsCount; ++i) pSynchro[i] = false;
  PointsCount = kept;
}

void TPointTranslator::SetHelmSPointsFileName(const std::string& path) {
  hpsFileName = path;
  ReadCommonPointFile(path, false);
}

void TPointTranslator::SetHelmDPointsFileName(const std::string& path) {
  hpdFileName = path;
  ReadCommonPointFile(path, true);
}

void TPointTranslator::SetHelmFromStringList(const std::vector<std::string>* list) {
  strList = list;
  if (!list) return;
  sErrCount = 0;
  sNoZoneCount = dNoZoneCount = 0;
  const bool affine = AffineMode();
  // Both points of a pair are written as the source side says.
  const TGeoPointParams reading = EstimationReading(sideHelmSource);
  TEllipsoid* source = spEllParams.Datum.get();
  TEllipsoid* dest = dpEllParams.Datum.get();
  const int startZone = affine ? 0 : spEllParams.CurrentZone();
  const int destZone = dpEllParams.CurrentZone();
  int32_t count = 0;
  PointsCount = 0;
  std::string_view t;
  for (const std::string& raw : *list) {
    if (!TrimPointLine(raw, t)) continue;
    const TPairReading pair = ReadPairTextBy(reading, t);
    if (pair.error != errNone) {
      ++sErrCount;
      continue;
    }
    // Both points are written with the source side's settings; each takes its zone from its own
    // easting on its own datum, else from its side's zone.
    T3D s = pair.source, d = pair.dest;
    bool noZone = false;
    if (!ToStoreCoordinates(reading, source, startZone, s, noZone) ||
        !ToStoreCoordinates(reading, dest, destZone, d, noZone)) {
      sNoZoneCount += noZone;
      ++sErrCount;
      continue;
    }
    ++count;
    if (count >= kCommonPointSlots) {
      ++sErrCount;
      continue;
    }
    pNames[count] = pair.name;
    sPoints[count] = s;
    dPoints[count] = d;
    pSynchro[count] = true;
    PointsCount = count;
  }
}

int TPointTranslator::DefineHelmertCoeffs() {
  sHelmert = THelmertCoeffs{};
  Fit = TEstimationFit{};
  for (int iteration = 1;; ++iteration) {
    TMatrixReal N(kHelmertParams, kHelmertParams), u(kHelmertParams, 1), delta(kHelmertParams, 1);
    const THelmertTransform t = HelmertTransformFromCoeffs(sHelmert);
    for (int32_t p = 1; p <= PointsCount; ++p) {
      if (!pSynchro[p]) continue;
      const T3D image = ApplyHelmertTransform(sPoints[p], t);
      T3D derivative[kHelmertParams];
      for (int k = 0; k < kHelmertParams; ++k) {
        THelmertCoeffs moved = sHelmert;
        Param(moved, k) += kStep[k];
        const T3D q = ApplyHelmertTransform(sPoints[p], HelmertTransformFromCoeffs(moved));
        derivative[k] = {(q.X - image.X) / kStep[k], (q.Y - image.Y) / kStep[k], (q.Z - image.Z) / kStep[k]};
      }
      for (int c = 0; c < 3; ++c) {
        const Extended v = Component(image, c) - Component(dPoints[p], c);
        SetComponent(hrPoints[p], c, v);
        for (int j = 0; j < kHelmertParams; ++j) {
          const Extended aj = Component(derivative[j], c);
          for (int k = j; k < kHelmertParams; ++k)
            N.WriteElement(j + 1, k + 1, N.ReadElement(j + 1, k + 1) + aj * Component(derivative[k], c));
          u.WriteElement(j + 1, 1, u.ReadElement(j + 1, 1) - aj * v);
        }
      }
    }
    for (int j = 1; j <= kHelmertParams; ++j)
      for (int k = j + 1; k <= kHelmertParams; ++k) N.WriteElement(k, j, N.ReadElement(j, k));
    Extended determinant = 0;
    if (!DeterminesEveryParameter(N) || !N.SolveGauss(u, delta, determinant)) return 1;
    bool converged = true;
    for (int k = 0; k < kHelmertParams; ++k) {
      const Extended d = delta.ReadElement(k + 1, 1);
      if (std::fabs(d) > 1e15L) return 20;
      Param(sHelmert, k) += d;
      if (std::fabs(d) > kStep[k]) converged = false;
    }
    if (converged) {
      // Residuals of the parameters reported, not of the pass before the last correction (which
      // may differ from them by a whole tolerance step, over half a millimetre at the earth's radius);
      // a point switched off gets its residual against this fit of the others.
      const THelmertTransform final = HelmertTransformFromCoeffs(sHelmert);
      for (int32_t p = 1; p <= PointsCount; ++p) {
        const T3D image = ApplyHelmertTransform(sPoints[p], final);
        hrPoints[p] = {image.X - dPoints[p].X, image.Y - dPoints[p].Y, image.Z - dPoints[p].Z};
      }
      FillHelmertStatistics();
      return 0;
    }
    if (iteration >= kMaxHelmertIterations) return 10;
  }
}

int TPointTranslator::DefineAffineCoeffs() {
  if (PointsCount <= 0) return 255;
  TEstimationChoice choice = Estimation;
  choice.model = TEstimationModel::Affine;
  return DefinePlaneCoeffs(choice);
}

}  // namespace pelorin
