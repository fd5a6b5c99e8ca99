// The grid and geoid commands of pelorin-cli, run as a separate process.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "grid_test_support.h"
#include "tests/common/run_cli.h"

namespace pelorin {
namespace {

using testing::ScratchDir;

// The CLI with the build's data folder (the shipped Geoids.ini and EGM96 file).
CliResult Cli(std::vector<std::string> args, const std::string& input = "") {
  // The folder option goes in front of the command words, so callers pass just the command and its
  // arguments.
  args.insert(args.begin(), {"--data-dir", PELORIN_BIN_DIR});
  return RunCli(args, input);
}

TEST(GridCommands, InfoShiftAndInverse) {
  PELORIN_REQUIRE_PROJ_FILE(beta, "BETA2007.gsb");
  const CliResult info = Cli({"grid", "info", beta});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("NUM_FILE 1\n"), std::string::npos);
  EXPECT_NE(info.out.find("SYSTEM_F DHDN90\n"), std::string::npos);
  EXPECT_NE(info.out.find("SUB_NAME DHDN90\n"), std::string::npos);
  EXPECT_NE(info.out.find("GS_COUNT 5208\n"), std::string::npos);
  EXPECT_NE(info.out.find("MAJOR_F 6377397.155\n"), std::string::npos);

  // PROJ: cct +proj=hgridshift +grids=BETA2007.gsb gives 51.998628927695 9.998786383378.
  const CliResult shift = Cli({"grid", "shift", beta}, "52 10\n; a comment\n\n40 10\n");
  ASSERT_EQ(shift.exitCode, 0) << shift.err;
  // The first output line is 29 characters long with its line end. The comment and the blank line
  // of the input must produce no output, though they do count as lines in error messages.
  EXPECT_EQ(shift.out.substr(0, 29), "51.99862892773 9.99878638334\n");  // 11 decimals
  EXPECT_NE(shift.out.find("40.00000000000 10.00000000000\n"), std::string::npos);  // outside: unchanged

  const CliResult back = Cli({"grid", "shift", beta, "--inverse"}, "51.99862892773 9.99878638334\n");
  ASSERT_EQ(back.exitCode, 0) << back.err;
  // One correction step from a point rounded to 11 decimals: back within 1e-10 degree.
  double lat = 0, lon = 0;
  // Parsed as numbers instead of compared as text, because the inverse may differ from 52 and 10
  // in the last decimals.
  ASSERT_EQ(std::sscanf(back.out.c_str(), "%lf %lf", &lat, &lon), 2) << back.out;
  EXPECT_NEAR(lat, 52, 1e-10);
  EXPECT_NEAR(lon, 10, 1e-10);

  // Reading just the leading number would accept the first two as 52 and 5, and the third is too
  // large for a double. The whole field must be readable, or the line gives an error and no
  // output.
  for (const char* field : {"52d30", "5-2", "1e5000"}) {
    const CliResult unreadable = Cli({"grid", "shift", beta}, std::string(field) + " 10\n");
    EXPECT_EQ(unreadable.exitCode, 1) << field;
    EXPECT_EQ(unreadable.out, "") << field;
    EXPECT_NE(unreadable.err.find("line 1: cannot read"), std::string::npos) << field << unreadable.err;
  }
  // A bad line sets exit code 1 but does not stop the run, so the output alone does not tell a
  // caller that everything was read.
  const CliResult bad = Cli({"grid", "shift", beta}, "52\n52 10\n");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.out, "51.99862892773 9.99878638334\n") << "the good line is still shifted";
  EXPECT_NE(bad.err.find("line 1"), std::string::npos) << bad.err;
}

TEST(GridCommands, ConvertNamesTheResultCode) {
  PELORIN_REQUIRE_PROJ_FILE(beta, "BETA2007.gsb");
  ScratchDir dir;
  const CliResult ok = Cli({"grid", "convert", beta, dir / "copy.gst"});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  // Shifting with the converted copy must give the same 11 decimals as the original, which shows
  // that the conversion kept the node values closely enough.
  const CliResult shifted = Cli({"grid", "shift", dir / "copy.gst"}, "52 10\n");
  EXPECT_EQ(shifted.out, "51.99862892773 9.99878638334\n");
  // The extension of the target chooses the format, so an unknown one fails with its own code,
  // distinct from the code for a missing source below.
  const CliResult badExt = Cli({"grid", "convert", beta, dir / "copy.txt"});
  EXPECT_EQ(badExt.exitCode, 1);
  EXPECT_NE(badExt.err.find("code 8"), std::string::npos) << badExt.err;
  const CliResult missing = Cli({"grid", "convert", dir / "none.gsb", dir / "x.gsu"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("code 4"), std::string::npos) << missing.err;
  // A missing argument is a usage error with exit code 2, while a command that ran and failed
  // gives 1.
  EXPECT_EQ(Cli({"grid", "convert", beta}).exitCode, 2);
}

TEST(GridCommands, GeoidByNameThroughGeoidsIni) {
  // 45.5 N 30.25 E is a node of the shipped centimetre grid; 12.3 N -10 equals 350 E; the global
  // grid wraps, so 360 E is its first column.
  const CliResult n = Cli({"geoid", "egm96"}, "45.5 30.25\n12.3 -10\n12.3 360\n");
  ASSERT_EQ(n.exitCode, 0) << n.err;
  // Undulations are printed in metres with four decimals, one line for each point in input order.
  EXPECT_EQ(n.out, "29.4800\n33.0000\n24.5680\n");
  const CliResult unreadable = Cli({"geoid", "egm96"}, "45.5 30.25\n45a5 30.25\n");
  EXPECT_EQ(unreadable.exitCode, 1);
  // The point before the unreadable line keeps its result, and the error names the second line.
  EXPECT_EQ(unreadable.out, "29.4800\n");
  EXPECT_NE(unreadable.err.find("line 2: cannot read"), std::string::npos) << unreadable.err;
  const CliResult none = Cli({"geoid", "NoSuchModel"}, "45 30\n");
  EXPECT_EQ(none.exitCode, 1);
  // The message repeats the model name as it was typed.
  EXPECT_NE(none.err.find("Geoid NoSuchModel not loaded"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace pelorin
