// Catalogue values: angle texts with blanks, values the loader cannot read or that no datum can
// have (the row is refused in place and the loading goes on), the end of a tie-point block, the
// Helmert set of zeros, and regional sections behind a refused row.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "geodesy/datum_coding.h"
#include "support/message_sink.h"
#include "support/text_file.h"
#include "tests/common/fixture_table.h"
#include "tests/common/temp_dir.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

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
      {"27 50", 27 + 50 / 60.0L},
      {"-27 30", -27.5L},
      {"27 50 30", 27 + 50 / 60.0L + 30 / 3600.0L},
      {"27.5 ", 27.5L},
      {"27°50'", 27 + 50 / 60.0L},
      {"30 15 20.5", 30 + 15 / 60.0L + 20.5L / 3600},
      {" 28\t23 ", 28 + 23 / 60.0L},
      {"28.25", 28.25L},
  };
  for (const auto& c : cases) {
    for (const char* key : {"LatitudeOrigin", "StandardParallel_1", "StandardParallel_2", "CentralMeridian"}) {
      ASSERT_TRUE(LoadDatumCatalogueFromLines({"[L]", "a=6378245", "f=298.3", "Projection=2", "StandardParallel_1=45",
                                               "StandardParallel_2=55", std::string(key) + "=" + c.value}));
      const TEllipsoidParams& r = Datum(1);
      const long double got = key[0] == 'L' ? r.PP : key[0] == 'C' ? r.CM : key[17] == '1' ? r.SP1 : r.SP2;
      EXPECT_NEAR(got, c.degrees, 1e-15L) << key << "=" << c.value;
    }
  }
}

// NAD83 / Texas South Central written with blank-separated angles, against PROJ's EPSG:32140.
TEST_F(CatalogueValues, TexasSouthCentralMatchesProj) {
  ASSERT_TRUE(
      LoadDatumCatalogueFromLines({"[NAD83 / Texas South Central]", "a=6378137", "f=298.257222101", "Projection=2",
                                   "StandardParallel_1=30 17", "StandardParallel_2=28 23", "LatitudeOrigin=27 50",
                                   "CentralMeridian=-99", "FalseEast=600000", "FalseNorth=4000000"}));
  const auto table = testing::ReadFixtureTable(testing::ReferencePath("lcc_texas_south_central.csv"));
  ASSERT_TRUE(table.ok);
  CreateReferenceDatums();
  TEllipsoid datum;
  datum.SetFromRow(Datum(1), 1);
  for (const auto& r : table.rows) {
    const TNorthEast grid =
        datum.GeodesiaToGauss({DegToRad(r[table.Column("lon")]), DegToRad(r[table.Column("lat")]), 0}, 0);
    EXPECT_NEAR(grid.North, r[table.Column("northing")], 0.001L) << static_cast<double>(r[table.Column("lat")]);
    EXPECT_NEAR(grid.East, r[table.Column("easting")], 0.001L) << static_cast<double>(r[table.Column("lon")]);
  }
  ReleaseDatumObjects();
}

// One unreadable value refuses its row alone: the rows after it keep their numbers, the message
// names the row, the file line and the key, and the next section loads whole.
TEST_F(CatalogueValues, AnUnreadableValueRefusesItsRowAndTheNextSectionLoads) {
  struct Case {
    std::string line;  // line 7 of the file, in the second section
    std::string key;
  };
  const Case cases[] = {
      {"FalseNorth=10,000,000", "FalseNorth"},
      {"FalseNorth=1O000000", "FalseNorth"},
      {"FalseNorth=10=000", "FalseNorth"},
      {"FalseNorth=", "FalseNorth"},
      {"FalseNorth=1e5000", "FalseNorth"},
      {"FalseNorth=nan", "FalseNorth"},
      {"Scale=0.9996 1", "Scale"},
      {"a=6378245x", "a"},
      {"PrimeMeridian=27.5.1", "PrimeMeridian"},
      {"CentralMeridian=27,5,1", "CentralMeridian"},
      {"CentralMeridian=27 30,5 10", "CentralMeridian"},
      {"CentralMeridian=27 75", "CentralMeridian"},
      {"CentralMeridian=27.5 30", "CentralMeridian"},
      {"CentralMeridian=", "CentralMeridian"},
      {"LatitudeOrigin=N50", "LatitudeOrigin"},
      {"StandardParallel_1=45 30 00 10", "StandardParallel_1"},
      {"CURRENTZONE=4294967301", "CURRENTZONE"},
      {"CurrentZone=-2147483649", "CurrentZone"},
      {"AddZone=yes", "AddZone"},
      {"KeepZ=99999999999999999999", "KeepZ"},
      {"Projection=10", "Projection"},
      {"Projection=4294967298", "Projection"},
      {"Projection=x", "Projection"},
      {"Helmert=25 -141 x", "Helmert"},
      {"Helmert=25,-141,-78.5", "Helmert"},
      {"ZoneSize=3,", "ZoneSize"},
      {"AffTransN=,5", "AffTransN"},
      {"UCoeff=0,30,48", "UCoeff"},
      {"AffRotation=0,,001", "AffRotation"},
      {"CurrentZone=3,0", "CurrentZone"},
      {"AffScale=x", "AffScale"},
      {"TiePoint1=5500000 300000 5500010 3000x0", "TiePoint1"},
  };
  for (const auto& c : cases) {
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    EXPECT_FALSE(LoadDatumCatalogueFromLines({"[A]", "a=6378245", "f=298.3", "[B]", "a=6378245", "f=298.3", c.line,
                                              "FalseNorth=5", "[C]", "a=6378137", "f=298.257223563", "FalseNorth=7"}))
        << c.line;
    ASSERT_EQ(DatumCount(), 3) << c.line;
    EXPECT_EQ(Datum(1).Refusal, "") << c.line;
    EXPECT_EQ(Datum(2).Name, "B") << c.line;
    EXPECT_NE(Datum(2).Refusal.find("line 7: " + c.line + " (the value of " + c.key + " cannot be read)"),
              std::string::npos)
        << Datum(2).Refusal;
    EXPECT_EQ(Datum(3).Refusal, "") << c.line;
    EXPECT_EQ(Datum(3).FN, 7) << c.line << ": the next section loads whole";
    EXPECT_EQ(RefusedDatumCount(), 1) << c.line;
    ASSERT_EQ(sink.shown.size(), 1u) << c.line;
    EXPECT_EQ(sink.shown[0].rfind("Datum 2 [B] is refused: line 7: ", 0), 0u) << sink.shown[0];
  }
  ASSERT_TRUE(LoadDatumCatalogueFromLines(
      {"[A]", "CurrentZone=2147483647", "a=1", "f=2", "[B]", "CurrentZone=-2147483648", "a=1", "f=2"}));
  EXPECT_EQ(Datum(1).CurZone, 2147483647);
  EXPECT_EQ(Datum(2).CurZone, -2147483648LL);
}

// One comma between two digits is the decimal point in every number of a row, as in point texts and
// grids: catalogues edited under a comma locale hold them. A second comma, or one not between two
// digits, still makes the value unreadable (the table above).
TEST_F(CatalogueValues, ADecimalCommaReadsAsThePointInEveryNumber) {
  struct Case {
    const char* line;
    long double TEllipsoidParams::*field;
    long double value;
  };
  const Case cases[] = {
      {"a=6378245,5", &TEllipsoidParams::a, 6378245.5L},
      {"f=298,3", &TEllipsoidParams::inverse_f, 298.3L},
      {"Scale=0,9996", &TEllipsoidParams::Scale, 0.9996L},
      {"FalseEast=500000,25", &TEllipsoidParams::FE, 500000.25L},
      {"FalseNorth=-10000000,5", &TEllipsoidParams::FN, -10000000.5L},
      {"UCoeff=0,3048", &TEllipsoidParams::uC, 0.3048L},
      {"PrimeParallel=49,5", &TEllipsoidParams::PP, 49.5L},
      {"LatitudeOrigin=49,25", &TEllipsoidParams::PP, 49.25L},
      {"LatitudeOrigin=49 15 30,5", &TEllipsoidParams::PP, 49 + 15 / 60.0L + 30.5L / 3600},
      {"StandardParallel_1=45 30,5", &TEllipsoidParams::SP1, 45 + 30.5L / 60},
      {"StandardParallel_2=47,5", &TEllipsoidParams::SP2, 47.5L},
      {"PrimeMeridian=22,5", &TEllipsoidParams::PM, 22.5L},
      {"CentralMeridian=27,5", &TEllipsoidParams::PM, 27.5L - 1.5L},
      {"ZoneSize=3,0", &TEllipsoidParams::ZoneSizeD, 3},
      {"AffTransH=1,25", &TEllipsoidParams::ShiftZ, 1.25L},
  };
  for (const auto& c : cases) {
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    const std::string line = c.line, key = line.substr(0, line.find('=') + 1);
    std::vector<std::string> lines = {"[Row]"};
    std::vector<std::string> base = {"a=6378245", "f=298.3", "ZoneSize=3"};
    if (key.rfind("Standard", 0) == 0)
      base = {"a=6378245", "f=298.3", "Projection=2", "StandardParallel_1=45", "StandardParallel_2=47"};
    for (const std::string& b : base)
      if (b.rfind(key, 0) != 0) lines.push_back(b);
    lines.push_back(line);
    EXPECT_TRUE(LoadDatumCatalogueFromLines(lines)) << c.line << ": " << Datum(1).Refusal;
    EXPECT_NEAR(Datum(1).*c.field, c.value, 1e-12L) << c.line;
    EXPECT_TRUE(sink.shown.empty()) << c.line;
  }
  // The Helmert set, the affine keys and tie-point rows alike.
  ASSERT_TRUE(LoadDatumCatalogueFromLines({"[H]", "a=6378245", "f=298.3", "Helmert=25,5 -141 -78,5 0 -0,35 -0,736 0,25",
                                           "AffTransN=10,5", "AffScale=1,00001", "AffRotation=0,001"}));
  EXPECT_EQ(Datum(1).HC.DX, 25.5L);
  EXPECT_EQ(Datum(1).HC.DZ, -78.5L);
  EXPECT_EQ(Datum(1).HC.RY, ArcSecToRad(-0.35L));
  EXPECT_EQ(Datum(1).HC.Scale, 0.25L / 1000000);
  EXPECT_EQ(Datum(1).TieToAfter.X0, 10.5L);
  EXPECT_NEAR(Datum(1).TieToAfter.A11, std::cos(DegToRad(0.001L)) * 1.00001L, 1e-18L);
  ASSERT_TRUE(
      LoadDatumCatalogueFromLines({"[T]", "a=6378245", "f=298.3", "TiePoints", "0 0 10,5 20", "1000,5 0 1011 20",
                                   "0 1000 10,5 1020", "TiePoint4=1000,5 1000 1011 1020,25"}));
  EXPECT_NEAR(Datum(1).TieToAfter.X0, 10.5L, 1e-9L);
  EXPECT_NEAR(Datum(1).TieToAfter.A11, 1, 1e-12L);
}

// A bad row of a tie-point block is named by its own line; a coded line by its key alone.
TEST_F(CatalogueValues, ARefusalNamesTheLineOfATieRowAndHidesACodedValue) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  LoadDatumCatalogueFromLines({"[Local]", "a=6378245", "f=298.3", "TiePoints", "5500000 300000 5500010 300020",
                               "5510000 310000 5510012 31OO18", "[Next]", "a=6378245", "f=298.3"});
  ASSERT_EQ(DatumCount(), 2);
  EXPECT_NE(Datum(1).Refusal.find("line 6: 5510000 310000 5510012 31OO18 (the value of TiePoints"), std::string::npos)
      << Datum(1).Refusal;
  EXPECT_EQ(Datum(2).Refusal, "");
  LoadDatumCatalogueFromLines({"[A]", "a=1", "Encrypted=" + EncodeDatumText("f=x\r\n"), "[B]", "a=1", "f=2"});
  ASSERT_EQ(DatumCount(), 2);
  EXPECT_NE(Datum(1).Refusal.find("line 3: Encrypted=… (the value of f cannot"), std::string::npos) << Datum(1).Refusal;
  EXPECT_EQ(Datum(1).Refusal.find("=x"), std::string::npos) << "the decoded value stays hidden";
  EXPECT_EQ(Datum(2).Refusal, "");
}

// File lines after a coded section are counted as file lines, not as the decoded lines the coded
// one stood for: a refusal and a key given twice after it name the line an editor shows. The
// catalogue goes through a file with CR LF line ends, as the window and the command line read it.
TEST_F(CatalogueValues, LinesAfterACodedSectionAreNamedByTheirFileLines) {
  const std::string plain = "a=6378245\r\nf=298.3\r\nScale=1\r\nFalseEast=300000\r\nFalseNorth=0\r\n";
  struct Case {
    std::vector<std::string> lines;
    int refusedRow;
    std::string refusal;  // the start of the reason
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {{"[Coded]", "Encrypted=" + EncodeDatumText(plain), "", "[Next]", "a=6378245", "f=298.3", "FalseNorth=1O"},
       2,
       "line 7: FalseNorth=1O (",
       {}},
      {{"; two coded sections", "[One]", "Encrypted=" + EncodeDatumText(plain), "[Two]",
        "Encrypted=" + EncodeDatumText(plain + "KeepZ=1\r\n"), "[Next]", "a=6378245", "f=298.3", "FalseNorth=5",
        "Scale=1", "FalseNorth=6", "TiePoints", "0 0 10 20 30"},
       3,
       "line 13: 0 0 10 20 30 (a tie-point row",
       {}},
      {{"[Coded]", "Encrypted=" + EncodeDatumText(plain + "[Inner]\r\na=1\r\nf=2\r\n"), "[Next]", "a=6378245",
        "f=298.3", "FalseNorth=5", "FalseNorth=6"},
       0,
       "",
       {"Datum 3 [Next]: FalseNorth is given more than once (lines 6, 7)"}},
      {{"[Coded]", "Encrypted=" + EncodeDatumText(plain + "FalseNorth=7\r\n"), "a=6378245"},
       0,
       "",
       {"Datum 1 [Coded]: FalseNorth is given more than once (line 2)",
        "Datum 1 [Coded]: a is given more than once (lines 2, 3)"}},
  };
  TempDir dir;
  const std::string path = dir.File("Datums.ini");
  SetCatalogueFileOverride(path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.back());
    ASSERT_TRUE(WriteTextLinesAtomic(path, c.lines));
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    EXPECT_EQ(LoadDatumCatalogue(), c.refusedRow == 0);
    std::vector<std::string> shown = c.shown;
    if (c.refusedRow > 0) {
      ASSERT_LE(c.refusedRow, DatumCount());
      EXPECT_EQ(Datum(c.refusedRow).Refusal.rfind(c.refusal, 0), 0u) << Datum(c.refusedRow).Refusal;
      shown.push_back(RefusedDatumMessage(c.refusedRow));
    }
    EXPECT_EQ(sink.shown, shown);
  }
}

// Values no datum can have refuse the row when its section ends; an inverse flattening of 1 is a
// sphere, and a row without an ellipsoid is a plane correction when it has one.
TEST_F(CatalogueValues, ImpossibleEllipsoidAndProjectionValuesRefuseTheRow) {
  struct Case {
    std::vector<std::string> keys;
    const char* refusal;  // nullptr: the row is usable
  };
  const Case cases[] = {
      {{"a=6378137", "f=298.257223563"}, nullptr},
      {{"a=6371000", "f=1"}, nullptr},
      {{"a=6378245", "f=298.3", "AffTransN=10"}, nullptr},
      {{"AffTransN=10"}, nullptr},  // a plane correction onto another datum's grid
      {{}, "no ellipsoid"},
      {{"a=6378137"}, "no ellipsoid"},
      {{"f=298.257223563"}, "no ellipsoid"},
      {{"a=0", "f=298.3"}, "no ellipsoid"},
      {{"a=-6378137", "f=298.257223563"}, "a (the semi-major axis) is below 0"},
      {{"a=-6378137", "AffTransN=10"}, "a (the semi-major axis) is below 0"},
      {{"a=6378137", "f=0.5"}, "f (the inverse flattening) is below 1"},
      {{"a=6378137", "f=-298.257223563"}, "f (the inverse flattening) is below 1"},
      {{"a=6378137", "f=0.999999"}, "f (the inverse flattening) is below 1"},
      {{"a=6378245", "f=298.3", "Scale=0"}, "the scale is 0 or below"},
      {{"a=6378245", "f=298.3", "Scale=-0.9996"}, "the scale is 0 or below"},
      {{"a=6378245", "f=298.3", "Projection=4", "LatitudeOrigin=90", "Scale=-1"}, "the scale is 0 or below"},
      {{"a=6378245", "f=298.3", "Projection=2", "StandardParallel_1=45", "StandardParallel_2=55", "UCoeff=-1"},
       "the units coefficient is 0 or below"},
      {{"a=6378245", "f=298.3", "ZoneSize=-3"}, "the zone width is below 0"},
      {{"a=6378245", "f=298.3", "ZoneSize=0"}, nullptr},  // 0 stands for 6
      {{"a=6378245", "f=298.3", "LatitudeOrigin=95"}, "a latitude beyond 90 degrees"},
      {{"a=6378245", "f=298.3", "Projection=2", "StandardParallel_1=45", "StandardParallel_2=-91"},
       "a latitude beyond 90 degrees"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {"[Row]"};
    lines.insert(lines.end(), c.keys.begin(), c.keys.end());
    lines.insert(lines.end(), {"[Next]", "a=6378245", "f=298.3"});
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    const std::string what = c.keys.empty() ? "(no keys)" : c.keys.back();
    EXPECT_EQ(LoadDatumCatalogueFromLines(lines), c.refusal == nullptr) << what;
    ASSERT_EQ(DatumCount(), 2) << what;
    EXPECT_EQ(Datum(2).Refusal, "") << what;
    if (!c.refusal) {
      EXPECT_EQ(Datum(1).Refusal, "") << what;
      EXPECT_TRUE(sink.shown.empty()) << what;
      continue;
    }
    EXPECT_NE(Datum(1).Refusal.find(c.refusal), std::string::npos) << what << ": " << Datum(1).Refusal;
    ASSERT_EQ(sink.shown.size(), 1u) << what;
    EXPECT_EQ(sink.shown[0], "Datum 1 [Row] is refused: " + Datum(1).Refusal);
  }
}

// A datum object set to a refused row holds WGS 84's constants and the reason; a conversion with
// it gives no result.
TEST_F(CatalogueValues, ADatumObjectOnARefusedRowGivesNoResult) {
  LoadDatumCatalogueFromLines(
      {"[Bad]", "a=6378245", "f=298.3", "FalseNorth=10,000,000", "[Good]", "a=6378245", "f=298.3"});
  CreateReferenceDatums();
  {
    TEllipsoid d;
    d.SetCurrent(1);
    EXPECT_EQ(d.Current(), 1);
    EXPECT_TRUE(d.Refused());
    EXPECT_EQ(d.Refusal(), Datum(1).Refusal);
    EXPECT_EQ(d.a(), 6378137);
    EXPECT_EQ(d.FalseNorthing(), 0);
    d.SetCurrent(2);
    EXPECT_FALSE(d.Refused());
    EXPECT_EQ(d.a(), 6378245);
  }
  TPointTranslator t;
  t.Side(sideSource).SetDatumNumber(2);
  t.Side(sideSource).SetCodes({.type = ctGeographic, .angle = afDegrees});
  t.Side(sideDest).SetCoordType(ctGrid);
  t.Side(sideDest).SetCoordOrder(coNorthEast);
  for (int dest : {2, 1}) {
    t.Side(sideDest).SetDatumNumber(dest);
    t.SetSourcePointText("P 50 27 0");
    EXPECT_EQ(t.LastPoint().error, dest == 1 ? errNoResult : errNone) << dest;
  }
  ReleaseDatumObjects();
}

// Seven zeros are a zero shift between the geocentres, so the change of ellipsoid is made; a row
// without a set takes its coordinates as WGS 84 coordinates. References from PROJ:
//   echo "-75 40 0 0" | cct -d 4 +proj=pipeline +step +proj=cart +ellps=WGS84 +step +inv
//        +proj=cart +ellps=clrk66 +step +proj=utm +zone=18 +ellps=clrk66
//     -> 500000.0000 4427781.2471 28.7100 (cs2cs with +towgs84=0,0,0 gives the same grid point)
//   echo "-75 40 0" | cs2cs +proj=longlat +ellps=WGS84 +to +proj=utm +zone=18 +ellps=clrk66
//     -> 500000.0000 4427547.1804 (no datum shift)
TEST_F(CatalogueValues, AGivenSetOfZerosChangesTheEllipsoid) {
  struct Case {
    const char* helmert;  // nullptr: no Helmert key
    bool given;
    long double northing, height;
  };
  const Case cases[] = {
      {"Helmert=0 0 0 0 0 0 0", true, 4427781.2471L, 28.7100L},
      {"Helmert=0", true, 4427781.2471L, 28.7100L},
      {nullptr, false, 4427547.1804L, 0},
      {"Helmert=", false, 4427547.1804L, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {"[WGS 84]",    "a=6378137",          "f=298.257223563", "[Clarke 1866 / UTM]",
                                      "a=6378206.4", "f=294.978698213898", "Scale=0.9996",    "PrimeMeridian=-180",
                                      "AddZone=0"};
    if (c.helmert) lines.push_back(c.helmert);
    ASSERT_TRUE(LoadDatumCatalogueFromLines(lines));
    EXPECT_EQ(Datum(2).HelmertGiven, c.given) << (c.helmert ? c.helmert : "no set");
    CreateReferenceDatums();
    TPointTranslator t;
    t.Side(sideSource).SetDatumNumber(1);
    t.Side(sideSource).SetCodes({.type = ctGeographic, .angle = afDegrees});
    t.Side(sideDest).SetDatumNumber(2);
    t.Side(sideDest).SetCodes({.type = ctGrid, .order = coEastNorth});
    EXPECT_EQ(t.Side(sideDest).Datum->HelmertGiven(), c.given);
    EXPECT_EQ(t.Side(sideDest).Datum->HelmertEnabled(), c.given);
    t.SetSourcePointText("P 40 -75 0");
    ASSERT_EQ(t.LastPoint().error, errNone);
    const T3D p = t.LastPoint().dest;
    EXPECT_NEAR(p.X, 500000.0000L, 0.0005L) << (c.helmert ? c.helmert : "no set");
    EXPECT_NEAR(p.Y, c.northing, 0.0005L) << (c.helmert ? c.helmert : "no set");
    EXPECT_NEAR(p.Z, c.height, 0.0005L) << (c.helmert ? c.helmert : "no set");
    ReleaseDatumObjects();
  }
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
      {{"Helmert=25 -141 -78.5 0.1 -0.35 -0.736", "[Kyiv local 2000 system]", "a=6378245", "f=298.3"}, true},
      {{"[Kyiv local 2000 system]", "a=6378245", "f=298.3"}, false},
      {{"[Kyiv local 2000]", "a=6378245", "f=298.3"}, false},
      {{"EPSG = 9832 x", "[Kyiv local 2000 system]", "a=6378245", "f=298.3"}, false},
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

// A refused row before a regional section leaves the section's number alone; the section is
// appended once, and a refused regional row is found, not appended again.
TEST_F(CatalogueValues, ARegionalSectionIsNeverAppendedTwice) {
  TempDir dir;
  const std::string path = dir.File("Datums.ini");
  SetCatalogueFileOverride(path);
  ASSERT_TRUE(WriteTextLinesAtomic(path, {"[Mine]", "a=6378245", "f=oops"}));
  LoadDatumCatalogue();
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(FindOrCreateRegionalDatum("MSK-85"), 2) << attempt;
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFileLines(path, lines));
  int headers = 0;
  for (const auto& l : lines) headers += l == "[MSK-85]";
  EXPECT_EQ(headers, 1);
  EXPECT_NE(Datum(1).Refusal, "");
  EXPECT_EQ(Datum(2).Refusal, "");

  // A regional row spoilt by hand is found where it is, refused, and not appended again, also when
  // the catalogue in memory is older than the file.
  for (auto& l : lines)
    if (l.rfind("FalseEast=", 0) == 0) l = "FalseEast=300 000";
  ASSERT_TRUE(WriteTextLinesAtomic(path, lines));
  LoadDatumCatalogueFromLines({});
  EXPECT_EQ(FindOrCreateRegionalDatum("MSK-85"), 2);
  EXPECT_NE(RefusedDatumMessage(2), "");
  std::vector<std::string> after;
  ASSERT_TRUE(ReadTextFileLines(path, after));
  EXPECT_EQ(after, lines);
}

}  // namespace
}  // namespace pelorin
