#include "app/cli/side_options.h"

#include <map>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "geodesy/records.h"
#include "support/text_file.h"

namespace pelorin::cli {
namespace {

struct SideAccess {
  TEllipsoid* (TPointTranslator::*datumObject)() const;
  void (TPointTranslator::*datum)(int32_t);
  void (TPointTranslator::*zone)(int32_t);
  void (TPointTranslator::*type)(uint8_t);
  void (TPointTranslator::*order)(uint8_t);
  void (TPointTranslator::*angle)(uint8_t);
  void (TPointTranslator::*units)(uint8_t);
  void (TPointTranslator::*zunits)(uint8_t);
  void (TPointTranslator::*height)(uint8_t);
  bool* zoneFromPoint;
};

uint8_t Code(const std::string& option, const std::string& value, const std::map<std::string, uint8_t>& codes) {
  auto it = codes.find(value);
  if (it == codes.end()) {
    std::string names;
    for (const auto& [k, v] : codes) names += (names.empty() ? "" : "|") + k;
    throw UsageError{option + " takes " + names};
  }
  return it->second;
}

void ApplySide(Args& args, const std::string& prefix, TPointTranslator& t, const SideAccess& side) {
  std::string v;
  if (args.Option(prefix, v)) {
    int row = FindDatumByNameOrRow(v);
    if (row == 0) throw UsageError{"unknown datum \"" + v + "\""};
    (t.*side.datum)(row);
  }
  if (args.Option(prefix + "-type", v))
    (t.*side.type)(Code(prefix + "-type", v, {{"geo", ctGeographic}, {"grid", ctGrid}, {"ecef", ctGeocentric}}));
  if (args.Option(prefix + "-order", v)) (t.*side.order)(Code(prefix + "-order", v, {{"ne", coNorthEast}, {"en", coEastNorth}}));
  if (args.Option(prefix + "-angle", v))
    (t.*side.angle)(Code(prefix + "-angle", v, {{"dms", afDMS}, {"deg", afDegrees}, {"rad", afRadians}, {"gon", afGon}}));
  const std::map<std::string, uint8_t> units{{"m", luMetre}, {"ft", luFoot}, {"usft", luSurveyFoot}};
  if (args.Option(prefix + "-units", v)) (t.*side.units)(Code(prefix + "-units", v, units));
  if (args.Option(prefix + "-zunits", v)) (t.*side.zunits)(Code(prefix + "-zunits", v, units));
  if (args.Option(prefix + "-height", v))
    (t.*side.height)(Code(prefix + "-height", v, {{"ell", htEllipsoidal}, {"orth", htOrthometric}}));
  if (args.Option(prefix + "-zone", v)) {
    if (v == "*") {
      if (side.zoneFromPoint) *side.zoneFromPoint = true;
      return;
    }
    // The translator would quietly put a zone outside the datum's numbering back to the datum's
    // own zone; here it is the user's mistake.
    const TEllipsoid* datum = (t.*side.datumObject)();
    if (!datum) throw UsageError{prefix + "-zone needs a datum (" + prefix + " DATUM)"};
    (t.*side.zone)(RequireZoneOfDatum(prefix + "-zone", v, *datum));
  }
}

void LoadSettings(Args& args, TPointTranslator& t) {
  std::string path;
  args.Option("--settings", path);
  if (!path.empty() && !FileExists(path)) throw UsageError{"settings file " + path + " not found"};
  t.LoadFromINIFile(path);  // a missing file gives every default
}

}  // namespace

void ApplyConversionSides(Args& args, TPointTranslator& t) {
  LoadSettings(args, t);
  using T = TPointTranslator;
  ApplySide(args, "--from", t,
            {&T::SourceDatum, &T::SetSourceDatumNumber, &T::SetSourceZone, &T::SetSourceCoordType, &T::SetSourceCoordOrder,
             &T::SetspAngleFormat, &T::SetSourceXYUnits, &T::SetSourceZUnits, &T::SetSourceHMode, &t.sZoneFromPoint});
  ApplySide(args, "--to", t,
            {&T::DestDatum, &T::SetDestDatumNumber, &T::SetDestZone, &T::SetDestCoordType, &T::SetDestCoordOrder, &T::SetdpAngleFormat,
             &T::SetDestXYUnits, &T::SetDestZUnits, &T::SetDestHMode, &t.dZoneFromPoint});
}

void ApplyEstimationSides(Args& args, TPointTranslator& t) {
  LoadSettings(args, t);
  using T = TPointTranslator;
  ApplySide(args, "--from", t,
            {&T::HelmSourceDatum, &T::SetHelmSourceDatumNumber, &T::SetHelmSourceZone, &T::SetHelmSourceCoordType,
             &T::SetHelmSourceCoordOrder, &T::SetspHelmAngleFormat, &T::SetHelmSourceXYUnits,
             &T::SetHelmSourceZUnits, &T::SetHelmSourceHMode, nullptr});
  ApplySide(args, "--to", t,
            {&T::HelmDestDatum, &T::SetHelmDestDatumNumber, &T::SetHelmDestZone, &T::SetHelmDestCoordType, &T::SetHelmDestCoordOrder,
             &T::SetdpHelmAngleFormat, &T::SetHelmDestXYUnits, &T::SetHelmDestZUnits, &T::SetHelmDestHMode, nullptr});
}

}  // namespace pelorin::cli
