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

#include "geodesy/records.h"

namespace pelorin {

namespace trig_detail {
inline constexpr Extended kPiOver2Part1 = 0x1.921fb54442d18p+0L;
inline constexpr Extended kPiOver2Part2 = 0x1.1a62633145c08p-54L;
inline constexpr Extended kPiOver2Part3 = -0x1.1f1976b7ed8fbbacp-106L;
inline constexpr Extended kTwoOverPi = 0.636619772367581343075535053490057448L;
inline constexpr Extended kReductionLimit = 8192.0L;  // |n| stays below 2^13

// r = x - n pi/2 with |r| <= pi/4 (about), and n's quadrant.
inline Extended Reduce(Extended x, int& quadrant) {
  const long long k = std::llrint(x * kTwoOverPi);  // default rounding: nearest, without a mode switch
  const Extended n = static_cast<Extended>(k);
  quadrant = static_cast<int>(k & 3);
  return ((x - n * kPiOver2Part1) - n * kPiOver2Part2) - n * kPiOver2Part3;
}
}  // namespace trig_detail

inline Extended Sin(Extended x) {
  if (!(std::fabs(x) < trig_detail::kReductionLimit)) return std::sin(x);
  int q;
  const Extended r = trig_detail::Reduce(x, q);
  switch (q) {
    case 0: return std::sin(r);
    case 1: return std::cos(r);
    case 2: return -std::sin(r);
    default: return -std::cos(r);
  }
}

inline Extended Cos(Extended x) {
  if (!(std::fabs(x) < trig_detail::kReductionLimit)) return std::cos(x);
  int q;
  const Extended r = trig_detail::Reduce(x, q);
  switch (q) {
    case 0: return std::cos(r);
    case 1: return -std::sin(r);
    case 2: return -std::cos(r);
    default: return std::sin(r);
  }
}

inline Extended Tan(Extended x) { return Sin(x) / Cos(x); }

// Both at once from one reduction (the series evaluate sine and cosine of the same latitude).
inline void SinCos(Extended x, Extended& s, Extended& c) {
  if (!(std::fabs(x) < trig_detail::kReductionLimit)) {
    s = std::sin(x);
    c = std::cos(x);
    return;
  }
  int q;
  const Extended r = trig_detail::Reduce(x, q);
  Extended sr, cr;
  ::sincosl(r, &sr, &cr);
  switch (q) {
    case 0: s = sr; c = cr; break;
    case 1: s = cr; c = -sr; break;
    case 2: s = -sr; c = -cr; break;
    default: s = -cr; c = sr; break;
  }
}

}  // namespace pelorin
