// pelorin-cli's projection commands: input lines, output format, bad lines and exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct TRun {
  int status = -1;
  std::string out, err;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Scratch files carry the test's name: CTest runs tests in parallel processes.
std::string Scratch(const std::string& name) {
  return ::testing::TempDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = Scratch(name);
  std::ofstream(path) << text;
  return path;
}

// Runs pelorin-cli with the arguments and the input text; the data folder is a scratch folder
// and the catalogue the given file (built-in rows when it does not exist).
TRun Cli(const std::string& args, const std::string& input, const std::string& catalogue = "no-such-Datums.ini") {
  const std::string dir = ::testing::TempDir();
  const std::string in = WriteFile("cli_in.txt", input), out = Scratch("cli_out.txt"), err = Scratch("cli_err.txt");
  const std::string command = std::string("'") + PELORIN_CLI + "' --data-dir '" + dir + "' --catalogue '" +
                              (catalogue.find('/') == std::string::npos ? dir + "/" + catalogue : catalogue) + "' " +
                              args + " < '" + in + "' > '" + out + "' 2> '" + err + "'";
  TRun r;
  const int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  return r;
}

TEST(CliProjection, SelfTestPrintsOk) {
  const TRun r = Cli("selftest", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "ok\n");
}

TEST(CliProjection, ProjectForwardAndInverseOnTheKrassovskyRow) {
  const TRun forward = Cli("project --datum \"Krassovsky (SK42)\"", "; worked number\n\n50 27\n50 27 100.5\n");
  EXPECT_EQ(forward.status, 0) << forward.err;
  EXPECT_EQ(forward.out, "5540944.4676 5500000.0000 0.0000\n5540944.4676 5500000.0000 100.5000\n");
  // The inverse series returns the latitude to 1e-9 deg (0.1 mm).
  const TRun inverse = Cli("project --datum 1 --inverse", "5540944.467582 5500000 12\n");
  EXPECT_EQ(inverse.status, 0) << inverse.err;
  EXPECT_EQ(inverse.out, "49.99999999913 27.00000000000 12.0000\n");
}

TEST(CliProjection, ZoneOptionChoosesTheZone) {
  // UTM (row 2): 30.5 E asked for in zone 35 (central meridian 27) rather than its own zone 36.
  const TRun own = Cli("project --datum 2", "0 33\n");
  EXPECT_EQ(own.out, "0.0000 500000.0000 0.0000\n");
  const TRun zone35 = Cli("project --datum 2 --zone 35", "0 27\n");
  EXPECT_EQ(zone35.out, "0.0000 500000.0000 0.0000\n");
  const TRun inverse = Cli("project --datum 2 --zone 35 --inverse", "0 500000\n");
  EXPECT_EQ(inverse.out, "0.00000000000 27.00000000000 0.0000\n");
}

TEST(CliProjection, UnreadableLineIsReportedSkippedAndFailsTheRun) {
  const TRun r = Cli("project --datum 1", "50 27\nfifty 27\n50\n50 27 0 1\n51 27\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
  int lines = 0;
  for (char c : r.out) lines += c == '\n';
  EXPECT_EQ(lines, 2);
}

TEST(CliProjection, UnknownDatumIsAUsageError) {
  EXPECT_EQ(Cli("project --datum Nowhere", "50 27\n").status, 2);
  EXPECT_EQ(Cli("project --datum 1 --zone x", "50 27\n").status, 2);
}

TEST(CliProjection, GeocentricBothWays) {
  const TRun forward = Cli("geocentric --datum 1", "50 27 100\n");
  EXPECT_EQ(forward.status, 0);
  EXPECT_EQ(forward.out, "3660251.9217 1864991.5057 4862951.3020\n");  // PROJ cct +proj=cart
  const TRun inverse = Cli("geocentric --datum 1 --inverse", "3660251.921721 1864991.505678 4862951.302009\n");
  EXPECT_EQ(inverse.out, "50.00000000000 27.00000000000 100.0000\n");
}

TEST(CliProjection, HelmertThroughWgs84) {
  const std::string catalogue = WriteFile("cli_Datums.ini",
                                          "[SK-42 test]\r\na=6378245\r\nf=298.3\r\n"
                                          "Helmert=23.57 -140.95 -79.8 0.1 -0.35 -0.79 -0.22\r\n");
  // PROJ cct: cart (Krassovsky) + helmert coordinate_frame + inverse cart (WGS 84) gives
  // 49.9997597748 26.9982955901 19.3859140472.
  const TRun back = Cli("helmert --datum \"SK-42 test\"", "50 27 0\n", catalogue);
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, "49.99975977477 26.99829559006 19.3859\n");
  const TRun direct = Cli("helmert --datum 1 --inverse", "49.99975977477 26.99829559006 19.3859140472\n", catalogue);
  EXPECT_EQ(direct.out, "50.00000000000 27.00000000000 0.0000\n");  // no "-0.0000"

}

}  // namespace
