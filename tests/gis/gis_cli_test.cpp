// convert on GIS files: the layer's system choosing and checking the source row, the result's
// system, features that cannot be converted, damaged and unsuitable sources, and results that
// cannot be written (the old result stays). The round trips through every format, read back with
// GDAL and checked against PROJ, are tests/reference/check_gis.py.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "gis/gis_files.h"
#include "support/languages.h"
#include "support/text_file.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

[[maybe_unused]] std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Files of the folder, hidden ones too (a temporary folder left behind would be one).
[[maybe_unused]] std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Feature(const std::string& geometry, const std::string& name) {
  return "{\"type\":\"Feature\",\"properties\":{\"name\":\"" + name + "\",\"code\":7},\"geometry\":" + geometry + "}";
}

std::string Collection(const std::vector<std::string>& features, const std::string& crs = "") {
  std::string text = "{\"type\":\"FeatureCollection\",";
  if (!crs.empty()) text += "\"crs\":{\"type\":\"name\",\"properties\":{\"name\":\"urn:ogc:def:crs:" + crs + "\"}},";
  text += "\"features\":[";
  for (size_t k = 0; k < features.size(); ++k) text += (k ? "," : "") + features[k];
  return text + "]}\n";
}

std::string Point(double x, double y, double z) {
  std::ostringstream s;
  s.precision(17);
  s << "{\"type\":\"Point\",\"coordinates\":[" << x << "," << y << "," << z << "]}";
  return s.str();
}

// The coordinates of the n-th "coordinates" of a GeoJSON text (a point's).
[[maybe_unused]] std::vector<double> Coordinates(const std::string& text, int n) {
  size_t at = 0;
  for (int k = 0; k <= n; ++k) {
    at = text.find("\"coordinates\"", at);
    if (at == std::string::npos) return {};
    at += 13;
  }
  at = text.find('[', at);
  while (at < text.size() && (text[at] == '[' || text[at] == ' ')) ++at;  // a multipoint's first point
  std::vector<double> v;
  const char* p = text.c_str() + at;
  for (int k = 0; k < 3; ++k) {
    char* end = nullptr;
    v.push_back(std::strtod(p, &end));
    p = end;
    while (*p == ',' || *p == ' ') ++p;
    if (*p == ']') break;
  }
  return v;
}

#ifdef PELORIN_TEST_WITH_GDAL

TEST(GisCli, LayerSystemChoosesTheSourceRowAndTheResultGetsTheDestinationsEpsgCode) {
  TempDir dir;
  // SK-42 Gauss-Kruger zone 5 (EPSG:28405, the catalogue's row 1): the help's example point, whose
  // UTM zone 35 coordinates cct gives on the row's pipeline (tests/reference/check_tables.py):
  // N 5538605.268, E 499873.983, H 122.591.
  Write(dir.File("in.geojson"), Collection({Feature(Point(5500000, 5540944.468, 100), "Київ")}, "EPSG::28405"));
  for (const char* threads : {"1", "2"}) {
    const std::string out = dir.File(std::string("out") + threads + ".geojson");
    const CliResult r = RunCli({"convert", dir.File("in.geojson"), out, "--to", "2", "--to-type", "grid", "--to-zone",
                                "35", "--threads", threads});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "system EPSG:28405")) << r.err;
    EXPECT_TRUE(Has(r.err, "source row from the layer's system: row 1 ")) << r.err;
    EXPECT_TRUE(Has(r.err, "system EPSG:32635")) << r.err;
    EXPECT_TRUE(Has(r.err, "1 features converted (1 points), 0 features unreadable")) << r.err;
    const std::string text = ReadAll(out);
    EXPECT_TRUE(Has(text, "EPSG::32635")) << text;
    EXPECT_TRUE(Has(text, "\"name\": \"Київ\"")) << text;
    EXPECT_TRUE(Has(text, "\"code\": 7")) << text;
    const std::vector<double> c = Coordinates(text, 0);
    ASSERT_EQ(c.size(), 3u) << text;
    EXPECT_NEAR(c[0], 499873.983, 0.001);
    EXPECT_NEAR(c[1], 5538605.268, 0.001);
    EXPECT_NEAR(c[2], 122.591, 0.001);
  }
}

TEST(GisCli, TransverseMercatorLayerNamesItsZoneAndAnotherZoneIsWrittenAsAProjString) {
  TempDir dir;
  // UTM zone 34 (EPSG:32634) is not the row's own code (32635), but its zone: echo "500000 5550000 0" |
  // cs2cs -f %.9f EPSG:32634 EPSG:4326 gives 50.102255162 21.000000000.
  Write(dir.File("in.geojson"), Collection({Feature(Point(500000, 5550000, 0), "A")}, "EPSG::32634"));
  CliResult r = RunCli({"convert", dir.File("in.geojson"), dir.File("geo.geojson"), "--from", "2", "--to", "7"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<double> c = Coordinates(ReadAll(dir.File("geo.geojson")), 0);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_NEAR(c[0], 21.0, 1e-9);
  EXPECT_NEAR(c[1], 50.102255162, 1e-9);
  // Into zone 34 of the SK-42 row (its code names zone 5): the row's PROJ string.
  r = RunCli({"convert", dir.File("in.geojson"), dir.File("sk42.geojson"), "--from", "2", "--to", "1", "--to-type",
              "grid", "--to-zone", "4"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "system +proj=tmerc +lat_0=0 +lon_0=21 +k=1 +x_0=4500000 +y_0=0 +a=6378245 +rf=298.3 "
                         "+towgs84=25,-141,-78.5,0,0.35,0.736,0 +units=m +no_defs +type=crs"))
      << r.err;
  // GeoJSON names a system by its code only: that the PROJ string is not kept is said.
  EXPECT_TRUE(Has(r.err, "sk42.geojson: the format keeps no reference system")) << r.err;
}

TEST(GisCli, ARowWithAPlaneCorrectionIsWrittenInALocalSystemAndSaysSo) {
  TempDir dir;
  Write(dir.File("Datums.ini"), "[GK 6 affine]\na=6378245\nf=298.3\nAddZone=0\nCurrentZone=5\nAffTransN=10\n"
                                "[WGS]\na=6378137\nf=298.257223563\n");
  Write(dir.File("in.geojson"), Collection({Feature(Point(27.1, 50.2, 10), "a")}));
  const CliResult r = RunCli({"--catalogue", dir.File("Datums.ini"), "convert", dir.File("in.geojson"),
                              dir.File("out.geojson"), "--from", "2", "--to", "1", "--to-type", "grid"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "written without a reference system: the row has a plane correction")) << r.err;
  // The row's transverse Mercator point, 10 m north: echo "27.1 50.2 10" | cct -d 4 +proj=pipeline
  // +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=tmerc +lon_0=27 +x_0=500000
  // +ellps=krass gives 507139.9069 5563195.8320.
  const std::vector<double> c = Coordinates(ReadAll(dir.File("out.geojson")), 0);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_NEAR(c[0], 507139.9069, 0.0001);
  EXPECT_NEAR(c[1], 5563205.8320, 0.0001);
}

TEST(GisCli, ASystemThatIsNotTheSourceRowsStopsWithBothNamed) {
  TempDir dir;
  Write(dir.File("in.geojson"), Collection({Feature(Point(30.5, 50.45, 100), "A")}));
  const CliResult r = RunCli({"convert", dir.File("in.geojson"), dir.File("out.geojson"), "--from", "1"});
  EXPECT_EQ(r.exitCode, 2);
  // A GeoJSON file without a "crs" holds WGS 84 (with heights: EPSG:4979).
  EXPECT_TRUE(Has(r.err, "the layer's system EPSG:4979 (WGS 84) is not the source row's EPSG:4284 (Pulkovo 1942) "
                         "(row 1 SK-42"))
      << r.err;
  EXPECT_FALSE(fs::exists(dir.File("out.geojson")));
  // The layer's type is the file's to say.
  const CliResult type = RunCli({"convert", dir.File("in.geojson"), dir.File("out.geojson"), "--from-type", "grid"});
  EXPECT_EQ(type.exitCode, 2);
  EXPECT_TRUE(Has(type.err, "--from-type grid: the layer's system EPSG:4979 (WGS 84) is geo")) << type.err;
}

TEST(GisCli, FeaturesThatCannotBeConvertedAreCountedAndCopiedOrLeftOut) {
  TempDir dir;
  // A point outside UTM's reach of zone 35 (the projection refuses it), a line, a feature without a
  // geometry; and a multipoint converted point by point.
  std::vector<std::string> features = {
      Feature(Point(30.5, 50.45, 100), "a"),
      Feature("{\"type\":\"LineString\",\"coordinates\":[[30,50],[31,51]]}", "line"), Feature("null", "none"),
      Feature("{\"type\":\"MultiPoint\",\"coordinates\":[[30.5,50.45,100],[30.6,50.45,100]]}", "multi"),
      Feature(Point(-150, 50.45, 100), "far")};
  // Enough points for both threads to convert some of them.
  for (int k = 0; k < 1200; ++k) features.push_back(Feature(Point(30 + k * 1e-4, 50, 0), "p" + std::to_string(k)));
  Write(dir.File("in.geojson"), Collection(features));
  const std::vector<std::string> common = {"--to", "2", "--to-type", "grid", "--to-zone", "35"};
  std::string bytes[2];
  for (int t = 0; t < 2; ++t) {
    std::vector<std::string> args = {"convert", dir.File("in.geojson"),
                                     dir.File("out" + std::to_string(t) + ".geojson"), "--threads", t == 0 ? "1" : "2"};
    args.insert(args.end(), common.begin(), common.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(Has(r.err, "1202 features converted (1203 points), 3 features unreadable")) << r.err;
    EXPECT_TRUE(Has(r.err, "unreadable features (copied unchanged): 2, 3, 5; 1 of them are no points")) << r.err;
    bytes[t] = ReadAll(dir.File("out" + std::to_string(t) + ".geojson"));
  }
  EXPECT_EQ(bytes[0], bytes[1]) << "two threads write what one writes";
  EXPECT_TRUE(Has(bytes[0], "\"name\": \"line\"")) << "copied unchanged";
  EXPECT_TRUE(Has(bytes[0], "[ -150.0, 50.45, 100.0 ]")) << "copied unchanged";
  const std::vector<double> multi = Coordinates(bytes[0], 2);
  EXPECT_NEAR(multi[0], 748456.5409, 0.0001);  // echo "50.45 30.5 100" | cs2cs -f %.4f EPSG:4326 EPSG:32635

  std::vector<std::string> skip = {"convert", dir.File("in.geojson"), dir.File("skip.geojson"), "--skip-bad"};
  skip.insert(skip.end(), common.begin(), common.end());
  const CliResult r = RunCli(skip);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(Has(r.err, "unreadable features (left out): 2, 3, 5")) << r.err;
  EXPECT_TRUE(Has(r.err, "3 features left out of the result (--skip-bad)")) << r.err;
  const std::string skipped = ReadAll(dir.File("skip.geojson"));
  EXPECT_FALSE(Has(skipped, "\"line\"")) << skipped;
  EXPECT_FALSE(Has(skipped, "\"far\"")) << skipped;
  EXPECT_TRUE(Has(skipped, "\"multi\""));
}

TEST(GisCli, HeightFieldGivesTwoDimensionalPointsTheirHeightAndTakesTheResultsBack) {
  TempDir dir;
  // SK-42 zone 5 to UTM zone 35 moves the height: 100 becomes 122.591 (the help's example point).
  Write(dir.File("in.geojson"),
        Collection({"{\"type\":\"Feature\",\"properties\":{\"H\":100.0},\"geometry\":{\"type\":\"Point\","
                    "\"coordinates\":[5500000,5540944.468]}}",
                    "{\"type\":\"Feature\",\"properties\":{\"H\":null},\"geometry\":{\"type\":\"Point\","
                    "\"coordinates\":[5500000,5540944.468]}}"},
                   "EPSG::28405"));
  const std::vector<std::string> args = {"convert",
                                         dir.File("in.geojson"),
                                         dir.File("out.geojson"),
                                         "--to",
                                         "2",
                                         "--to-type",
                                         "grid",
                                         "--to-zone",
                                         "35",
                                         "--height-field",
                                         "H"};
  const CliResult r = RunCli(args);
  EXPECT_EQ(r.exitCode, 1) << "the feature without a height is unreadable: " << r.err;
  const std::string text = ReadAll(dir.File("out.geojson"));
  const size_t at = text.find("\"H\": ");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_NEAR(std::strtod(text.c_str() + at + 5, nullptr), 122.591, 0.001) << text;
  const std::vector<double> c = Coordinates(text, 0);
  EXPECT_EQ(c.size(), 2u) << "the point stays 2-D";
  std::vector<std::string> missing = args;
  missing.back() = "Height";
  const CliResult m = RunCli(missing);
  EXPECT_EQ(m.exitCode, 2);
  EXPECT_TRUE(Has(m.err, "--height-field Height: the layer has no such attribute")) << m.err;
}

TEST(GisCli, DamagedAndUnsuitableSourcesWriteNothing) {
  TempDir dir;
  Write(dir.File("damaged.geojson"), "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",");
  Write(dir.File("damaged.gpx"), "<?xml version=\"1.0\"?><gpx version=\"1.1\"><wpt lat=\"50\" lon=");
  Write(dir.File("lines.geojson"),
        Collection({Feature("{\"type\":\"LineString\",\"coordinates\":[[30,50],[31,51]]}", "l")}));
  Write(dir.File("points.geojson"), Collection({Feature(Point(30.5, 50.45, 100), "a")}));
  struct TCase {
    std::vector<std::string> args;
    int exit;
    std::string message;
  };
  const std::string out = dir.File("out.gpkg");
  const std::vector<TCase> cases = {
      {{dir.File("damaged.geojson"), out}, 1, "cannot read " + dir.File("damaged.geojson") + " as a GIS file"},
      {{dir.File("damaged.gpx"), out}, 1, "cannot read " + dir.File("damaged.gpx") + " as a GIS file"},
      {{dir.File("missing.geojson"), out}, 1, dir.File("missing.geojson") + " not found."},
      {{dir.File("lines.geojson"), out}, 1, "holds no point layer (layers: lines (Line String))"},
      {{dir.File("points.geojson"), out, "--layer", "roads"}, 2, "has no layer roads (layers: points (3D Point))"},
      {{dir.File("points.geojson"), dir.File("out.xyz")}, 2, "is not known from its ending: give --format"},
      {{dir.File("points.geojson"), out, "--format", "NoSuchDriver"}, 2, "--format NoSuchDriver"},
      {{dir.File("points.geojson"), dir.File("out.kml"), "--to", "2", "--to-type", "grid", "--to-zone", "35"},
       2,
       "KML files hold geographic WGS 84 coordinates"},
      {{dir.File("points.geojson"), out, "--to", "2", "--to-type", "grid"}, 2, "--to-zone N: a GIS layer holds one"},
      {{dir.File("points.geojson"), out, "--columns", "PNEZ"}, 2, "--columns, --delimiter and --header are for"},
      {{dir.File("points.geojson"), "-"}, 2, "a GIS layer is written into a GIS file"},
      {{dir.File("points.geojson"), dir.File("points.geojson")}, 2, "is the source file"},
      // A folder no one can write into, even root: nothing is left there or here.
      {{dir.File("points.geojson"), "/proc/pelorin-test.gpkg"}, 1, "cannot write /proc/pelorin-test.gpkg: "},
  };
  const std::vector<std::string> before = Entries(dir.Path());
  for (const TCase& c : cases) {
    std::vector<std::string> args = {"convert"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, c.exit) << c.args[0] << " " << c.args[1] << ": " << r.err;
    EXPECT_TRUE(Has(r.err, c.message)) << c.message << "\n" << r.err;
    EXPECT_EQ(Entries(dir.Path()), before) << c.message;
  }
}

// The report's counts: the command line's English as its scripts read it ("1 features"), Russian
// and Ukrainian in the form the count asks for.
TEST(GisCli, ReportCountsTakeTheLanguagesForms) {
  gis::TGisRunResult r;
  r.counts.sourceRead = r.counts.resultWritten = true;
  r.counts.converted = 1;
  r.points = 3;
  r.counts.unreadable = 22;
  const auto first = [&] { return gis::GisRunReport(r, "in.gpkg", "out.shp", false).front(); };
  EXPECT_EQ(first(), "1 features converted (3 points), 22 features unreadable");
  LanguageState().RussianInterface = true;
  EXPECT_EQ(first(), "1 объект преобразовано (3 точки), 22 объекта не прочитано");
  LanguageState().RussianInterface = false;
}

// The result's system of a row names the row's own projection, never another one: each projection
// code its PROJ step (the numbers as `datums --proj` writes them), and a code the writer does not
// know gives no system and the reason, so the file is written without one and says so.
TEST(GisCli, TheResultsSystemNamesTheRowsOwnProjection) {
  TEllipsoidParams row;
  row.a = 6377397.155L;
  row.inverse_f = 299.1528128L;
  row.PP = 52.15616055555555L;
  row.CM = 5.38763888888889L;
  row.Scale = 0.9999079L;
  row.FE = 155000;
  row.FN = 463000;
  row.SP1 = 40;
  row.SP2 = 60;
  const struct {
    int32_t projection;
    const char* step;
  } cases[] = {
      {prObliqueStereographic, "+proj=sterea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +k=0.9999079 "},
      {prLambertAzimuthalEqualArea, "+proj=laea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +x_0=155000 "},
      {prAlbersEqualArea, "+proj=aea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +lat_1=40 +lat_2=60 "},
      {prTransverseMercatorSouth, "+proj=tmerc +axis=wsu +lat_0=0 +lon_0=5.38763888888889 +k=0.9999079 "
                                  "+x_0=-155000 +y_0=-463000 "},
  };
  std::string why;
  for (const auto& c : cases) {
    row.projection = c.projection;
    const std::string system = gis::ProjSystemOfRow(row, 0, ctGrid, why);
    EXPECT_EQ(system.rfind(c.step, 0), 0u) << system;
    EXPECT_TRUE(why.empty()) << why;
  }
  row.projection = 99;
  EXPECT_EQ(gis::ProjSystemOfRow(row, 0, ctGrid, why), "");
  EXPECT_EQ(why, "the row's projection has no PROJ system here");
}

TEST(GisCli, FormatNamesTheResultsFormatWhateverItsEnding) {
  TempDir dir;
  Write(dir.File("in.geojson"), Collection({Feature(Point(30.5, 50.45, 100), "a")}));
  for (const char* threads : {"1", "2"}) {
    const CliResult r = RunCli({"convert", dir.File("in.geojson"), dir.File("out.data"), "--format", "gpkg", "--to",
                                "7", "--threads", threads});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadAll(dir.File("out.data")).substr(0, 15), "SQLite format 3") << "a GeoPackage";
  }
}

TEST(GisCli, AShapefileSetReplacesTheOldSetWhole) {
  TempDir dir;
  Write(dir.File("in.geojson"), Collection({Feature(Point(30.5, 50.45, 100), "Ωmega")}));
  // An older set of the same name with an index the new set does not have: gone with the old set.
  Write(dir.File("out.qix"), "stale index");
  Write(dir.File("out.shp"), "old");
  const CliResult r = RunCli({"convert", dir.File("in.geojson"), dir.File("out.shp"), "--to", "7"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Entries(dir.Path()),
            (std::vector<std::string>{"in.geojson", "out.cpg", "out.dbf", "out.prj", "out.shp", "out.shx"}));
  EXPECT_EQ(ReadAll(dir.File("out.cpg")), "UTF-8");
}

// The run itself, where a result that cannot be moved into place or a cancelled run must leave
// the old result as it was.
TEST(GisRun, AFailedOrCancelledWriteLeavesTheOldResult) {
  TempDir dir;
  Write(dir.File("in.geojson"), Collection({Feature(Point(30.5, 50.45, 100), "a")}));
  Write(dir.File("out.geojson"), "old result");
  const auto run = [&](const std::function<bool(int64_t)>& progress) {
    TPointTranslator t;
    t.spParams.SetDatumNumber(7);
    t.dpParams.SetDatumNumber(7);
    gis::TGisRunOptions o;
    o.source = dir.File("in.geojson");
    o.result = dir.File("out.geojson");
    o.driver = "GeoJSON";
    o.progress = progress;
    return gis::ConvertGisFile(t, o);
  };
  for (const bool renameFails : {false, true}) {
    TWriteFaults faults;
    faults.tempFileFails = !renameFails;
    faults.renameFails = renameFails;
    TScopedWriteFaults scoped(faults);
    const gis::TGisRunResult r = run({});
    EXPECT_FALSE(r.counts.resultWritten);
    EXPECT_EQ(r.failure, renameFails ? "Operation not permitted" : "Permission denied");
    EXPECT_EQ(ReadAll(dir.File("out.geojson")), "old result");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"in.geojson", "out.geojson"}));
  }
  const gis::TGisRunResult cancelled = run([](int64_t) { return false; });
  EXPECT_TRUE(cancelled.counts.cancelled);
  EXPECT_EQ(ReadAll(dir.File("out.geojson")), "old result");
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"in.geojson", "out.geojson"}));
  const gis::TGisRunResult done = run({});
  EXPECT_TRUE(done.counts.resultWritten) << done.failure;
  EXPECT_TRUE(Has(ReadAll(dir.File("out.geojson")), "FeatureCollection"));
}

#else

TEST(GisCli, ABuildWithoutGdalSaysSo) {
  TempDir dir;
  Write(dir.File("in.geojson"), Collection({Feature(Point(30.5, 50.45, 100), "a")}));
  const CliResult r = RunCli({"convert", dir.File("in.geojson"), dir.File("out.gpkg")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r.err, "this build reads and writes no GIS files (built with PELORIN_GDAL=OFF)")) << r.err;
  EXPECT_FALSE(fs::exists(dir.File("out.gpkg")));
  EXPECT_FALSE(gis::GisBuilt());
}

#endif

TEST(GisCli, HelpNamesTheGisOptionsInEveryBuild) {
  const CliResult help = RunCli({"convert", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--layer", "--height-field", "--format", "--skip-bad"})
    EXPECT_TRUE(Has(help.out, option)) << option;
}

}  // namespace
}  // namespace pelorin
