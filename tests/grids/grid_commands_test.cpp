// The grid and geoid commands of pelorin-cli, run as a separate process.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "grid_test_support.h"

namespace pelorin {
namespace {

using testing::ScratchDir;

struct CliRun {
  int status;
  std::string out;
};

// Runs the CLI with the given arguments and standard input; stderr joins stdout.
CliRun RunCli(const std::string& args, const std::string& input, const ScratchDir& dir) {
  const std::string in = dir / "stdin.txt";
  testing::WriteBytes(in, input);
  const std::string cmd = std::string(PELORIN_CLI) + " --data-dir " + PELORIN_BIN_DIR + " " + args + " <" + in + " 2>&1";
  CliRun r{0, {}};
  std::FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int rc = pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

TEST(GridCommands, InfoShiftAndInverse) {
  PELORIN_REQUIRE_PROJ_FILE(beta, "BETA2007.gsb");
  ScratchDir dir;
  CliRun info = RunCli("grid info " + beta, "", dir);
  ASSERT_EQ(info.status, 0) << info.out;
  EXPECT_NE(info.out.find("NUM_FILE 1\n"), std::string::npos);
  EXPECT_NE(info.out.find("SYSTEM_F DHDN90\n"), std::string::npos);
  EXPECT_NE(info.out.find("SUB_NAME DHDN90\n"), std::string::npos);
  EXPECT_NE(info.out.find("GS_COUNT 5208\n"), std::string::npos);
  EXPECT_NE(info.out.find("MAJOR_F 6377397.155\n"), std::string::npos);

  // PROJ: cct +proj=hgridshift +grids=BETA2007.gsb gives 51.998628927695 9.998786383378.
  CliRun shift = RunCli("grid shift " + beta, "52 10\n; a comment\n\n40 10\n", dir);
  ASSERT_EQ(shift.status, 0) << shift.out;
  EXPECT_EQ(shift.out.substr(0, 29), "51.99862892773 9.99878638334\n");  // 11 decimals
  EXPECT_NE(shift.out.find("40.00000000000 10.00000000000\n"), std::string::npos);  // outside: unchanged

  CliRun back = RunCli("grid shift " + beta + " --inverse", "51.99862892773 9.99878638334\n", dir);
  ASSERT_EQ(back.status, 0) << back.out;
  // One correction step from a point rounded to 11 decimals: back within 1e-10 degree.
  double lat = 0, lon = 0;
  ASSERT_EQ(std::sscanf(back.out.c_str(), "%lf %lf", &lat, &lon), 2) << back.out;
  EXPECT_NEAR(lat, 52, 1e-10);
  EXPECT_NEAR(lon, 10, 1e-10);

  CliRun bad = RunCli("grid shift " + beta, "52\n52 10\n", dir);
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("line 1"), std::string::npos);
}

TEST(GridCommands, ConvertNamesTheResultCode) {
  PELORIN_REQUIRE_PROJ_FILE(beta, "BETA2007.gsb");
  ScratchDir dir;
  CliRun ok = RunCli("grid convert " + beta + " " + (dir / "copy.gst"), "", dir);
  EXPECT_EQ(ok.status, 0) << ok.out;
  CliRun shifted = RunCli("grid shift " + (dir / "copy.gst"), "52 10\n", dir);
  EXPECT_EQ(shifted.out, "51.99862892773 9.99878638334\n");
  CliRun badExt = RunCli("grid convert " + beta + " " + (dir / "copy.txt"), "", dir);
  EXPECT_EQ(badExt.status, 1);
  EXPECT_NE(badExt.out.find("code 8"), std::string::npos) << badExt.out;
  CliRun missing = RunCli("grid convert " + (dir / "none.gsb") + " " + (dir / "x.gsu"), "", dir);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("code 4"), std::string::npos) << missing.out;
  EXPECT_EQ(RunCli("grid convert " + beta, "", dir).status, 2);
}

TEST(GridCommands, GeoidByNameThroughGeoidsIni) {
  ScratchDir dir;
  // 45.5 N 30.25 E is a node of the shipped centimetre grid; 12.3 N -10 equals 350 E; the global
  // grid wraps, so 360 E is its first column.
  CliRun n = RunCli("geoid egm96", "45.5 30.25\n12.3 -10\n12.3 360\n", dir);
  ASSERT_EQ(n.status, 0) << n.out;
  EXPECT_EQ(n.out, "29.4800\n33.0000\n24.5680\n");
  CliRun none = RunCli("geoid NoSuchModel", "45 30\n", dir);
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.out.find("Geoid NoSuchModel not loaded"), std::string::npos) << none.out;
}

}  // namespace
}  // namespace pelorin
