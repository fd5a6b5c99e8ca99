// Zones on a catalogue whose row 2 fixes a zone: a zone fixed by one row does not follow a datum
// object onto a row that fixes none, a zone option is obeyed or refused (never quietly replaced),
// and a grid point left without a zone fails its line. Zones of a run on the shipped catalogue:
// every point in its own zone, nothing carried from one point to the next. Eastings of a million
// metres and more on rows whose eastings carry no zone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "units/records.h"
#include "tests/common/run_cli.h"
#include "tests/common/text_checks.h"
#include "tests/common/temp_dir.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {
namespace {

// Row 1 fixes no zone (6 deg Gauss-Krüger with the zone in the easting); row 2 is a 3 deg local
// system on the meridian 24 E, which the loader turns into the fixed zone 1.
const std::vector<std::string> kCatalogue = {
    "[A]",        "a=6378245",          "f=298.3",          "[B]", "a=6378245", "f=298.3",
    "ZoneSize=3", "CentralMeridian=24", "FalseEast=300000",
};
// Meridian arc of 50 deg on Krassovsky (the northing on any central meridian).
constexpr long double kNorthing50 = 5540944.4676L;

class ZoneRules : public ::testing::Test {
 protected:
  void SetUp() override { LoadDatumCatalogueFromLines(kCatalogue); }
  void TearDown() override { LoadDatumCatalogueFromLines({}); }
};

TEST_F(ZoneRules, AFixedZoneStaysWithItsRow) {
  TGeoPointParams side;
  side.SetDatumNumber(2);  // row 2 fixes zone 1
  ASSERT_TRUE(side.Datum->FixZone());
  ASSERT_EQ(side.CurrentZone(), 1);
  side.SetDatumNumber(1);
  const TEllipsoid& d = *side.Datum;
  EXPECT_FALSE(d.FixZone());
  EXPECT_EQ(side.CurrentZone(), 0) << "row 1 fixes no zone: the zone follows the point";
  const TNorthEast g = d.GeodesiaToGauss({DegToRad(27.0L), DegToRad(50.0L), 0}, side.CurrentZone());
  EXPECT_NEAR(g.North, kNorthing50, 1e-4L);
  EXPECT_NEAR(g.East, 5500000.0L, 1e-4L);

  // A zone someone set survives a visit to the fixing row.
  side.SetCurrentZone(4);
  side.SetDatumNumber(2);
  EXPECT_EQ(side.CurrentZone(), 1);
  side.SetDatumNumber(1);
  EXPECT_EQ(side.CurrentZone(), 4);
}

TEST_F(ZoneRules, TheTranslatorSideDropsTheFixedZoneOfTheRowItLeaves) {
  TPointTranslator t;
  t.Side(sideSource).SetDatumNumber(1);
  t.Side(sideSource).SetCoordType(ctGeographic);
  t.Side(sideSource).SetAngleFormat(afDegrees);
  t.Side(sideDest).SetDatumNumber(2);
  EXPECT_EQ(t.Side(sideDest).Zone, 1);
  t.Side(sideDest).SetDatumNumber(1);
  EXPECT_EQ(t.Side(sideDest).Zone, 0);
  t.Side(sideDest).SetCoordType(ctGrid);
  t.Side(sideDest).SetCoordOrder(coNorthEast);
  t.SetSourcePointText("P 50 27 0");
  ASSERT_EQ(t.LastPoint().error, errNone);
  EXPECT_NEAR(t.LastPoint().dest.X, kNorthing50, 1e-3L);
  EXPECT_NEAR(t.LastPoint().dest.Y, 5500000.0L, 1e-3L);
  EXPECT_EQ(t.Side(sideDest).Zone, 0) << "the point's zone does not become the side's";
}

// Millions that name a zone the row does not have (75 of 60 zones), or another zone than the one
// the row fixes, are no zone of the point: the point is refused, not projected 400 degrees away.
TEST(ZoneOfAnEasting, MillionsNamingNoZoneOfTheRowAreRefused) {
  LoadDatumCatalogueFromLines(
      {"[GK]", "a=6378245", "f=298.3", "[GK fixed 5]", "a=6378245", "f=298.3", "CurrentZone=5"});
  const struct {
    int row;
    const char* line;
    bool refused;
  } cases[] = {
      {1, "p 5540944.4676 75500000 0", true},
      {2, "p 5540944.4676 7500000 0", true},
      {2, "p 5540944.4676 5500000 0", false},
      {2, "p 5540944.4676 500000 0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TPointTranslator t;
    t.Side(sideSource).SetDatumNumber(c.row);
    t.Side(sideSource).SetCoordType(ctGrid);
    t.Side(sideSource).SetCoordOrder(coNorthEast);
    t.Side(sideDest).SetDatumNumber(c.row);
    t.Side(sideDest).SetCoordType(ctGeographic);
    t.Side(sideDest).SetAngleFormat(afDegrees);
    t.SetSourcePointText(c.line);
    if (c.refused) {
      EXPECT_EQ(t.LastPoint().error, errNoZone);
      EXPECT_EQ(t.LastPoint().text, c.line);
      continue;
    }
    ASSERT_EQ(t.LastPoint().error, errNone);
    EXPECT_NEAR(t.LastPoint().dest.X, 50, 1e-9L);
    EXPECT_NEAR(t.LastPoint().dest.Y, 27, 1e-9L);
  }
  LoadDatumCatalogueFromLines({});
}

// The commands as a user runs them on that catalogue.
class ZoneRulesCli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream f(dir.File("c.ini"), std::ios::binary);
    for (const auto& l : kCatalogue) f << l << "\n";
  }
  CliResult Run(std::vector<std::string> args, const std::string& input) {
    std::vector<std::string> all = {"--data-dir", dir.Path(), "--catalogue", dir.File("c.ini")};
    all.insert(all.end(), args.begin(), args.end());
    return RunCli(all, input);
  }
  CliResult Convert(std::vector<std::string> sides, const std::string& input) {
    sides.insert(sides.begin(), "convert");
    return Run(sides, input);
  }
  TempDir dir;
};

TEST_F(ZoneRulesCli, ProjectTakesThePointsZoneOrTheZoneAskedFor) {
  const CliResult own = Run({"project", "--datum", "1"}, "50 27\n");
  EXPECT_EQ(own.exitCode, 0) << own.err;
  EXPECT_EQ(own.out, "5540944.4676 5500000.0000 0.0000\n");
  const CliResult zone4 = Run({"project", "--datum", "1", "--zone", "4"}, "50 21\n");
  EXPECT_EQ(zone4.exitCode, 0) << zone4.err;
  EXPECT_EQ(zone4.out, "5540944.4676 4500000.0000 0.0000\n");
  const CliResult fixed = Run({"project", "--datum", "2"}, "50 24\n");
  EXPECT_EQ(fixed.out, "5540944.4676 300000.0000 0.0000\n");
  const CliResult inverse = Run({"project", "--datum", "1", "--zone", "4", "--inverse"}, "5540944.467582 500000\n");
  EXPECT_EQ(inverse.out, "49.99999999981 21.00000000000 0.0000\n");  // as on the built-in row
}

TEST_F(ZoneRulesCli, AZoneOutsideTheDatumsZonesIsAUsageError) {
  struct Case {
    std::vector<std::string> args;
  } cases[] = {
      {{"project", "--datum", "2", "--zone", "5"}},  // row 2 fixes zone 1
      {{"project", "--datum", "1", "--zone", "61"}},
      {{"project", "--datum", "1", "--zone", "0"}},
      {{"convert", "--from", "1", "--from-type", "grid", "--from-zone", "0", "--to", "1"}},
      {{"convert", "--from", "1", "--to", "1", "--to-type", "grid", "--to-zone", "61"}},
      {{"convert", "--from", "1", "--to", "2", "--to-type", "grid", "--to-zone", "3"}},
  };
  for (const auto& c : cases) {
    const CliResult r = Run(c.args, "50 27\n");
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(r.exitCode, 2) << joined << r.err;
    EXPECT_TRUE(r.out.empty()) << joined;
  }
  EXPECT_EQ(Run({"project", "--datum", "2", "--zone", "1"}, "50 24\n").exitCode, 0);
}

TEST_F(ZoneRulesCli, ConvertIntoARowThatFixesNoZone) {
  const CliResult r = Convert(
      {"--from", "1", "--from-type", "geo", "--from-angle", "deg", "--to", "1", "--to-type", "grid"}, "P 50 27 0\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto v = NumbersIn(r.out);
  ASSERT_EQ(v.size(), 3u) << r.out;
  EXPECT_NEAR(v[0], kNorthing50, 1e-3L);
  EXPECT_NEAR(v[1], 5500000.0L, 1e-3L);
  const CliResult zone4 = Convert(
      {"--from", "1", "--from-type", "geo", "--from-angle", "deg", "--to", "1", "--to-type", "grid", "--to-zone", "4"},
      "P 50 21 0\n");
  EXPECT_EQ(zone4.exitCode, 0) << zone4.err;
  EXPECT_NEAR(NumbersIn(zone4.out).at(1), 4500000.0L, 1e-3L);
}

TEST_F(ZoneRulesCli, AGridPointWithoutAZoneFailsItsLine) {
  const std::vector<std::string> sides = {"--from", "1",         "--from-type", "grid",       "--to",
                                          "1",      "--to-type", "geo",         "--to-angle", "deg"};
  const CliResult r = Convert(sides, "P 5540944.4676 500000 0\nQ 5540944.4676 5500000 0\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Source zone not defined: 1 points copied unchanged"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 points converted"), std::string::npos) << r.err;
  const size_t eol = r.out.find('\n');
  ASSERT_NE(eol, std::string::npos);
  EXPECT_EQ(r.out.substr(0, eol), "P 5540944.4676 500000 0") << "no zone-1 longitude in the result";
  const auto q = NumbersIn(r.out.substr(eol + 1));
  ASSERT_EQ(q.size(), 3u);
  EXPECT_NEAR(q[1], 27.0L, 1e-8L);

  std::vector<std::string> withZone = sides;
  withZone.insert(withZone.end(), {"--from-zone", "5"});
  const CliResult zoned = Convert(withZone, "P 5540944.4676 500000 0\n");
  EXPECT_EQ(zoned.exitCode, 0) << zoned.err;
  EXPECT_NEAR(NumbersIn(zoned.out).at(1), 27.0L, 1e-8L);
}

// The shipped catalogue: row 1 SK-42 Gauss-Kruger 6 (zone in the easting's millions), row 2 UTM
// (WGS 84), row 7 WGS 84. Run on one thread and on two.
class ZonesOfARun : public ::testing::TestWithParam<const char*> {
 protected:
  CliResult Convert(std::vector<std::string> args, const std::string& input) const {
    args.insert(args.begin(), {"--catalogue", std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini", "convert",
                               "--threads", GetParam()});
    return RunCli(args, input);
  }
  // The numbers of each result line.
  static std::vector<std::vector<long double>> Lines(const std::string& out) {
    std::vector<std::vector<long double>> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(NumbersIn(line));
    return lines;
  }
};

// References: cs2cs +proj=utm +zone=Z +datum=WGS84, and +proj=tmerc +lon_0=6Z-3 +x_0=Z500000
// +ellps=krass +towgs84=25,-141,-78.5,0,0.35,0.736,0 (the catalogue's Helmert set). All three
// points lie on their zone's central meridian, where the series is exact to well below 0.1 mm.
TEST_P(ZonesOfARun, EveryPointGoesIntoItsOwnZone) {
  const std::string points = "A 50 27 0\nB 50 39 0\nC 50 3 0\n";
  struct Case {
    const char* to;
    long double easting[3], northing[3];
  } cases[] = {
      {"2", {500000, 500000, 500000}, {5538630.7029L, 5538630.7029L, 5538630.7029L}},
      {"1", {5500126.0703L, 7500115.8455L, 1500127.8905L}, {5540969.9125L, 5540947.5642L, 5541016.5203L}},
  };
  for (const Case& c : cases) {
    for (const bool star : {false, true}) {
      std::vector<std::string> args = {"--from", "7",         "--from-angle", "deg",        "--to",
                                       c.to,     "--to-type", "grid",         "--to-order", "en"};
      if (star) args.insert(args.end(), {"--to-zone", "*"});
      const CliResult r = Convert(args, points);
      SCOPED_TRACE(::testing::Message() << "--to " << c.to << (star ? " --to-zone *" : ""));
      ASSERT_EQ(r.exitCode, 0) << r.err;
      const auto lines = Lines(r.out);
      ASSERT_EQ(lines.size(), 3u) << r.out;
      for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(lines[i].size(), 3u) << r.out;
        EXPECT_NEAR(lines[i][0], c.easting[i], 1e-3L) << "point " << i;
        EXPECT_NEAR(lines[i][1], c.northing[i], 1e-3L) << "point " << i;
      }
    }
  }
  // A zone given still holds every point: zone 36 (cs2cs +proj=utm +zone=36; 6 deg from the central
  // meridian the series is within 3 mm of the exact projection).
  const CliResult zone36 = Convert(
      {"--from", "7", "--from-angle", "deg", "--to", "2", "--to-type", "grid", "--to-zone", "36", "--to-order", "en"},
      points);
  ASSERT_EQ(zone36.exitCode, 0) << zone36.err;
  const auto lines = Lines(zone36.out);
  ASSERT_EQ(lines.size(), 3u) << zone36.out;
  EXPECT_NEAR(lines[0].at(0), 70134.4976L, 3e-3L) << zone36.out;
  EXPECT_NEAR(lines[1].at(0), 929865.5024L, 3e-3L) << zone36.out;
  EXPECT_NEAR(lines[1].at(1), 5555901.5542L, 3e-3L) << zone36.out;
}

// Gauss-Kruger points of zones 7 and 5 between points whose eastings carry no zone: those are
// refused whatever came before them, unless a zone is given. WGS 84 references: cs2cs of the
// points above, back through the same pipeline.
TEST_P(ZonesOfARun, AGridPointWithoutAZoneIsRefusedWhateverCameBefore) {
  const std::string points = "Z0 5540944.4676 500000 0\nP7 5540947.5642 7500115.8455 0\nZ1 5540944.4676 500000 0\n"
                             "P5 5540969.9125 5500126.0703 0\nZ2 5540944.4676 500000 0\n";
  const std::vector<std::string> sides = {"--from", "1", "--from-type", "grid", "--to", "7", "--to-angle", "deg"};
  const CliResult r = Convert(sides, points);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Source zone not defined: 3 points copied unchanged"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2 points converted"), std::string::npos) << r.err;
  std::istringstream out(r.out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  for (size_t i : {0u, 2u, 4u}) EXPECT_EQ(lines[i], "Z" + std::to_string(i / 2) + " 5540944.4676 500000 0");
  const struct {
    size_t line;
    long double lat, lon;
  } converted[] = {{1, 50, 39}, {3, 50, 27}};
  for (const auto& c : converted) {
    const auto v = NumbersIn(lines[c.line]);
    ASSERT_EQ(v.size(), 3u) << lines[c.line];
    // Printed to 1e-8 deg, from grid references given to 0.1 mm.
    EXPECT_NEAR(v[0], c.lat, 2e-8L) << lines[c.line];
    EXPECT_NEAR(v[1], c.lon, 2e-8L) << lines[c.line];
  }

  std::vector<std::string> zone5 = sides;
  zone5.insert(zone5.end(), {"--from-zone", "5"});
  const CliResult given = Convert(zone5, points);
  EXPECT_EQ(given.exitCode, 0) << given.err;
  const auto lines5 = Lines(given.out);
  ASSERT_EQ(lines5.size(), 5u) << given.out;
  for (size_t i : {0u, 2u, 4u}) {
    ASSERT_EQ(lines5[i].size(), 3u) << given.out;
    EXPECT_NEAR(lines5[i][0], 49.9997712227L, 2e-8L) << "line " << i;
    EXPECT_NEAR(lines5[i][1], 26.9982416152L, 2e-8L) << "line " << i;
  }
  EXPECT_NEAR(lines5.at(1).at(1), 39, 2e-8L) << "the easting's zone wins over the zone given";
}

INSTANTIATE_TEST_SUITE_P(Threads, ZonesOfARun, ::testing::Values("1", "2"));

// Rows whose eastings do not carry the zone, with an easting of a million metres or more: ETRS89 /
// UTM on GRS80 (zone 33 given) and Monte Mario / Italy zone 2 (false easting 2 520 000, central
// meridian 15 E, which the loader makes the row's fixed zone).
const std::vector<std::string> kMillionsCatalogue = {
    "[ETRS89 / UTM]",
    "a=6378137",
    "f=298.257222101",
    "Scale=0.9996",
    "FalseEast=500000",
    "PrimeMeridian=-180",
    "ZoneSize=6",
    "AddZone=0",
    "[Monte Mario / Italy zone 2]",
    "a=6378388",
    "f=297",
    "Scale=0.9996",
    "FalseEast=2520000",
    "CentralMeridian=15",
};

struct TMillionsCase {
  int row, zone;
  long double lat, lon;
  long double easting, northing;  // cs2cs (exact transverse Mercator)
  // The series against the exact projection at that distance from the central meridian: forward
  // in metres, inverse in degrees.
  long double metres, degrees;
};

// cs2cs EPSG:4258 EPSG:25833 for ETRS89 / UTM zone 33; +proj=tmerc +lon_0=15 +k=0.9996
// +x_0=2520000 +ellps=intl for Monte Mario. 70 N 30 E lies 15 deg from the central meridian, where
// the series' forward is 4 mm off and its inverse 3.6e-5 deg (1.4 m): that case shows the point
// coming back near 70 N 30 E instead of at -188.5 deg; the others, 5.5 deg and 2 deg from the
// central meridian, hold to the millimetre.
const TMillionsCase kMillionsCases[] = {
    {1, 33, 70, 30, 1067536.8583L, 7836178.6361L, 0.01L, 5e-5L},
    {1, 33, 10, 20.5L, 1103652.8838L, 1110455.2102L, 0.001L, 2e-8L},
    {2, 0, 42, 13, 2354353.6070L, 4651793.5269L, 0.001L, 2e-8L},
};

class EastingMillions : public ::testing::Test {
 protected:
  void SetUp() override { LoadDatumCatalogueFromLines(kMillionsCatalogue); }
  void TearDown() override { LoadDatumCatalogueFromLines({}); }
};

TEST_F(EastingMillions, AreNoZoneOnRowsWhoseEastingsCarryNone) {
  for (const TMillionsCase& c : kMillionsCases) {
    SCOPED_TRACE(c.row);
    TEllipsoid d;
    d.SetCurrent(c.row);
    const TNorthEast grid = d.GeodesiaToGauss({DegToRad(c.lon), DegToRad(c.lat), 0}, c.zone);
    EXPECT_NEAR(grid.East, c.easting, c.metres) << "no zone millions added";
    EXPECT_NEAR(grid.North, c.northing, c.metres);
    const TLonLat back = d.GaussToGeodesia(grid, c.zone);
    EXPECT_NEAR(RadToDeg(back.Lat), c.lat, c.degrees);
    EXPECT_NEAR(RadToDeg(back.Lon), c.lon, c.degrees);
  }
}

TEST_F(EastingMillions, ConvertReadsThemBack) {
  TempDir dir;
  {
    std::ofstream f(dir.File("c.ini"), std::ios::binary);
    for (const auto& l : kMillionsCatalogue) f << l << "\n";
  }
  for (const TMillionsCase& c : kMillionsCases) {
    SCOPED_TRACE(c.row);
    const std::string row = std::to_string(c.row);
    std::vector<std::string> args = {"--catalogue", dir.File("c.ini"), "convert", "--from",
                                     row,           "--from-type",     "grid",    "--to",
                                     row,           "--to-angle",      "deg"};
    if (c.zone) args.insert(args.end(), {"--from-zone", std::to_string(c.zone)});
    char line[96];
    std::snprintf(line, sizeof line, "P %.4Lf %.4Lf 0\n", c.northing, c.easting);
    const CliResult r = RunCli(args, line);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto v = NumbersIn(r.out);
    ASSERT_EQ(v.size(), 3u) << r.out;
    EXPECT_NEAR(v[0], c.lat, c.degrees) << r.out;
    EXPECT_NEAR(v[1], c.lon, c.degrees) << r.out;
  }
}

}  // namespace
}  // namespace pelorin
