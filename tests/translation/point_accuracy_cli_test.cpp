// Each point's accuracy through pelorin-cli as a user asks for it: convert --accuracy on point lines
// (a field after the numbers, before the remark; a second one for heights through a geoid) and the
// table roles acc and vacc. The horizontal figure is the root sum of squares of the Helmert sets'
// stated accuracies, a shift grid's own accuracy fields at the point (else the row's GridAccuracy)
// and the projections' series; "unknown" where a step states none. The same bytes at one thread
// and at two.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "tests/grids/ntv2_accuracies.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

// Rows in catalogue order (row numbers in the cases below).
const char* const kCatalogue =
    "[WGS 84]\na=6378137\nf=298.257223563\n"                                                        // 1
    "[Set three]\na=6378245\nf=298.3\nHelmert=25 -141 -78.5 0 -0.35 -0.736 0\nHelmertEPSG=15865\n"  // 2
    "HelmertAccuracy=3\n"
    "[Set four]\na=6378249.2\nf=293.4660212936269\nHelmert=-168 -60 320\nHelmertAccuracy=4\n"  // 3
    "[Set unstated]\na=6378388\nf=297\nHelmert=-87 -98 -121\n"                                 // 4
    "[No set]\na=6378245\nf=298.3\n"                                                           // 5
    "[Set three again]\na=6378245\nf=298.3\nHelmert=25 -141 -78.5 0 -0.35 -0.736 0\n"          // 6
    "HelmertAccuracy=3\n"
    "[DHDN stated]\na=6377397.155\nf=299.1528128\nGridName=BETA2007.gsb\nGridAccuracy=0.9\n"  // 7
    "[DHDN]\na=6377397.155\nf=299.1528128\nGridName=BETA2007.gsb\n"                           // 8
    "[NTF]\na=6378249.2\nf=293.4660212936269\nGridName=ntf_r93.gsb\n"                         // 9
    "[UTM]\na=6378137\nf=298.257223563\nScale=0.9996\nPrimeMeridian=-180\nAddZone=0\n"        // 10
    "[Krassovsky in Ukraine]\na=6378245\nf=298.3\nHelmert=25 -141 -78.5 0 -0.35 -0.736 0\n"   // 11
    "HelmertAccuracy=3\nAreaOfUse=22.15 43.18 40.18 52.38\n"
    "[WGS 84 local geoid]\na=6378137\nf=298.257223563\nGeoid=Local\n"  // 12
    "[WGS 84 plain geoid]\na=6378137\nf=298.257223563\nGeoid=Plain\n"  // 13
    "[NZGD49]\na=6378388\nf=297\nGridName=nzgd2kgrid0005.gsb\n";       // 14

const char* const kGrids[] = {"BETA2007.gsb", "ntf_r93.gsb", "nzgd2kgrid0005.gsb"};

// A folder with the catalogue, three grids of proj-data and two 2 x 2 geoids over 50..51 N,
// 10..11 E: Local states its accuracy (0.3 m), Plain none.
class PointAccuracy : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* grid : kGrids) {
      const std::string path = std::string("/usr/share/proj/") + grid;
      if (!fs::exists(path)) {
        if (std::getenv("CI")) FAIL() << path << " is missing (install proj-data)";
        GTEST_SKIP() << path << " is missing (install proj-data)";
      }
      fs::copy_file(path, dir_.File(grid));
    }
    std::ofstream(dir_.File("c.ini"), std::ios::binary) << kCatalogue;
    const int16_t cm[4] = {100, 200, 300, 400};
    std::ofstream(dir_.File("local.grd"), std::ios::binary).write(reinterpret_cast<const char*>(cm), sizeof cm);
    const std::string shape =
        "FileName=local.grd\nColCount=2\nRowCount=2\nLatBeg=51\nLongBeg=10\nLatStep=1\nLongStep=1\n";
    std::ofstream(dir_.File("Geoids.ini"), std::ios::binary) << "[Local]\n"
                                                             << shape << "Accuracy=0.3\n[Plain]\n"
                                                             << shape;
  }
  // The run at one thread and at two: the same output, which is returned.
  CliResult Convert(std::vector<std::string> args, const std::string& input) const {
    args.insert(args.begin(), {"--data-dir", dir_.Path(), "--catalogue", dir_.File("c.ini"), "convert"});
    CliResult first;
    for (const char* threads : {"1", "2"}) {
      std::vector<std::string> run = args;
      run.insert(run.end(), {"--threads", threads});
      const CliResult r = RunCli(run, input);
      if (threads[0] == '1') first = r;
      else EXPECT_EQ(r.out, first.out) << "at two threads";
    }
    return first;
  }
  TempDir dir_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The tab-separated fields of a result line (the two tabs between fields give empty ones, dropped).
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) {
    const size_t from = field.find_first_not_of(' ');
    if (from != std::string::npos) fields.push_back(field.substr(from));
  }
  return fields;
}

const std::vector<std::string> kDegrees = {"--from-angle", "deg", "--to-angle", "deg"};

std::vector<std::string> Sides(const std::string& from, const std::string& to, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--accuracy", "--from", from, "--to", to};
  args.insert(args.end(), kDegrees.begin(), kDegrees.end());
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// On ntf_r93 and nzgd2kgrid0005, whose fields are not zero, a point's accuracy is the grid's two
// fields interpolated at the point (read independently: tests/grids/ntv2_accuracies.h) as lengths
// on the grid's ellipsoid, to the micrometre the field prints (a millionth of an arc-second is 30
// micrometres).
TEST_F(PointAccuracy, OnAGridWithAccuracyFieldsItIsTheFieldsAtThePoint) {
  for (const std::string& grid : {std::string("ntf_r93.gsb"), std::string("nzgd2kgrid0005.gsb")}) {
    SCOPED_TRACE(grid);
    std::string input;
    std::vector<double> expected;
    for (const testing::TAccuracyCase& c : testing::kAccuracyCases) {
      if (c.grid != grid) continue;
      std::ostringstream line;
      line.precision(12);
      line << "P" << expected.size() << " " << c.lat << " " << c.lon << " 0\n";
      input += line.str();
      expected.push_back(c.horizontalMetres);
    }
    const CliResult r = Convert(Sides(grid == "ntf_r93.gsb" ? "9" : "14", "1"), input);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), expected.size()) << r.out;
    for (size_t k = 0; k < lines.size(); ++k) {
      const std::vector<std::string> fields = Fields(lines[k]);
      ASSERT_EQ(fields.size(), 5u) << lines[k];  // name, three numbers, the accuracy
      EXPECT_NEAR(std::stod(fields[4]), expected[k], 1e-6) << lines[k];
      EXPECT_EQ(fields[4].size() - fields[4].find('.') - 1, 6u) << "six decimals: " << lines[k];
    }
  }
}

// The stated accuracies of the rows make the column, as they make the path's accuracy: a planted
// HelmertAccuracy or GridAccuracy moves it, a set there and back cancels, and a step that states
// none (a set without HelmertAccuracy, a row without a set taken as WGS 84, BETA2007 without
// GridAccuracy: its fields are all zero) makes it unknown. The remark stays last.
TEST_F(PointAccuracy, TheStatedAccuraciesOfTheRowsMakeTheColumn) {
  struct Case {
    const char* from;
    const char* to;
    const char* accuracy;
  } const cases[] = {
      {"2", "1", "3.000000"},  // one stated set
      {"2", "3", "5.000000"},  // 3 and 4: the root sum of squares
      {"3", "4", "unknown"},   // the second set states none
      {"5", "1", "unknown"},   // no set: taken as WGS 84
      {"2", "6", "0.000000"},  // one set there and back
      {"1", "1", "0.000000"},  // nothing but the same system
      {"7", "1", "0.900000"},  // BETA2007 with GridAccuracy
      {"8", "1", "unknown"},   // BETA2007 states no accuracy of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    const CliResult r = Convert(Sides(c.from, c.to), "A 52 10 0 FENCE post A\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> fields = Fields(Lines(r.out).at(0));
    ASSERT_EQ(fields.size(), 6u) << r.out;
    EXPECT_EQ(fields[4], c.accuracy);
    EXPECT_EQ(fields[5], "FENCE post A");
    EXPECT_NE(r.out.find(std::string(c.accuracy) + "\tFENCE post A\n"), std::string::npos) << r.out;
  }
  // Without --accuracy the line is as it was.
  std::vector<std::string> plain = Sides("2", "1");
  plain.erase(plain.begin());
  const CliResult r = Convert(plain, "A 52 10 0 FENCE post A\n");
  EXPECT_EQ(Fields(Lines(r.out).at(0)).size(), 5u) << r.out;
}

// The shipped SK-42 row holds EPSG:15865 at 4.5 m; the same catalogue with HelmertAccuracy=2
// planted gives 2.
TEST_F(PointAccuracy, APlantedHelmertAccuracyMovesTheColumn) {
  std::ifstream in(std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini", std::ios::binary);
  std::stringstream shipped;
  shipped << in.rdbuf();
  std::string planted = shipped.str();
  const size_t at = planted.find("HelmertAccuracy=4.5");
  ASSERT_NE(at, std::string::npos);
  planted.replace(at, 19, "HelmertAccuracy=2");
  std::ofstream(dir_.File("planted.ini"), std::ios::binary) << planted;
  const std::vector<std::string> sides = {"convert", "--accuracy", "--from",    "1",    "--from-type", "grid",
                                          "--to",    "2",          "--to-type", "grid", "--to-zone",   "35"};
  for (const auto& [catalogue, accuracy] : {std::pair{std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini", "4.5"},
                                            std::pair{dir_.File("planted.ini"), "2"}}) {
    std::vector<std::string> args = {"--catalogue", catalogue};
    args.insert(args.end(), sides.begin(), sides.end());
    const CliResult r = RunCli(args, "P1 5540944.468 5500000 100\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "P1\t\t  5538605.268\t\t   499873.983\t\t      122.591\t\t     " + std::string(accuracy) +
                         (accuracy[1] == '.' ? "00000" : ".000000") + "\n");
  }
}

// Where a step states nothing at the point the point's figure is unknown, while its neighbours
// keep theirs: outside the grid (not shifted), beyond the transverse Mercator series' reach (70°
// from the central meridian: the run counts it), outside the area of use of a row whose set
// counts.
TEST_F(PointAccuracy, APointWhereAStepStatesNoneIsUnknown) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::vector<std::string> accuracies;
  } const cases[] = {
      {"outside ntf_r93", Sides("9", "1"), "A 48.85 2.35 0\nB 30 2 0\n", {"0.070719", "unknown"}},
      {"beyond the series",
       Sides("1", "10", {"--to-type", "grid", "--to-zone", "35"}),
       "A 50 28 0\nB 50 100 0\n",
       {"0.000000", "unknown"}},
      {"outside the area of use", Sides("11", "1"), "A 50 30 0\nB 50 10 0\n", {"3.000000", "unknown"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliResult r = Convert(c.args, c.input);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), c.accuracies.size()) << r.out;
    for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(Fields(lines[k]).back(), c.accuracies[k]) << lines[k];
  }
}

// Heights through a geoid get a vertical figure of their own, the geoid's stated accuracy (its
// Geoids.ini Accuracy), after the horizontal one and before the remark; unknown for a geoid that
// states none and for a point outside the geoid (its height unchanged).
TEST_F(PointAccuracy, HeightsThroughAGeoidGetTheGeoidsAccuracy) {
  const CliResult stated =
      Convert(Sides("1", "12", {"--to-height", "orth"}), "A 50.5 10.5 100 benchmark 7\nB 30 10.5 100\n");
  ASSERT_EQ(stated.exitCode, 0) << stated.err;
  EXPECT_EQ(stated.out,
            "A\t\t  50.50000000\t\t  10.50000000\t\t  97.50000000\t\t     0.000000\t\t     0.300000\tbenchmark 7\n"
            "B\t\t  30.00000000\t\t  10.50000000\t\t 100.00000000\t\t     0.000000\t\t      unknown\n");
  const CliResult plain = Convert(Sides("1", "13", {"--to-height", "orth"}), "A 50.5 10.5 100\n");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(Fields(Lines(plain.out).at(0)).back(), "unknown");
  // Ellipsoidal heights go through no geoid: one figure only.
  const CliResult ellipsoidal = Convert(Sides("1", "12"), "A 50.5 10.5 100\n");
  EXPECT_EQ(Fields(Lines(ellipsoidal.out).at(0)).size(), 5u) << ellipsoidal.out;
}

// In a table, acc and vacc are columns of the result: put in where the list names them (the input
// has no cell there), the header naming them; --accuracy without them adds acc after the named
// columns (and vacc after it where heights go through a geoid). A row with a decimal comma gets
// one in its accuracy too; a vacc where heights go through no geoid is empty.
TEST_F(PointAccuracy, ATableTakesItsAccuracyInItsAccColumns) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input, output;
  } const cases[] = {
      {"acc between the columns", Sides("7", "1", {"--columns", "name,n,e,acc,z", "--header"}),
       "Name,Lat,Lon,H,Code\nA,52,10,0,fence\nB,30,10,0\n",
       "Name,Lat,Lon,acc,H,Code\nA,51.99862893,9.99878638,0.900000,0.00000000,fence\n"
       "B,30.00000000,10.00000000,unknown,0.00000000\n"},
      {"--accuracy after the named columns", Sides("7", "1", {"--columns", "PNEZD", "--header"}),
       "Name,Lat,Lon,H,Code\nA,52,10,0,fence\n",
       "Name,Lat,Lon,H,acc,Code\nA,51.99862893,9.99878638,0.00000000,0.900000,fence\n"},
      {"--accuracy through a geoid",
       Sides("1", "12", {"--to-height", "orth", "--columns", "name,n,e,z", "--delimiter", "blank"}),
       "A 50.5 10.5 100 x\n", "A 50.50000000 10.50000000 97.50000000 0.000000 0.300000 x\n"},
      {"decimal commas",
       Sides("1", "12", {"--to-height", "orth", "--columns", "name,n,e,z,acc,vacc", "--delimiter", ";"}),
       "A;50,5;10,5;100;x\n", "A;50,50000000;10,50000000;97,50000000;0,000000;0,300000;x\n"},
      {"vacc without a geoid", Sides("1", "1", {"--columns", "name,n,e,z,vacc,acc"}), "A,50.5,10.5,100\n",
       "A,50.50000000,10.50000000,100.00000000,,0.000000\n"},
      {"acc first", Sides("1", "1", {"--columns", "acc,name,n,e"}), "A,50.5,10.5,100\n",
       "0.000000,A,50.50000000,10.50000000,100\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliResult r = Convert(c.args, c.input);
    EXPECT_EQ(r.out, c.output) << r.err;
  }
  std::vector<std::string> twice = Sides("1", "1", {"--columns", "name,n,e,acc,acc"});
  twice.insert(twice.begin(), {"--catalogue", dir_.File("c.ini"), "convert"});
  const CliResult r = RunCli(twice, "A,50.5,10.5,100\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--columns names a column twice"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pelorin
