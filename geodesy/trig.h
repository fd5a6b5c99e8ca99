// Sine and cosine of extended-precision angles with a cheap argument reduction.
//
// glibc reduces every long double argument above pi/4 through its multi-precision kernel, which
// costs about a thousand instructions per call and dominated the conversion of big point files.
// Geodetic angles are small, so a three-part Cody-Waite reduction by pi/2 (each of the first two
// parts exact in 50 bits, so n * part is exact for |n| < 2^14) keeps full precision at a fraction
// of the cost; larger arguments still go to the library.
#pragma once

#include <math.h>

#include <cmath>

#include "units/records.h"

namespace pelorin {

namespace trig_detail {
inline constexpr Extended kPiOver2Part1 = 0x1.921fb54442d18p+0L;
inline constexpr Extended kPiOver2Part2 = 0x1.1a62633145c08p-54L;
inline constexpr Extended kPiOver2Part3 = -0x1.1f1976b7ed8fbbacp-106L;
inline constexpr Extended kTwoOverPi = 0.636619772367581343075535053490057448L;
inline constexpr Extended kReductionLimit = 8192.0L;  // |n| stays below 2^13

// llrint without the library call: fistp rounds in the x87's current mode, nearest by default.
inline long long NearestInteger(Extended x) {
#if defined(__x86_64__) || defined(__i386__)
  long long k;
  asm("fistpll %0" : "=m"(k) : "t"(x) : "st");
  return k;
#else
  return std::llrint(x);
#endif
}

// r = x - n pi/2 with |r| <= pi/4 (about), and n's quadrant.
inline Extended Reduce(Extended x, int& quadrant) {
  const long long k = NearestInteger(x * kTwoOverPi);
  const Extended n = static_cast<Extended>(k);
  quadrant = static_cast<int>(k & 3);
  return ((x - n * kPiOver2Part1) - n * kPiOver2Part2) - n * kPiOver2Part3;
}

// Sine and cosine of a reduced argument (|r| <= pi/4 and a little) from their Taylor series in
// r^2, cut where the next term is below 2^-70 of the result: within an ulp of extended precision,
// like the library's kernels, at a fraction of their cost (no table lookups, one call for both).
inline constexpr Extended InverseFactorial(int n) {
  Extended f = 1.0L;
  for (int k = 2; k <= n; ++k) f *= k;
  return 1.0L / f;
}

[[gnu::always_inline]] inline void SinCosReduced(Extended r, Extended& s, Extended& c) {
  constexpr Extended s3 = -InverseFactorial(3), s5 = InverseFactorial(5), s7 = -InverseFactorial(7),
                     s9 = InverseFactorial(9), s11 = -InverseFactorial(11), s13 = InverseFactorial(13),
                     s15 = -InverseFactorial(15), s17 = InverseFactorial(17), s19 = -InverseFactorial(19);
  constexpr Extended c4 = InverseFactorial(4), c6 = -InverseFactorial(6), c8 = InverseFactorial(8),
                     c10 = -InverseFactorial(10), c12 = InverseFactorial(12), c14 = -InverseFactorial(14),
                     c16 = InverseFactorial(16), c18 = -InverseFactorial(18), c20 = InverseFactorial(20);
  const Extended z = r * r, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
  // Estrin's scheme: the pairs are independent, so the x87 works on several at once.
  const Extended ps = ((s3 + z * s5) + z2 * (s7 + z * s9)) + z4 * ((s11 + z * s13) + z2 * (s15 + z * s17)) + z8 * s19;
  const Extended pc = ((c4 + z * c6) + z2 * (c8 + z * c10)) + z4 * ((c12 + z * c14) + z2 * (c16 + z * c18)) + z8 * c20;
  // The rounding error of z, and that of 1 - z/2 which carries most of the cosine, go into the
  // small parts.
  const Extended split = r * 4294967297.0L;  // 2^32 + 1: r = rHigh + rLow, each of 32 bits
  const Extended rHigh = split - (split - r), rLow = r - rHigh;
  const Extended zLow = ((rHigh * rHigh - z) + 2.0L * rHigh * rLow) + rLow * rLow;  // r^2 - z, exactly
  s = r + r * (z * ps + zLow * s3);
  const Extended half = 0.5L * z;
  const Extended high = 1.0L - half;
  c = high + ((((1.0L - high) - half) - 0.5L * zLow) + z2 * pc);
}
}  // namespace trig_detail

inline Extended Sin(Extended x) {
  if (!(std::fabs(x) < trig_detail::kReductionLimit)) return std::sin(x);
  int q;
  const Extended r = trig_detail::Reduce(x, q);
  Extended s, c;
  trig_detail::SinCosReduced(r, s, c);
  switch (q) {
    case 0: return s;
    case 1: return c;
    case 2: return -s;
    default: return -c;
  }
}

inline Extended Cos(Extended x) {
  if (!(std::fabs(x) < trig_detail::kReductionLimit)) return std::cos(x);
  int q;
  const Extended r = trig_detail::Reduce(x, q);
  Extended s, c;
  trig_detail::SinCosReduced(r, s, c);
  switch (q) {
    case 0: return c;
    case 1: return -s;
    case 2: return -c;
    default: return s;
  }
}

inline Extended Tan(Extended x) { return Sin(x) / Cos(x); }

// Both at once from one reduction (the series evaluate sine and cosine of the same latitude).
// Always inlined: the two series of a point (latitude and longitude) then run side by side.
[[gnu::always_inline]] inline void SinCos(Extended x, Extended& s, Extended& c) {
  if (!(std::fabs(x) < trig_detail::kReductionLimit)) {
    s = std::sin(x);
    c = std::cos(x);
    return;
  }
  int q;
  const Extended r = trig_detail::Reduce(x, q);
  Extended sr, cr;
  trig_detail::SinCosReduced(r, sr, cr);
  switch (q) {
    case 0:
      s = sr;
      c = cr;
      break;
    case 1:
      s = cr;
      c = -sr;
      break;
    case 2:
      s = -sr;
      c = -cr;
      break;
    default:
      s = -cr;
      c = sr;
      break;
  }
}

}  // namespace pelorin
