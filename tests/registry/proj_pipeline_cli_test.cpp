// The PROJ pipeline that `pelorin-cli datums --proj` prints for each shipped row, run through
// PROJ's cct, gives the WGS 84 coordinates pelorin-cli gives for the same grid points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

// Length of one degree on a sphere of radius 6371 km, about 111195 m. This is accurate enough
// because it only scales tiny differences.
constexpr long double kMetresPerDegree = 6371000.0L * 3.141592653589793238L / 180.0L;

std::vector<std::string> Words(const std::string& line) {
  std::stringstream in(line);
  std::vector<std::string> w;
  std::string word;
  while (in >> word) w.push_back(word);
  return w;
}

// The sign is read from the text, because a degree field of "-0" has no sign left as a compared
// number: "-0", "30", "0" gives -0.5.
long double Dms(const std::string& d, const std::string& m, const std::string& s) {
  const long double v = std::fabs(std::stold(d)) + std::stold(m) / 60.0L + std::stold(s) / 3600.0L;
  return d[0] == '-' ? -v : v;
}

// Where each shipped row is tried: its zone (for the rows whose zone follows the point) and two
// points of its area, latitude and longitude in degrees.
struct TRowPlace {
  // Both points must lie in this zone. For three-degree zone 9, 25.6 / 3 = 8.53 rounds to 9,
  // whereas the 25.2 used for the six-degree rows would give 8.4 and zone 8.
  int zone;
  std::vector<std::pair<double, double>> points;
};
// Keys must match the names the CLI prints. A newly shipped row needs an entry here, or the test
// below fails.
const std::map<std::string, TRowPlace>& Places() {
  static const std::map<std::string, TRowPlace> places = {
      {"SK-42 Gauss-Kruger 6", {5, {{50.1, 28.3}, {47.4, 25.2}}}},
      {"UTM (WGS 84)", {35, {{50.1, 28.3}, {47.4, 25.2}}}},
      {"SK-42 Gauss-Kruger 3", {9, {{50.1, 28.3}, {47.4, 25.6}}}},
      {"UCS-2000 Gauss-Kruger 6", {5, {{50.1, 28.3}, {47.4, 25.2}}}},
      {"UCS-2000 Gauss-Kruger 3", {9, {{50.1, 28.3}, {47.4, 25.6}}}},
      {"UTM South (WGS 84)", {35, {{-30.1, 28.3}, {-25.4, 25.2}}}},
      {"WGS 84", {35, {{50.1, 28.3}, {-25.4, 25.2}}}},
      {"WGS 84 / Pseudo-Mercator", {1, {{50.1, 28.3}, {-25.4, -75.2}}}},
      {"ETRS89 / LCC Europe", {1, {{50.1, 28.3}, {40.4, -5.2}}}},
      {"WGS 84 / UPS North", {1, {{80.1, 28.3}, {71.4, -145.2}}}},
  };
  return places;
}

TEST(DatumsProj, EveryShippedRowsPipelineAgreesWithPelorinThroughCct) {
  const CliResult listed = RunCli({"datums", "--proj"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  std::stringstream lines(listed.out);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) {
    const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    ASSERT_NE(tab2, std::string::npos) << line;
    const std::string row = line.substr(0, tab1), name = line.substr(tab1 + 1, tab2 - tab1 - 1);
    std::string pipeline = line.substr(tab2 + 1);
    SCOPED_TRACE(name);
    ++rows;
    const auto place = Places().find(name);
    ASSERT_NE(place, Places().end()) << "a shipped row without a place to try it";
    // The row's pipeline in the zone of its points.
    const CliResult zoned = RunCli({"datums", "--proj", "--zone", std::to_string(place->second.zone)});
    ASSERT_EQ(zoned.exitCode, 0);
    const size_t at = zoned.out.find(row + "\t" + name + "\t");
    ASSERT_NE(at, std::string::npos);
    pipeline = zoned.out.substr(at + row.size() + name.size() + 2);
    pipeline = pipeline.substr(0, pipeline.find('\n'));
    // A zoned pipeline names its zone in a fourth field.
    if (const size_t tab = pipeline.find('\t'); tab != std::string::npos) {
      EXPECT_EQ(pipeline.substr(tab + 1), "zone " + std::to_string(place->second.zone));
      pipeline.resize(tab);
    }
    ASSERT_EQ(pipeline.rfind("+proj=pipeline +step ", 0), 0u) << pipeline;

    // Grid points of the row (northing, easting) from its own projection.
    std::string geodetic;
    for (const auto& [lat, lon] : place->second.points)
      geodetic += std::to_string(lat) + " " + std::to_string(lon) + "\n";
    const CliResult grid = RunCli({"project", "--datum", row, "--zone", std::to_string(place->second.zone)}, geodetic);
    ASSERT_EQ(grid.exitCode, 0) << grid.err;
    std::string gridLines, cctInput;
    std::stringstream projected(grid.out);
    while (std::getline(projected, line)) {
      const auto w = Words(line);
      ASSERT_GE(w.size(), 2u);
      gridLines += w[0] + " " + w[1] + "\n";
      cctInput += w[1] + " " + w[0] + " 0\n";
    }
    std::vector<std::string> convert = {"convert", "--no-names", "--from",    row,   "--from-type", "grid",
                                        "--to",    "WGS 84",     "--to-type", "geo", "--to-angle",  "dms"};
    if (!Places().at(name).points.empty() && name.find("Gauss-Kruger") == std::string::npos &&
        (name.find("UTM") != std::string::npos || name == "WGS 84"))
      convert.insert(convert.end(), {"--from-zone", std::to_string(place->second.zone)});
    const CliResult ours = RunCli(convert, gridLines);
    ASSERT_EQ(ours.exitCode, 0) << ours.err;

    TempDir dir;
    const std::string input = dir.File("points.txt");
    std::ofstream(input) << cctInput;
    FILE* cct = popen(("cct -d 12 " + pipeline + " < " + input).c_str(), "r");
    ASSERT_NE(cct, nullptr);
    std::string cctOut;
    char buf[512];
    while (std::fgets(buf, sizeof buf, cct)) cctOut += buf;
    ASSERT_EQ(pclose(cct), 0) << cctOut;

    std::stringstream a(ours.out), b(cctOut);
    std::string la, lb;
    int points = 0;
    while (std::getline(a, la) && std::getline(b, lb)) {
      const auto wa = Words(la), wb = Words(lb);
      ASSERT_GE(wa.size(), 6u) << la;
      ASSERT_GE(wb.size(), 2u) << lb;
      const long double lat = Dms(wa[0], wa[1], wa[2]), lon = Dms(wa[3], wa[4], wa[5]);
      const long double north = (lat - std::stold(wb[1])) * kMetresPerDegree;
      const long double east =
          (lon - std::stold(wb[0])) * kMetresPerDegree * std::cos(lat * 3.14159265358979L / 180.0L);
      EXPECT_LT(std::hypot(north, east), 0.001L) << la << " | " << lb;
      ++points;
    }
    EXPECT_EQ(points, static_cast<int>(place->second.points.size()));
  }
  EXPECT_EQ(rows, static_cast<int>(Places().size()));
}

// A row that also needs a plane correction or a shift grid has no pipeline, and says why.
TEST(DatumsProj, RowsBeyondProjectionEllipsoidAndHelmertSayWhyTheyHaveNone) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  std::ofstream(catalogue) << "[Grid row]\r\na=6378137\r\nf=298.257222101\r\nGridName=BETA2007.gsb\r\n"
                              "[Plain]\r\na=6378245\r\nf=298.3\r\nHelmert=25 -141 -78.5 0 -0.35 -0.736 0\r\n";
  const CliResult r = RunCli({"--catalogue", catalogue, "datums", "--proj"});
  EXPECT_NE(r.out.find("1\tGrid row\t; no pipeline: the row shifts by a grid\n"), std::string::npos) << r.out;
  EXPECT_NE(
      r.out.find("2\tPlain\t+proj=pipeline +step +inv +proj=tmerc +lat_0=0 +lon_0=3 +k=1 +x_0=1500000 +y_0=0 "
                 "+a=6378245 +rf=298.3 +step +proj=cart +a=6378245 +rf=298.3 "
                 "+step +proj=helmert +x=25 +y=-141 +z=-78.5 +rx=0 +ry=-0.35 +rz=-0.736 +s=0 "
                 "+convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84 "
                 "+step +proj=unitconvert +xy_in=rad +xy_out=deg\tzone 1 (the zone follows the point; --zone N for "
                 "another)\n"),
      std::string::npos)
      << r.out;
}

std::string CctOutput(const std::string& pipeline, const std::string& input) {
  TempDir dir;
  const std::string path = dir.File("points.txt");
  std::ofstream(path) << input;
  FILE* cct = popen(("cct -d 12 " + pipeline + " < " + path).c_str(), "r");
  if (!cct) return {};
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, cct)) out += buf;
  return pclose(cct) == 0 ? out : std::string();
}

// The fields of row `row`'s line of `datums --proj`.
std::vector<std::string> ProjLine(const std::string& out, int row) {
  std::stringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(std::to_string(row) + "\t", 0) != 0) continue;
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
      const size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    return fields;
  }
  return {};
}

// A set of zeros on the Krassovsky ellipsoid still changes the ellipsoid: its pipeline passes
// through geocentric coordinates, and through cct it gives what the row's conversion gives (without
// that step cct read the point back some 234 m away). The zoned rows name the zone of their
// pipeline: the one asked for, the row's own, or zone 1 when no --zone was given.
TEST(DatumsProj, ZeroSetsKeepTheirEllipsoidChangeAndZonedRowsNameTheirZone) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  std::ofstream(catalogue) << "[WGS 84]\r\na=6378137\r\nf=298.257223563\r\n"
                              "[Zero set]\r\na=6378245\r\nf=298.3\r\nScale=1\r\nFalseEast=500000\r\nAddZone=1\r\n"
                              "Helmert=0 0 0 0 0 0 0\r\n"
                              "[Fixed zone]\r\na=6378245\r\nf=298.3\r\nScale=1\r\nFalseEast=500000\r\nAddZone=0\r\n"
                              "CentralMeridian=27\r\nHelmert=0 0 0 0 0 0 0\r\n"
                              "[Lambert]\r\na=6378137\r\nf=298.257222101\r\nProjection=2\r\nCentralMeridian=10\r\n"
                              "LatitudeOrigin=52\r\nStandardParallel_1=35\r\nStandardParallel_2=65\r\n"
                              "FalseEast=4000000\r\nFalseNorth=2800000\r\nAddZone=0\r\n";
  const CliResult plain = RunCli({"--catalogue", catalogue, "datums", "--proj"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  const auto zero = ProjLine(plain.out, 2);
  ASSERT_EQ(zero.size(), 4u) << plain.out;
  EXPECT_NE(zero[2].find("+lon_0=3 "), std::string::npos) << zero[2];
  EXPECT_NE(zero[2].find(" +step +proj=cart +a=6378245 +rf=298.3 +step +proj=helmert +x=0 +y=0 +z=0 +rx=0 +ry=0 +rz=0 "
                         "+s=0 +convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84 "),
            std::string::npos)
      << zero[2];
  EXPECT_EQ(zero[3], "zone 1 (the zone follows the point; --zone N for another)");
  EXPECT_EQ(ProjLine(plain.out, 3).at(3), "zone 1 (the row's own)");  // its central meridian makes it zone 1
  EXPECT_EQ(ProjLine(plain.out, 4).size(), 3u) << "a Lambert cone has no zones";

  const CliResult zoned = RunCli({"--catalogue", catalogue, "datums", "--proj", "--zone", "5"});
  ASSERT_EQ(zoned.exitCode, 0) << zoned.err;
  const auto five = ProjLine(zoned.out, 2);
  ASSERT_EQ(five.size(), 4u) << zoned.out;
  EXPECT_EQ(five[3], "zone 5");
  EXPECT_EQ(ProjLine(zoned.out, 3).at(3), "zone 1 (the row's own)");

  // Grid points of the zero-set row in zone 5, to WGS 84 by pelorin and by cct.
  const CliResult grid =
      RunCli({"--catalogue", catalogue, "project", "--datum", "2", "--zone", "5"}, "50.1 28.3\n47.4 25.2\n");
  ASSERT_EQ(grid.exitCode, 0) << grid.err;
  std::string gridLines, cctInput, line;
  std::stringstream projected(grid.out);
  while (std::getline(projected, line)) {
    const auto w = Words(line);
    ASSERT_GE(w.size(), 2u);
    gridLines += w[0] + " " + w[1] + "\n";
    cctInput += w[1] + " " + w[0] + " 0\n";  // the pipeline's false easting holds the zone's millions
  }
  const CliResult ours = RunCli({"--catalogue", catalogue, "convert", "--no-names", "--from", "2", "--from-type",
                                 "grid", "--to", "1", "--to-type", "geo", "--to-angle", "deg"},
                                gridLines);
  ASSERT_EQ(ours.exitCode, 0) << ours.err;
  const std::string theirs = CctOutput(five[2], cctInput);
  ASSERT_FALSE(theirs.empty()) << five[2];
  std::stringstream a(ours.out), b(theirs);
  std::string la, lb;
  int points = 0;
  while (std::getline(a, la) && std::getline(b, lb)) {
    const auto wa = Words(la), wb = Words(lb);
    ASSERT_GE(wa.size(), 2u) << la;
    ASSERT_GE(wb.size(), 2u) << lb;
    const long double lat = std::stold(wa[0]), lon = std::stold(wa[1]);
    const long double north = (lat - std::stold(wb[1])) * kMetresPerDegree;
    const long double east = (lon - std::stold(wb[0])) * kMetresPerDegree * std::cos(lat * 3.14159265358979L / 180.0L);
    EXPECT_LT(std::hypot(north, east), 0.001L) << la << " | " << lb;
    ++points;
  }
  EXPECT_EQ(points, 2);
}

// Registry rows of the oblique stereographic (Amersfoort / RD New), the Lambert azimuthal equal area
// (LAEA Europe), the Albers conic (GDA94 / Australian Albers) and the south-orientated transverse
// Mercator (Cape / Lo29, westing and southing), added by catalogue add, print PROJ's sterea, laea,
// aea and tmerc +axis=wsu with the row's own
// numbers, and that pipeline through cct gives the WGS 84 points pelorin-cli gives for the same grid
// points, within a millimetre.
TEST(DatumsProj, RegistryRowsOfTheNewProjectionsPrintTheirPROJStep) {
  const struct {
    const char* code;
    const char* step;       // how the pipeline begins
    const char* gridLines;  // northing easting
  } cases[] = {
      {"EPSG:28992",
       "+proj=pipeline +step +inv +proj=sterea +lat_0=52.15616055555555 +lon_0=5.3876388888888895 +k=0.9999079 "
       "+x_0=155000 +y_0=463000 +a=6377397.155 +rf=299.1528128 +step +proj=cart ",
       "463000 155000\n306000 13000\n619000 278000\n"},
      {"EPSG:3035",
       "+proj=pipeline +step +inv +proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +a=6378137 "
       "+rf=298.257222101 +step +proj=cart ",
       "3210000 4321000\n1500000 2700000\n5400000 6100000\n"},
      {"EPSG:3577",
       "+proj=pipeline +step +inv +proj=aea +lat_0=0 +lon_0=132 +lat_1=-18 +lat_2=-36 +x_0=0 +y_0=0 +a=6378137 "
       "+rf=298.257222101 ",
       "-2500000 0\n-1200000 -1800000\n-4800000 1900000\n"},
      {"EPSG:22289",
       "+proj=pipeline +step +inv +proj=tmerc +axis=wsu +lat_0=0 +lon_0=29 +k=1 +x_0=0 +y_0=0 +a=6378249.145 "
       "+rf=293.4663077 +step +proj=cart ",
       "3326471.9 -91172.5\n2747695 109122\n3652473 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    TempDir dir;
    const std::string catalogue = dir.File("Datums.ini");
    std::ofstream(catalogue) << "[WGS 84]\r\na=6378137\r\nf=298.257223563\r\n";
    const CliResult added = RunCli({"--catalogue", catalogue, "catalogue", "add", c.code});
    // The rows come from the registry, which a build may leave out.
    if (added.err.find("built with PELORIN_REGISTRY=OFF") != std::string::npos) GTEST_SKIP() << added.err;
    ASSERT_EQ(added.exitCode, 0) << added.err;
    const CliResult listed = RunCli({"--catalogue", catalogue, "datums", "--proj"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const auto row = ProjLine(listed.out, 2);
    ASSERT_EQ(row.size(), 3u) << listed.out;  // no zones
    EXPECT_EQ(row[2].rfind(c.step, 0), 0u) << row[2];
    std::string cctInput, line;
    std::stringstream points(c.gridLines);
    while (std::getline(points, line)) {
      const auto w = Words(line);
      cctInput += w[1] + " " + w[0] + " 0\n";
    }
    const CliResult ours = RunCli({"--catalogue", catalogue, "convert", "--no-names", "--from", "2", "--from-type",
                                   "grid", "--to", "1", "--to-type", "geo", "--to-angle", "deg"},
                                  c.gridLines);
    ASSERT_EQ(ours.exitCode, 0) << ours.err;
    const std::string theirs = CctOutput(row[2], cctInput);
    ASSERT_FALSE(theirs.empty()) << row[2];
    std::stringstream a(ours.out), b(theirs);
    std::string la, lb;
    int compared = 0;
    while (std::getline(a, la) && std::getline(b, lb)) {
      const auto wa = Words(la), wb = Words(lb);
      ASSERT_GE(wa.size(), 2u) << la;
      ASSERT_GE(wb.size(), 2u) << lb;
      const long double lat = std::stold(wa[0]), lon = std::stold(wa[1]);
      const long double north = (lat - std::stold(wb[1])) * kMetresPerDegree;
      const long double east =
          (lon - std::stold(wb[0])) * kMetresPerDegree * std::cos(lat * 3.14159265358979L / 180.0L);
      EXPECT_LT(std::hypot(north, east), 0.001L) << la << " | " << lb;
      ++compared;
    }
    EXPECT_EQ(compared, 3);
  }
}

}  // namespace
}  // namespace pelorin
