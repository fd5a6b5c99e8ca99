#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "geodesy/catalogue.h"
#include "support/number_format.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

// A translator whose source and destination are the same UTM datum, so a point comes back as it
// went in and only the text rules are at work.
class PointText : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCatalogueFileOverride("/nonexistent/Datums.ini");
    LoadDatumCatalogue();
    t.Side(sideSource).SetDatumNumber(2);
    t.Side(sideDest).SetDatumNumber(2);
  }
  void TearDown() override { SetCatalogueFileOverride(""); }
  void Sides(uint8_t sourceType, uint8_t destType, uint8_t angle = afDegrees) {
    const TSideCodes common{.order = coNorthEast, .angle = angle, .xyUnits = luMetre, .zUnits = luMetre, .height = htEllipsoidal};
    t.Side(sideSource).SetCodes(common);
    t.Side(sideDest).SetCodes(common);
    t.Side(sideSource).SetCoordType(sourceType);
    t.Side(sideDest).SetCoordType(destType);
  }
  TPointTranslator t;
};

TEST_F(PointText, SplitNumbersCommaRule) {
  std::vector<Extended> n;
  std::vector<bool> s;
  EXPECT_EQ(t.SplitNumbers("50,5\t30,25", 10, n, s), 2);
  EXPECT_EQ(n[0], 50.5L);
  EXPECT_EQ(n[1], 30.25L);
  EXPECT_FALSE(t.spParams.Separators.Contains(','));
  EXPECT_EQ(t.SplitNumbers("50,5 30.25", 10, n, s), -1) << "a decimal comma beside a point cannot be told from a separator";
  EXPECT_FALSE(t.spParams.Separators.Contains(',')) << "an unreadable line teaches nothing";
  EXPECT_EQ(t.SplitNumbers("50.5,30.25", 10, n, s), 2) << "with a point the comma separates";
  EXPECT_EQ(n[1], 30.25L);
  EXPECT_TRUE(t.spParams.Separators.Contains(',')) << "and stays a separator for later lines";
  EXPECT_EQ(t.SplitNumbers("50,30,100", 10, n, s), 3);
  EXPECT_EQ(n[1], 30);
  EXPECT_EQ(t.SplitNumbers("50.5, 30.25, 7", 10, n, s), 3);
  EXPECT_EQ(t.SplitNumbers("50,5 30,25", 10, n, s), -1) << "a comma between digits among blank-separated numbers";
  EXPECT_EQ(t.SplitNumbers("-1 +2 3 - top", 10, n, s), 3) << "a lone sign is no number";
  EXPECT_FALSE(s[0]);
  EXPECT_TRUE(s[1]);
  EXPECT_EQ(n[2], 3);
  EXPECT_EQ(t.SplitNumbers("-1 +2 - 3", 10, n, s), -1) << "a sign apart from the number it stands before";
  EXPECT_EQ(t.SplitNumbers("with spaces 50 27 E+ . 1e3", 10, n, s), 3) << "runs without a digit are skipped";
  EXPECT_EQ(n[0], 50);
  EXPECT_EQ(n[2], 1000);
}

// Every number of a line is read as written, or the line is unreadable: nothing is dropped,
// split in two or read as another number, so no field moves into another's place.
TEST_F(PointText, NumbersAreReadAsWrittenOrTheLineIsUnreadable) {
  Sides(ctGeographic, ctGeographic);
  struct Case {
    const char* line;
    bool readable;
    Extended first = 0, second = 0, third = 0;
  };
  const Case cases[] = {
      {"P nan 30.25 100", false},
      {"P 50.5 -INF 100", false},
      {"P 50.5 30.25 infinity", false},
      {"P \uFF15\uFF10.\uFF15 30.25 100", false},  // full-width digits
      {"P \u0665\u0660 30.25 100", false},          // Arabic-Indic digits
      {"P 1e400 30.25 100", false},
      {"P 50,5 30.25 100", false},
      {"P 50.5 30.25 1e5000", false},
      {"P 5452199.O32 1234.5 100", false},
      {"P 5452199.\u041E32 1234.5 100", false},  // a Cyrillic O
      {"P 50d30 30", false},
      {"P 0x10 30", false},
      {"P 12a5 30", false},
      {"P 5-3 30", false},
      {"P --5 30", false},
      {"P 1_000 30", false},
      {"P 30.25e 100", false},
      {"P 50N30 30", false},
      {"P 50.5n 30.25", false},
      {"Tower B2 50.5 30.25 100", false},
      {"P \u2212 50.5 30.25 100", false},
      {"Mast - top 50.5 30.25 100", true, 50.5L, 30.25L, 100},
      {"P \u221250.5 30.25 7", true, -50.5L, 30.25L, 7},  // U+2212 is a minus sign
      {"P 5.05E1 30.25E0 7", true, 50.5L, 30.25L, 7},
      {"P 50.5 30.25 -1.5e-1", true, 50.5L, 30.25L, -0.15L},
      {"P 50,5 30,25 7", true, 50.5L, 30.25L, 7},
      {"P 50.5,30.25,7", true, 50.5L, 30.25L, 7},
      {"Tower two 50.5 30.25 100 m", true, 50.5L, 30.25L, 100},
  };
  for (const Case& c : cases) {
    t.spParams.Separators.Remove(',');
    const TGeoPoint p = t.SplitGeoPointComponents(c.line, t.spParams.Separators);
    if (!c.readable) {
      EXPECT_EQ(t.Error, errPointText) << c.line;
      t.SetSourcePointText(c.line);
      EXPECT_EQ(t.Error, errPointText) << c.line;
      EXPECT_EQ(t.GetDestPointText(), c.line) << "copied unchanged";
      continue;
    }
    ASSERT_EQ(t.Error, errNone) << c.line;
    EXPECT_EQ(p.P3.X, c.first) << c.line;
    EXPECT_EQ(p.P3.Y, c.second) << c.line;
    EXPECT_EQ(p.P3.Z, c.third) << c.line;
  }
}

// Hemisphere letters and minus signs in degrees-minutes-seconds texts: a letter counts alone or at
// one end of a number, never inside a word of the name or as the E of an exponent.
TEST_F(PointText, DmsSignsAndLetters) {
  Sides(ctGeographic, ctGeographic, afDMS);
  struct Case {
    const char* line;
    int32_t latitudeDegrees, latitudeMinutes, longitudeDegrees;
    Extended height;
  };
  const Case cases[] = {
      {"P \u221250 30 0 30 0 0 5", -50, -30, 30, 5},
      {"P 50 30 0 \u221230 15 0 5", 50, 30, -30, 5},
      {"P 50\u00B027'01.5\"N 30\u00B031'22.7\"E 100", 50, 27, 30, 100},
      {"P 50\u00B027\u203201.5\u2033S 30\u00B031\u203222.7\u2033W 100", -50, -27, -30, 100},
      {"P S50 27 1.5 W30 31 22.7 100", -50, -27, -30, 100},
      {"Name With Spaces 50 30 0 30 0 0 5", 50, 30, 30, 5},
      {"P 50 30 0 30 0 0 1E1", 50, 30, 30, 10},
  };
  for (const Case& c : cases) {
    const TGeoPoint p = t.SplitGeoPointComponents(c.line, t.spParams.Separators);
    ASSERT_EQ(t.Error, errNone) << c.line;
    EXPECT_EQ(p.dmsP.B.D, c.latitudeDegrees) << c.line;
    EXPECT_EQ(p.dmsP.B.M, c.latitudeMinutes) << c.line;
    EXPECT_EQ(p.dmsP.L.D, c.longitudeDegrees) << c.line;
    EXPECT_EQ(p.dmsP.H, c.height) << c.line;
  }
  t.SplitGeoPointComponents("P 50 30 0 30 0 0 5 nan", t.spParams.Separators);
  EXPECT_EQ(t.Error, errPointText);
}

// In decimal degrees a hemisphere letter gives its angle's sign, as it does in a DMS text.
TEST_F(PointText, HemisphereLettersSignDecimalDegrees) {
  Sides(ctGeographic, ctGeographic);
  struct Case {
    const char* line;
    Extended latitude, longitude;
  };
  const Case cases[] = {
      {"P 50.5S 30.25W 7", -50.5L, -30.25L},
      {"P N50.5 W30.25 7", 50.5L, -30.25L},
      {"P 50.5 30.25 7 S", -50.5L, 30.25L},
      {"P -50.5 -30.25 7", -50.5L, -30.25L},
      {"P 50.5 30.25E 7", 50.5L, 30.25L},
  };
  for (const Case& c : cases) {
    t.SetSourcePointText(c.line);
    ASSERT_EQ(t.Error, errNone) << c.line;
    EXPECT_EQ(t.spParams.P3.X, c.latitude) << c.line;
    EXPECT_EQ(t.spParams.P3.Y, c.longitude) << c.line;
    EXPECT_EQ(t.spParams.P3.Z, 7) << c.line;
  }
}

// A line whose only number characters are the letters of words is unreadable, not a point at 0, 0.
TEST_F(PointText, WordsAreNoNumbers) {
  Sides(ctGeographic, ctGeographic);
  for (const char* line : {"bad line without numbers", "x - . e E+"}) {
    t.SetSourcePointText(line);
    EXPECT_EQ(t.Error, errPointText) << line;
    EXPECT_EQ(t.GetDestPointText(), line) << "copied unchanged";
  }
  t.Mode = modeHelmertList;
  t.Side(sideHelmSource).SetCoordType(ctGrid);
  EXPECT_FALSE(t.ReadPairText("broken line"));
  ASSERT_TRUE(t.ReadPairText("some name 1 2 3 4 5 6"));
  EXPECT_EQ(t.spEllParams.P3.X, 1);
  EXPECT_EQ(t.dpEllParams.P3.Z, 6);
}

// Degrees to DMS on the same datum: the seconds are rounded to the printed decimals before the
// angle is split, and a zero prints without a minus.
TEST_F(PointText, DmsOutputCarriesRoundedSeconds) {
  Sides(ctGeographic, ctGeographic);
  t.Side(sideDest).SetAngleFormat(afDMS);
  struct Case {
    const char* line;
    const char* text;
  };
  const Case cases[] = {
      {"M2 45.0333333333333 30.0333333333333 0", "M2\t\t45  2  0.000000\t\t30  2  0.000000\t\t        0.000"},
      {"N -0.5 -0.25 0", "N\t\t-0 30  0.000000\t\t-0 15  0.000000\t\t        0.000"},
      {"Z -0.0000000001 0.0000000001 -0.0000001", "Z\t\t0  0  0.000000\t\t0  0  0.000000\t\t        0.000"},
      {"S -45.0000000001 10.9999999999 -0.5", "S\t\t-45  0  0.000000\t\t11  0  0.000000\t\t       -0.500"},
  };
  for (const auto& c : cases) {
    t.SetSourcePointText(c.line);
    ASSERT_EQ(t.Error, 0) << c.line;
    EXPECT_EQ(t.GetDestPointText(), c.text);
  }
  // Every whole minute from 45 deg 1 min to 46 deg 59 min, written in decimal degrees.
  for (int minutes = 45 * 60 + 1; minutes < 47 * 60; ++minutes) {
    const std::string degrees = FormatFixed(minutes / 60.0L, 13);
    t.SetSourcePointText("M " + degrees + " 30 0");
    const std::string expected = std::to_string(minutes / 60) + FormatFixedWidth(minutes % 60, 3, 0) + "  0.000000";
    EXPECT_EQ(t.GetDestPointText().substr(3, expected.size()), expected) << degrees;
  }
}

TEST_F(PointText, NamesHemispheresAndDms) {
  Sides(ctGeographic, ctGeographic, afDMS);
  TGeoPoint p = t.SplitGeoPointComponents("1 50 30 0 S 30 0 0 E 0", t.spParams.Separators);
  ASSERT_EQ(t.Error, 0);
  EXPECT_EQ(p.Name, "1");
  EXPECT_EQ(p.cType, 1);
  EXPECT_EQ(p.dmsP.B.D, -50);
  EXPECT_EQ(p.dmsP.B.M, -30);
  EXPECT_EQ(p.dmsP.L.D, 30);
  p = t.SplitGeoPointComponents("2 -50 30 0 30 0 0 7", t.spParams.Separators);
  EXPECT_EQ(p.dmsP.B.M, -30) << "a negative degree makes every part negative";
  EXPECT_EQ(p.dmsP.H, 7);
  t.SplitGeoPointComponents("3 50 30 0 30 0 0", t.spParams.Separators);
  EXPECT_EQ(t.Error, errPointText) << "six numbers are too few for DMS";
  p = t.SplitGeoPointComponents("4 50 27 12,5 -30 31 0,25 180,75", t.spParams.Separators);
  ASSERT_EQ(t.Error, 0) << "decimal commas in the seconds and the height";
  EXPECT_EQ(p.dmsP.B.S, 12.5L);
  EXPECT_EQ(p.dmsP.L.D, -30);
  EXPECT_EQ(p.dmsP.L.S, -0.25L);
  EXPECT_EQ(p.dmsP.H, 180.75L);

  t.SetSourcePointText("3 50 30 0 30 0 0");
  EXPECT_EQ(t.Error, errPointText);
  EXPECT_EQ(t.GetDestPointText(), "3 50 30 0 30 0 0") << "an unreadable line is copied unchanged";

  Sides(ctGrid, ctGrid);
  p = t.SplitGeoPointComponents("\t5575575.000\t5621222.000", t.spParams.Separators);
  EXPECT_EQ(t.Error, 0);
  EXPECT_EQ(p.Name, "");
  EXPECT_EQ(p.P3.X, 5575575.0L);
  EXPECT_EQ(p.P3.Y, 5621222.0L);
  t.SplitGeoPointComponents("OnlyAName", t.spParams.Separators);
  EXPECT_EQ(t.Error, errPointText);
}

// A hemisphere letter is found wherever it stands: the letters are looked for eight characters at
// a time, so the letter is moved across those steps.
TEST_F(PointText, HemisphereLetterAtAnyPosition) {
  Sides(ctGeographic, ctGeographic, afDMS);
  for (size_t blanks = 0; blanks <= 17; ++blanks) {
    const std::string pad(blanks, ' ');
    t.SetSourcePointText("P " + pad + "50 15 0 30 30 0 7 S");
    ASSERT_EQ(t.Error, errNone) << blanks;
    EXPECT_EQ(t.dpParams.DMSPoint.B.D, -50) << blanks;
    EXPECT_EQ(t.dpParams.DMSPoint.L.D, 30) << blanks;
    t.SetSourcePointText("P 50 15 0 " + pad + "30 30 0 W 7");
    EXPECT_EQ(t.dpParams.DMSPoint.B.D, 50) << blanks;
    EXPECT_EQ(t.dpParams.DMSPoint.L.D, -30) << blanks;
  }
}

TEST_F(PointText, DestinationLineLayouts) {
  Sides(ctGrid, ctGrid);
  t.dpParams.pName = "P1";
  t.dpParams.P3 = {5575575, 621222, 0};
  t.FormatDestText();
  EXPECT_EQ(t.GetDestPointText(), "P1\t\t  5575575.000\t\t   621222.000\t\t        0.000");
  t.dpParams.P3 = {1e30L, 5, -1e25L};  // beyond the fast formatter: printf writes them
  t.FormatDestText();
  EXPECT_EQ(t.GetDestPointText(), "P1\t\t" + FormatLongDouble("%.3Lf", 1e30L) + "\t\t        5.000\t\t" +
                                      FormatLongDouble("%.3Lf", -1e25L));

  Sides(ctGrid, ctGeographic, afDMS);
  t.dpParams.DMSPoint = {{50, 5, 3.5L}, {-30, -0, -0.25L}, 12.5L};
  t.FormatDestText();
  EXPECT_EQ(t.GetDestPointText(), "P1\t\t50  5  3.500000\t\t-30  0  0.250000\t\t       12.500");
  t.dpParams.DMSPoint = {{89, 59, 59.9999996L}, {-0, -59, -59.99999951L}, -0.0004L};
  t.FormatDestText();
  EXPECT_EQ(t.GetDestPointText(), "P1\t\t90  0  0.000000\t\t-1  0  0.000000\t\t        0.000");
  t.dpParams.DMSPoint = {{-0, -0, -0.0000004L}, {-0, -0, -0.0000006L}, 0};
  t.FormatDestText();
  EXPECT_EQ(t.GetDestPointText(), "P1\t\t0  0  0.000000\t\t-0  0  0.000001\t\t        0.000");

  Sides(ctGrid, ctGeographic, afDegrees);
  t.dpParams.P3 = {50.5L, 30.25L, 1};
  t.FormatDestText();
  EXPECT_EQ(t.GetDestPointText(), "P1\t\t  50.50000000\t\t  30.25000000\t\t   1.00000000");
}

TEST_F(PointText, PairLines) {
  t.Mode = modeHelmertList;
  t.Side(sideHelmSource).SetCoordType(ctGeographic);
  t.Side(sideHelmSource).SetAngleFormat(afGon);
  ASSERT_TRUE(t.ReadPairText("A 55.5 33.3 100 55.6 33.4 101"));
  EXPECT_EQ(t.dpEllParams.P3.X, 55.6L) << "the destination side gets the second point";
  EXPECT_EQ(t.dpEllParams.pName, "A");
  EXPECT_NEAR(DmsToDegrees(t.dpEllParams.DMSPoint.B), 55.6L * 0.9L, 1e-15L);
  EXPECT_FALSE(t.ReadPairText("B 1 2 3 4 5"));
  t.Mode = modeAffineList;
  t.Side(sideHelmSource).SetCoordType(ctGrid);
  ASSERT_TRUE(t.ReadPairText("C 1 2 3 4"));
  EXPECT_EQ(t.spEllParams.P3.Y, 2);
  EXPECT_EQ(t.dpEllParams.P3.X, 3);
  EXPECT_FALSE(t.ReadPairText("D 1 2 3 4 5")) << "affine pairs take exactly four or six numbers";
  EXPECT_FALSE(t.ReadPairText("E 1 2 3 4O"));
  EXPECT_FALSE(t.ReadPairText("F 1 2 3 nan"));
}

// The 255-character limit counts characters: a Cyrillic name of 150 letters (300 bytes) keeps its
// numbers, and an overlong unreadable line is copied as its first 255 whole characters.
TEST_F(PointText, LinesAreCutByCharacters) {
  Sides(ctGeographic, ctGeographic);
  std::string name;
  for (int i = 0; i < 150; ++i) name += "\xD0\x96";  // Ж
  t.SetSourcePointText(name + " 50 30 7");
  ASSERT_EQ(t.Error, 0);
  EXPECT_EQ(t.dpParams.pName, name);
  EXPECT_NEAR(t.dpParams.P3.Z, 7, 1e-6L);

  std::string longName;
  for (int i = 0; i < 300; ++i) longName += "\xD0\x96";
  t.SetSourcePointText(longName);
  EXPECT_EQ(t.Error, errPointText);
  EXPECT_EQ(t.GetDestPointText(), longName.substr(0, 2 * kMaxPointText));
}

// The reproduction of a name with blanks: WGS 84 DMS to SK-42 Gauss-Kruger (zone 6) through the
// command line. Reference: PROJ cct, coordinate-frame Helmert 25 -141 -78.5 0 -0.35 -0.736 0 on the
// inverse path, then tmerc lon_0=33 x_0=6500000 on Krassovsky: 5594904.3082 6323791.2869 82.8334.
TEST(PointTextCli, NamesWithBlanksAndWordLines) {
  TempDir dir;
  std::ofstream(dir.File("Datums.ini")) << "[SK-42 Gauss-Kruger 6]\na=6378245\nf=298.3\nScale=1\nFalseEast=500000\n"
                                           "ZoneSize=6\nAddZone=1\nHelmert=25 -141 -78.5 0 -0.35 -0.736 0\n"
                                           "[WGS 84]\na=6378137\nf=298.257223563\n";
  const CliResult r = RunCli({"--catalogue", dir.File("Datums.ini"), "convert", "--from", "2", "--from-type", "geo",
                              "--from-angle", "dms", "--to", "1", "--to-type", "grid"},
                             "bad line without numbers\nName with spaces 50 27 30.5 30 31 0.25 100\n");
  EXPECT_EQ(r.exitCode, 1) << "an unreadable line fails the run";
  EXPECT_NE(r.err.find("1 points converted, 1 lines unreadable"), std::string::npos) << r.err;
  std::istringstream out(r.out);
  std::string copied, name;
  std::getline(out, copied);
  EXPECT_EQ(copied, "bad line without numbers");
  long double north = 0, east = 0, h = 0;
  out >> name >> north >> east >> h;
  EXPECT_EQ(name, "Name");
  EXPECT_NEAR(north, 5594904.3082L, 0.001L);
  EXPECT_NEAR(east, 6323791.2869L, 0.001L);
  EXPECT_NEAR(h, 82.8334L, 0.001L);
}

// Lines whose numbers cannot be read as written are copied, counted and fail the run, on one thread
// and on two; the comma a line with points teaches in the first block holds in the second.
TEST(PointTextCli, UnreadableNumbersAreCopiedAndCountedInEveryRun) {
  const std::string catalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
  std::string input =
      "A 50.5 30.25 100\nL 50.5,30.25,100\nB nan 30.25 100\nC \uFF15\uFF10.5 30.25 100\nD 50,5 30.25 100\nE 1e400 30.25 100\n"
      "F \u221250.5 30.25 100\nG 5.05E1 30.25 100\nH 50.5 30.25 1e5000\nI 50d30 30.25 100\n";
  for (int k = 0; k < 5000; ++k) input += "K 50.5 30.25 100\n";
  input += "M 50,5 30,25 100\nN 50,30,100\n";
  std::string first;
  for (const char* threads : {"1", "2"}) {
    const CliResult r = RunCli({"--catalogue", catalogue, "convert", "--threads", threads, "--from", "1", "--from-type",
                                "geo", "--from-angle", "deg", "--to", "1", "--to-type", "geo", "--to-angle", "deg"},
                               input);
    EXPECT_EQ(r.exitCode, 1) << threads;
    EXPECT_NE(r.err.find("5005 points converted, 7 lines unreadable"), std::string::npos) << threads << r.err;
    for (const char* copied : {"\nB nan 30.25 100\n", "\nD 50,5 30.25 100\n", "\nE 1e400 30.25 100\n",
                               "\nH 50.5 30.25 1e5000\n", "\nI 50d30 30.25 100\n", "\nM 50,5 30,25 100\n"})
      EXPECT_NE(r.out.find(copied), std::string::npos) << threads << copied;
    for (const char* converted : {"F\t\t -50.50000000\t\t  30.25000000", "G\t\t  50.50000000\t\t  30.25000000",
                                  "N\t\t  50.00000000\t\t  30.00000000"})
      EXPECT_NE(r.out.find(converted), std::string::npos) << threads << converted;
    if (first.empty()) first = r.out;
    else EXPECT_EQ(r.out, first) << "the threaded run writes what the one-thread run writes";
  }
}

}  // namespace
}  // namespace pelorin
