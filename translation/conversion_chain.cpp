// The conversion chain: one point from the source system to the destination system.
//
// Source point -> working form (radians or metres, east-first) -> plane correction and inverse
// projection on the source datum -> ellipsoidal height from the source geoid -> source shift grid
// and Helmert set to WGS 84 -> destination Helmert set and shift grid -> orthometric height from the
// destination geoid -> projection and plane correction on the destination datum -> destination
// units and order. A datum that is absent or disabled takes no part in projection, geoid or
// Helmert steps.
#include <cmath>

#include "geodesy/datum.h"
#include "grids/geoid.h"
#include "grids/ntv2.h"
#include "plane/metrology.h"
#include "translation/point_translator.h"
#include "translation/working_point.h"

namespace pelorin {
namespace {

bool Usable(const TEllipsoid* d) { return d && !d->Disabled; }

// Geoid and shift-grid steps on radian points, longitude first. The models are shared by every
// translator and only read here; what a lookup remembers lives in the side's own cursors.
Extended GeoidHeightShift(const TEllipsoid& d, const T3D& p, TGeoidCursor& cursor, bool& outside) {
  Extended n = 0;
  outside = !d.Geoid->UndulationAt(LonLatOf(p), cursor, n);
  return n;
}
// The datum's grid forward (from its source datum to its target datum) and backward: a point
// outside the grid keeps its place and is counted. GridBackward is false when the backward shift
// did not converge (the point is refused).
TLonLat GridForward(const TEllipsoid& d, const T3D& p, TGridCursor& cursor) {
  return d.Grid->ShiftForward(LonLatOf(p), cursor);
}
bool GridBackward(const TEllipsoid& d, T3D& p, TGridCursor& cursor, TSideNotes& notes) {
  TLonLat source;
  switch (d.Grid->ShiftBackward(LonLatOf(p), cursor, source)) {
    case TBackwardShift::kShifted:
      StoreWorkingPoint(p, source);
      return true;
    case TBackwardShift::kOutside:
      ++notes.outsideGrid;
      return true;
    case TBackwardShift::kNotConverged:
      break;
  }
  return false;
}

// A geodetic point (latitude first, radians and metres) in DMS form, its height in the side's unit.
TDMSPoint GeodeticDms(const T3D& q, uint8_t heightUnit) {
  return {DegreesToDms(RadToDeg(q.X)), DegreesToDms(RadToDeg(q.Y)), q.Z / LengthUnitFactor(heightUnit)};
}

bool Finite(const T3D& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

// A model the datum names but cannot use: it did not load (or the shared table was full). A
// transit datum never uses its geoid.
bool GeoidMissing(const TEllipsoid& d) { return !d.GeoidPresent && !d.GeoidName().empty() && !d.Transit; }
bool GridMissing(const TEllipsoid& d) { return !d.GridPresent && !d.GridName().empty(); }

// A row whose coordinates go into the shift as WGS 84 coordinates: no Helmert set, no shift grid,
// and an ellipsoid other than WGS 84's.
bool TakenAsWGS84(const TEllipsoid& d) { return !d.HelmertEnabled && d.GridName().empty() && !d.IsUTM && !d.Transit; }

// Two rows that are both taken as WGS 84 on the same ellipsoid convert exactly into each other.
bool SameTakenDatum(const TEllipsoid& a, const TEllipsoid& b) {
  return TakenAsWGS84(b) && a.a == b.a && a.inverseF == b.inverseF;
}

// A transverse Mercator point farther from its zone's central meridian than the series holds its
// millimetres. `longitude` in radians; `zone` is the zone the point is projected in.
void NoteSeriesReach(TSideNotes& notes, const TEllipsoid& d, Extended longitude, int zone) {
  if (d.projection != prTransverseMercator || zone < 1) return;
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

// The zone of a grid point on its datum: the millions of the easting on a row whose eastings carry
// the zone, else `givenZone` (the zone the user gave, or the row fixes). 0 when the point has none,
// or when its millions name a zone the datum does not have or that differs from the row's fixed zone.
int GridPointZone(const TEllipsoid& d, Extended easting, int givenZone) {
  const int prefix = d.AddZone ? ZonePrefix(easting) : 0;
  if (prefix < 1) return givenZone > 0 ? givenZone : 0;
  if (prefix > d.ZoneCount() || (d.FixZone() && prefix != d.CurrentZone())) return 0;
  return prefix;
}

}  // namespace

T3D TPointTranslator::SourceUnitsToMetres(const T3D& p) const {
  T3D r;
  CopyPoint(r, p);
  if (spParams.cType == ctGrid || spParams.cType == ctGeocentric) {
    const Extended k = LengthUnitFactor(spParams.XYUnits);
    r.X *= k;
    r.Y *= k;
  }
  r.Z *= LengthUnitFactor(spParams.ZUnits);
  return r;
}

// Metres stay as they are without the divisions by 1.
T3D TPointTranslator::MetresToDestUnits(const T3D& p) const {
  T3D r;
  CopyPoint(r, p);
  if (dpParams.cType == ctGrid || dpParams.cType == ctGeocentric) {
    const Extended k = LengthUnitFactor(dpParams.XYUnits);
    if (k != 1) {
      r.X /= k;
      r.Y /= k;
    }
  }
  const Extended kz = LengthUnitFactor(dpParams.ZUnits);
  if (kz != 1) r.Z /= kz;
  return r;
}

void TPointTranslator::SetSourcePoint(const TGeoPoint& p) {
  spParams.pName = p.Name;
  if (spParams.cType == ctGeographic && spParams.fAngle == afDMS) {
    spParams.DMSPoint = p.dmsP;
    spParams.P3 = DmsPointToDegrees(p.dmsP);
  } else {
    spParams.P3 = p.P3;
  }
  ConvertSourceReading();
}

void TPointTranslator::ConvertSourceReading() {
  if (spParams.cType == ctGeographic && !GeographicReadingInRange(spParams.P3, spParams.fAngle)) {
    dpParams.pName = spParams.pName;
    RefusePoint(errPointText);
    return;
  }
  if (spParams.cType == ctGeographic && spParams.fAngle == afDMS) {
    const T3D& q = spParams.P3;
    sP3 = SwapXY({ReduceRadians(DegToRad(q.X)), ReduceRadians(DegToRad(q.Y)), q.Z * LengthUnitFactor(spParams.ZUnits)});
  } else {
    sP3 = SourceUnitsToMetres(spParams.P3);
    if (spParams.zType == htOrthometric) spParams.OrthoH = dpParams.OrthoH = sP3.Z;
    else spParams.EllipsH = sP3.Z;
    if (spParams.cType == ctGeographic) {
      switch (spParams.fAngle) {
        case afRadians: sP3 = ReduceRadians(sP3); break;
        case afGon: sP3 = ReduceRadians(GonToRad(sP3)); break;
        default: sP3 = DegToRad(ReduceDegrees(sP3)); break;
      }
      sP3 = SwapXY(sP3);
    } else if (spParams.cType == ctGrid && spParams.cOrder == coNorthEast) {
      sP3 = SwapXY(sP3);
    }
  }
  ConvertPoint();
}

void TPointTranslator::SourceHeightToEllipsoidal(T3D& p) {
  TEllipsoid* s = spParams.Datum.get();
  if (!Usable(s) || !s->GeoidPresent || !s->Geoid || spParams.zType != htOrthometric) return;
  spParams.OrthoH = dpParams.OrthoH = p.Z;
  bool outside = false;
  p.Z = p.Z + GeoidHeightShift(*s, p, sourceCursors_.geoid, outside);
  if (outside) ++RunNotes.source.outsideGeoid;
  spParams.EllipsH = dpParams.EllipsH = p.Z;
}

void TPointTranslator::DestHeightToOrthometric(T3D& p) {
  TEllipsoid* d = dpParams.Datum.get();
  if (!Usable(d) || !d->GeoidPresent || !d->Geoid || dpParams.zType != htOrthometric) return;
  bool outside = false;
  p.Z = p.Z - GeoidHeightShift(*d, p, destCursors_.geoid, outside);
  if (outside) ++RunNotes.dest.outsideGeoid;
  dpParams.OrthoH = p.Z;
}

// The source side's shifts.
void TPointTranslator::ShiftToWGS84(TEllipsoid* datum, T3D& p) {
  if (!Usable(datum)) return;
  if (datum->GridPresent && datum->Grid) {
    if (!datum->GridReverse) {
      StoreWorkingPoint(p, GridForward(*datum, p, sourceCursors_.grid));
      if (sourceCursors_.grid.subFile == 0) ++RunNotes.source.outsideGrid;
    } else if (!GridBackward(*datum, p, sourceCursors_.grid, RunNotes.source)) {
      Error = errNoResult;
      return;
    }
  }
  if (datum->HelmertEnabled) StoreWorkingPoint(p, datum->ApplyBackHelmert(LonLatOf(p)));
}

// The destination side's shifts; none after a source side that refused the point.
void TPointTranslator::ShiftFromWGS84(TEllipsoid* datum, T3D& p) {
  if (!Usable(datum) || Error != errNone) return;
  if (datum->HelmertEnabled) StoreWorkingPoint(p, datum->ApplyDirectHelmert(LonLatOf(p)));
  if (datum->GridPresent && datum->Grid) {
    if (datum->GridReverse) {
      StoreWorkingPoint(p, GridForward(*datum, p, destCursors_.grid));
      if (destCursors_.grid.subFile == 0) ++RunNotes.dest.outsideGrid;
    } else if (!GridBackward(*datum, p, destCursors_.grid, RunNotes.dest)) {
      Error = errNoResult;
    }
  }
}

// In the order the chain would use them: the first model the point needs that did not load is
// the one counted.
bool TPointTranslator::NeedsMissingModel() {
  TEllipsoid* s = spParams.Datum.get();
  TEllipsoid* d = dpParams.Datum.get();
  if (Usable(s)) {
    if (spParams.zType == htOrthometric && GeoidMissing(*s)) return ++RunNotes.source.missingGeoid, true;
    if (GridMissing(*s)) return ++RunNotes.source.missingGrid, true;
  }
  if (Usable(d)) {
    if (GridMissing(*d)) return ++RunNotes.dest.missingGrid, true;
    if (dpParams.zType == htOrthometric && GeoidMissing(*d)) return ++RunNotes.dest.missingGeoid, true;
  }
  return false;
}

// A side taken as WGS 84 that meets a datum it does not convert into exactly.
void TPointTranslator::NoteHelmertlessMeeting() {
  const TEllipsoid* s = spParams.Datum.get();
  const TEllipsoid* d = dpParams.Datum.get();
  if (!Usable(s) || !Usable(d)) return;
  if (TakenAsWGS84(*s) && !SameTakenDatum(*s, *d)) ++RunNotes.source.takenAsWGS84;
  if (TakenAsWGS84(*d) && !SameTakenDatum(*d, *s)) ++RunNotes.dest.takenAsWGS84;
}

// The points go through CopyPoint and StoreWorkingPoint: each step's result was stored just before
// (see CopyPoint).
bool TPointTranslator::DatumShiftCore() {
  if (Error == errNone && NeedsMissingModel()) {
    Error = errNoModel;
    return false;
  }
  NoteHelmertlessMeeting();
  SourceHeightToEllipsoidal(sP3);
  CopyPoint(dP3, sP3);
  ShiftToWGS84(spParams.Datum.get(), dP3);
  ShiftFromWGS84(dpParams.Datum.get(), dP3);
  if (Error != errNone) return false;  // a backward grid shift that did not converge
  DestHeightToOrthometric(dP3);
  return true;
}

// A point without a plane correction is left as it is.
void TPointTranslator::ApplyPlaneCorrection(TEllipsoid* datum, T3D& p, bool forward) {
  if (!datum || !(datum->TieTrans() || datum->LocalMQ)) return;
  const Extended oN = datum->ShiftsUse ? datum->FalseNorthing : 0;
  const Extended oE = datum->ShiftsUse ? datum->FalseEasting : 0;
  // The tie-point models take plane points northing first (T2D X northing, Y easting).
  const TNorthEast grid = NorthEastOf(p);
  if (forward) {
    if (datum->LocalMQ) datum->CreateLocalMQ(grid);
    TMetrology* tie = datum->TieTrans();
    if (!tie) return;
    tie->SetBefore({grid.North - oN, grid.East - oE});
    StoreWorkingPoint(p, TNorthEast{tie->After().X, tie->After().Y, grid.H + datum->ShiftZ});
    return;
  }
  if (datum->LocalMQ) {
    datum->CreateRevLocalMQ(grid);
    TMetrology* rev = datum->RevTieTrans();
    if (!rev) return;
    rev->SetBefore({grid.North, grid.East});
    StoreWorkingPoint(p, TNorthEast{rev->After().X, rev->After().Y, grid.H - datum->ShiftZ});
    return;
  }
  TMetrology* tie = datum->TieTrans();
  tie->SetAfter({grid.North, grid.East});
  StoreWorkingPoint(p, TNorthEast{tie->Before().X + oN, tie->Before().Y + oE, grid.H - datum->ShiftZ});
}

// Destination numbers of a geodetic dP3 for every geographic format: P3 latitude first. A grid
// destination's P3 is the projected point, written after this.
void TPointTranslator::DegreesFromGeodetic() {
  const T3D q = SwapXY(dP3);
  if (dpParams.cType != ctGrid)
    dpParams.P3 = {RadiansToAngleUnit(q.X, dpParams.fAngle), RadiansToAngleUnit(q.Y, dpParams.fAngle), q.Z};
  if (textRun_ && dpParams.cType != ctGeographic) {
    CopyPoint(pendingDestGeodetic_, q);
    destDmsPending_ = true;
    return;
  }
  destDmsPending_ = false;
  dpParams.DMSPoint = GeodeticDms(q, dpParams.ZUnits);
}

void TPointTranslator::SettleDestDms() {
  if (!destDmsPending_) return;
  destDmsPending_ = false;
  const T3D& q = pendingDestGeodetic_;
  dpParams.DMSPoint = GeodeticDms(q, dpParams.ZUnits);
}

// Every point goes into the zone given for the side (or fixed by the row), else into its own zone;
// dZoneFromPoint asks for each point's own zone even where the side has a zone. Nothing of one
// point's zone stays for the next.
void TPointTranslator::GridDestination() {
  TEllipsoid* d = dpParams.Datum.get();
  if (Usable(d)) {
    const int zone = d->ZoneForPoint(dP3.X, dZoneFromPoint ? d->ZoneFromRadiansPMPi(dP3.X) : 0);
    if (d->projection == prTransverseMercator) dZoneUsed = zone;
    NoteSeriesReach(RunNotes.dest, *d, dP3.X, zone);
    StoreWorkingPoint(dP3, d->GeodesiaToGauss(LonLatOf(dP3), zone));
  }
  CopyPoint(dpParams.P3, dP3);
  ApplyPlaneCorrection(d, dpParams.P3, true);
  if (dpParams.cOrder == coNorthEast) dpParams.P3 = SwapXY(dpParams.P3);
}

// Destination output from a geodetic dP3 (radians, longitude first).
void TPointTranslator::GeodeticToDestination() {
  switch (dpParams.cType) {
    case ctGeographic:
      DegreesFromGeodetic();
      break;
    case ctGeocentric:
      if (Usable(dpParams.Datum.get())) dpParams.P3 = dpParams.Datum->GeodesiaToCenter(LonLatOf(dP3));
      break;
    case ctGrid:
      GridDestination();
      break;
    default:
      break;
  }
}

void TPointTranslator::ConvertGeocentricSource() {
  TEllipsoid* s = spParams.Datum.get();
  if (!Usable(s)) {
    dpParams.P3 = spParams.P3;
    return;
  }
  int zone = 0;
  StoreWorkingPoint(sP3, s->CenterToGeodesia(sP3, zone));
  if (!DatumShiftCore()) return;
  DegreesFromGeodetic();
  if (dpParams.cType != ctGeographic) GeodeticToDestination();
}

// Only the transverse Mercator numbers its zones; the other projections have one grid.
static bool UsesZones(const TEllipsoid& d) {
  return d.projection == prTransverseMercator || d.projection > prStereographicSphere;
}

// A grid point of a zoned projection takes the zone of its own easting or the zone given for the
// side; a point without either is refused (Error errNoZone), whatever the points before it had.
void TPointTranslator::ConvertGridSource() {
  TEllipsoid* s = spParams.Datum.get();
  TEllipsoid* d = dpParams.Datum.get();
  ApplyPlaneCorrection(s, sP3, false);
  dP3 = sP3;
  if (Usable(s) && Usable(d)) {
    const int zone = GridPointZone(*s, sP3.X, s->CurrentZone());
    if (zone < 1 && UsesZones(*s)) {
      Error = errNoZone;
      return;
    }
    StoreWorkingPoint(sP3, s->GaussToGeodesia(NorthEastOf(sP3), zone));
    if (s->projection == prTransverseMercator) sZoneUsed = zone;
    if (!DatumShiftCore()) return;
    NoteSeriesReach(RunNotes.source, *s, sP3.X, zone);
    DegreesFromGeodetic();
    if (dpParams.cType != ctGeographic) GeodeticToDestination();
    return;
  }
  // Either datum absent or disabled: a plane correction onto the destination grid, or no destination.
  // The point lies on the destination's grid, in the zone of its easting or the source side's zone.
  int zone = 0;
  if (Usable(d)) {
    zone = GridPointZone(*d, sP3.X, s ? s->CurrentZone() : spParams.Zone);
    if (zone < 1 && UsesZones(*d)) {
      Error = errNoZone;
      return;
    }
    StoreWorkingPoint(dP3, d->GaussToGeodesia(NorthEastOf(sP3), zone));
    DegreesFromGeodetic();
  }
  switch (dpParams.cType) {
    case ctGeocentric:
      if (Usable(d)) dpParams.P3 = d->GeodesiaToCenter(LonLatOf(dP3));
      break;
    case ctGrid: {
      CopyPoint(dpParams.P3, sP3);
      ApplyPlaneCorrection(d, dpParams.P3, true);
      if (zone < 1 && d) zone = d->CurrentZone();  // a destination without an ellipsoid
      if (d && ZonePrefix(dpParams.P3.X) == 0 && d->AddZone && zone > 0) dpParams.P3.X += zone * 1000000.0L;
      if (dpParams.cOrder == coNorthEast) dpParams.P3 = SwapXY(dpParams.P3);
      break;
    }
    default:
      break;
  }
}

void TPointTranslator::ConvertPoint() {
  Error = errNone;
  sZoneUsed = dZoneUsed = 0;
  destDmsPending_ = false;
  dpParams.DMSPoint = TDMSPoint{};
  dpParams.P3 = T3D{};
  dpParams.pName = spParams.pName;
  switch (spParams.cType) {
    case ctGeographic:
      if (DatumShiftCore()) GeodeticToDestination();
      break;
    case ctGeocentric:
      ConvertGeocentricSource();
      break;
    case ctGrid:
      ConvertGridSource();
      break;
    default:
      break;
  }
  if (Error != errNone) {
    RefusePoint(Error);
    return;
  }
  dpParams.P3 = MetresToDestUnits(dpParams.P3);
  // A datum the catalogue refused gives no result either (the front ends say why before a run).
  const bool refusedDatum = (spParams.Datum && spParams.Datum->Refused()) || (dpParams.Datum && dpParams.Datum->Refused());
  // A point the projection cannot take (the antipode of a conic's apex, say): no number is
  // better than NaN or infinity in a result.
  if (!Finite(dpParams.P3) || refusedDatum) {
    RefusePoint(errNoResult);
    return;
  }
  FormatDestText();
}

void TPointTranslator::RefusePoint(uint8_t error) {
  Error = error;
  dpParams.P3 = T3D{};
  destDmsPending_ = false;
  dpParams.DMSPoint = TDMSPoint{};
  dpParams.pText = spParams.pText;
}

}  // namespace pelorin
