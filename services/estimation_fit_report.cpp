// The statistics of an estimation fit as the reports print them (the lines every report ends with)
// and as the command line's --json gives them to scripts; declared in services/estimation_report.h.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geodesy/catalogue_keys.h"
#include "services/estimation_report.h"
#include "support/languages.h"
#include "support/number_format.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

// Stands wherever a statistic is NaN or cannot be named.
const char* const kNotDeterminedText = "-";

// Characters, not bytes, so that Cyrillic names line up.
size_t TextWidth(const std::string& s) {
  size_t n = 0;
  // Skips UTF-8 continuation bytes, which have the form 10xxxxxx, and so counts one for each code
  // point: "Точка" is 10 bytes long but 5 wide.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string PadRight(const std::string& s, size_t width) {
  const size_t w = TextWidth(s);
  // Nothing is cut. A text that fills or overruns the column still gets one space, so it does not
  // run into the next column. The test also keeps the unsigned subtraction from wrapping.
  return w >= width ? s + " " : s + std::string(width - w, ' ');
}

std::string PadLeft(const std::string& s, size_t width) {
  const size_t w = TextWidth(s);
  // Unlike PadRight, adds no space when the text is too long; the callers put separators between
  // the columns themselves.
  return w >= width ? s : std::string(width - w, ' ') + s;
}

std::string NumberOrDash(Extended v, int width, int decimals) {
  // The dash takes the last place of the column, where a number's last digit would stand: for
  // width 7, six spaces and the dash.
  if (std::isnan(v)) return std::string(width > 1 ? static_cast<size_t>(width - 1) : 0, ' ') + kNotDeterminedText;
  return FormatFixedWidth(v, width, decimals);
}

}  // namespace

std::string ParameterUnitText(TParameterUnit unit) {
  switch (unit) {
    case TParameterUnit::Metre: return TranslateText("m~м~~м");
    case TParameterUnit::ArcSecond: return TranslateText("arcsec~угл. с~~кут. с");
    case TParameterUnit::Ppm: return TranslateText("ppm~ppm~~ppm");
  }
  return {};
}

namespace {

// Models are either plane or geocentric, so a new plane model must be known to IsPlaneModel or it
// will be labelled with X, Y and Z here.
bool GeocentricModel(TEstimationModel model) { return !IsPlaneModel(model); }

// A zero is written without its sign.
std::string JsonNumber(Extended v) { return std::isfinite(v) ? FormatSignificant(v == 0 ? 0 : v, 17) : "null"; }

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned char: as signed values the bytes of Cyrillic letters would be negative, fall
  // under the 0x20 test and be escaped wrongly. They pass through unchanged as UTF-8.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string EstimationModelTitle(const TEstimationChoice& choice) {
  std::string title;
  // The two geocentric models return at once, because the vertical model is not part of them. The
  // plane models break out with a title that the second switch completes.
  switch (choice.model) {
    case TEstimationModel::Helmert:
      return TranslateText(
          "7-parameter Helmert (coordinate frame) on geocentric points~Гельмерт, 7 параметров (поворот системы "
          "координат), по геоцентрическим точкам~~Гельмерт, 7 параметрів (поворот системи координат), за "
          "геоцентричними точками");
    case TEstimationModel::Translation:
      return TranslateText(
          "Translation: three shifts on geocentric points~Сдвиг: три смещения по геоцентрическим точкам~~Зсув: три "
          "зміщення за геоцентричними точками");
    case TEstimationModel::Affine:
      title = TranslateText(
          "Affine plane transformation (each axis its own rotation and scale)~Аффинное преобразование плоскости (у "
          "каждой оси свой поворот и масштаб)~~Афінне перетворення площини (у кожної осі свій поворот і масштаб)");
      break;
    case TEstimationModel::Similarity:
      title = TranslateText(
          "2-D similarity (two shifts, rotation, scale)~Плоское подобие (два смещения, поворот, масштаб)~~Плоска "
          "подібність (два зміщення, поворот, масштаб)");
      break;
    case TEstimationModel::SimilarityFixedScale:
      title = TranslateText(
          "2-D similarity with scale 1 (two shifts, rotation)~Плоское подобие с масштабом 1 (два смещения, "
          "поворот)~~Плоска подібність з масштабом 1 (два зміщення, поворот)");
      break;
  }
  switch (choice.vertical) {
    case TVerticalModel::None:
      return title + TranslateText(", heights not fitted~, высоты не уравниваются~~, висоти не врівноважуються");
    case TVerticalModel::Shift: return title + TranslateText(", height shift~, сдвиг высот~~, зсув висот");
    case TVerticalModel::Plane:
      return title +
             TranslateText(", inclined height plane (shift at the centroid, slopes to north and east)~, наклонная "
                           "плоскость высот (сдвиг в центре тяжести, уклоны на север и восток)~~, похила площина висот "
                           "(зсув у центрі ваги, ухили на північ і схід)");
  }
  return title;
}

// Writes the current transformation as lines for a catalogue row, leaving out keys that the chosen
// model does not determine. The values come from the translator, not from the fit's parameter
// list.
std::vector<std::string> PlaneCatalogueKeyLines(const TPointTranslator& t, const TEstimationChoice& choice) {
  std::vector<std::string> lines;
  const TAffineKeys k = AffineKeys(t.AffTrans);
  lines.push_back(CatalogueKeyLine(TCatalogueKey::AffTransN, FormatFixed(t.AffTrans.X0, 6)));
  lines.push_back(CatalogueKeyLine(TCatalogueKey::AffTransE, FormatFixed(t.AffTrans.Y0, 6)));
  // Holds for Shift and Plane alike; the plane's slopes are added at the end.
  if (choice.vertical != TVerticalModel::None)
    lines.push_back(CatalogueKeyLine(TCatalogueKey::AffTransH, FormatFixed(t.AddZ, 6)));
  switch (choice.model) {
    case TEstimationModel::Similarity:
      // In a similarity both axes share one rotation and one scale, so the X values stand for
      // both.
      lines.push_back(CatalogueKeyLine(TCatalogueKey::AffRotation, FormatFixed(k.rotationX, 16)));
      lines.push_back(CatalogueKeyLine(TCatalogueKey::AffScale, FormatFixed(k.scaleX, 16)));
      break;
    case TEstimationModel::SimilarityFixedScale:
      // The scale is held at 1 and not estimated, so no scale key is written.
      lines.push_back(CatalogueKeyLine(TCatalogueKey::AffRotation, FormatFixed(k.rotationX, 16)));
      break;
    // The affine model: each axis has its own rotation and scale, so four keys are needed.
    default:
      lines.push_back(CatalogueKeyLine(TCatalogueKey::AffRotationX, FormatFixed(k.rotationX, 16)));
      lines.push_back(CatalogueKeyLine(TCatalogueKey::AffRotationY, FormatFixed(k.rotationY, 16)));
      lines.push_back(CatalogueKeyLine(TCatalogueKey::AffScaleX, FormatFixed(k.scaleX, 16)));
      lines.push_back(CatalogueKeyLine(TCatalogueKey::AffScaleY, FormatFixed(k.scaleY, 16)));
      break;
  }
  if (choice.vertical == TVerticalModel::Plane) {
    // Slopes are written in millionths: 0.000012 becomes 12.000000000. The origin follows in its
    // own two keys, since a slope gives a height only from a known point.
    lines.push_back(CatalogueKeyLine(TCatalogueKey::AffSlopeN, FormatFixed(t.HeightPlane.slopeN * 1e6L, 9)));
    lines.push_back(CatalogueKeyLine(TCatalogueKey::AffSlopeE, FormatFixed(t.HeightPlane.slopeE * 1e6L, 9)));
    lines.push_back(CatalogueKeyLine(TCatalogueKey::AffSlopeOriginN, FormatFixed(t.HeightPlane.originN, 6)));
    lines.push_back(CatalogueKeyLine(TCatalogueKey::AffSlopeOriginE, FormatFixed(t.HeightPlane.originE, 6)));
  }
  return lines;
}

// Gives an empty list when nothing has been fitted, so a report can append the result without
// asking first. All numbers are read from `t.Fit`, except the catalogue keys and the point names.
std::vector<std::string> EstimationFitLines(const TPointTranslator& t) {
  const TEstimationFit& fit = t.Fit;
  std::vector<std::string> lines;
  if (!fit.fitted) return lines;
  // The model stands in the lines before these (EstimationReportOrigin).
  lines.push_back("");
  // Grows to " (A, B)" with the names of the points switched off, and stays empty when all are in
  // use, so no empty brackets appear.
  std::string off;
  for (const TFitPoint& p : fit.points)
    if (!p.used) off += (off.empty() ? " (" : ", ") + t.pNames[static_cast<size_t>(p.row)];
  if (!off.empty()) off += ")";
  lines.push_back(TranslateText("Points used: ~Точек использовано: ~~Точок використано: ") +
                  std::to_string(fit.usedPoints) + TranslateText(", switched off: ~, выключено: ~~, вимкнено: ") +
                  std::to_string(fit.offPoints) + off);
  lines.push_back(TranslateText("Sigma0 (a posteriori standard deviation of unit weight): ~Sigma0 (СКО единицы веса "
                                "a posteriori): ~~Sigma0 (СКВ одиниці ваги a posteriori): ") +
                  Sigma0Text(fit) + TranslateText(", degrees of freedom: ~, степеней свободы: ~~, ступенів свободи: ") +
                  std::to_string(fit.dof));
  // The widths 12, 16 and 12 must match those of the parameter rows below, or the headings stand
  // beside their columns.
  lines.push_back(PadRight(TranslateText("Parameter~Параметр~~Параметр"), 12) +
                  PadLeft(TranslateText("Value~Значение~~Значення"), 16) + "  " +
                  PadLeft(TranslateText("Sigma~СКО~~СКВ"), 12) + "  " + TranslateText("Unit~Единица~~Одиниця"));
  for (const TFitParameter& p : fit.parameters)
    lines.push_back(PadRight(p.name, 12) + FormatFixedWidth(p.value, 16, 4) + "  " + NumberOrDash(p.sigma, 12, 4) +
                    "  " + ParameterUnitText(p.unit));
  lines.push_back(TranslateText("Largest correlation: ~Наибольшая корреляция: ~~Найбільша кореляція: ") +
                  LargestCorrelationText(fit));
  // Geocentric models have no plane keys, so the block is left out for them.
  if (IsPlaneModel(fit.choice.model)) {
    lines.push_back(TranslateText("Catalogue keys:~Ключи каталога:~~Ключі каталогу:"));
    for (const std::string& line : PlaneCatalogueKeyLines(t, fit.choice)) lines.push_back(line);
  }

  lines.push_back(TranslateText("Blunder test: a point whose w exceeds ~Поиск грубых ошибок: точка с w больше ~~Пошук "
                                "грубих помилок: точку з w більше ") +
                  FormatFixed(fit.choice.criticalValue, 2) +
                  TranslateText(" is flagged (*)~ отмечена (*)~~ позначено (*)"));
  // The column starts at the width of its heading and grows to the longest name, counted in
  // characters; one more place then keeps it apart from the numbers.
  size_t nameWidth = TextWidth(TranslateText("Point~Точка~~Точка"));
  for (const TFitPoint& p : fit.points)
    nameWidth = std::max(nameWidth, TextWidth(t.pNames[static_cast<size_t>(p.row)]));
  ++nameWidth;
  const bool geocentric = GeocentricModel(fit.choice.model);
  // The number of coordinates comes from the first point. Without points it follows from the
  // model: 3 for geocentric, 2 for a plane without heights, 3 with them. All rows are printed with
  // this one count.
  const int k = fit.points.empty() ? (geocentric                                    ? 3
                                      : fit.choice.vertical == TVerticalModel::None ? 2
                                                                                    : 3)
                                   : fit.points.front().coordinates;
  const char* const axes = geocentric ? "XYZ" : "NEH";
  std::string header = PadRight(TranslateText("Point~Точка~~Точка"), nameWidth);
  // Each heading is 10 characters wide ("     DX, m"), the width of the residuals below. The w
  // headings take 7 and r takes 6 in the same way, so a change of width must be made in both
  // places.
  for (int c = 0; c < k; ++c)
    header += std::string(geocentric ? "     D" : "     D") + axes[c] + ", " + ParameterUnitText(TParameterUnit::Metre);
  for (int c = 0; c < k; ++c) header += std::string("     w") + axes[c];
  header += "      w     r  " + TranslateText("On/Off~Вкл/Искл~~Вкл/Викл");
  lines.push_back(header);
  for (const TFitPoint& p : fit.points) {
    std::string row = PadRight(t.pNames[static_cast<size_t>(p.row)], nameWidth);
    // Summed over the coordinates and printed as their mean: 0.6, 0.7 and 0.8 are shown as 0.70.
    Extended redundancy = 0;
    for (int c = 0; c < k; ++c) {
      row += FormatFixedWidth(p.residual[static_cast<size_t>(c)], 10, 3);
      redundancy += p.redundancy[static_cast<size_t>(c)];
    }
    // A coordinate whose w is NaN shows a dash in its column.
    for (int c = 0; c < k; ++c) row += NumberOrDash(p.w[static_cast<size_t>(c)], 7, 2);
    row += NumberOrDash(p.wPoint, 7, 2) + NumberOrDash(redundancy / k, 6, 2) + " " + HelmertOnOffText(p.used);
    // The star that the line about the blunder test explains.
    if (p.flagged) row += " *";
    lines.push_back(row);
  }
  lines.push_back(BlunderVerdictText(t));
  return lines;
}

std::string Sigma0Text(const TEstimationFit& fit) {
  // An undetermined sigma is a dash without a unit.
  return std::isnan(fit.sigma0) ? std::string(kNotDeterminedText)
                                : FormatFixed(fit.sigma0, 4) + " " + ParameterUnitText(TParameterUnit::Metre);
}

std::string LargestCorrelationText(const TEstimationFit& fit) {
  const auto count = static_cast<int>(fit.parameters.size());
  // Both indices count from 0 and must point into the parameter list; a negative or too large one
  // means there is no pair to name, and the dash is returned.
  if (fit.correlatedA < 0 || fit.correlatedB < 0 || fit.correlatedA >= count || fit.correlatedB >= count)
    return kNotDeterminedText;
  return fit.parameters[static_cast<size_t>(fit.correlatedA)].name + ", " +
         fit.parameters[static_cast<size_t>(fit.correlatedB)].name + " " + FormatFixed(fit.maxCorrelation, 4);
}

// Three outcomes: a named blunder, no point over the critical value, or no test possible.
std::string BlunderVerdictText(const TPointTranslator& t) {
  const TEstimationFit& fit = t.Fit;
  bool tested = false;
  // A single point with a numeric w is enough to say that the test was made. If all are NaN the
  // last message is given, so that an untested fit does not pass for a clean one.
  for (const TFitPoint& p : fit.points) tested = tested || !std::isnan(p.wPoint);
  // `blunder` counts from 1, hence the - 1 for `points`: number 3 is points[2]. Zero or a number
  // beyond the list falls through to the other two messages.
  if (fit.blunder > 0 && fit.blunder <= static_cast<int>(fit.points.size())) {
    const TFitPoint& b = fit.points[static_cast<size_t>(fit.blunder - 1)];
    return TranslateText("Probable blunder: ~Вероятная грубая ошибка: ~~Ймовірна груба помилка: ") +
           t.pNames[static_cast<size_t>(fit.blunder)] + " (w = " + FormatFixed(b.wPoint, 2) + ")";
  }
  if (tested)
    return TranslateText("No point in use exceeds the critical value~Ни одна включённая точка не превышает "
                         "критического значения~~Жодна ввімкнена точка не перевищує критичного значення");
  return TranslateText("Too few degrees of freedom to test the points~Слишком мало степеней свободы для "
                       "проверки точек~~Замало ступенів свободи для перевірки точок");
}

// Builds the object by hand in a fixed order of keys. Texts go through JsonString and numbers
// through JsonNumber, which turns NaN and infinity into null, as JSON has no notation for them.
std::string EstimationFitJson(const TPointTranslator& t) {
  const TEstimationFit& fit = t.Fit;
  std::string json = "{\"model\": " + JsonString(EstimationModelWord(fit.choice.model)) +
                     ", \"sigma0\": " + JsonNumber(fit.sigma0) + ", \"dof\": " + std::to_string(fit.dof) +
                     ", \"parameters\": {";
  for (size_t i = 0; i < fit.parameters.size(); ++i) {
    // Parameters are members keyed by name, so the names must differ from one another for a script
    // to read them all.
    const TFitParameter& p = fit.parameters[i];
    json += (i ? ", " : "") + JsonString(p.name) + ": {\"value\": " + JsonNumber(p.value) +
            ", \"sigma\": " + JsonNumber(p.sigma) + ", \"unit\": " + JsonString(ParameterUnitWord(p.unit)) + "}";
  }
  json += "}, \"points\": [";
  for (size_t i = 0; i < fit.points.size(); ++i) {
    const TFitPoint& p = fit.points[i];
    // The std::string around the first piece is needed because two plain character pointers cannot
    // be added.
    json += std::string(i ? ", " : "") + "{\"name\": " + JsonString(t.pNames[static_cast<size_t>(p.row)]) +
            ", \"used\": " + (p.used ? "true" : "false") + ", \"residual\": [";
    // Uses each point's own coordinate count, so the array has as many residuals as the point has
    // coordinates.
    for (int c = 0; c < p.coordinates; ++c) json += (c ? ", " : "") + JsonNumber(p.residual[static_cast<size_t>(c)]);
    json += "], \"w\": " + JsonNumber(p.wPoint) + ", \"flagged\": " + (p.flagged ? "true" : "false") + "}";
  }
  // The blunder is given by its point's name, or as null when its number is not positive.
  json += "], \"blunder\": " +
          (fit.blunder > 0 ? JsonString(t.pNames[static_cast<size_t>(fit.blunder)]) : std::string("null")) + "}";
  return json;
}

}  // namespace pelorin
