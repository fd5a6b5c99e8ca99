// GIS and CAD files (GeoPackage, Shapefile, GeoJSON, FlatGeobuf, KML, GPX, DXF, GML, CSV with
// geometry columns) through GDAL: the point layers of a source read feature by feature, every
// point converted on the translator's prepared conversion, and each feature written with all its
// attributes into a result file of the destination's reference system. GDAL is used only inside
// this folder; a build without it (PELORIN_GDAL=OFF) keeps these functions, which then say so.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "translation/file_conversion.h"

namespace pelorin {

class TPointTranslator;
struct TGeoPointParams;

namespace gis {

// Whether this build reads and writes GIS files; GisNotBuiltText (translated) says why not.
bool GisBuilt();
std::string GisNotBuiltText();

// A format the program offers by a file name's ending (any other GDAL vector driver that creates
// files is taken by its name, --format).
struct TGisFormat {
  const char* driver;      // GDAL's driver name
  const char* extensions;  // file name endings without the dot, blank-separated, the one written first
  const char* title;       // the format's name for file dialogs
  bool wgs84Only;          // the format holds geographic WGS 84 coordinates only (KML, GPX)
};
const std::vector<TGisFormat>& GisFormats();
// The format a file name's ending names (letter case aside), nullptr for none. A name beginning
// with "CSV:" (GDAL's way to name a table with geometry columns) is the CSV format.
const TGisFormat* FormatOfPath(const std::string& path);
const TGisFormat* FormatOfDriver(const std::string& driver);
// The path of a "CSV:FILE" name (the file itself), else `path`.
std::string FilePathOf(const std::string& path);

// Whether GDAL has a vector driver of that name (letter case aside) that creates files; its
// exact name in `driver`.
bool WritableDriver(const std::string& name, std::string& driver);

// A reference system, as a layer holds it or as a result is given it.
struct TGisSystem {
  std::string wkt;             // the system in WKT (empty: none)
  std::string name;            // its name
  std::string epsg;            // its EPSG code (digits) when it is one of the registry's
  std::string horizontalEpsg;  // the EPSG code of its horizontal part (4326 of 4979), else epsg
  std::string datumEpsg;       // the EPSG code of its geodetic datum, when known
  std::string definition;      // what it was made from: EPSG:CODE or a PROJ string (results only)
  uint8_t kind = 0;            // ctGeographic, ctGrid or ctGeocentric; 0 for none or another kind
  uint8_t units = 0;           // the grid's or geocentric unit: luMetre, luFoot, luSurveyFoot; 0 another
  std::string unitName;
  bool transverseMercator = false;
  long double centralMeridian = 0;  // degrees, of a transverse Mercator grid
  bool Present() const { return !wkt.empty(); }
  // "EPSG:4326 (WGS 84)", or the PROJ string or name of a system without a code.
  std::string Text() const;
};

struct TGisLayer {
  std::string name;
  std::string geometry;   // GDAL's name of the layer's geometry type
  bool points = false;    // the layer holds points (or multipoints)
  int64_t features = -1;  // -1 when the count is not known without reading the layer
};

struct TGisSourceInfo {
  std::string driver;  // GDAL's name of the format read
  std::vector<TGisLayer> layers;
  int layer = -1;                   // the layer converted (an index of layers)
  TGisSystem system;                // that layer's reference system
  std::vector<std::string> fields;  // its attribute names
};

enum class TGisOpenResult {
  Opened,
  NotBuilt,       // the build has no GDAL
  Unreadable,     // no vector file GDAL reads (damaged, missing, another kind): message says why
  NoPointLayer,   // no layer holds points
  NoSuchLayer,    // --layer names none of the file's layers
  NotPointLayer,  // --layer names a layer without points
  NoSuchField,    // --height-field names no attribute of the layer, or one that holds no number
};
// Opens a source, chooses its layer (`layer`, else the only or first point layer) and reads that
// layer's reference system; `message` says what went wrong (naming the layers there are).
TGisOpenResult InspectGisSource(const std::string& path, const std::string& layer, const std::string& heightField,
                                TGisSourceInfo& info, std::string& message);

// The result's reference system for a destination side of type `cType`: the row's EPSG code when
// the registry's system of that code (its geographic system on a geographic side) has the numbers
// of `projDefinition` (ProjSystemOfRow), else that PROJ string. An empty definition gives none.
TGisSystem ResultSystem(const std::string& rowEpsg, uint8_t cType, const std::string& projDefinition);
// Why a layer's system is not the system of the source row (`row`, from ResultSystem), empty when
// they agree: the same kind, ellipsoid and projection with its parameters and, where both name
// their datum's EPSG code, the same geodetic datum. Units are the layer's to say.
std::string SystemClash(const TGisSystem& layer, const TGisSystem& row);
// Geographic WGS 84, as KML and GPX hold coordinates.
bool IsGeographicWgs84(const TGisSystem& system);

struct TGisRunOptions {
  std::string source, layer, heightField;  // heightField: the height of 2-D points (empty: 0)
  std::string result, driver;              // driver: GDAL's name of the result's format
  TGisSystem resultSystem;                 // none: the result is written without a system
  // Without a system: a grid result is given a local (engineering) system of this name and
  // unit, so that a reader does not take its numbers for degrees; empty for none at all.
  std::string localSystemName;
  uint8_t localSystemUnits = luMetre;
  bool skipBad = false;  // features not converted are left out, not copied
  int threads = 1;
  size_t blockFeatures = 4096;
  // After every block with the features done so far; false stops the run (the old result stays).
  std::function<bool(int64_t features)> progress;
};

struct TGisRunResult {
  // Per feature: converted; unreadable (no point geometry, a coordinate or height that is no
  // number, a point outside its projection); noZone; noResult; noModel; the first feature numbers
  // of each (from 1, in the layer's order) in copiedLines; the run's notes; sourceRead,
  // resultWritten, cancelled, threads.
  TFileConversionResult counts;
  int64_t points = 0;     // points converted (each point of a multipoint)
  int64_t notPoints = 0;  // of the unreadable features: those whose geometry is no point
  int64_t leftOut = 0;    // features not converted and left out (skipBad)
  // How the result's format changed the attributes (a name shortened, a type it has not), and
  // attributes it could not keep, one text each.
  std::vector<std::string> fieldChanges;
  std::vector<std::string> warnings;  // what GDAL warned of while writing, each once
  std::string failure;                // why the source could not be read or the result not written
};

// The layer of `options.source` into `options.result`, written into a temporary folder beside
// the result and moved over it (a Shapefile's set of files together, stale files of an older set
// removed) only when every feature was read and written and the run was not cancelled; otherwise
// the old result stays as it was. Both conversion sides of the translator are set to decimal
// degrees and east-first order, as GIS files hold coordinates.
TGisRunResult ConvertGisFile(TPointTranslator& translator, const TGisRunOptions& options);

// The reference system of the row's coordinates of type `cType` (ctGeographic, ctGrid,
// ctGeocentric) as a PROJ string, the one a GIS file is given when the row's EPSG code does not fit:
// the same projection (in `zone` for a zoned transverse Mercator row; its own zone when it fixes
// one), ellipsoid and Helmert set as ProjPipelineOfRow, e.g. "+proj=tmerc +lat_0=0 +lon_0=27 +k=1
// +x_0=5500000 +y_0=0 +a=6378245 +rf=298.3 +towgs84=25,-141,-78.5,0,0.35,0.736,0 +units=m +no_defs
// +type=crs". The Helmert set is written as PROJ's +towgs84 takes it (position vector: the rotations
// of the row's coordinate-frame set negated); a row without one on the WGS 84 ellipsoid is
// +datum=WGS84. Grid numbers are in the row's grid unit (GridUnit: +units=ft, +units=us-ft, or
// +to_meter). A row that shifts by a grid is written with its ellipsoid and no shift (a system PROJ
// string cannot name the row's grid file the way the row reads it). Empty, with the reason in
// `why`, for a row with a plane correction or without usable values.
std::string ProjSystemOfRow(const TEllipsoidParams& row, int zone, uint8_t cType, std::string& why);

// The system a side's row gives coordinates of the side's type and zone: its EPSG code where that
// fits (ResultSystem), else its PROJ string; none, with the reason, for a row PROJ cannot express.
TGisSystem SideSystem(const TGeoPointParams& side, std::string& why);

// What a GIS run asks for, as the command line's options or the window's controls say it.
struct TGisPlanRequest {
  std::string source, result, layer, heightField;
  std::string driver;                        // GDAL's name of the result's format
  const TGisFormat* resultFormat = nullptr;  // the result's format when it is one offered by ending
  bool sourceRowGiven = false;               // the source row was chosen (--from): the layer's system only checks it
  bool sourceTypeGiven = false;              // the source type was given (--from-type): it must be the layer's
  bool sourceZoneGiven = false;              // the source zone was given (--from-zone): the layer's does not replace it
  bool skipBad = false;
  int threads = 1;
};
enum class TGisPlanResult {
  Ready,
  SourceFault,  // the source cannot be read or holds no point layer (refusal says why)
  Refused,      // what was asked cannot be done: a layer or attribute that is not there, a system
                // that is not the source row's, a destination the format or a layer cannot hold
};
struct TGisPlan {
  TGisSourceInfo info;
  std::vector<std::string> notes;  // said before the run: the source and its system, its row, the result's system
  std::string refusal;
  TGisRunOptions run;  // the run to make, when Ready
};
// Sets the translator's source side from the layer's system (the row whose EPSG code it names,
// when no row was given; its type, unit and, for a transverse Mercator system, its zone), checks
// the side against it (SystemClash), and gives the result its system (SideSystem of the
// destination, or a local system of the row's name for a grid without one).
TGisPlanResult PlanGisRun(TPointTranslator& translator, const TGisPlanRequest& request, TGisPlan& plan);

// The closing report of a GIS run, one text each, in the interface language: features converted
// and points, the features not converted by reason with their first numbers (copied unchanged or
// left out), what the format changed and GDAL's warnings; or why the source was not read or the
// result not written. The run's notices (services/run_report.h) follow it.
std::vector<std::string> GisRunReport(const TGisRunResult& result, const std::string& input, const std::string& output,
                                      bool skipBad);

}  // namespace gis
}  // namespace pelorin
