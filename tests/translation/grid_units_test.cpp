// Units of a side's numbers, through pelorin-cli as a user runs it. Grid numbers are converted once,
// from the grid unit of the row (its GridUnit key, a Lambert row's UCoeff, or the unit an older
// catalogue add named in its comment) into the unit the side names, and agree with PROJ's cs2cs
// (tests/data/reference/feet_grids.csv). Geocentric X, Y and Z share the side's plane unit
// (tests/data/reference/geocentric_wgs84.csv). Orthometric heights stop the command where no geoid
// can give them, and a geocentric side has no height type.
#include <gtest/gtest.h>

#include <fstream>

#include "geodesy/catalogue.h"
#include "support/message_sink.h"
#include "tests/common/feet_grids.h"
#include "tests/common/fixture_table.h"
#include "tests/common/result_lines.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "units/records.h"

namespace pelorin {
namespace {

const std::string kCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

// Sections as a user writes them by hand, and as catalogue add wrote them before rows had a
// GridUnit key (the unit then stood only in a comment, and the 1SP cone's units coefficient
// holds 1 / k0).
struct TSectionCase {
  const char* what;
  const char* fixtureCase;
  const char* unit;
  const char* otherFoot;
  std::vector<std::string> lines;
};

const std::vector<TSectionCase>& SectionCases() {
  static const std::vector<TSectionCase> cases = {
      {"a Lambert row in US survey feet by its UCoeff",
       "ucoeff",
       "usft",
       "ft",
       {"[Texas North Central by hand]", "a=6378137", "f=298.257222101", "Projection=2", "CentralMeridian=-98.5",
        "LatitudeOrigin=31.6666666666667", "StandardParallel_1=33.9666666666667", "StandardParallel_2=32.1333333333333",
        "FalseEast=1968500", "FalseNorth=6561666.666666667", "UCoeff=0.3048006096012192", "AddZone=0"}},
      {"an older transverse Mercator section in US survey feet",
       "2236",
       "usft",
       "ft",
       {"[NAD83 / Florida East (ftUS)]",
        "; EPSG:2236 NAD83 / Florida East (ftUS) from PROJ's EPSG registry: Transverse Mercator, GRS 1980",
        "; grid unit: US survey foot (0.304800609601219241185 m); the scale holds k0 / unit, k0 = 0.999941177",
        "; Helmert to WGS 84: EPSG:1188 NAD83 to WGS 84 (1), accuracy 4 m (geocentric translations)", "a=6378137",
        "f=298.257222101", "Scale=3.28064034487416611463", "FalseEast=656166.667", "FalseNorth=0",
        "CentralMeridian=-81", "LatitudeOrigin=24.333333333333332", "ZoneSize=6", "AddZone=0", "EPSG=2236"}},
      {"a transverse Mercator row naming its unit in metres",
       "2236",
       "usft",
       "ft",
       {"[Florida East by hand]", "a=6378137", "f=298.257222101", "Scale=3.28064034487416611463",
        "FalseEast=656166.667", "FalseNorth=0", "CentralMeridian=-81", "LatitudeOrigin=24.333333333333332",
        "ZoneSize=6", "AddZone=0", "GridUnit=0.30480060960121924"}},
      {"an older Lambert section in feet, false origin from US survey feet",
       "3359",
       "ft",
       "usft",
       {"[NAD83(HARN) / North Carolina (ftUS)]", "; grid unit: foot (0.304800000000000015365 m)", "a=6378137",
        "f=298.257222101", "Projection=2", "CentralMeridian=-79", "LatitudeOrigin=33.75",
        "StandardParallel_1=36.166666666666664", "StandardParallel_2=34.333333333333336",
        "FalseEast=2000004.0000080003", "FalseNorth=0", "UCoeff=0.304800000000000015365", "AddZone=0"}},
      {"an older metre cone with one standard parallel",
       "2085",
       "m",
       "usft",
       {"[NAD27 / Cuba Norte]",
        "; grid unit: metre; one standard parallel, k0 = 0.99993602: the tangent cone, and the units coefficient "
        "holds unit / k0",
        "a=6378206.4", "f=294.9786982138982", "Projection=2", "CentralMeridian=-81", "LatitudeOrigin=22.35",
        "StandardParallel_1=22.35", "StandardParallel_2=22.35", "FalseEast=500000", "FalseNorth=280296.016",
        "UCoeff=1.00006398409370227858", "AddZone=0"}},
  };
  return cases;
}

TEST(GridUnits, HandWrittenAndOlderSectionsConvertOnceBetweenTheirUnitAndTheSidesUnit) {
  const auto byCase = testing::FeetGridPoints();
  ASSERT_FALSE(byCase.empty());
  for (const TSectionCase& c : SectionCases()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string catalogue = dir.File("Datums.ini");
    std::ofstream(catalogue, std::ios::binary) << Joined(c.lines);
    const std::string row = c.lines[0].substr(1, c.lines[0].size() - 2);
    const auto& points = byCase.at(c.fixtureCase);
    for (const std::string& unit : {std::string(c.unit), std::string("m"), std::string(c.otherFoot)})
      testing::ExpectGridForward(catalogue, row, points, unit, c.unit);
    testing::ExpectGridInverse(catalogue, row, points, c.unit);
  }
}

class GridUnitKey : public ::testing::Test {
 protected:
  void TearDown() override { LoadDatumCatalogueFromLines({}); }
};

// What each way of naming a unit leaves in the row; an impossible unit refuses the row.
TEST_F(GridUnitKey, NamesTheRowsUnitAndRowsWithoutOneKeepTheirs) {
  const std::vector<std::string> tm = {"a=6378137", "f=298.257222101"};
  const std::vector<std::string> cone = {"a=6378137", "f=298.257222101", "Projection=2", "StandardParallel_1=45",
                                         "StandardParallel_2=55"};
  struct TCase {
    const char* what;
    std::vector<std::string> base, keys;
    Extended gridUnit;  // 0: the row is refused
    const char* refusal = "";
  };
  const TCase cases[] = {
      {"a transverse Mercator row counts in metres", tm, {"UCoeff=0.3048"}, 1},
      {"a Lambert row counts in its UCoeff", cone, {"UCoeff=0.3048"}, kFootMetres},
      {"GridUnit beats UCoeff", cone, {"UCoeff=1.0000639", "GridUnit=m"}, 1},
      {"a unit by name, any case", tm, {"GridUnit=USft"}, kSurveyFootMetres},
      {"ft is the international foot", tm, {"gridunit=ft"}, kFootMetres},
      {"a written US survey foot is the exact one", tm, {"GridUnit=0.30480060960121924"}, kSurveyFootMetres},
      {"any other unit in metres", tm, {"GridUnit=0.201168"}, 0.201168L},
      {"an older section's comment",
       tm,
       {"; grid unit: US survey foot (0.304800609601219241185 m); the scale holds k0 / unit, k0 = 0.9999"},
       kSurveyFootMetres},
      {"an older metre cone's comment over its UCoeff",
       cone,
       {"; grid unit: metre; one standard parallel, k0 = 0.9999: the tangent cone", "UCoeff=1.0001"},
       1},
      {"the key over a comment", tm, {"; grid unit: foot (0.3048 m)", "GridUnit=m"}, 1},
      {"a comment of another form is a comment", tm, {"; grid unit in feet, see (0.3048 m)"}, 1},
      {"a unit of 0", tm, {"GridUnit=0"}, 0, "the grid unit is 0 or below"},
      {"a unit that is no number", tm, {"GridUnit=yard"}, 0, "GridUnit=yard (the value of GridUnit cannot be read)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = {"[Row]"};
    lines.insert(lines.end(), c.base.begin(), c.base.end());
    lines.insert(lines.end(), c.keys.begin(), c.keys.end());
    lines.insert(lines.end(), {"[Next]", "a=6378245", "f=298.3"});
    RecordingMessageSink sink;
    ScopedMessageSink scope(&sink);
    LoadDatumCatalogueFromLines(lines);
    ASSERT_EQ(DatumCount(), 2);
    EXPECT_EQ(Datum(2).GridUnit, 1.0L);
    if (c.gridUnit == 0) {
      EXPECT_NE(Datum(1).Refusal.find(c.refusal), std::string::npos) << Datum(1).Refusal;
      continue;
    }
    EXPECT_EQ(Datum(1).Refusal, "");
    EXPECT_EQ(Datum(1).GridUnit, c.gridUnit);
  }
}

// The estimation sides read grid numbers as the conversion sides do: the same points given in US
// survey feet on a US-feet row and in metres on the same projection counting in metres are the same
// points, and the Helmert set between them is none.
TEST(GridUnits, EstimationSidesConvertTheRowsUnitLikeConversionSides) {
  const auto byCase = testing::FeetGridPoints();
  ASSERT_TRUE(byCase.count("2236"));
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  std::ofstream(catalogue, std::ios::binary)
      << "[Florida East ftUS]\na=6378137\nf=298.257222101\nScale=3.28064034487416611463\nFalseEast=656166.667\n"
         "FalseNorth=0\nCentralMeridian=-81\nLatitudeOrigin=24.333333333333332\nAddZone=0\nHelmert=0 0 0 0 0 0 0\n"
         "GridUnit=usft\n"
         "[Florida East m]\na=6378137\nf=298.257222101\nScale=0.999941177\nFalseEast=200000.0001016\n"
         "FalseNorth=0\nCentralMeridian=-81\nLatitudeOrigin=24.333333333333332\nAddZone=0\nHelmert=0 0 0 0 0 0 0\n";
  std::ofstream feet(dir.File("feet.txt")), metres(dir.File("metres.txt"));
  int n = 0;
  char line[160];
  for (const auto& p : byCase.at("2236")) {
    ++n;
    std::snprintf(line, sizeof line, "P%d %.6Lf %.6Lf 0\n", n, p.east, p.north);
    feet << line;
    std::snprintf(line, sizeof line, "P%d %.6Lf %.6Lf 0\n", n, p.eastMetres, p.northMetres);
    metres << line;
  }
  feet.close();
  metres.close();
  const CliResult r =
      RunCli({"--catalogue",  catalogue, "estimate",    "helmert", dir.File("feet.txt"), dir.File("metres.txt"),
              "--from",       "1",       "--from-type", "grid",    "--from-order",       "en",
              "--from-units", "usft",    "--to",        "2",       "--to-type",          "grid",
              "--to-order",   "en",      "--to-units",  "m"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const size_t at = r.out.find("Helmert=");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::vector<long double> set = NumbersIn(r.out.substr(at + 8, r.out.find('\n', at) - at - 8));
  ASSERT_EQ(set.size(), 7u) << r.out;
  for (int k = 0; k < 7; ++k) EXPECT_LE(std::fabs(set[k]), k < 3 ? 0.001L : 1e-5L) << k << ": " << r.out;
  EXPECT_NE(r.out.find("RMS(All)\t     0.000     0.000     0.000"), std::string::npos) << r.out;
}

struct TGeocentricPoint {
  std::string lat, lon, h;
  long double x = 0, y = 0, z = 0;
};

std::vector<TGeocentricPoint> GeocentricPoints() {
  const testing::TFixtureTable t =
      testing::ReadFixtureTable(std::string(PELORIN_TEST_DATA) + "/reference/geocentric_wgs84.csv");
  std::vector<TGeocentricPoint> points;
  for (size_t k = 0; t.ok && k < t.cells.size(); ++k)
    points.push_back({t.cells[k][0], t.cells[k][1], t.cells[k][2], t.rows[k][3], t.rows[k][4], t.rows[k][5]});
  return points;
}

// X, Y and Z in feet are cs2cs's metres over the foot, all three; read back in feet they are the
// point again (its latitude as much as its longitude). Heights of other sides keep --zunits.
TEST(GeocentricUnits, XYAndZShareTheSidesPlaneUnitBothWays) {
  const auto points = GeocentricPoints();
  ASSERT_EQ(points.size(), 4u);
  std::string input;
  for (const auto& p : points) input += p.lat + " " + p.lon + " " + p.h + "\n";
  for (const std::string& unit : {std::string("ft"), std::string("usft"), std::string("m")}) {
    SCOPED_TRACE("--to-units " + unit);
    const long double k = testing::Metres(unit);
    // A height unit given for the geographic side only: the geocentric side does not read one.
    const CliResult r = RunCli({"--catalogue", kCatalogue, "convert", "--no-names", "--from-angle", "deg",
                                "--from-zunits", "m", "--to-type", "ecef", "--to-units", unit},
                               input);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = NumberLines(r.out);
    ASSERT_EQ(lines.size(), points.size()) << r.out;
    std::string back;
    for (size_t i = 0; i < points.size(); ++i) {
      ASSERT_EQ(lines[i].size(), 3u);
      EXPECT_LT(std::fabs(lines[i][0] * k - points[i].x), 0.001L) << i;
      EXPECT_LT(std::fabs(lines[i][1] * k - points[i].y), 0.001L) << i;
      EXPECT_LT(std::fabs(lines[i][2] * k - points[i].z), 0.001L) << i;
      char text[160];
      std::snprintf(text, sizeof text, "%.6Lf %.6Lf %.6Lf\n", points[i].x / k, points[i].y / k, points[i].z / k);
      back += text;
    }
    for (const char* threads : {"1", "2"}) {
      const CliResult geo =
          RunCli({"--catalogue", kCatalogue, "convert", "--no-names", "--threads", threads, "--from-type", "ecef",
                  "--from-units", unit, "--to-angle", "dms", "--to-zunits", "ft"},
                 back);
      ASSERT_EQ(geo.exitCode, 0) << geo.err;
      const auto result = DmsLines(geo.out);
      ASSERT_EQ(result.size(), points.size()) << geo.out;
      for (size_t i = 0; i < points.size(); ++i) {
        const TLatLon expected{std::stold(points[i].lat), std::stold(points[i].lon), std::stold(points[i].h)};
        EXPECT_LT(GroundDistance(result[i], expected), 0.001L) << i << " at " << threads << " threads";
        EXPECT_LT(std::fabs(result[i].h * kFootMetres - expected.h), 0.001L) << i;
      }
    }
  }
}

// A height type that cannot be honoured stops the command before a point is read, and says why.
TEST(HeightTypes, OrthometricWithoutAGeoidOrOnAGeocentricSideStopsTheCommand) {
  TempDir dir;
  const std::string settings = dir.File("s.ini");
  std::ofstream(settings, std::ios::binary) << "[Destination parameters]\r\nDatumNumber=1\r\nHeightType=2\r\n";
  struct TCase {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  };
  const TCase cases[] = {
      {"destination row without a geoid",
       {"convert", "--to", "1", "--to-height", "orth"},
       "--to-height orth: SK-42 Gauss-Kruger 6 has no geoid model"},
      {"source row without a geoid",
       {"convert", "--from", "3", "--from-height", "orth", "--to", "2"},
       "--from-height orth: SK-42 Gauss-Kruger 3 has no geoid model"},
      {"grid destination without a geoid",
       {"convert", "--to", "ETRS89 / LCC Europe", "--to-type", "grid", "--to-height", "orth"},
       "ETRS89 / LCC Europe has no geoid model"},
      {"orthometric from a settings file",
       {"convert", "--settings", settings},
       "SK-42 Gauss-Kruger 6 has no geoid model; give --to-height ell"},
      {"geocentric destination",
       {"convert", "--to", "2", "--to-type", "ecef", "--to-height", "orth"},
       "--to-height orth: geocentric X, Y and Z have no height type"},
      {"geocentric source",
       {"convert", "--from", "2", "--from-type", "ecef", "--from-height", "orth"},
       "--from-height orth: geocentric X, Y and Z have no height type"},
      {"geocentric Z in another unit",
       {"convert", "--to-type", "ecef", "--to-units", "ft", "--to-zunits", "m"},
       "--to-zunits: geocentric X, Y and Z are all in the unit of --to-units"},
      {"an estimation",
       {"estimate", "helmert", "a.txt", "b.txt", "--to-height", "orth"},
       "--to-height orth: an estimation takes ellipsoidal heights"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--catalogue", kCatalogue};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = RunCli(args, "P 50 30 100\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // The same rows with ellipsoidal heights, and a row with its geoid, convert.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--to", "1", "--to-height", "ell"},
                                               {"--settings", settings, "--to-height", "ell"},
                                               {"--to", "2", "--to-height", "orth"},
                                               {"--to-type", "ecef", "--to-units", "ft", "--to-zunits", "ft"}}) {
    std::vector<std::string> full = {"--catalogue", kCatalogue, "convert", "--from-angle", "deg"};
    full.insert(full.end(), args.begin(), args.end());
    const CliResult r = RunCli(full, "P 50 30 100\n");
    EXPECT_EQ(r.exitCode, 0) << args.back() << ": " << r.err;
  }
}

// A settings file may leave a geocentric side on HeightType=2 (the window stores the group's last
// choice): the side's X, Y and Z are those of the ellipsoidal height, both ways, on a row with a
// geoid (UTM (WGS 84), EGM96 about 25 m there).
TEST(HeightTypes, AGeocentricSideTakesNoHeightTypeFromASettingsFile) {
  TempDir dir;
  const std::string to = dir.File("to.ini"), from = dir.File("from.ini");
  std::ofstream(to, std::ios::binary)
      << "[Destination parameters]\r\nDatumNumber=2\r\nCoordinateType=30\r\nHeightType=2\r\n";
  std::ofstream(from, std::ios::binary)
      << "[Source parameters]\r\nDatumNumber=2\r\nCoordinateType=30\r\nHeightType=2\r\n";
  const auto points = GeocentricPoints();
  ASSERT_FALSE(points.empty());
  const TGeocentricPoint& p = points[0];
  const CliResult ecef =
      RunCli({"--catalogue", kCatalogue, "convert", "--no-names", "--settings", to, "--from-angle", "deg"},
             p.lat + " " + p.lon + " " + p.h + "\n");
  ASSERT_EQ(ecef.exitCode, 0) << ecef.err;
  const auto xyz = NumberLines(ecef.out);
  ASSERT_EQ(xyz.size(), 1u);
  ASSERT_EQ(xyz[0].size(), 3u);
  EXPECT_LT(std::fabs(xyz[0][0] - p.x) + std::fabs(xyz[0][1] - p.y) + std::fabs(xyz[0][2] - p.z), 0.002L) << ecef.out;

  char text[160];
  std::snprintf(text, sizeof text, "%.6Lf %.6Lf %.6Lf\n", p.x, p.y, p.z);
  const CliResult geo =
      RunCli({"--catalogue", kCatalogue, "convert", "--no-names", "--settings", from, "--to-angle", "dms"}, text);
  ASSERT_EQ(geo.exitCode, 0) << geo.err;
  const auto result = DmsLines(geo.out);
  ASSERT_EQ(result.size(), 1u) << geo.out;
  EXPECT_LT(std::fabs(result[0].h - std::stold(p.h)), 0.001L) << geo.out;
}

}  // namespace
}  // namespace pelorin
