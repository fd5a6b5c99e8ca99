#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "geodesy/catalogue.h"
#include "support/number_format.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"
#include "services/run_report.h"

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
    const TSideCodes common{
        .order = coNorthEast, .angle = angle, .xyUnits = luMetre, .zUnits = luMetre, .height = htEllipsoidal};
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
  EXPECT_EQ(t.SplitNumbers("50,5 30.25", 10, n, s), -1)
      << "a decimal comma beside a point cannot be told from a separator";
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
  EXPECT_EQ(t.SplitNumbers("with spaces 50 27 E+ 1e3", 10, n, s), 3) << "runs without a digit are skipped";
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
      {"P \u0665\u0660 30.25 100", false},         // Arabic-Indic digits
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
      {"P1 50 . 5 30 . 25", false},  // a point standing alone: its digits went astray
      {"P 50.5 30.25 100 .", false},
      {"P 50.5 -. 30.25 100", false},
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
  // A NUL between the digits (a UTF-16 file read byte by byte) does not separate numbers.
  using namespace std::string_literals;
  for (const std::string& line : {"P1 5\0"
                                  "0\0.\0"
                                  "5\0 30.25 100"s,
                                  "P1 50.5 30.25\0 7"s}) {
    EXPECT_EQ(t.ReadPointText(sideSource, line).error, errPointText) << "a NUL in the line";
  }
  for (const Case& c : cases) {
    t.spParams.Separators.Remove(',');
    const TPointReading p = t.ReadPointText(sideSource, c.line);
    if (!c.readable) {
      EXPECT_EQ(p.error, errPointText) << c.line;
      t.SetSourcePointText(c.line);
      EXPECT_EQ(t.LastPoint().error, errPointText) << c.line;
      EXPECT_EQ(t.LastPoint().text, c.line) << "copied unchanged";
      continue;
    }
    ASSERT_EQ(p.error, errNone) << c.line;
    EXPECT_EQ(p.point.X, c.first) << c.line;
    EXPECT_EQ(p.point.Y, c.second) << c.line;
    EXPECT_EQ(p.point.Z, c.third) << c.line;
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
    const TPointReading p = t.ReadPointText(sideSource, c.line);
    ASSERT_EQ(p.error, errNone) << c.line;
    EXPECT_EQ(p.dms.B.D, c.latitudeDegrees) << c.line;
    EXPECT_EQ(p.dms.B.M, c.latitudeMinutes) << c.line;
    EXPECT_EQ(p.dms.L.D, c.longitudeDegrees) << c.line;
    EXPECT_EQ(p.dms.H, c.height) << c.line;
  }
  EXPECT_EQ(t.ReadPointText(sideSource, "P 50 30 0 30 0 0 5 nan").error, errPointText);
}

// In decimal degrees a hemisphere letter gives its angle's sign, as it does in a DMS text.
TEST_F(PointText, HemisphereLettersSignDecimalDegrees) {
  Sides(ctGeographic, ctGeographic);
  struct Case {
    const char* line;
    Extended latitude, longitude;
  };
  const Case cases[] = {
      {"P 50.5S 30.25W 7", -50.5L, -30.25L},  {"P N50.5 W30.25 7", 50.5L, -30.25L},
      {"P -50.5 -30.25 7", -50.5L, -30.25L},  {"P 50.5 30.25E 7", 50.5L, 30.25L},
      {"P 50.5 S 30.25 E 7", -50.5L, 30.25L},  // letters after their angles
  };
  for (const Case& c : cases) {
    t.SetSourcePointText(c.line);
    ASSERT_EQ(t.LastPoint().error, errNone) << c.line;
    EXPECT_EQ(t.LastPoint().source.X, c.latitude) << c.line;
    EXPECT_EQ(t.LastPoint().source.Y, c.longitude) << c.line;
    EXPECT_EQ(t.LastPoint().source.Z, 7) << c.line;
  }
}

// Degrees-minutes-seconds fields as written, D + M/60 + S/3600: a fraction in the degrees or the
// minutes is read when every field after it is 0 (degrees and decimal minutes, as GPS exports
// write them), never rounded to a whole part; before a field that is not 0 it makes the line
// unreadable. The expected degrees are the arithmetic of the fields.
TEST_F(PointText, DmsFieldsWithAFractionAreReadAsWritten) {
  Sides(ctGeographic, ctGeographic, afDMS);
  struct Case {
    const char* line;
    bool readable;
    Extended latitude = 0, longitude = 0, height = 0;
  };
  const Case cases[] = {
      {"P 50 27.512 0 30 31.2 0 150", true, 50 + 27.512L / 60, 30 + 31.2L / 60, 150},
      {"P 51.5 0 0 30 0 0 0", true, 51.5L, 30, 0},
      {"P 50.4585333 0 0 -30.52 0 0 7", true, 50.4585333L, -30.52L, 7},
      {"P -0.5 0 0 0 0.75 0 0", true, -0.5L, 0.75L / 60, 0},
      {"P S50 27.512 0 W30 31.2 0 1", true, -(50 + 27.512L / 60), -(30 + 31.2L / 60), 1},
      {"P 50 27 30.72 30 31 12 150", true, 50 + 27 / 60.0L + 30.72L / 3600, 30 + 31 / 60.0L + 12 / 3600.0L, 150},
      {"P 50 27,512 0 30 31,2 0 150", true, 50 + 27.512L / 60, 30 + 31.2L / 60, 150},  // decimal commas
      {"P 50 27.5 1 30 0 0 0", false},
      {"P 50.5 1 0 30 0 0 0", false},
      {"P 50.5 0 0.1 30 0 0 0", false},
      {"P 50 0 0 30.25 0 30 0", false},
      {"P 50 0 0 30 59.5 0.5 0", false},
      {"P 3e9 0 0 30 0 0 0", false},  // no angle has that many degrees
  };
  for (const Case& c : cases) {
    t.spParams.Separators.Remove(',');
    t.SetSourcePointText(c.line);
    if (!c.readable) {
      EXPECT_EQ(t.LastPoint().error, errPointText) << c.line;
      EXPECT_EQ(t.LastPoint().text, c.line) << "copied unchanged";
      continue;
    }
    ASSERT_EQ(t.LastPoint().error, errNone) << c.line;
    EXPECT_NEAR(t.LastPoint().source.X, c.latitude, 1e-15L) << c.line;
    EXPECT_NEAR(t.LastPoint().source.Y, c.longitude, 1e-15L) << c.line;
    EXPECT_EQ(t.LastPoint().source.Z, c.height) << c.line;
  }
}

// A value marked E or W is the longitude and one marked N or S the latitude, wherever it stands,
// in decimal degrees and in DMS alike. Two latitudes or two longitudes, one letter naming the axis
// of the other value's place, a letter apart between the angles that could be either's, and a
// letter at the height are unreadable.
TEST_F(PointText, HemisphereLettersPickTheAxis) {
  struct Case {
    uint8_t angle;
    const char* line;
    bool readable;
    Extended latitude = 0, longitude = 0;
  };
  constexpr Extended kLat = 50 + 27 / 60.0L + 1.5L / 3600, kLon = 30 + 31 / 60.0L + 22.7L / 3600;
  const Case cases[] = {
      {afDegrees, "P 30.5E 50.5N 0", true, 50.5L, 30.5L},
      {afDegrees, "P 50.5W 30.5N 0", true, 30.5L, -50.5L},
      {afDegrees, "P E30.5 S50.5 0", true, -50.5L, 30.5L},
      {afDegrees, "P 30.5 E 50.5 N 0", true, 50.5L, 30.5L},
      {afDegrees, "P N 50.5 W 30.5 0", true, 50.5L, -30.5L},
      {afDegrees, "P 50.5N 30.5 0", true, 50.5L, 30.5L},
      {afDegrees, "P 50.5 30.5W 0", true, 50.5L, -30.5L},
      {afDegrees, "P 50.5N 30.5N 0", false},
      {afDegrees, "P 50.5E 30.5W 0", false},
      {afDegrees, "P N 50.5 S 30.5 0", false},
      {afDegrees, "P 30.5E 50.5 0", false},
      {afDegrees, "P 50.5 30.5N 0", false},
      {afDegrees, "P 50.5 S 30.5 0", false},  // after the latitude or before the longitude?
      {afDegrees, "P 50.5 30.5 7 S", false},
      {afDegrees, "P 50.5 30.5 7S", false},
      {afRadians, "P 0.5W 0.25N 0", true, 0.25L, -0.5L},
      {afGon, "P 33.5E 55.5S 0", true, -55.5L, 33.5L},
      {afDMS, "P 30 31 22.7E 50 27 1.5N 100", true, kLat, kLon},
      {afDMS, "P 30\u00B031'22.7\"E 50\u00B027'01.5\"N 100", true, kLat, kLon},
      {afDMS, "P E30 31 22.7 S50 27 1.5 100", true, -kLat, kLon},
      {afDMS, "P 50 27 1.5W 30 31 22.7N 100", true, kLon, -kLat},
      {afDMS, "P 50\u00B027'01.5\"S 30\u00B031'22.7\" 100", true, -kLat, kLon},  // the sign ties S to its angle
      {afDMS, "P 50 27 1.5 S 30 31 22.7 W 100", true, -kLat, -kLon},
      {afDMS, "P 50 27 1.5N 30 31 22.7N 100", false},
      {afDMS, "P 30 31 22.7E 50 27 1.5 100", false},
      {afDMS, "P 50 27 1.5 S 30 31 22.7 100", false},
      {afDMS, "P 50 N 27 1.5 30 31 22.7 100", false},  // inside an angle
      {afDMS, "P 50 27N 1.5 30 31 22.7 100", false},
  };
  for (const Case& c : cases) {
    Sides(ctGeographic, ctGeographic, c.angle);
    t.SetSourcePointText(c.line);
    if (!c.readable) {
      EXPECT_EQ(t.LastPoint().error, errPointText) << c.line;
      EXPECT_EQ(t.LastPoint().text, c.line) << "copied unchanged";
      continue;
    }
    ASSERT_EQ(t.LastPoint().error, errNone) << c.line;
    const Extended tolerance = c.angle == afDMS ? 1e-15L : 0;
    EXPECT_NEAR(t.LastPoint().source.X, c.latitude, tolerance) << c.line;
    EXPECT_NEAR(t.LastPoint().source.Y, c.longitude, tolerance) << c.line;
  }
  // Grid coordinates are read in the side's order; the letters name no axis there.
  Sides(ctGrid, ctGrid);
  const TPointReading grid = t.ReadPointText(sideSource, "P 5540944.468 5500000E 100");
  ASSERT_EQ(grid.error, errNone);
  EXPECT_EQ(grid.point.X, 5540944.468L);
  EXPECT_EQ(grid.point.Y, 5500000);
}

// The two points of a pair line take their letters' axes each, in degrees and in DMS.
TEST_F(PointText, PairLinesTakeTheAxesOfTheirLetters) {
  TPairReading pair;
  t.Mode = modeHelmertList;
  t.Side(sideHelmSource).SetCoordType(ctGeographic);
  t.Side(sideHelmSource).SetAngleFormat(afDegrees);
  pair = t.ReadPairText("A 30.5E 50.5N 100 31.5E 51.5S 101");
  ASSERT_EQ(pair.error, errNone);
  EXPECT_EQ(pair.source.X, 50.5L);
  EXPECT_EQ(pair.source.Y, 30.5L);
  EXPECT_EQ(pair.dest.X, -51.5L);
  EXPECT_EQ(pair.dest.Y, 31.5L);
  EXPECT_EQ(pair.dest.Z, 101);
  pair = t.ReadPairText("B 50.5S 30.5 100 51.5 31.5W 101");
  ASSERT_EQ(pair.error, errNone);
  EXPECT_EQ(pair.source.X, -50.5L);
  EXPECT_EQ(pair.dest.Y, -31.5L);
  EXPECT_EQ(t.ReadPairText("C 50.5N 30.5N 100 51.5 31.5 101").error, errPointText);
  EXPECT_EQ(t.ReadPairText("D 50.5 30.5 100N 51.5 31.5 101").error, errPointText);
  t.Side(sideHelmSource).SetAngleFormat(afDMS);
  pair = t.ReadPairText("E 30 30 0E 50 15 0N 1 50 27.5 0 S 30 31 0 W 2");
  ASSERT_EQ(pair.error, errNone);
  EXPECT_NEAR(pair.source.X, 50.25L, 1e-15L);
  EXPECT_NEAR(pair.source.Y, 30.5L, 1e-15L);
  EXPECT_NEAR(pair.dest.X, -(50 + 27.5L / 60), 1e-15L);
  EXPECT_NEAR(pair.dest.Y, -(30 + 31 / 60.0L), 1e-15L);
  EXPECT_EQ(t.ReadPairText("F 50 27.5 1 30 31 0 1 50 27 0 30 31 0 2").error, errPointText)
      << "a fraction before a second that is not 0";
}

// The comma rule is decided line by line: a line whose commas separate its numbers but which holds
// no decimal point leaves the comma a decimal comma for the lines after it, so a later "50,5"
// stays 50.5 (were the comma kept as a separator, that line would be unreadable or split).
TEST_F(PointText, CommaRuleOfOneLineDoesNotCarryOverWithoutAPoint) {
  Sides(ctGeographic, ctGeographic);
  struct Step {
    const char* line;
    Extended latitude, longitude, height;
  };
  const Step lines[] = {
      {"A 50, 30, 100", 50, 30, 100}, {"B 50,5 30,25 7", 50.5L, 30.25L, 7},
      {"C 50 ,30 ,100", 50, 30, 100}, {"D 50,5\t30,25\t7", 50.5L, 30.25L, 7},
      {"E 50;30;100", 50, 30, 100},   {"F 50,5;30,25;7", 50.5L, 30.25L, 7},
  };
  for (const Step& step : lines) {
    t.SetSourcePointText(step.line);
    ASSERT_EQ(t.LastPoint().error, errNone) << step.line;
    EXPECT_EQ(t.LastPoint().source.X, step.latitude) << step.line;
    EXPECT_EQ(t.LastPoint().source.Y, step.longitude) << step.line;
    EXPECT_EQ(t.LastPoint().source.Z, step.height) << step.line;
    EXPECT_FALSE(t.spParams.Separators.Contains(',')) << step.line;
  }
}

// A converted line with more numbers than the side reads (3, or 7 in DMS) is counted for the run's
// notice; a line read whole, and a line that is not converted, are not.
TEST_F(PointText, LinesWithMoreNumbersThanTheSideReadsAreCounted) {
  struct Case {
    uint8_t angle;
    const char* line;
    int64_t counted;
  };
  const Case cases[] = {
      {afDegrees, "P 50.5 30.25 100", 0},    {afDegrees, "P 50.5 30.25", 0},
      {afDegrees, "P 50.5 30.25 100 7", 1},  {afDegrees, "P 50.5 30.25 100 7 8 9 10 11 12 13 14 15", 1},
      {afDegrees, "P 95 30.25 100 7", 0},  // refused: a latitude beyond 90
      {afDegrees, "P nan 30.25 100 7", 0},   {afDMS, "P 50 30 0 30 15 0 100", 0},
      {afDMS, "P 50 30 0 30 15 0 100 7", 1},
  };
  for (const Case& c : cases) {
    Sides(ctGeographic, ctGeographic, c.angle);
    EXPECT_EQ(t.SetSourcePointText(c.line).notes.linesWithExtraNumbers, c.counted) << c.line;
  }
  Sides(ctGeographic, ctGeographic);
  TRunNotes notes;
  notes.Merge(t.SetSourcePointText("P 50.5 30.25 100 7").notes);
  notes.Merge(t.SetSourcePointText("Q 50.5 30.25 100 7").notes);
  EXPECT_EQ(RunNoticeText(notes, t), "2 lines carry more numbers than the side reads: kept after the result");
}

// A line whose only number characters are the letters of words is unreadable, not a point at 0, 0.
TEST_F(PointText, WordsAreNoNumbers) {
  Sides(ctGeographic, ctGeographic);
  for (const char* line : {"bad line without numbers", "x - . e E+"}) {
    t.SetSourcePointText(line);
    EXPECT_EQ(t.LastPoint().error, errPointText) << line;
    EXPECT_EQ(t.LastPoint().text, line) << "copied unchanged";
  }
  t.Mode = modeHelmertList;
  t.Side(sideHelmSource).SetCoordType(ctGrid);
  EXPECT_EQ(t.ReadPairText("broken line").error, errPointText);
  const TPairReading pair = t.ReadPairText("some name 1 2 3 4 5 6");
  ASSERT_EQ(pair.error, errNone);
  EXPECT_EQ(pair.source.X, 1);
  EXPECT_EQ(pair.dest.Z, 6);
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
    ASSERT_EQ(t.LastPoint().error, 0) << c.line;
    EXPECT_EQ(t.LastPoint().text, c.text);
  }
  // Every whole minute from 45 deg 1 min to 46 deg 59 min, written in decimal degrees.
  for (int minutes = 45 * 60 + 1; minutes < 47 * 60; ++minutes) {
    const std::string degrees = FormatFixed(minutes / 60.0L, 13);
    t.SetSourcePointText("M " + degrees + " 30 0");
    const std::string expected = std::to_string(minutes / 60) + FormatFixedWidth(minutes % 60, 3, 0) + "  0.000000";
    EXPECT_EQ(t.LastPoint().text.substr(3, expected.size()), expected) << degrees;
  }
}

TEST_F(PointText, NamesHemispheresAndDms) {
  Sides(ctGeographic, ctGeographic, afDMS);
  TPointReading p = t.ReadPointText(sideSource, "1 50 30 0 S 30 0 0 E 0");
  ASSERT_EQ(p.error, 0);
  EXPECT_EQ(p.name, "1");
  EXPECT_NEAR(p.point.X, -50.5L, 1e-15L) << "read as degrees, minutes and seconds";
  EXPECT_EQ(p.dms.B.D, -50);
  EXPECT_EQ(p.dms.B.M, -30);
  EXPECT_EQ(p.dms.L.D, 30);
  p = t.ReadPointText(sideSource, "2 -50 30 0 30 0 0 7");
  EXPECT_EQ(p.dms.B.M, -30) << "a negative degree makes every part negative";
  EXPECT_EQ(p.dms.H, 7);
  EXPECT_EQ(t.ReadPointText(sideSource, "3 50 30 0 30 0 0").error, errPointText) << "six numbers are too few for DMS";
  p = t.ReadPointText(sideSource, "4 50 27 12,5 -30 31 0,25 180,75");
  ASSERT_EQ(p.error, 0) << "decimal commas in the seconds and the height";
  EXPECT_EQ(p.dms.B.S, 12.5L);
  EXPECT_EQ(p.dms.L.D, -30);
  EXPECT_EQ(p.dms.L.S, -0.25L);
  EXPECT_EQ(p.dms.H, 180.75L);

  t.SetSourcePointText("3 50 30 0 30 0 0");
  EXPECT_EQ(t.LastPoint().error, errPointText);
  EXPECT_EQ(t.LastPoint().text, "3 50 30 0 30 0 0") << "an unreadable line is copied unchanged";

  Sides(ctGrid, ctGrid);
  p = t.ReadPointText(sideSource, "\t5575575.000\t5621222.000");
  EXPECT_EQ(p.error, 0);
  EXPECT_EQ(p.name, "");
  EXPECT_EQ(p.point.X, 5575575.0L);
  EXPECT_EQ(p.point.Y, 5621222.0L);
  EXPECT_EQ(t.ReadPointText(sideSource, "OnlyAName").error, errPointText);
}

// A hemisphere letter is found wherever it stands: the letters are looked for eight characters at
// a time, so the letter is moved across those steps.
TEST_F(PointText, HemisphereLetterAtAnyPosition) {
  Sides(ctGeographic, ctGeographic, afDMS);
  for (size_t blanks = 0; blanks <= 17; ++blanks) {
    const std::string pad(blanks, ' ');
    t.SetSourcePointText("P " + pad + "50 15 0S 30 30 0 7");
    ASSERT_EQ(t.LastPoint().error, errNone) << blanks;
    EXPECT_EQ(t.LastPoint().destDms.B.D, -50) << blanks;
    EXPECT_EQ(t.LastPoint().destDms.L.D, 30) << blanks;
    t.SetSourcePointText("P 50 15 0 " + pad + "30 30 0 W 7");
    EXPECT_EQ(t.LastPoint().destDms.B.D, 50) << blanks;
    EXPECT_EQ(t.LastPoint().destDms.L.D, -30) << blanks;
  }
}

TEST_F(PointText, DestinationLineLayouts) {
  Sides(ctGrid, ctGrid);
  TConvertedPoint point;
  point.name = "P1";
  point.dest = {5575575, 621222, 0};
  EXPECT_EQ(t.FormatDestText(point), "P1\t\t  5575575.000\t\t   621222.000\t\t        0.000");
  point.dest = {1e30L, 5, -1e25L};  // beyond the fast formatter: printf writes them
  EXPECT_EQ(t.FormatDestText(point),
            "P1\t\t" + FormatLongDouble("%.3Lf", 1e30L) + "\t\t        5.000\t\t" + FormatLongDouble("%.3Lf", -1e25L));

  Sides(ctGrid, ctGeographic, afDMS);
  point.destDms = {{50, 5, 3.5L}, {-30, -0, -0.25L}, 12.5L};
  EXPECT_EQ(t.FormatDestText(point), "P1\t\t50  5  3.500000\t\t-30  0  0.250000\t\t       12.500");
  point.destDms = {{89, 59, 59.9999996L}, {-0, -59, -59.99999951L}, -0.0004L};
  EXPECT_EQ(t.FormatDestText(point), "P1\t\t90  0  0.000000\t\t-1  0  0.000000\t\t        0.000");
  point.destDms = {{-0, -0, -0.0000004L}, {-0, -0, -0.0000006L}, 0};
  EXPECT_EQ(t.FormatDestText(point), "P1\t\t0  0  0.000000\t\t-0  0  0.000001\t\t        0.000");

  Sides(ctGrid, ctGeographic, afDegrees);
  point.dest = {50.5L, 30.25L, 1};
  EXPECT_EQ(t.FormatDestText(point), "P1\t\t  50.50000000\t\t  30.25000000\t\t   1.00000000");

  // Radians to 11 decimals (1e-11 radian is 0.06 mm on the ground; 1e-8 would be 6.4 cm), the
  // height as in degrees; gons like degrees.
  Sides(ctGrid, ctGeographic, afRadians);
  point.dest = {0.872664626059392L, -0.471238898038469L, 1};
  EXPECT_EQ(t.FormatDestText(point), "P1\t\t0.87266462606\t\t-0.47123889804\t\t   1.00000000");
  Sides(ctGrid, ctGeographic, afGon);
  point.dest = {55.5L, 33.25L, 1};
  EXPECT_EQ(t.FormatDestText(point), "P1\t\t  55.50000000\t\t  33.25000000\t\t   1.00000000");
}

TEST_F(PointText, PairLines) {
  TPairReading pair;
  t.Mode = modeHelmertList;
  t.Side(sideHelmSource).SetCoordType(ctGeographic);
  t.Side(sideHelmSource).SetAngleFormat(afGon);
  pair = t.ReadPairText("A 55.5 33.3 100 55.6 33.4 101");
  ASSERT_EQ(pair.error, errNone);
  EXPECT_EQ(pair.dest.X, 55.6L) << "the destination side gets the second point";
  EXPECT_EQ(pair.name, "A");
  EXPECT_NEAR(DmsToDegrees(pair.destDms.B), 55.6L * 0.9L, 1e-15L);
  EXPECT_EQ(t.ReadPairText("B 1 2 3 4 5").error, errPointText);
  t.Mode = modeAffineList;
  t.Side(sideHelmSource).SetCoordType(ctGrid);
  pair = t.ReadPairText("C 1 2 3 4");
  ASSERT_EQ(pair.error, errNone);
  EXPECT_EQ(pair.source.Y, 2);
  EXPECT_EQ(pair.dest.X, 3);
  EXPECT_EQ(t.ReadPairText("D 1 2 3 4 5").error, errPointText) << "affine pairs take exactly four or six numbers";
  EXPECT_EQ(t.ReadPairText("E 1 2 3 4O").error, errPointText);
  EXPECT_EQ(t.ReadPairText("F 1 2 3 nan").error, errPointText);
}

// A point line is read whole: a Cyrillic name of 150 letters (300 bytes) keeps its numbers, and an
// unreadable line of 300 letters is copied whole.
TEST_F(PointText, LinesAreCutByCharacters) {
  Sides(ctGeographic, ctGeographic);
  std::string name;
  for (int i = 0; i < 150; ++i) name += "\xD0\x96";  // Ж
  t.SetSourcePointText(name + " 50 30 7");
  ASSERT_EQ(t.LastPoint().error, 0);
  EXPECT_EQ(t.LastPoint().name, name);
  EXPECT_NEAR(t.LastPoint().dest.Z, 7, 1e-6L);

  std::string longName;
  for (int i = 0; i < 300; ++i) longName += "\xD0\x96";
  t.SetSourcePointText(longName);
  EXPECT_EQ(t.LastPoint().error, errPointText);
  EXPECT_EQ(t.LastPoint().text, longName);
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

// Lines with more numbers than the side reads are converted, keep those numbers after the result
// and are said once on standard error with the count of the whole run, on one thread and on two (more lines than one block of a threaded
// run, so blocks are merged).
TEST(PointTextCli, LinesWithMoreNumbersThanTheSideReadsAreSaidOnce) {
  const std::string catalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
  struct Case {
    std::vector<std::string> angles;
    std::string pair;  // two lines, the second with numbers after the ones the side reads
    std::string notice;
    std::string kept;  // what the second line's result carries after its fields
  };
  const Case cases[] = {
      {{"--from-angle", "deg", "--to-angle", "deg"},
       "A 50.5 30.25 100\nB 50.5 30.25 100 7\n",
       "3000 lines carry more numbers than the side reads: kept after the result\n",
       "\t7"},
      {{"--from-angle", "dms", "--to-angle", "deg"},
       "A 50 30 0 30 15 0 100\nB 50 30 0 30 15 0 100 7 8\n",
       "3000 lines carry more numbers than the side reads: kept after the result\n",
       "\t7 8"},
  };
  for (const Case& c : cases) {
    std::string input;
    for (int k = 0; k < 3000; ++k) input += c.pair;
    std::string first;
    for (const char* threads : {"1", "2"}) {
      std::vector<std::string> args = {"--catalogue", catalogue, "convert", "--threads", threads,
                                       "--from",      "7",       "--to",    "7"};
      args.insert(args.end(), c.angles.begin(), c.angles.end());
      const CliResult r = RunCli(args, input);
      EXPECT_EQ(r.exitCode, 0) << threads << r.err;
      EXPECT_EQ(NotesBesidesPath(r.err), "6000 points converted, 0 lines unreadable\n" + c.notice) << threads;
      EXPECT_NE(r.out.find("B\t\t  50.50000000\t\t  30.25000000\t\t 100.00000000" + c.kept + "\n"), std::string::npos)
          << threads;
      if (first.empty()) first = r.out;
      else EXPECT_EQ(r.out, first) << "the threaded run writes what the one-thread run writes";
    }
  }
  const CliResult whole = RunCli(
      {"--catalogue", catalogue, "convert", "--from", "7", "--to", "7", "--from-angle", "deg", "--to-angle", "deg"},
      "A 50.5 30.25 100\n");
  EXPECT_EQ(NotesBesidesPath(whole.err), "1 points converted, 0 lines unreadable\n");
}

// A point file written in UTF-16 without a byte-order mark reads as the text it holds, little- and
// big-endian, on one thread and on two; read byte by byte its NULs used to split the numbers.
TEST(PointTextCli, Utf16FileWithoutByteOrderMarkConverts) {
  const std::string catalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
  TempDir dir;
  std::string text, expected;
  for (int k = 0; k < 5000; ++k) {
    text += "P" + std::to_string(k) + " 50.5 30.25 100\r\n";
    expected += "P" + std::to_string(k) + "\t\t  50.50000000\t\t  30.25000000\t\t 100.00000000\n";
  }
  for (const bool bigEndian : {false, true}) {
    std::string bytes;
    for (const char c : text) {
      bytes += bigEndian ? '\0' : c;
      bytes += bigEndian ? c : '\0';
    }
    std::ofstream(dir.File("utf16.txt"), std::ios::binary) << bytes;
    for (const char* threads : {"1", "2"}) {
      const CliResult r = RunCli({"--catalogue", catalogue, "convert", dir.File("utf16.txt"), "--threads", threads,
                                  "--from", "7", "--to", "7", "--from-angle", "deg", "--to-angle", "deg"});
      EXPECT_EQ(r.exitCode, 0) << bigEndian << threads << r.err;
      EXPECT_EQ(NotesBesidesPath(r.err), "5000 points converted, 0 lines unreadable\n") << bigEndian << threads;
      EXPECT_EQ(r.out, expected) << bigEndian << threads;
    }
  }
}

// Gauss-Kruger to radians and back keeps the millimetre: the radians are written with 11 decimals.
// Reference: cs2cs +proj=tmerc +lat_0=0 +lon_0=27 +k=1 +x_0=5500000 +y_0=0 +ellps=krass +to
// +proj=longlat +ellps=krass on "5500000 5540944.468" gives 50.00000000356523 27 degrees, in radians
// 0.872664626059 0.471238898038; with 8 decimals (0.87266463) cs2cs puts the northing back at
// 5540944.4931, 2.5 cm off.
TEST(PointTextCli, RadiansKeepTheMillimetreThroughARoundTrip) {
  const std::string catalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
  for (const char* threads : {"1", "2"}) {
    const CliResult there = RunCli({"--catalogue", catalogue, "convert", "--threads", threads, "--from", "1",
                                    "--from-type", "grid", "--to", "1", "--to-angle", "rad"},
                                   "P 5540944.468 5500000 100\n");
    ASSERT_EQ(there.exitCode, 0) << there.err;
    std::istringstream fields(there.out);
    std::string name, latitude, longitude;
    fields >> name >> latitude >> longitude;
    EXPECT_EQ(latitude.size() - latitude.find('.') - 1, 11u) << latitude;
    EXPECT_NEAR(std::stold(latitude), 0.872664626059L, 2e-11L);
    EXPECT_NEAR(std::stold(longitude), 0.471238898038L, 2e-11L);
    const CliResult back = RunCli({"--catalogue", catalogue, "convert", "--threads", threads, "--from", "1",
                                   "--from-angle", "rad", "--to", "1", "--to-type", "grid"},
                                  there.out);
    ASSERT_EQ(back.exitCode, 0) << back.err;
    std::istringstream grid(back.out);
    long double north = 0, east = 0;
    grid >> name >> north >> east;
    EXPECT_NEAR(north, 5540944.468L, 0.001L);
    EXPECT_NEAR(east, 5500000, 0.001L);
  }
}

}  // namespace
}  // namespace pelorin
