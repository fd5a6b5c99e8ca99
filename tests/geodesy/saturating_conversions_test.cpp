// Conversions to whole numbers saturate at the ends of the integer range instead of overflowing
// (undefined behaviour), so an absurd angle or field in a point text or a catalogue row gives a
// defined extreme value; ordinary values are untouched. The fuzz_replay tests feed such inputs
// through the readers themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "units/records.h"

namespace pelorin {
namespace {

// Whole degrees beyond the 32-bit range stop at its ends; NaN gives 0; ordinary angles split into
// degrees and minutes as usual.
TEST(SaturatingConversions, DegreesBeyondTheIntegerRangeSaturate) {
  struct Case {
    Extended degrees;
    int32_t d, m;
  };
  const Case cases[] = {{3.18565e9L, 2147483647, 0},
                        {-2.29037e34L, -2147483647, 0},
                        {std::numeric_limits<Extended>::infinity(), 2147483647, 0},
                        {std::numeric_limits<Extended>::quiet_NaN(), 0, 0},
                        {2147483647.5L, 2147483647, 0},
                        {-50.5L, -50, -30},
                        {30.25L, 30, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.degrees));
    const TDMSFormat dms = DegreesToDms(c.degrees);
    EXPECT_EQ(dms.D, c.d);
    EXPECT_EQ(dms.M, c.m);
  }
}

// A degrees or minutes field of 1e50 in a point text rounds to the ends of the 64-bit range.
TEST(SaturatingConversions, RoundingBeyond64BitsSaturates) {
  EXPECT_EQ(RoundHalfEven(1e50L), INT64_MAX);
  EXPECT_EQ(RoundHalfEven(-1e50L), INT64_MIN);
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<Extended>::quiet_NaN()), 0);
  EXPECT_EQ(RoundHalfEven(2.5L), 2);
  EXPECT_EQ(RoundHalfEven(1e17L + 1), int64_t{100000000000000001});
}

}  // namespace
}  // namespace pelorin
