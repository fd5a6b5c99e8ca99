// The translator's part of the settings file: four coordinate-system sections and the regional
// system last chosen. Every access runs under the decimal-separator guard; a write that fails is
// dropped without a message (the run goes on), as a read-only folder must not stop the program.
#include "support/ini_file.h"
#include "support/paths.h"
#include "support/text_file.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

struct TSideDefaults {
  const char* section;
  int32_t datum, zone;
};

constexpr TSideDefaults kSource{"Source parameters", 2, 0};
constexpr TSideDefaults kDest{"Destination parameters", 2, 0};
constexpr TSideDefaults kHelmSource{"Helmert source parameters", 1, 5};
constexpr TSideDefaults kHelmDest{"Helmert destination parameters", 2, 35};
constexpr const char* kMskSection = "MSK parameters";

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

// Values are stored as they stand (a byte field keeps the low byte of what the file says).
void ReadSide(const TIniFile& ini, const TSideDefaults& d, TGeoPointParams& p) {
  auto byte = [&](const char* key, int def) { return static_cast<uint8_t>(ini.ReadInteger(d.section, key, def)); };
  p.DatumNum = static_cast<int32_t>(ini.ReadInteger(d.section, "DatumNumber", d.datum));
  p.Zone = static_cast<int32_t>(ini.ReadInteger(d.section, "Zone", d.zone));
  p.cType = byte("CoordinateType", ctGeographic);
  p.cOrder = byte("CoordinateOrder", coNorthEast);
  p.zType = byte("HeightType", htEllipsoidal);
  p.fAngle = byte("AngleFormat", afDMS);
  p.XYUnits = byte("XYUnits", luMetre);
  p.ZUnits = byte("ZUnits", luMetre);
}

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

void TPointTranslator::LoadFromINIFile(const std::string& iniName) {
  DecimalSeparatorScope guard('.');
  TIniFile ini;
  ini.Load(iniName);
  struct Step {
    const TSideDefaults& defaults;
    TGeoPointParams& side;
    void (TPointTranslator::*setDatum)(int32_t);
    void (TPointTranslator::*setZone)(int32_t);
  };
  const Step steps[] = {
      {kSource, spParams, &TPointTranslator::SetSourceDatumNumber, &TPointTranslator::SetSourceZone},
      {kDest, dpParams, &TPointTranslator::SetDestDatumNumber, &TPointTranslator::SetDestZone},
      {kHelmSource, spEllParams, &TPointTranslator::SetHelmSourceDatumNumber, &TPointTranslator::SetHelmSourceZone},
      {kHelmDest, dpEllParams, &TPointTranslator::SetHelmDestDatumNumber, &TPointTranslator::SetHelmDestZone},
  };
  for (const Step& s : steps) {
    ReadSide(ini, s.defaults, s.side);
    (this->*s.setDatum)(s.side.DatumNum);
    if (s.side.Zone > 0) (this->*s.setZone)(s.side.Zone);
  }
}

bool TPointTranslator::SaveMSKItemIndex(const std::string& iniName) const {
  DecimalSeparatorScope guard('.');
  TIniFile ini;
  if (!ini.Load(iniName) && FileExists(iniName)) return false;
  ini.WriteInteger(kMskSection, "MSKItemIndex", MSKItemIndex);
  return ini.Save();
}

void TPointTranslator::LoadMSKItemIndex(const std::string& iniName) {
  DecimalSeparatorScope guard('.');
  TIniFile ini;
  ini.Load(iniName);
  MSKItemIndex = static_cast<int32_t>(ini.ReadInteger(kMskSection, "MSKItemIndex", -1));
}

}  // namespace pelorin
