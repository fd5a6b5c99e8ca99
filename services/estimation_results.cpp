/*
 * Prepares estimation results for display and explains in words why a set of points cannot be
 * used. Coefficient lines are cut back into name, value and unit, so the figures shown are the
 * very digits of the report. LocalResiduals turns residuals into north, east and up, and
 * LocalResidualTable lays them out with their RMS rows. AffineSidesFault looks only at the
 * settings of the sides, while HelmertPointsFault needs the geocentric points already loaded. Both
 * return an empty string when they find nothing to object to.
 */
#include "services/estimation_results.h"

#include <algorithm>
#include <cmath>

#include "geodesy/datum.h"
#include "geodesy/geocentric.h"
#include "support/languages.h"
#include "support/number_format.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

constexpr const char* kMetres = "m~м~~м";
constexpr Extended kFarFromSurface = 100000;  // metres from the ellipsoid: no survey point
// A ratio, not metres: 1000 m against 1009 m agrees, 1000 m against 1011 m does not.
constexpr Extended kSpreadTolerance = 0.01;   // distances that differ more between the sides do not agree
constexpr Extended kNoSpread = 0.01;          // metres: points this close together tell nothing

std::string Cell(Extended v) { return FormatFixedWidth(v, 10, 3); }

struct TShape {
  Extended a, e2, b;
};

// A side without a datum, or with axes that are not positive, falls back to the WGS 84 ellipsoid,
// so the conversions below always have a usable shape.
TShape ShapeOf(const TEllipsoid* datum) {
  if (datum && datum->a() > 0 && datum->b() > 0) return {datum->a(), datum->e2(), datum->b()};
  const Extended a = 6378137.0L, f = 1 / 298.257223563L;
  // Both values follow from the flattening: e2 = f(2 - f), and b = a(1 - f), about 6356752.314 m.
  return {a, f * (2 - f), a * (1 - f)};
}

// The header text right-aligned over a 10-character cell (characters, not bytes: the texts are UTF-8).
std::string OverCell(const std::string& text) {
  size_t characters = 0;
  // UTF-8 continuation bytes have 10 as their top bits and are not counted. "Схід, м" takes 12
  // bytes but counts as 7 characters, so it gets 3 spaces.
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  // The test comes before the subtraction because size_t would wrap round for a longer text; such
  // a text is returned whole.
  return std::string(characters < 10 ? 10 - characters : 0, ' ') + text;
}

// "name=value" lines into parameters with their units.
std::vector<TEstimatedParameter> Split(const std::vector<std::string>& lines,
                                       const std::vector<std::pair<const char*, const char*>>& units) {
  std::vector<TEstimatedParameter> out;
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Cut at the first equals sign, with the value kept as text so that no digit is lost to a
    // conversion.
    TEstimatedParameter p{line.substr(0, eq), line.substr(eq + 1), {}};
    // A name that is not in the list still becomes a parameter, only without a unit.
    for (const auto& [key, unit] : units)
      if (p.name == key) p.unit = unit[0] ? TranslateText(unit) : std::string();
    out.push_back(std::move(p));
  }
  return out;
}

std::string SideWords(bool destination) {
  return TranslateText(destination ? "of the destination side~принимающего датума~~датуму призначення"
                                   : "of the source side~исходного датума~~вихідного датуму");
}

// Short lengths keep millimetres, longer ones are given in whole metres: 4.2 is written 4.200, and
// 1234 without decimals.
std::string Metres(Extended v) { return FormatFixed(v, v < 10 ? 3 : 0); }

// Root mean square distance of the points switched on from their centroid.
Extended Spread(const TPointTranslator& t, const std::vector<T3D>& points) {
  // Two passes: the centroid first, then the squares about it. Squaring the differences rather
  // than geocentric coordinates of millions of metres keeps the precision.
  T3D sum;
  int n = 0;
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    if (!t.pSynchro[i]) continue;
    const T3D& p = points[static_cast<size_t>(i)];
    sum = {sum.X + p.X, sum.Y + p.Y, sum.Z + p.Z};
    ++n;
  }
  // One point has no spread, and this also keeps the divisions below away from zero. Two points
  // 100 m apart give 50.
  if (n < 2) return 0;
  const T3D c{sum.X / n, sum.Y / n, sum.Z / n};
  Extended squares = 0;
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    if (!t.pSynchro[i]) continue;
    const T3D& p = points[static_cast<size_t>(i)];
    squares += (p.X - c.X) * (p.X - c.X) + (p.Y - c.Y) * (p.Y - c.Y) + (p.Z - c.Z) * (p.Z - c.Z);
  }
  return std::sqrt(squares / n);
}

Extended Distance(const T3D& a, const T3D& b) {
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) + (a.Z - b.Z) * (a.Z - b.Z));
}

// Whether two points switched on lie as far apart on both sides, to kSpreadTolerance, or no pair of
// points is far enough apart to tell. A blunder leaves the pairs of the other points alike; sides
// that read their files differently leave none.
bool SomePairAlike(const TPointTranslator& t) {
  bool measured = false;
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    if (!t.pSynchro[i]) continue;
    for (int32_t j = i + 1; j <= t.PointsCount; ++j) {
      if (!t.pSynchro[j]) continue;
      const Extended s = Distance(t.sPoints[i], t.sPoints[j]), d = Distance(t.dPoints[i], t.dPoints[j]);
      // Skipped only when the points nearly coincide on both sides, where the ratio would be mere
      // noise. A pair that coincides on one side but lies 50 m apart on the other still counts as
      // measured.
      if (std::max(s, d) < kNoSpread) continue;
      measured = true;
      // The s > 0 test guards the division. One matching pair settles the question, so with sides
      // that agree the double loop normally stops early.
      if (s > 0 && std::fabs(d / s - 1) <= kSpreadTolerance) return true;
    }
  }
  // With no pair long enough to compare there is no evidence against the sides, so the answer is
  // yes and points that coincide are left for the fit to reject.
  return !measured;
}

}  // namespace

// Reads back the form HelmertLine writes: seven values with single spaces between them. Another
// key or fewer than seven values gives an empty list, never a partial one.
std::vector<TEstimatedParameter> HelmertParameters(const std::string& helmertLine) {
  const std::string key = "Helmert=";
  if (helmertLine.rfind(key, 0) != 0) return {};
  const char* names[] = {"DX", "DY", "DZ", "RX", "RY", "RZ", "Scale~Масштаб~~Масштаб"};
  const char* units[] = {
      kMetres, kMetres, kMetres, "arcsec~угл. сек~~кут. сек", "arcsec~угл. сек~~кут. сек", "arcsec~угл. сек~~кут. сек",
      "ppm"};
  std::vector<TEstimatedParameter> out;
  size_t at = key.size();
  for (int k = 0; k < 7; ++k) {
    // The last value has no space after it; find then returns npos, which min brings down to the
    // end of the line.
    const size_t end = std::min(helmertLine.find(' ', at), helmertLine.size());
    // After the last value the position stands one past the end, so a line with only six values is
    // caught here on the seventh round, before substr could throw.
    if (at >= helmertLine.size()) return {};
    out.push_back({TranslateText(names[k]), helmertLine.substr(at, end - at), TranslateText(units[k])});
    at = end + 1;
  }
  return out;
}

std::vector<std::string> AffineCatalogueLines(const TPointTranslator& t) {
  std::vector<std::string> out;
  // Both tests are needed. The rules in the report consist of equals signs and fail the first; the
  // row of a point called Aff1 has no equals sign and fails the second.
  for (const std::string& line : AffineReportLines(t))
    if (line.rfind("Aff", 0) == 0 && line.find('=') != std::string::npos) out.push_back(line);
  return out;
}

std::vector<TEstimatedParameter> AffineParameters(const TPointTranslator& t) {
  // The names must match the keys as the report prints them, or a value would lose its unit.
  // AffineReportLines sets the order of the result, not this list.
  return Split(AffineCatalogueLines(t), {{"AffTransN", kMetres},
                                         {"AffTransE", kMetres},
                                         {"AffTransH", kMetres},
                                         {"AffRotationX", "\u00b0"},
                                         {"AffRotationY", "\u00b0"},
                                         {"AffScaleX", ""},
                                         {"AffScaleY", ""}});
}

// Gives one entry for every point, switched on or off, counted from 0: entry i - 1 belongs to
// point i.
std::vector<TLocalResidual> LocalResiduals(const TPointTranslator& t, TEstimationModel model) {
  std::vector<TLocalResidual> out;
  if (IsPlaneModel(model)) {
    for (int32_t i = 1; i <= t.PointsCount; ++i)
      out.push_back({t.arPoints[i].X, t.arPoints[i].Y, t.PlaneHeightResidual(i)});
    return out;
  }
  // The local axes are set up at the source point, so the source datum's ellipsoid is the one that
  // counts.
  const TShape shape = ShapeOf(t.Side(sideHelmSource).Datum.get());
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    const TLonLat g = GeocentricToGeodetic(t.sPoints[i], shape.a, shape.e2, shape.b);
    const Extended sL = std::sin(g.Lon), cL = std::cos(g.Lon), sB = std::sin(g.Lat), cB = std::cos(g.Lat);
    const T3D& d = t.hrPoints[i];
    // Turns the geocentric residual into the local axes at the point's latitude and longitude,
    // both in radians. At latitude 0 and longitude 0 north is Z, east is Y and up is X. Being a
    // pure rotation, it leaves the length of the residual unchanged.
    out.push_back(
        {-sB * cL * d.X - sB * sL * d.Y + cB * d.Z, -sL * d.X + cL * d.Y, cB * cL * d.X + cB * sL * d.Y + sB * d.Z});
  }
  return out;
}

// Only the model is set, so the answer holds for the default vertical part; pass a full choice
// when another one is selected.
int MinimumPointsOn(TEstimationModel model) {
  TEstimationChoice choice;
  choice.model = model;
  return MinimumPointsOn(choice);
}

std::string TooFewPointsText(const TEstimationChoice& choice) {
  if (choice.model == TEstimationModel::Helmert) return TranslateText(estimation_texts::kTooFewForHelmert);
  // An affine fit with an inclined height plane needs more points than the plain one, so it goes
  // on to the counted text below.
  if (choice.model == TEstimationModel::Affine && choice.vertical != TVerticalModel::Plane)
    return TranslateText(estimation_texts::kNoAffinePoints);
  return TranslateText("Points count < ~Количество точек < ~~Кількість точок < ") +
         std::to_string(MinimumCommonPoints(choice));
}

// Has the same layout as HelmertTable, so the two can be shown and printed alike, but the three
// value columns are north, east and up.
THelmertTable LocalResidualTable(const TPointTranslator& t, TEstimationModel model) {
  THelmertTable table;
  table.header = {TranslateText("Point~Точка~~Точка"), OverCell(TranslateText("North, m~Север, м~~Північ, м")),
                  OverCell(TranslateText("East, m~Восток, м~~Схід, м")),
                  OverCell(TranslateText("Up, m~Вверх, м~~Вгору, м")), TranslateText("  On/Off~Вкл/Искл~~Вкл/Викл")};
  const std::vector<TLocalResidual> local = LocalResiduals(t, model);
  THelmertResiduals& r = table.stats;
  // In these sums X stands for north, Y for east and Z for up.
  T3D sumOn, sumOff;
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    const TLocalResidual& v = local[static_cast<size_t>(i - 1)];
    table.points.push_back({t.pNames[i], Cell(v.north), Cell(v.east), Cell(v.up), HelmertOnOffText(t.pSynchro[i])});
    T3D& sum = t.pSynchro[i] ? sumOn : sumOff;
    sum = {sum.X + v.north * v.north, sum.Y + v.east * v.east, sum.Z + v.up * v.up};
    ++(t.pSynchro[i] ? r.onCount : r.offCount);
  }
  // Divides by n without a check; the calls below are each guarded by their count.
  auto root = [](const T3D& sum, int n) -> T3D {
    return {std::sqrt(sum.X / n), std::sqrt(sum.Y / n), std::sqrt(sum.Z / n)};
  };
  auto row = [](const std::string& label, const T3D& v) -> THelmertRow {
    return {label, Cell(v.X), Cell(v.Y), Cell(v.Z), ""};
  };
  const std::string onLabel = TranslateText("RMS(On)~СКО(Вкл.)~~СКВ(Вкл.)");
  const std::string offLabel = TranslateText("RMS(Off)~СКО(Искл.)~~СКВ(Викл.)");
  const std::string allLabel = TranslateText("RMS(All)~СКО(Все)~~СКВ(Всі)");
  if (r.onCount > 0) r.rmsOn = root(sumOn, r.onCount);
  if (r.offCount > 0) r.rmsOff = root(sumOff, r.offCount);
  if (t.PointsCount > 0) r.rmsAll = root({sumOn.X + sumOff.X, sumOn.Y + sumOff.Y, sumOn.Z + sumOff.Z}, t.PointsCount);
  // An empty set shows its label with blank cells instead of zeros.
  table.rmsOn = r.onCount > 0 ? row(onLabel, r.rmsOn) : THelmertRow{onLabel};
  table.rmsOff = r.offCount > 0 ? row(offLabel, r.rmsOff) : THelmertRow{offLabel};
  table.rmsAll = t.PointsCount > 0 ? row(allLabel, r.rmsAll) : THelmertRow{allLabel};
  return table;
}

// Gathers every mismatch of both sides before answering, so the user can put them all right at
// once. A geographic source with heights in feet is listed as "geographic, heights in feet".
std::string AffineSidesFault(const TPointTranslator& t, bool pastedPairs) {
  std::string said;
  for (const TSide which : {sideHelmSource, sideHelmDest}) {
    // Pasted pairs are read as the source side says, both points of each, so the destination's
    // settings have no effect and are not held against it.
    if (which == sideHelmDest && pastedPairs) continue;
    const TGeoPointParams& side = t.Side(which);
    std::vector<std::string> misfits;
    if (side.cType == ctGeographic) misfits.push_back(TranslateText("geographic~геодезические~~геодезичні"));
    else if (side.cType == ctGeocentric) misfits.push_back(TranslateText("geocentric~геоцентрические~~геоцентричні"));
    // Axis order is checked for a grid only; for other types the type itself is already the
    // complaint.
    if (side.cType == ctGrid && side.cOrder == coEastNorth)
      misfits.push_back(TranslateText("east-north~восток-север~~схід-північ"));
    // Geographic coordinates are angles, so their linear unit says nothing.
    if (side.cType != ctGeographic && side.XYUnits != luMetre)
      misfits.push_back(TranslateText(side.XYUnits == luFoot ? "feet~футы~~фути"
                                                             : "US survey feet~американские футы~~американські фути"));
    // Geocentric coordinates have no separate height; their Z was covered by the unit check above.
    if (side.cType != ctGeocentric && side.ZUnits != luMetre)
      misfits.push_back(TranslateText(side.ZUnits == luFoot
                                          ? "heights in feet~высоты в футах~~висоти у футах"
                                          : "heights in US survey feet~высоты в американских футах~~висоти в "
                                            "американських футах"));
    if (misfits.empty()) continue;
    std::string list;
    for (const std::string& m : misfits) list += (list.empty() ? "" : ", ") + m;
    said += TranslateText(which == sideHelmSource ? " The source side is set to: ~ Исходный датум задан так: ~~"
                                                    " Вихідний датум задано так: "
                                                  : " The destination side is set to: ~ Принимающий датум задан так: ~~"
                                                    " Датум призначення задано так: ") +
            list + ".";
  }
  if (said.empty()) return {};
  return TranslateText(
             "The affine transformation reads plane coordinates: grid, north-east, metres, heights in metres.~"
             "Аффинное преобразование читает плоские координаты: прямоугольные, север-восток, метры, высоты в "
             "метрах.~~Афінне перетворення читає плоскі координати: прямокутні, північ-схід, метри, висоти в "
             "метрах.") +
         said +
         TranslateText(" Set the sides so, or choose Helmert coefficients.~ Задайте стороны так или выберите "
                       "коэффициенты Хельмерта.~~ Задайте сторони так або виберіть коефіцієнти Гельмерта.");
}

// Runs two checks, and the first fault found is the one reported: a point far from the ellipsoid,
// which can be named, then distances that disagree between the sides, which concern the whole set.
std::string HelmertPointsFault(const TPointTranslator& t) {
  const bool pairs = t.strList != nullptr;
  // With a list of pairs the destination points were read by the source's settings, so those are
  // the settings to quote.
  auto reading = [&](bool destination) {
    return SideReadingText(t.EstimationReading(destination && !pairs ? sideHelmDest : sideHelmSource));
  };
  const char* const check = " Check the coordinate type, order and units of each side against its file.~"
                            " Проверьте тип координат, порядок и единицы каждой стороны по её файлу.~~"
                            " Перевірте тип координат, порядок і одиниці кожної сторони за її файлом.";
  for (const bool destination : {false, true}) {
    const TShape shape = ShapeOf(t.Side(destination ? sideHelmDest : sideHelmSource).Datum.get());
    const std::vector<T3D>& points = destination ? t.dPoints : t.sPoints;
    for (int32_t i = 1; i <= t.PointsCount; ++i) {
      if (!t.pSynchro[i]) continue;
      const TLonLat g = GeocentricToGeodetic(points[static_cast<size_t>(i)], shape.a, shape.e2, shape.b);
      // The absolute value matters: plane coordinates taken for geocentric ones can land deep
      // inside the earth, with a height of thousands of kilometres below zero. Exactly 100 km
      // still passes.
      if (std::fabs(g.H) <= kFarFromSurface) continue;
      return TranslateText("Point ~Точка ~~Точка ") + t.pNames[i] + " " + SideWords(destination) +
             TranslateText(" lies ~ лежит в ~~ лежить за ") + FormatFixed(std::fabs(g.H) / 1000, 0) +
             TranslateText(" km from the surface of the ellipsoid: no point on the earth does. The side reads its "
                           "points as ~ км от поверхности эллипсоида, чего не бывает с точками на земле. Сторона "
                           "читает точки как ~~ км від поверхні еліпсоїда, чого не буває з точками на землі. "
                           "Сторона читає точки як ") +
             reading(destination) + "." + TranslateText(check);
    }
  }
  // Comparing distances needs no fitted parameters, since shifts and rotations leave them alone
  // and a datum's scale is far below one percent. Metres read as feet on one side change every
  // distance by a factor of about 3.28 or 0.305.
  if (SomePairAlike(t)) return {};
  // The spreads only illustrate the message; the pair test has already decided.
  const Extended source = Spread(t, t.sPoints), dest = Spread(t, t.dPoints);
  return TranslateText("The source points spread over ~Точки исходного датума разбросаны на ~~"
                       "Точки вихідного датуму розкидано на ") +
         Metres(source) +
         TranslateText(" m, the destination points over ~ м, точки принимающего датума на ~~"
                       " м, точки датуму призначення на ") +
         Metres(dest) +
         TranslateText(" m: the sides do not read their points alike (source: ~ м: стороны читают точки по-разному "
                       "(исходный: ~~ м: сторони читають точки по-різному (вихідний: ") +
         reading(false) + TranslateText("; destination: ~; принимающий: ~~; призначення: ") + reading(true) + ")." +
         TranslateText(check);
}

// Any code other than 1 and 10 gets the last wording, so a new failure code needs a branch of its
// own.
std::string HelmertFailureText(int code) {
  const char* why =
      code == 1 ? "the common points do not determine the seven parameters (points that coincide or lie on one "
                  "line)~общие точки не определяют семь параметров (точки совпадают или лежат на одной прямой)~~"
                  "спільні точки не визначають сім параметрів (точки збігаються або лежать на одній прямій)"
      : code == 10
          ? "the iteration did not converge in 500 steps~итерации не сошлись за 500 шагов~~ітерації не "
            "зійшлися за 500 кроків"
          : "a correction grew beyond every bound~поправка превысила все границы~~поправка перевищила всі межі";
  return TranslateText("Helmert coefficients not defined: ~Коэффициенты Хельмерта не определены: ~~"
                       "Коефіцієнти Гельмерта не визначені: ") +
         TranslateText(why);
}

}  // namespace pelorin
