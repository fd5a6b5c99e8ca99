// Sine and cosine of extended-precision angles with a cheap argument reduction, and the
// arctangent, inverse hyperbolic tangent and exponential the transverse Mercator needs, by short
// series around table values.
//
// glibc reduces every long double argument above pi/4 through its multi-precision kernel, which
// costs about a thousand instructions per call and dominated the conversion of big point files.
// Geodetic angles are small, so a three-part Cody-Waite reduction by pi/2 (each of the first two
// parts exact in 50 bits, so n * part is exact for |n| < 2^14) keeps full precision at a fraction
// of the cost; larger arguments still go to the library.
#pragma once

#include <math.h>

#include <cmath>

#include "geodesy/function_tables.h"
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

inline constexpr Extended kQuarterPi = 0.785398163397448309615660845819875721L;
inline constexpr Extended kThreeQuarterPi = 2.356194490192344928846982537459627163L;

// r = x - n pi/2 with |r| <= pi/4 (about), and n's quadrant. Latitudes and longitude differences
// mostly need n of 0 or +-1, which are told by comparisons: the same r as the general way, without
// its round trip through an integer.
[[gnu::always_inline]] inline Extended Reduce(Extended x, int& quadrant) {
  const Extended ax = std::fabs(x);
  if (ax <= kQuarterPi) {
    quadrant = 0;
    return x;
  }
  if (ax <= kThreeQuarterPi) {
    if (x > 0) {
      quadrant = 1;
      return ((x - kPiOver2Part1) - kPiOver2Part2) - kPiOver2Part3;
    }
    quadrant = 3;
    return ((x + kPiOver2Part1) + kPiOver2Part2) + kPiOver2Part3;
  }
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

// The arctangent, inverse hyperbolic tangent, exponential and hyperbolic sine and cosine: the
// library's 80-bit ones take 40 to 60 ns a call on the x87, more than a sine-cosine pair, and a
// transverse Mercator point needs five of them. Each is reduced to a short series around the
// nearest table value (geodesy/function_tables.h) or, for a small argument, taken from its series
// at once; arguments outside the tables go to the library. All stay within about an ulp of the
// library's values (tests/geodesy/trig_test.cpp).
namespace trig_detail {
// u (1 + sign u^2 / 3 + u^4 / 5 + sign u^6 / 7 + ...): atan (sign -1) and atanh (sign +1) within
// an ulp for |u| <= 0.08 (to u^19), and for |u| <= 1/64 to u^11, which is all it needs there.
template <int sign>
[[gnu::always_inline]] inline Extended OddSeries(Extended u) {
  constexpr Extended k3 = sign / 3.0L, k5 = 1.0L / 5, k7 = sign / 7.0L, k9 = 1.0L / 9, k11 = sign / 11.0L,
                     k13 = 1.0L / 13, k15 = sign / 15.0L, k17 = 1.0L / 17, k19 = sign / 19.0L;
  const Extended z = u * u, z2 = z * z, z4 = z2 * z2;
  if (std::fabs(u) <= 0.015625L) return u + u * z * (((k3 + z * k5) + z2 * (k7 + z * k9)) + z4 * k11);
  const Extended z8 = z4 * z4;
  const Extended p = ((k3 + z * k5) + z2 * (k7 + z * k9)) + z4 * ((k11 + z * k13) + z2 * (k15 + z * k17)) + z8 * k19;
  return u + u * z * p;
}

// Bound of the small-argument series below.
inline constexpr Extended kSmallArgument = 0.0625L;

// atan t for 0 <= t <= 1: the series for t <= 1/16, else atan(k/8) + atan((t - k/8) / (1 + t k/8)),
// the quotient within 1/16. k/8 comes from rounding by the addition of 1.5 2^63 (the x87 keeps 64
// bits), so the quotient need not wait for the integer that picks the table value.
[[gnu::always_inline]] inline Extended AtanUnit(Extended t) {
  if (t <= kSmallArgument) return OddSeries<-1>(t);
  constexpr Extended kRound = 0x1.8p63L;
  const Extended k = (8.0L * t + kRound) - kRound;
  const Extended c = k * 0.125L;
  const Extended u = (t - c) / (1.0L + t * c);  // t - c is exact
  return kAtanOfEighths[NearestInteger(k)] + OddSeries<-1>(u);
}

// Taylor series of sin and cos (sign -1) or sinh and cosh (sign +1) to x^13 and x^12: within an
// ulp for |x| <= 1/16; for |x| <= 1/128 to x^7 and x^8 and for |x| <= 1/1024 to x^5 and x^6,
// which is all they need there.
template <int sign>
[[gnu::always_inline]] inline void EvenOddSeries(Extended x, Extended& odd, Extended& even) {
  constexpr Extended o3 = sign * InverseFactorial(3), o5 = InverseFactorial(5), o7 = sign * InverseFactorial(7),
                     o9 = InverseFactorial(9), o11 = sign * InverseFactorial(11), o13 = InverseFactorial(13);
  constexpr Extended e2 = sign * InverseFactorial(2), e4 = InverseFactorial(4), e6 = sign * InverseFactorial(6),
                     e8 = InverseFactorial(8), e10 = sign * InverseFactorial(10), e12 = InverseFactorial(12);
  const Extended z = x * x, z2 = z * z;
  if (std::fabs(x) <= 0.0009765625L) {
    odd = x + x * z * (o3 + z * o5);
    even = 1.0L + z * ((e2 + z * e4) + z2 * e6);
    return;
  }
  if (std::fabs(x) <= 0.0078125L) {
    odd = x + x * z * ((o3 + z * o5) + z2 * o7);
    even = 1.0L + z * ((e2 + z * e4) + z2 * (e6 + z * e8));
    return;
  }
  const Extended z4 = z2 * z2;
  odd = x + x * z * (((o3 + z * o5) + z2 * (o7 + z * o9)) + z4 * (o11 + z * o13));
  even = 1.0L + z * (((e2 + z * e4) + z2 * (e6 + z * e8)) + z4 * (e10 + z * e12));
}
}  // namespace trig_detail

// atan2(y, x), radians in [-pi, pi].
[[gnu::always_inline]] inline Extended Atan2(Extended y, Extended x) {
  const Extended ay = std::fabs(y), ax = std::fabs(x);
  if (!(ax > 0 || ay > 0) || !std::isfinite(ax) || !std::isfinite(ay)) return std::atan2(y, x);
  Extended r = ay <= ax ? trig_detail::AtanUnit(ay / ax) : kPi / 2 - trig_detail::AtanUnit(ax / ay);
  if (x < 0) r = kPi - r;
  return std::signbit(y) ? -r : r;  // -0 below the negative axis gives -pi, as the library does
}

// atanh u for |u| < 1.
inline Extended Atanh(Extended u) {
  const Extended au = std::fabs(u);
  if (au <= trig_detail::kSmallArgument) return trig_detail::OddSeries<1>(u);
  if (!(au <= 0.75L)) return std::atanh(u);
  const long long k = trig_detail::NearestInteger(16.0L * au);
  const Extended c = static_cast<Extended>(k) * 0.0625L;
  // atanh a - atanh c = atanh((a - c) / (1 - a c)), the quotient within 0.08; a - c is exact.
  const Extended r = trig_detail::kAtanhOfSixteenths[k] + trig_detail::OddSeries<1>((au - c) / (1.0L - au * c));
  return u < 0 ? -r : r;
}

// e^x: exp(k/8) exp(x - k/8) for |x| <= 2, the second factor from its Taylor series (|x - k/8| <= 1/16).
inline Extended Exp(Extended x) {
  if (!(std::fabs(x) <= 2.0L)) return std::exp(x);
  const long long k = trig_detail::NearestInteger(8.0L * x);
  const Extended r = x - static_cast<Extended>(k) * 0.125L;  // exact
  Extended sh, ch;
  trig_detail::EvenOddSeries<1>(r, sh, ch);
  return trig_detail::kExpOfEighths[k + 16] * (ch + sh);
}

// Sine and cosine of an angle that is usually small (the correction of a latitude by a series, a
// few thousandths of a radian): the series at once for |x| <= 1/16, else SinCos.
[[gnu::always_inline]] inline void SinCosSmall(Extended x, Extended& s, Extended& c) {
  if (std::fabs(x) <= trig_detail::kSmallArgument) trig_detail::EvenOddSeries<-1>(x, s, c);
  else SinCos(x, s, c);
}

// Hyperbolic sine and cosine, the same way; larger arguments from the exponential (beyond 1/16 the
// sine is then within two ulps of 1, not of itself: e^x and e^-x cancel).
[[gnu::always_inline]] inline void SinhCosh(Extended x, Extended& sh, Extended& ch) {
  if (std::fabs(x) <= trig_detail::kSmallArgument) {
    trig_detail::EvenOddSeries<1>(x, sh, ch);
    return;
  }
  const Extended e = Exp(x), inverse = 1.0L / e;
  sh = 0.5L * (e - inverse);
  ch = 0.5L * (e + inverse);
}

}  // namespace pelorin
