// The translator's part of the settings file: the four coordinate-system sections (the window keeps
// its own sections, the regional system last chosen among them). Every access runs under the
// decimal-separator guard. A failed write only returns false: the window goes on without a message
// (a read-only folder must not stop the program), the command line says so.
#include <algorithm>
#include <functional>
#include <limits>

#include "geodesy/datum.h"
#include "support/ini_file.h"
#include "support/text_file.h"
#include "support/user_number_format.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

struct TSideDefaults {
  const char* section;
  int32_t datum, zone;
};

constexpr TSideDefaults kSource{"Source parameters", 2, 0};
constexpr TSideDefaults kDest{"Destination parameters", 2, 0};
constexpr TSideDefaults kHelmSource{"Helmert source parameters", 1, 0};
constexpr TSideDefaults kHelmDest{"Helmert destination parameters", 2, 0};

void WriteSide(TIniFile& ini, const char* section, const TGeoPointParams& p) {
  ini.WriteInteger(section, "DatumNumber", p.DatumNum);
  ini.WriteInteger(section, "Zone", p.Zone);
  ini.WriteInteger(section, "CoordinateType", p.cType);
  ini.WriteInteger(section, "CoordinateOrder", p.cOrder);
  ini.WriteInteger(section, "HeightType", p.zType);
  ini.WriteInteger(section, "AngleFormat", p.fAngle);
  ini.WriteInteger(section, "XYUnits", p.XYUnits);
  ini.WriteInteger(section, "ZUnits", p.ZUnits);
}

// Reads one section's keys; a value that is absent gives the default silently, one that is present
// but not valid gives the default and is noted.
class TSectionReader {
 public:
  TSectionReader(const TIniFile& ini, const char* section, std::vector<TSettingReplacement>& replaced)
      : ini_(ini), section_(section), replaced_(replaced) {}

  int64_t Read(const char* key, int64_t def, const std::function<bool(int64_t)>& valid) const {
    if (!ini_.ValueExists(section_, key)) return def;
    constexpr int64_t kNotInteger = std::numeric_limits<int64_t>::min();
    const int64_t v = ini_.ReadInteger(section_, key, kNotInteger);
    if (v != kNotInteger && valid(v)) return v;
    Note(key, def);
    return def;
  }
  // A value the setter itself put back (a zone the datum does not have).
  void NoteIfChanged(const char* key, int64_t stored, int64_t used) const {
    if (ini_.ValueExists(section_, key) && stored != used) Note(key, used);
  }

 private:
  void Note(const char* key, int64_t used) const {
    replaced_.push_back({section_, key, ini_.ReadString(section_, key, ""), used});
  }
  const TIniFile& ini_;
  const char* section_;
  std::vector<TSettingReplacement>& replaced_;
};

std::function<bool(int64_t)> Between(int64_t low, int64_t high) {
  return [=](int64_t v) { return v >= low && v <= high; };
}
bool IsCoordinateType(int64_t v) { return v == ctGeographic || v == ctGrid || v == ctGeocentric; }

}  // namespace

bool TPointTranslator::SaveToINIFile(const std::string& iniName) const {
  DecimalSeparatorScope guard('.');
  TIniFile ini;
  if (!ini.Load(iniName) && FileExists(iniName)) return false;
  WriteSide(ini, kSource.section, spParams);
  WriteSide(ini, kDest.section, dpParams);
  WriteSide(ini, kHelmSource.section, spEllParams);
  WriteSide(ini, kHelmDest.section, dpEllParams);
  return ini.Save();
}

std::vector<TSettingReplacement> TPointTranslator::LoadFromINIFile(const std::string& iniName) {
  DecimalSeparatorScope guard('.');
  TIniFile ini;
  ini.Load(iniName);
  std::vector<TSettingReplacement> replaced;
  const int rows = DatumCount();
  const TSideDefaults* defaults[] = {&kSource, &kDest, &kHelmSource, &kHelmDest};
  for (TSide sideIndex : {sideSource, sideDest, sideHelmSource, sideHelmDest}) {
    const TSideDefaults& d = *defaults[sideIndex];
    TGeoPointParams& side = Side(sideIndex);
    const TSectionReader read(ini, d.section, replaced);
    auto code = [&](const char* key, int64_t def, const std::function<bool(int64_t)>& valid) {
      return static_cast<uint8_t>(read.Read(key, def, valid));
    };
    side.SetDatumNumber(static_cast<int32_t>(read.Read("DatumNumber", std::min(d.datum, rows), Between(1, rows))));
    // The datum's own zone, when it has one, stands before the stored zone.
    const auto storedZone = static_cast<int32_t>(read.Read("Zone", d.zone, Between(INT32_MIN, INT32_MAX)));
    if (side.CurrentZone() <= 0) side.Zone = storedZone;
    if (side.Zone > 0) side.SetZone(side.Zone);
    if (storedZone > 0) read.NoteIfChanged("Zone", storedZone, side.Zone);
    side.SetCoordType(code("CoordinateType", ctGeographic, IsCoordinateType));
    side.SetCoordOrder(code("CoordinateOrder", coNorthEast, Between(coNorthEast, coEastNorth)));
    side.SetHMode(code("HeightType", htEllipsoidal, Between(htEllipsoidal, htOrthometric)));
    side.SetAngleFormat(code("AngleFormat", afDMS, Between(afDMS, afGon)));
    side.SetXYUnits(code("XYUnits", luMetre, Between(luMetre, luSurveyFoot)));
    side.SetZUnits(code("ZUnits", luMetre, Between(luMetre, luSurveyFoot)));
  }
  return replaced;
}

}  // namespace pelorin
