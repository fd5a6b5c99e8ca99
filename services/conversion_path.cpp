/*
 * Builds a description of a conversion without converting any point, then words it for people.
 * ConversionPathOf copies the two prepared sides, adjusts the copies for the national route, and
 * has small builders append one step each in the order the coordinates pass through them. Each
 * builder settles the step's text, its source and whether its accuracy is exact, stated or
 * unknown; the sum over the steps then gives the accuracy of the path. The text functions at the
 * end read only the finished path, so the same object serves the numbered listing and the single
 * line.
 */
#include "services/conversion_path.h"

#include <cmath>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "geodesy/projection_domain.h"
#include "grids/ntv2.h"
#include "grids/shared_tables.h"
#include "support/languages.h"
#include "support/number_format.h"
#include "support/paths.h"
#include "support/strings.h"
#include "translation/prepared_conversion.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

// `s` with %1 … %3 replaced by `values` (in the interface language).
std::string Filled(const char* text, const std::vector<std::string>& values) {
  std::string s = TranslateText(text);
  // Runs from the last value to the first, so that a short mark such as %1 is not looked for
  // before a longer one that begins with it, such as %10.
  for (size_t k = values.size(); k-- > 0;) {
    const std::string mark = "%" + std::to_string(k + 1);
    // The search goes on behind the inserted value, so a value that contains its own mark is not
    // replaced again and the loop ends.
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + values[k].size()))
      s.replace(at, mark.size(), values[k]);
  }
  return s;
}

// Metres with the unit in the interface language; numbers with a point, as the run's other notes.
std::string Metres(Extended v, int digits = 6) { return FormatSignificant(v, digits) + TranslateText(" m~ м~~ м"); }

// The catalogue row the side's datum object is set to; nullptr for a datum outside the catalogue.
const TEllipsoidParams* RowOf(const TPreparedSide& side) {
  // The number must lie in 1..DatumCount() and also be the row the datum object is set to now; a
  // stale number gives nullptr rather than another row's data. Callers must test the result.
  if (!side.datum || side.datumNum < 1 || side.datumNum > DatumCount() || side.datum->Current() != side.datumNum)
    return nullptr;
  return &Datum(side.datumNum);
}

std::string RowText(const TPreparedSide& side) {
  if (const TEllipsoidParams* row = RowOf(side); row) return row->Name;
  return TranslateText("no datum~нет датума~~немає датуму");
}

// Without a catalogue row there is no number worth printing, so the text stays "no datum" with no
// "(row N)" after it.
std::string SideText(const TPreparedSide& side) {
  if (!RowOf(side)) return RowText(side);
  return Filled("%1 (row %2)~%1 (строка %2)~~%1 (рядок %2)", {RowText(side), std::to_string(side.datumNum)});
}

std::string ProjectionName(const TEllipsoid& d) {
  switch (d.projection()) {
    case prTransverseMercator:
      return TranslateText("transverse Mercator~поперечная проекция Меркатора~~поперечна проєкція Меркатора");
    case prWebMercator: return TranslateText("web Mercator~проекция веб-Меркатора~~проєкція веб-Меркатора");
    case prLambertEllipsoid:
      return TranslateText(
          "Lambert conformal conic~равноугольная коническая проекция Ламберта~~рівнокутна конічна проєкція "
          "Ламберта");
    case prLambertSphere:
      return TranslateText(
          "Lambert conformal conic on the sphere~равноугольная коническая проекция Ламберта на сфере~~рівнокутна "
          "конічна проєкція Ламберта на сфері");
    case prStereographicEllipsoid:
      return TranslateText("stereographic~стереографическая проекция~~стереографічна проєкція");
    case prStereographicSphere:
      return TranslateText(
          "stereographic on the sphere~стереографическая проекция на сфере~~стереографічна проєкція на сфері");
    case prObliqueStereographic:
      return TranslateText(
          "oblique stereographic through the conformal sphere~косая стереографическая проекция через конформную "
          "сферу~~коса стереографічна проєкція через конформну сферу");
    case prTransverseMercatorSouth:
      return TranslateText("transverse Mercator, south-orientated~поперечная проекция Меркатора, "
                           "южно-ориентированная~~поперечна проєкція Меркатора, південно-орієнтована");
    case prAlbersEqualArea:
      return TranslateText("Albers equal-area conic~равновеликая коническая проекция Альберса~~рівновелика конічна "
                           "проєкція Альберса");
    case prLambertAzimuthalEqualArea:
      return TranslateText(
          "Lambert azimuthal equal area~азимутальная равновеликая проекция Ламберта~~азимутальна рівновелика "
          "проєкція Ламберта");
    // A projection without a name here is shown by its number, so a step's text is not left with a
    // gap.
    default: return std::to_string(d.projection());
  }
}

// The zone a transverse Mercator side works in: its own, else each point's.
std::string ZoneText(const TPreparedSide& side) {
  // The empty text makes %3 vanish in ProjectionStep; the other texts bring their own leading
  // comma for the same reason.
  if (side.datum->projection() != prTransverseMercator) return {};
  // A zone fixed in the datum goes before the side's current zone.
  if (side.datum->FixZone()) return Filled(", zone %1~, зона %1~~, зона %1", {std::to_string(side.datum->FixedZone())});
  // The current zone is named only when it is positive and was not taken from a point; otherwise
  // it would state one point's zone as if it held for the whole run.
  if (side.currentZone > 0 && !side.zoneFromPoint)
    return Filled(", zone %1~, зона %1~~, зона %1", {std::to_string(side.currentZone)});
  return TranslateText(", each point's zone~, зона каждой точки~~, зона кожної точки");
}

// Leaves `source` empty and `accuracy` at 0, so the step adds nothing to the sum of the path.
TPathStep Exact(std::string what, std::string remark = {}) {
  TPathStep step;
  step.what = std::move(what);
  step.kind = TStepAccuracy::Exact;
  step.remark = std::move(remark);
  return step;
}

// A negative accuracy is the mark for "none stated": -1 gives Unknown with 0 stored, while 0
// itself counts as Stated. One Unknown step makes the accuracy of the whole path unknown, so
// callers must pass -1 and not 0 when they have no figure.
TPathStep WithAccuracy(std::string what, std::string source, Extended accuracy) {
  TPathStep step;
  step.what = std::move(what);
  step.source = std::move(source);
  step.kind = accuracy >= 0 ? TStepAccuracy::Stated : TStepAccuracy::Unknown;
  step.accuracy = accuracy >= 0 ? accuracy : 0;
  return step;
}

// How the transverse Mercator series hold; empty for the other projections (closed formulas).
std::string SeriesRemark(const TEllipsoid& d) {
  if (d.projection() != prTransverseMercator) return {};
  return Filled("series within 0.1 mm up to %1° from the central meridian, points beyond counted~ряды в пределах "
                "0,1 мм до %1° от осевого меридиана, точки дальше подсчитываются~~ряди в межах 0,1 мм до %1° від "
                "осьового меридіана, точки далі підраховуються",
                {FormatFixed(kSeriesReachDegrees, 0)});
}

// `inverse` is the source's direction, from grid coordinates back to geodetic ones. The format
// joins %2 and %3 without a space because ZoneText begins with a comma or is empty.
TPathStep ProjectionStep(const TPreparedSide& side, bool inverse) {
  const TEllipsoid& d = *side.datum;
  const char* text = inverse ? "inverse %1 of %2%3~обратная %1 системы %2%3~~обернена %1 системи %2%3"
                             : "%1 of %2%3~%1 системы %2%3~~%1 системи %2%3";
  return Exact(Filled(text, {ProjectionName(d), RowText(side), ZoneText(side)}), SeriesRemark(d));
}

// `inverse` is set for the source side, where the correction is undone. The accuracy passed is
// always -1, so a path with a plane correction has an unknown accuracy whatever its other steps
// state.
TPathStep PlaneCorrectionStep(const TPreparedSide& side, bool inverse) {
  const char* text = inverse
                         ? "plane correction of %1, undone~плоская поправка %1, обратная~~плоска поправка %1, обернена"
                         : "plane correction of %1~плоская поправка %1~~плоска поправка %1";
  return WithAccuracy(Filled(text, {RowText(side)}),
                      side.datum->TieTrans() && !side.datum->LocalMQ()
                          ? TranslateText("the row's tie points or affine keys~точки привязки или аффинные ключи "
                                          "строки~~точки прив'язки або афінні ключі рядка")
                          : TranslateText("the row's tie points~точки привязки строки~~точки прив'язки рядка"),
                      -1);
}

// The geoid's stated accuracy and its source: the Accuracy and Source keys of its Geoids.ini section.
TPathStep GeoidStep(const TPreparedSide& side, bool toEllipsoidal) {
  const std::string& name = side.datum->GeoidName();
  std::string source;
  // Called in a statement of its own because it fills `source`: as an argument beside `source` it
  // could run after the string had been copied, since the order in which arguments are evaluated
  // is not fixed.
  const Extended accuracy = GeoidStatedAccuracy(name, &source);
  const char* text = toEllipsoidal ? "geoid %1: orthometric heights to ellipsoidal~геоид %1: ортометрические высоты в "
                                     "эллипсоидальные~~геоїд %1: ортометричні висоти в еліпсоїдальні"
                                   : "geoid %1: ellipsoidal heights to orthometric~геоид %1: эллипсоидальные высоты в "
                                     "ортометрические~~геоїд %1: еліпсоїдальні висоти в ортометричні";
  return WithAccuracy(Filled(text, {name}), source, accuracy);
}

// The grid's own header names its systems: "DHDN90 to ETRS89".
std::string GridSource(const TPreparedSide& side) {
  // The name alone must do while the grid is not loaded. The systems are added only when the
  // header names both, since half of "from to" would mislead.
  std::string source = side.gridName;
  if (side.grid) {
    const TORec& o = side.grid->GridParams();
    const std::string from = Trim(o.System_F), to = Trim(o.System_T);
    if (!from.empty() && !to.empty()) source += " (" + Filled("%1 to %2~%1 в %2~~%1 в %2", {from, to}) + ")";
  }
  return source;
}

TPathStep GridStep(const TPreparedSide& side, bool toWGS84) {
  const TEllipsoidParams* row = RowOf(side);
  // On the national route the step is worded differently and the row's GridAccuracy is not used,
  // as that figure belongs to the row's own grid.
  const bool national = side.NationalRoute();
  const char* text = national ? "national shift grid of %1~национальная сетка сдвигов %1~~національна сітка зсувів %1"
                              : "shift grid of %1~сетка сдвигов %1~~сітка зсувів %1";
  // The shift's direction: a reverse grid runs backwards on the way to WGS 84.
  const bool backward = toWGS84 == side.datum->GridReverse();
  std::string what = Filled(text, {RowText(side)});
  if (backward) what += TranslateText(", backwards~, в обратную сторону~~, у зворотний бік");
  // The accuracy is unknown (-1) on the national route and for a datum outside the catalogue,
  // where there is no row to read it from.
  TPathStep step = WithAccuracy(what, GridSource(side), !national && row ? row->GridAccuracy : -1);
  if (side.grid && side.grid->StatesAccuracy())
    step.remark = TranslateText("the grid states an accuracy at each node, which each point's accuracy takes~сетка "
                                "указывает точность в каждом узле, её берёт точность каждой точки~~сітка вказує "
                                "точність у кожному вузлі, її бере точність кожної точки");
  return step;
}

// The Helmert set's source: the registry's code and name that the row states, the built-in UCS-2000
// set, or the row's own numbers.
TPathStep HelmertStep(const TPreparedSide& side, bool toWGS84) {
  const TEllipsoidParams* row = RowOf(side);
  const char* text = toWGS84
                         ? "Helmert set of %1 to WGS 84~набор Гельмерта %1 в WGS 84~~набір Гельмерта %1 у WGS 84"
                         : "Helmert set of %1 from WGS 84~набор Гельмерта %1 из WGS 84~~набір Гельмерта %1 з WGS 84";
  const std::string what = Filled(text, {RowText(side)});
  const std::string builtIn = TranslateText(
      "the built-in UCS-2000 set, with the national grid~встроенный набор УСК-2000 с национальной сеткой~~вбудований "
      "набір УСК-2000 з національною сіткою");
  // Tested before the row: the set in use here is the built-in one, so the row's EPSG code, name
  // and accuracy must not be quoted for it.
  if (side.NationalRoute()) return WithAccuracy(what, builtIn, -1);
  // Outside the catalogue the step still appears, with no source and an unknown accuracy.
  if (!row) return WithAccuracy(what, {}, -1);
  std::string source;
  // Code and name are joined as "EPSG:15865 Pulkovo 1942 to WGS 84 (16)". Either may be missing,
  // and the space is put in only when a code stands before the name. The fallback texts are
  // reached only when both are empty.
  if (!row->HelmertEPSG.empty()) source = "EPSG:" + row->HelmertEPSG;
  if (!row->HelmertName.empty()) source += (source.empty() ? "" : " ") + row->HelmertName;
  if (source.empty())
    source = row->H2000
                 ? TranslateText("the built-in UCS-2000 set~встроенный набор УСК-2000~~вбудований набір УСК-2000")
                 : TranslateText("the row's own numbers, source not stated~собственные числа строки, источник не "
                                 "указан~~власні числа рядка, джерело не вказано");
  // A negative HelmertAccuracy turns into Unknown in WithAccuracy.
  return WithAccuracy(what, source, row->HelmertAccuracy);
}

// A disabled datum exists but has no ellipsoid to compute on, so it counts as unusable here just
// like a missing one.
bool Usable(const TEllipsoid* d) { return d && !d->Disabled(); }

// Says openly that an assumption stands where a transformation would. Its accuracy is unknown, so
// the path's accuracy becomes unknown too.
TPathStep TakenAsWGS84Step(const TPreparedSide& side) {
  return WithAccuracy(Filled("%1 has no Helmert set: its coordinates taken as WGS 84~у %1 нет набора Гельмерта: его "
                             "координаты приняты за WGS 84~~%1 не має набору Гельмерта: його координати прийнято за "
                             "WGS 84",
                             {RowText(side)}),
                      {}, -1);
}

// Goes from the side's own coordinates towards its ellipsoid. The caller must have checked the
// datum with Usable, since it is dereferenced without a test.
void AddSourceSteps(const TPreparedSide& s, std::vector<TPathStep>& steps) {
  switch (s.cType) {
    case ctGrid:
      // The plane correction acts on grid coordinates, so on the source it is undone before the
      // inverse projection.
      if (s.datum->TieTrans() || s.datum->LocalMQ()) steps.push_back(PlaneCorrectionStep(s, true));
      steps.push_back(ProjectionStep(s, true));
      break;
    case ctGeocentric:
      steps.push_back(Exact(Filled("geocentric to geodetic on %1~геоцентрические в геодезические на %1~~геоцентричні "
                                   "в геодезичні на %1",
                                   {RowText(s)})));
      break;
    // Other coordinate types need no conversion step; the geoid and the grid below can still apply
    // to them.
    default: break;
  }
  // The geoid step needs both a geoid and heights that are orthometric; ellipsoidal heights pass
  // unchanged even where a geoid is set.
  if (s.geoid && s.OrthometricHeights()) steps.push_back(GeoidStep(s, true));
  // The name decides, not the loaded grid, so the step is listed before the grid has been read.
  if (!s.gridName.empty()) steps.push_back(GridStep(s, true));
}

// The mirror of AddSourceSteps: the shift grid comes before the geoid, and the projection before
// the plane correction. For a grid source and a grid destination the list thus reads the same from
// both ends towards the Helmert sets.
void AddDestSteps(const TPreparedSide& d, std::vector<TPathStep>& steps) {
  if (!d.gridName.empty()) steps.push_back(GridStep(d, false));
  if (d.geoid && d.OrthometricHeights()) steps.push_back(GeoidStep(d, false));
  switch (d.cType) {
    case ctGrid:
      steps.push_back(ProjectionStep(d, false));
      if (d.datum->TieTrans() || d.datum->LocalMQ()) steps.push_back(PlaneCorrectionStep(d, false));
      break;
    case ctGeocentric:
      steps.push_back(Exact(Filled("geodetic to geocentric on %1~геодезические в геоцентрические на %1~~геодезичні "
                                   "в геоцентричні на %1",
                                   {RowText(d)})));
      break;
    default: break;
  }
}

// HasGrid compares this spelling exactly, while LoadedNationalGrid compares it in upper case.
constexpr const char* kNationalGrid = "UkrGrid.gzu";

bool IsOld(const TEllipsoid& d) { return d.isCS63() || d.iscs42(); }
// Another grid counts by its name alone, loaded or not. The national grid counts only once it is
// loaded: "UkrGrid.gzu" with a null `grid` gives false, and DescribeNationalRoute goes on to
// choose the route.
bool HasGrid(const TPreparedSide& s) { return !s.gridName.empty() && (s.grid || s.gridName != kNationalGrid); }

// The shared national grid when it is loaded already; nothing is loaded here (a load that failed
// is said once, by the run that needs it).
const TGeoGrid* LoadedNationalGrid() {
  // Matches in upper case and returns a borrowed pointer, which stays the property of the shared
  // table. It is nullptr when no entry matches, and callers must allow for that.
  for (int k = 0; k < SharedGridCount(); ++k)
    if (SharedGridEntry(k).gridName == UpperAscii(kNationalGrid)) return SharedGridEntry(k).Grid.get();
  return nullptr;
}

// The datum pair's route as a run takes it (RouteDatumPair, translation/prepared_conversion.cpp):
// the older side of a UCS-2000 pair goes through the national grid and the UCS-2000 set.
void DescribeNationalRoute(TPreparedSide& S, TPreparedSide& D) {
  if (!S.datum || !D.datum) return;
  const TEllipsoid& s = *S.datum;
  const TEllipsoid& d = *D.datum;
  // An old side that already has a usable grid keeps its own route, and the pair is left alone.
  if ((IsOld(s) && HasGrid(S)) || (IsOld(d) && HasGrid(D))) return;
  TPreparedSide* older = nullptr;
  // Needs exactly one side on UCS-2000 and the other not UTM. With an SK-42 source and a UCS-2000
  // destination `older` is the source; with both sides on UCS-2000, or neither, it stays null and
  // nothing changes.
  if (d.H2000() && !s.H2000() && !s.IsUTM()) older = &S;
  else if (s.H2000() && !d.H2000() && !d.IsUTM()) older = &D;
  if (!older) return;
  older->gridName = kNationalGrid;
  // May be nullptr. The name set above is enough for the grid step to be listed, just without the
  // systems from the grid's header.
  older->grid = LoadedNationalGrid();
  // Replaces both directions together, so that the side's set to WGS 84 and the one from it stay
  // inverse to each other.
  HelmertTransformsFromFileUnits(UCS2000HelmertCoeffsFileUnits(), older->toWGS84, older->fromWGS84);
}

}  // namespace

TConversionPath ConversionPathOf(const TPointTranslator& translator) {
  const TPreparedConversion prepared(translator, false);
  // Copies, because the national route is written into them below.
  TPreparedSide s = prepared.Source(), d = prepared.Dest();
  // Must come before any step is built: the steps and the cancelling test read the grid and the
  // Helmert set that it may replace.
  DescribeNationalRoute(s, d);
  TConversionPath path;
  path.from = SideText(s);
  path.to = SideText(d);
  std::vector<TPathStep>& steps = path.steps;
  const bool sourceUsable = Usable(s.datum), destUsable = Usable(d.datum);
  // The full chain through WGS 84 needs an ellipsoid on both sides. If either lacks one, only the
  // plane corrections of disabled datums are listed, and a missing datum adds no step.
  if (sourceUsable && destUsable) {
    AddSourceSteps(s, steps);
    const bool sourceSet = s.datum->HelmertEnabled(), destSet = d.datum->HelmertEnabled();
    // One set there and back on one ellipsoid leaves the point where it was (the grids, if any,
    // stand before and after the two): it states nothing. A point's accuracy takes the same rules
    // (translation/point_accuracy.cpp).
    const bool cancels = HelmertSetsCancel(s, d);
    // When both sides are taken as WGS 84 on the same datum the assumption has no effect between
    // them, so neither step is listed and the path's accuracy is not made unknown by it.
    const bool sameTaken = SameTakenDatum(s, d);
    // A side gets at most one step here: its Helmert set, or else the note that its coordinates
    // are taken as WGS 84.
    if (sourceSet) steps.push_back(HelmertStep(s, true));
    else if (TakenAsWGS84(s) && !sameTaken) steps.push_back(TakenAsWGS84Step(s));
    if (destSet) steps.push_back(HelmertStep(d, false));
    else if (TakenAsWGS84(d) && !sameTaken) steps.push_back(TakenAsWGS84Step(d));
    // Works on the last two steps, which must be the source and the destination Helmert steps. It
    // therefore has to stand right after both are appended and before AddDestSteps adds more.
    if (cancels) {
      // The kind is overwritten even if it was Unknown, so a set without a stated accuracy does
      // not spoil the path when it cancels.
      steps[steps.size() - 2].kind = steps.back().kind = TStepAccuracy::Cancels;
      steps[steps.size() - 2].accuracy = steps.back().accuracy = 0;
    }
    AddDestSteps(d, steps);
  } else {
    // A plane correction without an ellipsoid carries grid coordinates onto the other side's grid.
    for (const TPreparedSide* side : {&s, &d})
      if (side->datum && side->datum->Disabled()) steps.push_back(PlaneCorrectionStep(*side, side == &s));
  }
  // Only Stated steps enter the sum. Accuracies of 4.5 m and 1 m give 20.25 + 1 = 21.25, whose
  // root is 4.61 m.
  Extended sum = 0;
  for (const TPathStep& step : steps) {
    // One unknown step is enough, and later stated ones do not bring the flag back.
    if (step.kind == TStepAccuracy::Unknown) path.accuracyKnown = false;
    if (step.kind == TStepAccuracy::Stated) sum += step.accuracy * step.accuracy;
  }
  // The 0 beside an unknown accuracy is a filler, so `accuracyKnown` must be read first. A path
  // with no steps or only exact ones has a known accuracy of 0.
  path.accuracy = path.accuracyKnown ? std::sqrt(sum) : 0;
  return path;
}

std::string StepAccuracyText(const TPathStep& step) {
  switch (step.kind) {
    case TStepAccuracy::Exact: return TranslateText("exact~точно~~точно");
    case TStepAccuracy::Stated: return Filled("accuracy %1~точность %1~~точність %1", {Metres(step.accuracy)});
    case TStepAccuracy::Unknown: return TranslateText("accuracy unknown~точность неизвестна~~точність невідома");
    case TStepAccuracy::Cancels:
      return TranslateText("the same set there and back: cancels~тот же набор туда и обратно: сокращается~~той самий "
                           "набір туди й назад: скорочується");
  }
  // Reached only by a value outside the enumeration.
  return {};
}

std::string PathAccuracyText(const TConversionPath& path) {
  if (!path.accuracyKnown)
    return TranslateText("accuracy of the path unknown~точность пути неизвестна~~точність шляху невідома");
  // Three significant digits, so 4.6098 m is shown as 4.61 m; a single step keeps up to six.
  return Filled("accuracy of the path %1~точность пути %1~~точність шляху %1", {Metres(path.accuracy, 3)});
}

namespace {

// A step with its source and accuracy; with its remark where the path is said in full.
std::string StepText(const TPathStep& step, bool withRemark) {
  // The parts are put together as "what: source, accuracy (remark)". The colon and the brackets go
  // away with an empty source or remark, while the accuracy is always said.
  std::string text = step.what;
  if (!step.source.empty()) text += ": " + step.source;
  text += ", " + StepAccuracyText(step);
  if (withRemark && !step.remark.empty()) text += " (" + step.remark + ")";
  return text;
}

}  // namespace

std::vector<std::string> ConversionPathLines(const TConversionPath& path) {
  std::vector<std::string> lines;
  lines.push_back(Filled("Path from %1 to %2:~Путь из %1 в %2:~~Шлях з %1 до %2:", {path.from, path.to}));
  if (path.steps.empty())
    lines.push_back(TranslateText("no step: the coordinates are taken as they are~ни одного шага: координаты "
                                  "берутся как есть~~жодного кроку: координати беруться як є"));
  // Numbers count from 1 and follow the order of `steps`, which is the order of the conversion.
  for (size_t k = 0; k < path.steps.size(); ++k)
    lines.push_back(std::to_string(k + 1) + ". " + StepText(path.steps[k], true));
  std::string total = PathAccuracyText(path);
  // The explanation of the sum is added only when there is a sum to explain.
  if (path.accuracyKnown)
    total += TranslateText(" (root sum of squares of the stated accuracies)~ (корень из суммы квадратов указанных "
                           "точностей)~~ (корінь із суми квадратів указаних точностей)");
  lines.push_back(total);
  return lines;
}

// Each step ends in "; ", so the accuracy of the path can follow directly. With no steps the
// accuracy comes right after the colon, without the sentence that ConversionPathLines has for that
// case.
std::string ConversionPathLine(const TConversionPath& path) {
  std::string line = Filled("Path from %1 to %2:~Путь из %1 в %2:~~Шлях з %1 до %2:", {path.from, path.to}) + " ";
  for (const TPathStep& step : path.steps) line += StepText(step, false) + "; ";
  return line + PathAccuracyText(path);
}

}  // namespace pelorin
