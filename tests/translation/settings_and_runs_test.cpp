// The settings file of the translator and whole-file conversion runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "support/text_file.h"
#include "support/user_number_format.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "translation/file_conversion.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

// Built from the source folder given at compile time, so the tests find the catalogue from any
// working directory. Datum numbers below are row positions in it, so reordering its rows changes
// the expected results.
const std::string kShippedCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";

class Settings : public ::testing::Test {
 protected:
  // The loaded catalogue is shared by the whole process and one test below replaces it with rows
  // of its own, so it is loaded anew before each test. The override has to come before the load
  // that reads it.
  void SetUp() override {
    SetCatalogueFileOverride(kShippedCatalogue);
    LoadDatumCatalogue();
  }
  void TearDown() override { SetCatalogueFileOverride(""); }
  TempDir dir;
};

TEST_F(Settings, DefaultsWithoutAFile) {
  TPointTranslator t;
  // Nothing has created this file in the fresh folder, so the values below are the defaults.
  t.LoadFromINIFile(dir.File("pelorin.ini"));
  EXPECT_EQ(t.Side(sideSource).DatumNum, 2);
  EXPECT_EQ(t.Side(sideDest).DatumNum, 2);
  EXPECT_EQ(t.Side(sideSource).cType, ctGeographic);
  EXPECT_EQ(t.Side(sideSource).fAngle, afDMS);
  EXPECT_EQ(t.Side(sideSource).cOrder, coNorthEast);
  EXPECT_EQ(t.Side(sideHelmSource).DatumNum, 1);
  // No zone is assumed for the common points: a grid point brings its own or is refused.
  EXPECT_EQ(t.Side(sideHelmSource).Zone, 0);
  EXPECT_EQ(t.Side(sideHelmDest).DatumNum, 2);
  EXPECT_EQ(t.Side(sideHelmDest).Zone, 0);
}

TEST_F(Settings, RoundTripKeepsOtherSectionsAndUsesAPoint) {
  const std::string path = dir.File("pelorin.ini");
  std::ofstream(path) << "[Common parameters]\nLeft=7\nLanguage=4\n";
  TPointTranslator t;
  t.LoadFromINIFile(path);
  t.Side(sideDest).SetHMode(htOrthometric);
  t.Side(sideDest).SetCoordType(ctGrid);
  t.Side(sideDest).SetZone(35);
  UserNumberFormat().decimalSeparator = ',';
  t.SaveToINIFile(path);
  EXPECT_EQ(CurrentDecimalSeparator(), ',') << "the user's separator is back after each access";
  // The format is shared state: left at a comma, it would carry over into later tests.
  UserNumberFormat() = TNumberFormat{};

  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFileLines(path, lines));
  EXPECT_EQ(lines[0], "[Common parameters]");
  EXPECT_EQ(lines[1], "Left=7");
  TPointTranslator u;
  u.LoadFromINIFile(path);
  EXPECT_EQ(u.dpParams.zType, htOrthometric);
  // Only the destination was set to orthometric, so this shows that the two sides are stored
  // apart.
  EXPECT_EQ(u.spParams.zType, htEllipsoidal);
  EXPECT_EQ(u.Side(sideDest).cType, ctGrid);
  EXPECT_EQ(u.Side(sideDest).Zone, 35);
}

TEST_F(Settings, FixedZoneOfTheDatumWinsOverTheStoredZone) {
  // Row 1 fixes its zone and has 3-degree zones, 360 / 3 = 120 of them; row 2 fixes none and stops
  // at 360 / 6 = 60.
  LoadDatumCatalogueFromLines(
      {"[Fixed]", "a=6378245", "f=298.3", "CentralMeridian=27", "ZoneSize=3", "[Free]", "a=6378245", "f=298.3"});
  TPointTranslator t;
  TGeoPointParams& source = t.Side(sideSource);
  source.SetDatumNumber(1);
  EXPECT_EQ(source.Zone, 1) << "a datum that fixes its zone sets the side's zone at once";
  source.SetZone(5);
  EXPECT_EQ(source.Zone, 5);
  EXPECT_EQ(source.CurrentZone(), 1) << "the fixed zone stays in force in the datum";
  source.SetZone(121);
  EXPECT_EQ(source.Zone, 1) << "a zone outside 1..120 is replaced by the datum's zone";
  source.SetDatumNumber(2);
  source.SetZone(7);
  // Without a fixed zone to fall back on, the refused 61 leaves the earlier 7 in place, unlike 121
  // above, which gave way to the datum's zone and not to the earlier 5.
  source.SetZone(61);
  EXPECT_EQ(source.Zone, 7) << "6-degree zones go up to 60";
  // Number 0 selects no row: the datum pointer is null, and the central meridian must still be
  // answerable.
  source.SetDatumNumber(0);
  EXPECT_EQ(source.Datum.get(), nullptr);
  EXPECT_EQ(source.CentralMeridian(), 0);
  source.SetCoordType(40);
  source.SetAngleFormat(5);
  EXPECT_EQ(source.cType, 0);
  EXPECT_EQ(source.fAngle, 0);
}

TEST_F(Settings, FileRunKeepsAnExistingResultWhenItFails) {
  const std::string result = dir.File("result.txt");
  std::ofstream(result, std::ios::binary) << "precious\r\n";
  TPointTranslator t;
  t.LoadFromINIFile("");
  TFileConversionResult r = ConvertPointFile(t, dir.File("missing.txt"), result);
  EXPECT_FALSE(r.sourceRead);
  std::string bytes;
  ReadBinaryFile(result, bytes);
  EXPECT_EQ(bytes, "precious\r\n");
  // The one entry is result.txt, as missing.txt was never created; a leftover temporary file would
  // make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file left";

  const std::string source = dir.File("source.txt");
  // Of five lines the comment and the blank one are dropped; the converted point and both bad
  // lines, copied in their places, make the three result lines. The good line reads as name 1, 50
  // 0 0 north, 27 0 0 east, height 0.
  std::ofstream(source, std::ios::binary) << "; comment\r\n\r\n1 50 0 0 27 0 0 0\r\nbad line\r\n2 bad\r\n";
  r = ConvertPointFile(t, source, result);
  EXPECT_TRUE(r.resultWritten);
  EXPECT_EQ(r.converted, 1);
  EXPECT_EQ(r.unreadable, 2) << "bad lines are counted over the whole run, not judged by the last";
  std::vector<std::string> lines;
  ReadTextFileLines(result, lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "bad line");
}

TEST(ConvertCli, StreamsAndReportsCounts) {
  TempDir dir;
  const std::string out = dir.File("out.txt");
  std::ofstream(out) << "keep me\n";
  CliResult r = RunCli({"--catalogue", kShippedCatalogue, "convert", dir.File("none.txt"), out});
  EXPECT_EQ(r.exitCode, 1);
  std::string bytes;
  ReadBinaryFile(out, bytes);
  EXPECT_EQ(bytes, "keep me\n");

  // No source zone is given: the leading 5 of the easting 5500000 carries it. Zone 5 has its
  // meridian at 5 * 6 - 3 = 27 E, the same as UTM zone 35, so the result stays close to 500000.
  r = RunCli({"--catalogue", kShippedCatalogue, "convert", "--from", "1", "--from-type", "grid", "--to", "2",
              "--to-type", "grid", "--to-zone", "35"},
             "P1 5540944.467603 5500000 100\n;skip\nnope\n");
  // One unreadable line is enough for exit code 1, although the other point is converted and
  // written.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "P1\t\t  5538605.268\t\t   499873.983\t\t      122.591\nnope\n");
  EXPECT_NE(r.err.find("1 points converted, 1 lines unreadable"), std::string::npos);

  // An unknown option value is a usage error with its own code, 2, distinct from the 1 of a run
  // that had failures.
  r = RunCli({"--catalogue", kShippedCatalogue, "convert", "--from-type", "pixels"});
  EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
}  // namespace pelorin
