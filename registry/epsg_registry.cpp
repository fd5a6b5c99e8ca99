// Catalogue sections from PROJ's EPSG registry, through PROJ's C API only.
//
// Which EPSG methods the catalogue's formulas are (and so which ones a section may name; the table
// of projection_methods.cpp decides, by code and by name alike):
// - Transverse Mercator (9807): the catalogue's Gauss-Krüger series, one fixed zone around the
//   CRS's central meridian. The series are a truncation of the exact projection, good to well
//   below a millimetre within a few degrees of the central meridian.
// - Lambert Conic Conformal (2SP) (9802): projection 2, the same closed form.
// - Lambert Conic Conformal (1SP) (9801): projection 2 on the tangent cone (both standard parallels
//   at the latitude of origin, where the catalogue takes n = sin phi0); the scale k0 multiplies every
//   offset from the cone's apex, so it enters the units coefficient (metres per grid unit / k0).
// - Polar Stereographic (variant A) (9810): projection 4 with the latitude of origin at a pole;
//   variant B (9829) is the same projection with k0 = m_c sqrt((1+e)^(1+e) (1-e)^(1-e)) / (2 t_c)
//   from its standard parallel.
// - Oblique Stereographic (9809): projection 6, the stereographic of Gauss's conformal sphere; a
//   grid unit other than the metre enters its scale as for the transverse Mercator.
// - Lambert Azimuthal Equal Area (9820): projection 7, in metres (it has no scale to carry another
//   unit); its polar aspects too.
// - Albers Equal Area (9822): projection 8, in metres.
// - Transverse Mercator (South Orientated) (9808): projection 9, westing and southing axes, in metres
//   from the equator (Hartebeesthoek94 / Lo29 and its sister belts).
// - Popular Visualisation Pseudo Mercator (1024): projection 1 (sphere of radius a, no false
//   origin).
// - Geographic 2D CRSs: the ellipsoid and the Helmert set.
// Refused, among others: Cassini, Krovak,
// the oblique Mercators, south-oriented grids, prime meridians other than Greenwich.
//
// A grid unit other than the metre: the Lambert cone has the units coefficient for it; the
// transverse Mercator and the stereographic multiply every offset by their scale, so a grid in units
// of u metres is the same projection with the scale k0 / u and the false origin in those units. The
// key GridUnit names u (m, ft, usft or the metres per unit), so that a side asking for metres or
// for another foot gets its numbers converted once from the row's unit.
//
// Helmert sets: the catalogue's rows hold coordinate-frame sets from the datum to WGS 84. EPSG's
// position-vector sets (9606, 1033, 1037) describe the same rotation with the opposite sign, so they
// enter with their rotations negated; geocentric translations (9603, 1031, 1035) enter as seven
// numbers with zero rotations and scale. PROJ turns a set that EPSG defines from WGS 84 to the datum
// into the reverse set (parameters negated, as EPSG reverses them) and names it "Inverse of ...".
#include <proj.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "geodesy/catalogue.h"
#include "geodesy/catalogue_editing.h"
#include "geodesy/catalogue_keys.h"
#include "registry/registry.h"
#include "support/languages.h"
#include "support/strings.h"
#include "support/text_file.h"

namespace pelorin::registry {
namespace {

constexpr long double kPiL = 3.141592653589793238462643383279502884L;

struct TContextDeleter {
  void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
};
struct TObjectDeleter {
  void operator()(PJ* p) const { proj_destroy(p); }
};
struct TListDeleter {
  void operator()(PJ_OBJ_LIST* l) const { proj_list_destroy(l); }
};
struct TFactoryDeleter {
  void operator()(PJ_OPERATION_FACTORY_CONTEXT* f) const { proj_operation_factory_context_destroy(f); }
};
using TContext = std::unique_ptr<PJ_CONTEXT, TContextDeleter>;
using TObject = std::unique_ptr<PJ, TObjectDeleter>;

// A context of our own per request: quiet (refusals are ours to word), no network.
TContext NewContext() {
  TContext ctx(proj_context_create());
  if (ctx) {
    proj_log_level(ctx.get(), PJ_LOG_NONE);
    proj_context_set_enable_network(ctx.get(), 0);
  }
  return ctx;
}

std::string Text(const char* s) { return s ? s : ""; }

// Shortest text that reads back as the same double, always with a point.
std::string Number(double v) {
  if (v == 0) return "0";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

// Derived values keep the extended precision the catalogue reads.
std::string LongNumber(long double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.21Lg", v);
  return buf;
}

// "EPSG:28404", "epsg:28404" or "28404" to its digits, without leading zeros ("EPSG:0002180" is
// 2180, the code the registry and the catalogue's EPSG key use); empty when it is none of these.
std::string CodeDigits(const std::string& text) {
  std::string t = Trim(text);
  if (StartsWithNoCase(t, "EPSG:")) t = Trim(t.substr(5));
  if (t.empty()) return {};
  for (char c : t)
    if (c < '0' || c > '9') return {};
  t.erase(0, std::min(t.find_first_not_of('0'), t.size() - 1));
  if (t.size() > 9) return {};
  return t;
}

std::string IdCode(const PJ* obj) {
  const char* auth = proj_get_id_auth_name(obj, 0);
  if (!auth || std::string(auth) != "EPSG") return {};
  return Text(proj_get_id_code(obj, 0));
}

// The EPSG code of a transformation, also of one PROJ derived from an EPSG transformation for a
// geographic 3D CRS ("DERIVED_FROM(EPSG)", the same parameters under the same code).
std::string TransformationCode(const PJ* op) {
  const char* auth = proj_get_id_auth_name(op, 0);
  if (auth && std::string(auth) == "DERIVED_FROM(EPSG)") return Text(proj_get_id_code(op, 0));
  return IdCode(op);
}

std::string NotBuiltInRegistry(const std::string& code) {
  return TranslateText("EPSG:~EPSG:~~EPSG:") + code +
         TranslateText(" is not in the registry~ нет в реестре~~ немає в реєстрі");
}

// Radians to degrees; a value within 1e-11 degree (a micrometre on the ground) of a multiple of
// 1e-9 degree is taken as that multiple, so that angles EPSG writes in other units (sexagesimal degrees, grads) come out as the
// degrees they are rather than with the conversion's last-bit noise.
double DegreesOf(double radians) {
  const long double d = static_cast<long double>(radians) * 180.0L / kPiL;
  const long double rounded = std::round(d * 1e9L) / 1e9L;
  return static_cast<double>(std::fabs(rounded - d) < 1e-11L ? rounded : d);
}

// Parameters of a conversion by their EPSG codes, angles in degrees, lengths in metres, scales as
// plain numbers. `raw` keeps the value as written with its unit's metres for lengths.
struct TParameter {
  double value = 0;     // converted
  double written = 0;   // in its own unit
  double unitToSi = 1;  // metres or radians per unit
  std::string unitCode;
};
using TParameters = std::vector<std::pair<std::string, TParameter>>;

TParameters ReadParameters(PJ_CONTEXT* ctx, const PJ* op) {
  TParameters params;
  const int count = proj_coordoperation_get_param_count(ctx, op);
  for (int i = 0; i < count; ++i) {
    const char *name = nullptr, *auth = nullptr, *code = nullptr, *valueText = nullptr, *unitName = nullptr,
               *unitAuth = nullptr, *unitCode = nullptr, *category = nullptr;
    double value = 0, conv = 1;
    if (!proj_coordoperation_get_param(ctx, op, i, &name, &auth, &code, &value, &valueText, &conv, &unitName, &unitAuth,
                                       &unitCode, &category))
      continue;
    TParameter p;
    p.written = value;
    p.unitToSi = conv;
    p.unitCode = Text(unitCode);
    const std::string cat = Text(category);
    if (cat == "angular") p.value = p.unitCode == "9102" ? value : DegreesOf(value * conv);
    else if (cat == "linear") p.value = value * conv;
    else if (cat == "scale") p.value = value * conv;
    else p.value = value;
    params.emplace_back(Text(code), p);
  }
  return params;
}

const TParameter* Find(const TParameters& params, const char* code) {
  for (const auto& [c, p] : params)
    if (c == code) return &p;
  return nullptr;
}

// The GridUnit value of a grid unit: its name for the metre and the two feet, else metres per unit.
std::string GridUnitValue(double unitToMetre, const std::string& unitCode) {
  if (unitCode == "9001") return "m";
  if (unitCode == "9002") return "ft";
  if (unitCode == "9003") return "usft";
  return LongNumber(static_cast<long double>(unitToMetre));
}

// A grid length in the CRS's unit: the value as written when its unit is the CRS's, else converted.
std::string GridLength(const TParameter& p, double unitToMetre, const std::string& unitCode) {
  if (p.unitCode == unitCode) return Number(p.written);
  return Number(p.value / unitToMetre);
}

// An area of use as a box of longitudes and latitudes in degrees; west > east crosses 180 deg.
struct TArea {
  double west = -180, south = -90, east = 180, north = 90;
  bool known = false;  // the registry gives the box
  std::string name;    // the registry's name of the area
};

TArea AreaOf(PJ_CONTEXT* ctx, const PJ* obj) {
  TArea a;
  const char* name = nullptr;
  a.known = proj_get_area_of_use(ctx, obj, &a.west, &a.south, &a.east, &a.north, &name) && a.west >= -180 &&
            a.west <= 180 && a.east >= -180 && a.east <= 180 && a.south <= a.north;
  a.name = Text(name);
  return a;
}

// The longitude intervals of an area (two when it crosses 180 deg).
std::vector<std::pair<double, double>> LongitudeSpans(const TArea& a) {
  if (a.west <= a.east) return {{a.west, a.east}};
  return {{a.west, 180.0}, {-180.0, a.east}};
}

// The part of `area` inside `of` on the sphere (longitude span times the difference of the sines
// of the latitudes), as a fraction of `area`: 1 when `of` holds all of it.
double CoveredFraction(const TArea& area, const TArea& of) {
  const auto measure = [](double lonSpan, double south, double north) {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    return north > south && lonSpan > 0 ? lonSpan * (std::sin(north * kDeg) - std::sin(south * kDeg)) : 0.0;
  };
  double whole = 0, inside = 0;
  const double south = std::max(area.south, of.south), north = std::min(area.north, of.north);
  for (const auto& [w, e] : LongitudeSpans(area)) {
    whole += measure(e - w, area.south, area.north);
    for (const auto& [ow, oe] : LongitudeSpans(of)) inside += measure(std::min(e, oe) - std::max(w, ow), south, north);
  }
  if (!(whole > 0)) return 0;  // a box without extent: the accuracy alone decides
  return std::min(1.0, inside / whole);
}

// Whole percent of the area covered, rounded down (a set that leaves out any measurable part of
// the area is not said to cover 100 %).
int CoveredPercent(double fraction) { return static_cast<int>(std::floor(fraction * 100.0 + 1e-9)); }

struct THelmertChoice {
  std::string code, name;
  double accuracy = -1;
  bool reversedByProj = false;               // PROJ reversed a set defined from WGS 84
  std::string convention;                    // "coordinate frame", "position vector", "translations"
  double values[7] = {0, 0, 0, 0, 0, 0, 0};  // metres, arc-seconds, ppm, coordinate frame
  TArea area;                                // the set's area of use
  int coveredPercent = 0;                    // of the datum's area of use, whole percent rounded down
};

// The Helmert method codes and their rotation sign in the coordinate-frame convention.
int HelmertKind(const std::string& methodCode) {
  if (methodCode == "9603" || methodCode == "1031" || methodCode == "1035") return 3;   // translations
  if (methodCode == "9607" || methodCode == "1032" || methodCode == "1038") return 1;   // coordinate frame
  if (methodCode == "9606" || methodCode == "1033" || methodCode == "1037") return -1;  // position vector
  return 0;
}

bool ReadHelmert(PJ_CONTEXT* ctx, const PJ* op, THelmertChoice& h) {
  const char *methodName = nullptr, *methodAuth = nullptr, *methodCode = nullptr;
  if (!proj_coordoperation_get_method_info(ctx, op, &methodName, &methodAuth, &methodCode)) return false;
  const int kind = HelmertKind(Text(methodCode));
  if (kind == 0) return false;
  const TParameters params = ReadParameters(ctx, op);
  static const char* kCodes[7] = {"8605", "8606", "8607", "8608", "8609", "8610", "8611"};
  for (int i = 0; i < 7; ++i) {
    const TParameter* p = Find(params, kCodes[i]);
    if (!p) {
      if (kind == 3 && i >= 3) continue;
      return false;
    }
    double v = p->written;
    if (i < 3 && p->unitCode != "9001") v = p->value;
    if (i >= 3 && i < 6 && p->unitCode != "9104") v = p->written * p->unitToSi / (static_cast<double>(kPiL) / 648000.0);
    if (i == 6 && p->unitCode != "9202") v = p->written * p->unitToSi * 1e6;
    // Position-vector rotations turn the other way: negated into the coordinate frame.
    if (i >= 3 && i < 6 && kind == -1) v = -v;
    h.values[i] = v == 0 ? 0 : v;
  }
  h.convention = kind == 3 ? "geocentric translations" : kind == 1 ? "coordinate frame" : "position vector";
  h.accuracy = proj_coordoperation_get_accuracy(ctx, op);
  h.name = Text(proj_get_name(op));
  h.code = TransformationCode(op);
  const std::string inverse = "Inverse of ";
  if (h.name.rfind(inverse, 0) == 0) {
    h.reversedByProj = true;
    h.name = h.name.substr(inverse.size());
    if (h.code.empty()) {
      TObject forward(proj_coordoperation_create_inverse(ctx, op));
      if (forward) h.code = TransformationCode(forward.get());
    }
  }
  return true;
}

bool IsWgs84Datum(PJ_CONTEXT* ctx, const PJ* geodeticCrs) {
  if (IdCode(geodeticCrs) == "4326") return true;
  TObject ensemble(proj_crs_get_datum_ensemble(ctx, geodeticCrs));
  if (ensemble && IdCode(ensemble.get()) == "6326") return true;
  TObject datum(proj_crs_get_datum(ctx, geodeticCrs));
  return datum && IdCode(datum.get()) == "6326";
}

// Helmert sets from the datum's geographic CRS to WGS 84 among the registry's direct
// transformations, wherever they are valid, in the order of choice: the set whose area of use
// covers the largest part of the geographic CRS's area of use (in whole percent), then the best
// stated accuracy (unknown accuracies last), then the registry's order. The geographic CRS is the
// datum's, whichever row of the datum asks, so every row of one datum gets the same set.
std::vector<THelmertChoice> HelmertCandidates(PJ_CONTEXT* ctx, const PJ* geodeticCrs, const TArea& datumArea) {
  TObject wgs84(proj_create_from_database(ctx, "EPSG", "4326", PJ_CATEGORY_CRS, 0, nullptr));
  std::vector<THelmertChoice> found;
  if (!wgs84) return found;
  std::unique_ptr<PJ_OPERATION_FACTORY_CONTEXT, TFactoryDeleter> factory(
      proj_create_operation_factory_context(ctx, nullptr));
  if (!factory) return found;
  proj_operation_factory_context_set_allow_use_intermediate_crs(ctx, factory.get(), PROJ_INTERMEDIATE_CRS_USE_NEVER);
  proj_operation_factory_context_set_allow_ballpark_transformations(ctx, factory.get(), 0);
  proj_operation_factory_context_set_grid_availability_use(ctx, factory.get(), PROJ_GRID_AVAILABILITY_IGNORED);
  proj_operation_factory_context_set_spatial_criterion(ctx, factory.get(), PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
  proj_operation_factory_context_set_crs_extent_use(ctx, factory.get(), PJ_CRS_EXTENT_NONE);
  std::unique_ptr<PJ_OBJ_LIST, TListDeleter> ops(proj_create_operations(ctx, geodeticCrs, wgs84.get(), factory.get()));
  const int count = ops ? proj_list_get_count(ops.get()) : 0;
  for (int i = 0; i < count; ++i) {
    TObject op(proj_list_get(ctx, ops.get(), i));
    if (!op || proj_get_type(op.get()) != PJ_TYPE_TRANSFORMATION) continue;
    THelmertChoice h;
    if (!ReadHelmert(ctx, op.get(), h)) continue;
    h.area = AreaOf(ctx, op.get());
    h.coveredPercent = datumArea.known && h.area.known ? CoveredPercent(CoveredFraction(datumArea, h.area)) : 0;
    found.push_back(h);
  }
  std::stable_sort(found.begin(), found.end(), [](const THelmertChoice& x, const THelmertChoice& y) {
    if (x.coveredPercent != y.coveredPercent) return x.coveredPercent > y.coveredPercent;
    const bool xKnown = x.accuracy >= 0, yKnown = y.accuracy >= 0;
    if (xKnown != yKnown) return xKnown;
    return xKnown && x.accuracy < y.accuracy;
  });
  return found;
}

// "covers 100 % of the area of use" for a geographic system; for a projected one the part of its
// datum's area of use (the one the set was chosen on) and of the system's own.
std::string CoverageText(const THelmertChoice& h, const TArea& datumArea, const TArea* systemArea,
                         const PJ* geodeticCrs) {
  if (!datumArea.known) return "area of use not stated";
  std::string text = "covers " + std::to_string(h.coveredPercent) + " % of the area of use";
  if (!systemArea) return text;
  text += " of " + Text(proj_get_name(geodeticCrs));
  if (const std::string code = IdCode(geodeticCrs); !code.empty()) text += " (EPSG:" + code + ")";
  if (systemArea->known && h.area.known)
    text += " and " + std::to_string(CoveredPercent(CoveredFraction(*systemArea, h.area))) + " % of this system's";
  return text;
}

std::string AccuracyText(double accuracy) {
  return accuracy >= 0 ? "accuracy " + Number(accuracy) + " m" : "accuracy not stated";
}

TRegistrySection Refused(TRegistrySection s, const std::string& why) {
  s.lines.clear();
  s.refusal = why;
  return s;
}

bool CleanName(const std::string& name) {
  if (Trim(name).empty() || Trim(name) != name) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == '[' || c == ']') return false;
  return name[0] != ';';
}

// A name to compare whole: letter case aside, blanks at the ends and runs of blanks inside left out.
std::string BlanksAsOne(const std::string& name) {
  std::string joined;
  for (const auto& part : SplitAll(UpperAscii(name), ' '))
    if (const std::string w = Trim(part); !w.empty()) joined += (joined.empty() ? "" : " ") + w;
  return joined;
}

// The registry's Earth systems of the given types that are not deprecated (free the list with
// proj_crs_info_list_destroy); null, with the error said, when the registry gives no list.
PROJ_CRS_INFO** ListSystems(PJ_CONTEXT* ctx, const PJ_TYPE* types, size_t typeCount, int& count, std::string& error) {
  PROJ_CRS_LIST_PARAMETERS* params = proj_get_crs_list_parameters_create();
  params->types = types;
  params->typesCount = typeCount;
  params->allow_deprecated = 0;
  params->celestial_body_name = "Earth";
  count = 0;
  PROJ_CRS_INFO** list = proj_get_crs_info_list_from_database(ctx, "EPSG", params, &count);
  proj_get_crs_list_parameters_destroy(params);
  if (!list) error = TranslateText("the registry gave no list~реестр не выдал список~~реєстр не видав список");
  return list;
}

// The EPSG code of an operation or of a step of one: also of one PROJ derived from an EPSG
// operation or reversed ("INVERSE(EPSG)", the code of the operation it reverses).
std::string OperationCode(const PJ* op) {
  const std::string auth = Text(proj_get_id_auth_name(op, 0));
  if (auth == "EPSG" || auth == "DERIVED_FROM(EPSG)" || auth == "INVERSE(EPSG)") return Text(proj_get_id_code(op, 0));
  return {};
}

// The datum's EPSG code of a CRS (its geodetic CRS's), empty when it has none.
std::string DatumCode(PJ_CONTEXT* ctx, const PJ* crs) {
  TObject geodetic(proj_crs_get_geodetic_crs(ctx, crs));
  if (!geodetic) return {};
  TObject datum(proj_crs_get_datum(ctx, geodetic.get()));
  if (datum) return IdCode(datum.get());
  TObject ensemble(proj_crs_get_datum_ensemble(ctx, geodetic.get()));
  return ensemble ? IdCode(ensemble.get()) : std::string();
}

bool IsWgs84Crs(PJ_CONTEXT* ctx, const PJ* crs) {
  TObject geodetic(proj_crs_get_geodetic_crs(ctx, crs));
  return geodetic && IsWgs84Datum(ctx, geodetic.get());
}

// Whether the catalogue can express one step of an operation from `from` to `to`: a projection
// it computes, or a Helmert set between one of the two datums and WGS 84 (which becomes that
// row's set). Sets `refusal`, or the side's set code in `via` / `viaTo`.
void JudgeStep(PJ_CONTEXT* ctx, const PJ* step, const std::string& fromDatum, const std::string& toDatum,
               TRegistryCandidate& c) {
  const PJ_TYPE type = proj_get_type(step);
  const std::string name = Text(proj_get_name(step));
  const char *methodName = nullptr, *methodAuth = nullptr, *methodCode = nullptr;
  const bool method = proj_coordoperation_get_method_info(ctx, step, &methodName, &methodAuth, &methodCode);
  const std::string code = Text(methodCode);
  if (type == PJ_TYPE_CONVERSION) {
    if (!method) return;  // axis order and unit changes are no projection
    if (MethodVerdictByCode(code) != TMethodVerdict::Computed) c.refusal = MethodRefusalByCode(code, Text(methodName));
    return;
  }
  if (name.rfind("Ballpark", 0) == 0) {
    c.refusal = TranslateText("a ballpark offset: the registry states no transformation~приблизительный сдвиг: реестр "
                              "не задаёт преобразования~~приблизний зсув: реєстр не задає перетворення");
    return;
  }
  if (proj_coordoperation_get_grid_used_count(ctx, step) > 0) {
    const char *shortName = nullptr, *fullName = nullptr, *packageName = nullptr, *url = nullptr;
    int directDownload = 0, openLicense = 0, available = 0;
    proj_coordoperation_get_grid_used(ctx, step, 0, &shortName, &fullName, &packageName, &url, &directDownload,
                                      &openLicense, &available);
    c.refusal = TranslateText("a shift grid (~сетка сдвигов (~~сітка зсувів (") + Text(shortName) +
                TranslateText("): a catalogue row names its grid by hand (GridName)~): строка каталога называет свою "
                              "сетку вручную (GridName)~~): рядок каталогу називає свою сітку вручну (GridName)");
    return;
  }
  if (type != PJ_TYPE_TRANSFORMATION || !method || HelmertKind(code) == 0) {
    c.refusal = TranslateText("method ~метод ~~метод ") + Text(methodName) +
                TranslateText(": catalogue rows hold Helmert sets to WGS 84~: строки каталога хранят наборы "
                              "Гельмерта к WGS 84~~: рядки каталогу зберігають набори Гельмерта до WGS 84");
    return;
  }
  TObject source(proj_get_source_crs(ctx, step)), target(proj_get_target_crs(ctx, step));
  if (!source || !target) return;
  const bool sourceWgs = IsWgs84Crs(ctx, source.get()), targetWgs = IsWgs84Crs(ctx, target.get());
  const std::string other = DatumCode(ctx, sourceWgs ? target.get() : source.get());
  if (sourceWgs == targetWgs || (other != fromDatum && other != toDatum)) {
    c.refusal = TranslateText("a Helmert set that does not go to WGS 84: catalogue rows go through WGS 84~набор "
                              "Гельмерта не к WGS 84: строки каталога идут через WGS 84~~набір Гельмерта не до WGS "
                              "84: рядки каталогу йдуть через WGS 84");
    return;
  }
  (other == fromDatum ? c.via : c.viaTo) = OperationCode(step);
}

}  // namespace

bool RegistryCandidates(const std::string& fromText, const std::string& toText, std::vector<TRegistryCandidate>& found,
                        std::string& error) {
  found.clear();
  if (!RegistryAvailable(&error)) return false;
  const std::string from = CodeDigits(fromText), to = toText.empty() ? std::string("4326") : CodeDigits(toText);
  for (const auto& [code, text] : {std::pair{from, fromText}, std::pair{to, toText}})
    if (code.empty()) {
      error =
          "\"" + text +
          TranslateText("\" is not an EPSG code (EPSG:CODE)~\" — не код EPSG (EPSG:КОД)~~\" — не код EPSG (EPSG:КОД)");
      return false;
    }
  TContext ctx = NewContext();
  PJ_CONTEXT* c = ctx.get();
  TObject source(proj_create_from_database(c, "EPSG", from.c_str(), PJ_CATEGORY_CRS, 0, nullptr));
  TObject target(proj_create_from_database(c, "EPSG", to.c_str(), PJ_CATEGORY_CRS, 0, nullptr));
  if (!source || !target) {
    error = NotBuiltInRegistry(source ? to : from);
    return false;
  }
  // The defaults of projinfo but for the spatial test, which asks for operations whose area of use
  // meets the systems' rather than holds it.
  std::unique_ptr<PJ_OPERATION_FACTORY_CONTEXT, TFactoryDeleter> factory(
      proj_create_operation_factory_context(c, nullptr));
  if (!factory) {
    error = TranslateText("the registry gave no list~реестр не выдал список~~реєстр не видав список");
    return false;
  }
  proj_operation_factory_context_set_spatial_criterion(c, factory.get(), PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
  std::unique_ptr<PJ_OBJ_LIST, TListDeleter> ops(proj_create_operations(c, source.get(), target.get(), factory.get()));
  const std::string fromDatum = DatumCode(c, source.get()), toDatum = DatumCode(c, target.get());
  const int count = ops ? proj_list_get_count(ops.get()) : 0;
  for (int i = 0; i < count; ++i) {
    TObject op(proj_list_get(c, ops.get(), i));
    if (!op) continue;
    TRegistryCandidate candidate;
    candidate.name = Text(proj_get_name(op.get()));
    // A conversion is exact, as projinfo says it ("0 m").
    candidate.accuracy =
        proj_get_type(op.get()) == PJ_TYPE_CONVERSION ? 0.0 : proj_coordoperation_get_accuracy(c, op.get());
    const char* area = nullptr;
    candidate.boxKnown = proj_get_area_of_use(c, op.get(), &candidate.west, &candidate.south, &candidate.east,
                                              &candidate.north, &area) &&
                         candidate.west >= -180;
    candidate.area = Text(area);
    std::vector<TObject> steps;
    if (proj_get_type(op.get()) == PJ_TYPE_CONCATENATED_OPERATION) {
      const int n = proj_concatoperation_get_step_count(c, op.get());
      for (int k = 0; k < n; ++k) steps.emplace_back(proj_concatoperation_get_step(c, op.get(), k));
    } else {
      steps.emplace_back(proj_clone(c, op.get()));
    }
    // The operation's own code, else those of the transformations among its steps.
    const std::string own = OperationCode(op.get());
    if (!own.empty()) candidate.codes.push_back(own);
    for (const TObject& step : steps) {
      if (!step) continue;
      if (own.empty() && proj_get_type(step.get()) != PJ_TYPE_CONVERSION)
        if (const std::string code = OperationCode(step.get()); !code.empty()) candidate.codes.push_back(code);
      // Between systems of one datum the catalogue only projects: a null offset is no shift.
      const bool oneDatum = !fromDatum.empty() && fromDatum == toDatum;
      if (candidate.refusal.empty() && !(oneDatum && proj_get_type(step.get()) != PJ_TYPE_CONVERSION))
        JudgeStep(c, step.get(), fromDatum, toDatum, candidate);
    }
    if (!candidate.refusal.empty()) candidate.via = candidate.viaTo = "";
    found.push_back(std::move(candidate));
  }
  return true;
}

bool RegistryAvailable(std::string* why) {
  TContext ctx = NewContext();
  TObject wgs84(ctx ? proj_create_from_database(ctx.get(), "EPSG", "4326", PJ_CATEGORY_CRS, 0, nullptr) : nullptr);
  if (wgs84) return true;
  if (why)
    *why = TranslateText(
        "PROJ cannot open its EPSG registry (proj.db of the proj-data package)~PROJ не может открыть реестр EPSG "
        "(proj.db из пакета proj-data)~~PROJ не може відкрити реєстр EPSG (proj.db з пакета proj-data)");
  return false;
}

bool SearchRegistry(const std::string& text, size_t limit, std::vector<TRegistryEntry>& found, std::string& error) {
  found.clear();
  if (!RegistryAvailable(&error)) return false;
  TContext ctx = NewContext();
  static const PJ_TYPE kTypes[] = {PJ_TYPE_PROJECTED_CRS, PJ_TYPE_GEOGRAPHIC_2D_CRS};
  int count = 0;
  PROJ_CRS_INFO** list = ListSystems(ctx.get(), kTypes, 2, count, error);
  if (!list) return false;
  const std::string code = CodeDigits(text);
  std::vector<std::string> words;
  for (const auto& w : SplitAll(UpperAscii(Trim(text)), ' '))
    if (!Trim(w).empty()) words.push_back(Trim(w));
  const std::string wholeName = BlanksAsOne(text);
  // The system of that code, then those of exactly that name, then the other names in the
  // registry's order: the one meant stays on top however many names hold the same words.
  std::vector<TRegistryEntry> byCode, byWholeName, byName;
  for (int i = 0; i < count; ++i) {
    const PROJ_CRS_INFO& info = *list[i];
    TRegistryEntry e;
    e.code = Text(info.code);
    e.name = Text(info.name);
    const bool codeFits = !code.empty() && e.code == code;
    bool nameFits = !words.empty();
    const std::string upper = UpperAscii(e.name);
    for (const auto& w : words) nameFits = nameFits && upper.find(w) != std::string::npos;
    if (!codeFits && !nameFits) continue;
    e.area = Text(info.area_name);
    if (info.type == PJ_TYPE_PROJECTED_CRS) {
      e.method = Text(info.projection_method_name);
      e.refusal = MethodRefusalByName(e.method);
    } else {
      e.method = "geographic";
    }
    (codeFits ? byCode : BlanksAsOne(e.name) == wholeName ? byWholeName : byName).push_back(std::move(e));
  }
  proj_crs_info_list_destroy(list);
  for (auto* part : {&byCode, &byWholeName, &byName})
    for (auto& e : *part) {
      if (limit && found.size() >= limit) return true;
      found.push_back(std::move(e));
    }
  return true;
}

bool RegistryMethods(std::vector<TRegistryMethod>& methods, std::string& error) {
  methods.clear();
  if (!RegistryAvailable(&error)) return false;
  TContext ctx = NewContext();
  static const PJ_TYPE kTypes[] = {PJ_TYPE_PROJECTED_CRS};
  int count = 0;
  PROJ_CRS_INFO** list = ListSystems(ctx.get(), kTypes, 1, count, error);
  if (!list) return false;
  for (int i = 0; i < count; ++i) {
    const std::string name = Text(list[i]->projection_method_name), system = Text(list[i]->code);
    bool known = false;
    for (const auto& m : methods) known = known || m.name == name;
    if (known) continue;
    TRegistryMethod m{"", name, system};
    TObject crs(proj_create_from_database(ctx.get(), "EPSG", system.c_str(), PJ_CATEGORY_CRS, 0, nullptr));
    TObject conversion(crs ? proj_crs_get_coordoperation(ctx.get(), crs.get()) : nullptr);
    const char *methodName = nullptr, *methodAuth = nullptr, *methodCode = nullptr;
    if (conversion &&
        proj_coordoperation_get_method_info(ctx.get(), conversion.get(), &methodName, &methodAuth, &methodCode))
      m.code = Text(methodCode);
    methods.push_back(std::move(m));
  }
  proj_crs_info_list_destroy(list);
  return true;
}

TRegistrySection SectionFromRegistry(const std::string& codeText, const std::string& givenName,
                                     const std::string& via) {
  TRegistrySection s;
  s.code = CodeDigits(codeText);
  if (s.code.empty())
    return Refused(
        s, "\"" + codeText +
               TranslateText(
                   "\" is not an EPSG code (EPSG:CODE)~\" — не код EPSG (EPSG:КОД)~~\" — не код EPSG (EPSG:КОД)"));
  std::string why;
  if (!RegistryAvailable(&why)) return Refused(s, why);
  std::string viaCode;
  if (!via.empty()) {
    viaCode = CodeDigits(via);
    if (viaCode.empty())
      return Refused(s, "--via \"" + via + TranslateText("\" is not an EPSG code~\" — не код EPSG~~\" — не код EPSG"));
  }
  TContext ctx = NewContext();
  PJ_CONTEXT* c = ctx.get();
  TObject crs(proj_create_from_database(c, "EPSG", s.code.c_str(), PJ_CATEGORY_CRS, 0, nullptr));
  if (!crs) return Refused(s, NotBuiltInRegistry(s.code));
  const std::string crsName = Text(proj_get_name(crs.get()));
  s.name = givenName.empty() ? crsName : givenName;
  if (!CleanName(s.name))
    return Refused(
        s, TranslateText("the name \"~имя \"~~назва \"") + s.name +
               TranslateText("\" cannot be a section name (empty, blanks at an end, brackets or ; first)~\" не "
                             "может быть именем раздела (пустое, пробелы по краям, скобки или ; в начале)~~\" не "
                             "може бути назвою розділу (порожня, пробіли на краях, дужки або ; на початку)"));
  const PJ_TYPE type = proj_get_type(crs.get());
  const bool projected = type == PJ_TYPE_PROJECTED_CRS;
  if (!projected && type != PJ_TYPE_GEOGRAPHIC_2D_CRS && type != PJ_TYPE_GEOGRAPHIC_3D_CRS)
    return Refused(s,
                   TranslateText("not a projected or geographic system; the catalogue holds those~не проекционная и не "
                                 "географическая система; каталог хранит только такие~~не проекційна і не географічна "
                                 "система; каталог зберігає лише такі"));

  TObject geodetic(projected ? proj_crs_get_geodetic_crs(c, crs.get()) : proj_clone(c, crs.get()));
  if (!geodetic) return Refused(s, NotBuiltInRegistry(s.code));
  {
    TObject pm(proj_get_prime_meridian(c, geodetic.get()));
    double longitude = 0, conv = 1;
    const char* unit = nullptr;
    if (pm && proj_prime_meridian_get_parameters(c, pm.get(), &longitude, &conv, &unit) && longitude != 0)
      return Refused(s, TranslateText("the prime meridian is not Greenwich~начальный меридиан не Гринвич~~початковий "
                                      "меридіан не Гринвіч"));
  }
  double a = 0, b = 0, invF = 0;
  int computed = 0;
  TObject ellipsoid(proj_get_ellipsoid(c, geodetic.get()));
  if (!ellipsoid || !proj_ellipsoid_get_parameters(c, ellipsoid.get(), &a, &b, &computed, &invF) || !(a > 0))
    return Refused(
        s, TranslateText("the registry gives no ellipsoid~в реестре нет эллипсоида~~у реєстрі немає еліпсоїда"));
  const std::string ellipsoidName = Text(proj_get_name(ellipsoid.get()));

  const TArea systemArea = AreaOf(c, crs.get());

  using K = TCatalogueKey;
  std::vector<std::string> keys;
  std::vector<std::string> notes;
  keys.push_back(CatalogueKeyLine(K::A, Number(a)));
  keys.push_back(CatalogueKeyLine(K::F, invF > 0 ? Number(invF) : std::string("1")));
  std::string methodText = "geographic";
  if (projected) {
    TObject conversion(proj_crs_get_coordoperation(c, crs.get()));
    const char *methodName = nullptr, *methodAuth = nullptr, *methodCode = nullptr;
    if (!conversion || !proj_coordoperation_get_method_info(c, conversion.get(), &methodName, &methodAuth, &methodCode))
      return Refused(
          s, TranslateText("the registry gives no projection~в реестре нет проекции~~у реєстрі немає проекції"));
    const std::string method = Text(methodCode);
    methodText = Text(methodName);
    if (std::string refusal = MethodRefusalByCode(method, methodText); !refusal.empty()) return Refused(s, refusal);

    // The grid unit and the axes.
    TObject cs(proj_crs_get_coordinate_system(c, crs.get()));
    double unit = 1;
    std::string unitName = "metre", unitCode = "9001";
    bool axesEastNorth = true, axesWestSouth = true;
    for (int i = 0; cs && i < 2; ++i) {
      const char *axisName = nullptr, *abbrev = nullptr, *direction = nullptr, *uName = nullptr, *uAuth = nullptr,
                 *uCode = nullptr;
      double conv = 1;
      if (!proj_cs_get_axis_info(c, cs.get(), i, &axisName, &abbrev, &direction, &conv, &uName, &uAuth, &uCode))
        continue;
      const std::string d = Text(direction);
      if (d != "east" && d != "north") axesEastNorth = false;
      if (d != "west" && d != "south") axesWestSouth = false;
      if (i == 0) {
        unit = conv;
        unitName = Text(uName);
        unitCode = Text(uCode);
      }
    }
    const bool polar = method == "9810" || method == "9829";
    const bool southOrientated = method == "9808";
    if (southOrientated ? !axesWestSouth : !axesEastNorth && !polar)
      return Refused(s,
                     TranslateText("the grid axes do not point east and north (a south-oriented or other grid)~оси "
                                   "сетки не направлены на восток и север~~осі сітки не спрямовані на схід і північ"));
    if (!(unit > 0)) return Refused(s, "no linear unit");

    const TParameters params = ReadParameters(c, conversion.get());
    auto need = [&](const char* code) -> const TParameter* { return Find(params, code); };
    const std::string missing = TranslateText("the registry leaves out a parameter of the projection~в реестре нет "
                                              "параметра проекции~~у реєстрі немає параметра проекції");
    const bool metres = unit == 1.0;
    const std::string unitNote =
        kGridUnitCommentLead + unitName + " (" + LongNumber(static_cast<long double>(unit)) + " m)";
    if (method == "9807") {  // transverse Mercator
      const TParameter *lat0 = need("8801"), *lon0 = need("8802"), *k0 = need("8805"), *fe = need("8806"),
                       *fn = need("8807");
      if (!lat0 || !lon0 || !k0 || !fe || !fn) return Refused(s, missing);
      keys.push_back(CatalogueKeyLine(
          K::Scale, metres ? Number(k0->value) : LongNumber(static_cast<long double>(k0->value) / unit)));
      if (!metres) notes.push_back(unitNote + "; the scale holds k0 / unit, k0 = " + Number(k0->value));
      keys.push_back(CatalogueKeyLine(K::FalseEast, GridLength(*fe, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::FalseNorth, GridLength(*fn, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::CentralMeridian, Number(lon0->value)));
      if (lat0->value != 0) keys.push_back(CatalogueKeyLine(K::LatitudeOrigin, Number(lat0->value)));
      keys.push_back(CatalogueKeyLine(K::ZoneSize, "6"));
      keys.push_back(CatalogueKeyLine(K::AddZone, "0"));
      if (!metres) keys.push_back(CatalogueKeyLine(K::GridUnit, GridUnitValue(unit, unitCode)));
    } else if (method == "9802" || method == "9801") {  // Lambert conic conformal
      keys.push_back(CatalogueKeyLine(K::Projection, "2"));
      // The cone's keys; a tangent cone (1SP) has both standard parallels at its latitude of origin.
      const auto coneKeys = [&](double lon, double lat, double sp1, double sp2, const TParameter& ef,
                                const TParameter& nf) {
        keys.push_back(CatalogueKeyLine(K::CentralMeridian, Number(lon)));
        keys.push_back(CatalogueKeyLine(K::LatitudeOrigin, Number(lat)));
        keys.push_back(CatalogueKeyLine(K::StandardParallel1, Number(sp1)));
        keys.push_back(CatalogueKeyLine(K::StandardParallel2, Number(sp2)));
        keys.push_back(CatalogueKeyLine(K::FalseEast, GridLength(ef, unit, unitCode)));
        keys.push_back(CatalogueKeyLine(K::FalseNorth, GridLength(nf, unit, unitCode)));
      };
      if (method == "9802") {
        const TParameter *latF = need("8821"), *lonF = need("8822"), *sp1 = need("8823"), *sp2 = need("8824"),
                         *ef = need("8826"), *nf = need("8827");
        if (!latF || !lonF || !sp1 || !sp2 || !ef || !nf) return Refused(s, missing);
        coneKeys(lonF->value, latF->value, sp1->value, sp2->value, *ef, *nf);
        if (!metres) {
          keys.push_back(CatalogueKeyLine(K::UCoeff, LongNumber(static_cast<long double>(unit))));
          notes.push_back(unitNote);
        }
      } else {
        const TParameter *lat0 = need("8801"), *lon0 = need("8802"), *k0 = need("8805"), *fe = need("8806"),
                         *fn = need("8807");
        if (!lat0 || !lon0 || !k0 || !fe || !fn) return Refused(s, missing);
        if (lat0->value == 0 || !(k0->value > 0))
          return Refused(s, TranslateText("the cone has its origin on the equator~начало конуса на экваторе~~початок "
                                          "конуса на екваторі"));
        // The tangent cone at the latitude of origin; k0 scales every offset, so it joins the unit.
        coneKeys(lon0->value, lat0->value, lat0->value, lat0->value, *fe, *fn);
        if (!metres || k0->value != 1.0) {
          keys.push_back(CatalogueKeyLine(
              K::UCoeff, LongNumber(static_cast<long double>(unit) / static_cast<long double>(k0->value))));
          // The units coefficient holds k0 too, so it is not the grid unit a row counts in without GridUnit.
          if (metres) keys.push_back(CatalogueKeyLine(K::GridUnit, "m"));
        }
        notes.push_back((metres ? kGridUnitCommentLead + std::string("metre") : unitNote) +
                        "; one standard parallel, k0 = " + Number(k0->value) +
                        ": the tangent cone, and the units coefficient holds unit / k0");
      }
      keys.push_back(CatalogueKeyLine(K::AddZone, "0"));
      if (!metres) keys.push_back(CatalogueKeyLine(K::GridUnit, GridUnitValue(unit, unitCode)));
    } else if (method == "9810" || method == "9829") {  // polar stereographic
      const TParameter *fe = need("8806"), *fn = need("8807");
      if (!fe || !fn) return Refused(s, missing);
      long double k0 = 0, latitudeOrigin = 0;
      std::string k0Text;  // as written when it is a parameter of the registry
      double lon0 = 0;
      if (method == "9810") {
        const TParameter *lat0 = need("8801"), *lonP = need("8802"), *k = need("8805");
        if (!lat0 || !lonP || !k) return Refused(s, missing);
        if (lat0->value != 90 && lat0->value != -90)
          return Refused(s, TranslateText("the polar stereographic origin is not at a pole~начало полярной "
                                          "стереографической проекции не на полюсе~~початок полярної стереографічної "
                                          "проекції не на полюсі"));
        k0 = k->value;
        k0Text = Number(k->value);
        latitudeOrigin = lat0->value;
        lon0 = lonP->value;
      } else {
        const TParameter *latC = need("8832"), *lonP = need("8833");
        if (!latC || !lonP) return Refused(s, missing);
        // Variant B gives the standard parallel: k0 = m_c sqrt((1+e)^(1+e) (1-e)^(1-e)) / (2 t_c).
        const long double e2 = invF > 0 ? (2.0L - 1.0L / invF) / invF : 0.0L;
        const long double e = std::sqrt(e2);
        const long double phi = std::fabs(static_cast<long double>(latC->value)) * kPiL / 180.0L;
        const long double sinPhi = std::sin(phi);
        const long double t =
            std::tan(kPiL / 4.0L - phi / 2.0L) / std::pow((1.0L - e * sinPhi) / (1.0L + e * sinPhi), e / 2.0L);
        const long double m = std::cos(phi) / std::sqrt(1.0L - e2 * sinPhi * sinPhi);
        k0 = m * std::sqrt(std::pow(1.0L + e, 1.0L + e) * std::pow(1.0L - e, 1.0L - e)) / (2.0L * t);
        latitudeOrigin = latC->value >= 0 ? 90 : -90;
        lon0 = lonP->value;
        notes.push_back("; standard parallel " + Number(latC->value) + ": scale at the pole k0 = " + LongNumber(k0));
      }
      keys.push_back(CatalogueKeyLine(K::Projection, "4"));
      keys.push_back(CatalogueKeyLine(K::CentralMeridian, Number(lon0)));
      keys.push_back(CatalogueKeyLine(K::LatitudeOrigin, LongNumber(latitudeOrigin)));
      keys.push_back(
          CatalogueKeyLine(K::Scale, metres && !k0Text.empty() ? k0Text : LongNumber(metres ? k0 : k0 / unit)));
      if (!metres) notes.push_back(unitNote + "; the scale holds k0 / unit");
      keys.push_back(CatalogueKeyLine(K::FalseEast, GridLength(*fe, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::FalseNorth, GridLength(*fn, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::AddZone, "0"));
      if (!metres) keys.push_back(CatalogueKeyLine(K::GridUnit, GridUnitValue(unit, unitCode)));
    } else if (method == "9809") {  // EPSG's oblique stereographic
      const TParameter *lat0 = need("8801"), *lon0 = need("8802"), *k0 = need("8805"), *fe = need("8806"),
                       *fn = need("8807");
      if (!lat0 || !lon0 || !k0 || !fe || !fn) return Refused(s, missing);
      keys.push_back(CatalogueKeyLine(K::Projection, "6"));
      keys.push_back(CatalogueKeyLine(K::CentralMeridian, Number(lon0->value)));
      keys.push_back(CatalogueKeyLine(K::LatitudeOrigin, Number(lat0->value)));
      keys.push_back(CatalogueKeyLine(
          K::Scale, metres ? Number(k0->value) : LongNumber(static_cast<long double>(k0->value) / unit)));
      if (!metres) notes.push_back(unitNote + "; the scale holds k0 / unit, k0 = " + Number(k0->value));
      keys.push_back(CatalogueKeyLine(K::FalseEast, GridLength(*fe, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::FalseNorth, GridLength(*fn, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::AddZone, "0"));
      if (!metres) keys.push_back(CatalogueKeyLine(K::GridUnit, GridUnitValue(unit, unitCode)));
    } else if (method == "9820") {  // Lambert azimuthal equal area
      const TParameter *lat0 = need("8801"), *lon0 = need("8802"), *fe = need("8806"), *fn = need("8807");
      if (!lat0 || !lon0 || !fe || !fn) return Refused(s, missing);
      if (!metres)
        return Refused(s, TranslateText("the catalogue's azimuthal equal area works in metres~азимутальная "
                                        "равновеликая проекция каталога работает в метрах~~азимутальна рівновелика "
                                        "проєкція каталогу працює в метрах"));
      keys.push_back(CatalogueKeyLine(K::Projection, "7"));
      keys.push_back(CatalogueKeyLine(K::CentralMeridian, Number(lon0->value)));
      keys.push_back(CatalogueKeyLine(K::LatitudeOrigin, Number(lat0->value)));
      keys.push_back(CatalogueKeyLine(K::Scale, "1"));
      keys.push_back(CatalogueKeyLine(K::FalseEast, GridLength(*fe, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::FalseNorth, GridLength(*fn, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::AddZone, "0"));
    } else if (method == "9808") {  // transverse Mercator south-orientated
      const TParameter *lat0 = need("8801"), *lon0 = need("8802"), *k0 = need("8805"), *fe = need("8806"),
                       *fn = need("8807");
      if (!lat0 || !lon0 || !k0 || !fe || !fn) return Refused(s, missing);
      if (!metres || lat0->value != 0)
        return Refused(s, TranslateText("the catalogue's south-orientated transverse Mercator works in metres from the "
                                        "equator~южно-ориентированная поперечная проекция Меркатора каталога работает "
                                        "в метрах от экватора~~південно-орієнтована поперечна проєкція Меркатора "
                                        "каталогу працює в метрах від екватора"));
      keys.push_back(CatalogueKeyLine(K::Projection, "9"));
      keys.push_back(CatalogueKeyLine(K::CentralMeridian, Number(lon0->value)));
      keys.push_back(CatalogueKeyLine(K::Scale, Number(k0->value)));
      keys.push_back(CatalogueKeyLine(K::FalseEast, GridLength(*fe, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::FalseNorth, GridLength(*fn, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::AddZone, "0"));
    } else if (method == "9822") {  // Albers equal-area conic
      const TParameter *latF = need("8821"), *lonF = need("8822"), *sp1 = need("8823"), *sp2 = need("8824"),
                       *ef = need("8826"), *nf = need("8827");
      if (!latF || !lonF || !sp1 || !sp2 || !ef || !nf) return Refused(s, missing);
      if (!metres)
        return Refused(s, TranslateText("the catalogue's Albers conic works in metres~коническая проекция Альберса "
                                        "каталога работает в метрах~~конічна проєкція Альберса каталогу працює в "
                                        "метрах"));
      keys.push_back(CatalogueKeyLine(K::Projection, "8"));
      keys.push_back(CatalogueKeyLine(K::CentralMeridian, Number(lonF->value)));
      keys.push_back(CatalogueKeyLine(K::LatitudeOrigin, Number(latF->value)));
      keys.push_back(CatalogueKeyLine(K::StandardParallel1, Number(sp1->value)));
      keys.push_back(CatalogueKeyLine(K::StandardParallel2, Number(sp2->value)));
      keys.push_back(CatalogueKeyLine(K::Scale, "1"));
      keys.push_back(CatalogueKeyLine(K::FalseEast, GridLength(*ef, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::FalseNorth, GridLength(*nf, unit, unitCode)));
      keys.push_back(CatalogueKeyLine(K::AddZone, "0"));
    } else {  // 1024, the web Mercator
      const TParameter *lon0 = need("8802"), *fe = need("8806"), *fn = need("8807");
      if (!lon0 || !fe || !fn) return Refused(s, missing);
      if (fe->value != 0 || fn->value != 0 || !metres)
        return Refused(s, TranslateText("the catalogue's web Mercator has no false origin and works in metres~веб-"
                                        "Меркатор каталога без ложного начала и в метрах~~веб-Меркатор каталогу без "
                                        "хибного початку і в метрах"));
      keys.push_back(CatalogueKeyLine(K::Projection, kProjectionWebMercatorWord));
      keys.push_back(CatalogueKeyLine(K::PrimeMeridian, Number(lon0->value)));
      keys.push_back(CatalogueKeyLine(K::AddZone, "0"));
    }
  } else {
    // A geographic system; as a grid, the row gives UTM zones on its ellipsoid.
    keys.push_back(CatalogueKeyLine(K::Scale, "0.9996"));
    keys.push_back(CatalogueKeyLine(K::PrimeMeridian, "-180"));
    keys.push_back(CatalogueKeyLine(K::ZoneSize, "6"));
    keys.push_back(CatalogueKeyLine(K::AddZone, "0"));
  }

  // The Helmert set to WGS 84.
  std::string helmertNote, ownAreaNote;
  if (IsWgs84Datum(c, geodetic.get())) {
    if (!viaCode.empty())
      return Refused(s, TranslateText("the datum is WGS 84: --via has nothing to choose~датум — WGS 84: --via нечего "
                                      "выбирать~~датум — WGS 84: --via нічого обирати"));
    helmertNote = "; datum WGS 84: no shift";
  } else {
    // The set belongs to the datum: it is chosen on the area of use of the datum's geographic CRS
    // (which every row of the datum shares), not on the projected system's zone or state.
    const TArea datumArea = AreaOf(c, geodetic.get());
    std::vector<THelmertChoice> candidates = HelmertCandidates(c, geodetic.get(), datumArea);
    const THelmertChoice* chosen = nullptr;
    if (!viaCode.empty()) {
      for (const auto& h : candidates)
        if (h.code == viaCode) chosen = &h;
      if (!chosen)
        return Refused(s,
                       "EPSG:" + viaCode +
                           TranslateText(" is no Helmert set from this datum to WGS 84~ — не набор Гельмерта от этого "
                                         "датума к WGS 84~~ — не набір Гельмерта від цього датуму до WGS 84"));
    } else if (!candidates.empty()) {
      chosen = &candidates.front();
    }
    if (!chosen)
      return Refused(s, TranslateText("the registry has no Helmert set from ~в реестре нет набора Гельмерта от ~~у "
                                      "реєстрі немає набору Гельмерта від ") +
                            Text(proj_get_name(geodetic.get())) + TranslateText(" to WGS 84~ к WGS 84~~ до WGS 84"));
    // A projected system in a corner of its datum's area may lie partly or wholly outside the
    // datum's set: the set that covers more of the system's own area is named, for --via to take.
    const int chosenPercent =
        systemArea.known && chosen->area.known ? CoveredPercent(CoveredFraction(systemArea, chosen->area)) : 0;
    if (projected && viaCode.empty() && systemArea.known && chosenPercent < 100) {
      const THelmertChoice* own = nullptr;
      int ownPercent = -1;
      for (const auto& h : candidates) {
        const int percent = h.area.known ? CoveredPercent(CoveredFraction(systemArea, h.area)) : 0;
        const bool better = percent > ownPercent || (percent == ownPercent && h.accuracy >= 0 &&
                                                     (own->accuracy < 0 || h.accuracy < own->accuracy));
        if (better) {
          own = &h;
          ownPercent = percent;
        }
      }
      if (own && ownPercent > chosenPercent && !own->code.empty())
        ownAreaNote = "; over this system's own area: EPSG:" + own->code + " " + own->name + ", " +
                      AccuracyText(own->accuracy) + ", covers " + std::to_string(ownPercent) +
                      " % of it (--via EPSG:" + own->code + " takes it)";
    }
    std::string values;
    for (int i = 0; i < 7; ++i) values += (i ? " " : "") + Number(chosen->values[i]);
    keys.push_back(CatalogueKeyLine(K::Helmert, values));
    s.helmert = {chosen->code, chosen->name, chosen->accuracy};
    if (!chosen->code.empty()) keys.push_back(CatalogueKeyLine(K::HelmertEPSG, chosen->code));
    keys.push_back(CatalogueKeyLine(K::HelmertName, chosen->name));
    if (chosen->accuracy >= 0) keys.push_back(CatalogueKeyLine(K::HelmertAccuracy, Number(chosen->accuracy)));
    helmertNote = "; Helmert to WGS 84: EPSG:" + chosen->code + " " + chosen->name + ", " +
                  AccuracyText(chosen->accuracy) + ", " +
                  CoverageText(*chosen, datumArea, projected ? &systemArea : nullptr, geodetic.get()) + " (" +
                  chosen->convention + (chosen->convention == "position vector" ? ", rotations negated" : "") +
                  (chosen->reversedByProj ? "; defined from WGS 84, parameters negated" : "") + ")";
  }
  keys.push_back(CatalogueKeyLine(K::EPSG, s.code));
  s.method = methodText;
  s.area = systemArea.name;
  // The system's own area of use: a row of one zone or one state is bounded by it.
  if (systemArea.known) {
    keys.push_back(CatalogueKeyLine(K::AreaOfUse, Number(systemArea.west) + " " + Number(systemArea.south) + " " +
                                                      Number(systemArea.east) + " " + Number(systemArea.north)));
    if (!systemArea.name.empty()) keys.push_back(CatalogueKeyLine(K::AreaName, systemArea.name));
  }

  s.lines.push_back("; EPSG:" + s.code + " " + crsName + " from PROJ's EPSG registry: " + methodText + ", " +
                    ellipsoidName);
  if (!systemArea.name.empty()) s.lines.push_back("; area of use: " + systemArea.name);
  s.lines.insert(s.lines.end(), notes.begin(), notes.end());
  s.lines.push_back(helmertNote);
  if (!ownAreaNote.empty()) s.lines.push_back(ownAreaNote);
  s.lines.insert(s.lines.end(), keys.begin(), keys.end());
  return s;
}

TRegistryAddResult AddRegistrySection(const std::string& code, const std::string& name, const std::string& via,
                                      TRegistrySection& section, int& row) {
  row = 0;
  section = SectionFromRegistry(code, name, via);
  if (!section.refusal.empty()) return TRegistryAddResult::Refused;
  if (FindDatum(section.name)) return TRegistryAddResult::NameTaken;
  switch (AppendDatumSection(CatalogueFilePath(), section.name, section.lines)) {
    case TSectionAppendResult::Appended: break;
    case TSectionAppendResult::NameTaken: return TRegistryAddResult::NameTaken;
    case TSectionAppendResult::NotEncodable: return TRegistryAddResult::NotEncodable;
    default: return TRegistryAddResult::WriteFailed;
  }
  LoadDatumCatalogue();
  row = FindDatum(section.name);
  return TRegistryAddResult::Added;
}

std::string RegistryAddMessage(TRegistryAddResult result, const TRegistrySection& section) {
  const std::string path = CatalogueFilePath();
  switch (result) {
    case TRegistryAddResult::Added: return {};
    case TRegistryAddResult::Refused:
      return "EPSG:" + section.code + TranslateText(" cannot be added: ~ нельзя добавить: ~~ не можна додати: ") +
             section.refusal;
    case TRegistryAddResult::NameTaken:
      return TranslateText(
                 "The catalogue already has a datum named \"~В каталоге уже есть датум \"~~У каталозі вже є датум \"") +
             section.name + "\"";
    case TRegistryAddResult::NotEncodable:
      return TranslateText("The name \"~Имя \"~~Назву \"") + section.name +
             TranslateText(
                 "\" cannot be written in the encoding of ~\" нельзя записать в кодировке ~~\" не можна записати в "
                 "кодуванні ") +
             path;
    case TRegistryAddResult::WriteFailed:
      return TranslateText("Cannot write ~Не удаётся записать ~~Не вдається записати ") + path + WriteFailureSuffix();
  }
  return {};
}

}  // namespace pelorin::registry
