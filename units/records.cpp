/*
 * Turns angles, lengths and zone indexes from one unit or notation into another, from plain
 * factors up to the map row, column and zone of an angle. Whole-number steps go through TruncInt,
 * FloorInt and RoundHalfEven, which the degree splitting, the wrapping and the zone arithmetic
 * build on. Angle texts become decimal degrees in one shared reader that differs by its
 * separators. TAngleProcessor sits on top: a setter fixes degrees and radians first, then Derive
 * fills in the rest from the degrees. The shared state is the general zone numbering, read
 * whenever a processor without its own numbering is set.
 */
#include "units/records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/strings.h"
#include "support/user_number_format.h"

namespace pelorin {

// Dividing before multiplying keeps the half turn exact: 180 gives 1 * kPi, and RadToDeg(kPi)
// gives 180 again. So 180 deg carried in radians is not above kPi and WrapLongitude leaves it
// alone.
Extended DegToRad(Extended x) { return x / 180.0L * kPi; }
Extended RadToDeg(Extended x) { return x / kPi * 180.0L; }
Extended GonToRad(Extended x) { return x / 200.0L * kPi; }
Extended RadToGon(Extended x) { return x / kPi * 200.0L; }
Extended GonToDeg(Extended x) { return x / 400.0L * 360.0L; }
Extended DegToGon(Extended x) { return x / 360.0L * 400.0L; }
Extended ArcSecToRad(Extended x) { return x / 3600.0L * kPi / 180.0L; }
Extended FeetToMetres(Extended x) { return x * kFootMetres; }
Extended MetresToFeet(Extended x) { return x / kFootMetres; }
Extended SurveyFeetToMetres(Extended x) { return x * kSurveyFootMetres; }
Extended MetresToSurveyFeet(Extended x) { return x / kSurveyFootMetres; }

Extended LengthUnitFactor(uint8_t unit) {
  switch (unit) {
    case luFoot: return kFootMetres;
    case luSurveyFoot: return kSurveyFootMetres;
    default: return 1.0L;
  }
}

// The two feet differ by about 2e-6 of their length, far more than the tolerance, so a factor
// cannot match both. NaN fails each comparison and gives 0.
uint8_t LengthUnitOfFactor(Extended metresPerUnit) {
  for (uint8_t unit : {luMetre, luFoot, luSurveyFoot}) {
    const Extended k = LengthUnitFactor(unit);
    if (std::fabs(metresPerUnit - k) <= 1e-12L * k) return unit;
  }
  return 0;
}

Extended ExactLengthFactor(Extended metresPerUnit) {
  const uint8_t unit = LengthUnitOfFactor(metresPerUnit);
  return unit ? LengthUnitFactor(unit) : metresPerUnit;
}

Extended LengthConversion(Extended fromMetres, Extended toMetres) {
  return fromMetres == toMetres ? 1.0L : fromMetres / toMetres;
}

// The default branch takes afDMS, afDegrees and unknown codes alike as decimal degrees; the two
// functions below do the same.
Extended AngleUnitToRadians(Extended v, uint8_t format) {
  switch (format) {
    case afRadians: return v;
    case afGon: return GonToRad(v);
    default: return DegToRad(v);
  }
}

bool LatitudeInRange(Extended v, uint8_t format) {
  // Compared in the unit itself: 90 deg in radians may round above pi / 2.
  const Extended quarterTurn = format == afRadians ? kPi / 2 : format == afGon ? 100 : 90;
  return std::fabs(v) <= quarterTurn;
}

Extended AngleUnitToDegrees(Extended v, uint8_t format) {
  switch (format) {
    case afRadians: return RadToDeg(v);
    case afGon: return GonToDeg(v);
    default: return v;
  }
}

Extended RadiansToAngleUnit(Extended radians, uint8_t format) {
  switch (format) {
    case afRadians: return radians;
    case afGon: return RadToGon(radians);
    default: return RadToDeg(radians);
  }
}

// The library's truncl, floorl and nearbyintl switch the x87 rounding mode on every call, which
// stalls the pipeline; a conversion to a 64-bit integer truncates without that (and llrint rounds
// in the default mode, half to even). Magnitudes beyond 2^62 and NaN go to the library.
namespace {
constexpr Extended kIntegerRange = 4.6e18L;
}

Extended TruncInt(Extended x) {
  // Written as a negated "less than" so that NaN, which fails any comparison, also takes the
  // library path instead of an undefined integer conversion.
  if (!(std::fabs(x) < kIntegerRange)) return std::trunc(x);
  const Extended t = static_cast<Extended>(static_cast<int64_t>(x));
  // The integer 0 has no sign, so -0.5 would come back as +0; copysign restores the -0 that
  // std::trunc gives.
  return t == 0 ? std::copysign(t, x) : t;
}

Extended FloorInt(Extended x) {
  if (!(std::fabs(x) < kIntegerRange)) return std::floor(x);
  const Extended t = static_cast<Extended>(static_cast<int64_t>(x));
  // The conversion truncates towards zero, which is one too high for negative fractions: -2.5
  // gives t = -2, which is above x, so the result is -3.
  return t > x ? t - 1 : (t == 0 ? std::copysign(t, x) : t);
}
Extended CeilAwayInt(Extended x) { return x < 0 ? -std::ceil(-x) : std::ceil(x); }
Extended ReduceDegrees(Extended x) {
  if (x > 180.0L || x <= -180.0L) {
    // Counts the whole turns above -180: for 190, floor(370 / 360) = 1 and the result is -170.
    x -= 360.0L * FloorInt((x + 180.0L) / 360.0L);
    // Exact odd half turns land here too: 540 gives 540 - 720 = -180, and -180 itself loses no
    // turn; both must become 180 because the lower end is excluded.
    if (x <= -180.0L) x += 360.0L;  // rounding at the lower edge
  }
  return x;
}
Extended ReduceRadians(Extended x) { return WrapLongitude(x); }

Extended WrapLongitude(Extended radians) {
  if (radians > kPi || radians <= -kPi) {
    radians -= 2.0L * kPi * FloorInt((radians + kPi) / (2.0L * kPi));
    if (radians <= -kPi) radians += 2.0L * kPi;  // rounding at the lower edge
  }
  return radians;
}

// The parts are simply summed, which relies on each carrying the sign: D = -30, M = -30 gives -30
// - 1800 / 3600 = -30.5.
Extended DmsToDegrees(const TDMSFormat& v) { return v.D + (v.S + 60.0L * v.M) / 3600.0L; }

TDMSFormat DegreesToDms(Extended x) {
  TDMSFormat r;
  // Degrees beyond the 32-bit range come only from nonsense input (absurd values in a catalogue or
  // a point text); they saturate instead of overflowing the conversion, NaN gives 0.
  constexpr Extended kLimit = 2147483647.0L;
  if (!(std::fabs(x) <= kLimit)) {
    r.D = std::isnan(x) ? 0 : (x < 0 ? -2147483647 : 2147483647);
    return r;
  }
  // Truncation towards zero leaves the sign on the remainder, so minutes and seconds inherit it:
  // -30.5 gives d = -30, rest = -30, S = 0. Seconds are not rounded here; RoundedDms does that for
  // display.
  Extended d = TruncInt(x);
  Extended rest = (x - d) * 60.0L;
  Extended m = TruncInt(rest);
  r.D = static_cast<int32_t>(d);
  r.M = static_cast<int32_t>(m);
  r.S = (rest - m) * 60.0L;
  return r;
}

TDMSFormat RoundedDms(const TDMSFormat& v, int decimals) {
  // Any part may be the one that shows the sign: -0.5 deg has D = 0 and M = -30.
  const bool negative = v.D < 0 || v.M < 0 || v.S < 0;
  const Extended scale = std::pow(10.0L, static_cast<Extended>(decimals));
  Extended seconds = std::round(std::fabs(v.S) * scale) / scale;
  int64_t minutes = std::abs(static_cast<int64_t>(v.M));
  int64_t degrees = std::abs(static_cast<int64_t>(v.D));
  if (seconds >= 60) {
    seconds -= 60;
    ++minutes;
  }
  if (minutes >= 60) {
    minutes -= 60;
    ++degrees;
  }
  const int sign = negative ? -1 : 1;
  TDMSFormat r;
  r.D = static_cast<int32_t>(sign * degrees);
  r.M = static_cast<int32_t>(sign * minutes);
  r.S = sign * seconds;
  return r;
}

TEarthPointDMS EarthPointToDms(Extended latDeg, Extended lonDeg) {
  // The limit lies inside the 32-bit range of D. Each angle is judged alone, so a bad longitude
  // leaves the latitude intact.
  auto safe = [](Extended v) { return std::isfinite(v) && std::fabs(v) < 1e9L ? DegreesToDms(v) : TDMSFormat{}; };
  return {safe(latDeg), safe(lonDeg)};
}

T3D SwapXY(const T3D& p) { return {p.Y, p.X, p.Z}; }

namespace {
template <typename F>
T3D MapXY(const T3D& p, F f) {
  return {f(p.X), f(p.Y), p.Z};
}
}  // namespace

// The lambda selects the scalar overload; the bare name is overloaded and the template could not
// deduce its argument from it.
T3D DegToRad(const T3D& p) {
  return MapXY(p, [](Extended v) { return DegToRad(v); });
}
T3D RadToDeg(const T3D& p) {
  return MapXY(p, [](Extended v) { return RadToDeg(v); });
}
T3D GonToRad(const T3D& p) {
  return MapXY(p, [](Extended v) { return GonToRad(v); });
}
T3D RadToGon(const T3D& p) {
  return MapXY(p, [](Extended v) { return RadToGon(v); });
}
T3D GonToDeg(const T3D& p) {
  return MapXY(p, [](Extended v) { return GonToDeg(v); });
}
T3D DegToGon(const T3D& p) {
  return MapXY(p, [](Extended v) { return DegToGon(v); });
}
T3D ReduceDegrees(const T3D& p) {
  return MapXY(p, [](Extended v) { return ReduceDegrees(v); });
}
T3D ReduceRadians(const T3D& p) {
  return MapXY(p, [](Extended v) { return ReduceRadians(v); });
}
T3D FeetToMetres(const T3D& p) {
  return MapXY(p, [](Extended v) { return FeetToMetres(v); });
}
T3D MetresToFeet(const T3D& p) {
  return MapXY(p, [](Extended v) { return MetresToFeet(v); });
}
T3D SurveyFeetToMetres(const T3D& p) {
  return MapXY(p, [](Extended v) { return SurveyFeetToMetres(v); });
}
T3D MetresToSurveyFeet(const T3D& p) {
  return MapXY(p, [](Extended v) { return MetresToSurveyFeet(v); });
}

T3D DmsPointToDegrees(const TDMSPoint& p) { return {DmsToDegrees(p.B), DmsToDegrees(p.L), p.H}; }
TDMSPoint DegreesToDmsPoint(const T3D& p) { return {DegreesToDms(p.X), DegreesToDms(p.Y), p.Z}; }

namespace {
const TCharSet& NonDigits() {
  static const TCharSet set = TCharSet::AllExcept("0123456789");
  return set;
}

// Steps shared by both angle-text readers: trim, sign, split, D + M/60 + S/3600.
Extended ReadAngleText(const std::string& text, const TCharSet& separators, bool useSecondsFraction) {
  std::string t = Trim(text);
  // The minus is taken off before splitting, since both separator sets contain it, and applied to
  // the finished sum. Thus "-0 30" gives -0.5, though its degrees alone have no sign to keep.
  bool negative = !t.empty() && t[0] == '-';
  if (negative) t.erase(0, 1);
  std::vector<std::string> pieces;
  int count = SplitTextPieces(t, separators, 63, pieces);
  auto number = [&](int k) -> Extended {
    // Missing minutes or seconds count as zero, so "30" is a complete angle.
    if (k >= count) return 0;
    int err = 0;
    std::string piece = pieces[static_cast<size_t>(k)];
    if (!useSecondsFraction) {
      // Pieces may hold the current decimal separator; read it as a point.
      for (char& c : piece)
        if (c == CurrentDecimalSeparator()) c = '.';
    }
    return ParseNumber(piece, err);
  };
  Extended result = number(0) + number(1) / 60.0L + number(2) / 3600.0L;
  if (useSecondsFraction && count > 3) {
    const std::string& frac = pieces[3];
    int64_t v = 0;
    // The point is a separator here, so "20.5" arrives as the pieces 20 and 5. The length of the
    // last piece gives its scale: "5" is 5 / 10, "05" is 5 / 100 of a second.
    if (!frac.empty() && TryParseInteger(frac, v))
      result += (static_cast<Extended>(v) / std::pow(10.0L, static_cast<Extended>(frac.size()))) / 3600.0L;
  }
  return negative ? -result : result;
}
}  // namespace

Extended ParseDmsText(const std::string& text) { return ReadAngleText(text, NonDigits(), true); }

// The separator set is rebuilt on each call because it follows the current decimal separator. With
// a point, "30.5" stays one piece and means 30.5 deg, where ParseDmsText reads 30 deg 5 min.
Extended ParseDegreesText(const std::string& text) {
  std::string kept = "0123456789";
  kept += CurrentDecimalSeparator();
  return ReadAngleText(text, TCharSet::AllExcept(kept), false);
}

int64_t RoundHalfEven(Extended x) {
  if (!(std::fabs(x) < kIntegerRange)) {
    // Beyond 64 bits (nonsense input) the result saturates instead of overflowing; NaN gives 0.
    if (std::isnan(x)) return 0;
    if (std::fabs(x) >= 9223372036854775807.0L) return x < 0 ? INT64_MIN : INT64_MAX;
    // Between kIntegerRange and the 64-bit limit the value still fits, so it is rounded normally.
    return static_cast<int64_t>(std::nearbyint(x));
  }
  return std::llrint(x);
}

TDegreeValue HalfSecondsToDegreeValue(int64_t h) {
  constexpr int64_t kHalfTurn = 180 * 7200;
  if (h > kHalfTurn || h <= -kHalfTurn) {
    // The remainder keeps the sign of h, hence a correction for either side: 190 deg is 1368000
    // half-seconds, above the half turn of 1296000, and becomes -1224000, which is -170 deg.
    h %= 2 * kHalfTurn;
    if (h > kHalfTurn) h -= 2 * kHalfTurn;
    else if (h <= -kHalfTurn) h += 2 * kHalfTurn;
  }
  TDegreeValue v;
  v.Minus = h < 0;
  h = h < 0 ? -h : h;
  // A degree holds 7200 half-seconds and a minute 120. For 219643: 109821 / 3600 = 30 deg, rest
  // 3643, then 1821 / 60 = 30 min and 43 half-seconds, that is 21.5". After the wrap the parts fit
  // their 8-bit fields.
  const int64_t degrees = (h / 2) / 3600;
  const int64_t rest = h - 7200 * degrees;
  v.Degree = static_cast<uint8_t>(degrees);
  v.Minute = static_cast<uint8_t>((rest / 2) / 60);
  v.HalfSecond = static_cast<uint8_t>(rest - 120 * v.Minute);
  return v;
}

// Does not wrap, so the magnitude must stay below 256 for Degree to hold it. Derive passes
// whole-degree sheet edges, whose minutes and half-seconds come out as 0.
TDegreeValue DegreesToDegreeValue(Extended x) {
  TDegreeValue v;
  v.Minus = x < 0;
  x = std::fabs(x);
  Extended d = TruncInt(x);
  Extended r = (x - d) * 60.0L;
  Extended m = TruncInt(r);
  v.Degree = static_cast<uint8_t>(d);
  v.Minute = static_cast<uint8_t>(m);
  v.HalfSecond = static_cast<uint8_t>(RoundHalfEven((r - m) * 60.0L * 2.0L));
  return v;
}

Extended DegreeValueToDegrees(const TDegreeValue& v) {
  Extended d = v.Degree + v.Minute / 60.0L + v.HalfSecond / 2.0L / 3600.0L;
  return v.Minus ? -d : d;
}

int ClampToInt(Extended v) {
  if (!(v == v)) return 0;
  if (v > 2.0e9L) return 2000000000;
  if (v < -2.0e9L) return -2000000000;
  return static_cast<int>(v);
}

// The easting's sign is ignored: 7500000 and -7500000 both give 7, and 500000 gives 0.
int ZonePrefix(Extended easting) { return ClampToInt(FloorInt(std::fabs(easting) / 1000000.0L)); }

int WrapZoneIndex(Extended zoneIndex, int zoneCount) {
  if (zoneCount < 1 || !std::isfinite(zoneIndex)) return 1;
  if (zoneIndex >= 0 && zoneIndex < zoneCount) return static_cast<int>(zoneIndex) + 1;  // what fmod gives
  Extended r = std::fmod(zoneIndex, static_cast<Extended>(zoneCount));
  // fmod keeps the sign of the index: with 60 zones, -1 stays -1, becomes 59 here and ends as zone
  // 60.
  if (r < 0) r += zoneCount;
  // A tiny negative remainder plus zoneCount can round up to zoneCount itself; the minimum keeps
  // it in the last zone.
  return std::min(static_cast<int>(r), zoneCount - 1) + 1;
}

int ZoneCountOf(Extended zoneSizeDegrees) {
  const Extended size = zoneSizeDegrees > 0 ? zoneSizeDegrees : 6.0L;
  // A width of 1000 deg gives 0 zones, which WrapZoneIndex turns into zone 1.
  return std::min(ClampToInt(std::nearbyint(360.0L / size)), 1000000);
}

Extended BorderQuotient(Extended degrees, Extended size) {
  const Extended q = degrees / size;
  const Extended whole = FloorInt(q + 0.5L);
  // The distance is measured in degrees, not in the quotient, so the tolerance is the same for
  // each band width.
  return std::fabs(degrees - whole * size) <= kBorderToleranceDegrees ? whole : q;
}

Extended BorderFloor(Extended degrees, Extended size) {
  Extended f = FloorInt(degrees / size);
  // Only the border above needs a test, since an angle just over a border already floors into the
  // right band. With size 6, an angle 1e-13 below 12 floors to 1 and is raised to 2.
  if ((f + 1) * size - degrees <= kBorderToleranceDegrees) f += 1;  // a hair below the border above
  return f;
}

int ZoneFromDegreesPM180(Extended degrees, const TZoneNumbering& numbering) {
  const Extended size = numbering.ZoneSizeD > 0 ? numbering.ZoneSizeD : 6.0L;
  // With 6 deg zones from Greenwich, 37 has index 6 and lies in zone 7; -3 has index -1 and wraps
  // to zone 60.
  return WrapZoneIndex(BorderFloor(degrees - numbering.PrimeMeridian, size), ZoneCountOf(size));
}

// Created on first use and shared by reference. Processors store their zone, so a change here
// reaches one only at its next setter call.
TZoneNumbering& GeneralZoneNumbering() {
  static TZoneNumbering numbering;
  return numbering;
}

// Reduces in the unit given and derives the other from it, so an angle already in range is stored
// without a round trip; SetDegrees mirrors this.
void TAngleProcessor::SetRadians(Extended x) {
  radians_ = ReduceRadians(x);
  degrees_ = RadToDeg(radians_);
  Derive(false);
}

void TAngleProcessor::SetDegrees(Extended x) {
  degrees_ = ReduceDegrees(x);
  radians_ = DegToRad(degrees_);
  Derive(false);
}

void TAngleProcessor::SetSeconds(Extended x) { SetDegrees(x / 3600.0L); }

// Unlike the other setters it does not reduce the angle, and it keeps the parts as given instead
// of splitting them again from the rounded half-seconds.
void TAngleProcessor::SetDMS(const TDegreeValue& v) {
  dms_ = v;
  degrees_ = DegreeValueToDegrees(v);
  radians_ = DegToRad(degrees_);
  Derive(true);
}

void TAngleProcessor::SetHalfSeconds(int64_t h) { SetDegrees(static_cast<Extended>(h) / 2.0L / 3600.0L); }

// Needs degrees_ and radians_ already set. The parts are split from the rounded half-second total,
// so a rounding carry reaches minutes and degrees.
void TAngleProcessor::Derive(bool keepDms) {
  seconds_ = degrees_ * 3600.0L;
  halfSeconds_ = RoundHalfEven(seconds_ * 2.0L);
  if (!keepDms) dms_ = HalfSecondsToDegreeValue(halfSeconds_);
  // Rows are 4 deg bands counted from the equator by magnitude: 55.5 / 4 = 13.875 gives row 14,
  // whose minB_ is 52, also for -55.5. An angle on a border, such as 56, stays in the row nearer
  // the equator.
  row1000000_ = static_cast<int>(CeilAwayInt(BorderQuotient(std::fabs(degrees_), 4.0L)));
  // The equator itself has ceiling 0 but belongs to the first row.
  if (row1000000_ == 0) row1000000_ = 1;
  // Columns are 6 deg bands with column 31 starting at Greenwich: 37.5 gives 6 + 31 = 37 and minL_
  // = 36; -3 gives 30 and -6. A border belongs to the column east of it.
  col1000000_ = static_cast<int>(FloorInt(BorderQuotient(degrees_, 6.0L))) + 31;
  minB_ = DegreesToDegreeValue(4.0L * row1000000_ - 4.0L);
  minL_ = DegreesToDegreeValue(6.0L * col1000000_ - 186.0L);
  zone_ = ZoneFromDegreesPM180(degrees_, numbering_ ? *numbering_ : GeneralZoneNumbering());
}

}  // namespace pelorin
