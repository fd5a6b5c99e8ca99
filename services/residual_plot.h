// The residual plot of an estimation: every common point on a plan of the source side, its
// horizontal residual drawn as an arrow, its height residual as a coloured mark, the points switched
// off drawn apart. The geometry is computed here once; the results window paints it and the command
// line writes it as SVG (ResidualPlotSvg), so both show the same picture.
//
// Plot units are metres on the plan: x east, y north (north up). Arrows are the residuals as the
// results list them (Helmert: estimated minus destination, turned from geocentric DX DY DZ into
// east, north and up at the point; affine: destination minus estimated, as the affine report prints
// them), multiplied by arrowScale. A point the blunder test flags (its w above the critical value)
// is marked with a ring round it.
#pragma once

#include <string>
#include <vector>

#include "translation/estimation_fit.h"
#include "units/records.h"

namespace pelorin {

class TPointTranslator;

// One common point as the plot takes it: plan position and residual in metres.
struct TResidualPlotInput {
  std::string name;
  int row = 0;              // store number, 1 … PointsCount (the results table's point row)
  Extended x = 0, y = 0;    // plan position: east, north
  Extended dx = 0, dy = 0;  // horizontal residual: east, north
  Extended dz = 0;          // height residual
  bool on = true;           // takes part in the estimation
  bool flagged = false;     // its w exceeds the blunder test's critical value
};

// The diverging colour scale of the height residuals: class -3 … 3, blue below zero, red above,
// near white for a residual that rounds to 0.000 m.
inline constexpr int kHeightClasses = 3;
const char* HeightClassColour(int heightClass);

struct TResidualPlotPoint {
  std::string name;
  int row = 0;
  Extended x = 0, y = 0;            // plan position, plot units
  Extended arrowX = 0, arrowY = 0;  // arrow end: position + residual * arrowScale
  bool clipped = false;             // a switched-off point's arrow cut to 2 x the longest arrow
  Extended dz = 0;                  // height residual, metres
  int heightClass = 0;              // -3 … 3 (HeightClassColour)
  bool on = true;
  bool flagged = false;  // drawn with a ring: its w exceeds criticalValue
};

struct TResidualPlot {
  // Extent in plot units: every position and arrow end, with a margin.
  Extended minX = 0, minY = 0, maxX = 1, maxY = 1;
  Extended arrowScale = 1;  // plot units per metre of residual
  // Scale bar: a round residual (1, 2 or 5 x 10^k metres, the largest not above the longest
  // horizontal residual) and its length in plot units.
  Extended scaleBarResidual = 0;  // metres
  Extended scaleBarLength = 0;    // plot units
  Extended scaleBarNumber = 0;    // in scaleBarUnit
  int scaleBarDecimals = 0;
  std::string scaleBarUnit;   // "mm", "cm" or "m", translated
  std::string scaleBarLabel;  // "5 mm" (a point as separator)
  // Height scale: the largest height residual of the points switched on, rounded up to 1, 2 or 5 x
  // 10^k metres and never below 1 mm; classes are thirds of it.
  Extended heightLimit = 0;        // metres
  Extended heightLimitNumber = 0;  // heightLimit in heightLimitUnit
  int heightLimitDecimals = 0;
  std::string heightLimitUnit;                     // "mm", "cm" or "m", translated
  std::string heightLimitText;                     // "2 cm" (a point as separator)
  std::string heightLabel;                         // "±2 cm"
  bool geographicPositions = false;                // positions projected from latitude and longitude
  Extended criticalValue = kDefaultCriticalValue;  // the w above which a point is flagged
  std::vector<TResidualPlotPoint> points;
};

// The geometry of a set of points. The scale is taken from the points switched on (all points when
// none is): the longest arrow is 1/6 of the larger side of their positions' box (1 m when the box is
// a point). A switched-off point's arrow longer than twice that is cut and marked clipped.
// `criticalValue` is the blunder test's, for the legend of the flagged points.
TResidualPlot ResidualPlotGeometry(const std::vector<TResidualPlotInput>& points,
                                   Extended criticalValue = kDefaultCriticalValue);

// The Helmert estimation's points: a grid source at its grid position in the source datum's
// projection (in the datum's zone, or that of the points' mean longitude when the eastings carry
// the zone or the datum has none; residuals turned by the meridian convergence); a geographic or geocentric source projected by a local
// equirectangular projection about the points' mean latitude and longitude. Residuals hrPoints (the
// translation's too). A point is flagged as the translator's last fit (Fit) flags it.
std::vector<TResidualPlotInput> HelmertPlotInput(const TPointTranslator& t);
// The plane models' points (affine, similarity): plane positions (the easting without its zone
// millions, as the fit takes it), residuals arPoints and the height residual left by the vertical
// model (PlaneHeightResidual); a point whose pSynchro is clear is switched off, and a point is
// flagged as the last fit flags it.
std::vector<TResidualPlotInput> AffinePlotInput(const TPointTranslator& t);
// The plot of the translator's last estimation of `model`: the points as above (geocentric models
// on the source side's plan, plane models on their plane), with the fit's critical value.
TResidualPlot EstimationPlot(const TPointTranslator& t, TEstimationModel model);

// Viewport mapping of a plot: equal scale on both axes, north up, the extent centred in the
// rectangle (left, top, width, height) of view units.
struct TPlotFrame {
  double scale = 1, left = 0, top = 0;  // view units per plot unit, the extent's top-left corner
  Extended minX = 0, maxY = 0;
  double ViewX(Extended x) const { return left + static_cast<double>(x - minX) * scale; }
  double ViewY(Extended y) const { return top + static_cast<double>(maxY - y) * scale; }
};
TPlotFrame PlotFrame(const TResidualPlot& plot, double left, double top, double width, double height);

// The smallest 1, 2 or 5 x 10^k metres not below `metres`, and never below 1 mm: the height scale.
Extended HeightScaleLimit(Extended metres);

// Where the names go, in view units (y down).
struct TViewRect {
  double left = 0, top = 0, width = 0, height = 0;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
};
struct TLabelSize {
  double width = 0, height = 0;
};
// The rectangle of each point's name (plot.points' order; sizes[i] is that name's size), beside its
// point and clear of the other names, of every point (a circle of pointRadius) and of every arrow,
// inside `bounds`, wherever the plan has room. The places tried: eight round the point (the side
// away from its arrow first), then the same eight farther out; points switched on are placed
// first. A name with no free place takes the place it overlaps least.
std::vector<TViewRect> PlaceLabels(const TResidualPlot& plot, const TPlotFrame& frame,
                                   const std::vector<TLabelSize>& sizes, double pointRadius, const TViewRect& bounds);
// Whether the segment from (x1, y1) to (x2, y2) passes through the rectangle.
bool SegmentCrosses(const TViewRect& r, double x1, double y1, double x2, double y2);

// The plot as a standalone SVG document (UTF-8, CR LF lines): a title, one <line class="arrow">
// per point, a circle per point (class "point" or "point off"), a <circle class="flag"> round each
// flagged point, the name beside it, the scale bar, the samples of a switched-off and a flagged
// point (when the plot has such) and the height legend. Names are escaped.
std::string ResidualPlotSvg(const TResidualPlot& plot, const std::string& title);
// Written whole through the atomic writer; false when the file could not be written.
bool WriteResidualPlotSvg(const std::string& path, const TResidualPlot& plot, const std::string& title);

// The legend of the flagged points: "Flagged: w above 3.29" (a point as separator).
std::string FlaggedLegendText(Extended criticalValue);

// Titles of the plots in the current interface language.
std::string HelmertPlotTitle();
std::string AffinePlotTitle();
// The title of a model's plot: Helmert, translation, affine or similarity residuals.
std::string EstimationPlotTitle(TEstimationModel model);

}  // namespace pelorin
