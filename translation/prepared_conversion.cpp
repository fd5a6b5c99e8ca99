// The conversion chain on a prepared conversion: one point from the source system to the
// destination system.
//
// Source point -> working form (radians or metres, east-first) -> plane correction and inverse
// projection on the source datum -> ellipsoidal height from the source geoid -> source shift grid
// and Helmert set to WGS 84 -> destination Helmert set and shift grid -> orthometric height from the
// destination geoid -> projection and plane correction on the destination datum -> destination
// units and order. A datum that is absent or disabled takes no part in projection, geoid or
// Helmert steps.
#include "translation/prepared_conversion.h"

#include <cmath>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "grids/geoid.h"
#include "grids/ntv2.h"
#include "grids/shared_tables.h"
#include "plane/metrology.h"
#include "support/strings.h"
#include "translation/working_point.h"

namespace pelorin {

// The working points of one point: sP3 the source point, dP3 the destination point, east-first.
struct TPreparedConversion::TWork {
  TConversionRun& run;
  TConvertedPoint& point;
  T3D sP3, dP3;
  bool withText = true;  // the result line is composed (a table writes its own cells)
  // The geodetic point lies outside the area of use of the source or destination row; counted
  // once the point is converted.
  bool outsideSourceArea = false, outsideDestArea = false;
  // The point's accuracy as the steps add to it (when the conversion states accuracies).
  TAccuracySum accuracy;
};

namespace {

constexpr const char* kNationalGrid = "UkrGrid.gzu";

bool Usable(const TEllipsoid* d) { return d && !d->Disabled(); }

bool Finite(const T3D& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

// A geodetic point (latitude first, radians and metres) in DMS form, its height in the side's unit.
TDMSPoint GeodeticDms(const T3D& q, uint8_t heightUnit) {
  return {DegreesToDms(RadToDeg(q.X)), DegreesToDms(RadToDeg(q.Y)), q.Z / LengthUnitFactor(heightUnit)};
}

// A model the datum names but cannot use: it did not load (or the shared table was full). A
// transit datum never uses its geoid.
bool GeoidMissing(const TEllipsoid& d) { return !d.GeoidPresent() && !d.GeoidName().empty() && !d.Transit(); }
bool GridMissing(const TPreparedSide& s) { return !s.grid && !s.gridName.empty(); }

// A transverse Mercator point farther from its zone's central meridian than the series holds its
// millimetres. `longitude` in radians; `zone` is the zone the point is projected in.
void NoteSeriesReach(TSideNotes& notes, const TEllipsoid& d, Extended longitude, int zone) {
  if (d.projection() != prTransverseMercator || zone < 1) return;
  constexpr Extended limit = kSeriesReachDegrees * kPi / 180;
  const Extended reach = std::fabs(WrapLongitude(longitude - DegToRad(d.CentralMeridianOfZone(zone))));
  if (!(reach > limit)) return;
  ++notes.beyondSeries;
  if (reach > notes.widestReach) notes.widestReach = reach;
}

// A geographic reading (latitude first, in its angle unit) is a point only with a latitude within
// +-90 degrees and a finite longitude; the longitude is brought into (-180, 180] afterwards.
bool GeographicReadingInRange(const T3D& latLon, uint8_t angleFormat) {
  return LatitudeInRange(latLon.X, angleFormat) && std::isfinite(latLon.Y);
}

// A geodetic working point (longitude first, radians) outside the area of use of the side's row.
bool OutsideArea(const TPreparedSide& side, const T3D& p) {
  return side.area.given && Usable(side.datum) && !side.area.Holds(RadToDeg(p.X), RadToDeg(p.Y));
}

// A point outside the side's projection: refused, and counted by its reason for the run's notice.
bool OutsideProjection(TSideNotes& notes, TDomainFault fault, uint8_t& error) {
  if (fault == pdInside) return false;
  ++notes.outsideProjection[fault];
  error = errOutsideProjection;
  return true;
}

// What a side's plane numbers are multiplied by to become working numbers: grid numbers in the
// grid unit of the side's row (a row in US survey feet read in US survey feet passes unchanged, one
// read in metres is divided by the foot), geocentric coordinates in metres. Each number is
// converted once, by SourceUnitsToMetres or MetresToDestUnits, and nowhere else.
struct TUnitFactors {
  Extended plane = 1, height = 1;
};
TUnitFactors UnitFactors(const TPreparedSide& side) {
  const Extended plane = LengthUnitFactor(side.XYUnits);
  switch (side.cType) {
    case ctGrid:
      return {LengthConversion(plane, side.datum ? side.datum->GridUnit() : 1.0L), LengthUnitFactor(side.ZUnits)};
    case ctGeocentric:  // X, Y and Z are lengths of one kind: all three in the side's plane unit
      return {plane, plane};
    default: return {1, LengthUnitFactor(side.ZUnits)};
  }
}

T3D SourceUnitsToMetres(const TPreparedSide& side, const T3D& p) {
  const TUnitFactors k = UnitFactors(side);
  T3D r;
  CopyPoint(r, p);
  if (k.plane != 1) {
    r.X *= k.plane;
    r.Y *= k.plane;
  }
  if (k.height != 1) r.Z *= k.height;
  return r;
}

// Numbers already in the side's unit stay as they are, without divisions by 1.
T3D MetresToDestUnits(const TPreparedSide& side, const T3D& p) {
  const TUnitFactors k = UnitFactors(side);
  T3D r;
  CopyPoint(r, p);
  if (k.plane != 1) {
    r.X /= k.plane;
    r.Y /= k.plane;
  }
  if (k.height != 1) r.Z /= k.height;
  return r;
}

// A datum object set to a plane-only row: no ellipsoid, a plane correction.
bool PlaneOnly(const TPreparedSide& side) { return side.datum && side.datum->Disabled() && !side.datum->Refused(); }

bool IsOld(const TEllipsoid& d) { return d.isCS63() || d.iscs42(); }
// A national grid that did not load does not count as the datum's grid.
bool HasGrid(const TPreparedSide& s) { return !s.gridName.empty() && (s.grid || s.gridName != kNationalGrid); }

TPreparedSide PrepareSide(const TGeoPointParams& p, bool zoneFromPoint) {
  TPreparedSide s;
  s.datum = p.Datum.get();
  s.datumNum = p.DatumNum;
  s.zone = p.Zone;
  s.currentZone = p.CurrentZone();
  s.cType = p.cType;
  s.cOrder = p.cOrder;
  s.zType = p.zType;
  s.fAngle = p.fAngle;
  s.XYUnits = p.XYUnits;
  s.ZUnits = p.ZUnits;
  s.separators = p.Separators;
  s.zoneFromPoint = zoneFromPoint;
  if (!s.datum) return s;
  const TEllipsoid& d = *s.datum;
  s.gridName = d.GridName();
  s.grid = d.GridPresent() ? d.Grid() : nullptr;
  s.geoid = d.GeoidPresent() ? d.Geoid() : nullptr;
  s.toWGS84 = d.ToWGS84Helmert();
  s.fromWGS84 = d.FromWGS84Helmert();
  if (p.DatumNum >= 1 && p.DatumNum <= DatumCount() && d.Current() == p.DatumNum) {
    const TEllipsoidParams& row = Datum(p.DatumNum);
    s.area = row.Area;
    s.helmertAccuracy = row.HelmertAccuracy;
    s.gridAccuracy = row.GridAccuracy;
  }
  if (d.LocalMQ()) {
    s.localTie = d.LocalTieModels(false);
    s.localRevTie = d.LocalTieModels(true);
  }
  return s;
}

// The UCS-2000 set only completes the national grid's shift. When the grid does not load, the
// older side keeps the grid's name without the grid: its points need a model that did not load
// and are refused (the grid's own message has said why). False then.
bool ThroughNationalGrid(TPreparedSide& older) {
  older.gridName = kNationalGrid;
  older.grid = ResolveSharedGrid(kNationalGrid);
  if (!older.grid) return false;
  HelmertTransformsFromFileUnits(UCS2000HelmertCoeffsFileUnits(), older.toWGS84, older.fromWGS84);
  return true;
}

// The older side of a UCS-2000 pair converts through the national grid and the UCS-2000 set. The
// path a run names (services/conversion_path.cpp) describes the same rule without loading the grid.
bool RouteDatumPair(TPreparedSide& S, TPreparedSide& D) {
  if (!S.datum || !D.datum) return true;
  const TEllipsoid& s = *S.datum;
  const TEllipsoid& d = *D.datum;
  if ((IsOld(s) && HasGrid(S)) || (IsOld(d) && HasGrid(D))) return true;
  if (d.H2000() && !s.H2000() && !s.IsUTM()) return ThroughNationalGrid(S);
  if (s.H2000() && !d.H2000() && !d.IsUTM()) return ThroughNationalGrid(D);
  return true;
}

}  // namespace

bool TPreparedSide::NationalRoute() const { return datum && gridName != datum->GridName(); }

bool TakenAsWGS84(const TPreparedSide& s) {
  const TEllipsoid& d = *s.datum;
  return !d.HelmertEnabled() && s.gridName.empty() && !d.IsUTM() && !d.Transit();
}

bool SameTakenDatum(const TPreparedSide& a, const TPreparedSide& b) {
  return TakenAsWGS84(a) && TakenAsWGS84(b) && a.datum->a() == b.datum->a() &&
         a.datum->inverseF() == b.datum->inverseF();
}

bool HelmertSetsCancel(const TPreparedSide& s, const TPreparedSide& d) {
  if (!s.datum || !d.datum || !s.datum->HelmertEnabled() || !d.datum->HelmertEnabled()) return false;
  const THelmertTransform &a = s.toWGS84, &b = d.toWGS84;
  return s.datum->a() == d.datum->a() && s.datum->inverseF() == d.datum->inverseF() && a.SS.X == b.SS.X &&
         a.SS.Y == b.SS.Y && a.SS.Z == b.SS.Z && a.HM == b.HM && a.Scale == b.Scale;
}

TPreparedConversion::TPreparedConversion(const TPointTranslator& translator, bool pairRoute)
    : source_(PrepareSide(translator.Side(sideSource), translator.sZoneFromPoint)),
      dest_(PrepareSide(translator.Side(sideDest), translator.dZoneFromPoint)) {
  if (pairRoute) pairReady_ = RouteDatumPair(source_, dest_);
  // A plane-only row outside a grid-to-grid pair would give zeros or a plane correction of
  // radians (the front ends say why before a run).
  planeOnlyPair_ = (PlaneOnly(source_) || PlaneOnly(dest_)) && (source_.cType != ctGrid || dest_.cType != ctGrid);
  // A datum the catalogue refused gives no result either (the front ends say why before a run).
  refusedDatum_ = (source_.datum && source_.datum->Refused()) || (dest_.datum && dest_.datum->Refused());
}

TPreparedConversion::~TPreparedConversion() = default;

void TPreparedConversion::ConvertText(std::string_view line, TConversionRun& run, TConvertedPoint& point) const {
  point.text.assign(line);
  point.error = errNone;
  point.sourceZone = point.destZone = 0;
  point.EllipsH = point.OrthoH = 0;
  point.dest = T3D{};
  point.destDms = TDMSPoint{};
  if (!ReadSourcePointText(source_, point.text, run, point)) {
    point.error = errPointText;  // the source text stays as the point's text
    return;
  }
  TWork w{run, point, {}, {}, true, false, false, {}};
  ConvertReading(w);
  if (point.error == errNone && point.extraNumbers) ++run.notes.linesWithExtraNumbers;
}

TConvertedPoint TPreparedConversion::ConvertText(std::string_view line, TConversionRun& run) const {
  TConvertedPoint point;
  ConvertText(line, run, point);
  return point;
}

TConvertedPoint TPreparedConversion::ConvertPoint(const TGeoPoint& p, TConversionRun& run) const {
  TConvertedPoint point;
  ConvertPoint(p, run, point, true);
  return point;
}

void TPreparedConversion::ConvertPoint(const TGeoPoint& p, TConversionRun& run, TConvertedPoint& point,
                                       bool withText) const {
  point.name = p.Name;
  point.error = errNone;
  point.sourceZone = point.destZone = 0;
  point.EllipsH = point.OrthoH = 0;
  point.dest = T3D{};
  point.destDms = TDMSPoint{};
  point.extraNumbers = false;
  point.remark.clear();
  point.text.clear();
  if (source_.cType == ctGeographic && source_.fAngle == afDMS) {
    point.sourceDms = p.dmsP;
    point.source = DmsPointToDegrees(p.dmsP);
  } else {
    point.sourceDms = TDMSPoint{};
    point.source = p.P3;
  }
  TWork w{run, point, {}, {}, withText, false, false, {}};
  ConvertReading(w);
}

void TPreparedConversion::ConvertReading(TWork& w) const {
  const TPreparedSide& s = source_;
  TConvertedPoint& point = w.point;
  if (s.cType == ctGeographic && !GeographicReadingInRange(point.source, s.fAngle)) {
    RefusePoint(w, errPointText);
    return;
  }
  if (s.cType == ctGeographic && s.fAngle == afDMS) {
    const T3D& q = point.source;
    w.sP3 = SwapXY({ReduceRadians(DegToRad(q.X)), ReduceRadians(DegToRad(q.Y)), q.Z * LengthUnitFactor(s.ZUnits)});
  } else {
    w.sP3 = SourceUnitsToMetres(s, point.source);
    if (s.OrthometricHeights()) point.OrthoH = w.sP3.Z;
    if (s.cType == ctGeographic) {
      switch (s.fAngle) {
        case afRadians: w.sP3 = ReduceRadians(w.sP3); break;
        case afGon: w.sP3 = ReduceRadians(GonToRad(w.sP3)); break;
        default: w.sP3 = DegToRad(ReduceDegrees(w.sP3)); break;
      }
      w.sP3 = SwapXY(w.sP3);
    } else if (s.cType == ctGrid && s.cOrder == coNorthEast) {
      w.sP3 = SwapXY(w.sP3);
    }
  }
  ConvertChain(w);
}

void TPreparedConversion::SourceHeightToEllipsoidal(TWork& w) const {
  const TEllipsoid* s = source_.datum;
  if (!Usable(s) || !source_.geoid || !source_.OrthometricHeights()) return;
  T3D& p = w.sP3;
  w.point.OrthoH = p.Z;
  Extended n = 0;
  const bool outside = !source_.geoid->UndulationAt(LonLatOf(p), w.run.sourceCursors.geoid, n);
  p.Z = p.Z + n;
  if (outside) {
    ++w.run.notes.source.outsideGeoid;
    w.accuracy.verticalKnown = false;
  }
  w.point.EllipsH = p.Z;
}

void TPreparedConversion::DestHeightToOrthometric(TWork& w) const {
  const TEllipsoid* d = dest_.datum;
  if (!Usable(d) || !dest_.geoid || !dest_.OrthometricHeights()) return;
  T3D& p = w.dP3;
  Extended n = 0;
  const bool outside = !dest_.geoid->UndulationAt(LonLatOf(p), w.run.destCursors.geoid, n);
  p.Z = p.Z - n;
  if (outside) {
    ++w.run.notes.dest.outsideGeoid;
    w.accuracy.verticalKnown = false;
  }
  w.point.OrthoH = p.Z;
}

namespace {

// A grid's backward shift into p: a point outside the grid keeps its place and is counted; false
// when the shift did not converge (the point is refused).
bool GridBackward(const TGeoGrid& grid, T3D& p, TGridCursor& cursor, TSideNotes& notes) {
  TLonLat source;
  switch (grid.ShiftBackward(LonLatOf(p), cursor, source)) {
    case TBackwardShift::kShifted: StoreWorkingPoint(p, source); return true;
    case TBackwardShift::kOutside: ++notes.outsideGrid; return true;
    case TBackwardShift::kNotConverged: break;
  }
  return false;
}

}  // namespace

// The source side's shifts; false when a backward grid shift did not converge.
bool TPreparedConversion::ShiftToWGS84(TWork& w) const {
  const TPreparedSide& s = source_;
  if (!Usable(s.datum)) return true;
  T3D& p = w.dP3;
  if (s.grid) {
    TGridCursor& cursor = w.run.sourceCursors.grid;
    const T3D before = p;
    const int64_t outsideBefore = w.run.notes.source.outsideGrid;
    if (!s.datum->GridReverse()) {
      StoreWorkingPoint(p, s.grid->ShiftForward(LonLatOf(p), cursor));
      if (cursor.subFile == 0) ++w.run.notes.source.outsideGrid;
    } else if (!GridBackward(*s.grid, p, cursor, w.run.notes.source)) {
      return false;
    }
    // The grid's fields stand at the point in the grid's source system: before a forward shift,
    // after a backward one.
    if (plan_.enabled)
      AddGridAccuracy(plan_.sourceGrid, *s.grid, s.datum->GridReverse() ? p : before,
                      w.run.notes.source.outsideGrid == outsideBefore, cursor, w.accuracy);
  }
  if (s.datum->HelmertEnabled()) StoreWorkingPoint(p, s.datum->ApplyBackHelmert(LonLatOf(p), s.toWGS84));
  return true;
}

// The destination side's shifts; false when a backward grid shift did not converge.
bool TPreparedConversion::ShiftFromWGS84(TWork& w) const {
  const TPreparedSide& d = dest_;
  if (!Usable(d.datum)) return true;
  T3D& p = w.dP3;
  if (d.datum->HelmertEnabled()) StoreWorkingPoint(p, d.datum->ApplyDirectHelmert(LonLatOf(p), d.fromWGS84));
  if (d.grid) {
    TGridCursor& cursor = w.run.destCursors.grid;
    const T3D before = p;
    const int64_t outsideBefore = w.run.notes.dest.outsideGrid;
    if (d.datum->GridReverse()) {
      StoreWorkingPoint(p, d.grid->ShiftForward(LonLatOf(p), cursor));
      if (cursor.subFile == 0) ++w.run.notes.dest.outsideGrid;
    } else if (!GridBackward(*d.grid, p, cursor, w.run.notes.dest)) {
      return false;
    }
    if (plan_.enabled)
      AddGridAccuracy(plan_.destGrid, *d.grid, d.datum->GridReverse() ? before : p,
                      w.run.notes.dest.outsideGrid == outsideBefore, cursor, w.accuracy);
  }
  return true;
}

// In the order the chain would use them: the first model the point needs that did not load is
// the one counted.
bool TPreparedConversion::NeedsMissingModel(TWork& w) const {
  TRunNotes& notes = w.run.notes;
  if (Usable(source_.datum)) {
    if (source_.OrthometricHeights() && GeoidMissing(*source_.datum)) return ++notes.source.missingGeoid, true;
    if (GridMissing(source_)) return ++notes.source.missingGrid, true;
  }
  if (Usable(dest_.datum)) {
    if (GridMissing(dest_)) return ++notes.dest.missingGrid, true;
    if (dest_.OrthometricHeights() && GeoidMissing(*dest_.datum)) return ++notes.dest.missingGeoid, true;
  }
  return false;
}

// A side taken as WGS 84 that meets a datum it does not convert into exactly.
void TPreparedConversion::NoteHelmertlessMeeting(TWork& w) const {
  if (!Usable(source_.datum) || !Usable(dest_.datum)) return;
  if (TakenAsWGS84(source_) && !SameTakenDatum(source_, dest_)) ++w.run.notes.source.takenAsWGS84;
  if (TakenAsWGS84(dest_) && !SameTakenDatum(dest_, source_)) ++w.run.notes.dest.takenAsWGS84;
}

// The points go through CopyPoint and StoreWorkingPoint: each step's result was stored just before
// (see CopyPoint).
bool TPreparedConversion::DatumShiftCore(TWork& w) const {
  if (w.point.error == errNone && NeedsMissingModel(w)) {
    w.point.error = errNoModel;
    return false;
  }
  NoteHelmertlessMeeting(w);
  w.outsideSourceArea = OutsideArea(source_, w.sP3);
  SourceHeightToEllipsoidal(w);
  CopyPoint(w.dP3, w.sP3);
  if (!ShiftToWGS84(w) || !ShiftFromWGS84(w)) {
    w.point.error = errNoResult;  // a backward grid shift that did not converge
    return false;
  }
  DestHeightToOrthometric(w);
  w.outsideDestArea = OutsideArea(dest_, w.dP3);
  return true;
}

// A point without a plane correction is left as it is. Local mode looks up the fit of the point's
// window among those built for the run.
void TPreparedConversion::ApplyPlaneCorrection(const TPreparedSide& side, T3D& p, bool forward) const {
  const TEllipsoid* datum = side.datum;
  if (!datum || !(datum->TieTrans() || datum->LocalMQ())) return;
  const Extended oN = datum->ShiftsUse() ? datum->FalseNorthing() : 0;
  const Extended oE = datum->ShiftsUse() ? datum->FalseEasting() : 0;
  // The tie-point models take plane points northing first (T2D X northing, Y easting).
  const TNorthEast grid = NorthEastOf(p);
  // The height correction is taken at the plane point before the correction: the source point
  // forward, the reverse image backward.
  if (forward) {
    const TMetrology* tie = datum->LocalMQ() ? &side.localTie->ModelAt(grid.North) : datum->TieTrans();
    const T2D before{grid.North - oN, grid.East - oE};
    const T2D after = tie->ForwardImage(before);
    StoreWorkingPoint(p, TNorthEast{after.X, after.Y, grid.H + datum->HeightShiftAt(before.X, before.Y)});
    return;
  }
  if (datum->LocalMQ()) {
    const T2D after = side.localRevTie->ModelAt(grid.North).ForwardImage({grid.North, grid.East});
    StoreWorkingPoint(p, TNorthEast{after.X, after.Y, grid.H - datum->HeightShiftAt(after.X, after.Y)});
    return;
  }
  const T2D before = datum->TieTrans()->ReverseImage({grid.North, grid.East});
  StoreWorkingPoint(p, TNorthEast{before.X + oN, before.Y + oE, grid.H - datum->HeightShiftAt(before.X, before.Y)});
}

// Destination numbers of a geodetic dP3 for every geographic format: dest latitude first. A grid
// destination's numbers are the projected point, written after this; only a geographic destination
// has a DMS form.
void TPreparedConversion::DegreesFromGeodetic(TWork& w) const {
  if (dest_.cType == ctGrid) return;
  const T3D q = SwapXY(w.dP3);
  w.point.dest = {RadiansToAngleUnit(q.X, dest_.fAngle), RadiansToAngleUnit(q.Y, dest_.fAngle), q.Z};
  if (dest_.cType == ctGeographic) w.point.destDms = GeodeticDms(q, dest_.ZUnits);
}

// Every point goes into the zone given for the side (or fixed by the row), else into its own zone;
// zoneFromPoint asks for each point's own zone even where the side has a zone. Nothing of one
// point's zone stays for the next.
void TPreparedConversion::GridDestination(TWork& w) const {
  const TEllipsoid* d = dest_.datum;
  T3D& dP3 = w.dP3;
  if (Usable(d)) {
    const int zone = d->ZoneForPoint(dP3.X, dest_.zoneFromPoint ? d->ZoneFromRadiansPMPi(dP3.X) : dest_.currentZone);
    TDomainFault fault;
    const TNorthEast grid = d->GeodesiaToGauss(LonLatOf(dP3), zone, fault);
    if (OutsideProjection(w.run.notes.dest, fault, w.point.error)) return;
    if (d->projection() == prTransverseMercator) w.point.destZone = zone;
    NoteSeriesReach(w.run.notes.dest, *d, dP3.X, zone);
    if (plan_.enabled) AddProjectionAccuracy(*d, dP3.X, zone, w.accuracy);
    StoreWorkingPoint(dP3, grid);
  }
  T3D& out = w.point.dest;
  CopyPoint(out, dP3);
  ApplyPlaneCorrection(dest_, out, true);
  if (dest_.cOrder == coNorthEast) out = SwapXY(out);
}

// Destination output from a geodetic dP3 (radians, longitude first).
void TPreparedConversion::GeodeticToDestination(TWork& w) const {
  switch (dest_.cType) {
    case ctGeographic: DegreesFromGeodetic(w); break;
    case ctGeocentric:
      if (Usable(dest_.datum)) w.point.dest = dest_.datum->GeodesiaToCenter(LonLatOf(w.dP3));
      break;
    case ctGrid: GridDestination(w); break;
    default: break;
  }
}

void TPreparedConversion::ConvertGeocentricSource(TWork& w) const {
  const TEllipsoid* s = source_.datum;
  if (!Usable(s)) {
    w.point.dest = w.point.source;
    return;
  }
  int zone = 0;
  StoreWorkingPoint(w.sP3, s->CenterToGeodesia(w.sP3, zone));
  if (!DatumShiftCore(w)) return;
  DegreesFromGeodetic(w);
  if (dest_.cType != ctGeographic) GeodeticToDestination(w);
}

// A grid point of a zoned projection takes the zone of its own easting or the zone given for the
// side; a point without either is refused (errNoZone), whatever the points before it had.
void TPreparedConversion::ConvertGridSource(TWork& w) const {
  const TEllipsoid* s = source_.datum;
  const TEllipsoid* d = dest_.datum;
  T3D& sP3 = w.sP3;
  uint8_t& error = w.point.error;
  ApplyPlaneCorrection(source_, sP3, false);
  w.dP3 = sP3;
  if (Usable(s) && Usable(d)) {
    const int zone = GridPointZone(*s, sP3.X, source_.currentZone);
    if (zone < 1 && ProjectionUsesZones(*s)) {
      error = errNoZone;
      return;
    }
    TDomainFault fault;
    const TLonLat geodetic = s->GaussToGeodesia(NorthEastOf(sP3), zone, fault);
    if (OutsideProjection(w.run.notes.source, fault, error)) return;
    StoreWorkingPoint(sP3, geodetic);
    if (s->projection() == prTransverseMercator) w.point.sourceZone = zone;
    if (!DatumShiftCore(w)) return;
    NoteSeriesReach(w.run.notes.source, *s, sP3.X, zone);
    if (plan_.enabled) AddProjectionAccuracy(*s, sP3.X, zone, w.accuracy);
    DegreesFromGeodetic(w);
    if (dest_.cType != ctGeographic) GeodeticToDestination(w);
    return;
  }
  // Either datum absent or a plane correction without an ellipsoid: a plane correction onto the
  // destination grid, or no destination. The point lies on the destination's grid, in the zone of
  // its easting or the source side's zone. Onto a grid destination it is never projected, so it
  // needs no zone: a zone only gives an easting without one the destination's zone prefix. An
  // easting whose millions name a zone the destination does not have is refused all the same.
  int zone = 0;
  if (Usable(d)) {
    const int givenZone = s ? source_.currentZone : source_.zone;
    zone = GridPointZone(*d, sP3.X, givenZone);
    const bool prefixRefused = zone < 1 && d->AddZone() && ZonePrefix(sP3.X) >= 1;
    if (zone < 1 && ProjectionUsesZones(*d) && (dest_.cType != ctGrid || prefixRefused)) {
      error = errNoZone;
      return;
    }
    if (dest_.cType != ctGrid) {
      TDomainFault fault;
      const TLonLat geodetic = d->GaussToGeodesia(NorthEastOf(sP3), zone, fault);
      if (OutsideProjection(w.run.notes.dest, fault, error)) return;
      StoreWorkingPoint(w.dP3, geodetic);
      DegreesFromGeodetic(w);
    }
  }
  T3D& out = w.point.dest;
  switch (dest_.cType) {
    case ctGeocentric:
      if (Usable(d)) out = d->GeodesiaToCenter(LonLatOf(w.dP3));
      break;
    case ctGrid: {
      CopyPoint(out, sP3);
      ApplyPlaneCorrection(dest_, out, true);
      if (zone < 1 && d) zone = dest_.currentZone;  // a destination without an ellipsoid
      if (d && ZonePrefix(out.X) == 0 && d->AddZone() && zone > 0) out.X += zone * 1000000.0L;
      if (dest_.cOrder == coNorthEast) out = SwapXY(out);
      break;
    }
    default: break;
  }
}

void TPreparedConversion::ConvertChain(TWork& w) const {
  TConvertedPoint& point = w.point;
  point.accuracy = TPointAccuracy{};
  point.error = errNone;
  point.sourceZone = point.destZone = 0;
  point.destDms = TDMSPoint{};
  point.dest = T3D{};
  if (planeOnlyPair_) {
    RefusePoint(w, errNoResult);
    return;
  }
  switch (source_.cType) {
    case ctGeographic:
      if (DatumShiftCore(w)) GeodeticToDestination(w);
      break;
    case ctGeocentric: ConvertGeocentricSource(w); break;
    case ctGrid: ConvertGridSource(w); break;
    default: break;
  }
  if (point.error != errNone) {
    RefusePoint(w, point.error);
    return;
  }
  point.dest = MetresToDestUnits(dest_, point.dest);
  // A point the projection cannot take (the antipode of a conic's apex, say): no number is
  // better than NaN or infinity in a result.
  if (!Finite(point.dest) || refusedDatum_) {
    RefusePoint(w, errNoResult);
    return;
  }
  if (w.outsideSourceArea) ++w.run.notes.source.outsideArea;
  if (w.outsideDestArea) ++w.run.notes.dest.outsideArea;
  if (plan_.enabled) FinishAccuracy(w.accuracy, w.outsideSourceArea, w.outsideDestArea, point.accuracy);
  if (w.withText) FormatResultText(dest_, point);
}

// A point that is not converted: the error set, no destination numbers, its text the source text.
void TPreparedConversion::RefusePoint(TWork& w, uint8_t error) const {
  w.point.error = error;
  w.point.dest = T3D{};
  w.point.destDms = TDMSPoint{};
}

}  // namespace pelorin
