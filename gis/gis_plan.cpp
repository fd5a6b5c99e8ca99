// What a GIS run is made of before it runs, shared by the command line and the window: the
// source side set from the layer's reference system (its row, type, unit and zone) and checked
// against it, the result's system from the destination row, and the texts of the run's report.
// Text only on top of the GDAL functions of gis_files.h, so a build without GDAL compiles it too.
#include <cmath>
#include <cstdio>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "gis/gis_files.h"
#include "support/languages.h"
#include "translation/point_translator.h"

namespace pelorin::gis {
namespace {

// Counts of features and points: the command line's English keeps one word ("1 features", as its
// scripts read it); Russian and Ukrainian take the form the count asks for.
constexpr const char* kFeatureForms = "features~объект|объекта|объектов~~об'єкт|об'єкти|об'єктів";
constexpr const char* kPointForms = "points~точка|точки|точек~~точка|точки|точок";
std::string Counted(int64_t count, const char* forms) { return std::to_string(count) + " " + PluralWord(count, forms); }

// Writes a number for a PROJ string with 17 significant digits, enough to carry a double
// unchanged. The test for zero also catches negative zero, which the negated rotations in
// ProjSystemOfRow produce, so the text holds "0" and not "-0".
std::string Num(long double v) {
  if (v == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Lg", v);
  return buf;
}

// An inverse flattening of exactly 1 marks a sphere here, so the radius alone is written. Other
// rows give both numbers: a = 6378388 with inverse_f = 297 becomes "+a=6378388 +rf=297".
std::string EllipsoidText(const TEllipsoidParams& r) {
  if (r.inverse_f == 1.0L) return "+R=" + Num(r.a);
  return "+a=" + Num(r.a) + " +rf=" + Num(r.inverse_f);
}

// Brings an angle into the range above -180 and up to 180 inclusive: 183 becomes -177, and -180
// becomes 180.
long double WrapDegrees(long double d) {
  while (d > 180) d -= 360;
  while (d <= -180) d += 360;
  return d;
}

// 180 degrees are 648000 arc seconds, so one radian is about 206264.806 of them.
constexpr long double kArcSecondsPerRadian = 648000.0L / 3.141592653589793238462643383279502884L;

const char* KindName(uint8_t kind) {
  switch (kind) {
    case ctGeographic: return "geo";
    case ctGrid: return "grid";
    case ctGeocentric: return "ecef";
    default: return "?";
  }
}

std::string RowText(int row) {
  return TranslateText("row ~строка ~~рядок ") + std::to_string(row) + " " + Datum(row).Name;
}

// The zone of a transverse Mercator row whose central meridian is `cm` degrees; 0 for none.
int ZoneOfCentralMeridian(const TEllipsoidParams& r, long double cm) {
  // Inverts the meridian formula of the transverse Mercator case in ProjSystemOfRow. With PM = 0
  // and 6 degree zones, a meridian of 39 gives floor(39 / 6) + 1 = 7. A central meridian lies in
  // the middle of its zone, so a small error in it does not change the result.
  const long double size = r.ZoneSizeD > 0 ? r.ZoneSizeD : 6.0L;
  // fmod keeps the sign of its first argument, so a negative remainder is turned by a full circle:
  // PM = 0 and a meridian of -177 give 183, which is zone 31.
  long double offset = std::fmod(cm - r.PM, 360.0L);
  if (offset < 0) offset += 360.0L;
  const long double zone = std::floor(offset / size) + 1;
  // A meridian that is not finite fails both comparisons and ends as 0, which the caller takes as
  // no zone.
  return zone >= 1 && zone <= 360 ? static_cast<int>(zone) : 0;
}

// Lists the stored line numbers, which may be fewer than the total: stored 4, 9, 12 with a count
// of 5 give "4, 9, 12, ...".
std::string Numbers(const TLineNumbers& lines, int64_t count) {
  std::string text;
  for (int k = 0; k < lines.count; ++k) text += (k ? ", " : "") + std::to_string(lines.first[k]);
  if (count > lines.count) text += ", ...";
  return text;
}

}  // namespace

// Joins three parts into one definition: the projection with its parameters, the datum or
// ellipsoid, and the grid unit. An empty result comes with its reason in why, and a filled one
// leaves why empty, so SideSystem and PlanGisRun can pass the reason on to the user.
std::string ProjSystemOfRow(const TEllipsoidParams& r, int zone, uint8_t cType, std::string& why) {
  why.clear();
  if (!r.Refusal.empty()) {
    why = r.Refusal;
    return {};
  }
  // Written as negated comparisons so that a NaN is refused along with zero and negative values.
  if (!(r.a > 0) || !(r.inverse_f > 0)) {
    why = TranslateText("the row has no ellipsoid~у строки нет эллипсоида~~рядок не має еліпсоїда");
    return {};
  }
  // None of the definitions built below has a term for this correction, so a system written
  // without it would describe other coordinates than the row gives.
  if (r.TieTrans) {
    why = TranslateText("the row has a plane correction~у строки есть плоская поправка~~рядок має плоску поправку");
    return {};
  }
  // A Helmert shift counts as present when the row states it, even if its values are zero. Stated
  // zeros differ from no shift at all: the first ties the row to WGS 84, the second leaves the
  // relation unknown.
  const bool helmert = r.HelmertGiven || !r.HC.IsZero();
  const bool wgs84Ellipsoid = r.a == 6378137.0L && std::fabs(r.inverse_f - 298.257223563L) < 1e-9L;
  std::string datum;
  // A row with a grid, or with a foreign ellipsoid and no shift, gets its ellipsoid alone, with no
  // claim about how it relates to WGS 84.
  if (!r.GridName.empty() || (!helmert && !wgs84Ellipsoid)) {
    // The ellipsoid test is narrow enough to keep GRS 80 apart, whose inverse flattening differs
    // from that of WGS 84 by about 1.5e-6. A GRS 80 row with stated zeros therefore goes to the
    // next branch and gets seven zeros in +towgs84.
    datum = EllipsoidText(r);
  } else if (!helmert || (r.HC.IsZero() && wgs84Ellipsoid)) {
    datum = "+datum=WGS84";
  } else {
    // +towgs84 takes position vector rotations in arc seconds and the scale in parts per million.
    // The row keeps radians of the opposite sign and a plain fraction, so RX = -1e-6 is written as
    // about 0.206 and Scale = 0.0000025 as 2.5.
    const THelmertCoeffs& h = r.HC;
    datum = EllipsoidText(r) + " +towgs84=" + Num(h.DX) + "," + Num(h.DY) + "," + Num(h.DZ) + "," +
            Num(-h.RX * kArcSecondsPerRadian) + "," + Num(-h.RY * kArcSecondsPerRadian) + "," +
            Num(-h.RZ * kArcSecondsPerRadian) + "," + Num(h.Scale * 1000000.0L);
  }
  if (cType == ctGeographic) return "+proj=longlat " + datum + " +no_defs +type=crs";
  if (cType == ctGeocentric) return "+proj=geocent " + datum + " +units=m +no_defs +type=crs";
  // Grid numbers in the row's unit; PROJ's false origin is always in metres.
  const long double u = r.GridUnit > 0 ? r.GridUnit : 1.0L;
  // The foot and the US survey foot differ by only about 6e-7 m, so the tolerance has to stay far
  // below that. A unit that is none of the three named ones is written as +to_meter, the token
  // SideSystem searches for.
  std::string units = "+units=m";
  if (u == 0.3048L) units = "+units=ft";
  else if (std::fabs(u - 1200.0L / 3937.0L) < 1e-15L) units = "+units=us-ft";
  else if (u != 1.0L) units = "+to_meter=" + Num(u);
  std::string p;
  switch (r.projection) {
    case prWebMercator: p = "+proj=webmerc +lat_0=0 +lon_0=" + Num(r.PM) + " +x_0=0 +y_0=0"; break;
    case prLambertEllipsoid:
    case prLambertSphere:
      p = "+proj=lcc +lat_0=" + Num(r.PP) + " +lon_0=" + Num(r.CM) + " +lat_1=" + Num(r.SP1) + " +lat_2=" + Num(r.SP2) +
          " +x_0=" + Num(r.FE * u) + " +y_0=" + Num(r.FN * u);
      // The spherical variant is computed on a sphere of radius a, so this replaces the datum text
      // chosen above, including a +towgs84 in it.
      if (r.projection == prLambertSphere) datum = "+R=" + Num(r.a);
      break;
    case prStereographicEllipsoid:
    case prStereographicSphere:
      p = "+proj=stere +lat_0=" + Num(r.PP) + " +lon_0=" + Num(r.CM) + " +k=" + Num(r.Scale) +
          " +x_0=" + Num(r.FE * u) + " +y_0=" + Num(r.FN * u);
      if (r.projection == prStereographicSphere) datum = "+R=" + Num(r.a);
      break;
    // On an ellipsoid, sterea and stere give different coordinates, so this case must not be
    // merged with the stereographic one above.
    case prObliqueStereographic:
      p = "+proj=sterea +lat_0=" + Num(r.PP) + " +lon_0=" + Num(r.CM) + " +k=" + Num(r.Scale) +
          " +x_0=" + Num(r.FE * u) + " +y_0=" + Num(r.FN * u);
      break;
    case prLambertAzimuthalEqualArea:
      p = "+proj=laea +lat_0=" + Num(r.PP) + " +lon_0=" + Num(r.CM) + " +x_0=" + Num(r.FE * u) +
          " +y_0=" + Num(r.FN * u);
      break;
    case prAlbersEqualArea:
      p = "+proj=aea +lat_0=" + Num(r.PP) + " +lon_0=" + Num(r.CM) + " +lat_1=" + Num(r.SP1) + " +lat_2=" + Num(r.SP2) +
          " +x_0=" + Num(r.FE * u) + " +y_0=" + Num(r.FN * u);
      break;
    case prTransverseMercatorSouth:
      // PROJ adds x_0 and y_0 before turning the axes: -(x + x_0) = FE - x for x_0 = -FE.
      p = "+proj=tmerc +axis=wsu +lat_0=0 +lon_0=" + Num(r.CM) + " +k=" + Num(r.Scale) +
          " +x_0=" + Num(0.0L - r.FE * u) + " +y_0=" + Num(0.0L - r.FN * u);
      break;
    case prTransverseMercator: {
      const long double zoneSize = r.ZoneSizeD > 0 ? r.ZoneSizeD : 6.0L;
      // A zone fixed in the row wins over the one passed in, and zone 1 is used when neither is
      // set.
      const int z = r.CurZone > 0 ? r.CurZone : (zone > 0 ? zone : 1);
      // With PM = 0 and 6 degree zones, zone 7 gives 6.5 * 6 = 39, and zone 31 gives 183, wrapped
      // to -177.
      const long double cm = WrapDegrees(r.PM + (z - 0.5L) * zoneSize);
      // With AZ set, the zone number is put in front of the easting: zone 7 and FE = 500000 give
      // 7500000. The sum is in the row's unit and is turned into metres only when x_0 is written.
      const long double fe = r.FE + (r.AZ ? z * 1000000.0L : 0.0L);
      p = "+proj=tmerc +lat_0=" + Num(r.PP) + " +lon_0=" + Num(cm) + " +k=" + Num(r.Scale) + " +x_0=" + Num(fe * u) +
          " +y_0=" + Num(r.FN * u);
      break;
    }
    default:
      // A projection this writer does not know is no system at all, never another projection's.
      why = TranslateText("the row's projection has no PROJ system here~для проекции строки нет системы PROJ~~для "
                          "проєкції рядка немає системи PROJ");
      return {};
  }
  return p + " " + datum + " " + units + " +no_defs +type=crs";
}

// Turns one side of the translator into a reference system from its row, zone and coordinate type.
// The result may count in metres although the row does not, so a caller that writes coordinates
// must take the unit from the returned system, as PlanGisRun does for the destination.
TGisSystem SideSystem(const TGeoPointParams& side, std::string& why) {
  const TEllipsoidParams& row = Datum(side.DatumNum);
  std::string definition = ProjSystemOfRow(row, side.CurrentZone(), side.cType, why);
  TGisSystem system = ResultSystem(row.EPSGCode, side.cType, definition);
  // A grid unit of another length than m, ft and US ft: the same system in metres.
  const size_t toMeter = definition.find("+to_meter=");
  if (system.Present() && system.units == 0 && side.cType != ctGeographic && toMeter != std::string::npos) {
    const size_t end = definition.find(' ', toMeter);
    // Only the unit token changes, for example "+to_meter=0.5" to "+units=m", because x_0 and y_0
    // are in metres already. The second call leaves out the EPSG code, as that belongs to the row
    // in its own unit.
    definition.replace(toMeter, end - toMeter, "+units=m");
    system = ResultSystem("", side.cType, definition);
  }
  return system;
}

TGisPlanResult PlanGisRun(TPointTranslator& t, const TGisPlanRequest& request, TGisPlan& plan) {
  plan = {};
  // A wrong layer or field is a refused request, and the remaining failures, NotBuilt among them,
  // count as a fault of the source. InspectGisSource has already put its message into
  // plan.refusal.
  switch (InspectGisSource(request.source, request.layer, request.heightField, plan.info, plan.refusal)) {
    case TGisOpenResult::Opened: break;
    case TGisOpenResult::NoSuchLayer:
    case TGisOpenResult::NotPointLayer:
    case TGisOpenResult::NoSuchField: return TGisPlanResult::Refused;
    default: return TGisPlanResult::SourceFault;
  }
  // Opened has to mean that info.layer is a valid index, because it is used here unchecked.
  const TGisLayer& layer = plan.info.layers[static_cast<size_t>(plan.info.layer)];
  const TGisSystem& system = plan.info.system;
  const auto refuse = [&](std::string why) {
    plan.refusal = std::move(why);
    return TGisPlanResult::Refused;
  };
  // A negative feature count means that the number is not known, and the brackets are then left
  // out.
  plan.notes.push_back(
      TranslateText("source: ~исходный файл: ~~вихідний файл: ") + FilePathOf(request.source) +
      TranslateText(", layer ~, слой ~~, шар ") + layer.name +
      (layer.features >= 0 ? " (" + Counted(layer.features, kFeatureForms) + ")" : std::string()) + ", " +
      (system.Present() ? TranslateText("system ~система ~~система ") + system.Text()
                        : TranslateText("no reference system~без системы координат~~без системи координат")));

  // The source row: the one whose EPSG code the layer's system names, when none is given.
  TGeoPointParams& s = t.spParams;
  // The first row in catalogue order that has the code and no refusal is taken. Without a match,
  // the row already set in t stays and the clash check below judges it. An empty code is skipped,
  // as it would match rows that have none.
  if (!request.sourceRowGiven && !system.horizontalEpsg.empty()) {
    for (int k = 1; k <= DatumCount(); ++k) {
      if (Datum(k).EPSGCode != system.horizontalEpsg || !Datum(k).Refusal.empty()) continue;
      s.SetDatumNumber(k);
      plan.notes.push_back(TranslateText("source row from the layer's system: ~исходная строка по системе слоя: ~~"
                                         "вихідний рядок за системою шару: ") +
                           RowText(k));
      break;
    }
  }
  if (system.Present()) {
    // A projected or geocentric system with an unknown unit passes here and is refused further
    // down, where the message can name that unit.
    if (system.kind == 0 || (system.kind == ctGeographic && system.units == 0))
      return refuse(TranslateText("the layer's system ~система слоя ~~система шару ") + system.Text() +
                    TranslateText(" is not one this program reads (geographic in degrees, projected or geocentric)~ "
                                  "не читается программой (географическая в градусах, проекция или геоцентрическая)~~"
                                  " не читається програмою (географічна в градусах, проєкція або геоцентрична)"));
    // A type the user gave must agree with the layer. When none was given, the layer's type
    // silently replaces the one in t.
    if (request.sourceTypeGiven && s.cType != system.kind)
      return refuse(std::string("--from-type ") + KindName(s.cType) + ": " +
                    TranslateText("the layer's system ~система слоя ~~система шару ") + system.Text() +
                    TranslateText(" is ~ - ~~ - ") + KindName(system.kind));
    s.SetCoordType(system.kind);
    if (system.kind != ctGeographic) {
      if (system.units == 0)
        return refuse(TranslateText("the layer's system ~система слоя ~~система шару ") + system.Text() +
                      TranslateText(" counts in ~ считает в ~~ рахує в ") + system.unitName +
                      TranslateText(", which is none of m, ft and US ft~, а это не м, фут и амер. фут~~, а це не м, "
                                    "фут і амер. фут"));
      s.SetXYUnits(system.units);
    }
    // A transverse Mercator layer names its zone by its central meridian.
    const TEllipsoidParams& row = Datum(s.DatumNum);
    // The zone has to be set before SideSystem runs below, as the row's system would otherwise be
    // built on another central meridian and clash with a correct layer. A zone given by the user
    // or fixed in the row is left alone.
    if (system.transverseMercator && s.Datum && ProjectionUsesZones(*s.Datum) && row.CurZone == 0 &&
        !request.sourceZoneGiven) {
      const int zone = ZoneOfCentralMeridian(row, system.centralMeridian);
      if (zone > 0) s.SetZone(zone);
    }
    std::string why;
    const TGisSystem rowSystem = SideSystem(s, why);
    // A row that cannot be written as a system gives a note and not a refusal, so the run goes on
    // with the layer unchecked.
    if (!rowSystem.Present()) {
      plan.notes.push_back(TranslateText("the layer's system is not checked against the source ~система слоя не "
                                         "сверяется с исходной ~~система шару не звіряється з вихідним ") +
                           RowText(s.DatumNum) + ": " + why);
    } else {
      const std::string clash = SystemClash(system, rowSystem);
      if (!clash.empty())
        return refuse(FilePathOf(request.source) + ": " + clash + " (" + RowText(s.DatumNum) + "): " +
                      TranslateText("give --from with the row of the layer's system~укажите исходной строку "
                                    "системы слоя~~вкажіть вихідним рядок системи шару"));
    }
  }

  // The destination: one system for the whole layer.
  TGeoPointParams& d = t.dpParams;
  // A zone taken from each point would spread one layer over several systems. A row with its own
  // fixed zone passes, since its CurZone is not 0.
  if (d.cType == ctGrid && d.Datum && ProjectionUsesZones(*d.Datum) && Datum(d.DatumNum).CurZone == 0 &&
      (t.dZoneFromPoint || d.CurrentZone() == 0))
    return refuse(TranslateText("--to-zone N: a GIS layer holds one reference system, so its points go into one "
                                "zone~--to-zone N: слой ГИС хранит одну систему координат, так что его точки идут в "
                                "одну зону~~--to-zone N: шар ГІС зберігає одну систему координат, тож його точки йдуть "
                                "в одну зону"));
  std::string why;
  TGisRunOptions& run = plan.run;
  run.resultSystem = SideSystem(d, why);
  if (run.resultSystem.Present()) {
    // Makes the written numbers agree with the declared system, which matters when SideSystem fell
    // back from the row's own unit to metres.
    if (d.cType != ctGeographic) d.SetXYUnits(run.resultSystem.units);
    plan.notes.push_back(TranslateText("result: ~результат: ~~результат: ") + request.result +
                         TranslateText(", system ~, система ~~, система ") + run.resultSystem.Text());
  } else {
    plan.notes.push_back(TranslateText("result: ~результат: ~~результат: ") + request.result +
                         TranslateText(", written without a reference system: ~, записан без системы координат: ~~, "
                                       "записано без системи координат: ") +
                         why);
    // A grid of a local system: named as such, so that no reader takes it for degrees.
    if (d.cType == ctGrid) {
      run.localSystemName = Datum(d.DatumNum).Name;
      run.localSystemUnits = d.XYUnits;
    }
  }
  // This check needs resultSystem, so it comes after the destination has been settled. Without a
  // resultFormat nothing is checked.
  if (request.resultFormat && request.resultFormat->wgs84Only && !IsGeographicWgs84(run.resultSystem))
    return refuse(std::string(request.resultFormat->title) +
                  TranslateText(" files hold geographic WGS 84 coordinates: give --to-type geo and a WGS 84 row (--to "
                                "\"WGS 84\")~ хранят географические координаты WGS 84: выберите географические "
                                "координаты и строку WGS 84~~ зберігають географічні координати WGS 84: виберіть "
                                "географічні координати і рядок WGS 84"));
  run.source = request.source;
  // The layer goes in under the name found by the inspection, not as the request spelled it.
  run.layer = layer.name;
  run.heightField = request.heightField;
  run.result = request.result;
  run.driver = request.driver;
  run.skipBad = request.skipBad;
  run.threads = request.threads;
  return TGisPlanResult::Ready;
}

// Builds the report from the counts of the run. A cancelled run gives no lines, and a failed read
// or write gives a single line, with reading tested first because nothing can be written without
// it.
std::vector<std::string> GisRunReport(const TGisRunResult& r, const std::string& input, const std::string& output,
                                      bool skipBad) {
  std::vector<std::string> lines;
  const TFileConversionResult& c = r.counts;
  if (c.cancelled) return lines;
  if (!c.sourceRead) {
    lines.push_back(TranslateText("cannot read ~не удалось прочитать ~~не вдалося прочитати ") + input +
                    (r.failure.empty() ? "" : ": " + r.failure));
    return lines;
  }
  if (!c.resultWritten) {
    lines.push_back(TranslateText("cannot write ~не удалось записать ~~не вдалося записати ") + output +
                    (r.failure.empty() ? "" : ": " + r.failure));
    return lines;
  }
  // With 120 converted features of one point each and 2 unreadable ones, the English line is "120
  // features converted (120 points), 2 features unreadable".
  lines.push_back(Counted(c.converted, kFeatureForms) + TranslateText(" converted (~ преобразовано (~~ перетворено (") +
                  Counted(r.points, kPointForms) + "), " + Counted(c.unreadable, kFeatureForms) +
                  TranslateText(" unreadable~ не прочитано~~ не прочитано"));
  const std::string fate = skipBad ? TranslateText("left out~пропущены~~пропущено")
                                   : TranslateText("copied unchanged~скопированы без изменений~~скопійовано без змін");
  if (c.unreadable > 0)
    lines.push_back(TranslateText("unreadable features (~нечитаемые объекты (~~нечитані об'єкти (") + fate +
                    "): " + Numbers(c.copiedLines.unreadable, c.unreadable) +
                    (r.notPoints > 0 ? "; " + std::to_string(r.notPoints) +
                                           TranslateText(" of them are no points~ из них не точки~~ з них не точки")
                                     : std::string()));
  // Shared by the three failure kinds below, which differ only in their count, line numbers and
  // text. A count of zero adds no line.
  const auto kind = [&](int64_t count, const TLineNumbers& numbers, const char* what) {
    if (count > 0)
      lines.push_back(Counted(count, kFeatureForms) + TranslateText(what) + ": " + fate + " (" +
                      Numbers(numbers, count) + ")");
  };
  kind(c.noZone, c.copiedLines.noZone, " without a source zone~ без исходной зоны~~ без вихідної зони");
  kind(c.noResult, c.copiedLines.noResult,
       " have no finite result in the destination system~ без конечного результата в системе результата~~ без "
       "скінченного результату в системі результату");
  kind(c.noModel, c.copiedLines.noModel,
       " need a geoid or grid that did not load~ без загруженных геоида или сетки, которые нужны~~ без "
       "завантажених геоїда або сітки, які потрібні");
  if (r.leftOut > 0)
    lines.push_back(Counted(r.leftOut, kFeatureForms) +
                    TranslateText(" left out of the result (--skip-bad)~ пропущено в результате (--skip-bad)~~ "
                                  "пропущено в результаті (--skip-bad)"));
  // Reached only after the result has been written, so these lines qualify a finished file and do
  // not explain a failure.
  for (const std::string& change : r.fieldChanges) lines.push_back(output + ": " + change);
  for (const std::string& warning : r.warnings) lines.push_back("GDAL: " + warning);
  return lines;
}

}  // namespace pelorin::gis
