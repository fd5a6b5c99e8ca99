// What the fuzz harnesses found, checked where it went wrong (the inputs themselves are replayed
// from fuzz/regressions by the fuzz_replay tests).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geodesy/records.h"

namespace pelorin {
namespace {

// A point text or catalogue row fuzzed into absurd degrees converted them to whole degrees beyond
// the 32-bit range (undefined behaviour); they saturate now, and ordinary angles are untouched.
TEST(FuzzFindings, DegreesBeyondTheIntegerRangeSaturate) {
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

// A degrees or minutes field of 1e50 in a point text rounded beyond 64 bits.
TEST(FuzzFindings, RoundingBeyond64BitsSaturates) {
  EXPECT_EQ(RoundHalfEven(1e50L), INT64_MAX);
  EXPECT_EQ(RoundHalfEven(-1e50L), INT64_MIN);
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<Extended>::quiet_NaN()), 0);
  EXPECT_EQ(RoundHalfEven(2.5L), 2);
  EXPECT_EQ(RoundHalfEven(1e17L + 1), int64_t{100000000000000001});
}

}  // namespace
}  // namespace pelorin
