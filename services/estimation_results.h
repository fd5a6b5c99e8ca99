// What the estimation results window shows of an estimation, for either model: the parameters as the
// report writes them, each with its unit, and the residual table with every residual as north, east
// and up. The checks of a run's sides and points before an estimation, and the words of a failed
// one, are here too, so the window and the command line say the same.
#pragma once

#include <string>
#include <vector>

#include "services/estimation_report.h"
#include "units/records.h"

namespace pelorin {

class TPointTranslator;

// One estimated parameter: its name, its value as the report writes it (the same decimals) and its
// unit (translated; empty for a plain factor).
struct TEstimatedParameter {
  std::string name, value, unit;
};
// The seven parameters of a "Helmert=" line as HelmertLine writes it; none when the text is no such line.
std::vector<TEstimatedParameter> HelmertParameters(const std::string& helmertLine);
// The affine keys as the affine report writes them: shifts in metres, rotations in degrees, scales.
std::vector<TEstimatedParameter> AffineParameters(const TPointTranslator& t);
// The report's "AffTransN=…" lines, which go into a catalogue row as they stand.
std::vector<std::string> AffineCatalogueLines(const TPointTranslator& t);

// A point's residual in its own horizon, metres.
struct TLocalResidual {
  Extended north = 0, east = 0, up = 0;
};
// Element i - 1 is point i. Helmert: hrPoints (estimated minus destination, geocentric) turned into
// the north, east and up of the point's source position on the source side's ellipsoid (WGS 84
// when the side has none). The plane models: arPoints (destination minus estimated: northing,
// easting) and the height left by the vertical model (PlaneHeightResidual).
std::vector<TLocalResidual> LocalResiduals(const TPointTranslator& t, TEstimationModel model);

// The residual table of the results window: "Point", "North, m", "East, m", "Up, m", "On/Off"
// headers (translated), a row per point and the RMS rows over the points switched on, off and all,
// in the cells HelmertTable uses (10 characters, 3 decimals); stats hold the RMS as north (X),
// east (Y) and up (Z).
THelmertTable LocalResidualTable(const TPointTranslator& t, TEstimationModel model);
// The fewest points a model keeps switched on in the results window.
int MinimumPointsOn(TEstimationModel model);
// Why a store of common points is too small for the model (translated): "Points count < 4" for
// Helmert, "Points count = 0" for an affine without an inclined height plane, else "Points count
// < N" with the model's fewest points.
std::string TooFewPointsText(const TEstimationChoice& choice);

// Why the sides cannot be read for an affine estimation as they are set (translated), or empty. The
// affine estimation reads plane coordinates in metres, north before east, and heights in metres:
// each side set otherwise is named with what it says. `pastedPairs`: the points are pairs written
// as the source side says, so only that side counts.
std::string AffineSidesFault(const TPointTranslator& t, bool pastedPairs);
// Why the points of a Helmert run cannot be what the sides say they are (translated), or empty: a
// point that lies more than 100 km from its ellipsoid's surface (numbers no point on the earth has
// in the coordinates its side reads), or sides on which not one pair of points lies the same
// distance apart to 1 % (the two sides read their files differently: no datum pair scales
// distances by a hundredth, and a blunder leaves the pairs of the other points alike). The message
// names the side and how it reads its points. Points switched on only.
std::string HelmertPointsFault(const TPointTranslator& t);
// "Helmert coefficients not defined: <why>" for a DefineHelmertCoeffs code other than 0.
std::string HelmertFailureText(int code);

}  // namespace pelorin
