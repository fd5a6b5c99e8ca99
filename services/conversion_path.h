// The path a conversion takes between its two sides, said before a run (convert --explain, the
// Result data tab) and after it (the closing notes): each step in the chain's order, with its
// source and its stated accuracy, and an accuracy for the whole path.
//
// Steps: the source plane correction and inverse projection (or geocentric to geodetic), the
// source geoid, the source shift grid, the source Helmert set to WGS 84, the destination Helmert
// set from WGS 84, the destination grid and geoid, the destination projection and plane
// correction. A projection or a geocentric conversion is exact (a transverse Mercator's series
// hold a millimetre up to kSeriesReachDegrees from the central meridian; points beyond are counted
// by the run). A Helmert set states its accuracy in its row's HelmertAccuracy key, a grid in
// GridAccuracy, a geoid in the Accuracy key of its Geoids.ini section; a plane correction states
// none. The same set there and back (both sides on one datum) cancels and adds nothing. The
// accuracy of the path is the root sum of squares of the stated ones, unknown when a step that
// is not exact states none.
#pragma once

#include <string>
#include <vector>

#include "units/records.h"

namespace pelorin {

class TPointTranslator;

// What a step says of its accuracy.
enum class TStepAccuracy {
  Exact,    // a conversion by formulas: adds nothing
  Stated,   // the accuracy in metres its source states
  Unknown,  // a transformation whose source states none
  Cancels,  // the same set there and back: adds nothing
};

struct TPathStep {
  std::string what;    // "Helmert set of SK-42 Gauss-Kruger 6 to WGS 84" (translated)
  std::string source;  // "EPSG:15865 Pulkovo 1942 to WGS 84 (16)"; empty when the step has none to name
  TStepAccuracy kind = TStepAccuracy::Exact;
  Extended accuracy = 0;  // metres, for Stated
  std::string remark;     // how an exact step holds ("series within 0.1 mm up to 70° …"); may be empty
};

struct TConversionPath {
  std::string from, to;  // the sides' rows as "NAME (row N)"
  std::vector<TPathStep> steps;
  bool accuracyKnown = true;
  Extended accuracy = 0;  // metres: the root sum of squares of the stated accuracies
};

// The path of the translator's conversion sides as they are now, with the datum pair's route that
// a run takes (PrepareDatumPair: the older side of a UCS-2000 pair through the national grid).
// Nothing is loaded for it, and nothing is said through the message sink: the window asks for the
// path whenever a side changes.
TConversionPath ConversionPathOf(const TPointTranslator& translator);

// "accuracy 4.5 m", "accuracy unknown", "exact", "cancels the set there" (translated).
std::string StepAccuracyText(const TPathStep& step);
// The whole path's accuracy: "accuracy of the path 4.61 m" or "accuracy of the path unknown".
std::string PathAccuracyText(const TConversionPath& path);

// The path as convert --explain prints it: a line naming both sides, one line per step
// ("2. Helmert set of … to WGS 84: EPSG:15865 …, accuracy 4.5 m") and the accuracy of the path.
std::vector<std::string> ConversionPathLines(const TConversionPath& path);
// The path in one line, as the closing notes give it: "Path from A (row 1) to B (row 2): step;
// step; …; accuracy of the path …" (the steps without their remarks).
std::string ConversionPathLine(const TConversionPath& path);

}  // namespace pelorin
