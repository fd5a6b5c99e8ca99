// Geometry records, unit codes and the small angle/length/number helpers every layer shares.
//
// All geodetic arithmetic is in Extended (80-bit x87 long double). T3D is a point whose axes its
// layer says: geocentric X, Y, Z in metres; the point translator's east-first working points
// (translation/working_point.h); latitude-first readings where a function says so. The datum
// object, the shift grids and the geoid models take the records of units/axes.h, whose fields
// name their axes.
#pragma once

#include <bitset>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "support/text_numbers.h"

namespace pelorin {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64, "Extended must be the 80-bit x87 type");

inline constexpr Extended kPi = 3.141592653589793238462643383279502884L;

struct T2D {
  Extended X = 0, Y = 0;
};
struct T3D {
  Extended X = 0, Y = 0, Z = 0;
};

// A point copied value by value. The x87 stores an extended value as 10 bytes, and a copy of the
// whole struct reads 16 at a time, which has to wait until such stores have reached the cache; the
// values' own loads take them straight from the stores. For points written just before the copy.
inline void CopyPoint(T3D& to, const T3D& from) {
  to.X = from.X;
  to.Y = from.Y;
  to.Z = from.Z;
}

// Heap array of plane points; the catalogue's tie-point arrays hold two T2D per point.
inline constexpr int kMaxT2DArray = 1000000;
using T2DArray = std::vector<T2D>;

// Every part carries the sign: -30.5 deg is D = -30, M = -30, S = 0.
struct TDMSFormat {
  int32_t D = 0;
  int32_t M = 0;
  Extended S = 0;
};
struct TDMSPoint {
  TDMSFormat B, L;
  Extended H = 0;
};
struct TEarthPointDMS {
  TDMSFormat Latitude, Longitude;
};

// A named point: its coordinates are in dmsP or in P3, and cType says which one is meaningful.
struct TGeoPoint {
  std::string Name;
  uint8_t cType = 0;
  TDMSPoint dmsP;
  T3D P3;
};
struct TGeoPoint2 {
  std::string Name;
  uint8_t cType = 0;
  TDMSPoint dmsP1, dmsP2;
  T3D P31, P32;
};

struct TDegreeValue {
  bool Minus = false;
  uint8_t Degree = 0;
  uint8_t Minute = 0;
  uint8_t HalfSecond = 0;
};

// (x, y) -> (X0 + A11 x + A12 y, Y0 + A21 x + A22 y).
struct TParamTrans2D {
  Extended X0 = 0, Y0 = 0, A11 = 0, A12 = 0, A21 = 0, A22 = 0;
  static TParamTrans2D Identity() { return {0, 0, 1, 0, 0, 1}; }
};

// Codes shared by windows, settings file and translator.
enum : uint8_t { ctGeographic = 10, ctGrid = 20, ctGeocentric = 30 };
enum : uint8_t { coNorthEast = 1, coEastNorth = 2, coFixed = 3 };
enum : uint8_t { htEllipsoidal = 1, htOrthometric = 2 };
enum : uint8_t { afDMS = 1, afDegrees = 2, afRadians = 3, afGon = 4 };
enum : uint8_t { luMetre = 1, luFoot = 2, luSurveyFoot = 3 };

inline constexpr Extended kFootMetres = 0.3048L;
inline constexpr Extended kSurveyFootMetres = 1200.0L / 3937.0L;

// Angle and length helpers.
Extended DegToRad(Extended x);
Extended RadToDeg(Extended x);
Extended GonToRad(Extended x);
Extended RadToGon(Extended x);
Extended GonToDeg(Extended x);
Extended DegToGon(Extended x);
Extended ArcSecToRad(Extended x);
Extended FeetToMetres(Extended x);
Extended MetresToFeet(Extended x);
Extended SurveyFeetToMetres(Extended x);
Extended MetresToSurveyFeet(Extended x);
// Metres per unit for a length-unit code (1, 2, 3); 1 for any other code.
Extended LengthUnitFactor(uint8_t unit);
// The length-unit code whose metres per unit lie within 1e-12 of `metresPerUnit` (relative), else 0.
uint8_t LengthUnitOfFactor(Extended metresPerUnit);
// The exact metres per unit of the unit code within 1e-12 of `metresPerUnit` (a value written with 17
// digits is the exact foot again), else the value itself.
Extended ExactLengthFactor(Extended metresPerUnit);
// What a number of lengths in units of `fromMetres` metres is multiplied by to give the same length
// in units of `toMetres` metres: exactly 1 for the same unit, so such numbers pass unchanged.
Extended LengthConversion(Extended fromMetres, Extended toMetres);
// An angle in the unit of an angle-format code (afRadians, afGon; decimal degrees for afDegrees
// and afDMS, whose readings come as decimal degrees) to radians or degrees, and radians back.
Extended AngleUnitToRadians(Extended v, uint8_t format);
Extended AngleUnitToDegrees(Extended v, uint8_t format);
// A latitude in the unit of an angle-format code within +-90 deg (false for NaN).
bool LatitudeInRange(Extended v, uint8_t format);
Extended RadiansToAngleUnit(Extended radians, uint8_t format);

Extended TruncInt(Extended x);
Extended FloorInt(Extended x);
// Ceiling of the magnitude, sign kept: 2.1 -> 3, -2.1 -> -3, 2 -> 2.
Extended CeilAwayInt(Extended x);
// An angle brought into (-180, 180] deg by whole turns: 190 -> -170, 359 -> -1, -180 -> 180; a value
// already inside is returned unchanged (so is a latitude). ReduceRadians is the same in radians.
Extended ReduceDegrees(Extended x);
Extended ReduceRadians(Extended x);
// Longitude brought into (-pi, pi] by whole turns; a value already inside is returned unchanged.
Extended WrapLongitude(Extended radians);

Extended DmsToDegrees(const TDMSFormat& v);
TDMSFormat DegreesToDms(Extended x);
// The value as it is shown with `decimals` decimals of seconds: seconds that round to 60 carry into
// the minutes, and minutes of 60 into the degrees (29' 59.9999999" shows as 30' 0"). Signs stay on
// every part as DegreesToDms gives them.
TDMSFormat RoundedDms(const TDMSFormat& v, int decimals);
// Latitude and longitude in degrees to the point record's parts; an absurd or non-finite angle
// gives zeros rather than overflowing the whole-number parts.
TEarthPointDMS EarthPointToDms(Extended latDeg, Extended lonDeg);
T3D SwapXY(const T3D& p);

// Point-level variants: X and Y converted, Z kept.
T3D DegToRad(const T3D& p);
T3D RadToDeg(const T3D& p);
T3D GonToRad(const T3D& p);
T3D RadToGon(const T3D& p);
T3D GonToDeg(const T3D& p);
T3D DegToGon(const T3D& p);
T3D ReduceDegrees(const T3D& p);
T3D ReduceRadians(const T3D& p);
T3D FeetToMetres(const T3D& p);
T3D MetresToFeet(const T3D& p);
T3D SurveyFeetToMetres(const T3D& p);
T3D MetresToSurveyFeet(const T3D& p);
// Latitude first: X = B, Y = L in decimal degrees, Z = H.
T3D DmsPointToDegrees(const TDMSPoint& p);
TDMSPoint DegreesToDmsPoint(const T3D& p);

// Angle texts of the catalogue: "30 15 20.5", "34°30'", "-30 15 20.5"; result in degrees.
Extended ParseDmsText(const std::string& text);
// Angle texts of the regional table; each piece may carry a decimal fraction with the current
// decimal separator.
Extended ParseDegreesText(const std::string& text);

// An angle in half-seconds, brought into (-180, 180] deg by whole turns, as sign, degrees, minutes
// and half-seconds.
TDegreeValue HalfSecondsToDegreeValue(int64_t halfSeconds);
TDegreeValue DegreesToDegreeValue(Extended x);
Extended DegreeValueToDegrees(const TDegreeValue& v);

// Integer conversion that cannot overflow: NaN gives 0, values beyond +-2e9 are clamped (a
// catalogue may give an absurd zone width).
int ClampToInt(Extended v);

// Round half to even, as the classic Round does.
int64_t RoundHalfEven(Extended x);

// Zone numbering used by TAngleProcessor::Zone; the general datum object installs itself here.
struct TZoneNumbering {
  Extended PrimeMeridian = 0;  // degrees
  Extended ZoneSizeD = 6;      // degrees
};
// How near a border (degrees) an angle counts as lying on it: a longitude given in degrees and
// carried in radians comes back a few units of the last place off (11.999999999999999999 for 12),
// and on the ground 1e-12 deg is a tenth of a micrometre.
inline constexpr Extended kBorderToleranceDegrees = 1e-12L;
// degrees / size, made the whole number it lies within kBorderToleranceDegrees of (in degrees), so
// its floor puts an angle on a border into the band above it and its ceiling into the band below.
Extended BorderQuotient(Extended degrees, Extended size);
// FloorInt(BorderQuotient(degrees, size)) with one division: the band an angle lies in, an angle on
// a border (or within kBorderToleranceDegrees below it) in the band above it.
Extended BorderFloor(Extended degrees, Extended size);
// Zone of a longitude in degrees: FloorInt((deg - PM) / size) + 1 wrapped into 1..round(360/size),
// the floor taken by BorderFloor: a longitude on a border belongs to the zone east of it.
int ZoneFromDegreesPM180(Extended degrees, const TZoneNumbering& numbering);
// The zone number a grid easting carries in its millions (0 when it carries none); NaN gives 0 and
// absurd eastings are clamped rather than overflowing the conversion.
int ZonePrefix(Extended easting);
// Zone number 1..zoneCount of a whole zone index counted from the prime meridian (0 is the first
// zone east of it). Wraps as often as needed, so absurd widths still give a zone of the datum;
// with no zone at all (a width beyond a turn) everything is zone 1.
int WrapZoneIndex(Extended zoneIndex, int zoneCount);
// Zones of `zoneSizeDegrees` in a turn: 360 / size rounded half to even, at most one million; a
// size that is not above 0 counts as 6 degrees.
int ZoneCountOf(Extended zoneSizeDegrees);

class TAngleProcessor {
 public:
  // The numbering the Zone property follows; by default the general datum object's.
  explicit TAngleProcessor(const TZoneNumbering* numbering = nullptr) : numbering_(numbering) {}

  Extended Radians() const { return radians_; }
  Extended Degrees() const { return degrees_; }
  Extended Seconds() const { return seconds_; }
  TDegreeValue DMS() const { return dms_; }
  int64_t HalfSeconds() const { return halfSeconds_; }
  int Row1000000() const { return row1000000_; }
  int Col1000000() const { return col1000000_; }
  int Zone() const { return zone_; }
  TDegreeValue MinB1000000() const { return minB_; }
  TDegreeValue MinL1000000() const { return minL_; }

  void SetRadians(Extended x);
  void SetDegrees(Extended x);
  void SetSeconds(Extended x);
  void SetDMS(const TDegreeValue& v);
  void SetHalfSeconds(int64_t h);

 private:
  void Derive(bool keepDms);

  const TZoneNumbering* numbering_;
  Extended radians_ = 0, degrees_ = 0, seconds_ = 0;
  TDegreeValue dms_;
  int64_t halfSeconds_ = 0;
  int row1000000_ = 1, col1000000_ = 31, zone_ = 1;
  TDegreeValue minB_, minL_;
};

// The numbering the general datum object publishes (6 deg from Greenwich until it is set).
TZoneNumbering& GeneralZoneNumbering();

}  // namespace pelorin
