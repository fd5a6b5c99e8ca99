// The models an estimation fits to common points and what a fit says about itself: the
// a-posteriori standard deviation of unit weight, the degrees of freedom, the standard deviation of
// every parameter, the largest correlation between two parameters, and each point's standardised
// residuals with the blunder test. The fits themselves are methods of the point translator
// (DefineEstimation, estimation.cpp and estimation_fit.cpp); this header holds what they return, so
// the command line, the reports and the results window read one record per fit.
//
// Statistics of a fit: every coordinate of a point that takes part is one observation of unit
// weight (geocentric X, Y, Z; or plane northing and easting, and the height when a vertical
// adjustment is fitted beside them). With the Jacobian A of the observations (the model linearised at
// the parameters found) and the residuals v:
//   sigma0^2 = v'v / (n - u), dof = n - u;  Cov(parameters) = sigma0^2 (A'A)^-1;
//   redundancy number of a coordinate r = 1 - (A (A'A)^-1 A')_ii;
//   w of a coordinate = v / (s * sqrt(r)), where s is sigma0 of the fit without the point itself:
//     s^2 = (v'v - v_p' Qvv_p^-1 v_p) / (dof - k), Qvv_p the point's k x k block of I - A (A'A)^-1 A'.
// Leaving the point out of s keeps a blunder from hiding itself by raising sigma0. A point
// switched off has its residual against the fit of the points that take part, and its w is that
// residual over sigma0 * sqrt(1 + (a (A'A)^-1 a')_ii), the standard deviation of a prediction.
// A point's w is the largest |w| of its coordinates; it is flagged above the critical value.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "units/records.h"

namespace pelorin {

// What an estimation fits. The plane models take plane points in metres (northing, easting) and
// fit the height beside them by the vertical model; Helmert and translation take geocentric points.
enum class TEstimationModel : uint8_t {
  Helmert,               // seven parameters: DX DY DZ, RX RY RZ (coordinate frame), scale
  Translation,           // DX DY DZ only
  Affine,                // six plane parameters (each axis its own rotation and scale)
  Similarity,            // two shifts, one rotation, one scale
  SimilarityFixedScale,  // two shifts and one rotation; scale 1
};

// The height part of a plane model.
enum class TVerticalModel : uint8_t {
  None,   // heights are not fitted and pass unchanged
  Shift,  // one height shift (the mean height difference)
  Plane,  // an inclined plane: the shift at the points' centroid and slopes to north and east
};

// The normal distribution's value for alpha = 0.1 %, two-sided.
inline constexpr Extended kDefaultCriticalValue = 3.29L;

struct TEstimationChoice {
  TEstimationModel model = TEstimationModel::Helmert;
  TVerticalModel vertical = TVerticalModel::Shift;  // read by the plane models only
  // A point whose w exceeds this is flagged.
  Extended criticalValue = kDefaultCriticalValue;
};

bool IsPlaneModel(TEstimationModel model);
// The fewest points a fit takes: Helmert 4, translation 1, affine 1 (fewer than 3 give its shift or
// similarity fallback), similarity 2; an inclined height plane needs 3.
int MinimumCommonPoints(const TEstimationChoice& choice);
// The fewest points that must stay on when points are switched off: as MinimumCommonPoints, but 3
// for the affine, so that a switched point never turns it into its fallback.
int MinimumPointsOn(const TEstimationChoice& choice);
// The model's word on the command line and in the JSON output: helmert, translation, affine,
// similarity, similarity-fixed-scale.
const char* EstimationModelWord(TEstimationModel model);
const char* VerticalModelWord(TVerticalModel model);  // none, shift, plane

enum class TParameterUnit : uint8_t { Metre, ArcSecond, Ppm };
// "m", "arcsec", "ppm": the words of the JSON output and of the English report.
const char* ParameterUnitWord(TParameterUnit unit);

inline constexpr Extended kNotDetermined = std::numeric_limits<Extended>::quiet_NaN();

struct TFitParameter {
  std::string name;  // DX DY DZ RX RY RZ Scale; DN DE Rotation(X, Y) Scale(X, Y); DH SlopeN SlopeE
  TParameterUnit unit = TParameterUnit::Metre;
  Extended value = 0;               // in unit (a scale as its difference from 1)
  Extended sigma = kNotDetermined;  // NaN without degrees of freedom
};

struct TFitPoint {
  int row = 0;  // store number, 1 … PointsCount
  bool used = true;
  int coordinates = 3;  // residual components: 3 (X Y Z, or N E H), 2 without heights
  // As the reports print them: Helmert and translation estimated minus destination (DX DY DZ), the
  // plane models destination minus estimated (DN DE DH).
  std::array<Extended, 3> residual{};
  // Redundancy numbers of a used point's coordinates (0 … 1); NaN for a point switched off.
  std::array<Extended, 3> redundancy{kNotDetermined, kNotDetermined, kNotDetermined};
  // Standardised residuals; NaN where the fit leaves nothing to test.
  std::array<Extended, 3> w{kNotDetermined, kNotDetermined, kNotDetermined};
  Extended wPoint = kNotDetermined;  // the largest |w|
  bool flagged = false;              // wPoint above the critical value
};

struct TEstimationFit {
  bool fitted = false;  // the parameters below belong to the last fit that succeeded
  TEstimationChoice choice;
  int usedPoints = 0, offPoints = 0;
  // dof: observations minus unknowns; 0 when the points do not determine the parameters.
  int observations = 0, unknowns = 0, dof = 0;
  Extended sigma0 = kNotDetermined;  // metres; NaN without degrees of freedom
  std::vector<TFitParameter> parameters;
  // The largest |correlation| between two parameters and their indices in `parameters`; NaN and -1
  // without degrees of freedom or with a single parameter.
  Extended maxCorrelation = kNotDetermined;
  int correlatedA = -1, correlatedB = -1;
  std::vector<TFitPoint> points;  // store order: points[i - 1] is point i
  int blunder = 0;                // store number of the probable blunder (used, flagged, largest w); 0: none
};

// The vertical model's inclined plane (translator field HeightPlane): the height correction at a
// plane point is AddZ + slopeN * (N - originN) + slopeE * (E - originE), slopes in metres per metre,
// N and E as the fit takes them (the easting without its zone millions).
struct THeightPlane {
  Extended slopeN = 0, slopeE = 0;
  Extended originN = 0, originE = 0;
};

}  // namespace pelorin
