// pelorin-cli's projection commands as a user runs them: input lines, output format, bad lines
// and exit codes. The catalogue is the built-in one (row 1 Krassovsky Gauss-Krüger, row 2 UTM)
// unless a test writes its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

class ProjectionCli : public ::testing::Test {
 protected:
  // Runs the command with the scratch folder as data folder and `catalogue` (a file name in it;
  // none: the folder holds no Datums.ini, so the built-in rows stand in).
  CliResult Run(std::vector<std::string> args, const std::string& input, const std::string& catalogue = "") {
    std::vector<std::string> all = {"--data-dir", dir.Path()};
    if (!catalogue.empty()) all.insert(all.end(), {"--catalogue", dir.File(catalogue)});
    all.insert(all.end(), args.begin(), args.end());
    return RunCli(all, input);
  }
  void WriteCatalogue(const std::string& name, const std::string& text) {
    std::ofstream(dir.File(name), std::ios::binary) << text;
  }
  TempDir dir;
};

TEST_F(ProjectionCli, SelfTestPrintsOk) {
  const CliResult r = Run({"selftest"}, "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "ok\n");
}

TEST_F(ProjectionCli, ProjectForwardAndInverseOnTheKrassovskyRow) {
  const CliResult forward = Run({"project", "--datum", "Krassovsky (SK42)"}, "; worked number\n\n50 27\n50 27 100.5\n");
  EXPECT_EQ(forward.exitCode, 0) << forward.err;
  EXPECT_EQ(forward.out, "5540944.4676 5500000.0000 0.0000\n5540944.4676 5500000.0000 100.5000\n");
  // The inverse gives the exact projection's latitude to the last printed digit (GeographicLib:
  // echo 0 5540944.467582 | TransverseMercatorProj -r -k 1 -e 6378245 1/298.3 -l 27 -p 12 gives
  // 49.999999999807; the classical series' footpoint latitude was 0.06 mm short of it).
  const CliResult inverse = Run({"project", "--datum", "1", "--inverse"}, "5540944.467582 5500000 12\n");
  EXPECT_EQ(inverse.exitCode, 0) << inverse.err;
  EXPECT_EQ(inverse.out, "49.99999999981 27.00000000000 12.0000\n");
}

TEST_F(ProjectionCli, ZoneOptionChoosesTheZone) {
  // UTM (row 2): 33 E is on the central meridian of its own zone 36; 27 E on that of zone 35.
  EXPECT_EQ(Run({"project", "--datum", "2"}, "0 33\n").out, "0.0000 500000.0000 0.0000\n");
  const CliResult zone35 = Run({"project", "--datum", "2", "--zone", "35"}, "0 30\n");
  EXPECT_EQ(zone35.out.substr(0, 7), "0.0000 ");
  EXPECT_GT(std::stod(zone35.out.substr(7)), 800000);  // 3 deg east of 27 E, not on zone 36's meridian
  const CliResult inverse = Run({"project", "--datum", "2", "--zone", "35", "--inverse"}, "0 500000\n");
  EXPECT_EQ(inverse.out, "0.00000000000 27.00000000000 0.0000\n");
}

TEST_F(ProjectionCli, UnreadableLineIsReportedSkippedAndFailsTheRun) {
  const CliResult r = Run({"project", "--datum", "1"}, "50 27\nfifty 27\n50\n50 27 0 1\n51 27\n");
  EXPECT_EQ(r.exitCode, 1);
  for (const char* line : {"line 2", "line 3", "line 4"}) EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("line 1"), std::string::npos);
  EXPECT_EQ(r.err.find("line 5"), std::string::npos);
  int lines = 0;
  for (char c : r.out) lines += c == '\n';
  EXPECT_EQ(lines, 2);
}

// A field that is not one number, or one beyond the range of a double, is an unreadable line in
// every point command: reported by its line number, no result printed, exit 1.
TEST_F(ProjectionCli, FieldThatIsNotOneNumberIsAnUnreadableLine) {
  const std::vector<std::vector<std::string>> commands = {
      {"project", "--datum", "1"},
      {"project", "--datum", "1", "--zone", "5", "--inverse"},  // an inverse point needs its zone
      {"geocentric", "--datum", "1"},
      {"geocentric", "--datum", "1", "--inverse"},
      {"helmert", "--datum", "1"},
      {"helmert", "--datum", "1", "--inverse"}};
  const char* fields[] = {"50d30", "0x10",   "12a5",   "5-3", "--5", "1_000",
                          "50,5",  "1e5000", "-1e400", "nan", "inf", "50."};
  for (const auto& command : commands) {
    for (const char* field : fields) {
      const std::string line = std::string(field) + " 30 0\n";
      const CliResult r = Run(command, line);
      const std::string where = command[0] + " " + std::to_string(command.size()) + " " + field;
      if (std::string(field) == "50.") {  // the control: a number with a point and no fraction
        EXPECT_EQ(r.exitCode, 0) << where << r.err;
        continue;
      }
      EXPECT_EQ(r.exitCode, 1) << where;
      EXPECT_EQ(r.out, "") << where;
      EXPECT_NE(r.err.find("line 1: cannot read"), std::string::npos) << where << r.err;
    }
  }
}

TEST_F(ProjectionCli, UnknownDatumOrZoneIsAUsageError) {
  EXPECT_EQ(Run({"project", "--datum", "Nowhere"}, "50 27\n").exitCode, 2);
  EXPECT_EQ(Run({"project", "--datum", "1", "--zone", "x"}, "50 27\n").exitCode, 2);
}

TEST_F(ProjectionCli, GeocentricBothWays) {
  // PROJ cct +proj=cart +a=6378245 +rf=298.3: 3660251.921721 1864991.505678 4862951.302009
  const CliResult forward = Run({"geocentric", "--datum", "1"}, "50 27 100\n");
  EXPECT_EQ(forward.exitCode, 0);
  EXPECT_EQ(forward.out, "3660251.9217 1864991.5057 4862951.3020\n");
  const CliResult inverse =
      Run({"geocentric", "--datum", "1", "--inverse"}, "3660251.921721 1864991.505678 4862951.302009\n");
  EXPECT_EQ(inverse.out, "50.00000000000 27.00000000000 100.0000\n");
}

TEST_F(ProjectionCli, HelmertThroughWgs84) {
  WriteCatalogue("Datums.ini", "[SK-42 test]\r\na=6378245\r\nf=298.3\r\n"
                               "Helmert=23.57 -140.95 -79.8 0.1 -0.35 -0.79 -0.22\r\n");
  // PROJ cct: cart (Krassovsky) + helmert coordinate_frame + inverse cart (WGS 84) gives
  // 49.9997597748 26.9982955901 19.3859140472.
  const CliResult back = Run({"helmert", "--datum", "SK-42 test"}, "50 27 0\n", "Datums.ini");
  EXPECT_EQ(back.exitCode, 0) << back.err;
  EXPECT_EQ(back.out, "49.99975977477 26.99829559006 19.3859\n");
  const CliResult direct =
      Run({"helmert", "--datum", "1", "--inverse"}, "49.99975977477 26.99829559006 19.3859140472\n", "Datums.ini");
  EXPECT_EQ(direct.out, "50.00000000000 27.00000000000 0.0000\n");  // no "-0.0000"
}

}  // namespace
}  // namespace pelorin
