// The translator's conversions: each prepares the conversion from the sides as they are now and
// converts one point on it (translation/prepared_conversion.cpp holds the chain).
#include <memory>

#include "geodesy/datum.h"
#include "support/languages.h"
#include "support/strings.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {

int GridPointZone(const TEllipsoid& d, Extended easting, int givenZone) {
  const int prefix = d.AddZone() ? ZonePrefix(easting) : 0;
  if (prefix < 1) return givenZone > 0 ? givenZone : 0;
  if (prefix > d.ZoneCount() || (d.FixZone() && prefix != d.FixedZone())) return 0;
  return prefix;
}

bool ProjectionUsesZones(const TEllipsoid& d) {
  return d.projection() == prTransverseMercator || d.projection() > prTransverseMercatorSouth;
}

// A datum object set to a plane-only row: no ellipsoid, a plane correction.
static bool PlaneOnly(const TGeoPointParams& side) {
  return side.Datum && side.Datum->Disabled() && !side.Datum->Refused();
}

std::string TPointTranslator::PlaneOnlyUseFault(TSide from, TSide to, bool gridToGrid) const {
  const TGeoPointParams& a = Side(from);
  const TGeoPointParams& b = Side(to);
  const bool gridPair = gridToGrid && a.cType == ctGrid && b.cType == ctGrid;
  for (const TGeoPointParams* side : {&a, &b}) {
    if (!PlaneOnly(*side) || gridPair) continue;
    const std::string message = PlaneOnlyRowMessage(side->DatumNum);
    return message.empty() ? TranslateText("A plane correction without an ellipsoid converts grid coordinates into "
                                           "grid coordinates only~Плоская поправка без эллипсоида пересчитывает "
                                           "только плоские координаты в плоские~~Плоска поправка без еліпсоїда "
                                           "перераховує лише плоскі координати в плоскі")
                           : message;
  }
  return {};
}

std::unique_ptr<TPreparedConversion> TPointTranslator::PrepareConversion() const {
  const TEllipsoid* s = spParams.Datum.get();
  const TEllipsoid* d = dpParams.Datum.get();
  // The pair's route holds while both datum objects stay on the rows it was prepared for.
  const bool route = pairPrepared_ && s && d && s == pairSource_ && d == pairDest_ && s->Current() == pairRows_[0] &&
                     d->Current() == pairRows_[1];
  return std::make_unique<TPreparedConversion>(*this, route);
}

void TPointTranslator::MarkPairPrepared() {
  pairPrepared_ = true;
  pairSource_ = spParams.Datum.get();
  pairDest_ = dpParams.Datum.get();
  pairRows_ = {pairSource_ ? pairSource_->Current() : 0, pairDest_ ? pairDest_->Current() : 0};
}

std::string TPointTranslator::ShiftGridName(TSide side) const {
  const TGeoPointParams& p = Side(side);
  if ((side == sideSource || side == sideDest) && p.Datum) {
    const std::unique_ptr<TPreparedConversion> c = PrepareConversion();
    return side == sideSource ? c->Source().gridName : c->Dest().gridName;
  }
  return p.Datum ? p.Datum->GridName() : std::string();
}

TConversionRun TPointTranslator::NewRun() const {
  TConversionRun run;
  run.commaSeparates = spParams.Separators.Contains(',');
  return run;
}

void TPointTranslator::EndRun(const TConversionRun& run) {
  if (run.commaSeparates) spParams.Separators.Add(',');
}

// The typed path keeps the last point's record, with its notes.
const TConvertedPoint& TPointTranslator::Keep(TConvertedPoint&& point, const TConversionRun& run) {
  *last_ = std::move(point);
  last_->notes = run.notes;
  return *last_;
}

const TConvertedPoint& TPointTranslator::SetSourcePointText(std::string_view line) {
  const std::unique_ptr<TPreparedConversion> c = PrepareConversion();
  c->EnableAccuracy();  // a typed point says its accuracy
  TConversionRun run = NewRun();
  run.sourceCursors = sourceCursors_;
  run.destCursors = destCursors_;
  lastSourceText_.assign(line);
  TConvertedPoint point = c->ConvertText(lastSourceText_, run);
  sourceCursors_ = run.sourceCursors;
  destCursors_ = run.destCursors;
  EndRun(run);
  return Keep(std::move(point), run);
}

const TConvertedPoint& TPointTranslator::SetSourcePoint(const TGeoPoint& p) {
  const std::unique_ptr<TPreparedConversion> c = PrepareConversion();
  c->EnableAccuracy();
  TConversionRun run = NewRun();
  TConvertedPoint point = c->ConvertPoint(p, run);
  if (point.error != errNone) point.text = lastSourceText_;
  return Keep(std::move(point), run);
}

}  // namespace pelorin
