// A typed or pasted point: the line the translator reads, pasted tokens, result texts.
#include "services/point_entry.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

// The boxes stand in the order latD, latM, latS, longD, longM, longS, alt. With true, all parts of
// an angle are used; with false, the single value of each coordinate is taken from its seconds
// box, here 12.5 and 0.25, and the degrees and minutes are ignored. Blanks around a box's text are
// dropped, and the line starts with a point name, 1.
TEST(PointEntry, TypedLineJoinsDmsPartsWithBlanksAndCoordinatesWithTabs) {
  const TPointBoxes boxes{" 50", "27 ", "12.5", "30", "31", "0.25", " 180 "};
  EXPECT_EQ(TypedInputLine(true, boxes), "1\t50 27 12.5\t30 31 0.25\t180");
  EXPECT_EQ(TypedInputLine(false, boxes), "1\t12.5\t0.25\t180");
}

// A reading gives both a verdict and the number in a normal form: a plus is dropped, the user's
// separator becomes a point, and -0 keeps its minus. Minutes and seconds must be at least 0 and
// below 60, so 59.999 seconds pass and 60 do not. A right form is not enough: 1e400 is refused.
TEST(PointEntry, TypedBoxHoldsExactlyOneNumber) {
  using R = TBoxReading;
  using P = TBoxPart;
  struct Case {
    const char* text;
    P part;
    char decimal;
    R reading;
    const char* number;  // with a point, when read
  } cases[] = {
      {" 50.5 ", P::Value, '.', R::Number, "50.5"},
      {"+12", P::Value, '.', R::Number, "12"},
      {"-0", P::Degrees, '.', R::Number, "-0"},
      {"−50.5", P::Value, '.', R::Number, "-50.5"},  // U+2212 is a minus
      {"5.05E1", P::Value, '.', R::Number, "5.05E1"},
      {"-1.5e-3", P::Value, '.', R::Number, "-1.5e-3"},
      {"2E+2", P::Value, '.', R::Number, "2E+2"},
      {"0.25e1", P::Value, '.', R::Number, "0.25e1"},
      {"1e400", P::Value, '.', R::NotANumber, ""},
      {"50,5", P::Value, ',', R::Number, "50.5"},  // the user's separator
      {"50.5", P::Value, ',', R::Number, "50.5"},  // and the point
      {"50,5", P::Value, '.', R::NotANumber, ""},
      {"abc", P::Value, '.', R::NotANumber, ""},
      {"3O", P::Value, '.', R::NotANumber, ""},
      {"3 0", P::Value, '.', R::NotANumber, ""},
      {"1.2.3", P::Value, '.', R::NotANumber, ""},
      {"50,5,1", P::Value, ',', R::NotANumber, ""},
      {"-", P::Value, '.', R::NotANumber, ""},
      {"1e", P::Value, '.', R::NotANumber, ""},
      {"1e99999", P::Value, '.', R::NotANumber, ""},
      {"nan", P::Value, '.', R::NotANumber, ""},
      {"５", P::Value, '.', R::NotANumber, ""},  // a full-width digit
      {"50.5", P::Degrees, '.', R::NotWhole, ""},
      {"27.5", P::Minutes, '.', R::NotWhole, ""},
      {"60", P::Minutes, '.', R::OutOfRange, ""},
      {"-1", P::Minutes, '.', R::OutOfRange, ""},
      {"60", P::Seconds, '.', R::OutOfRange, ""},
      {"-0.5", P::Seconds, '.', R::OutOfRange, ""},
      {"59.999", P::Seconds, '.', R::Number, "59.999"},
      {"59", P::Minutes, '.', R::Number, "59"},
  };
  for (const Case& c : cases) {
    std::string number;
    const R reading = ReadTypedBox(c.text, c.part, c.decimal, number);
    EXPECT_EQ(reading, c.reading) << c.text;
    // The text in number is compared for accepted boxes alone; the empty strings in the other rows
    // are not checked.
    if (c.reading == R::Number) {
      EXPECT_EQ(number, c.number) << c.text;
    }
  }
}

// Degrees or minutes with a fraction are an angle as written when every later part of the angle is
// 0; the window then checks the later boxes.
TEST(PointEntry, TypedFractionNeedsZeroPartsAfterIt) {
  // The last argument of ReadTypedBox lifts the demand for a whole number but not the range:
  // 27.512 minutes pass with true and are NotWhole with false, while 60.5 stays OutOfRange.
  std::string number;
  EXPECT_EQ(ReadTypedBox("50.5", TBoxPart::Degrees, '.', number, true), TBoxReading::Number);
  EXPECT_EQ(number, "50.5");
  EXPECT_EQ(ReadTypedBox("27,512", TBoxPart::Minutes, ',', number, true), TBoxReading::Number);
  EXPECT_EQ(number, "27.512");
  EXPECT_EQ(ReadTypedBox("27.512", TBoxPart::Minutes, '.', number, false), TBoxReading::NotWhole);
  EXPECT_EQ(ReadTypedBox("60.5", TBoxPart::Minutes, '.', number, true), TBoxReading::OutOfRange);
  // An empty box counts as zero, so the parts after a fraction may be left blank.
  for (const char* zero : {"", " 0 ", "0.000", "-0", "+0e5"}) EXPECT_TRUE(TypedBoxIsZero(zero, '.')) << zero;
  EXPECT_TRUE(TypedBoxIsZero("0,0", ','));
  // A tiny value such as 1e-9 is not rounded to zero, and 0,0 is refused here because the
  // separator is a point.
  for (const char* other : {"0.1", "abc", "0 0", "1e-9", "0,0"}) EXPECT_FALSE(TypedBoxIsZero(other, '.')) << other;
}

// A fraction is carried down by sixties: 27.512 minutes become 27 and 0.512 * 60 = 30.72 seconds.
// For the Degrees layout the parts are joined instead: 50 + 27 / 60 + 1.5 / 3600 =
// 50.4504166666667. South and west put a minus on the degrees box or on the single value, and
// numbers are written with the separator in decimal, whichever one the text used.
TEST(PointEntry, PastedPointFillsTheBoxesAsItReads) {
  using L = TPastedLayout;
  const std::string dms = "50°27'01.5\"N 30°31'22.7\"E";
  struct Case {
    std::string text;
    L layout;
    char decimal;
    TPointBoxes boxes;  // latD, latM, latS, longD, longM, longS, alt
  } cases[] = {
      {dms, L::Dms, '.', {"50", "27", "01.5", "30", "31", "22.7", ""}},
      {dms + " 180.25", L::Dms, ',', {"50", "27", "01,5", "30", "31", "22,7", "180,25"}},
      {"50°27′01.5″S 30°31′22.7″W", L::Dms, '.', {"-50", "27", "01.5", "-30", "31", "22.7", ""}},
      {"30°31'22.7\"E 50°27'01.5\"N", L::Dms, '.', {"50", "27", "01.5", "30", "31", "22.7", ""}},
      {"S50 27 1.5 W30 31 22.7 100", L::Dms, '.', {"-50", "27", "1.5", "-30", "31", "22.7", "100"}},
      {"N50 E30 100", L::Dms, '.', {"50", "0", "0", "30", "0", "0", "100"}},
      {"-0°30' 10°15'30.5\"", L::Dms, '.', {"-0", "30", "0", "10", "15", "30.5", ""}},
      {"50.45N 30.5E", L::Dms, '.', {"50", "27", "0", "30", "30", "0", ""}},
      {"50 27 12.5 30 31 0.25 180", L::Dms, '.', {"50", "27", "12.5", "30", "31", "0.25", "180"}},
      {"50.45 30.5", L::Dms, '.', {"50", "27", "0", "30", "30", "0", ""}},
      // A fraction before parts that are 0 is the angle as written, spread into whole parts.
      {"50 27.512 0 30 31.2 0 150", L::Dms, '.', {"50", "27", "30.72", "30", "31", "12", "150"}},
      {"51.5 0 0 30 31 22.7", L::Dms, '.', {"51", "30", "0", "30", "31", "22.7", ""}},
      {"50°27.512'N 30°31.2'0\"E", L::Dms, '.', {"50", "27", "30.72", "30", "31", "12", ""}},
      {"50 27.512 0 30 31.2 0", L::Degrees, '.', {"a", "b", "50.4585333333333", "d", "e", "30.52", ""}},
      // A lettered angle goes to its letter's boxes wherever it stands.
      {"30.5E 50.5N", L::Degrees, '.', {"a", "b", "50.5", "d", "e", "30.5", ""}},
      {"50.5W 30.5S 7", L::Degrees, '.', {"a", "b", "-30.5", "d", "e", "-50.5", "7"}},
      {"50.5N 30.5", L::Degrees, '.', {"a", "b", "50.5", "d", "e", "30.5", ""}},
      {dms, L::Degrees, '.', {"a", "b", "50.4504166666667", "d", "e", "30.5229722222222", ""}},
      {"50.4504°S, 30.5229°W", L::Degrees, '.', {"a", "b", "-50.4504", "d", "e", "-30.5229", ""}},
      {"50.4504 30.5229 12", L::Degrees, '.', {"a", "b", "50.4504", "d", "e", "30.5229", "12"}},
      {"12,5;34,7", L::Plain, '.', {"a", "b", "12.5", "d", "e", "34.7", ""}},
      {"12.5,34.7", L::Plain, ',', {"a", "b", "12,5", "d", "e", "34,7", ""}},
      {"5540944.468\t5500000\t100", L::Plain, '.', {"a", "b", "5540944.468", "d", "e", "5500000", "100"}},
  };
  for (const Case& c : cases) {
    // The letters show which boxes were written. Degrees and Plain fill latS, longS and alt and
    // leave a, b, d and e standing; alt is emptied when the text has no height, so an old height
    // does not stay with a new point.
    TPointBoxes boxes{"a", "b", "c", "d", "e", "f", "g"};
    ASSERT_TRUE(ReadPastedPoint(c.text, c.layout, c.decimal, boxes)) << c.text;
    // Both lists must name the boxes in the same order; as vectors, a mismatch prints all seven
    // values.
    const std::vector<std::string> got{boxes.latD,  boxes.latM,  boxes.latS, boxes.longD,
                                       boxes.longM, boxes.longS, boxes.alt};
    const std::vector<std::string> want{c.boxes.latD,  c.boxes.latM,  c.boxes.latS, c.boxes.longD,
                                        c.boxes.longM, c.boxes.longS, c.boxes.alt};
    EXPECT_EQ(got, want) << c.text;
  }
}

// Reading is all or nothing: "50°N 30°E x" holds two good angles before the stray letter and still
// changes no box. The number of values matters too, as five or eight numbers fit no point in the
// Dms layout, and so does what follows a fraction: 27.5 minutes before 1 second is refused.
TEST(PointEntry, PastedTextThatIsNoPointChangesNoBox) {
  using L = TPastedLayout;
  struct Case {
    const char* text;
    L layout;
  } cases[] = {
      {"", L::Dms},
      {"P1 50 27 1.5 30 31 22.7", L::Dms},     // a name
      {"1 50 27 1.5 30 31 22.7 100", L::Dms},  // eight numbers
      {"50 27 1.5 30 31", L::Dms},             // five
      {"50°N 30°N", L::Dms},                   // two latitudes
      {"50°75'N 30°E", L::Dms},                // 75 minutes
      {"50.5°27'N 30°E", L::Dms},              // a fraction before minutes
      {"50 27.5 1 30 31 0", L::Dms},           // a fraction before seconds that are not 0
      {"30.5E 50.5", L::Degrees},              // a letter naming the other place's axis
      {"50.5 30.5N", L::Degrees},
      {"50.5W 30.5E", L::Degrees},        // two longitudes
      {"-50°S 30°E", L::Dms},             // a minus and a letter
      {"50 -27 1.5 30 31 22.7", L::Dms},  // a minus on minutes
      {"NE 50 30", L::Dms},
      {"50°N 30°E x", L::Degrees},
      {"50°N 30°E", L::Plain},  // signs and letters are for angles
      {"5540944.468 5500000 100 7", L::Plain},
      {"5540944.O68 5500000", L::Plain},
      {"５０ 30", L::Degrees},  // full-width digits
  };
  for (const Case& c : cases) {
    TPointBoxes boxes{"a", "b", "c", "d", "e", "f", "g"};
    EXPECT_FALSE(ReadPastedPoint(c.text, c.layout, '.', boxes)) << c.text;
    EXPECT_EQ(boxes.latD + boxes.latM + boxes.latS + boxes.longD + boxes.longM + boxes.longS + boxes.alt, "abcdefg");
  }
}

// The first token goes even when it is a number, as in the second line, and so does the text up to
// the next number: "name;x .5" loses the x as well. The minus of -0 and the spacing between
// coordinates are kept, and a name alone leaves an empty string.
TEST(PointEntry, StripPointNameKeepsTheCoordinates) {
  EXPECT_EQ(StripPointName("P1\t\t  5538605.268\t\t   499873.983"), "5538605.268\t\t   499873.983");
  EXPECT_EQ(StripPointName("1\t\t-0 29 59.9"), "-0 29 59.9");
  EXPECT_EQ(StripPointName("name;x .5"), ".5");
  EXPECT_EQ(StripPointName("nameonly"), "");
}

// 2.0004999999999 lies 1e-13 below the half step 2.0005, so plain rounding to 3 decimals would
// give 2.000; the nudge makes it 2.001. At 8 decimals a value just as close below its half step is
// rounded down.
TEST(PointEntry, RoundDecimalsNudgesOnlyShortRoundings) {
  EXPECT_NEAR(RoundDecimals(2.0004999999999L, 3), 2.001L, 1e-15L);         // nudged up
  EXPECT_NEAR(RoundDecimals(1.234567894999999L, 8), 1.23456789L, 1e-15L);  // 8 decimals: no nudge
  EXPECT_NEAR(RoundDecimals(-12.3456L, 2), -12.35L, 1e-15L);
}

// Leading blanks and trailing text are ignored. Text without a number gives 0, which a caller
// cannot tell from a typed 0, and a value too large for 32 bits stops at INT32_MAX instead of
// wrapping.
TEST(PointEntry, LeadingIntegerOfAZoneBox) {
  EXPECT_EQ(LeadingInteger("35"), 35);
  EXPECT_EQ(LeadingInteger(" 7a"), 7);
  EXPECT_EQ(LeadingInteger("x"), 0);
  EXPECT_EQ(LeadingInteger("-4"), -4);
  EXPECT_EQ(LeadingInteger("99999999999"), INT32_MAX);
}

}  // namespace
}  // namespace pelorin
