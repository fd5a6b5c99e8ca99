#include "units/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

namespace pelorin {
namespace {

// A decimal comma between two digits and one trailing blank are forgiven; no other character
// stands in for the point, and a magnitude beyond a double is no number.
TEST(ParseNumber, OnlyADecimalCommaOrOneTrailingBlankIsForgiven) {
  struct Case {
    const char* text;
    Extended value;
    int errorPos;
  };
  const Case cases[] = {
      {"12,5", 12.5L, 0},
      {"12.5 ", 12.5L, 0},
      {"12\t", 12, 0},
      {" -3.25e2", -325.0L, 0},
      {"1,5e2", 150, 0},
      {",5", 0, 1},
      {"12.5  ", 0, 5},
      {"1,2,3", 0, 4},
      {"", 0, 1},
      {"abc", 0, 1},
      {"12,", 0, 3},
      {"-,5", 0, 2},
      {"1.5,2", 0, 4},
      {"50d30", 0, 3},
      {"0x10", 0, 2},
      {"12a5", 0, 3},
      {"5-3", 0, 2},
      {"--5", 0, 2},
      {"1_000", 0, 2},
      {"12a", 0, 3},
      {"5-", 0, 2},
      {"1e400", 0, 1},
      {" -1e5000", 0, 2},
      {"2e308", 0, 1},
      {"1e-5000", 0, 0},
      {"1.7e308", 1.7e308L, 0},
      {"5,25", 5.25L, 0},
      {"-12,5", -12.5L, 0},
      {"123,375", 123.375L, 0},
      {"-0,75", -0.75L, 0},
  };
  for (const auto& c : cases) {
    int err = -1;
    Extended v = ParseNumber(c.text, err);
    EXPECT_EQ(err, c.errorPos) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(ParseDmsText, ReadsCatalogueAngleTexts) {
  // The leading minus covers the whole angle: the minutes and seconds add to the size, giving
  // about -30.2557 and not -29.7443.
  EXPECT_NEAR(ParseDmsText("-30 15 20.5"), -(30 + 15 / 60.0L + 20.5L / 3600), 1e-15L);
  EXPECT_NEAR(ParseDmsText("34°30'"), 34.5L, 1e-15L);
  EXPECT_EQ(ParseDmsText("45"), 45.0L);
  EXPECT_NEAR(ParseDmsText("30 15 20.05"), 30 + 15 / 60.0L + 20.05L / 3600, 1e-15L);
  EXPECT_NEAR(ParseDmsText("-30 15 20,05"), -(30 + 15 / 60.0L + 20.05L / 3600), 1e-15L);
  EXPECT_NEAR(ParseDegreesText("28°40'"), 28 + 40 / 60.0L, 1e-15L);
  // Degrees may have a fraction even when minutes follow; the two are added, 28.5 + 30/60 = 29.
  EXPECT_NEAR(ParseDegreesText("28.5°30'"), 29.0L, 1e-15L);
}

TEST(Dms, SignIsCarriedByEveryPart) {
  // With the sign on each part, -0.5 degrees can be held as 0 degrees and -30 minutes, where a
  // sign on the degrees alone would be lost.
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
  // In the third row 59.99999996 seconds rounds to 60, which makes 60 minutes, which makes 11
  // degrees; the sign stays on the result.
  for (const Case& c : cases) {
    const TDMSFormat r = RoundedDms(DegreesToDms(c.degrees), 6);
    EXPECT_EQ(r.D, c.D) << static_cast<double>(c.degrees);
    EXPECT_EQ(r.M, c.M) << static_cast<double>(c.degrees);
    EXPECT_NEAR(r.S, c.S, 1e-9L) << static_cast<double>(c.degrees);
  }
}

TEST(Reductions, BringAnglesIntoTheHalfOpenTurnByWholeTurns) {
  const std::pair<Extended, Extended> degrees[] = {{190, -170}, {-190, 170}, {359, -1},   {-180, 180},
                                                   {180, 180},  {540, 180},  {-540, 180}, {720.5L, 0.5L},
                                                   {45, 45},    {-90, -90},  {0, 0}};
  for (const auto& [in, out] : degrees) {
    EXPECT_EQ(ReduceDegrees(in), out) << static_cast<double>(in);
    // In radians a half turn is not exact: 540 deg may land a rounding error inside -pi.
    const Extended r = ReduceRadians(DegToRad(in));
    EXPECT_TRUE(r > -kPi && r <= kPi) << static_cast<double>(in);
    EXPECT_NEAR(std::remainder(r - DegToRad(out), 2 * kPi), 0, 1e-15L) << static_cast<double>(in);
  }
  EXPECT_NEAR(ReduceRadians(3 * kPi / 2), -kPi / 2, 1e-15L);
  EXPECT_EQ(CeilAwayInt(2.1L), 3);
  EXPECT_EQ(CeilAwayInt(-2.1L), -3);
  EXPECT_EQ(CeilAwayInt(2), 2);
}

TEST(Units, SurveyFootIsNotTheInternationalFoot) {
  // The two feet differ by about two parts in a million, which is some 0.61 m over a million feet.
  EXPECT_EQ(SurveyFeetToMetres(1.0L), 1200.0L / 3937.0L);
  EXPECT_NEAR(SurveyFeetToMetres(1.0L), 0.30480060960121920245L, 1e-19L);
  EXPECT_EQ(FeetToMetres(1.0L), 0.3048L);
  EXPECT_NEAR(MetresToSurveyFeet(SurveyFeetToMetres(1234.5L)), 1234.5L, 1e-15L);
}

TEST(DegreeValue, PackedAngles) {
  // Degree and minute are both 0 here, so only the Minus flag can hold the sign.
  TDegreeValue v = HalfSecondsToDegreeValue(-1);
  EXPECT_TRUE(v.Minus);
  EXPECT_EQ(v.Degree, 0);
  EXPECT_EQ(v.Minute, 0);
  EXPECT_EQ(v.HalfSecond, 1);
  // Whole turns come off; 180 deg stays 180 deg.
  const std::tuple<int64_t, bool, int> turns[] = {
      {180 * 7200, false, 180}, {-180 * 7200, false, 180}, {190 * 7200, true, 170}, {359 * 7200, true, 1}};
  // A degree is 7200 half-seconds. 190 degrees becomes 170 with Minus set, while -180 becomes 180
  // without it.
  for (const auto& [halfSeconds, minus, degree] : turns) {
    const TDegreeValue t = HalfSecondsToDegreeValue(halfSeconds);
    EXPECT_EQ(t.Minus, minus) << halfSeconds;
    EXPECT_EQ(t.Degree, degree) << halfSeconds;
  }
  TDegreeValue w = DegreesToDegreeValue(30.5L + 10.25L / 3600);
  EXPECT_EQ(w.Degree, 30);
  EXPECT_EQ(w.Minute, 30);
  EXPECT_EQ(w.HalfSecond, 20);  // 10.25 s computes to 20.49999999999999461 half-seconds: no tie
  // The way back gives 10 seconds, not 10.25, because the packed value keeps only whole
  // half-seconds.
  EXPECT_NEAR(DegreeValueToDegrees(w), 30.5L + 10 / 3600.0L, 1e-15L);
}

// Angles whose half-seconds are exact ties in binary: the fractions are whole sixty-fourths of a
// degree, so every product on the way is exact. Half to even, not truncated, not away from zero.
TEST(DegreeValue, ExactTiesRoundHalfToEven) {
  struct Case {
    Extended degrees;
    bool minus;
    int degree, minute, halfSecond;
  };
  const Case cases[] = {
      {30 + 15 / 64.0L, false, 30, 14, 8},   // 14' 3.75": 7.5 half-seconds
      {30 + 13 / 64.0L, false, 30, 12, 22},  // 12' 11.25": 22.5 half-seconds
      {-(7 + 15 / 64.0L), true, 7, 14, 8},
      {-(7 + 13 / 64.0L), true, 7, 12, 22},
  };
  for (const auto& c : cases) {
    const TDegreeValue v = DegreesToDegreeValue(c.degrees);
    EXPECT_EQ(v.Minus, c.minus) << static_cast<double>(c.degrees);
    EXPECT_EQ(v.Degree, c.degree) << static_cast<double>(c.degrees);
    EXPECT_EQ(v.Minute, c.minute) << static_cast<double>(c.degrees);
    EXPECT_EQ(v.HalfSecond, c.halfSecond) << static_cast<double>(c.degrees);
  }
}

TEST(AngleProcessor, HalfSecondTiesRoundHalfToEven) {
  TZoneNumbering sixDegrees{0, 6};
  TAngleProcessor a(&sixDegrees);
  // 1/64 degree is 56.25 s (112.5 half-seconds), 3/64 is 168.75 s (337.5 half-seconds).
  const std::pair<Extended, int64_t> cases[] = {
      {1 / 64.0L, 112}, {3 / 64.0L, 338}, {-1 / 64.0L, -112}, {-3 / 64.0L, -338}, {10 + 3 / 64.0L, 72338}};
  // The last row adds 10 * 7200 = 72000 to 337.5, and the tie still goes to the even 72338.
  for (const auto& [degrees, halfSeconds] : cases) {
    a.SetDegrees(degrees);
    EXPECT_EQ(a.HalfSeconds(), halfSeconds) << static_cast<double>(degrees);
    const TDegreeValue dms = a.DMS();
    // A minute holds 120 half-seconds, so 338 leaves 98; the part is unsigned, hence the absolute
    // value.
    EXPECT_EQ(dms.HalfSecond, (halfSeconds < 0 ? -halfSeconds : halfSeconds) % 120) << static_cast<double>(degrees);
  }
}

TEST(AngleProcessor, SheetIndicesAndZone) {
  TZoneNumbering sixDegrees{0, 6};
  TAngleProcessor a(&sixDegrees);
  a.SetDegrees(30.5L);
  // One angle serves as latitude for the row and as longitude for the column and zone. Rows are 4
  // degrees high: 30.5 / 4 is 7 whole rows, so row 8.
  EXPECT_EQ(a.Row1000000(), 8);
  // Columns are 6 degrees wide and count from 180 W: 210.5 / 6 is 35 whole columns, so column 36.
  EXPECT_EQ(a.Col1000000(), 36);
  EXPECT_EQ(a.Zone(), 6);
  EXPECT_EQ(a.HalfSeconds(), 219600);
  a.SetDegrees(-0.5L);
  // West of the zone origin the count wraps round: -0.5 is taken as 359.5, which falls in the last
  // zone.
  EXPECT_EQ(a.Zone(), 60);
  EXPECT_EQ(a.Row1000000(), 1);
  a.SetDegrees(190);  // 170 W: the sheet column and zone of -170 deg
  EXPECT_EQ(a.Degrees(), -170);
  EXPECT_EQ(a.Col1000000(), 2);
  EXPECT_EQ(a.Zone(), 32);
  // Only the origin differs from the numbering above: counted from -180, the same 30.5 degrees is
  // in zone 36 instead of 6.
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
  const char* texts[] = {"5540944.468",
                         "0.1",
                         "-0.000123456789",
                         "123456789012345678.9",
                         "1234567890123456789012",
                         "3.14159265358979323846",
                         "1e27",
                         "2.5E-30",
                         "-0",
                         "007.50",
                         "0.3048006096012192",
                         "6378137",
                         "298.257223563",
                         "1e-5",
                         "99999999999999999999",
                         "+5",
                         "5.",
                         ".5",
                         "-.5",
                         "0.0000000000000000000000000001",
                         "0.000000000000000000000000001",
                         "000000000000000000000012.5",
                         "1234567890123456789",
                         "12345678901234567890",
                         "0.1234567890123456789",
                         "-98765.4321"};
  for (const char* t : texts) {
    int err = -1;
    Extended v = ParseNumber(t, err);
    EXPECT_EQ(err, 0) << t;
    EXPECT_EQ(v, std::strtold(t, nullptr)) << t;
  }
}

}  // namespace
}  // namespace pelorin
