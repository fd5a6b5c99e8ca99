// The grid and geoid commands of pelorin-cli, run as a separate process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "grid_test_support.h"
#include "tests/common/fixture_table.h"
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
  EXPECT_EQ(shift.out.substr(0, 29), "51.99862892773 9.99878638334\n");             // 11 decimals
  EXPECT_NE(shift.out.find("40.00000000000 10.00000000000\n"), std::string::npos);  // outside: unchanged

  const CliResult back = Cli({"grid", "shift", beta, "--inverse"}, "51.99862892773 9.99878638334\n");
  ASSERT_EQ(back.exitCode, 0) << back.err;
  // The iterated backward shift of a point rounded to 11 decimals: back within 1e-10 degree.
  double lat = 0, lon = 0;
  ASSERT_EQ(std::sscanf(back.out.c_str(), "%lf %lf", &lat, &lon), 2) << back.out;
  EXPECT_NEAR(lat, 52, 1e-10);
  EXPECT_NEAR(lon, 10, 1e-10);

  for (const char* field : {"52d30", "5-2", "1e5000"}) {
    const CliResult unreadable = Cli({"grid", "shift", beta}, std::string(field) + " 10\n");
    EXPECT_EQ(unreadable.exitCode, 1) << field;
    EXPECT_EQ(unreadable.out, "") << field;
    EXPECT_NE(unreadable.err.find("line 1: cannot read"), std::string::npos) << field << unreadable.err;
  }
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

// Longitude differences taken round the circle, in degrees.
double AroundTheCircle(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Numbers of each line of a command's output from the field `first` on (names and separators aside).
std::vector<std::vector<double>> NumbersOf(const std::string& text, size_t first) {
  std::vector<std::vector<double>> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream words(line);
    std::vector<double> numbers;
    std::string word;
    for (size_t k = 0; words >> word; ++k)
      if (k >= first) numbers.push_back(std::stod(word));
    lines.push_back(numbers);
  }
  return lines;
}

// Points on both sides of 180 deg in a grid whose limits run past 180 deg W (the fixture of
// tests/reference/make_antimeridian_grid.py) are shifted as PROJ shifts them, by `grid shift` both
// ways and by a file run through a catalogue row naming the grid, on one and two threads; none is
// counted as outside the grid.
TEST(GridCommands, PointsOnBothSidesOfTheAntimeridianAreShifted) {
  const auto table = testing::ReadFixtureTable(testing::FixturePath("grids/antimeridian_shifts.csv"));
  ASSERT_GE(table.cells.size(), 16u);
  ScratchDir dir;
  std::filesystem::copy_file(testing::FixturePath("grids/antimeridian.gsb"), dir / "across.gsb");
  // A file run takes its degrees to the grid through radians, which may put a point given on a
  // limit a last bit outside: the points on the limits are left to `grid shift`.
  std::vector<std::vector<std::string>> inside;
  std::string points, named;
  for (const auto& row : table.cells) {
    points += row[0] + " " + row[1] + "\n";
    const double lat = std::stod(row[0]), lon = std::fabs(std::stod(row[1]));
    if (lat == 50 || lat == 54 || lon == 176) continue;
    inside.push_back(row);
    named += "P" + std::to_string(inside.size()) + " " + row[0] + " " + row[1] + " 0\n";
  }
  ASSERT_GE(inside.size(), 14u);
  const auto expectColumns = [](const std::vector<std::vector<std::string>>& expected,
                                const std::vector<std::vector<double>>& got, size_t latColumn, double tolerance) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
      SCOPED_TRACE(expected[k][0] + " " + expected[k][1]);
      ASSERT_GE(got[k].size(), 2u);
      EXPECT_NEAR(got[k][0], std::stod(expected[k][latColumn]), tolerance);
      EXPECT_NEAR(AroundTheCircle(got[k][1], std::stod(expected[k][latColumn + 1])), 0, tolerance);
    }
  };
  for (const bool inverse : {false, true}) {
    SCOPED_TRACE(inverse ? "grid shift --inverse" : "grid shift");
    std::vector<std::string> args = {"grid", "shift", dir / "across.gsb"};
    if (inverse) args.push_back("--inverse");
    const CliResult r = Cli(args, points);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expectColumns(table.cells, NumbersOf(r.out, 0), inverse ? 4 : 2, 1e-10);  // 11 decimals printed
  }
  std::ofstream(dir / "Datums.ini", std::ios::binary)
      << "[WGS 84]\r\na=6378137\r\nf=298.257223563\r\n[Across]\r\na=6378206.4\r\nf=294.978698213898\r\n"
         "GridName=across.gsb\r\n";
  std::ofstream(dir / "points.txt", std::ios::binary) << named;
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(std::string("convert, threads ") + threads);
    const std::string result = dir / (std::string("shifted") + threads + ".txt");
    const CliResult r = RunCli({"--data-dir", dir.path(), "--catalogue", dir / "Datums.ini", "convert",
                                dir / "points.txt", result, "--threads", threads, "--from", "Across", "--to", "WGS 84",
                                "--from-angle", "deg", "--to-angle", "deg"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(NotesBesidesPath(r.err), std::to_string(inside.size()) + " points converted, 0 lines unreadable\n");
    std::ifstream in(result, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    expectColumns(inside, NumbersOf(text.str(), 1), 2, 6e-9);  // 8 decimals printed
  }
}

// The backward shift iterates until it settles, in `grid shift --inverse` and in a file run through
// a catalogue row that runs its grid the other way (on one and two threads): on the grid of
// tests/reference/make_steep_grid.py the results are PROJ's inverse (where one correction step
// would leave up to 9 cm), and the points where the iteration never settles are refused, named on
// standard error and fail the run, where the others are still converted.
TEST(GridCommands, BackwardShiftIteratesAndRefusesPointsThatDoNotSettle) {
  const auto table = testing::ReadFixtureTable(testing::FixturePath("grids/steep_inverse_shifts.csv"));
  ASSERT_GE(table.cells.size(), 17u);
  ScratchDir dir;
  std::filesystem::copy_file(testing::FixturePath("grids/steep.gsb"), dir / "steep.gsb");
  std::string points, named;
  std::vector<std::vector<std::string>> settled;
  std::vector<std::string> refusedLines;
  for (const auto& row : table.cells) {
    points += row[0] + " " + row[1] + "\n";
    const std::string line =
        "P" + std::to_string(settled.size() + refusedLines.size() + 1) + " " + row[0] + " " + row[1] + " 0";
    named += line + "\n";
    if (row[2] == "none") refusedLines.push_back(line);
    else settled.push_back(row);
  }
  ASSERT_EQ(refusedLines.size(), 3u);

  const CliResult r = Cli({"grid", "shift", dir / "steep.gsb", "--inverse"}, points);
  EXPECT_EQ(r.exitCode, 1);
  const auto shifted = NumbersOf(r.out, 0);
  ASSERT_EQ(shifted.size(), settled.size());
  for (size_t k = 0; k < settled.size(); ++k) {
    SCOPED_TRACE(settled[k][0] + " " + settled[k][1]);
    ASSERT_EQ(shifted[k].size(), 2u);
    EXPECT_NEAR(shifted[k][0], std::stod(settled[k][2]), 1e-10);  // 11 decimals printed
    EXPECT_NEAR(shifted[k][1], std::stod(settled[k][3]), 1e-10);
  }
  for (const char* point :
       {"50.70000000000 20.30000000000", "50.31000000000 20.77000000000", "50.92000000000 20.50000000000"})
    EXPECT_NE(r.err.find(std::string("no inverse shift for the point ") + point + ": the iteration did not converge\n"),
              std::string::npos)
        << r.err;

  std::ofstream(dir / "Datums.ini", std::ios::binary)
      << "[WGS 84]\r\na=6378137\r\nf=298.257223563\r\n[Steep reverse]\r\na=6378137\r\nf=298.257223563\r\n"
         "GridName=steep.gsb\r\nGridReverse=1\r\n";
  std::ofstream(dir / "points.txt", std::ios::binary) << named;
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(std::string("convert, threads ") + threads);
    const std::string result = dir / (std::string("shifted") + threads + ".txt");
    const CliResult run = RunCli({"--data-dir", dir.path(), "--catalogue", dir / "Datums.ini", "convert",
                                  dir / "points.txt", result, "--threads", threads, "--from", "Steep reverse", "--to",
                                  "WGS 84", "--from-angle", "deg", "--to-angle", "deg"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(std::to_string(settled.size()) + " points converted, 0 lines unreadable\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("3 points have no finite result in the destination system: copied unchanged"),
              std::string::npos)
        << run.err;
    std::ifstream in(result, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> converted;
    size_t refusedFound = 0;
    std::stringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (std::find(refusedLines.begin(), refusedLines.end(), line) != refusedLines.end()) ++refusedFound;
      else converted.push_back(line);
    }
    EXPECT_EQ(refusedFound, 3u) << "the refused points' lines are copied as they came";
    std::string convertedText;
    for (const auto& line : converted) convertedText += line + "\n";
    const auto numbers = NumbersOf(convertedText, 1);
    ASSERT_EQ(numbers.size(), settled.size());
    for (size_t k = 0; k < settled.size(); ++k) {
      SCOPED_TRACE(settled[k][0] + " " + settled[k][1]);
      ASSERT_GE(numbers[k].size(), 2u);
      EXPECT_NEAR(numbers[k][0], std::stod(settled[k][2]), 6e-9);  // 8 decimals printed
      EXPECT_NEAR(numbers[k][1], std::stod(settled[k][3]), 6e-9);
    }
  }
}

}  // namespace
}  // namespace pelorin
