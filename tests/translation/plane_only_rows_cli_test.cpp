// A catalogue row without an ellipsoid but with a plane correction, as the command line uses it: a
// grid-to-grid conversion onto the other side's grid, whose points need no zone, on one thread and
// on two; every other use stops the command with a message naming the row (status 2).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_files.h"
#include "tests/common/text_checks.h"

namespace pelorin {
namespace {

// Row 1 SK-42 Gauss-Kruger (zone in the easting), row 2 the plane correction, row 3 UTM.
const char* const kCatalogue =
    "[SK-42]\r\na=6378245\r\nf=298.3\r\n"
    "[Local plane]\r\nAffTransN=10\r\nAffTransE=-20.5\r\n"
    "[UTM]\r\na=6378137\r\nf=298.257223563\r\nScale=0.9996\r\nPrimeMeridian=-180\r\nAddZone=0\r\n";
const char* const kRefusal =
    "Datum 2 [Local plane] is a plane correction without an ellipsoid: it converts grid coordinates into grid "
    "coordinates only";

class PlaneOnlyRowCli : public ::testing::TestWithParam<const char*> {
 protected:
  PlaneOnlyRowCli() { std::ofstream(dir_.File("Datums.ini"), std::ios::binary) << kCatalogue; }
  CliResult Run(std::vector<std::string> args, const std::string& input = "") const {
    args.insert(args.begin(), {"--catalogue", dir_.File("Datums.ini")});
    return RunCli(args, input);
  }
  TempDir dir_;
};

// Eastings with and without a zone in their millions: each keeps what it has, moved by the
// correction (reversed on the source side: -10 m north, +20.5 m east); a zone given puts it into
// an easting without one.
TEST_P(PlaneOnlyRowCli, GridPointsGoOntoTheOtherGridWithoutAZone) {
  testing::WriteBytes(dir_.File("in.txt"), "A 5540000 300000 100\r\nB 5540000 5300000 100\r\nC 6000000 299000.5 0\r\n");
  const struct {
    std::vector<std::string> sides;
    std::vector<std::vector<long double>> expected;
  } cases[] = {
      {{"--from", "2", "--to", "1"}, {{5539990, 300020.5L, 100}, {5539990, 5300020.5L, 100}, {5999990, 299021, 0}}},
      {{"--from", "2", "--to", "1", "--to-zone", "5"},
       {{5539990, 5300020.5L, 100}, {5539990, 5300020.5L, 100}, {5999990, 5299021, 0}}},
      {{"--from", "2", "--to", "3"}, {{5539990, 300020.5L, 100}, {5539990, 5300020.5L, 100}, {5999990, 299021, 0}}},
      {{"--from", "1", "--to", "2"}, {{5540010, 299979.5L, 100}, {5540010, 5299979.5L, 100}, {6000010, 298980, 0}}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"convert",   dir_.File("in.txt"), dir_.File("out.txt"),
                                     "--threads", GetParam(),          "--from-type",
                                     "grid",      "--to-type",         "grid"};
    args.insert(args.end(), c.sides.begin(), c.sides.end());
    const CliResult r = Run(args);
    std::string joined;
    for (const auto& a : c.sides) joined += a + " ";
    EXPECT_EQ(r.exitCode, 0) << joined << r.err;
    EXPECT_EQ(NotesBesidesPath(r.err), "3 points converted, 0 lines unreadable\n") << joined;
    const auto lines = testing::SplitLines(testing::ReadBytes(dir_.File("out.txt")));
    ASSERT_EQ(lines.size(), 3u) << joined;
    for (size_t i = 0; i < 3; ++i) {
      const auto v = NumbersIn(lines[i]);
      ASSERT_EQ(v.size(), 3u) << lines[i];
      for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(v[k], c.expected[i][k], 1e-6L) << joined << lines[i];
    }
  }
}

// Any use other than grid to grid stops before a point is read, the row named.
TEST_P(PlaneOnlyRowCli, EveryOtherUseStopsTheCommandNamingTheRow) {
  testing::WriteBytes(dir_.File("in.txt"), "A 5540000 5300000 100\r\n");
  const std::vector<std::vector<std::string>> cases = {
      {"convert", "--from", "1", "--from-type", "grid", "--to", "2", "--to-type", "geo"},
      {"convert", "--from", "1", "--from-type", "grid", "--to", "2", "--to-type", "ecef"},
      {"convert", "--from", "1", "--from-angle", "deg", "--to", "2", "--to-type", "grid"},
      {"convert", "--from", "2", "--from-angle", "deg", "--to", "1", "--to-type", "grid"},
      {"convert", "--from", "2", "--from-type", "grid", "--to", "3", "--to-type", "geo"},
      {"convert", "--from", "2", "--from-type", "ecef", "--to", "2", "--to-type", "ecef"},
      {"estimate", "helmert", "in.txt", "in.txt", "--from", "2", "--from-type", "grid", "--to", "1", "--to-type",
       "grid"},
      {"estimate", "helmert", "in.txt", "in.txt", "--from", "1", "--to", "2"},
  };
  for (auto args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    for (auto& a : args)
      if (a == "in.txt") a = dir_.File("in.txt");
    if (args[0] == "convert")
      args.insert(args.begin() + 1, {dir_.File("in.txt"), dir_.File("out.txt"), "--threads", GetParam()});
    const CliResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << joined << r.err;
    EXPECT_EQ(r.out, "") << joined;
    EXPECT_EQ(r.err, std::string("pelorin-cli: ") + kRefusal + " (see pelorin-cli --help)\n") << joined;
  }
  EXPECT_FALSE(std::ifstream(dir_.File("out.txt")).good()) << "nothing is written";
  for (const char* command : {"project", "geocentric", "helmert"}) {
    const CliResult r = Run({command, "--datum", "Local plane"}, "50 27\n");
    EXPECT_EQ(r.exitCode, 2) << command;
    EXPECT_EQ(r.out, "") << command;
    EXPECT_EQ(r.err, std::string("pelorin-cli: --datum: ") + kRefusal + " (see pelorin-cli --help)\n") << command;
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, PlaneOnlyRowCli, ::testing::Values("1", "2"));

}  // namespace
}  // namespace pelorin
