// A typed or pasted point: the line the translator reads, pasted tokens, result texts.
#include "translation/point_entry.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(PointEntry, TypedLineJoinsDmsPartsWithBlanksAndCoordinatesWithTabs) {
  const TPointBoxes boxes{" 50", "27 ", "12.5", "30", "31", "0.25", " 180 "};
  // The leading "1" comes from no box: it stands in the name field ahead of the first tab. Blanks
  // around a box's text are dropped, so " 180 " ends the line as "180".
  EXPECT_EQ(TypedInputLine(true, boxes), "1\t50 27 12.5\t30 31 0.25\t180");
  // Without DMS an angle is taken from its seconds box alone; the degrees and minutes boxes are
  // ignored even when filled.
  EXPECT_EQ(TypedInputLine(false, boxes), "1\t12.5\t0.25\t180");
}

TEST(PointEntry, PastedTextSplitsIntoNumberTokens) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"50 27 12.5 30 31 0.25 180", {"50", "27", "12.5", "30", "31", "0.25", "180"}},
      {"12,5;34,7", {"12,5", "34,7"}},         // no point: the comma is a decimal comma
      {"12.5,34.7", {"12.5", "34.7"}},         // a point: the comma separates
      {"P1: -1.5e3\t+2E-1 x", {"1", "-1.5e3", "+2E-1"}},
      {"1 2 3 4 5 6 7 8 9 10 11 12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  // The limit of 10 cuts the twelve-number text after "10". Digits inside a word count too, so
  // "P1:" yields "1".
  for (const Case& c : cases) EXPECT_EQ(SplitNumberTokens(c.text, 10), c.tokens) << c.text;
}

TEST(PointEntry, TokensFillTheBoxesInUseAndLeaveTheOthers) {
  TPointBoxes boxes{"a", "b", "c", "d", "e", "f", "g"};
  // Two tokens reach only latS and longS; with no third token, alt keeps its old text.
  SpreadTokens({"1", "2"}, false, boxes);
  EXPECT_EQ(boxes.latS, "1");
  EXPECT_EQ(boxes.longS, "2");
  EXPECT_EQ(boxes.alt, "g");
  EXPECT_EQ(boxes.latD, "a");
}

TEST(PointEntry, StripPointNameKeepsTheCoordinates) {
  EXPECT_EQ(StripPointName("P1\t\t  5538605.268\t\t   499873.983"), "5538605.268\t\t   499873.983");
  EXPECT_EQ(StripPointName("1\t\t-0 29 59.9"), "-0 29 59.9");
  // The result starts at the first number after the name's separator, so the word "x" goes too.
  EXPECT_EQ(StripPointName("name;x .5"), ".5");
  EXPECT_EQ(StripPointName("nameonly"), "");
}

TEST(PointEntry, RoundDecimalsNudgesOnlyShortRoundings) {
  EXPECT_NEAR(RoundDecimals(2.0004999999999L, 3), 2.001L, 1e-15L);        // nudged up
  // A nudge here would give 1.23456790.
  EXPECT_NEAR(RoundDecimals(1.234567894999999L, 8), 1.23456789L, 1e-15L);  // 8 decimals: no nudge
  EXPECT_NEAR(RoundDecimals(-12.3456L, 2), -12.35L, 1e-15L);
}

TEST(PointEntry, LeadingIntegerOfAZoneBox) {
  EXPECT_EQ(LeadingInteger("35"), 35);
  EXPECT_EQ(LeadingInteger(" 7a"), 7);
  EXPECT_EQ(LeadingInteger("x"), 0);
  EXPECT_EQ(LeadingInteger("-4"), -4);
  // Too large a value stops at the 32-bit maximum instead of wrapping.
  EXPECT_EQ(LeadingInteger("99999999999"), INT32_MAX);
}

}  // namespace
}  // namespace pelorin
