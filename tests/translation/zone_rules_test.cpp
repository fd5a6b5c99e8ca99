// Zones on a catalogue whose row 2 fixes a zone: a zone fixed by one row does not follow a datum
// object onto a row that fixes none, a zone option is obeyed or refused (never quietly replaced),
// and a grid point left without a zone fails its line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "tests/common/run_cli.h"
#include "tests/common/text_checks.h"
#include "tests/common/temp_dir.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

// Row 1 fixes no zone (6 deg Gauss-Krüger with the zone in the easting); row 2 is a 3 deg local
// system on the meridian 24 E, which the loader turns into the fixed zone 1.
const std::vector<std::string> kCatalogue = {
    "[A]", "a=6378245", "f=298.3",
    "[B]", "a=6378245", "f=298.3", "ZoneSize=3", "CentralMeridian=24", "FalseEast=300000",
};
// Meridian arc of 50 deg on Krassovsky (the northing on any central meridian).
constexpr long double kNorthing50 = 5540944.4676L;

class ZoneRules : public ::testing::Test {
 protected:
  void SetUp() override { LoadDatumCatalogueFromLines(kCatalogue); }
  void TearDown() override { LoadDatumCatalogueFromLines({}); }
};

TEST_F(ZoneRules, AFixedZoneStaysWithItsRow) {
  TEllipsoid d;  // starts on row 2, which fixes zone 1
  ASSERT_TRUE(d.FixZone());
  ASSERT_EQ(d.CurrentZone(), 1);
  d.SetCurrent(1);
  EXPECT_FALSE(d.FixZone());
  EXPECT_EQ(d.CurrentZone(), 0) << "row 1 fixes no zone: the zone follows the point";
  const T3D g = d.GeodesiaToGauss({DegToRad(27.0L), DegToRad(50.0L), 0}, 0);
  EXPECT_NEAR(g.X, kNorthing50, 1e-4L);
  EXPECT_NEAR(g.Y, 5500000.0L, 1e-4L);

  // A zone someone set survives a visit to the fixing row.
  d.SetCurrentZone(4);
  d.SetCurrent(2);
  EXPECT_EQ(d.CurrentZone(), 1);
  d.SetCurrent(1);
  EXPECT_EQ(d.CurrentZone(), 4);
}

TEST_F(ZoneRules, TheTranslatorSideDropsTheFixedZoneOfTheRowItLeaves) {
  TPointTranslator t;
  t.SetSourceDatumNumber(1);
  t.SetSourceCoordType(ctGeographic);
  t.SetspAngleFormat(afDegrees);
  t.SetDestDatumNumber(2);
  EXPECT_EQ(t.DestZone(), 1);
  t.SetDestDatumNumber(1);
  EXPECT_EQ(t.DestZone(), 0);
  t.SetDestCoordType(ctGrid);
  t.SetDestCoordOrder(coNorthEast);
  t.SetSourcePointText("P 50 27 0");
  ASSERT_EQ(t.Error, errNone);
  EXPECT_NEAR(t.dpParams.P3.X, kNorthing50, 1e-3L);
  EXPECT_NEAR(t.dpParams.P3.Y, 5500000.0L, 1e-3L);
  EXPECT_EQ(t.DestZone(), 5);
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
  EXPECT_EQ(inverse.out, "49.99999999913 21.00000000000 0.0000\n");  // as on the built-in row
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
  const CliResult r = Convert({"--from", "1", "--from-type", "geo", "--from-angle", "deg", "--to", "1", "--to-type", "grid"},
                              "P 50 27 0\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto v = NumbersIn(r.out);
  ASSERT_EQ(v.size(), 3u) << r.out;
  EXPECT_NEAR(v[0], kNorthing50, 1e-3L);
  EXPECT_NEAR(v[1], 5500000.0L, 1e-3L);
  const CliResult zone4 = Convert({"--from", "1", "--from-type", "geo", "--from-angle", "deg", "--to", "1", "--to-type",
                                   "grid", "--to-zone", "4"},
                                  "P 50 21 0\n");
  EXPECT_EQ(zone4.exitCode, 0) << zone4.err;
  EXPECT_NEAR(NumbersIn(zone4.out).at(1), 4500000.0L, 1e-3L);
}

TEST_F(ZoneRulesCli, AGridPointWithoutAZoneFailsItsLine) {
  const std::vector<std::string> sides = {"--from", "1", "--from-type", "grid", "--to",
                                          "1", "--to-type", "geo", "--to-angle", "deg"};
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

}  // namespace
}  // namespace pelorin
