// The table of catalogue keys: every key is found by its name in any case, the loader fills the
// field the table gives, a key given twice is named unless the table says otherwise, and the
// sections the program writes hold only keys of the table.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "geodesy/catalogue_keys.h"
#include "support/message_sink.h"
#include "support/strings.h"
#include "services/estimation_report.h"

namespace pelorin {
namespace {

class CatalogueKeys : public ::testing::Test {
 protected:
  void TearDown() override { LoadDatumCatalogueFromLines({}); }
};

std::vector<TCatalogueKey> AllKeys() {
  std::vector<TCatalogueKey> keys;
  for (size_t k = 0; k <= static_cast<size_t>(TCatalogueKey::Encrypted); ++k)
    keys.push_back(static_cast<TCatalogueKey>(k));
  return keys;
}

TEST_F(CatalogueKeys, EveryKeyIsFoundByItsNameInAnyCase) {
  for (const TCatalogueKey key : AllKeys()) {
    const std::string name = CatalogueKeyName(key);
    SCOPED_TRACE(name);
    EXPECT_EQ(CatalogueKeyEntry(key).key, key);
    for (const std::string& written : {name, UpperAscii(name), LowerAscii(name)}) {
      const TCatalogueKeyEntry* entry = FindCatalogueKey(written);
      ASSERT_NE(entry, nullptr) << written;
      EXPECT_EQ(entry->key, key) << written;
    }
    EXPECT_EQ(CatalogueKeyLine(key, "1 2"), name + "=1 2");
  }
  // A family of keys: a name that begins with TiePoint and is no key of its own.
  for (const char* written : {"TiePoint1", "TIEPOINT12", "tiepointsx"})
    EXPECT_EQ(FindCatalogueKey(written)->key, TCatalogueKey::TiePoint) << written;
  EXPECT_EQ(FindCatalogueKey("TiePoints")->key, TCatalogueKey::TiePoints);
  for (const char* written : {"NewKey", "Scal", "Scale2", "", "Tie"})
    EXPECT_EQ(FindCatalogueKey(written), nullptr) << written;
}

std::string Num(long double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6Lf", v);
  return buf;
}
std::string Bit(bool b) { return b ? "1" : "0"; }

// Each key the table reads by its kind goes into its own field of the row: a value that lands in
// another field, or is read by the wrong rule, fails here.
TEST_F(CatalogueKeys, EachKeyFillsItsField) {
  using R = const TEllipsoidParams&;
  struct Case {
    TCatalogueKey key;
    const char* value;
    std::string (*field)(R);
    const char* expected;
  };
  const Case cases[] = {
      {TCatalogueKey::A, "6378000,5", [](R r) { return Num(r.a); }, "6378000.500000"},
      {TCatalogueKey::F, "297,25", [](R r) { return Num(r.inverse_f); }, "297.250000"},
      {TCatalogueKey::Scale, "0,9996", [](R r) { return Num(r.Scale); }, "0.999600"},
      {TCatalogueKey::FalseEast, "300000,25", [](R r) { return Num(r.FE); }, "300000.250000"},
      {TCatalogueKey::FalseNorth, "-10", [](R r) { return Num(r.FN); }, "-10.000000"},
      {TCatalogueKey::UCoeff, "0,3048", [](R r) { return Num(r.uC); }, "0.304800"},
      {TCatalogueKey::PrimeParallel, "12,5", [](R r) { return Num(r.PP); }, "12.500000"},
      {TCatalogueKey::LatitudeOrigin, "12 30", [](R r) { return Num(r.PP); }, "12.500000"},
      {TCatalogueKey::StandardParallel1, "45°30'", [](R r) { return Num(r.SP1) + " " + Num(r.SP2); },
       "45.500000 0.000000"},
      {TCatalogueKey::StandardParallel2, "47 15", [](R r) { return Num(r.SP1) + " " + Num(r.SP2); },
       "0.000000 47.250000"},
      {TCatalogueKey::AddZone, "0", [](R r) { return Bit(r.AZ); }, "0"},
      {TCatalogueKey::ShiftsUse, "2", [](R r) { return Bit(r.ShiftsUse); }, "1"},
      {TCatalogueKey::KeepZ, "1", [](R r) { return Bit(r.KZ); }, "1"},
      {TCatalogueKey::Geoid, " EGM96 ", [](R r) { return r.GeoidName + "|" + r.GridName; }, "EGM96|"},
      {TCatalogueKey::GridName, " a.gsb ", [](R r) { return r.GeoidName + "|" + r.GridName; }, "|a.gsb"},
      {TCatalogueKey::GridReverse, "yes", [](R r) { return Bit(r.GridReverse); }, "1"},
      {TCatalogueKey::Polynom, "1", [](R r) { return Bit(r.Polynomial); }, "1"},
      {TCatalogueKey::Polynom, "yes", [](R r) { return Bit(r.Polynomial); }, "0"},
      // The line is trimmed, the value after the "=" is not.
      {TCatalogueKey::ArcGIS, " PROJCS ", [](R r) { return r.ArcGIS + "|" + r.MapInfo; }, " PROJCS|"},
      {TCatalogueKey::MapInfo, " \"Info\", 1 ", [](R r) { return r.ArcGIS + "|" + r.MapInfo; }, "| \"Info\", 1"},
      {TCatalogueKey::EPSG, " 4326=x", [](R r) { return r.EPSGCode; }, " 4326=x"},
      {TCatalogueKey::CurrentZone, "7", [](R r) { return std::to_string(r.CurZone); }, "7"},
      // Where the Helmert set and the bounds come from.
      {TCatalogueKey::HelmertEPSG, " 15865 ", [](R r) { return r.HelmertEPSG + "|" + r.HelmertName; }, "15865|"},
      {TCatalogueKey::HelmertName, " Pulkovo 1942 to WGS 84 (16) ",
       [](R r) { return r.HelmertEPSG + "|" + r.HelmertName + "|" + r.AreaName; }, "|Pulkovo 1942 to WGS 84 (16)|"},
      {TCatalogueKey::HelmertAccuracy, "4,5", [](R r) { return Num(r.HelmertAccuracy) + " " + Num(r.GridAccuracy); },
       "4.500000 -1.000000"},
      {TCatalogueKey::GridAccuracy, "0.9", [](R r) { return Num(r.HelmertAccuracy) + " " + Num(r.GridAccuracy); },
       "-1.000000 0.900000"},
      {TCatalogueKey::AreaName, " Ukraine - onshore. ", [](R r) { return r.HelmertName + "|" + r.AreaName; },
       "|Ukraine - onshore."},
      {TCatalogueKey::AreaOfUse, "19.57 35.14\t-168.97 81,91",
       [](R r) {
         return Bit(r.Area.given) + " " + Num(r.Area.west) + " " + Num(r.Area.south) + " " + Num(r.Area.east) + " " +
                Num(r.Area.north);
       },
       "1 19.570000 35.140000 -168.970000 81.910000"},
  };
  RecordingMessageSink sink;  // the base lines' keys given twice
  ScopedMessageSink scope(&sink);
  for (const Case& c : cases) {
    SCOPED_TRACE(CatalogueKeyName(c.key));
    ASSERT_TRUE(
        LoadDatumCatalogueFromLines({"[Row]", "a=6378245", "f=298.3", "AddZone=1", CatalogueKeyLine(c.key, c.value)}));
    EXPECT_EQ(c.field(Datum(1)), c.expected);
  }
}

// A provenance value that cannot be read, or is no accuracy or no box, refuses the row as any other
// value does: a box read wrongly would count the wrong points as outside their area of use.
TEST_F(CatalogueKeys, ProvenanceValuesThatAreNoAccuracyOrBoxRefuseTheRow) {
  struct Case {
    const char* line;
    const char* refusal;  // the start of the refusal; empty: usable
  };
  const Case cases[] = {
      {"HelmertAccuracy=0", ""},
      {"HelmertAccuracy=-1", ""},  // as a row that states none
      {"HelmertAccuracy=-0.5", "HelmertAccuracy is below 0"},
      {"GridAccuracy=0.9", ""},
      {"GridAccuracy=-2", "GridAccuracy is below 0"},
      {"HelmertAccuracy=4.5 m", "line 4: HelmertAccuracy=4.5 m (the value of HelmertAccuracy cannot be read)"},
      {"AreaOfUse=22 44 40 52", ""},
      {"AreaOfUse=170 -50 -170 -30", ""},  // across 180 degrees
      {"AreaOfUse=22 44 40", "line 4: AreaOfUse=22 44 40 (the value of AreaOfUse cannot be read)"},
      {"AreaOfUse=22 44 40 52 1", "line 4: AreaOfUse=22 44 40 52 1 (the value of AreaOfUse cannot be read)"},
      {"AreaOfUse=22 N 44 40", "line 4: AreaOfUse=22 N 44 40 (the value of AreaOfUse cannot be read)"},
      {"AreaOfUse=22 52 40 44", "AreaOfUse is no box"},   // south north of north
      {"AreaOfUse=190 44 40 52", "AreaOfUse is no box"},  // a longitude beyond 180
      {"AreaOfUse=22 -91 40 52", "AreaOfUse is no box"},
  };
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LoadDatumCatalogueFromLines({"[Row]", "a=6378245", "f=298.3", c.line});
    EXPECT_EQ(Datum(1).Refusal.substr(0, std::string(c.refusal).size()), c.refusal);
    EXPECT_EQ(Datum(1).Refusal.empty(), std::string(c.refusal).empty()) << Datum(1).Refusal;
  }
}

// A box holds its edges; a west edge east of the east edge crosses 180 degrees, and -180 and 180
// are one meridian.
TEST(AreaOfUse, HoldsThePointsOfItsBoxAcross180Degrees) {
  const TAreaOfUse pulkovo{true, 19.57L, 35.14L, -168.97L, 81.91L};
  const TAreaOfUse ukraine{true, 22.15L, 43.18L, 40.18L, 52.38L};
  const TAreaOfUse world{true, -180, -90, 180, 90};
  struct Case {
    const TAreaOfUse* area;
    long double lon, lat;
    bool inside;
  };
  const Case cases[] = {
      {&pulkovo, 27, 50, true},         {&pulkovo, 179.5L, 65, true},     {&pulkovo, -170, 65, true},
      {&pulkovo, -168, 65, false},      {&pulkovo, 19.5L, 50, false},     {&pulkovo, 27, 35.1L, false},
      {&pulkovo, 27, 82, false},        {&pulkovo, 190, 65, true},  // -170, a turn away
      {&ukraine, 22.15L, 43.18L, true}, {&ukraine, 40.18L, 52.38L, true}, {&ukraine, 40.19L, 50, false},
      {&ukraine, 30, 52.39L, false},    {&ukraine, -330, 50, true},       {&world, -180, 0, true},
      {&world, 180, -90, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.area->Holds(c.lon, c.lat), c.inside) << c.lon << " " << c.lat;
  EXPECT_TRUE(TAreaOfUse{}.Holds(200, 95)) << "a row without a box states no bound";
}

// A usable row's key given twice is named, with the value read last counting; GridUnit and the
// tie-point keys are not among the keys so named.
TEST_F(CatalogueKeys, KeysGivenTwiceAreNamedExceptGridUnit) {
  for (const TCatalogueKey key : AllKeys()) {
    const TCatalogueKeyEntry& e = CatalogueKeyEntry(key);
    SCOPED_TRACE(e.name);
    std::string value = "1";
    if (key == TCatalogueKey::TiePoint || key == TCatalogueKey::TiePoints || key == TCatalogueKey::Encrypted) continue;
    if (key == TCatalogueKey::GridUnit) value = "m";
    if (key == TCatalogueKey::A) value = "6378245";
    if (key == TCatalogueKey::F) value = "298.3";
    if (key == TCatalogueKey::AreaOfUse) value = "22 44 40 52";
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    LoadDatumCatalogueFromLines(
        {"[Row]", "a=6378245", "f=298.3", CatalogueKeyLine(key, value), UpperAscii(e.name) + "=" + value});
    ASSERT_EQ(Datum(1).Refusal, "");
    const bool aOrF = key == TCatalogueKey::A || key == TCatalogueKey::F;
    const std::string named = std::string("Datum 1 [Row]: ") + e.name + " is given more than once (lines " +
                              (aOrF ? std::string(key == TCatalogueKey::A ? "2" : "3") + ", 4, 5)" : "4, 5)");
    if (key != TCatalogueKey::GridUnit) {
      ASSERT_EQ(sink.shown.size(), 1u);
      EXPECT_EQ(sink.shown[0], named);
    } else {
      EXPECT_TRUE(sink.shown.empty()) << sink.shown[0];
    }
  }
}

// Every key line of a written section names a key of the table and the section reads back as a
// usable row: regional systems and the estimation report's Helmert line.
TEST_F(CatalogueKeys, WrittenSectionsHoldOnlyKeysOfTheTable) {
  std::vector<std::string> lines;
  for (const std::string& name : RegionalDatumNames()) ASSERT_TRUE(AppendRegionalSection(name, lines)) << name;
  THelmertCoeffs c;
  c.DX = 24.5L;
  lines.push_back("[Estimated]");
  lines.push_back("a=6378245");
  lines.push_back("f=298.3");
  lines.push_back(HelmertLine(c));
  size_t keyLines = 0;
  for (const std::string& line : lines) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    ++keyLines;
    const TCatalogueKeyEntry* entry = FindCatalogueKey(line.substr(0, equals));
    ASSERT_NE(entry, nullptr) << line;
    EXPECT_EQ(line.compare(0, equals, entry->name), 0) << "written as the table spells it: " << line;
  }
  EXPECT_GT(keyLines, RegionalDatumNames().size() * 10);
  ASSERT_TRUE(LoadDatumCatalogueFromLines(lines));
  ASSERT_EQ(DatumCount(), static_cast<int>(RegionalDatumNames().size()) + 1);
  EXPECT_TRUE(Datum(1).H2000);
  EXPECT_EQ(Datum(1).EPSGCode, "9831");
  EXPECT_EQ(Datum(DatumCount()).HC.DX, 24.5L);
}

}  // namespace
}  // namespace pelorin
