#include "geodesy/trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pelorin {
namespace {

// The reduced sine and cosine agree with the library to a few units in the last place over the
// angles geodesy uses and beyond.
TEST(Trig, AgreesWithTheLibrary) {
  for (Extended x = -20.0L; x <= 20.0L; x += 0.0137L) {
    const Extended tolerance = 4 * std::numeric_limits<Extended>::epsilon();
    EXPECT_LE(std::fabs(Sin(x) - std::sin(x)), tolerance) << static_cast<double>(x);
    EXPECT_LE(std::fabs(Cos(x) - std::cos(x)), tolerance) << static_cast<double>(x);
    Extended s, c;
    SinCos(x, s, c);
    EXPECT_LE(std::fabs(s - std::sin(x)), tolerance) << static_cast<double>(x);
    EXPECT_LE(std::fabs(c - std::cos(x)), tolerance) << static_cast<double>(x);
  }
  EXPECT_EQ(Sin(1e6L), std::sin(1e6L)) << "large arguments go to the library";
  EXPECT_LE(std::fabs(Sin(kPi) - std::sin(kPi)), 1e-30L);
  EXPECT_LE(std::fabs(Cos(kPi / 2) - std::cos(kPi / 2)), 1e-30L);
}

Extended Ulp(Extended v) { return std::nextafter(std::fabs(v), INFINITY) - std::fabs(v); }

// The series kernel is within about an ulp of the exact value, as the library's kernels are: two
// ulps apart at most, over the reduced range and on both sides of every quadrant boundary.
TEST(Trig, SeriesKernelIsWithinUlpsOfTheLibrary) {
  std::vector<Extended> angles;
  for (Extended x = -0.80L; x <= 0.80L; x += 0.000731L) angles.push_back(x);
  for (int k = -8; k <= 8; ++k)
    for (Extended d : {-1e-3L, -1e-9L, 1e-9L, 1e-3L, 0.78L, -0.78L}) angles.push_back(k * kPi / 4 + d);
  for (const Extended x : angles) {
    Extended s, c;
    SinCos(x, s, c);
    const Extended ls = std::sin(x), lc = std::cos(x);
    // Beside a zero of the function the reduction's own error (about 1e-38 absolute) counts.
    EXPECT_LE(std::fabs(s - ls), 1.5L * Ulp(ls) + 1e-30L) << static_cast<double>(x);
    EXPECT_LE(std::fabs(c - lc), 1.5L * Ulp(lc) + 1e-30L) << static_cast<double>(x);
    EXPECT_EQ(Sin(x), s) << "one kernel for Sin and SinCos";
    EXPECT_EQ(Cos(x), c);
  }
}

}  // namespace
}  // namespace pelorin
