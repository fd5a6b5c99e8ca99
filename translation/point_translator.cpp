// The translator's sides: creation defaults and the setters with their range checks.
#include "translation/point_translator.h"

#include "geodesy/datum.h"
#include "support/languages.h"
#include "translation/prepared_conversion.h"

namespace pelorin {

TGeoPointParams::TGeoPointParams() = default;
TGeoPointParams::~TGeoPointParams() = default;
TGeoPointParams::TGeoPointParams(TGeoPointParams&&) noexcept = default;
TGeoPointParams& TGeoPointParams::operator=(TGeoPointParams&&) noexcept = default;

namespace {
TCharSet DefaultSeparators() { return TCharSet{'\t', ' ', ';', '='}; }
}  // namespace

// The per-point vectors all start at kCommonPointSlots entries, so one slot index fits each of
// them.
TPointTranslator::TPointTranslator()
    : pNames(kCommonPointSlots),
      pSynchro(kCommonPointSlots, false),
      sPoints(kCommonPointSlots),
      dPoints(kCommonPointSlots),
      hrPoints(kCommonPointSlots),
      arPoints(kCommonPointSlots),
      last_(std::make_unique<TConvertedPoint>()) {
  spParams.Separators = DefaultSeparators();
  spEllParams.Separators = DefaultSeparators();
  dpEllParams.Separators = DefaultSeparators();
  spEllParams.zType = htEllipsoidal;
  dpEllParams.zType = htEllipsoidal;
}

TPointTranslator::~TPointTranslator() = default;

// Negative numbers count as 0, which drops the datum and returns with Zone untouched. unfixedZone_
// is cleared only when a datum object is created, so it survives a change from one row to another.
void TGeoPointParams::SetDatumNumber(int32_t v) {
  if (v < 0) v = 0;
  DatumNum = v;
  if (v == 0) {
    Datum.reset();
    return;
  }
  // The zone the previous row fixed belongs to that row, not to the side: a row that fixes none
  // gets back the side's zone from before it.
  const int previousRowZone = Datum ? Datum->FixedZone() : 0;
  if (!Datum) {
    Datum = std::make_unique<TEllipsoid>();
    unfixedZone_ = 0;
  }
  Datum->SetCurrent(v);
  // If the old row fixed zone 7 and the new one fixes none, Zone becomes unfixedZone_ when that is
  // positive. Otherwise a Zone still at 7 drops to 0, while any other value stays.
  if (CurrentZone() > 0) Zone = CurrentZone();
  else if (previousRowZone > 0 && Zone == previousRowZone) Zone = 0;
}

int TGeoPointParams::CurrentZone() const {
  if (!Datum) return 0;
  return Datum->FixZone() ? Datum->FixedZone() : unfixedZone_;
}

// Ignored while the row fixes its own zone, which keeps the side's earlier choice in unfixedZone_
// for a later row.
void TGeoPointParams::SetCurrentZone(int zone) {
  if (Datum && !Datum->FixZone()) unfixedZone_ = zone;
}

void TGeoPointParams::ClearZone() {
  // Must come first: SetZone(0) falls back to CurrentZone() and would otherwise bring the old zone
  // back.
  SetCurrentZone(0);
  SetZone(0);
}

// Without a datum any number is stored unchecked. With one, a number outside 1..ZoneCount() is
// replaced by the current zone: with 60 zones and zone 36 current, 61 gives 36.
void TGeoPointParams::SetZone(int32_t v) {
  Zone = v;
  if (!Datum) return;
  if (v >= 1 && v <= Datum->ZoneCount()) SetCurrentZone(v);
  else Zone = CurrentZone();
}

Extended TGeoPointParams::CentralMeridian() const {
  // A positive CurrentZone() implies that Datum is set, so no null check is needed here.
  if (CurrentZone() > 0) return Datum->CentralMeridianOfZone(CurrentZone());
  return 0;
}

void TGeoPointParams::SetAngleFormat(uint8_t v) {
  if (v >= afDMS && v <= afGon) fAngle = v;
}

void TGeoPointParams::SetCoordType(uint8_t v) {
  if (v < ctGeographic || v > ctGeocentric) return;
  cType = v;
  if (v == ctGeographic) Format = {1, 2, 3, 4};
}

void TGeoPointParams::SetCoordOrder(uint8_t v) {
  if (v < coNorthEast || v > coFixed) return;
  cOrder = v;
  Format = v == coNorthEast ? TDigitFormat{1, 3, 2, 4} : TDigitFormat{1, 2, 3, 4};
}

// A zero code leaves its setting unchanged. Type goes before order because both write Format:
// geographic with coNorthEast ends as {1, 3, 2, 4}, whereas the reverse order would end as {1, 2,
// 3, 4}.
void TGeoPointParams::SetCodes(const TSideCodes& codes) {
  if (codes.type) SetCoordType(codes.type);
  if (codes.order) SetCoordOrder(codes.order);
  if (codes.angle) SetAngleFormat(codes.angle);
  if (codes.xyUnits) SetXYUnits(codes.xyUnits);
  if (codes.zUnits) SetZUnits(codes.zUnits);
  if (codes.height) SetHMode(codes.height);
}

// An empty result means there is no objection to the side's height type.
std::string HeightTypeRefusal(const TGeoPointParams& side) {
  if (!side.OrthometricHeights()) return {};
  const TEllipsoid* d = side.Datum.get();
  // A transit or plane-correction row takes no part in the geoid step, whatever it names.
  if (d && !d->Disabled() && !d->Transit() && !d->GeoidName().empty()) return {};
  const std::string name = side.DatumNum >= 1 && side.DatumNum <= DatumCount()
                               ? Datum(side.DatumNum).Name
                               : TranslateText("The side without a datum~Сторона без датума~~Сторона без датуму");
  return name + TranslateText(" has no geoid model~ не имеет модели геоида~~ не має моделі геоїда");
}

TGeoPointParams& TPointTranslator::Side(TSide side) {
  switch (side) {
    case sideDest: return dpParams;
    case sideHelmSource: return spEllParams;
    case sideHelmDest: return dpEllParams;
    default: return spParams;
  }
}

const TGeoPointParams& TPointTranslator::Side(TSide side) const {
  // The cast only reuses the switch above, which modifies nothing, and the result is const again
  // on return.
  return const_cast<TPointTranslator&>(*this).Side(side);
}

}  // namespace pelorin
