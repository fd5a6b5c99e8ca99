// convert between GIS files: the layer's system chooses or checks the source row, the destination
// row gives the result its system, and the run's report names what the formats changed.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/cli/convert_gis.h"
#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "gis/gis_files.h"
#include "registry/registry.h"
#include "services/run_report.h"
#include "support/languages.h"
#include "support/text_file.h"
#include "translation/datum_pair.h"
#include "translation/file_conversion.h"

namespace pelorin::cli {
namespace {

namespace fs = std::filesystem;

bool Given(const Args& args, const std::string& name) {
  for (const std::string& a : args.Remaining())
    if (a == name || a.rfind(name + "=", 0) == 0) return true;
  return false;
}

const char* KindName(uint8_t kind) {
  switch (kind) {
    case ctGeographic: return "geo";
    case ctGrid: return "grid";
    case ctGeocentric: return "ecef";
    default: return "?";
  }
}

std::string RowText(int row) { return "row " + std::to_string(row) + " " + Datum(row).Name; }

// The zone of a transverse Mercator row whose central meridian is `cm` degrees; 0 for none.
int ZoneOfCentralMeridian(const TEllipsoidParams& r, long double cm) {
  const long double size = r.ZoneSizeD > 0 ? r.ZoneSizeD : 6.0L;
  long double offset = std::fmod(cm - r.PM, 360.0L);
  if (offset < 0) offset += 360.0L;
  const long double zone = std::floor(offset / size) + 1;
  return zone >= 1 && zone <= 360 ? static_cast<int>(zone) : 0;
}

// The system a side's row gives its coordinates of the side's type (its EPSG code where that fits,
// else its PROJ string), or none with the reason.
gis::TGisSystem SideSystem(const TGeoPointParams& side, std::string& why) {
  const TEllipsoidParams& row = Datum(side.DatumNum);
  std::string definition = registry::ProjSystemOfRow(row, side.CurrentZone(), side.cType, why);
  gis::TGisSystem system = gis::ResultSystem(row.EPSGCode, side.cType, definition);
  // A grid unit of another length than m, ft and US ft: the same system in metres.
  const size_t toMeter = definition.find("+to_meter=");
  if (system.Present() && system.units == 0 && side.cType != ctGeographic && toMeter != std::string::npos) {
    const size_t end = definition.find(' ', toMeter);
    definition.replace(toMeter, end - toMeter, "+units=m");
    system = gis::ResultSystem("", side.cType, definition);
  }
  return system;
}

void Say(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

std::string Numbers(const TLineNumbers& lines, int64_t count) {
  std::string text;
  for (int k = 0; k < lines.count; ++k) text += (k ? ", " : "") + std::to_string(lines.first[k]);
  if (count > lines.count) text += ", ...";
  return text;
}

void ReportGisRun(const gis::TGisRunResult& r, const TPointTranslator& translator, const std::string& input,
                  const std::string& output, bool skipBad) {
  const TFileConversionResult& c = r.counts;
  if (c.cancelled) return;
  if (!c.sourceRead) {
    Say("cannot read " + input + (r.failure.empty() ? "" : ": " + r.failure));
    return;
  }
  if (!c.resultWritten) {
    Say("cannot write " + output + (r.failure.empty() ? "" : ": " + r.failure));
    return;
  }
  Say(std::to_string(c.converted) + " features converted (" + std::to_string(r.points) + " points), " +
      std::to_string(c.unreadable) + " features unreadable");
  const std::string fate = skipBad ? "left out" : "copied unchanged";
  if (c.unreadable > 0)
    Say("unreadable features (" + fate + "): " + Numbers(c.copiedLines.unreadable, c.unreadable) +
        (r.notPoints > 0 ? "; " + std::to_string(r.notPoints) + " of them are no points" : ""));
  if (c.noZone > 0)
    Say(TranslateText(run_report_texts::kZoneNotDefined) + ": " + std::to_string(c.noZone) + " features " + fate +
        " (" + Numbers(c.copiedLines.noZone, c.noZone) + ")");
  if (c.noResult > 0)
    Say(std::to_string(c.noResult) + " features have no finite result in the destination system: " + fate + " (" +
        Numbers(c.copiedLines.noResult, c.noResult) + ")");
  if (c.noModel > 0)
    Say(std::to_string(c.noModel) + " features need a geoid or grid that did not load: " + fate + " (" +
        Numbers(c.copiedLines.noModel, c.noModel) + ")");
  if (r.leftOut > 0) Say(std::to_string(r.leftOut) + " features left out of the result (--skip-bad)");
  for (const std::string& change : r.fieldChanges) Say(output + ": " + change);
  for (const std::string& warning : r.warnings) Say("GDAL: " + warning);
  for (const std::string& notice : RunNoticeTexts(c.notes, translator)) Say(notice);
}

}  // namespace

const char* const kGisConvertHelp =
    "GIS files: an INPUT that ends in .gpkg, .shp, .geojson, .json, .fgb, .kml, .gpx, .dxf or .gml\n"
    "(GeoPackage, Shapefile, GeoJSON, FlatGeobuf, KML, GPX, DXF, GML), or CSV:FILE (a table whose\n"
    "columns X/Lon/East, Y/Lat/North and Z/H/Height hold the points), is read through GDAL and\n"
    "converted feature by feature into OUTPUT, a GIS file of the format its ending names (or\n"
    "--format). Every attribute is kept with its name, type and value as far as the result's format\n"
    "holds them (what it changes, a Shapefile's names cut to 10 characters, a type it lacks, is said);\n"
    "text is written as UTF-8 (a Shapefile with its .cpg). Multipoints are converted point by point.\n"
    "The layer's reference system is reported; when it names an EPSG code that a catalogue row holds\n"
    "and --from is not given, that row is the source (its type and zone from the system), and a\n"
    "system that is not the source row's stops the command (exit 2) with both named. Coordinates\n"
    "are decimal degrees or the system's unit, whatever --from-angle, --from-units and their --to-\n"
    "twins say. The result is given the destination row's system: its EPSG code where that is the\n"
    "row's system, else the row's PROJ string; a row PROJ cannot express (a plane correction) is\n"
    "written without one, and said. KML and GPX hold geographic WGS 84 only (another destination:\n"
    "exit 2). A zoned transverse Mercator destination needs --to-zone N (a layer has one system).\n"
    "The result is written into a temporary folder beside OUTPUT and moved over it (a Shapefile's\n"
    "files together) only when the run is complete: a failed run leaves the old result.\n"
    "Features that cannot be converted are counted and copied unchanged (exit 1).\n"
    "  --layer NAME             the layer to convert (default: the only or first point layer)\n"
    "  --height-field NAME      the attribute that holds the height of 2-D points (default: height\n"
    "                           0; a GPX waypoint's ele); the converted height is written back into\n"
    "                           it, and a feature whose attribute holds no number is unreadable. A\n"
    "                           point with a Z takes its own\n"
    "  --format DRIVER          the result's format by GDAL's driver name (GPKG, \"ESRI Shapefile\",\n"
    "                           GeoJSON, FlatGeobuf, KML, GPX, DXF, GML, ...; default: by OUTPUT's\n"
    "                           ending)\n"
    "  --skip-bad               leave features that cannot be converted out of the result instead of\n"
    "                           copying them unchanged (they are still counted: exit 1)\n";

TGisOptions TakeGisOptions(Args& args) {
  TGisOptions o;
  o.fromGiven = Given(args, "--from");
  o.fromTypeGiven = Given(args, "--from-type");
  o.fromZoneGiven = Given(args, "--from-zone");
  o.layerGiven = args.Option("--layer", o.layer);
  o.heightFieldGiven = args.Option("--height-field", o.heightField);
  o.formatGiven = args.Option("--format", o.format);
  o.skipBad = args.Flag("--skip-bad");
  if (o.layerGiven && o.layer.empty()) throw UsageError{"--layer needs a layer name"};
  if (o.heightFieldGiven && o.heightField.empty()) throw UsageError{"--height-field needs an attribute name"};
  if (o.formatGiven && o.format.empty()) throw UsageError{"--format needs a GDAL driver name"};
  return o;
}

bool IsGisRun(const TGisOptions& options, const std::string& input, const std::string& output) {
  return options.Any() || (input != "-" && gis::FormatOfPath(input)) || (output != "-" && gis::FormatOfPath(output));
}

int RunGisConvert(TPointTranslator& t, const TGisOptions& o, const std::string& input, const std::string& output,
                  int threads) {
  if (!gis::GisBuilt()) {
    Say(input + ": " + gis::GisNotBuiltText());
    return kExitFailure;
  }
  if (input == "-" || !gis::FormatOfPath(input))
    throw UsageError{"a GIS result is written from a GIS source: INPUT must be a GIS file (.gpkg, .shp, .geojson, "
                     ".fgb, .kml, .gpx, .dxf, .gml or CSV:FILE)"};
  if (output == "-") throw UsageError{"a GIS layer is written into a GIS file: give OUTPUT"};
  const gis::TGisFormat* outFormat = gis::FormatOfPath(output);
  std::string driver;
  if (o.formatGiven) {
    if (!gis::WritableDriver(o.format, driver))
      throw UsageError{"--format " + o.format + ": GDAL has no vector format of that name that writes files"};
    outFormat = gis::FormatOfDriver(driver);
  } else if (!outFormat || !gis::WritableDriver(outFormat->driver, driver)) {
    throw UsageError{"the format of " + output + " is not known from its ending: give --format DRIVER"};
  }
  const std::string inputFile = gis::FilePathOf(input);
  std::error_code ec;
  if (!fs::exists(inputFile, ec)) {
    Say(inputFile + " not found.");
    return kExitFailure;
  }
  if (fs::exists(output, ec) && fs::equivalent(inputFile, output, ec))
    throw UsageError{output + " is the source file: give another OUTPUT"};
  if (fs::is_directory(output, ec)) {
    Say("cannot write " + output + ": it is a folder");
    return kExitFailure;
  }

  gis::TGisSourceInfo info;
  std::string message;
  switch (gis::InspectGisSource(input, o.layer, o.heightField, info, message)) {
    case gis::TGisOpenResult::Opened: break;
    case gis::TGisOpenResult::NoSuchLayer:
    case gis::TGisOpenResult::NotPointLayer:
    case gis::TGisOpenResult::NoSuchField: throw UsageError{message};
    default: Say(message); return kExitFailure;
  }
  const gis::TGisLayer& layer = info.layers[static_cast<size_t>(info.layer)];
  const gis::TGisSystem& system = info.system;
  Say("source: " + inputFile + ", layer " + layer.name +
      (layer.features >= 0 ? " (" + std::to_string(layer.features) + " features)" : "") + ", " +
      (system.Present() ? "system " + system.Text() : "no reference system"));

  // The source row: the one whose EPSG code the layer's system names, when --from is not given.
  TGeoPointParams& s = t.spParams;
  if (!o.fromGiven && !system.horizontalEpsg.empty()) {
    for (int k = 1; k <= DatumCount(); ++k) {
      if (Datum(k).EPSGCode != system.horizontalEpsg || !Datum(k).Refusal.empty()) continue;
      s.SetDatumNumber(k);
      Say("source row from the layer's system: " + RowText(k));
      break;
    }
  }
  if (system.Present()) {
    if (system.kind == 0 || (system.kind == ctGeographic && system.units == 0))
      throw UsageError{"the layer's system " + system.Text() +
                       " is not one this program reads (geographic in degrees, projected or geocentric)"};
    if (o.fromTypeGiven && s.cType != system.kind)
      throw UsageError{std::string("--from-type ") + KindName(s.cType) + ": the layer's system " + system.Text() +
                       " is " + KindName(system.kind)};
    s.SetCoordType(system.kind);
    if (system.kind != ctGeographic) {
      if (system.units == 0)
        throw UsageError{"the layer's system " + system.Text() + " counts in " + system.unitName +
                         ", which is none of m, ft and US ft"};
      s.SetXYUnits(system.units);
    }
    // A transverse Mercator layer names its zone by its central meridian.
    const TEllipsoidParams& row = Datum(s.DatumNum);
    if (system.transverseMercator && s.Datum && ProjectionUsesZones(*s.Datum) && row.CurZone == 0 && !o.fromZoneGiven) {
      const int zone = ZoneOfCentralMeridian(row, system.centralMeridian);
      if (zone > 0) s.SetZone(zone);
    }
    std::string why;
    const gis::TGisSystem rowSystem = SideSystem(s, why);
    if (!rowSystem.Present()) {
      Say("the layer's system is not checked against the source " + RowText(s.DatumNum) + ": " + why);
    } else {
      const std::string clash = gis::SystemClash(system, rowSystem);
      if (!clash.empty())
        throw UsageError{inputFile + ": " + clash + " (" + RowText(s.DatumNum) +
                         "): give --from with the row of the layer's system"};
    }
  }

  // The destination: one system for the whole layer.
  TGeoPointParams& d = t.dpParams;
  if (d.cType == ctGrid && d.Datum && ProjectionUsesZones(*d.Datum) && Datum(d.DatumNum).CurZone == 0 &&
      (t.dZoneFromPoint || d.CurrentZone() == 0))
    throw UsageError{"--to-zone N: a GIS layer holds one reference system, so its points go into one zone"};
  std::string why;
  gis::TGisRunOptions run;
  run.resultSystem = SideSystem(d, why);
  if (run.resultSystem.Present()) {
    if (d.cType != ctGeographic) d.SetXYUnits(run.resultSystem.units);
    Say("result: " + output + ", system " + run.resultSystem.Text());
  } else {
    Say("result: " + output + ", written without a reference system: " + why);
    // A grid of a local system: named as such, so that no reader takes it for degrees.
    if (d.cType == ctGrid) {
      run.localSystemName = Datum(d.DatumNum).Name;
      run.localSystemUnits = d.XYUnits;
    }
  }
  if (outFormat && outFormat->wgs84Only && !gis::IsGeographicWgs84(run.resultSystem))
    throw UsageError{
        std::string(outFormat->title) +
        " files hold geographic WGS 84 coordinates: give --to-type geo and a WGS 84 row (--to \"WGS 84\")"};

  PrepareDatumPair(t);
  t.Mode = modeConversion;
  run.source = input;
  run.layer = layer.name;
  run.heightField = o.heightField;
  run.result = output;
  run.driver = driver;
  run.skipBad = o.skipBad;
  run.threads = threads;
  ClearLastWriteFailure();
  const gis::TGisRunResult result = gis::ConvertGisFile(t, run);
  ReportGisRun(result, t, inputFile, output, o.skipBad);
  const TFileConversionResult& c = result.counts;
  return (c.Failed() > 0 || !c.sourceRead || !c.resultWritten) ? kExitFailure : kExitOk;
}

}  // namespace pelorin::cli
