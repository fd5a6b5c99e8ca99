/*
 * Turns the state of an estimation into translated text lines. HelmertTable gathers the residuals
 * and RMS rows, HelmertReportLines joins them with the coefficient line, and AffineReportLines
 * does the same for the plane model from its own parameters. EstimationReportOrigin adds the lines
 * on the model, the datums and where the points came from. Everything is read from a const
 * translator, so the fit must have filled it first. Points are numbered from 1, and pSynchro tells
 * which of them are switched on.
 */
#include "services/estimation_report.h"

#include <cmath>
#include <ctime>

#include "geodesy/catalogue_keys.h"
#include "support/languages.h"
#include "support/number_format.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

const std::string kRule(48, '=');

std::string Cell(Extended v) { return FormatFixedWidth(v, 10, 3); }

// Divides by the number of points, not by the degrees of freedom, so this is a plain RMS per axis.
// Callers check that n is above zero. Two X residuals of 3 and 4 give a sum of 25 and a root of
// 3.536.
T3D Root(const T3D& sum, int n) { return {std::sqrt(sum.X / n), std::sqrt(sum.Y / n), std::sqrt(sum.Z / n)}; }

THelmertRow ValueRow(const std::string& label, const T3D& v) { return {label, Cell(v.X), Cell(v.Y), Cell(v.Z), ""}; }

// An RMS row of the report: the label, a tab, then the value cells joined.
std::string RmsReportLine(const THelmertRow& row) { return row[0] + "\t" + row[1] + row[2] + row[3] + row[4]; }

// The result still holds the wordings of several languages with tildes between them, so it has to
// pass through TranslateText before it is printed. Any value other than the two kinds of feet
// reads as metres.
const char* UnitWords(uint8_t unit) {
  switch (unit) {
    case luFoot: return "feet~футы~~фути";
    case luSurveyFoot: return "US survey feet~американские футы~~американські фути";
    default: return "metres~метры~~метри";
  }
}

const char* AngleWords(uint8_t angle) {
  switch (angle) {
    case afDegrees: return "decimal degrees~десятичные градусы~~десяткові градуси";
    case afRadians: return "radians~радианы~~радіани";
    case afGon: return "gon~гоны~~гони";
    default: return "degrees minutes seconds~градусы минуты секунды~~градуси хвилини секунди";
  }
}

// Takes two sides because they can differ: the name comes from the side's own datum, while the
// words in brackets come from the reading, which for a list of pairs is the source's even on the
// destination line.
std::string DatumLine(const char* caption, const TGeoPointParams& side, const TGeoPointParams& reading) {
  // Datum numbers start at 1, so the catalogue is asked only for 1 to DatumCount(); zero or a
  // number past the end prints the words for no datum.
  const std::string name = side.DatumNum >= 1 && side.DatumNum <= DatumCount()
                               ? Datum(side.DatumNum).Name
                               : TranslateText("no datum~нет датума~~немає датуму");
  return TranslateText(caption) + name + " (" + SideReadingText(reading) + ")";
}

}  // namespace

std::string SideReadingText(const TGeoPointParams& r) {
  const std::string heights =
      TranslateText(", heights in ~, высоты в единицах: ~~, висоти в одиницях: ") + TranslateText(UnitWords(r.ZUnits));
  switch (r.cType) {
    case ctGeographic:
      return TranslateText("geographic~геодезические~~геодезичні") + ", " + TranslateText(AngleWords(r.fAngle)) +
             heights;
    // A geocentric Z is an axis like X and Y and shares their unit, so the height words are left
    // out here.
    case ctGeocentric:
      return TranslateText("geocentric X Y Z~геоцентрические X Y Z~~геоцентричні X Y Z") + ", " +
             TranslateText(UnitWords(r.XYUnits));
    default:
      return TranslateText("grid~прямоугольные~~прямокутні") + ", " +
             TranslateText(r.cOrder == coEastNorth ? "east-north~восток-север~~схід-північ"
                                                   : "north-east~север-восток~~північ-схід") +
             ", " + TranslateText(UnitWords(r.XYUnits)) + heights;
  }
}

std::string ReportDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own struct, so another thread asking for the time cannot change
  // the date halfway.
  localtime_r(&now, &local);
  char text[16] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::vector<std::string> EstimationReportOrigin(const TPointTranslator& t, TEstimationModel model,
                                                const std::string& pairsFile, const std::string& date) {
  std::vector<std::string> lines{""};
  // A copy, so that the title can name the model passed in while the vertical part stays the
  // translator's.
  TEstimationChoice choice = t.Estimation;
  choice.model = model;
  lines.push_back(TranslateText("Model: ~Модель: ~~Модель: ") + EstimationModelTitle(choice));
  // A list of pairs is written as the source side says, both points of each pair.
  const bool list = t.strList != nullptr;
  const TGeoPointParams sourceReading = t.EstimationReading(sideHelmSource);
  const TGeoPointParams destReading = t.EstimationReading(list ? sideHelmSource : sideHelmDest);
  lines.push_back(
      DatumLine("Source datum: ~Исходный датум: ~~Вихідний датум: ", t.Side(sideHelmSource), sourceReading));
  lines.push_back(
      DatumLine("Destination datum: ~Принимающий датум: ~~Датум призначення: ", t.Side(sideHelmDest), destReading));
  if (!list) {
    lines.push_back(TranslateText("Source points: ~Точки исходного датума: ~~Точки вихідного датуму: ") +
                    t.hpsFileName);
    lines.push_back(TranslateText("Destination points: ~Точки принимающего датума: ~~Точки датуму призначення: ") +
                    t.hpdFileName);
  } else if (!pairsFile.empty()) {
    lines.push_back(
        TranslateText("Common points: pairs from ~Общие точки: пары из файла ~~Спільні точки: пари з файлу ") +
        pairsFile);
  } else {
    lines.push_back(TranslateText(
        "Common points: pasted in the window~Общие точки: вставлены в окне~~Спільні точки: вставлені у вікні"));
  }
  lines.push_back(TranslateText("Date: ~Дата: ~~Дата: ") + date);
  return lines;
}

std::string HelmertLine(const THelmertCoeffs& c) {
  // Rotations are held in radians and the scale as a fraction. A rotation of 0.000001 is written
  // as 0.2062648 arc-seconds, and a scale of 0.0000025 as 2.5000000 ppm.
  const Extended toArcSec = 180.0L * 3600.0L / kPi;
  return CatalogueKeyLine(TCatalogueKey::Helmert,
                          FormatFixed(c.DX, 4) + " " + FormatFixed(c.DY, 4) + " " + FormatFixed(c.DZ, 4) + " " +
                              FormatFixed(c.RX * toArcSec, 7) + " " + FormatFixed(c.RY * toArcSec, 7) + " " +
                              FormatFixed(c.RZ * toArcSec, 7) + " " + FormatFixed(c.Scale * 1000000.0L, 7));
}

// Each wording is padded to eight characters, which keeps the column even whichever text a row
// gets.
std::string HelmertOnOffText(bool on) { return TranslateText(on ? "   On   ~  Вкл.  " : "   Off  ~  Выкл. "); }

THelmertResiduals HelmertResiduals(const TPointTranslator& t) {
  THelmertResiduals r;
  T3D sumOn, sumOff;
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    const T3D& v = t.hrPoints[i];
    // Every point lands in exactly one of the two sums, so the figures for all points come from
    // adding them, without a third sum.
    T3D& sum = t.pSynchro[i] ? sumOn : sumOff;
    sum = {sum.X + v.X * v.X, sum.Y + v.Y * v.Y, sum.Z + v.Z * v.Z};
    ++(t.pSynchro[i] ? r.onCount : r.offCount);
  }
  // Each division is guarded by its own count; an empty set keeps the zeros of a default T3D
  // instead of dividing by zero.
  if (t.PointsCount >= 1) r.rmsAll = Root({sumOn.X + sumOff.X, sumOn.Y + sumOff.Y, sumOn.Z + sumOff.Z}, t.PointsCount);
  if (r.onCount >= 1) r.rmsOn = Root(sumOn, r.onCount);
  if (r.offCount >= 1) r.rmsOff = Root(sumOff, r.offCount);
  return r;
}

THelmertTable HelmertTable(const TPointTranslator& t) {
  THelmertTable table;
  table.header = {TranslateText("Point~Точка~~Точка"), TranslateText("   DX, m~   DX, м"),
                  TranslateText("   DY, m~   DY, м"), TranslateText("   DZ, m~   DZ, м"),
                  TranslateText("  On/Off~Вкл/Искл~~Вкл/Викл")};
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    THelmertRow row = ValueRow(t.pNames[i], t.hrPoints[i]);
    row[4] = HelmertOnOffText(t.pSynchro[i]);
    table.points.push_back(std::move(row));
  }
  // The assignment yields table.stats itself, so r refers to the stored statistics and not to a
  // temporary.
  const THelmertResiduals& r = table.stats = HelmertResiduals(t);
  const std::string onLabel = TranslateText("RMS(On)~СКО(Вкл.)~~СКВ(Вкл.)");
  const std::string offLabel = TranslateText("RMS(Off)~СКО(Искл.)~~СКВ(Викл.)");
  const std::string allLabel = TranslateText("RMS(All)~СКО(Все)~~СКВ(Всі)");
  // With no points in the set only the label is filled. Blank cells keep a missing RMS apart from
  // one that is truly zero.
  table.rmsOn = r.onCount >= 1 ? ValueRow(onLabel, r.rmsOn) : THelmertRow{onLabel};
  table.rmsOff = r.offCount >= 1 ? ValueRow(offLabel, r.rmsOff) : THelmertRow{offLabel};
  table.rmsAll = t.PointsCount >= 1 ? ValueRow(allLabel, r.rmsAll) : THelmertRow{allLabel};
  return table;
}

std::vector<std::string> HelmertReportLines(const std::string& helmertLine, const THelmertTable& table) {
  std::vector<std::string> lines;
  lines.push_back(TranslateText(
      "Helmert coefficients~Результаты расчета коэффициентов Хельмерта~~Результати розрахунку коефіцієнтів Гельмерта"));
  lines.push_back(kRule);
  lines.push_back(helmertLine);
  lines.push_back(kRule);
  lines.push_back(TranslateText(
      "Point\t    DX, m    DY, m    DZ, m  On/Off~Точка\t    DX, м    DY, м    DZ, м  Вкл/Искл~~Точка\t    DX, м    DY, м    "
      "DZ, м  Вкл/Викл"));
  lines.push_back("");
  for (const THelmertRow& row : table.points) lines.push_back(row[0] + row[1] + row[2] + row[3] + row[4]);
  lines.push_back(kRule);
  lines.push_back(RmsReportLine(table.rmsOn));
  // With nothing switched off an empty line takes this place, so the RMS of all points is always
  // the third line after the rule.
  lines.push_back(table.stats.offCount > 0 ? RmsReportLine(table.rmsOff) : "");
  lines.push_back(RmsReportLine(table.rmsAll));
  return lines;
}

// Computes both parts from the translator as it is now; a caller that has kept an earlier
// coefficient line uses the other overload.
std::vector<std::string> HelmertReportLines(const TPointTranslator& t) {
  return HelmertReportLines(HelmertLine(t.sHelmert), HelmertTable(t));
}

// Each column of the matrix gives one rotation and one scale. A11 = 0.866 and A21 = -0.5 give a
// rotationX of 30 degrees and a scaleX of 1.
TAffineKeys AffineKeys(const TParamTrans2D& p) {
  TAffineKeys k;
  // Close to a quarter turn the cosine term vanishes and the sign of the other term picks 90 or
  // 270. The atan2 branch runs from -180 to 180, so a turn just short of 270 comes out near -90
  // instead.
  k.rotationX = std::fabs(p.A11) > 1e-9L ? RadToDeg(std::atan2(-p.A21, p.A11)) : (p.A21 < 0 ? 90.0L : 270.0L);
  k.rotationY = std::fabs(p.A22) > 1e-9L ? RadToDeg(std::atan2(p.A12, p.A22)) : (p.A12 > 0 ? 90.0L : 270.0L);
  k.scaleX = std::sqrt(p.A11 * p.A11 + p.A21 * p.A21);
  k.scaleY = std::sqrt(p.A12 * p.A12 + p.A22 * p.A22);
  return k;
}

std::vector<std::string> AffineReportLines(const TPointTranslator& t) {
  const TParamTrans2D& a = t.AffTrans;
  const TAffineKeys k = AffineKeys(a);
  std::vector<std::string> lines;
  lines.push_back(TranslateText("Coefficients: ~Коэффициенты: ~~Коефіцієнти"));
  lines.push_back(kRule);
  // AffineCatalogueLines later picks the key lines out of this report by their "Aff" start and
  // equals sign, so they must keep that form.
  lines.push_back(CatalogueKeyLine(TCatalogueKey::AffTransN, FormatFixed(a.X0, 3)));
  lines.push_back(CatalogueKeyLine(TCatalogueKey::AffTransE, FormatFixed(a.Y0, 3)));
  lines.push_back(CatalogueKeyLine(TCatalogueKey::AffTransH, FormatFixed(t.AddZ, 3)));
  // Rotations and scales multiply whole coordinates and need many more decimals than the shifts:
  // an error of 1e-10 in a scale already moves a coordinate of 6 000 000 m by 0.6 mm.
  lines.push_back(CatalogueKeyLine(TCatalogueKey::AffRotationX, FormatFixed(k.rotationX, 16)));
  lines.push_back(CatalogueKeyLine(TCatalogueKey::AffRotationY, FormatFixed(k.rotationY, 16)));
  lines.push_back(CatalogueKeyLine(TCatalogueKey::AffScaleX, FormatFixed(k.scaleX, 16)));
  lines.push_back(CatalogueKeyLine(TCatalogueKey::AffScaleY, FormatFixed(k.scaleY, 16)));
  lines.push_back("");
  // DX, DY and DZ stand ten characters apart, the width Cell gives each value.
  lines.push_back(TranslateText("Residuals, m:~Рассогласования, м:~~Відхилення, м:") + "  DX        DY        DZ");
  lines.push_back(kRule);
  Extended sumH = 0;
  int32_t used = 0;
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    const Extended dz = t.PlaneHeightResidual(i);
    // A point switched off is marked and left out of the RMS, which is that of the fit.
    const bool on = t.pSynchro[i];
    if (on) sumH += dz * dz, ++used;
    lines.push_back(t.pNames[i] + "\t" + Cell(t.arPoints[i].X) + Cell(t.arPoints[i].Y) + Cell(dz) +
                    (on ? "" : HelmertOnOffText(false)));
  }
  lines.push_back(kRule);
  // Only the height RMS is worked out here, and it is zero when every point is switched off; the
  // plane values come ready from aRMS.
  const Extended rmsH = used > 0 ? std::sqrt(sumH / used) : 0;
  lines.push_back(TranslateText("RMS~СКО~~СКВ") + "\t" + Cell(t.aRMS.X) + Cell(t.aRMS.Y) + Cell(rmsH));
  return lines;
}

// The added text opens with its own full stop, so the prefix should come without one.
std::string ContinueDespiteErrorsQuestion(const std::string& prefix, int32_t points, int32_t errors) {
  return prefix + TranslateText(". Points count: ~. Точек принято: ~~. Точок прийнято: ") + std::to_string(points) +
         TranslateText(" Errors count: ~ Ошибок: ~~ Помилок: ") + std::to_string(errors) +
         TranslateText(". Continue?~. Продолжить?~~. Продовжити?");
}

// Gives an empty string when nothing was refused, so a caller can test the text itself.
std::string NoZonePointsText(const std::string& prefix, int32_t refused) {
  if (refused <= 0) return {};
  // "File NAME" or "Points from buffer. ": one full stop between the prefix and the count's sentence.
  std::string start = prefix;
  while (!start.empty() && (start.back() == ' ' || start.back() == '.')) start.pop_back();
  return start + "." + TranslateText(estimation_texts::kNoZonePoints) + std::to_string(refused);
}

}  // namespace pelorin
