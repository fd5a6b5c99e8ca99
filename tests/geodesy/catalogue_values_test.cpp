// Catalogue values that used to load wrongly: angle texts with blanks, integers beyond 32 bits,
// the end of a tie-point block, and regional sections behind a line that stops the loading.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "geodesy/datum_coding.h"
#include "support/message_sink.h"
#include "support/text_file.h"
#include "tests/common/fixture_table.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

class CatalogueValues : public ::testing::Test {
 protected:
  void TearDown() override {
    SetCatalogueFileOverride("");
    LoadDatumCatalogueFromLines({});
  }
};

TEST_F(CatalogueValues, AValueWithAnInnerBlankIsAnAngleText) {
  struct Case {
    const char* value;
    long double degrees;
  };
  const Case cases[] = {
      {"27 50", 27 + 50 / 60.0L}, {"-27 30", -27.5L},      {"27 50 30", 27 + 50 / 60.0L + 30 / 3600.0L},
      {"27,5", 27.5L},            {"27.5 ", 27.5L},        {"27°50'", 27 + 50 / 60.0L},
      {" 28\t23 ", 28 + 23 / 60.0L}, {"28.25", 28.25L},
  };
  for (const auto& c : cases) {
    for (const char* key : {"LatitudeOrigin", "StandardParallel_1", "StandardParallel_2", "CentralMeridian"}) {
      ASSERT_TRUE(LoadDatumCatalogueFromLines({"[L]", "Projection=2", std::string(key) + "=" + c.value}));
      const TEllipsoidParams& r = Datum(1);
      const long double got = key[0] == 'L' ? r.PP : key[0] == 'C' ? r.CM : key[17] == '1' ? r.SP1 : r.SP2;
      EXPECT_NEAR(got, c.degrees, 1e-15L) << key << "=" << c.value;
    }
  }
}

// NAD83 / Texas South Central written with blank-separated angles, against PROJ's EPSG:32140.
TEST_F(CatalogueValues, TexasSouthCentralMatchesProj) {
  ASSERT_TRUE(LoadDatumCatalogueFromLines({"[NAD83 / Texas South Central]", "a=6378137", "f=298.257222101",
                                           "Projection=2", "StandardParallel_1=30 17", "StandardParallel_2=28 23",
                                           "LatitudeOrigin=27 50", "CentralMeridian=-99", "FalseEast=600000",
                                           "FalseNorth=4000000"}));
  const auto table = testing::ReadFixtureTable(testing::ReferencePath("lcc_texas_south_central.csv"));
  ASSERT_TRUE(table.ok);
  CreateReferenceDatums();
  TEllipsoid datum;
  datum.SetFromRow(Datum(1), 1);
  for (const auto& r : table.rows) {
    const T3D grid = datum.GeodesiaToGauss({DegToRad(r[table.Column("lon")]), DegToRad(r[table.Column("lat")]), 0}, 0);
    EXPECT_NEAR(grid.X, r[table.Column("northing")], 0.001L) << static_cast<double>(r[table.Column("lat")]);
    EXPECT_NEAR(grid.Y, r[table.Column("easting")], 0.001L) << static_cast<double>(r[table.Column("lon")]);
  }
  ReleaseDatumObjects();
}

TEST_F(CatalogueValues, IntegersBeyond32BitsAreUnreadable) {
  for (const char* line : {"CURRENTZONE=4294967301", "CurrentZone=-2147483649", "AddZone=4294967296",
                           "Projection=4294967298", "KeepZ=99999999999999999999"}) {
    EXPECT_FALSE(LoadDatumCatalogueFromLines({"[A]", "a=6378245", line, "f=298.3", "[B]"})) << line;
    EXPECT_TRUE(CatalogueLoadStoppedEarly()) << line;
    ASSERT_EQ(DatumCount(), 1) << line;
    EXPECT_EQ(Datum(1).CurZone, 0) << line;
    EXPECT_EQ(Datum(1).projection, 0) << line;
    EXPECT_EQ(Datum(1).inverse_f, 0) << line << ": the loading stopped at it";
  }
  ASSERT_TRUE(LoadDatumCatalogueFromLines({"[A]", "CurrentZone=2147483647", "[B]", "CurrentZone=-2147483648"}));
  EXPECT_EQ(Datum(1).CurZone, 2147483647);
  EXPECT_EQ(Datum(2).CurZone, -2147483648LL);
}

// A key line or a header after the rows ends the block, not the loading, whatever its piece count.
TEST_F(CatalogueValues, ALineAfterATiePointBlockIsReadAsItself) {
  const std::vector<std::string> rows = {"TiePoints", "5500000 300000 5500010 300020", "5510000 310000 5510012 310018",
                                         "5520000 300000 5520011 300021"};
  struct Case {
    std::vector<std::string> after;
    bool helmert;
  };
  const Case cases[] = {
      {{"Helmert=25 -141 -78.5 0.1 -0.35 -0.736", "[Kyiv local 2000 system]", "a=6378245"}, true},
      {{"[Kyiv local 2000 system]", "a=6378245"}, false},
      {{"[Kyiv local 2000]", "a=6378245"}, false},
      {{"EPSG = 9832 x", "[Kyiv local 2000 system]", "a=6378245"}, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {"[Local]", "a=6378245", "f=298.3"};
    lines.insert(lines.end(), rows.begin(), rows.end());
    lines.insert(lines.end(), c.after.begin(), c.after.end());
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    EXPECT_TRUE(LoadDatumCatalogueFromLines(lines)) << c.after[0];
    ASSERT_EQ(DatumCount(), 2) << c.after[0];
    EXPECT_TRUE(Datum(1).TieTrans) << c.after[0];
    EXPECT_EQ(Datum(1).HC.DX, c.helmert ? 25 : 0) << c.after[0];
    EXPECT_EQ(Datum(2).a, 6378245) << c.after[0];
    EXPECT_TRUE(sink.shown.empty()) << c.after[0];
  }
}

// The reload stops at an unreadable value before a regional section: the section is appended
// once, and every try says where the loading stopped.
TEST_F(CatalogueValues, ARegionalSectionIsNeverAppendedTwice) {
  TempDir dir;
  const std::string path = dir.File("Datums.ini");
  SetCatalogueFileOverride(path);
  ASSERT_TRUE(WriteTextLinesAtomic(path, {"[Mine]", "a=6378245", "f=oops"}));
  LoadDatumCatalogue();
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_EQ(FindOrCreateRegionalDatum("MSK-85"), 0) << attempt;
    ASSERT_EQ(sink.shown.size(), static_cast<size_t>(attempt + 1));
    EXPECT_NE(sink.shown.back().find("MSK-85"), std::string::npos) << sink.shown.back();
    EXPECT_NE(sink.shown.back().find("line 3: f=oops"), std::string::npos) << sink.shown.back();
  }
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFileLines(path, lines));
  // A coded line that stops the loading is named without its decoded text.
  ASSERT_TRUE(LoadDatumCatalogueFromLines({"[A]", "a=1", "Encrypted=" + EncodeDatumText("f=x\r\n"), "[B]"}) == false);
  EXPECT_EQ(CatalogueStopLineNumber(), 3u);
  EXPECT_EQ(CatalogueStopLineText(), "Encrypted=…");
  int headers = 0;
  for (const auto& l : lines) headers += l == "[MSK-85]";
  EXPECT_EQ(headers, 1);

  // Once the bad line is mended the section already there loads; nothing more is appended.
  lines[2] = "f=298.3";
  ASSERT_TRUE(WriteTextLinesAtomic(path, lines));
  LoadDatumCatalogue();
  EXPECT_EQ(FindOrCreateRegionalDatum("MSK-85"), 2);
  std::vector<std::string> after;
  ASSERT_TRUE(ReadTextFileLines(path, after));
  EXPECT_EQ(after, lines);
}

}  // namespace
}  // namespace pelorin
