// GIS files through GDAL's vector API. GDAL is called from the calling thread only (a dataset is
// not shared between threads); the workers of a run convert the points of a block of features on
// the shared prepared conversion, and the calling thread writes the block's features in input order.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gis/gis_files.h"
#include "support/languages.h"
#include "support/number_format.h"
#include "support/text_file.h"
#include "support/text_numbers.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin::gis {
namespace {

namespace fs = std::filesystem;

void RegisterDrivers() {
  // GDALAllRegister runs once per process however many entry points call this. Each function that
  // may be the first to need a driver or a reference system calls it before its GDAL work.
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

// GDAL's messages while a scope runs, kept instead of printed: the last failure, and the warnings
// (each text once, the first few).
class TGdalMessages {
 public:
  // GDAL keeps the handlers of a thread as a stack, so messages go to the innermost living object.
  // Instances therefore have to be scoped locals, destroyed in the reverse order of their making.
  TGdalMessages() {
    CPLErrorReset();
    CPLPushErrorHandlerEx(&TGdalMessages::Handle, this);
  }
  ~TGdalMessages() { CPLPopErrorHandler(); }
  // GDAL holds the address of this object as the handler's user data, so a copy would pop a
  // handler it had not pushed.
  TGdalMessages(const TGdalMessages&) = delete;
  TGdalMessages& operator=(const TGdalMessages&) = delete;

  const std::string& LastFailure() const { return failure_; }
  bool Failed() const { return failed_; }
  // Only the failure is dropped, so that a later LastFailure belongs to the step after this call.
  // The warnings stay, because a run reports them together at its end.
  void Forget() {
    failure_.clear();
    failed_ = false;
  }
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  static void CPL_STDCALL Handle(CPLErr kind, CPLErrorNum, const char* text) {
    auto* self = static_cast<TGdalMessages*>(CPLGetErrorHandlerUserData());
    if (!self) return;
    const std::string message = text ? text : "";
    if (kind == CE_Failure || kind == CE_Fatal) {
      self->failure_ = message;
      // Kept apart from the text, since a failure may arrive with an empty message.
      self->failed_ = true;
    } else if (kind == CE_Warning && self->warnings_.size() < 20 && self->seen_.insert(message).second) {
      // The size is tested before the text is inserted into seen_, so once 20 warnings are held
      // neither container grows, however many features cause one.
      self->warnings_.push_back(message);
    }
  }
  std::string failure_;
  bool failed_ = false;
  std::vector<std::string> warnings_;
  std::set<std::string> seen_;
};

struct TDatasetCloser {
  // Closing a dataset being written also flushes what the driver still buffers, so resetting the
  // pointer is a step of writing and can itself raise errors.
  void operator()(GDALDataset* ds) const {
    if (ds) GDALClose(ds);
  }
};
using TDataset = std::unique_ptr<GDALDataset, TDatasetCloser>;

struct TFeatureDeleter {
  void operator()(OGRFeature* f) const { OGRFeature::DestroyFeature(f); }
};
using TFeature = std::unique_ptr<OGRFeature, TFeatureDeleter>;

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// The tolerance has to stay far below the gap between the two feet: 1200/3937 is 0.3048006096 m,
// about 6e-7 m more than 0.3048. A looser comparison would take one for the other. 0 means a unit
// other than these three.
uint8_t LengthUnit(double metres) {
  if (Near(metres, 1.0, 1e-12)) return luMetre;
  if (Near(metres, 0.3048, 1e-12)) return luFoot;
  if (Near(metres, 1200.0 / 3937.0, 1e-12)) return luSurveyFoot;
  return 0;
}

// A null node asks for the code of the whole system, "DATUM" for that of its datum. A code of
// another authority gives an empty string, because the callers compare these codes as EPSG
// numbers.
std::string EpsgOf(const OGRSpatialReference& srs, const char* node) {
  const char* authority = srs.GetAuthorityName(node);
  const char* code = srs.GetAuthorityCode(node);
  if (authority && code && EQUAL(authority, "EPSG")) return code;
  return {};
}

// The EPSG code of a system without one written in it: the registry's system that is the same
// (PROJ's identification, taken only when certain).
std::string IdentifiedEpsg(const OGRSpatialReference& srs) {
  int count = 0;
  int* confidence = nullptr;
  OGRSpatialReferenceH* matches = srs.FindMatches(nullptr, &count, &confidence);
  std::string code;
  for (int i = 0; i < count && code.empty(); ++i) {
    // A match below 100 is only similar, and its code would later be taken as proof that two
    // systems are the same.
    if (confidence[i] < 100) continue;
    code = EpsgOf(*OGRSpatialReference::FromHandle(matches[i]), nullptr);
  }
  // FindMatches hands both arrays to the caller; the code has been copied into a string by now, so
  // the systems can be released.
  OSRFreeSRSArray(matches);
  CPLFree(confidence);
  return code;
}

// A null or empty system gives a default TGisSystem, whose Present is false. With identify the
// registry is searched for a system that carries no code, as for a layer read from a file;
// ResultSystem passes false, since there only a code written in the definition counts.
TGisSystem SystemOf(const OGRSpatialReference* srs, bool identify) {
  TGisSystem s;
  if (!srs || srs->IsEmpty()) return s;
  char* wkt = nullptr;
  // WKT2 can express systems that WKT1 has no form for, such as a geographic one with an
  // ellipsoidal height axis.
  const char* options[] = {"FORMAT=WKT2_2019", nullptr};
  if (srs->exportToWkt(&wkt, options) != OGRERR_NONE || !wkt) {
    CPLFree(wkt);
    return s;
  }
  s.wkt = wkt;
  CPLFree(wkt);
  s.name = srs->GetName() ? srs->GetName() : "";
  s.epsg = EpsgOf(*srs, nullptr);
  if (s.epsg.empty() && identify) s.epsg = IdentifiedEpsg(*srs);
  s.datumEpsg = EpsgOf(*srs, "DATUM");
  s.horizontalEpsg = s.epsg;
  // A layer in EPSG:4979 has three axes, while a row may name the two-axis system EPSG:4326.
  // Demoting a copy finds that code and leaves the caller's system as it is.
  if (srs->IsGeographic() && srs->GetAxesCount() == 3) {
    OGRSpatialReference flat(*srs);
    // Cleared first, so that a failed demotion leaves no horizontal code instead of the code of
    // the three-axis system.
    s.horizontalEpsg.clear();
    if (flat.DemoteTo2D(nullptr) == OGRERR_NONE) {
      s.horizontalEpsg = EpsgOf(flat, nullptr);
      if (s.horizontalEpsg.empty() && identify) s.horizontalEpsg = IdentifiedEpsg(flat);
    }
  }
  if (srs->IsGeographic()) {
    s.kind = ctGeographic;
    const char* unit = nullptr;
    const double radians = srs->GetAngularUnits(&unit);
    s.unitName = unit ? unit : "";
    // For a geographic system this says only whether angles are in degrees: 1 for a unit of pi/180
    // radians, 0 for another one such as the grad.
    s.units = Near(radians, M_PI / 180.0, 1e-12) ? 1 : 0;
  } else if (srs->IsProjected() || srs->IsGeocentric()) {
    s.kind = srs->IsProjected() ? ctGrid : ctGeocentric;
    const char* unit = nullptr;
    const double metres = srs->GetLinearUnits(&unit);
    s.unitName = unit ? unit : "";
    s.units = LengthUnit(metres);
    const char* method = srs->GetAttrValue("PROJECTION");
    if (method && EQUAL(method, SRS_PT_TRANSVERSE_MERCATOR)) {
      s.transverseMercator = true;
      // The normalised parameter is in degrees whatever angular unit the system itself uses, so it
      // can be compared with zone meridians directly.
      s.centralMeridian = srs->GetNormProjParm(SRS_PP_CENTRAL_MERIDIAN, 0.0);
    }
  }
  return s;
}

// A system's projection as PROJ parameters, with PROJ's shorthands spelt out (+proj=utm as the
// transverse Mercator it is) so that two ways of writing one projection compare equal.
std::map<std::string, std::string> ProjectionParameters(const OGRSpatialReference& srs) {
  // An empty map means that PROJ has no string for the system; SameNumbers then finds no method in
  // it and reports a difference.
  std::map<std::string, std::string> p;
  char* text = nullptr;
  if (srs.exportToProj4(&text) != OGRERR_NONE || !text) {
    CPLFree(text);
    return p;
  }
  std::istringstream words(text);
  CPLFree(text);
  std::string word;
  while (words >> word) {
    if (word.empty() || word[0] != '+') continue;
    const size_t eq = word.find('=');
    // A flag without a value, such as +south or +no_defs, is kept with an empty value, so its
    // presence is asked with count and not by its text.
    if (eq == std::string::npos) p[word.substr(1)] = "";
    else p[word.substr(1, eq - 1)] = word.substr(eq + 1);
  }
  // Zone 35 gives 35 * 6 - 183 = 27, so "+proj=utm +zone=35" compares equal to "+proj=tmerc
  // +lon_0=27 +k=0.9996 +x_0=500000 +y_0=0". A lookup with [] adds the key with an empty value
  // when it is missing, which is why an absent projection shows later as an empty method.
  if (p["proj"] == "utm") {
    const double zone = std::atof(p["zone"].c_str());
    p["proj"] = "tmerc";
    p["lon_0"] = std::to_string(zone * 6 - 183);
    p["k"] = "0.9996";
    p["x_0"] = "500000";
    p["y_0"] = p.count("south") ? "10000000" : "0";
  }
  // PROJ accepts k and k_0 for the same scale; the comparison looks only at k.
  if (p.count("k_0")) p["k"] = p["k_0"];
  // Web Mercator differs from an ordinary Mercator in ways the compared keys do not include, so it
  // gets a method name of its own and cannot match one.
  if (p["proj"] == "merc" && p["nadgrids"] == "@null") p["proj"] = "webmerc";
  return p;
}

// A parameter left out of a PROJ string counts as its default, so "+k=1" equals no +k at all. The
// default comes from the caller because it is 1 for a scale and 0 for the others.
double Parameter(const std::map<std::string, std::string>& p, const char* key, double fallback) {
  const auto it = p.find(key);
  return it == p.end() ? fallback : std::atof(it->second.c_str());
}

// The same kind, ellipsoid and projection: a millimetre in the false origin and the axes, 1e-9
// degree in the angles and 1e-12 in the scale.
bool SameNumbers(const OGRSpatialReference& a, const OGRSpatialReference& b) {
  if (a.IsGeographic() != b.IsGeographic() || a.IsProjected() != b.IsProjected() ||
      a.IsGeocentric() != b.IsGeocentric())
    return false;
  OGRErr ea = OGRERR_NONE, eb = OGRERR_NONE;
  // A system without an ellipsoid still returns a default axis and reports the lack only through
  // the error value, so both error values are checked along with the numbers.
  if (!Near(a.GetSemiMajor(&ea), b.GetSemiMajor(&eb), 1e-3) || ea != OGRERR_NONE || eb != OGRERR_NONE) return false;
  // The tolerance tells WGS 84 (298.257223563) from GRS 80 (298.257222101): they share the
  // semi-major axis, and the inverse flattenings differ by about 1.5e-6.
  if (!Near(a.GetInvFlattening(&ea), b.GetInvFlattening(&eb), 1e-8)) return false;
  // Geographic and geocentric systems have no projection, so they agree on the ellipsoid alone.
  // The datum is not looked at in this function; SystemClash compares the datum codes itself.
  if (!a.IsProjected()) return true;
  const auto pa = ProjectionParameters(a), pb = ProjectionParameters(b);
  const auto method = [](const std::map<std::string, std::string>& p) {
    const auto it = p.find("proj");
    return it == p.end() ? std::string() : it->second;
  };
  // Two systems whose projection PROJ cannot name are treated as different, since there are no
  // parameters by which to compare them.
  if (method(pa).empty() || method(pa) != method(pb)) return false;
  struct TKey {
    const char* name;
    double fallback, tolerance;
  };
  // The unit is left out on purpose of the comparison: PROJ strings give x_0 and y_0 in metres
  // whatever +units says, so a grid in feet equals the same grid in metres. A projection parameter
  // missing from this table would go unnoticed when it differs.
  static const TKey keys[] = {{"lat_0", 0, 1e-9},  {"lon_0", 0, 1e-9}, {"lat_1", 0, 1e-9}, {"lat_2", 0, 1e-9},
                              {"lat_ts", 0, 1e-9}, {"k", 1, 1e-12},    {"x_0", 0, 1e-3},   {"y_0", 0, 1e-3},
                              {"alpha", 0, 1e-9},  {"gamma", 0, 1e-9}, {"lonc", 0, 1e-9},  {"h", 0, 1e-3}};
  for (const TKey& k : keys)
    if (!Near(Parameter(pa, k.name, k.fallback), Parameter(pb, k.name, k.fallback), k.tolerance)) return false;
  return true;
}

bool ImportSystem(const std::string& wktOrDefinition, OGRSpatialReference& srs) {
  if (wktOrDefinition.empty()) return false;
  // SetFromUserInput takes WKT as well as "EPSG:CODE" and PROJ strings, so one function serves
  // both the wkt and the definition of a TGisSystem.
  return srs.SetFromUserInput(wktOrDefinition.c_str()) == OGRERR_NONE;
}

bool IsPointType(OGRwkbGeometryType type) {
  // Flattening removes the Z and M variants, so a point with a height counts as a point.
  const OGRwkbGeometryType flat = wkbFlatten(type);
  return flat == wkbPoint || flat == wkbMultiPoint;
}

// Whether a layer holds points: by its geometry type, or for a layer of any type (KML, DXF) by a
// point among its first thousand features.
bool LayerHoldsPoints(OGRLayer& layer) {
  if (IsPointType(layer.GetGeomType())) return true;
  // A layer that declares another type, such as lines, is refused without reading; only a layer of
  // unknown type is worth a search.
  if (wkbFlatten(layer.GetGeomType()) != wkbUnknown) return false;
  layer.ResetReading();
  bool points = false;
  for (int k = 0; k < 1000 && !points; ++k) {
    TFeature f(layer.GetNextFeature());
    if (!f) break;
    const OGRGeometry* g = f->GetGeometryRef();
    points = g && IsPointType(g->getGeometryType());
  }
  // The search moved the layer's reading position, so it is set back for whoever reads the layer
  // next.
  layer.ResetReading();
  return points;
}

std::string LayerList(const std::vector<TGisLayer>& layers) {
  std::string text;
  for (const TGisLayer& l : layers) text += (text.empty() ? "" : ", ") + l.name + " (" + l.geometry + ")";
  return text.empty() ? std::string("none") : text;
}

// Open options: a CSV named "CSV:FILE" takes its geometry from columns named like coordinates.
TDataset OpenSource(const std::string& path) {
  RegisterDrivers();
  CPLStringList options;
  // FormatOfPath gives CSV only for a "CSV:" name, so these options do not reach a source of
  // another kind.
  if (FormatOfPath(path) && std::string(FormatOfPath(path)->driver) == "CSV") {
    options.AddNameValue("X_POSSIBLE_NAMES", "X,Lon,Long,Longitude,East,Easting,E");
    options.AddNameValue("Y_POSSIBLE_NAMES", "Y,Lat,Latitude,North,Northing,N");
    options.AddNameValue("Z_POSSIBLE_NAMES", "Z,H,Height,Elevation,Ele,Alt,Altitude");
    // The columns that became the geometry are not repeated as attributes; otherwise the result
    // would carry the old coordinates beside the converted ones.
    options.AddNameValue("KEEP_GEOM_COLUMNS", "NO");
    // Without type detection every CSV column is text, and numeric attributes would reach the
    // result as strings.
    options.AddNameValue("AUTODETECT_TYPE", "YES");
  }
  return TDataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, options.List(), nullptr));
}

// The number returned is an index of `layers`, or -1. With a name the first layer so called is
// returned even when it holds no points, which lets the caller tell a missing layer from one of
// the wrong kind.
int FindLayer(GDALDataset& ds, const std::string& name, std::vector<TGisLayer>& layers) {
  layers.clear();
  int found = -1;
  for (int k = 0; k < ds.GetLayerCount(); ++k) {
    OGRLayer* layer = ds.GetLayer(k);
    if (!layer) continue;
    TGisLayer l;
    l.name = layer->GetName();
    l.geometry = OGRGeometryTypeToName(layer->GetGeomType());
    l.points = LayerHoldsPoints(*layer);
    // FALSE asks for the count only when it is cheap, so a large file is not read through just to
    // list its layers.
    l.features = layer->GetFeatureCount(FALSE);
    if (found < 0 && (name.empty() ? l.points : l.name == name)) found = static_cast<int>(layers.size());
    layers.push_back(l);
  }
  return found;
}

}  // namespace

bool GisBuilt() { return true; }

std::string GisNotBuiltText() { return {}; }

bool WritableDriver(const std::string& name, std::string& driver) {
  RegisterDrivers();
  driver.clear();
  GDALDriverManager* manager = GetGDALDriverManager();
  for (int k = 0; k < manager->GetDriverCount(); ++k) {
    GDALDriver* d = manager->GetDriver(k);
    if (!d || !EQUAL(d->GetDescription(), name.c_str())) continue;
    // The name has been found, so the search ends here: a raster driver, or one that only reads,
    // gives false and leaves `driver` empty.
    if (!d->GetMetadataItem(GDAL_DCAP_VECTOR) || !d->GetMetadataItem(GDAL_DCAP_CREATE)) return false;
    driver = d->GetDescription();
    return true;
  }
  return false;
}

TGisOpenResult InspectGisSource(const std::string& path, const std::string& layerName, const std::string& heightField,
                                TGisSourceInfo& info, std::string& message) {
  info = {};
  message.clear();
  // Made before the dataset is opened so that it catches the reason of a failed opening, and,
  // being declared first, it still catches messages when the dataset closes.
  TGdalMessages messages;
  TDataset ds = OpenSource(path);
  if (!ds) {
    message = TranslateText("cannot read ~не удалось прочитать ~~не вдалося прочитати ") + FilePathOf(path) +
              TranslateText(" as a GIS file~ как файл ГИС~~ як файл ГІС") +
              (messages.LastFailure().empty() ? "" : ": " + messages.LastFailure());
    return TGisOpenResult::Unreadable;
  }
  info.driver = ds->GetDriver() ? ds->GetDriver()->GetDescription() : "";
  const int k = FindLayer(*ds, layerName, info.layers);
  if (k < 0) {
    message =
        (layerName.empty()
             ? FilePathOf(path) + TranslateText(" holds no point layer~ не содержит слоя точек~~ не "
                                                "містить шару точок")
             : FilePathOf(path) + TranslateText(" has no layer ~ не содержит слоя ~~ не містить шару ") + layerName) +
        " (" + TranslateText("layers~слои~~шари") + ": " + LayerList(info.layers) + ")";
    return layerName.empty() ? TGisOpenResult::NoPointLayer : TGisOpenResult::NoSuchLayer;
  }
  // Reached only for a layer asked for by name, because the automatic choice in FindLayer takes
  // layers with points only.
  if (!info.layers[static_cast<size_t>(k)].points) {
    message = TranslateText("layer ~слой ~~шар ") + layerName +
              TranslateText(" holds no points~ не содержит точек~~ не містить точок") + " (" +
              info.layers[static_cast<size_t>(k)].geometry + ")";
    return TGisOpenResult::NotPointLayer;
  }
  info.layer = k;
  OGRLayer* layer = ds->GetLayer(k);
  // k counts the entries of info.layers, which has none for a null layer, so the layer is looked
  // up by name and not by that number alone.
  for (int i = 0; i < ds->GetLayerCount(); ++i)
    if (ds->GetLayer(i) && info.layers[static_cast<size_t>(k)].name == ds->GetLayer(i)->GetName())
      layer = ds->GetLayer(i);
  OGRFeatureDefn* defn = layer->GetLayerDefn();
  for (int i = 0; i < defn->GetFieldCount(); ++i) info.fields.push_back(defn->GetFieldDefn(i)->GetNameRef());
  // Identification is asked for here because the code found may be all that links the layer to a
  // row of the catalogue.
  info.system = SystemOf(layer->GetSpatialRef(), true);
  if (!heightField.empty()) {
    const int field = defn->GetFieldIndex(heightField.c_str());
    // A missing field has index -1, which must not be looked up in the definition; OFTBinary
    // merely gives `type` a value, and the test of field < 0 decides.
    const OGRFieldType type = field < 0 ? OFTBinary : defn->GetFieldDefn(field)->GetType();
    // Text attributes are accepted because FieldHeight parses them feature by feature; a text that
    // is no number then makes only its own feature unreadable.
    if (field < 0 || !(type == OFTReal || type == OFTInteger || type == OFTInteger64 || type == OFTString)) {
      message = "--height-field " + heightField + ": " +
                (field < 0 ? TranslateText("the layer has no such attribute~в слое нет такого атрибута~~шар не має "
                                           "такого атрибута")
                           : TranslateText("the attribute holds no numbers~атрибут не содержит чисел~~атрибут не "
                                           "містить чисел"));
      return TGisOpenResult::NoSuchField;
    }
  }
  return TGisOpenResult::Opened;
}

TGisSystem ResultSystem(const std::string& rowEpsg, uint8_t cType, const std::string& projDefinition) {
  RegisterDrivers();
  TGdalMessages messages;
  OGRSpatialReference def;
  if (!ImportSystem(projDefinition, def)) return {};
  TGisSystem result = SystemOf(&def, false);
  // The system made from the PROJ string is what is returned when the row's code does not fit. Its
  // codes are cleared so that it is named and written by its definition and is not taken for a
  // registry system.
  result.epsg.clear();
  result.horizontalEpsg.clear();
  result.datumEpsg.clear();
  result.definition = projDefinition;
  int64_t code = 0;
  // importFromEPSG takes an int, so a code above 0x7fffffff is refused before the cast could
  // change it.
  if (rowEpsg.empty() || !TryParseInteger(rowEpsg, code) || code <= 0 || code > 0x7fffffff) return result;
  OGRSpatialReference candidate;
  if (candidate.importFromEPSG(static_cast<int>(code)) != OGRERR_NONE) return result;
  // A row may carry the code of a grid while its side holds latitudes and longitudes. The base
  // system of the grid is used then: 32635 (WGS 84 / UTM zone 35N) leads to 4326.
  if (cType == ctGeographic && candidate.IsProjected()) {
    std::unique_ptr<OGRSpatialReference> geographic(candidate.CloneGeogCS());
    const std::string geographicCode = geographic ? EpsgOf(*geographic, nullptr) : std::string();
    if (geographicCode.empty() || candidate.importFromEPSG(std::atoi(geographicCode.c_str())) != OGRERR_NONE)
      return result;
  }
  // The code is used only if its numbers are those of the definition and its kind is that of the
  // side. A geocentric side keeps the PROJ string in every case.
  if (!SameNumbers(candidate, def) || (cType == ctGrid && !candidate.IsProjected()) ||
      (cType == ctGeographic && !candidate.IsGeographic()) || cType == ctGeocentric)
    return result;
  TGisSystem chosen = SystemOf(&candidate, false);
  // A grid in a unit other than metre, foot or survey foot falls back to the PROJ string, since
  // `units` could not say what its numbers are in.
  if (chosen.epsg.empty() || (chosen.kind != ctGeographic && chosen.units == 0)) return result;
  chosen.definition = "EPSG:" + chosen.epsg;
  return chosen;
}

std::string SystemClash(const TGisSystem& layer, const TGisSystem& row) {
  // A layer that names no system has nothing to contradict, so it agrees with any row.
  if (!layer.Present()) return {};
  RegisterDrivers();
  TGdalMessages messages;
  OGRSpatialReference a, b;
  if (!ImportSystem(layer.wkt, a)) return {};
  if (!row.Present() || !ImportSystem(row.wkt, b))
    return TranslateText("the source row has no reference system a file can name~у исходной строки нет системы "
                         "координат, которую может назвать файл~~вихідний рядок не має системи координат, яку може "
                         "назвати файл");
  if (!layer.epsg.empty() && layer.epsg == row.epsg) return {};
  // A layer in EPSG:4979 passes for a row of 4326 here, by the code of its horizontal part.
  if (!layer.horizontalEpsg.empty() && layer.horizontalEpsg == row.epsg) return {};
  // A datum known on one side only is no difference. When both are known they matter: NAD83 and
  // ETRS89 use the same ellipsoid, so the same UTM zone on either has equal numbers and only the
  // datum codes tell them apart.
  const bool datumsDiffer = !layer.datumEpsg.empty() && !row.datumEpsg.empty() && layer.datumEpsg != row.datumEpsg;
  if (SameNumbers(a, b) && !datumsDiffer) return {};
  return TranslateText("the layer's system ~система слоя ~~система шару ") + layer.Text() +
         TranslateText(" is not the source row's ~ не совпадает с системой исходной строки ~~ не збігається з "
                       "системою вихідного рядка ") +
         row.Text();
}

bool IsGeographicWgs84(const TGisSystem& system) {
  if (system.kind != ctGeographic) return false;
  if (system.epsg == "4326") return true;
  RegisterDrivers();
  TGdalMessages messages;
  OGRSpatialReference srs;
  if (!ImportSystem(system.wkt, srs)) return false;
  // A nonzero shift to WGS 84 marks another datum that merely uses the same ellipsoid, so such a
  // system is refused even though its axis and flattening fit.
  double shift[7] = {};
  const bool shifted =
      srs.GetTOWGS84(shift, 7) == OGRERR_NONE && (shift[0] != 0 || shift[1] != 0 || shift[2] != 0 || shift[3] != 0 ||
                                                  shift[4] != 0 || shift[5] != 0 || shift[6] != 0);
  return !shifted && Near(srs.GetSemiMajor(), 6378137.0, 1e-6) && Near(srs.GetInvFlattening(), 298.257223563, 1e-9);
}

namespace {

// The points of one feature, read and then converted.
struct TPointWork {
  double x = 0, y = 0, z = 0;  // read: the layer's east, north, height; converted: the result's
  uint8_t error = errNone;
};

// Holds a source feature from reading until writing. Its points are the range [firstPoint,
// firstPoint + pointCount) of the block's common vector, kept as indexes because that vector
// reallocates while it grows. `error` is the fault found in reading; conversion errors stay with
// the points until WriteFeature combines them.
struct TFeatureWork {
  TFeature feature;
  size_t firstPoint = 0, pointCount = 0;
  uint8_t error = errNone;  // errPointText: no point geometry, or no height
  // Set only when a geometry of another type is there; a missing or empty one is unreadable
  // without counting here.
  bool notPoint = false;
  bool noHeight = false;  // a 2-D point whose optional height attribute is empty: none written back
};

// Converts points[from, to) on one worker's run.
void ConvertPoints(const TPreparedConversion& conversion, TConversionRun& run, TConvertedPoint& scratch,
                   std::vector<TPointWork>& points, size_t from, size_t to) {
  // Workers may run this at the same time without a lock: each has its own run, scratch and range
  // of points, and the prepared conversion is const.
  const TPreparedSide& s = conversion.Source();
  const TPreparedSide& d = conversion.Dest();
  TGeoPoint p;
  p.cType = s.cType;
  for (size_t i = from; i < to; ++i) {
    TPointWork& w = points[i];
    if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) {
      w.error = errPointText;
      continue;
    }
    // Latitude first on a geographic side; east first (the sides' order) on the others.
    if (s.cType == ctGeographic) p.P3 = {w.y, w.x, w.z};
    else p.P3 = {w.x, w.y, w.z};
    conversion.ConvertPoint(p, run, scratch, false);
    w.error = scratch.error;
    // On an error w keeps the numbers as read. They do not reach the result, because a feature
    // with a failed point is copied with its source geometry.
    if (w.error != errNone) continue;
    // The conversion gives latitude in X and longitude in Y on a geographic side, while GIS files
    // take longitude as x. Latitude 55.75, longitude 37.62 is written as x = 37.62, y = 55.75.
    if (d.cType == ctGeographic) {
      w.x = static_cast<double>(scratch.dest.Y);
      w.y = static_cast<double>(scratch.dest.X);
    } else {
      w.x = static_cast<double>(scratch.dest.X);
      w.y = static_cast<double>(scratch.dest.Y);
    }
    w.z = static_cast<double>(scratch.dest.Z);
    // Checked after the narrowing too, since a finite long double can be too large for a double.
    if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) w.error = errNoResult;
  }
}

// Which way a layer's numbers run: swapped when its first number is the north one.
bool NorthFirst(const OGRSpatialReference* srs) {
  if (!srs) return false;
  // The mapping names, for each number stored, the axis of the system it belongs to, counted from
  // 1. EPSG:4326 has latitude first, so a mapping of {2, 1} means longitude is stored first and
  // gives false, while {1, 2} gives true. A negative entry means a reversed sign, hence the abs.
  const std::vector<int>& mapping = srs->GetDataAxisToSRSAxisMapping();
  if (mapping.empty()) return false;
  // Stays OAO_Other when the axis cannot be found, and the numbers are then taken as east first.
  OGRAxisOrientation orientation = OAO_Other;
  srs->GetAxis(srs->IsProjected()    ? "PROJCS"
               : srs->IsGeographic() ? "GEOGCS"
                                     : nullptr,
               std::abs(mapping[0]) - 1, &orientation);
  return orientation == OAO_North || orientation == OAO_South;
}

// The temporary folder a result is written into, beside the result, and the moves at the end.
class TResultFolder {
 public:
  explicit TResultFolder(const std::string& result) : target_(result) {
    const fs::path p(result);
    // A result named without a folder has an empty parent path; "." makes the folder usable for
    // opening and for building paths.
    folder_ = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    base_ = p.filename().string();
  }
  // Runs on every way out of a run, so a failed or cancelled one leaves no temporary files; after
  // a successful move it removes the emptied folder.
  ~TResultFolder() { Remove(); }
  TResultFolder(const TResultFolder&) = delete;
  TResultFolder& operator=(const TResultFolder&) = delete;

  bool Create(std::string& failure) {
    const TWriteFaults* faults = CurrentWriteFaults();
    if (faults && faults->tempFileFails) {
      failure = std::strerror(EACCES);
      return false;
    }
    // The folder is made beside the result because rename works only within one file system.
    std::string name = (folder_ / ("." + base_ + ".pelorin-XXXXXX")).string();
    // mkdtemp replaces the X characters in its argument, so it needs a writable buffer ending in a
    // zero byte.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
      failure = std::strerror(errno);
      return false;
    }
    temp_ = buffer.data();
    return true;
  }
  // The file has its final name already inside the temporary folder, because drivers derive the
  // names of companion files from it.
  std::string WritePath() const { return (fs::path(temp_) / base_).string(); }

  // Every file of the finished set, synced, into the result's folder: the other files of the set
  // first and the file named last, after the stale files of an older set of that name are gone.
  bool MoveIntoPlace(std::string& failure) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A format may write a folder (a Shapefile named without its ending): it is moved whole.
    for (const auto& entry : fs::directory_iterator(temp_, ec)) files.push_back(entry.path());
    if (ec) {
      failure = ec.message();
      return false;
    }
    // The contents are synced before any rename, so that after a crash a final name does not stand
    // for data that had not reached the disk. Folders are passed over.
    for (const fs::path& f : files)
      if (fs::is_regular_file(f, ec) && !SyncFile(f.string(), failure)) return false;
    const TWriteFaults* faults = CurrentWriteFaults();
    // Tested before stale files are removed, so a run that ends here leaves the old set whole.
    if (faults && faults->renameFails) {
      failure = std::strerror(EPERM);
      return false;
    }
    RemoveStaleSet(files);
    // For roads.shp the order is roads.dbf, roads.prj, roads.shx and then roads.shp. Whoever finds
    // the new main file therefore finds its companions already in place.
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
      return (a.filename() == base_) < (b.filename() == base_) ||
             ((a.filename() == base_) == (b.filename() == base_) && a < b);
    });
    for (const fs::path& f : files) {
      const fs::path to = folder_ / f.filename();
      if (std::rename(f.c_str(), to.c_str()) != 0) {
        failure = std::strerror(errno);
        return false;
      }
    }
    // Syncing the folder makes the renames themselves durable. A failure is not reported, since
    // the files already stand under their final names.
    const int dir = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return true;
  }

  void Remove() {
    if (temp_.empty()) return;
    std::error_code ec;
    fs::remove_all(temp_, ec);
    // Clearing the path makes a second call do nothing.
    temp_.clear();
  }

 private:
  static bool SyncFile(const std::string& path, std::string& failure) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0 || fsync(fd) != 0) {
      // errno is read before close, which could overwrite it.
      failure = std::strerror(errno);
      if (fd >= 0) close(fd);
      return false;
    }
    close(fd);
    return true;
  }

  // Files of the result's name with an ending that belongs to a set (a Shapefile's index or code
  // page, a GML file's schema) that the new set does not have.
  void RemoveStaleSet(const std::vector<fs::path>& written) {
    // A left-over companion would be read as part of the new set: an old .prj would give a
    // Shapefile written without a system the wrong one, and an old .qix index would point to
    // features of the old file.
    static const char* const kSetEndings[] = {".shx", ".dbf", ".prj", ".cpg", ".qix",    ".sbn",
                                              ".sbx", ".qpj", ".xsd", ".gfs", ".shp.xml"};
    const std::string stem = fs::path(base_).stem().string();
    std::set<std::string> names;
    for (const fs::path& f : written) names.insert(f.filename().string());
    for (const char* ending : kSetEndings) {
      // Both spellings are tried because on a file system that tells case apart ROADS.SHX and
      // ROADS.shx are two files.
      for (const std::string& name : {stem + ending, stem + Upper(ending)}) {
        // A file the new set also has is left for the rename to replace.
        if (names.count(name)) continue;
        std::error_code ec;
        const fs::path old = folder_ / name;
        if (fs::is_regular_file(old, ec)) fs::remove(old, ec);
      }
    }
  }
  static std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }

  std::string target_;
  fs::path folder_;
  std::string base_, temp_;
};

bool DriverHasOption(GDALDriver& driver, const char* list, const char* option) {
  const char* options = driver.GetMetadataItem(list);
  // The driver describes its options in XML as name='FID'. The quotes are part of the text
  // searched for, so a longer option name that merely begins with the same letters does not match.
  return options && std::strstr(options, (std::string("name='") + option + "'").c_str()) != nullptr;
}

const char* TypeName(const OGRFieldDefn& f) {
  // The subtype says more when there is one: a Boolean is stored as an Integer, and only the
  // subtype shows that it was lost.
  if (f.GetSubType() != OFSTNone) return OGRFieldDefn::GetFieldSubTypeName(f.GetSubType());
  return OGRFieldDefn::GetFieldTypeName(f.GetType());
}

// The result's layer: the source's attributes in their order, each mapped to the result's field
// that holds it (-1 for one the format could not keep); how the format changed them in `changes`.
bool CreateFields(OGRLayer& source, OGRLayer& result, std::vector<int>& map, std::vector<std::string>& changes,
                  TGdalMessages& messages) {
  OGRFeatureDefn* in = source.GetLayerDefn();
  // One entry for each source attribute, as OGRFeature::SetFrom expects; -1 makes it pass over the
  // attribute.
  map.assign(static_cast<size_t>(in->GetFieldCount()), -1);
  for (int i = 0; i < in->GetFieldCount(); ++i) {
    OGRFieldDefn* f = in->GetFieldDefn(i);
    OGRFeatureDefn* out = result.GetLayerDefn();
    // Some formats create a layer with fixed fields of their own, such as a GPX waypoint's ele. A
    // field of that name is used as it is, not created twice.
    int at = out->GetFieldIndex(f->GetNameRef());
    if (at < 0) {
      const int before = out->GetFieldCount();
      messages.Forget();
      // TRUE lets the driver adapt the field, by shortening the name or changing the type. The
      // count is checked because a driver may report success without adding a field; a new one
      // stands last.
      if (result.CreateField(f, TRUE) == OGRERR_NONE && result.GetLayerDefn()->GetFieldCount() > before)
        at = result.GetLayerDefn()->GetFieldCount() - 1;
    }
    if (at < 0) {
      changes.push_back(TranslateText("attribute ~атрибут ~~атрибут ") + f->GetNameRef() +
                        TranslateText(": not written (the format keeps no such attribute)~: не записан (формат не "
                                      "хранит такого атрибута)~~: не записано (формат не зберігає такого атрибута)"));
      continue;
    }
    map[static_cast<size_t>(i)] = at;
    const OGRFieldDefn* g = result.GetLayerDefn()->GetFieldDefn(at);
    // A Shapefile holds names of at most 10 characters, so "population_total" comes back changed
    // and the report says so.
    if (std::strcmp(g->GetNameRef(), f->GetNameRef()) != 0)
      changes.push_back(TranslateText("attribute ~атрибут ~~атрибут ") + f->GetNameRef() +
                        TranslateText(" written as ~ записан как ~~ записано як ") + g->GetNameRef());
    if (g->GetType() != f->GetType() || g->GetSubType() != f->GetSubType())
      changes.push_back(TranslateText("attribute ~атрибут ~~атрибут ") + std::string(f->GetNameRef()) + ": " +
                        TypeName(*f) + TranslateText(" written as ~ записан как ~~ записано як ") + TypeName(*g));
  }
  return true;
}

// What a failed point counts as, as a point file's line.
void CountFailure(uint8_t error, int64_t number, TFileConversionResult& r) {
  switch (error) {
    case errNoZone:
      ++r.noZone;
      r.copiedLines.noZone.Add(number);
      break;
    case errNoResult:
      ++r.noResult;
      r.copiedLines.noResult.Add(number);
      break;
    case errNoModel:
      ++r.noModel;
      r.copiedLines.noModel.Add(number);
      break;
    // Errors without a counter of their own, errPointText among them, count as unreadable.
    default:
      ++r.unreadable;
      r.copiedLines.unreadable.Add(number);
      break;
  }
}

class TGisRun {
 public:
  TGisRun(const TPreparedConversion& conversion, TPointTranslator& translator, const TGisRunOptions& options)
      : conversion_(conversion), options_(options) {
    // At least one worker is kept, because ConvertBlock uses runs_[0] without a check.
    const int workers = options.threads < 1 ? 1 : options.threads;
    for (int i = 0; i < workers; ++i) runs_.push_back(translator.NewRun());
    scratch_.resize(runs_.size());
  }

  TGisRunResult Run() {
    TGisRunResult result;
    result.counts.threads = static_cast<int>(runs_.size());
    // Declared before both datasets, so it is destroyed after them and still receives what they
    // say on closing.
    TGdalMessages messages;
    TDataset source = OpenSource(options_.source);
    if (!source) return SourceFailure(result, messages);
    OGRLayer* layer = options_.layer.empty() ? nullptr : source->GetLayerByName(options_.layer.c_str());
    // Without a layer name the first layer with points is taken, by the same test as FindLayer, so
    // a run converts the layer that the inspection showed.
    for (int k = 0; !layer && k < source->GetLayerCount(); ++k)
      if (source->GetLayer(k) && LayerHoldsPoints(*source->GetLayer(k))) layer = source->GetLayer(k);
    if (!layer) return SourceFailure(result, messages);
    // A GPX waypoint's height is its ele.
    std::string heightName = options_.heightField;
    if (heightName.empty() && source->GetDriver() && EQUAL(source->GetDriver()->GetDescription(), "GPX"))
      heightName = "ele";
    const int heightField = heightName.empty() ? -1 : layer->GetLayerDefn()->GetFieldIndex(heightName.c_str());
    northFirst_ = NorthFirst(layer->GetSpatialRef());

    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(options_.driver.c_str());
    if (!driver) return WriteFailure(result, "no GDAL driver " + options_.driver);
    // Declared before the result dataset, so on an early return the dataset is closed first and
    // its folder removed afterwards.
    TResultFolder folder(options_.result);
    std::string failure;
    if (!folder.Create(failure)) return WriteFailure(result, failure);

    CPLStringList datasetOptions, layerOptions;
    const std::string driverName = driver->GetDescription();
    // Without extensions the GPX driver refuses attributes that GPX itself does not define.
    if (driverName == "GPX") datasetOptions.AddNameValue("GPX_USE_EXTENSIONS", "YES");
    // GDAL passes text as UTF-8; the driver's default Latin-1 table could not hold Cyrillic
    // attributes.
    if (driverName == "ESRI Shapefile") layerOptions.AddNameValue("ENCODING", "UTF-8");
    // Building the index makes the driver store the features in spatial order; without it they
    // keep the order of the source.
    if (driverName == "FlatGeobuf") layerOptions.AddNameValue("SPATIAL_INDEX", "NO");
    // A driver with an FID option can store feature numbers, so those of the source are kept in
    // that case.
    const bool keepFid = DriverHasOption(*driver, GDAL_DS_LAYER_CREATIONOPTIONLIST, "FID");
    if (keepFid && layer->GetFIDColumn() && *layer->GetFIDColumn())
      layerOptions.AddNameValue("FID", layer->GetFIDColumn());
    if (DriverHasOption(*driver, GDAL_DS_LAYER_CREATIONOPTIONLIST, "GEOMETRY_NAME") && layer->GetGeometryColumn() &&
        *layer->GetGeometryColumn())
      layerOptions.AddNameValue("GEOMETRY_NAME", layer->GetGeometryColumn());

    messages.Forget();
    TDataset result_ds(driver->Create(folder.WritePath().c_str(), 0, 0, 0, GDT_Unknown, datasetOptions.List()));
    if (!result_ds) return WriteFailure(result, messages.LastFailure());
    std::unique_ptr<OGRSpatialReference> srs;
    if (options_.resultSystem.Present()) {
      srs = std::make_unique<OGRSpatialReference>();
      if (!ImportSystem(
              options_.resultSystem.definition.empty() ? options_.resultSystem.wkt : options_.resultSystem.definition,
              *srs))
        return WriteFailure(result, messages.LastFailure());
      // Makes x the east or longitude number even for a system such as EPSG:4326, whose own first
      // axis is latitude. ConvertPoints delivers the numbers in this order.
      srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    } else if (!options_.localSystemName.empty()) {
      srs = std::make_unique<OGRSpatialReference>();
      srs->SetLocalCS(options_.localSystemName.c_str());
      if (options_.localSystemUnits == luFoot) srs->SetLinearUnits(SRS_UL_FOOT, 0.3048);
      else if (options_.localSystemUnits == luSurveyFoot) srs->SetLinearUnits(SRS_UL_US_FOOT, 1200.0 / 3937.0);
      else srs->SetLinearUnits(SRS_UL_METER, 1.0);
    }
    std::string name = layer->GetName();
    // The GPX driver goes by the layer name: points in a layer called "track_points" or
    // "route_points" would become a track or a route instead of waypoints.
    if (driverName == "GPX") name = "waypoints";
    OGRLayer* out = result_ds->CreateLayer(name.c_str(), srs.get(), layer->GetGeomType(), layerOptions.List());
    if (!out) return WriteFailure(result, messages.LastFailure());
    if (srs && !out->GetSpatialRef())
      result.fieldChanges.push_back(TranslateText("the format keeps no reference system~формат не хранит системы "
                                                  "координат~~формат не зберігає системи координат"));
    std::vector<int> map;
    CreateFields(*layer, *out, map, result.fieldChanges, messages);
    // Becomes -1 as well when the format could not keep the height attribute, so WriteFeature then
    // writes no height into it.
    const int outHeight = heightField < 0 ? -1 : map[static_cast<size_t>(heightField)];
    // GPX keeps no Z: a waypoint's height goes into its ele.
    eleField_ = driverName == "GPX" ? out->GetLayerDefn()->GetFieldIndex("ele") : -1;

    // A format built on SQLite, such as GeoPackage, would otherwise commit every feature
    // separately, which is very slow.
    const bool transactions = result_ds->TestCapability(ODsCTransactions);
    bool inTransaction = transactions && result_ds->StartTransaction() == OGRERR_NONE;
    int64_t sinceCommit = 0;
    int64_t number = 0;
    bool written = true;
    std::vector<TFeatureWork> features;
    std::vector<TPointWork> points;
    layer->ResetReading();
    messages.Forget();
    // Each turn reads a block on this thread, converts its points on the workers and writes its
    // features on this thread again, so the result keeps the input order whatever the number of
    // threads. ReadBlock returns false only for an empty block, so a short last block is still
    // written.
    while (written) {
      if (!ReadBlock(*layer, heightField, features, points)) break;
      ConvertBlock(points);
      for (TFeatureWork& w : features) {
        // Counted before the outcome is known, so the numbers in the report match the source layer
        // even when features are left out.
        ++number;
        written = WriteFeature(*out, keepFid, map, outHeight, w, points, number, result, messages);
        if (!written) break;
        if (inTransaction && ++sinceCommit >= 100000) {
          sinceCommit = 0;
          if (result_ds->CommitTransaction() != OGRERR_NONE) {
            written = false;
            break;
          }
          // If no new transaction can be started the run goes on without one, and the final commit
          // is passed over.
          inTransaction = result_ds->StartTransaction() == OGRERR_NONE;
        }
      }
      if (written && options_.progress && !options_.progress(number)) {
        result.counts.cancelled = true;
        break;
      }
    }
    if (!written) {
      result.counts.resultWritten = false;
      result.failure = messages.LastFailure().empty() ? std::string("GDAL refused a feature") : messages.LastFailure();
      return Finish(result);
    }
    // A source that fails partway fails the whole run, even if the features read until then were
    // written; the temporary folder is dropped and the old result stays.
    if (readFailed_) {
      result.counts.sourceRead = false;
      result.counts.resultWritten = false;
      result.failure = readFailure_;
      return Finish(result);
    }
    if (result.counts.cancelled) {
      result.counts.resultWritten = false;
      return Finish(result);
    }
    // The last features are still uncommitted here, and closing the dataset without this commit
    // would lose them.
    if (inTransaction && result_ds->CommitTransaction() != OGRERR_NONE) {
      return WriteFailure(result, messages.LastFailure());
    }
    // A feature the reader skipped without failing is no silent loss: the layer's own count says it.
    const int64_t counted = layer->GetFeatureCount(FALSE);
    if (counted >= 0 && counted != number)
      result.fieldChanges.push_back(
          TranslateText("the source layer counts ~исходный слой насчитывает ~~вихідний шар налічує ") +
          std::to_string(counted) + TranslateText(" features; read: ~ объектов; прочитано: ~~ об'єктів; прочитано: ") +
          std::to_string(number));
    // The order matters: closing through the pointer returns no status, so a failure in the last
    // flush shows only in the message handler, which must hold no older failure at that moment.
    messages.Forget();
    result_ds.reset();  // closes the result: every byte is in its files
    if (messages.Failed()) return WriteFailure(result, messages.LastFailure());
    result.warnings = messages.Warnings();
    // Only a closed dataset may be moved, because until then its files are incomplete.
    if (!folder.MoveIntoPlace(failure)) return WriteFailure(result, failure);
    return Finish(result);
  }

 private:
  // Skips Finish, since nothing has been converted yet and the workers have no notes.
  TGisRunResult& SourceFailure(TGisRunResult& r, const TGdalMessages& messages) {
    r.counts.sourceRead = false;
    r.counts.resultWritten = false;
    r.failure = messages.LastFailure();
    return r;
  }
  TGisRunResult& WriteFailure(TGisRunResult& r, const std::string& why) {
    r.counts.resultWritten = false;
    r.failure = why.empty() ? std::string("GDAL gave no reason") : why;
    return Finish(r);
  }
  // Merges the notes of all workers, which have been joined by then. Each way out of Run passes
  // here at most once, so no note is merged twice.
  TGisRunResult& Finish(TGisRunResult& r) {
    for (const TConversionRun& run : runs_) r.counts.notes.Merge(run.notes);
    return r;
  }

  // The next block of features and their points; false at the end of the layer.
  bool ReadBlock(OGRLayer& layer, int heightField, std::vector<TFeatureWork>& features,
                 std::vector<TPointWork>& points) {
    features.clear();
    points.clear();
    while (features.size() < options_.blockFeatures) {
      CPLErrorReset();  // a failure the writer reported is not the reader's
      TFeature f(layer.GetNextFeature());
      if (!f) {
        // A null feature means either the end of the layer or a failure, and only GDAL's last
        // error tells which.
        if (CPLGetLastErrorType() == CE_Failure) {
          readFailed_ = true;
          readFailure_ = CPLGetLastErrorMsg();
        }
        break;
      }
      TFeatureWork w;
      w.firstPoint = points.size();
      const OGRGeometry* g = f->GetGeometryRef();
      const OGRwkbGeometryType type = g ? wkbFlatten(g->getGeometryType()) : wkbNone;
      if (!g || g->IsEmpty() || (type != wkbPoint && type != wkbMultiPoint)) {
        w.error = errPointText;
        w.notPoint = g && !g->IsEmpty() && type != wkbPoint && type != wkbMultiPoint;
      } else {
        double height = 0;
        bool heightRead = true;
        // A GPX waypoint without its ele is at height 0 and keeps no ele; a height field given that
        // holds no number makes the feature unreadable.
        if (!g->Is3D() && heightField >= 0) {
          heightRead = FieldHeight(*f, heightField, height);
          if (!heightRead && options_.heightField.empty()) {
            heightRead = true;
            height = 0;
            w.noHeight = true;
          }
        }
        // Brings every point to east, north, height. A point's own Z goes before the height
        // attribute, which serves only 2-D points.
        const auto add = [&](const OGRPoint& p) {
          TPointWork pw;
          pw.x = northFirst_ ? p.getY() : p.getX();
          pw.y = northFirst_ ? p.getX() : p.getY();
          pw.z = p.Is3D() ? p.getZ() : height;
          points.push_back(pw);
        };
        if (type == wkbPoint) add(*g->toPoint());
        else
          for (const OGRPoint* p : *g->toMultiPoint()) add(*p);
        // The points stay in the block and are converted with the others; the error set here makes
        // WriteFeature ignore their outcome.
        if (!heightRead) w.error = errPointText;
      }
      w.pointCount = points.size() - w.firstPoint;
      w.feature = std::move(f);
      features.push_back(std::move(w));
    }
    return !features.empty();
  }

  static bool FieldHeight(OGRFeature& f, int field, double& height) {
    if (!f.IsFieldSetAndNotNull(field)) return false;
    const OGRFieldType type = f.GetFieldDefnRef(field)->GetType();
    // Text is parsed strictly, because GetFieldAsDouble would turn a text without a number into 0
    // and the feature would pass as one at height 0.
    if (type == OFTString) {
      long double v = 0;
      if (!TryParseNumber(f.GetFieldAsString(field), v) || !std::isfinite(v)) return false;
      height = static_cast<double>(v);
      return true;
    }
    height = f.GetFieldAsDouble(field);
    return std::isfinite(height);
  }

  void ConvertBlock(std::vector<TPointWork>& points) {
    // A worker is started only for at least 256 points, since a thread costs more than it saves on
    // fewer. With 8 runs, 4096 points use all 8, 1000 points use 3, and 200 points are converted
    // on the calling thread.
    const size_t workers = std::min(runs_.size(), std::max<size_t>(1, points.size() / 256));
    if (workers <= 1) {
      ConvertPoints(conversion_, runs_[0], scratch_[0], points, 0, points.size());
      return;
    }
    std::vector<std::thread> threads;
    // Rounded up so that no point is left over: 1000 points for 3 workers give 334 each, in the
    // ranges 0-334, 334-668 and 668-1000.
    const size_t share = (points.size() + workers - 1) / workers;
    for (size_t t = 0; t < workers; ++t) {
      const size_t from = t * share, to = std::min(points.size(), from + share);
      if (from >= to) break;
      // t, from and to are captured by value because they change or end with each turn of the
      // loop. The rest is captured by reference, which holds because the threads are joined before
      // the function returns.
      threads.emplace_back([&, t, from, to] { ConvertPoints(conversion_, runs_[t], scratch_[t], points, from, to); });
    }
    for (std::thread& th : threads) th.join();
  }

  bool WriteFeature(OGRLayer& out, bool keepFid, const std::vector<int>& map, int outHeight, TFeatureWork& w,
                    const std::vector<TPointWork>& points, int64_t number, TGisRunResult& result,
                    TGdalMessages& messages) {
    uint8_t error = w.error;
    // The first error decides for the whole feature, so a multipoint with one failed point is not
    // written half converted.
    for (size_t i = 0; i < w.pointCount && error == errNone; ++i) error = points[w.firstPoint + i].error;
    if (error != errNone) {
      CountFailure(error, number, result.counts);
      if (w.notPoint) ++result.notPoints;
      // Without skipBad the function goes on and writes the feature with its source geometry and
      // attributes. Leaving a feature out returns true, because false would end the run as a write
      // failure.
      if (options_.skipBad) {
        ++result.leftOut;
        return true;
      }
    }
    TFeature f(OGRFeature::CreateFeature(out.GetLayerDefn()));
    // Copies the geometry and the attributes by the map; TRUE lets it pass over what does not fit.
    // The feature number is not copied, so it is set separately.
    f->SetFrom(w.feature.get(), map.data(), TRUE);
    if (keepFid) f->SetFID(w.feature->GetFID());
    if (error == errNone) {
      ++result.counts.converted;
      result.points += static_cast<int64_t>(w.pointCount);
      OGRGeometry* g = f->GetGeometryRef();
      const auto put = [&](OGRPoint& p, const TPointWork& pw) {
        p.setX(pw.x);
        p.setY(pw.y);
        // A 2-D point stays 2-D; its converted height goes into the height attribute below.
        if (p.Is3D()) p.setZ(pw.z);
      };
      if (g && wkbFlatten(g->getGeometryType()) == wkbPoint) {
        put(*g->toPoint(), points[w.firstPoint]);
      } else if (g) {
        // Runs through the multipoint in the order in which ReadBlock added its points.
        size_t i = 0;
        for (OGRPoint* p : *g->toMultiPoint()) put(*p, points[w.firstPoint + i++]);
      }
      if (g && g->Is3D() && eleField_ >= 0 && w.pointCount > 0) f->SetField(eleField_, points[w.firstPoint].z);
      // The converted height replaces the attribute it was read from, so that it agrees with the
      // result's system. A multipoint has a single attribute for all its points and gets the
      // height of the first.
      if (g && !g->Is3D() && outHeight >= 0 && w.pointCount > 0 && !w.noHeight) {
        const double h = points[w.firstPoint].z;
        if (f->GetFieldDefnRef(outHeight)->GetType() == OFTString) f->SetField(outHeight, FormatFixed(h, 3).c_str());
        else f->SetField(outHeight, h);
      }
    }
    // If this feature is refused, the reason reported is then its own and not one left from an
    // earlier call.
    messages.Forget();
    return out.CreateFeature(f.get()) == OGRERR_NONE;
  }

  // This reference and the options are not owned; both must live as long as the run object.
  const TPreparedConversion& conversion_;
  const TGisRunOptions& options_;
  std::vector<TConversionRun> runs_;
  std::vector<TConvertedPoint> scratch_;
  bool northFirst_ = false;
  int eleField_ = -1;  // a GPX result's ele, which takes the height of points with a Z
  bool readFailed_ = false;
  std::string readFailure_;
};

}  // namespace

TGisRunResult ConvertGisFile(TPointTranslator& translator, const TGisRunOptions& options) {
  RegisterDrivers();
  // The sides have to be set before PrepareConversion, which works from them. They are not set
  // back, so the translator keeps degrees and east-first order after the call.
  for (TGeoPointParams* side : {&translator.spParams, &translator.dpParams}) {
    side->SetAngleFormat(afDegrees);
    side->SetCoordOrder(coEastNorth);
  }
  const std::unique_ptr<TPreparedConversion> conversion = translator.PrepareConversion();
  TGisRun run(*conversion, translator, options);
  return run.Run();
}

}  // namespace pelorin::gis
