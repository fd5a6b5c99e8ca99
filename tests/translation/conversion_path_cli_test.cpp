// The path of a conversion, through pelorin-cli as a user runs it: `convert --explain` says each
// step with its source and stated accuracy and the accuracy of the whole path, without converting;
// every run's closing notes name the same path in one line. The accuracies are those the catalogue
// rows, the grid rows and Geoids.ini state: a planted accuracy moves the figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

std::string Shipped() { return std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini"; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The line of a run's standard error that names the path.
std::string PathLine(const std::string& err) {
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Path from ", 0) == 0) return line;
  return "(no path line in: " + err + ")";
}

const std::string kSeries = " (series within 0.1 mm up to 70° from the central meridian, points beyond counted)";

// The shipped rows: SK-42 Gauss-Krüger through its registry set to UTM, and the explained path is
// the path the run names.
TEST(ConversionPath, ShippedRowsNameTheirSetAndItsAccuracy) {
  const std::vector<std::string> sides = {"--from", "1",         "--from-type", "grid",      "--to",
                                          "2",      "--to-type", "grid",        "--to-zone", "35"};
  std::vector<std::string> explain = {"--catalogue", Shipped(), "convert", "--explain"};
  explain.insert(explain.end(), sides.begin(), sides.end());
  const CliResult e = RunCli(explain, "P1 5540944.468 5500000 100\n");
  ASSERT_EQ(e.exitCode, 0) << e.err;
  EXPECT_EQ(e.out,
            "Path from SK-42 Gauss-Kruger 6 (row 1) to UTM (WGS 84) (row 2):\n"
            "1. inverse transverse Mercator of SK-42 Gauss-Kruger 6, each point's zone, exact" +
                kSeries +
                "\n"
                "2. Helmert set of SK-42 Gauss-Kruger 6 to WGS 84: EPSG:15865 Pulkovo 1942 to WGS 84 (16), accuracy "
                "4.5 m\n"
                "3. transverse Mercator of UTM (WGS 84), zone 35, exact" +
                kSeries +
                "\n"
                "accuracy of the path 4.5 m (root sum of squares of the stated accuracies)\n");
  EXPECT_EQ(e.err, "") << "nothing is converted";

  for (const char* threads : {"1", "2"}) {
    std::vector<std::string> run = {"--catalogue", Shipped(), "convert", "--threads", threads};
    run.insert(run.end(), sides.begin(), sides.end());
    const CliResult r = RunCli(run, "P1 5540944.468 5500000 100\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "P1\t\t  5538605.268\t\t   499873.983\t\t      122.591\n");
    EXPECT_EQ(PathLine(r.err),
              "Path from SK-42 Gauss-Kruger 6 (row 1) to UTM (WGS 84) (row 2): inverse transverse Mercator of SK-42 "
              "Gauss-Kruger 6, each point's zone, exact; Helmert set of SK-42 Gauss-Kruger 6 to WGS 84: EPSG:15865 "
              "Pulkovo 1942 to WGS 84 (16), accuracy 4.5 m; transverse Mercator of UTM (WGS 84), zone 35, exact; "
              "accuracy of the path 4.5 m");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "1 points converted, 0 lines unreadable");
  }
}

// Catalogues whose rows state accuracies (or do not): the path's accuracy is the root sum of
// squares of the stated ones, unknown when a step states none, and one set there and back cancels.
TEST(ConversionPath, TheAccuracyOfThePathFollowsTheStatedOnes) {
  TempDir dir;
  const std::string catalogue = dir.File("c.ini");
  std::ofstream(catalogue, std::ios::binary)
      << "[WGS 84]\na=6378137\nf=298.257223563\n"                                                        // 1
         "[Set three]\na=6378245\nf=298.3\nHelmert=25 -141 -78.5 0 -0.35 -0.736 0\nHelmertEPSG=15865\n"  // 2
         "HelmertName=Pulkovo 1942 to WGS 84 (16)\nHelmertAccuracy=3\n"
         "[Set four]\na=6378249.2\nf=293.4660212936269\nHelmert=-168 -60 320\nHelmertAccuracy=4\n"  // 3
         "[Set unstated]\na=6378388\nf=297\nHelmert=-87 -98 -121\n"                                 // 4
         "[No set]\na=6378245\nf=298.3\n"                                                           // 5
         "[Set three again]\na=6378245\nf=298.3\nHelmert=25 -141 -78.5 0 -0.35 -0.736 0\n"          // 6
         "HelmertAccuracy=3\n";
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> steps;  // the numbered lines, without their numbers
    const char* total;
  };
  const Case cases[] = {
      {"2",
       "1",
       {"Helmert set of Set three to WGS 84: EPSG:15865 Pulkovo 1942 to WGS 84 (16), accuracy 3 m"},
       "accuracy of the path 3 m (root sum of squares of the stated accuracies)"},
      {"2",
       "3",
       {"Helmert set of Set three to WGS 84: EPSG:15865 Pulkovo 1942 to WGS 84 (16), accuracy 3 m",
        "Helmert set of Set four from WGS 84: the row's own numbers, source not stated, accuracy 4 m"},
       "accuracy of the path 5 m (root sum of squares of the stated accuracies)"},
      {"3",
       "4",
       {"Helmert set of Set four to WGS 84: the row's own numbers, source not stated, accuracy 4 m",
        "Helmert set of Set unstated from WGS 84: the row's own numbers, source not stated, accuracy unknown"},
       "accuracy of the path unknown"},
      {"5",
       "1",
       {"No set has no Helmert set: its coordinates taken as WGS 84, accuracy unknown"},
       "accuracy of the path unknown"},
      // The same set on the same ellipsoid there and back leaves the point where it was.
      {"2",
       "6",
       {"Helmert set of Set three to WGS 84: EPSG:15865 Pulkovo 1942 to WGS 84 (16), the same set there and back: "
        "cancels",
        "Helmert set of Set three again from WGS 84: the row's own numbers, source not stated, the same set there "
        "and back: cancels"},
       "accuracy of the path 0 m (root sum of squares of the stated accuracies)"},
      {"1", "1", {}, "accuracy of the path 0 m (root sum of squares of the stated accuracies)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    const CliResult r = RunCli({"--catalogue", catalogue, "convert", "--explain", "--from", c.from, "--to", c.to,
                                "--from-angle", "deg", "--to-angle", "deg"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), c.steps.size() + 2 + (c.steps.empty() ? 1 : 0)) << r.out;
    for (size_t k = 0; k < c.steps.size(); ++k) EXPECT_EQ(lines[k + 1], std::to_string(k + 1) + ". " + c.steps[k]);
    EXPECT_EQ(lines.back(), c.total);
  }
}

// A shift grid row: the grid's own header names its systems, the row its accuracy. Planted: the
// same row without GridAccuracy leaves the path's accuracy unknown.
TEST(ConversionPath, AGridRowNamesItsGridAndItsStatedAccuracy) {
  const std::string beta = "/usr/share/proj/BETA2007.gsb";
  if (!fs::exists(beta)) {
    if (std::getenv("CI")) FAIL() << beta << " is missing (install proj-data)";
    GTEST_SKIP() << beta << " is missing (install proj-data)";
  }
  TempDir dir;
  fs::copy_file(beta, dir.File("BETA2007.gsb"));
  for (const bool stated : {true, false}) {
    SCOPED_TRACE(stated ? "GridAccuracy=0.9" : "no GridAccuracy");
    std::ofstream(dir.File("c.ini"), std::ios::binary)
        << "[WGS 84]\na=6378137\nf=298.257223563\n"
        << "[DHDN BETA2007]\na=6377397.155\nf=299.1528128\nGridName=BETA2007.gsb\n"
        << (stated ? "GridAccuracy=0.9\n" : "");
    const std::vector<std::string> args = {
        "--data-dir", dir.Path(),     "--catalogue", dir.File("c.ini"), "convert", "--from", "2", "--to",
        "1",          "--from-angle", "deg",         "--to-angle",      "deg"};
    std::vector<std::string> explain = args;
    explain.push_back("--explain");
    const CliResult e = RunCli(explain);
    ASSERT_EQ(e.exitCode, 0) << e.err;
    const std::string step = "shift grid of DHDN BETA2007: BETA2007.gsb (DHDN90 to ETRS89), accuracy " +
                             std::string(stated ? "0.9 m" : "unknown");
    const std::string total = stated ? "accuracy of the path 0.9 m" : "accuracy of the path unknown";
    EXPECT_EQ(e.out, "Path from DHDN BETA2007 (row 2) to WGS 84 (row 1):\n1. " + step + "\n" + total +
                         (stated ? " (root sum of squares of the stated accuracies)" : "") + "\n");
    const CliResult r = RunCli(args, "A 52 10 0\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(PathLine(r.err), "Path from DHDN BETA2007 (row 2) to WGS 84 (row 1): " + step + "; " + total);
  }
}

// Orthometric heights through EGM96: the model's stated accuracy comes from its Geoids.ini section
// (EPSG:10084, 1 m); planted in a copy of the program folder, 0.25 m.
TEST(ConversionPath, AGeoidNamesItsStatedAccuracy) {
  const std::string bin = PELORIN_BIN_DIR;
  const std::vector<std::string> sides = {"--from",        "2",    "--from-type", "grid", "--from-zone", "35",
                                          "--from-height", "orth", "--to",        "7",    "--to-type",   "geo",
                                          "--to-angle",    "deg"};
  std::vector<std::string> explain = {"--catalogue", Shipped(), "convert", "--explain"};
  explain.insert(explain.end(), sides.begin(), sides.end());
  const CliResult e = RunCli(explain);
  ASSERT_EQ(e.exitCode, 0) << e.err;
  EXPECT_EQ(e.out,
            "Path from UTM (WGS 84) (row 2) to WGS 84 (row 7):\n"
            "1. inverse transverse Mercator of UTM (WGS 84), zone 35, exact" +
                kSeries +
                "\n"
                "2. geoid EGM96: orthometric heights to ellipsoidal: EPSG:10084 WGS 84 to EGM96 height (1), accuracy "
                "1 m\n"
                "accuracy of the path 1 m (root sum of squares of the stated accuracies)\n");
  std::vector<std::string> run = {"--catalogue", Shipped(), "convert"};
  run.insert(run.end(), sides.begin(), sides.end());
  const CliResult r = RunCli(run, "P 5540944.468 500000 100\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(PathLine(r.err),
            "Path from UTM (WGS 84) (row 2) to WGS 84 (row 7): inverse transverse Mercator of UTM (WGS 84), zone 35, "
            "exact; geoid EGM96: orthometric heights to ellipsoidal: EPSG:10084 WGS 84 to EGM96 height (1), accuracy "
            "1 m; accuracy of the path 1 m");

  TempDir dir;
  fs::copy_file(bin + "/WW15MGH.DAC", dir.File("WW15MGH.DAC"));
  std::string geoids = ReadAll(bin + "/Geoids.ini");
  ASSERT_NE(geoids.find("Accuracy=1"), std::string::npos);
  geoids.replace(geoids.find("Accuracy=1"), 10, "Accuracy=0.25");
  std::ofstream(dir.File("Geoids.ini"), std::ios::binary) << geoids;
  std::vector<std::string> planted = {"--data-dir", dir.Path()};
  planted.insert(planted.end(), explain.begin(), explain.end());
  const CliResult p = RunCli(planted);
  ASSERT_EQ(p.exitCode, 0) << p.err;
  EXPECT_NE(p.out.find("EPSG:10084 WGS 84 to EGM96 height (1), accuracy 0.25 m\n"), std::string::npos) << p.out;
  EXPECT_NE(p.out.find("\naccuracy of the path 0.25 m ("), std::string::npos) << p.out;
}

}  // namespace
}  // namespace pelorin
