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

// The arctangent, inverse hyperbolic tangent, exponential and the small-argument sines and
// hyperbolic sines are within three ulps of the library's 80-bit functions (two for the arctangent
// and the small arguments): on both sides of every
// table value and series bound, over all four quadrants, and at the edges where they hand over to
// the library.
TEST(Trig, ArctangentAndExponentialsAgreeWithTheLibrary) {
  std::vector<Extended> ratios;
  for (Extended t = 0; t <= 1.0L; t += 0.000377L) ratios.push_back(t);
  for (int k = 0; k <= 8; ++k)
    for (Extended d : {-1e-12L, 1e-12L, -0.0624L, 0.0624L}) ratios.push_back(k / 8.0L + d);
  for (Extended t : {0.015625L, 0.0625L, 1e-300L}) ratios.push_back(t);
  for (const Extended t : ratios) {
    if (t < 0 || t > 1) continue;
    for (const Extended x : {1.0L, -1.0L, 3e-5L, -7e12L}) {
      for (const bool swap : {false, true}) {
        const Extended y = swap ? x : t * x, xx = swap ? t * x : x;
        for (const Extended sy : {1.0L, -1.0L}) {
          const Extended want = std::atan2(sy * y, xx);
          EXPECT_LE(std::fabs(Atan2(sy * y, xx) - want), 2 * Ulp(want) + 1e-300L)
              << static_cast<double>(sy * y) << " " << static_cast<double>(xx);
        }
      }
    }
  }
  EXPECT_EQ(Atan2(0.0L, -1.0L), std::atan2(0.0L, -1.0L));
  EXPECT_EQ(Atan2(-0.0L, -1.0L), std::atan2(-0.0L, -1.0L)) << "-0 below the negative axis is -pi";
  EXPECT_EQ(Atan2(0.0L, 0.0L), 0) << "edge cases go to the library";
  EXPECT_EQ(Atan2(1.0L, 0.0L), kPi / 2);
  EXPECT_TRUE(std::isnan(Atan2(NAN, 1.0L)));

  for (Extended u = -0.99L; u <= 0.99L; u += 0.000419L) {
    EXPECT_LE(std::fabs(Atanh(u) - std::atanh(u)), 3 * Ulp(std::atanh(u)) + 1e-300L) << static_cast<double>(u);
  }
  for (Extended u : {0.0625L, 0.0626L, 0.75L, 0.7501L, 0.03125L, 0.71875L, 1e-30L}) {
    EXPECT_LE(std::fabs(Atanh(u) - std::atanh(u)), 3 * Ulp(std::atanh(u))) << static_cast<double>(u);
    EXPECT_EQ(Atanh(-u), -Atanh(u));
  }

  for (Extended x = -2.5L; x <= 2.5L; x += 0.000613L) {
    EXPECT_LE(std::fabs(Exp(x) - std::exp(x)), 3 * Ulp(std::exp(x))) << static_cast<double>(x);
    Extended sh, ch;
    SinhCosh(x, sh, ch);
    // (e^x - e^-x) / 2 loses relative precision near 0: its error is an ulp of e^x there.
    EXPECT_LE(std::fabs(sh - std::sinh(x)), 2 * Ulp(std::sinh(x)) + 2 * Ulp(1.0L)) << static_cast<double>(x);
    EXPECT_LE(std::fabs(ch - std::cosh(x)), 3 * Ulp(std::cosh(x))) << static_cast<double>(x);
  }
  for (Extended x = -0.0625L; x <= 0.0625L; x += 0.0000731L) {
    Extended sh, ch, s, c;
    SinhCosh(x, sh, ch);
    SinCosSmall(x, s, c);
    EXPECT_LE(std::fabs(sh - std::sinh(x)), 2 * Ulp(std::sinh(x))) << static_cast<double>(x);
    EXPECT_LE(std::fabs(ch - std::cosh(x)), 2 * Ulp(std::cosh(x))) << static_cast<double>(x);
    EXPECT_LE(std::fabs(s - std::sin(x)), 2 * Ulp(std::sin(x))) << static_cast<double>(x);
    EXPECT_LE(std::fabs(c - std::cos(x)), 2 * Ulp(std::cos(x))) << static_cast<double>(x);
  }
  EXPECT_EQ(Exp(100.0L), std::exp(100.0L));
  EXPECT_TRUE(std::isnan(Exp(NAN)));
}

}  // namespace
}  // namespace pelorin
