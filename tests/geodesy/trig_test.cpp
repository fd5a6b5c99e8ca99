#include "geodesy/trig.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pelorin
