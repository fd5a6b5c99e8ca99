/*
 * Checks the conversions of numbers, angles and feet against worked values, from reading text
 * through degree-minute-second records and packed half-seconds to sheet and zone indices. The
 * tests share no state, so they can run in any order. EXPECT_EQ marks results that must match
 * exactly, and EXPECT_NEAR those that may carry rounding. The last test compares the number reader
 * with strtold over a list of texts.
 */
#include "geodesy/records.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelorin {
namespace {

TEST(ParseNumber, DecimalCommaAndTrailingBlankAreRetriedOnce) {
  struct Case {
    const char* text;
    Extended value;
    int errorPos;
  };
  // Error positions count from 1, and 0 means the text was read. "1,2,3" fails at 4, its second
  // comma, and "12.5  " at 5, its first blank.
  const Case cases[] = {
      {"12,5", 12.5L, 0},  {"12.5 ", 12.5L, 0}, {" -3.25e2", -325.0L, 0}, {",5", 0, 1},
      {"12.5  ", 0, 5},    {"1,2,3", 0, 4},     {"", 0, 1},               {"abc", 0, 1},
  };
  for (const auto& c : cases) {
    // Starting at -1, which no case expects, exposes a reader that never sets the position.
    int err = -1;
    Extended v = ParseNumber(c.text, err);
    EXPECT_EQ(err, c.errorPos) << c.text;
    if (c.errorPos == 0) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(ParseDmsText, ReadsCatalogueAngleTexts) {
  EXPECT_NEAR(ParseDmsText("-30 15 20.5"), -(30 + 15 / 60.0L + 20.5L / 3600), 1e-15L);
  EXPECT_NEAR(ParseDmsText("34°30'"), 34.5L, 1e-15L);
  EXPECT_EQ(ParseDmsText("45"), 45.0L);
  EXPECT_NEAR(ParseDmsText("30 15 20.05"), 30 + 15 / 60.0L + 20.05L / 3600, 1e-15L);
  EXPECT_NEAR(ParseDegreesText("28°40'"), 28 + 40 / 60.0L, 1e-15L);
  // Fractional degrees still take the minutes on top: 28.5 + 30/60 = 29.
  EXPECT_NEAR(ParseDegreesText("28.5°30'"), 29.0L, 1e-15L);
}

TEST(Dms, SignIsCarriedByEveryPart) {
  TDMSFormat d = DegreesToDms(-30.5L);
  EXPECT_EQ(d.D, -30);
  EXPECT_EQ(d.M, -30);
  EXPECT_NEAR(d.S, 0, 1e-12L);
  EXPECT_NEAR(DmsToDegrees(d), -30.5L, 1e-15L);
}

// Shown seconds never read 60: a rounding carry moves into the minutes and the degrees.
TEST(Dms, RoundedSecondsCarryIntoMinutesAndDegrees) {
  struct Case {
    Extended degrees;
    int32_t D, M;
    Extended S;
  } cases[] = {{-0.5L + 1e-12L, 0, -30, 0},
               {10 + 29 / 60.0L + 59.9999999L / 3600, 10, 30, 0},
               {-(10 + 59 / 60.0L + 59.99999996L / 3600), -11, 0, 0},
               {30 + 15 / 60.0L + 20.25L / 3600, 30, 15, 20.25L}};
  for (const Case& c : cases) {
    const TDMSFormat r = RoundedDms(DegreesToDms(c.degrees), 6);
    EXPECT_EQ(r.D, c.D) << static_cast<double>(c.degrees);
    EXPECT_EQ(r.M, c.M) << static_cast<double>(c.degrees);
    EXPECT_NEAR(r.S, c.S, 1e-9L) << static_cast<double>(c.degrees);
  }
}

TEST(Reductions, RemoveWholeHalfTurnsTowardZero) {
  EXPECT_EQ(ReduceDegrees(190), 10);
  // The remainder keeps the sign of the angle; a floored modulo would give 170 instead.
  EXPECT_EQ(ReduceDegrees(-190), -10);
  EXPECT_EQ(CeilAwayInt(2.1L), 3);
  EXPECT_EQ(CeilAwayInt(-2.1L), -3);
  EXPECT_EQ(CeilAwayInt(2), 2);
  EXPECT_NEAR(ReduceRadians(3 * kPi / 2), kPi / 2, 1e-18L);
}

TEST(Units, SurveyFootIsNotTheInternationalFoot) {
  EXPECT_EQ(SurveyFeetToMetres(1.0L), 1200.0L / 3937.0L);
  EXPECT_NEAR(SurveyFeetToMetres(1.0L), 0.30480060960121920245L, 1e-19L);
  EXPECT_EQ(FeetToMetres(1.0L), 0.3048L);
  EXPECT_NEAR(MetresToSurveyFeet(SurveyFeetToMetres(1234.5L)), 1234.5L, 1e-15L);
}

TEST(DegreeValue, PackedAngles) {
  // With degrees and minutes both 0, the sign survives only in the separate Minus flag.
  TDegreeValue v = HalfSecondsToDegreeValue(-1);
  EXPECT_TRUE(v.Minus);
  EXPECT_EQ(v.Degree, 0);
  EXPECT_EQ(v.Minute, 0);
  EXPECT_EQ(v.HalfSecond, 1);
  TDegreeValue w = DegreesToDegreeValue(30.5L + 10.25L / 3600);
  EXPECT_EQ(w.Degree, 30);
  EXPECT_EQ(w.Minute, 30);
  EXPECT_EQ(w.HalfSecond, 20);  // 10.25 s is 20.5 half-seconds, rounded to even
  EXPECT_NEAR(DegreeValueToDegrees(w), 30.5L + 10 / 3600.0L, 1e-15L);
}

TEST(AngleProcessor, SheetIndicesAndZone) {
  TZoneNumbering sixDegrees{0, 6};
  TAngleProcessor a(&sixDegrees);
  a.SetDegrees(30.5L);
  // Rows are 4 degrees high and counted away from the equator, 30.5 / 4 = 7.6 giving 8; columns
  // are 6 degrees wide from 180 W, 210.5 / 6 = 35.1 giving 36.
  EXPECT_EQ(a.Row1000000(), 8);
  EXPECT_EQ(a.Col1000000(), 36);
  EXPECT_EQ(a.Zone(), 6);
  EXPECT_EQ(a.HalfSeconds(), 219600);
  a.SetDegrees(-0.5L);
  // Numbering from 0 wraps westward: -0.5 is 359.5, which falls in the last of the 60 zones.
  EXPECT_EQ(a.Zone(), 60);
  EXPECT_EQ(a.Row1000000(), 1);
  TZoneNumbering utm{-180, 6};
  TAngleProcessor u(&utm);
  u.SetDegrees(30.5L);
  EXPECT_EQ(u.Zone(), 36);
}

}  // namespace
}  // namespace pelorin

namespace pelorin {
namespace {

// The fast path of the number reader must give exactly what strtold gives.
TEST(ParseNumber, SameValueAsTheLibraryReader) {
  // The 22-digit text exceeds a 64-bit integer, and 1e27 is the largest power of ten that a 64-bit
  // mantissa holds exactly.
  const char* texts[] = {"5540944.468", "0.1", "-0.000123456789", "123456789012345678.9", "1234567890123456789012",
                         "3.14159265358979323846", "1e27", "2.5E-30", "-0", "007.50", "0.3048006096012192",
                         "6378137", "298.257223563", "1e-5", "99999999999999999999"};
  for (const char* t : texts) {
    int err = -1;
    Extended v = ParseNumber(t, err);
    EXPECT_EQ(err, 0) << t;
    EXPECT_EQ(v, std::strtold(t, nullptr)) << t;
  }
}

}  // namespace
}  // namespace pelorin
