// A conversion prepared once for a run: both sides' settings, their datum objects, and what the
// datum pair decides (the shift grid, the Helmert transformations, the geoid, the plane correction
// with every local fit built). Converting a point reads it and returns a record; nothing of the
// conversion changes, so the threads of a file run share one. What one thread carries from point to
// point (model cursors, the run's notes, the comma rule's state, reading buffers) is its own
// TConversionRun.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/geocentric.h"
#include "grids/model_cursors.h"
#include "translation/point_translator.h"
#include "translation/run_notes.h"
#include "units/records.h"

namespace pelorin {

class TEllipsoid;
class TGeoid;
class TGeoGrid;
class TMetrology;
class TLocalTieModels;

// What a converted point states of its accuracy, in metres (translation/point_accuracy.cpp): the
// horizontal accuracy, the root sum of squares of the steps' stated ones (the Helmert sets', the
// shift grids' own fields at the point or the row's GridAccuracy, the projections' series
// envelope), not known when a step states none; and for heights converted through a geoid, the
// vertical accuracy of the geoids' stated ones.
struct TPointAccuracy {
  bool computed = false;  // the conversion was asked for it (TPreparedConversion::EnableAccuracy)
  bool horizontalKnown = false;
  Extended horizontal = 0;
  bool vertical = false;  // heights went through a geoid: the vertical figure belongs to the point
  bool verticalKnown = false;
  Extended verticalMetres = 0;
};

// One point's way through the chain: what it was read as, what it became, and the line it gives.
struct TConvertedPoint {
  std::string name;
  uint8_t error = errNone;  // errNone, or why the point has no destination numbers
  // The source numbers as read (latitude first for a geographic side, the side's units; the DMS
  // form of a DMS side in sourceDms).
  T3D source;
  TDMSPoint sourceDms;
  // The destination numbers in the side's units and order (none for a refused point), and the DMS
  // form of a geographic destination (its height in the side's unit).
  T3D dest;
  TDMSPoint destDms;
  // The transverse Mercator zone the point was read in and written in; 0 when that side is not such a grid.
  int32_t sourceZone = 0, destZone = 0;
  // The source point's ellipsoidal height from its orthometric one (source geoid), and the
  // orthometric height of the destination (or the source's, when only the source has one).
  Extended EllipsH = 0, OrthoH = 0;
  // The point text held plain numbers after the ones its reading takes.
  bool extraNumbers = false;
  // What followed the numbers the source side reads (a description, a code), trimmed; written
  // after the result's fields, one tab apart.
  std::string remark;
  // The result line, or the source text of a refused point.
  std::string text;
  // What the point's conversion counted (a typed point's notes; a file run counts in its TConversionRun).
  TRunNotes notes;
  // Its accuracy, when the conversion was asked for it.
  TPointAccuracy accuracy;
};

// What one thread's run carries from point to point.
struct TConversionRun {
  TModelCursors sourceCursors, destCursors;
  TRunNotes notes;
  // The comma separates the numbers of a source line: the source side's separators say so, or a
  // line before this one made it so (a line with a decimal point whose commas separated numbers).
  bool commaSeparates = false;
  std::vector<Extended> numbers;  // reading buffers, reused from point to point
  std::vector<bool> signs;
};

// One side of a prepared conversion.
struct TPreparedSide {
  const TEllipsoid* datum = nullptr;  // the side's datum object (borrowed; read only)
  int32_t datumNum = 0;
  int32_t zone = 0;
  int32_t currentZone = 0;  // the side's current zone (TGeoPointParams::CurrentZone)
  uint8_t cType = 0, cOrder = 0, zType = 0, fAngle = 0, XYUnits = 0, ZUnits = 0;
  TCharSet separators;  // as the run began; the comma a line makes a separator is the run's (TConversionRun)
  bool zoneFromPoint = false;
  // What the datum pair decided: the grid the side shifts through (its row's, or the national grid),
  // and the Helmert transformations (its row's, or the UCS-2000 set of the national route).
  std::string gridName;
  const TGeoGrid* grid = nullptr;
  const TGeoid* geoid = nullptr;
  THelmertTransform toWGS84, fromWGS84;
  std::shared_ptr<const TLocalTieModels> localTie, localRevTie;  // local mode's fits, all built
  // The area of use of the side's catalogue row (not given: none stated, nothing counted).
  TAreaOfUse area;
  // The accuracies the row states (metres; below 0: none): HelmertAccuracy and GridAccuracy.
  Extended helmertAccuracy = -1, gridAccuracy = -1;

  bool OrthometricHeights() const { return zType == htOrthometric && cType != ctGeocentric; }
  // The side's shift grid and Helmert set are the national route's (the older side of a UCS-2000
  // pair), not its row's.
  bool NationalRoute() const;
};

// A side whose coordinates go into the shift as WGS 84 coordinates: no Helmert set, no shift grid,
// and an ellipsoid other than WGS 84's.
bool TakenAsWGS84(const TPreparedSide& s);
// Both sides taken as WGS 84 on one ellipsoid: they convert exactly into each other.
bool SameTakenDatum(const TPreparedSide& a, const TPreparedSide& b);
// Both sides hold one Helmert set on one ellipsoid: there and back, the point stays where it was.
bool HelmertSetsCancel(const TPreparedSide& s, const TPreparedSide& d);

// A source point text by the side's rules (point_text.cpp): name and numbers into `point` (source,
// sourceDms, name, extraNumbers); false when the text holds no point. The comma rule reads and sets
// run.commaSeparates.
bool ReadSourcePointText(const TPreparedSide& side, std::string_view text, TConversionRun& run, TConvertedPoint& point);
// The result line of a converted point into point.text (point_text.cpp).
void FormatResultText(const TPreparedSide& dest, TConvertedPoint& point);

// A point's accuracy in its result line and cells: metres with kAccuracyDecimals decimals (to the
// micrometre: a grid's fields of a millionth of an arc-second stay whole), or kAccuracyUnknown.
inline constexpr int kAccuracyDecimals = 6;
inline constexpr std::string_view kAccuracyUnknown = "unknown";
std::string AccuracyFigure(bool known, Extended metres);
// The point's accuracy fields put into its result line before the remark (after the numbers when
// it has none): the horizontal figure and, for heights through a geoid, the vertical one, each two
// tabs apart and 13 characters wide as the numbers.
void InsertAccuracyFields(TConvertedPoint& point);

class TPreparedConversion {
 public:
  // The translator's conversion sides as they are now; pairRoute: apply the datum pair's rules (the
  // older side of a UCS-2000 pair through the national grid and the UCS-2000 set).
  TPreparedConversion(const TPointTranslator& translator, bool pairRoute);
  ~TPreparedConversion();
  TPreparedConversion(const TPreparedConversion&) = delete;
  TPreparedConversion& operator=(const TPreparedConversion&) = delete;

  const TPreparedSide& Source() const { return source_; }
  const TPreparedSide& Dest() const { return dest_; }
  // False when the pair needs the national grid and it did not load (its points are refused).
  bool PairReady() const { return pairReady_; }

  // A point line (name, numbers and remark) into `point`; `run` takes the
  // notes and the comma rule's state. `point` is reused by a file run.
  void ConvertText(std::string_view line, TConversionRun& run, TConvertedPoint& point) const;
  TConvertedPoint ConvertText(std::string_view line, TConversionRun& run) const;
  // Typed numbers (P3 latitude first in the side's units, or dmsP for a DMS side).
  TConvertedPoint ConvertPoint(const TGeoPoint& p, TConversionRun& run) const;
  // The same into a record the caller reuses from point to point; without withText no result line
  // is composed (a table writes the point's numbers into its own cells).
  void ConvertPoint(const TGeoPoint& p, TConversionRun& run, TConvertedPoint& point, bool withText) const;
  // Each point converted after this states its accuracy (TConvertedPoint::accuracy). Called once,
  // before the points of a run (its threads share the conversion).
  void EnableAccuracy();
  bool AccuracyEnabled() const { return plan_.enabled; }
  // Whether the points' heights go through a geoid (their accuracy has a vertical figure).
  bool HeightsThroughGeoid() const;
  // Whether a line's reading depends on the comma state a run carries into it.
  static bool DependsOnCommaState(std::string_view line) { return line.find(',') != std::string_view::npos; }

 private:
  struct TWork;  // one point's working points, in the chain
  void ConvertReading(TWork& w) const;
  void ConvertChain(TWork& w) const;
  bool DatumShiftCore(TWork& w) const;
  bool NeedsMissingModel(TWork& w) const;
  void NoteHelmertlessMeeting(TWork& w) const;
  void SourceHeightToEllipsoidal(TWork& w) const;
  void DestHeightToOrthometric(TWork& w) const;
  bool ShiftToWGS84(TWork& w) const;
  bool ShiftFromWGS84(TWork& w) const;
  void ApplyPlaneCorrection(const TPreparedSide& side, T3D& p, bool forward) const;
  void GeodeticToDestination(TWork& w) const;
  void DegreesFromGeodetic(TWork& w) const;
  void GridDestination(TWork& w) const;
  void ConvertGridSource(TWork& w) const;
  void ConvertGeocentricSource(TWork& w) const;
  void RefusePoint(TWork& w, uint8_t error) const;
  bool ReadText(std::string_view text, TConversionRun& run, TConvertedPoint& point) const;

  // What a point's accuracy is made of (translation/point_accuracy.cpp).
  struct TGridAccuracyPlan {
    bool fields = false;     // the grid states accuracies at its nodes: they count, at the point
    Extended stated = -1;    // else the row's GridAccuracy (below 0: none)
    Extended a = 0, e2 = 0;  // the ellipsoid the grid's arc-seconds are measured on
  };
  struct TAccuracyPlan {
    bool enabled = false;
    // The steps that do not depend on the point: the root sum of their squares so far.
    bool known = true;
    Extended sum = 0;
    TGridAccuracyPlan sourceGrid, destGrid;
    // A side whose Helmert set's stated accuracy counts: outside its row's area of use the set is
    // not stated to hold.
    bool sourceSetCounts = false, destSetCounts = false;
    bool vertical = false, verticalKnown = true;
    Extended verticalSum = 0;
  };
  // One point's sum, its steps added as the chain takes them.
  struct TAccuracySum {
    bool known = true;
    Extended sum = 0;
    bool verticalKnown = true;
  };
  // The side's grid at `p` (longitude first, radians; a point in the grid's source system), added
  // when `shifted` (the point was inside the grid), else the sum is not known.
  void AddGridAccuracy(const TGridAccuracyPlan& plan, const TGeoGrid& grid, const T3D& p, bool shifted,
                       TGridCursor& cursor, TAccuracySum& sum) const;
  // The projection of `datum` at geodetic longitude `longitude` in `zone`.
  static void AddProjectionAccuracy(const TEllipsoid& datum, Extended longitude, int zone, TAccuracySum& sum);
  // The point's figures from the plan and its own sum.
  void FinishAccuracy(const TAccuracySum& sum, bool outsideSourceArea, bool outsideDestArea,
                      TPointAccuracy& accuracy) const;

  TPreparedSide source_, dest_;
  bool pairReady_ = true;
  bool planeOnlyPair_ = false;  // a plane-only row outside a grid-to-grid pair: every point refused
  bool refusedDatum_ = false;
  TAccuracyPlan plan_;
};

}  // namespace pelorin
