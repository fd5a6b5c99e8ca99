// Geographic angles outside their range: a longitude is brought into (-180, 180] by whole turns, a
// latitude beyond +-90 degrees is no point. In every angle unit of a geographic source, in a run on
// one thread and on two, and in the projection commands.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "tests/common/text_checks.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {
namespace {

// Row 1: WGS 84 (transverse Mercator in 6 deg zones from Greenwich); row 2: Krassovsky with the
// catalogue's SK-42 Helmert set.
const std::vector<std::string> kCatalogue = {
    "[WGS 84]",
    "a=6378137",
    "f=298.257223563",
    "[SK-42]",
    "a=6378245",
    "f=298.3",
    "Helmert=25 -141 -78.5 0 -0.35 -0.736 0",
};

struct TAngleCase {
  uint8_t angle;
  const char* line;
  bool refused;
  long double lat, lon;  // degrees, when converted
};

const TAngleCase kAngleCases[] = {
    {afDegrees, "p 50 190 10", false, 50, -170},
    {afDegrees, "p 50 359 10", false, 50, -1},
    {afDegrees, "p 50 -180 10", false, 50, 180},
    {afDegrees, "p -50 -370.5 10", false, -50, -10.5L},
    {afDegrees, "p 90 30 0", false, 90, 30},
    {afDegrees, "p 95 30 0", true, 0, 0},
    {afDegrees, "p -90.000001 30 0", true, 0, 0},
    {afRadians, "p 0.87266462599716478846 3.3161255787892261962 0", false, 50, -170},
    {afRadians, "p 1.5708 0 0", true, 0, 0},
    {afGon, "p 55.555555555555555556 211.11111111111111111 0", false, 50, -170},
    {afGon, "p -100.5 0 0", true, 0, 0},
    {afDMS, "p 50 0 0 190 30 0 0", false, 50, -169.5L},
    {afDMS, "p 95 0 0 30 0 0 0", true, 0, 0},
    {afDMS, "p 90 0 1 30 0 0 0", true, 0, 0},
};

class AngleRange : public ::testing::Test {
 protected:
  void SetUp() override { LoadDatumCatalogueFromLines(kCatalogue); }
  void TearDown() override { LoadDatumCatalogueFromLines({}); }
};

TEST_F(AngleRange, LongitudesTakeWholeTurnsAndLatitudesBeyondThePolesAreRefused) {
  for (const TAngleCase& c : kAngleCases) {
    SCOPED_TRACE(c.line);
    TPointTranslator t;
    t.Side(sideSource).SetDatumNumber(1);
    t.Side(sideSource).SetCoordType(ctGeographic);
    t.Side(sideSource).SetAngleFormat(c.angle);
    t.Side(sideDest).SetDatumNumber(1);
    t.Side(sideDest).SetCoordType(ctGeographic);
    t.Side(sideDest).SetAngleFormat(afDegrees);
    t.SetSourcePointText(c.line);
    if (c.refused) {
      EXPECT_EQ(t.LastPoint().error, errPointText);
      EXPECT_EQ(t.LastPoint().text, c.line);
      continue;
    }
    ASSERT_EQ(t.LastPoint().error, errNone);
    EXPECT_NEAR(t.LastPoint().dest.X, c.lat, 1e-12L);
    EXPECT_NEAR(t.LastPoint().dest.Y, c.lon, 1e-12L);
  }
}

class AngleRangeCli : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::ofstream f(dir.File("c.ini"), std::ios::binary);
    for (const auto& l : kCatalogue) f << l << "\n";
  }
  CliResult Run(std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), {"--catalogue", dir.File("c.ini")});
    return RunCli(args, input);
  }
  TempDir dir;
};

TEST_P(AngleRangeCli, ConvertRefusesALatitudeBeyondNinetyDegrees) {
  const CliResult r =
      Run({"convert", "--threads", GetParam(), "--from", "1", "--from-angle", "deg", "--to", "1", "--to-angle", "deg"},
          "A 95 30 0\nB 50 190 0\nC 50 -180 0\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("2 points converted, 1 lines unreadable"), std::string::npos) << r.err;
  std::istringstream out(r.out);
  std::string a, b, c;
  std::getline(out, a);
  std::getline(out, b);
  std::getline(out, c);
  EXPECT_EQ(a, "A 95 30 0");
  const auto vb = NumbersIn(b), vc = NumbersIn(c);
  ASSERT_EQ(vb.size(), 3u) << r.out;
  ASSERT_EQ(vc.size(), 3u) << r.out;
  EXPECT_NEAR(vb[1], -170, 1e-9L) << b;
  EXPECT_NEAR(vc[1], 180, 1e-9L) << c;
}

INSTANTIATE_TEST_SUITE_P(Threads, AngleRangeCli, ::testing::Values("1", "2"));

// The projection commands read "lat lon [h]" as cs2cs does: a longitude of 190 is 170 W, a
// latitude of 95 is no point (reported, the run fails, the other lines are still converted).
TEST_F(AngleRange, ProjectionCommandsDoTheSame) {
  TempDir dir;
  {
    std::ofstream f(dir.File("c.ini"), std::ios::binary);
    for (const auto& l : kCatalogue) f << l << "\n";
  }
  for (const std::vector<std::string>& command : {std::vector<std::string>{"project", "--datum", "1"},
                                                  {"project", "--datum", "1", "--zone", "32"},
                                                  {"geocentric", "--datum", "2"},
                                                  {"helmert", "--datum", "2"},
                                                  {"helmert", "--datum", "2", "--inverse"}}) {
    std::vector<std::string> args = {"--catalogue", dir.File("c.ini")};
    args.insert(args.end(), command.begin(), command.end());
    SCOPED_TRACE(command[0] + " " + command.back());
    const CliResult west = RunCli(args, "50 -170 100\n");
    ASSERT_EQ(west.exitCode, 0) << west.err;
    const CliResult r = RunCli(args, "95 30 0\n50 190 100\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("latitude"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, west.out);
  }
}

}  // namespace
}  // namespace pelorin
