// Points outside a projection's domain, as a user meets them on the shipped catalogue: a grid point
// whose geodetic point would lie beyond a pole, more than 90 deg from a transverse Mercator
// central meridian or beyond the series' reach, in a Lambert cone's gap or beyond half the equator
// in web Mercator, or whose easting names a negative zone, and a geodetic point more than 90 deg
// from the transverse Mercator central meridian asked for. `project` prints no line for them and
// names the reason; `convert` copies them unchanged, counts them as unreadable and names the row
// and the reason once; both exit 1 and convert the other points. Points near those edges convert.
// `project` gives convert's reduced-accuracy notice once per run.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/common/run_cli.h"
#include "tests/common/text_checks.h"

namespace pelorin {
namespace {

const std::string kShippedCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";

CliResult Cli(std::vector<std::string> args, const std::string& input) {
  args.insert(args.begin(), {"--catalogue", kShippedCatalogue});
  return RunCli(args, input);
}

// Shipped rows: 1 SK-42 Gauss-Kruger 6 (zone in the easting), 2 UTM (WGS 84), 7 WGS 84,
// 8 WGS 84 / Pseudo-Mercator, 9 ETRS89 / LCC Europe.
struct TDomainCase {
  const char* name;
  std::vector<std::string> project;  // project options
  std::vector<std::string> convert;  // convert side options
  const char* point;                 // refused
  const char* reason;
  const char* rowName;
  const char* control;        // a point near it that converts
  long double first, second;  // project's first two numbers for the control (PROJ, GeographicLib)
  long double tolerance;
};

const TDomainCase kDomainCases[] = {
    // An easting of 35 500 000 on a row whose eastings carry no zone (zone 35 given): 35 000 km east
    // of the central meridian, where the series give no point that projects back onto it. The
    // control 1 000 km east: GeographicLib TransverseMercatorProj -r -k 0.9996 -l 27 -p 12 of
    // 1000000 0 gives 0, 35.949878270547.
    {"utm easting far beyond the zone",
     {"--datum", "2", "--zone", "35", "--inverse"},
     {"--from", "2", "--from-type", "grid", "--from-zone", "35", "--to", "2", "--to-angle", "deg"},
     "5540000 35500000",
     "beyond the reach of the transverse Mercator series",
     "UTM (WGS 84)",
     "0 1500000",
     0,
     35.949878270547L,
     1e-10L},
    // A northing of 5.5 million km: its footpoint lies past the pole. The control just short of the
    // pole: GeographicLib of 0 9997964 gives 89.999991554, 27.
    {"northing beyond the pole",
     {"--datum", "2", "--zone", "35", "--inverse"},
     {"--from", "2", "--from-type", "grid", "--from-zone", "35", "--to", "2", "--to-angle", "deg"},
     "5540944468 500000",
     "latitude beyond 90°",
     "UTM (WGS 84)",
     "9997964 500000",
     89.999991554L,
     27,
     1e-8L},
    // 12 500 km east on the equator, 73.7 deg from the central meridian on the exact projection
    // (GeographicLib -r of 12500000 0: 0, 100.685628752), near the projection's singularity: the
    // series' answer does not project back onto the grid point. The control 7 500 km east at
    // 5 000 km north, 64 deg east of the central meridian: GeographicLib 23.462189295552,
    // 91.224403828916 (the classical series missed it by hundreds of kilometres).
    {"inverse beyond the series' reach",
     {"--datum", "2", "--zone", "35", "--inverse"},
     {"--from", "2", "--from-type", "grid", "--from-zone", "35", "--to", "2", "--to-angle", "deg"},
     "0 13000000",
     "beyond the reach of the transverse Mercator series",
     "UTM (WGS 84)",
     "5000000 8000000",
     23.462189295552L,
     91.224403828916L,
     1e-10L},
    {"negative zone",
     {"--datum", "1", "--inverse"},
     {"--from", "1", "--from-type", "grid", "--to", "1", "--to-angle", "deg"},
     "5540000 -5500000",
     "a negative zone in the easting",
     "SK-42 Gauss-Kruger 6",
     "5540944.467582 5500000",
     49.99999999913L,
     27,
     1e-9L},
    // Web Mercator: 30 000 km east is 269 deg from the central meridian; half the equator is 180.
    // cct -I +proj=merc +a=6378137 +b=6378137 of 20037508 0 gives 179.9999969207 0.
    {"web mercator beyond half the equator",
     {"--datum", "8", "--inverse"},
     {"--from", "8", "--from-type", "grid", "--to", "8", "--to-angle", "deg"},
     "0 30000000",
     "more than 180° from the central meridian",
     "WGS 84 / Pseudo-Mercator",
     "0 20037508",
     0,
     179.9999969207L,
     1e-9L},
    // Lambert: 2 300 km north of the cone's apex on the central meridian lies in the cone's gap (cct
    // wraps it to 117.86 W, which projects elsewhere). The control beside the apex: cct -I +proj=lcc
    // +lat_0=52 +lon_0=10 +lat_1=35 +lat_2=65 +x_0=4000000 +y_0=2800000 +ellps=GRS80 of
    // 9000000 10000000 gives 157.9129880177 46.4021916723.
    {"lambert cone gap",
     {"--datum", "9", "--inverse"},
     {"--from", "9", "--from-type", "grid", "--to", "9", "--to-angle", "deg"},
     "10000000 4000000",
     "more than 180° from the central meridian",
     "ETRS89 / LCC Europe",
     "10000000 9000000",
     46.4021916723L,
     157.9129880177L,
     1e-9L},
    // The forward into zone 35 (central meridian 27 E) of a point at 150 W, 177 deg away. The control
    // 3 deg east: cs2cs +proj=utm +zone=35 +datum=WGS84 of 30 50 gives 714984.2367 5542944.0186.
    {"forward more than 90 degrees away",
     {"--datum", "2", "--zone", "35"},
     {"--from", "7", "--from-angle", "deg", "--to", "2", "--to-type", "grid", "--to-zone", "35"},
     "50 -150",
     "more than 90° from the central meridian",
     "UTM (WGS 84)",
     "50 30",
     5542944.0186L,
     714984.2367L,
     1e-3L},
};

void PrintTo(const TDomainCase& c, std::ostream* os) { *os << c.name; }

class ProjectionDomain : public ::testing::TestWithParam<TDomainCase> {};

TEST_P(ProjectionDomain, ProjectNamesTheReasonAndPrintsNoLine) {
  const TDomainCase& c = GetParam();
  std::vector<std::string> args = {"project"};
  args.insert(args.end(), c.project.begin(), c.project.end());
  const CliResult r = Cli(args, std::string(c.control) + "\n" + c.point + "\n" + c.control + "\n");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find(std::string("lies outside the projection: ") + c.reason), std::string::npos) << r.err;
  EXPECT_EQ(CountIn(r.err, "outside the projection"), 1u) << r.err;
  std::istringstream out(r.out);
  int lines = 0;
  for (std::string line; std::getline(out, line); ++lines) {
    const auto v = NumbersIn(line);
    ASSERT_EQ(v.size(), 3u) << line;
    EXPECT_NEAR(v[0], c.first, c.tolerance) << line;
    EXPECT_NEAR(v[1], c.second, c.tolerance) << line;
  }
  EXPECT_EQ(lines, 2) << r.out;
}

TEST_P(ProjectionDomain, ConvertCopiesThePointCountsItAndNamesTheReasonOnce) {
  const TDomainCase& c = GetParam();
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(::testing::Message() << "--threads " << threads);
    std::vector<std::string> args = {"convert", "--threads", threads};
    args.insert(args.end(), c.convert.begin(), c.convert.end());
    const std::string refused = std::string("R ") + c.point + " 0";
    const CliResult r =
        Cli(args, std::string("A ") + c.control + " 0\n" + refused + "\n" + refused + "\nB " + c.control + " 0\n");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("2 points converted, 2 lines unreadable"), std::string::npos) << r.err;
    const std::string notice =
        std::string("2 points outside the projection of ") + c.rowName + " (" + c.reason + "): not converted";
    EXPECT_EQ(CountIn(r.err, notice), 1u) << r.err;
    std::istringstream out(r.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[1], refused);
    EXPECT_EQ(lines[2], refused);
    for (size_t k : {0u, 3u}) EXPECT_EQ(NumbersIn(lines[k]).size(), 3u) << lines[k];
  }
}

std::string CaseName(const ::testing::TestParamInfo<TDomainCase>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ProjectionDomain, ::testing::ValuesIn(kDomainCases), CaseName);

// Millions naming a zone the row does not have, and an easting without a zone on a row that fixes
// none with no --zone given: project refuses the point, as convert does ("Source zone not
// defined"), instead of reading it 400 deg away or in a zone 0 west of the prime meridian.
TEST(ProjectionDomainCli, ProjectRefusesAGridPointWithoutAZoneOfTheDatum) {
  const struct {
    const char* row;
    const char* point;
    const char* error;
  } cases[] = {
      {"1", "5540944.4676 75500000", "lies outside the projection: a zone the datum does not have in the easting"},
      {"1", "5540944.4676 500000", "has no zone: its easting carries none; give --zone"},
      {"2", "5540944.4676 500000", "has no zone: its easting carries none; give --zone"},
  };
  for (const auto& c : cases) {
    const CliResult r = Cli({"project", "--datum", c.row, "--inverse"}, std::string(c.point) + "\n");
    EXPECT_EQ(r.exitCode, 1) << c.point;
    EXPECT_EQ(r.out, "") << c.point;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

// The stereographic plane is covered whole: a point 56 000 km from the pole has its point
// (cct -I +proj=stere +lat_0=90 +lon_0=0 +k_0=0.994 +x_0=2000000 +y_0=2000000 +ellps=WGS84 of
// -40000000 -40000000 gives -45 -66.1203061137).
TEST(ProjectionDomainCli, EveryStereographicPointConverts) {
  const CliResult r = Cli({"project", "--datum", "10", "--inverse"}, "-40000000 -40000000\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto v = NumbersIn(r.out);
  ASSERT_EQ(v.size(), 3u) << r.out;
  EXPECT_NEAR(v[0], -66.1203061137L, 1e-9L);
  EXPECT_NEAR(v[1], -45, 1e-9L);
}

// 10 N 100 E in zone 35 lies 73 deg from the central meridian: GeographicLib's exact projection
// (TransverseMercatorProj -k 0.9996 -l 27 -p 6) gives 3516251.957648 11712159.200221 (with the
// false easting); the series is 0.1 mm off there, and says so once for the run, with the farthest
// point. Within 70 deg (0 N 96.99 E: 11630714.220835 on the equator) nothing is said.
TEST(ProjectionDomainCli, ProjectSaysOnceWhenPointsLieBeyondTheSeriesReach) {
  const CliResult far = Cli({"project", "--datum", "2", "--zone", "35"}, "10 100\n50 30\n50 99\n");
  EXPECT_EQ(far.exitCode, 0) << far.err;
  const auto v = NumbersIn(far.out);
  ASSERT_EQ(v.size(), 9u) << far.out;
  EXPECT_NEAR(v[0], 3516251.957648L, 0.0003L);
  EXPECT_NEAR(v[1], 11712159.200221L, 0.0003L);
  EXPECT_EQ(far.err, "2 points more than 70° from the central meridian of UTM (WGS 84) (up to 73.00°): the transverse "
                     "Mercator series loses accuracy there (0.1 mm at 71°, 1 mm at 73°, up to 4 mm beyond)\n");

  // 11 500 km east on the equator: GeographicLib -r gives 98.065151226935 (71.07 deg east).
  const CliResult inverse = Cli({"project", "--datum", "2", "--zone", "35", "--inverse"}, "0 12000000\n");
  EXPECT_EQ(inverse.exitCode, 0) << inverse.err;
  EXPECT_NE(inverse.err.find("1 points more than 70° from the central meridian of UTM (WGS 84) (up to 71.07°)"),
            std::string::npos)
      << inverse.err;
  const auto w = NumbersIn(inverse.out);
  ASSERT_EQ(w.size(), 3u) << inverse.out;
  EXPECT_NEAR(w[1], 98.065151226935L, 1e-10L);

  const CliResult near = Cli({"project", "--datum", "2", "--zone", "35"}, "50 30\n50 24.5\n0 96.99\n");
  EXPECT_EQ(near.exitCode, 0) << near.err;
  EXPECT_EQ(near.err, "");
  const auto u = NumbersIn(near.out);
  ASSERT_EQ(u.size(), 9u) << near.out;
  EXPECT_NEAR(u[7], 11630714.220835L, 0.00005L);
}

// A western zone of a row with prime meridian 0 comes back as a longitude west of Greenwich, as
// convert writes it (cs2cs +proj=tmerc +lon_0=-3 +x_0=60500000 +ellps=krass: 5540944.4676
// 60500000 is 50 N 3 W).
TEST(ProjectionDomainCli, ProjectWritesLongitudesWithinHalfATurn) {
  const CliResult r = Cli({"project", "--datum", "1", "--inverse"}, "5540944.4676 60500000\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto v = NumbersIn(r.out);
  ASSERT_EQ(v.size(), 3u) << r.out;
  EXPECT_NEAR(v[0], 50, 1e-8L);
  EXPECT_NEAR(v[1], -3, 1e-11L);
}

}  // namespace
}  // namespace pelorin
