// convert between GIS files: the layer's system chooses or checks the source row, the destination
// row gives the result its system, and the run's report names what the formats changed.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/cli/convert_gis.h"
#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "gis/gis_files.h"
#include "services/run_report.h"
#include "support/languages.h"
#include "support/text_file.h"
#include "translation/datum_pair.h"
#include "translation/file_conversion.h"

namespace pelorin::cli {
namespace {

namespace fs = std::filesystem;

// Looks for the option without taking it out: args is const, so whoever reads --from later still
// finds it. The name must match whole or be followed by "=", so "--from=12" counts as --from while
// "--from-type" and "--from-zone=7" do not.
bool Given(const Args& args, const std::string& name) {
  for (const std::string& a : args.Remaining())
    if (a == name || a.rfind(name + "=", 0) == 0) return true;
  return false;
}

// The text goes in as an argument of "%s" and not as the format itself, because messages carry
// file names and a "%" in one would be read as a conversion.
void Say(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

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

// Splits the options in two: the --from family is only noted as present, while the GIS options are
// read with their values. Usage faults are thrown before any file is looked at.
TGisOptions TakeGisOptions(Args& args) {
  TGisOptions o;
  o.fromGiven = Given(args, "--from");
  o.fromTypeGiven = Given(args, "--from-type");
  o.fromZoneGiven = Given(args, "--from-zone");
  o.layerGiven = args.Option("--layer", o.layer);
  o.heightFieldGiven = args.Option("--height-field", o.heightField);
  o.formatGiven = args.Option("--format", o.format);
  o.skipBad = args.Flag("--skip-bad");
  // An empty name has to stop here, because the plan request carries the layer as a bare string
  // without layerGiven: further on, an empty name could not be told from an option left out. The
  // height field goes the same way.
  if (o.layerGiven && o.layer.empty()) throw UsageError{"--layer needs a layer name"};
  if (o.heightFieldGiven && o.heightField.empty()) throw UsageError{"--height-field needs an attribute name"};
  if (o.formatGiven && o.format.empty()) throw UsageError{"--format needs a GDAL driver name"};
  return o;
}

// One GIS end is enough, so a text INPUT with a result.gpkg OUTPUT also counts as a GIS run and
// gets its refusal, with the reason, from RunGisConvert. "-" stands for a stream and is kept away
// from the test of endings.
bool IsGisRun(const TGisOptions& options, const std::string& input, const std::string& output) {
  return options.Any() || (input != "-" && gis::FormatOfPath(input)) || (output != "-" && gis::FormatOfPath(output));
}

// Works in three stages: check the command line and both paths, plan the run against the layer,
// then convert and report. Faults of the command line are thrown as UsageError; faults of the
// files or the build are said and return kExitFailure.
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
  // An explicit --format wins over the ending, so out.dat with --format GPKG is accepted. Either
  // branch must leave driver filled by WritableDriver, since the request below passes it on.
  if (o.formatGiven) {
    if (!gis::WritableDriver(o.format, driver))
      throw UsageError{"--format " + o.format + ": GDAL has no vector format of that name that writes files"};
    outFormat = gis::FormatOfDriver(driver);
  } else if (!outFormat || !gis::WritableDriver(outFormat->driver, driver)) {
    throw UsageError{"the format of " + output + " is not known from its ending: give --format DRIVER"};
  }
  // INPUT may be written CSV:FILE, which is no path on disk. The file checks and the report use
  // this path, while the request keeps the input as typed.
  const std::string inputFile = gis::FilePathOf(input);
  std::error_code ec;
  // The overloads that take ec report trouble by returning false instead of throwing, so a path
  // that cannot be examined ends in this message and not in an exception.
  if (!fs::exists(inputFile, ec)) {
    Say(inputFile + " not found.");
    return kExitFailure;
  }
  // Compares the files themselves and not their spelling, so ./a.gpkg and a.gpkg, or a link to the
  // source, are recognised as one file.
  if (fs::exists(output, ec) && fs::equivalent(inputFile, output, ec))
    throw UsageError{output + " is the source file: give another OUTPUT"};
  if (fs::is_directory(output, ec)) {
    Say("cannot write " + output + ": it is a folder");
    return kExitFailure;
  }

  gis::TGisPlanRequest request;
  request.source = input;
  request.result = output;
  request.layer = o.layer;
  request.heightField = o.heightField;
  request.driver = driver;
  request.resultFormat = outFormat;
  // These three flags let the plan tell a row, type or zone that was typed from one that merely
  // holds its default.
  request.sourceRowGiven = o.fromGiven;
  request.sourceTypeGiven = o.fromTypeGiven;
  request.sourceZoneGiven = o.fromZoneGiven;
  request.skipBad = o.skipBad;
  request.threads = threads;
  gis::TGisPlan plan;
  const gis::TGisPlanResult planned = gis::PlanGisRun(t, request, plan);
  // The notes are said before the outcome is looked at, so they appear for a refused plan too.
  for (const std::string& note : plan.notes) Say(note);
  if (planned == gis::TGisPlanResult::Refused) throw UsageError{plan.refusal};
  if (planned == gis::TGisPlanResult::SourceFault) {
    Say(plan.refusal);
    return kExitFailure;
  }
  // Comes after the plan, because the layer's system may have settled the source row there; a pair
  // prepared earlier could belong to another row.
  PrepareDatumPair(t);
  t.Mode = modeConversion;
  ClearLastWriteFailure();
  const gis::TGisRunResult result = gis::ConvertGisFile(t, plan.run);
  for (const std::string& line : gis::GisRunReport(result, inputFile, output, o.skipBad)) Say(line);
  if (result.counts.resultWritten)
    for (const std::string& notice : RunNoticeTexts(result.counts.notes, t)) Say(notice);
  const TFileConversionResult& c = result.counts;
  // A written result does not mean success: with 1000 features of which 3 failed, the file is
  // there, yet the status is kExitFailure, with or without --skip-bad.
  return (c.Failed() > 0 || !c.sourceRead || !c.resultWritten) ? kExitFailure : kExitOk;
}

}  // namespace pelorin::cli
