// What the estimation results say and how a run reads its points, shared by the results window, its
// report file and the command line: the Helmert table (the "Helmert=" line, the residual rows and the
// RMS rows) and the report built from it, the affine report, the run's messages and plane sides.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "translation/estimation_fit.h"

#include "geodesy/catalogue.h"
#include "units/records.h"

namespace pelorin {

class TPointTranslator;
struct TGeoPointParams;

// The closing lines of a report, after the lines of its model (which keep their places, the first
// line first): an empty line, then the model, the datum of each side with how its points were read,
// where the points came from (the two point files; the file of pairs `pairsFile`; or, for a store
// read from a list without a file name, the points pasted in the window) and the date (YYYY-MM-DD).
// In the current interface language.
std::vector<std::string> EstimationReportOrigin(const TPointTranslator& t, TEstimationModel model,
                                                const std::string& pairsFile, const std::string& date);
// Today's local date, YYYY-MM-DD.
std::string ReportDate();
// How an estimation reads a side's points, in words: "grid, north-east, metres, heights in metres".
std::string SideReadingText(const TGeoPointParams& reading);

// "Helmert=DX DY DZ RX RY RZ Scale": metres with 4 decimals, arc-seconds and ppm with 7.
std::string HelmertLine(const THelmertCoeffs& coeffs);

// Residual statistics of the Helmert results: counts and RMS per axis over used, excluded and all
// points (an RMS is zero when its set is empty).
struct THelmertResiduals {
  int onCount = 0, offCount = 0;
  T3D rmsOn, rmsOff, rmsAll;
};
THelmertResiduals HelmertResiduals(const TPointTranslator& t);

// One row of the residual table: name (or RMS label), DX, DY, DZ (10 characters, 3 decimals, point
// as separator) and the On/Off text; cells without a value are empty.
using THelmertRow = std::array<std::string, 5>;

// The residual table as the results window shows it, in the current interface language.
struct THelmertTable {
  THelmertRow header;               // "Point", "   DX, m", ..., "  On/Off"
  std::vector<THelmertRow> points;  // store order: points[i - 1] is point i
  THelmertRow rmsOn, rmsOff, rmsAll;
  THelmertResiduals stats;
};
THelmertTable HelmertTable(const TPointTranslator& t);

// The On/Off cell text of a point.
std::string HelmertOnOffText(bool on);

// The report lines of the Helmert results (translated texts; numbers with a point). helmertLine is
// the line as shown (the window keeps the last successful one).
std::vector<std::string> HelmertReportLines(const std::string& helmertLine, const THelmertTable& table);
std::vector<std::string> HelmertReportLines(const TPointTranslator& t);

// Rotation and scale keys derived from the affine parameters, degrees and plain factors.
struct TAffineKeys {
  Extended rotationX = 0, rotationY = 0, scaleX = 1, scaleY = 1;
};
TAffineKeys AffineKeys(const TParamTrans2D& p);

std::vector<std::string> AffineReportLines(const TPointTranslator& t);

// Messages of an estimation run, shared by the window and the command line.
namespace estimation_texts {
inline constexpr const char* kFile = "File ~Файл ~~Файл ";
inline constexpr const char* kNotFound = " not found~ не найден~~ не знайдено";
inline constexpr const char* kFromBuffer = "Points from buffer. ~Точки из буфера. ~Точки з буферу. ";
// After the file's or the buffer's words, then the count.
inline constexpr const char* kNoZonePoints =
    " Points without a zone (none in the easting's millions, none given for the side), refused: ~"
    " Точки без зоны (её нет ни в миллионах ординаты, ни в настройках стороны), отклонено: ~~"
    " Точки без зони (її немає ні в мільйонах ординати, ні в налаштуваннях сторони), відхилено: ";
inline constexpr const char* kTooFewForHelmert = "Points count < 4~Количество точек < 4~~Кількість точок < 4";
inline constexpr const char* kNoAffinePoints = "Points count = 0~Количество точек = 0~~Кількість точок = 0";
inline constexpr const char* kCannotDefine =
    "Cannot define Helmert coefficients~Коэффициенты Хельмерта не определены~~Коефіцієнти Гельмерта не визначені";
// A translation or a plane model the points cannot determine.
inline constexpr const char* kModelNotDetermined =
    "The points do not determine the model (identical points, or points along one line)~Точки не определяют "
    "модель (совпадающие точки или точки на одной линии)~~Точки не визначають модель (однакові точки або точки на "
    "одній лінії)";
}  // namespace estimation_texts

// "<prefix>. Points count: N Errors count: E. Continue?" in the current interface language.
std::string ContinueDespiteErrorsQuestion(const std::string& prefix, int32_t points, int32_t errors);
// "<prefix>. Points without a zone (…), refused: N" in the current interface language; empty when
// none was refused for want of a zone.
std::string NoZonePointsText(const std::string& prefix, int32_t refused);

// --- The statistics of a fit (TPointTranslator::Fit), shared by every model's report -----------

struct TEstimationChoice;

// The model's name in the current interface language, with its vertical part for a plane model.
std::string EstimationModelTitle(const TEstimationChoice& choice);

// A parameter's unit as the reports and the results window print it (translated): m, arcsec, ppm.
std::string ParameterUnitText(TParameterUnit unit);
// Sigma0 with its unit ("0.0123 m"), or "-" when the fit has no degrees of freedom.
std::string Sigma0Text(const TEstimationFit& fit);
// The two parameters that correlate most and their correlation ("RX, RY 0.8712"), or "-".
std::string LargestCorrelationText(const TEstimationFit& fit);
// What the blunder test says of the fit in the translator: "Probable blunder: NAME (w = 5.87)", or
// that no point in use exceeds the critical value, or that too few degrees of freedom are left to
// test the points (translated).
std::string BlunderVerdictText(const TPointTranslator& t);

// The lines every report ends with: the model, the points used and switched off, sigma0 and the
// degrees of freedom, each parameter with its standard deviation and unit, the largest correlation,
// the catalogue keys of a plane model in full precision, and the blunder test: each point's
// residuals, w per coordinate and as one figure, On/Off and flag, then the probable blunder.
std::vector<std::string> EstimationFitLines(const TPointTranslator& t);

// The catalogue keys that apply a plane model's fit (affine, similarity, vertical adjustment):
// AffTransN, AffTransE, AffTransH (when heights are fitted), the rotation and scale keys, and the
// inclined height plane's AffSlopeN, AffSlopeE (ppm), AffSlopeOriginN, AffSlopeOriginE; digits
// enough to reproduce the fitted points to well below 0.1 mm.
std::vector<std::string> PlaneCatalogueKeyLines(const TPointTranslator& t, const TEstimationChoice& choice);

// The fit for scripts, one JSON object: {"model", "sigma0", "dof", "parameters": {NAME: {"value",
// "sigma", "unit"}}, "points": [{"name", "used", "residual": [...], "w", "flagged"}], "blunder"};
// numbers with 17 significant digits, null where the fit leaves a value undetermined.
std::string EstimationFitJson(const TPointTranslator& t);

}  // namespace pelorin
