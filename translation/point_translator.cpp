// The translator's sides: creation defaults and the setters with their range checks.
#include "translation/point_translator.h"

#include "geodesy/datum.h"

namespace pelorin {

TGeoPointParams::TGeoPointParams() = default;
TGeoPointParams::~TGeoPointParams() = default;
TGeoPointParams::TGeoPointParams(TGeoPointParams&&) noexcept = default;
TGeoPointParams& TGeoPointParams::operator=(TGeoPointParams&&) noexcept = default;

namespace {
TCharSet DefaultSeparators() { return TCharSet{'\t', ' ', ';', '='}; }
}  // namespace

TPointTranslator::TPointTranslator()
    : pNames(kCommonPointSlots),
      pSynchro(kCommonPointSlots, false),
      sPoints(kCommonPointSlots),
      dPoints(kCommonPointSlots),
      hrPoints(kCommonPointSlots),
      arPoints(kCommonPointSlots) {
  spParams.Separators = DefaultSeparators();
  spEllParams.Separators = DefaultSeparators();
  dpEllParams.Separators = DefaultSeparators();
  spEllParams.zType = htEllipsoidal;
  dpEllParams.zType = htEllipsoidal;
}

TPointTranslator::~TPointTranslator() = default;

void TPointTranslator::SetDatumNumber(TGeoPointParams& side, int32_t v) {
  if (v < 0) v = 0;
  side.DatumNum = v;
  if (v == 0) {
    side.Datum.reset();
    return;
  }
  // The zone the previous row fixed belongs to that row, not to the side.
  const int previousRowZone = side.Datum && side.Datum->FixZone() ? side.Datum->CurrentZone() : 0;
  if (!side.Datum) side.Datum = std::make_unique<TEllipsoid>();
  side.Datum->SetCurrent(v);
  if (side.Datum->CurrentZone() > 0) side.Zone = side.Datum->CurrentZone();
  else if (previousRowZone > 0 && side.Zone == previousRowZone) side.Zone = 0;
}

void TPointTranslator::SetZone(TGeoPointParams& side, int32_t v) {
  side.Zone = v;
  if (!side.Datum) return;
  if (v >= 1 && v <= side.Datum->ZoneCount()) side.Datum->SetCurrentZone(v);
  else side.Zone = side.Datum->CurrentZone();
}

Extended TPointTranslator::CentralMeridian(const TGeoPointParams& side) const {
  if (side.Datum && side.Datum->CurrentZone() > 0) return side.Datum->GetCentralMeridian();
  return 0;
}

void TPointTranslator::SetAngleFormat(TGeoPointParams& side, uint8_t v) {
  if (v >= afDMS && v <= afGon) side.fAngle = v;
}

void TPointTranslator::SetCoordType(TGeoPointParams& side, TDigitFormat& format, uint8_t v) {
  if (v < ctGeographic || v > ctGeocentric) return;
  side.cType = v;
  if (v == ctGeographic) format = {1, 2, 3, 4};
}

void TPointTranslator::SetCoordOrder(TGeoPointParams& side, TDigitFormat& format, uint8_t v) {
  if (v < coNorthEast || v > coFixed) return;
  side.cOrder = v;
  format = v == coNorthEast ? TDigitFormat{1, 3, 2, 4} : TDigitFormat{1, 2, 3, 4};
}

const TSideAccess& SideAccess(TSide side) {
  using T = TPointTranslator;
  static const TSideAccess sides[] = {
      {&T::spParams, &T::SourceDatum, &T::SetSourceDatumNumber, &T::SetSourceZone, &T::SetSourceCoordType,
       &T::SetSourceCoordOrder, &T::SetspAngleFormat, &T::SetSourceXYUnits, &T::SetSourceZUnits, &T::SetSourceHMode,
       &T::SetSourceSeparators, &T::GetSourceCentralMeridian},
      {&T::dpParams, &T::DestDatum, &T::SetDestDatumNumber, &T::SetDestZone, &T::SetDestCoordType, &T::SetDestCoordOrder,
       &T::SetdpAngleFormat, &T::SetDestXYUnits, &T::SetDestZUnits, &T::SetDestHMode, &T::SetDestSeparators, &T::GetDestCentralMeridian},
      {&T::spEllParams, &T::HelmSourceDatum, &T::SetHelmSourceDatumNumber, &T::SetHelmSourceZone,
       &T::SetHelmSourceCoordType, &T::SetHelmSourceCoordOrder, &T::SetspHelmAngleFormat, &T::SetHelmSourceXYUnits,
       &T::SetHelmSourceZUnits, &T::SetHelmSourceHMode, &T::SetHelmSourceSeparators, &T::GetHelmSourceCentralMeridian},
      {&T::dpEllParams, &T::HelmDestDatum, &T::SetHelmDestDatumNumber, &T::SetHelmDestZone, &T::SetHelmDestCoordType,
       &T::SetHelmDestCoordOrder, &T::SetdpHelmAngleFormat, &T::SetHelmDestXYUnits, &T::SetHelmDestZUnits,
       &T::SetHelmDestHMode, &T::SetHelmDestSeparators, &T::GetHelmDestCentralMeridian},
  };
  return sides[side];
}

}  // namespace pelorin
