// Zone borders and the last zone of a numbering. A longitude on a border belongs to the zone east
// of it (UTM: zone = floor((lon + 180) / 6) + 1), on every border of every zone rule, whether the
// longitude comes in degrees or in radians, through the angle processor, the geocentric inverse or
// the forward projection's own zone. The zone that wraps round (zone 60 of 6 deg zones from
// Greenwich, zone 120 of 3 deg zones with central meridians at 3n) converts like PROJ on every row
// of the shipped catalogue whose eastings carry the zone.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "tests/common/fixture_table.h"
#include "tests/common/run_cli.h"
#include "tests/common/text_checks.h"
#include "units/records.h"

namespace pelorin {
namespace {

const std::string kShippedCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";

struct TZoneRule {
  const char* name;
  Extended size, primeMeridian;
  Extended a, inverseF, k0;
  bool addZone;
};

// The catalogue's numberings (UTM rows; Gauss-Krüger 6 deg and 3 deg rows), and 2 deg zones from
// 0.1 E, whose borders (2.1, 4.1, ...) are no binary fractions.
const TZoneRule kRules[] = {
    {"UTM", 6, -180, 6378137, 298.257223563L, 0.9996L, false},
    {"Gauss-Kruger 6", 6, 0, 6378245, 298.3L, 1, true},
    {"Gauss-Kruger 3", 3, 1.5L, 6378245, 298.3L, 1, true},
    {"2 deg from 0.1 E", 2, 0.1L, 6378245, 298.3L, 1, false},
};

// Test names and failure messages show the rule, not its bytes.
void PrintTo(const TZoneRule& rule, std::ostream* os) { *os << rule.name; }

TEllipsoidParams RowOf(const TZoneRule& rule) {
  TEllipsoidParams r;
  r.Name = rule.name;
  r.a = rule.a;
  r.inverse_f = rule.inverseF;
  r.projection = prTransverseMercator;
  r.Scale = rule.k0;
  r.FE = 500000;
  r.FN = 0;
  r.PM = rule.primeMeridian;
  r.ZoneSizeD = rule.size;
  r.AZ = rule.addZone;
  r.CurZone = 0;
  return r;
}

class ZoneBorders : public ::testing::TestWithParam<TZoneRule> {
 protected:
  void SetUp() override { CreateReferenceDatums(); }
  void TearDown() override { ReleaseDatumObjects(); }
};

// Every border k (longitude PM + k * size, brought into (-180, 180]) belongs to zone k + 1, the
// zone east of it; a hair west of it is the zone before.
TEST_P(ZoneBorders, ALongitudeOnABorderBelongsToTheZoneEastOfIt) {
  const TZoneRule& rule = GetParam();
  TEllipsoid d;
  d.SetFromRow(RowOf(rule), 1);
  const int zones = d.ZoneCount();
  ASSERT_EQ(zones, static_cast<int>(std::lround(360 / rule.size)));
  const TZoneNumbering numbering{rule.primeMeridian, rule.size};
  TAngleProcessor angle(&numbering);
  // One failing border says enough: the loop stops there.
  for (int k = 0; k < zones && !HasFailure(); ++k) {
    const Extended border = ReduceDegrees(rule.primeMeridian + k * rule.size);
    const int east = k + 1, west = k == 0 ? zones : k;
    const Extended rad = DegToRad(border);
    SCOPED_TRACE(::testing::Message() << rule.name << " border " << static_cast<double>(border) << " deg");
    EXPECT_EQ(ZoneFromDegreesPM180(border, numbering), east);
    EXPECT_EQ(d.ZoneFromDegreesPM180(border), east);
    EXPECT_EQ(d.ZoneFromRadiansPMPi(rad), east);
    EXPECT_EQ(d.ZoneFromDegreesPM180(border - 1e-9L), west);
    EXPECT_EQ(d.ZoneFromRadiansPMPi(DegToRad(border - 1e-9L)), west);
    angle.SetDegrees(border);
    EXPECT_EQ(angle.Zone(), east);
    angle.SetRadians(rad);
    EXPECT_EQ(angle.Zone(), east);
    // The geocentric inverse names the zone of the longitude it finds.
    int nz = 0;
    d.CenterToGeodesia(d.GeodesiaToCenter({rad, DegToRad(50.0L), 0}), nz);
    EXPECT_EQ(nz, east);
    // The forward puts a point of no given zone into its own zone: on the border it lies half a
    // zone west of the east zone's central meridian, a hair west of it half a zone east of the
    // west zone's.
    const TNorthEast on = d.GeodesiaToGauss({rad, DegToRad(50.0L), 0}, 0);
    const TNorthEast off = d.GeodesiaToGauss({DegToRad(border - 1e-9L), DegToRad(50.0L), 0}, 0);
    const int onZone = rule.addZone ? ZonePrefix(on.East) : east;
    const int offZone = rule.addZone ? ZonePrefix(off.East) : west;
    EXPECT_EQ(onZone, east);
    EXPECT_EQ(offZone, west);
    EXPECT_LT(on.East - onZone * (rule.addZone ? 1000000.0L : 0) - 500000, -1000) << "west half of zone " << east;
    EXPECT_GT(off.East - offZone * (rule.addZone ? 1000000.0L : 0) - 500000, 1000) << "east half of zone " << west;
  }
}

std::string RuleName(const ::testing::TestParamInfo<TZoneRule>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rules, ZoneBorders, ::testing::ValuesIn(kRules), RuleName);

// The command line on the shipped UTM row: every one of the 60 borders at 50 N goes into the zone
// east of it, 3 deg west of its central meridian. cs2cs +proj=utm +zone=33 +datum=WGS84 of 12 E
// 50 N gives 285015.7633 5542944.0186 (zone 32 would give 714984.2367).
TEST(ZoneBordersCli, ProjectAndConvertPutEveryUtmBorderIntoTheZoneEastOfIt) {
  std::string lines, named;
  for (int k = 0; k < 60; ++k) {
    const int lon = -180 + 6 * k;
    lines += "50 " + std::to_string(lon) + "\n";
    named += "P" + std::to_string(k) + " 50 " + std::to_string(lon) + " 0\n";
  }
  const CliResult project = RunCli({"--catalogue", kShippedCatalogue, "project", "--datum", "2"}, lines);
  ASSERT_EQ(project.exitCode, 0) << project.err;
  std::istringstream out(project.out);
  int count = 0;
  for (std::string line; std::getline(out, line); ++count)
    EXPECT_EQ(line, "5542944.0186 285015.7633 0.0000") << "border " << -180 + 6 * count;
  EXPECT_EQ(count, 60);

  for (const char* threads : {"1", "2"}) {
    const CliResult convert = RunCli({"--catalogue", kShippedCatalogue, "convert", "--threads", threads, "--from", "7",
                                      "--from-angle", "deg", "--to", "2", "--to-type", "grid"},
                                     named);
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    std::istringstream result(convert.out);
    count = 0;
    for (std::string line; std::getline(result, line); ++count) {
      const auto v = NumbersIn(line);
      ASSERT_EQ(v.size(), 3u) << line;
      EXPECT_NEAR(v[1], 285015.7633L, 1e-3L) << "--threads " << threads << " border " << -180 + 6 * count;
    }
    EXPECT_EQ(count, 60);
  }
}

// The shipped catalogue's rows whose eastings carry the zone, each with its numbering's last zone
// against cs2cs (tests/reference/make_projection_fixtures.sh, tm_last_zones.csv): every fixture
// point converted to the grid without a zone given (the point's own zone, in the easting's
// millions) and back.
TEST(LastZone, EveryRowWhoseEastingsCarryTheZoneConvertsItsLastZoneLikeProj) {
  std::vector<std::string> catalogue;
  {
    std::ifstream in(kShippedCatalogue, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      catalogue.push_back(line);
    }
  }
  ASSERT_TRUE(LoadDatumCatalogueFromLines(catalogue));
  std::vector<std::pair<int, TEllipsoidParams>> rows;
  for (int k = 1; k <= DatumCount(); ++k)
    if (Datum(k).AZ && Datum(k).projection == prTransverseMercator) rows.push_back({k, Datum(k)});
  LoadDatumCatalogueFromLines({});
  ASSERT_GE(rows.size(), 2u) << "the shipped catalogue has 6 deg and 3 deg rows with the zone in the easting";

  const auto table = testing::ReadFixtureTable(testing::ReferencePath("tm_last_zones.csv"));
  ASSERT_TRUE(table.ok);
  const int aCol = table.Column("a"), rfCol = table.Column("rf"), sizeCol = table.Column("zone_size");
  const int pmCol = table.Column("prime_meridian"), zoneCol = table.Column("zone"), latCol = table.Column("lat");
  const int lonCol = table.Column("lon"), northCol = table.Column("northing"), eastCol = table.Column("easting");

  for (const auto& [row, params] : rows) {
    SCOPED_TRACE(::testing::Message() << "row " << row << " " << params.Name);
    std::string geographic, grid;
    std::vector<const std::vector<long double>*> points;
    for (const auto& r : table.rows) {
      if (r[aCol] != params.a || r[rfCol] != params.inverse_f || r[sizeCol] != params.ZoneSizeD ||
          r[pmCol] != params.PM || params.Scale != 1 || params.FE != 500000 || params.FN != 0)
        continue;
      char line[160];
      std::snprintf(line, sizeof line, "P%zu %.10Lf %.10Lf 0\n", points.size(), r[latCol], r[lonCol]);
      geographic += line;
      std::snprintf(line, sizeof line, "P%zu %.6Lf %.6Lf 0\n", points.size(), r[northCol], r[eastCol]);
      grid += line;
      points.push_back(&r);
    }
    ASSERT_FALSE(points.empty()) << "no cs2cs fixture for this row's ellipsoid and numbering: add one";
    EXPECT_EQ(static_cast<int>((*points[0])[zoneCol]), static_cast<int>(std::lround(360 / params.ZoneSizeD)));
    const std::string rowText = std::to_string(row);
    for (const char* threads : {"1", "2"}) {
      const CliResult toGrid = RunCli({"--catalogue", kShippedCatalogue, "convert", "--threads", threads, "--from",
                                       rowText, "--from-angle", "deg", "--to", rowText, "--to-type", "grid"},
                                      geographic);
      ASSERT_EQ(toGrid.exitCode, 0) << toGrid.err;
      const CliResult toGeographic =
          RunCli({"--catalogue", kShippedCatalogue, "convert", "--threads", threads, "--from", rowText, "--from-type",
                  "grid", "--to", rowText, "--to-angle", "deg"},
                 grid);
      ASSERT_EQ(toGeographic.exitCode, 0) << toGeographic.err;
      std::istringstream gridOut(toGrid.out), geoOut(toGeographic.out);
      for (const auto* r : points) {
        std::string gridLine, geoLine;
        ASSERT_TRUE(std::getline(gridOut, gridLine)) << toGrid.out;
        ASSERT_TRUE(std::getline(geoOut, geoLine)) << toGeographic.out;
        const auto n = NumbersIn(gridLine), g = NumbersIn(geoLine);
        ASSERT_EQ(n.size(), 3u) << gridLine;
        ASSERT_EQ(g.size(), 3u) << geoLine;
        SCOPED_TRACE(::testing::Message() << "--threads " << threads << " lat " << static_cast<double>((*r)[latCol])
                                          << " lon " << static_cast<double>((*r)[lonCol]));
        // Printed to 1 mm and 1e-8 deg; the series holds the exact projection to 0.5 mm within
        // 3 deg of the central meridian.
        EXPECT_NEAR(n[0], (*r)[northCol], 1.5e-3L) << gridLine;
        EXPECT_NEAR(n[1], (*r)[eastCol], 1.5e-3L) << gridLine;
        EXPECT_NEAR(g[0], (*r)[latCol], 2e-8L) << geoLine;
        EXPECT_NEAR(g[1], (*r)[lonCol], 2e-8L) << geoLine;
      }
    }
  }
}

}  // namespace
}  // namespace pelorin
