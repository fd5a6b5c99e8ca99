// What a conversion run says once at its end: points that need a model that did not load (refused),
// points outside a grid or a geoid (unchanged), transverse Mercator points far from the central
// meridian, rows without a Helmert set. Each through the command line on one thread and on two:
// the same result bytes, the same counts, each notice said once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

const std::string kBeta = "/usr/share/proj/BETA2007.gsb";
// NTF to RGF93 over France: 41 to 52 N, 5.5 W to 10 E (grid info).
const std::string kNtf = "/usr/share/proj/ntf_r93.gsb";

// Rows in catalogue order (row numbers in the cases below).
const char* const kCatalogue =
    "[WGS 84]\na=6378137\nf=298.257223563\n"                                                 // row 1
    "[DHDN BETA2007]\na=6377397.155\nf=299.1528128\nGridName=BETA2007.gsb\n"                 // row 2
    "[WGS 84 local geoid]\na=6378137\nf=298.257223563\nGeoid=Local\n"                        // row 3
    "[WGS 84 lost geoid]\na=6378137\nf=298.257223563\nGeoid=Nowhere\n"                       // row 4
    "[WGS 84 lost grid]\na=6378137\nf=298.257223563\nGridName=Missing.gsb\n"                 // row 5
    "[UTM]\na=6378137\nf=298.257223563\nScale=0.9996\nPrimeMeridian=-180\nAddZone=0\n"       // row 6
    "[Krassovsky without set]\na=6378245\nf=298.3\n"                                         // row 7
    "[Krassovsky with set]\na=6378245\nf=298.3\nHelmert=25 -141 -78.5 0 -0.35 -0.736 0\n"    // row 8
    "[NTF]\na=6378249.2\nf=293.4660212936269\nGridName=ntf_r93.gsb\n"                        // row 9
    "[WGS 84 far geoid]\na=6378137\nf=298.257223563\nGeoid=Far\n"                            // row 10
    "[Krassovsky in Ukraine]\na=6378245\nf=298.3\nHelmert=25 -141 -78.5 0 -0.35 -0.736 0\n"  // row 11
    "AreaOfUse=22.15 43.18 40.18 52.38\n"
    "[Krassovsky across 180]\na=6378245\nf=298.3\nHelmert=25 -141 -78.5 0 -0.35 -0.736 0\n"  // row 12
    "AreaOfUse=19.57 35.14 -168.97 81.91\n"
    "[UTM north]\na=6378137\nf=298.257223563\nScale=0.9996\nPrimeMeridian=-180\nAddZone=0\n"  // row 13
    "AreaOfUse=-180 0 180 84\n";

// A folder with the catalogue, BETA2007, ntf_r93 and two 2 x 2 geoids: Local over 50..51 N,
// 10..11 E, and Far over 40..41 N, 10..11 E.
class RunNotices : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& grid : {kBeta, kNtf}) {
      if (fs::exists(grid)) continue;
      if (std::getenv("CI")) FAIL() << grid << " is missing (install proj-data)";
      GTEST_SKIP() << grid << " is missing (install proj-data)";
    }
    fs::copy_file(kBeta, dir_.File("BETA2007.gsb"));
    fs::copy_file(kNtf, dir_.File("ntf_r93.gsb"));
    std::ofstream(dir_.File("c.ini"), std::ios::binary) << kCatalogue;
    const int16_t cm[4] = {100, 200, 300, 400};
    std::ofstream(dir_.File("local.grd"), std::ios::binary).write(reinterpret_cast<const char*>(cm), sizeof cm);
    std::ofstream(dir_.File("far.grd"), std::ios::binary).write(reinterpret_cast<const char*>(cm), sizeof cm);
    std::ofstream(dir_.File("Geoids.ini"), std::ios::binary)
        << "[Local]\nFileName=local.grd\nColCount=2\nRowCount=2\nLatBeg=51\nLongBeg=10\nLatStep=1\nLongStep=1\n"
        << "[Far]\nFileName=far.grd\nColCount=2\nRowCount=2\nLatBeg=41\nLongBeg=10\nLatStep=1\nLongStep=1\n";
  }
  CliResult Cli(std::vector<std::string> args, const std::string& input = "") const {
    args.insert(args.begin(), {"--data-dir", dir_.Path(), "--catalogue", dir_.File("c.ini")});
    return RunCli(args, input);
  }
  TempDir dir_;
};

std::string Repeated(const std::string& lines, int times) {
  std::string s;
  for (int k = 0; k < times; ++k) s += lines;
  return s;
}

// Two lines repeated into more lines than one block of a threaded run holds (4096), so the blocks'
// counts are merged.
constexpr int kRepeats = 3000;

struct TNoticeCase {
  const char* name;
  std::vector<std::string> sides;
  std::string pair;  // two point lines, repeated kRepeats times
  std::string err;   // the whole standard error; "{dir}" stands for the data folder
  int exitCode;
  bool copied = false;  // refused points: the result is the input
};

std::string Beyond(int points, const char* widest) {
  return std::to_string(points) + " points more than 70° from the central meridian of UTM (up to " + widest +
         "°): the transverse Mercator series loses accuracy there (0.1 mm at 71°, 1 mm at 73°, up to 4 mm beyond)\n";
}

std::vector<TNoticeCase> NoticeCases() {
  const std::vector<std::string> geo = {"--from-angle", "deg", "--to-angle", "deg"};
  auto with = [&](std::vector<std::string> a) {
    a.insert(a.end(), geo.begin(), geo.end());
    return a;
  };
  return {
      {"OutsideGrid", with({"--from", "2", "--to", "1"}), "A 52 10 0\nB 40 10 0\n",
       "6000 points converted, 0 lines unreadable\n3000 points outside grid BETA2007.gsb: not shifted\n", 0},
      {"OutsideGeoid", with({"--from", "3", "--from-height", "orth", "--to", "1"}), "A 50.5 10.5 0\nB 40 10 0\n",
       "6000 points converted, 0 lines unreadable\n3000 points outside geoid Local: height unchanged\n", 0},
      // The destination's grid or geoid is named for the destination's points.
      {"OutsideGridOnTheDestination", with({"--from", "1", "--to", "2"}), "A 52 10 0\nB 40 10 0\n",
       "6000 points converted, 0 lines unreadable\n3000 points outside grid BETA2007.gsb: not shifted\n", 0},
      {"OutsideGeoidOnTheDestination", with({"--from", "1", "--to", "3", "--to-height", "orth"}),
       "A 50.5 10.5 0\nB 40 10 0\n",
       "6000 points converted, 0 lines unreadable\n3000 points outside geoid Local: height unchanged\n", 0},
      // A grid on each side: a point in Germany is outside the French grid, one in France outside
      // the German one; each notice names its own grid.
      {"OutsideGridsOnBothSides", with({"--from", "2", "--to", "9"}), "A 53 12 0\nB 46 2 0\n",
       "6000 points converted, 0 lines unreadable\n3000 points outside grid BETA2007.gsb: not shifted\n"
       "3000 points outside grid ntf_r93.gsb: not shifted\n",
       0},
      {"OutsideGeoidsOnBothSides", with({"--from", "3", "--from-height", "orth", "--to", "10", "--to-height", "orth"}),
       "A 50.5 10.5 0\nB 40.5 10.5 0\n",
       "6000 points converted, 0 lines unreadable\n3000 points outside geoid Local: height unchanged\n"
       "3000 points outside geoid Far: height unchanged\n",
       0},
      {"MissingGeoid", with({"--from", "4", "--from-height", "orth", "--to", "1"}), "A 50 30 100\nB 51 31 100\n",
       "Geoid Nowhere not loaded\n0 points converted, 0 lines unreadable\n"
       "6000 points need model Nowhere, which did not load\n",
       1, true},
      // Ellipsoidal heights need no geoid: the points convert.
      {"MissingGeoidNotNeeded", with({"--from", "4", "--to", "1"}), "A 50 30 100\nB 51 31 100\n",
       "Geoid Nowhere not loaded\n6000 points converted, 0 lines unreadable\n", 0},
      {"MissingGrid", with({"--from", "1", "--to", "5"}), "A 50 30 100\nB 51 31 100\n",
       "Grid {dir}/Missing.gsb not loaded\n0 points converted, 0 lines unreadable\n"
       "6000 points need model Missing.gsb, which did not load\n",
       1, true},
      // Zone 31 has its central meridian at 3 E: 75 E is 72 deg from it.
      {"BeyondTheSeriesReachForward",
       {"--from", "1", "--to", "6", "--from-angle", "deg", "--to-type", "grid", "--to-zone", "31"},
       "A 0 75 0\nB 45 74 0\n",
       "6000 points converted, 0 lines unreadable\n" + Beyond(6000, "72.00"),
       0},
      // 0 N 75 E and 1 E (GeographicLib: TransverseMercatorProj -k 0.9996 -l 3 gives eastings
      // 11839117.910 and 111280.651 from the central meridian).
      {"BeyondTheSeriesReachInverse",
       {"--from", "6", "--from-type", "grid", "--from-zone", "31", "--to", "1", "--to-angle", "deg"},
       "A 0 12339117.910 0\nB 0 611280.651 0\n",
       "6000 points converted, 0 lines unreadable\n" + Beyond(3000, "72.00"),
       0},
      {"WithinTheSeriesReach",
       {"--from", "1", "--to", "6", "--from-angle", "deg", "--to-type", "grid", "--to-zone", "31"},
       "A 0 72.99 0\nB 45 -66.99 0\n",
       "6000 points converted, 0 lines unreadable\n",
       0},
      {"NoHelmertSet", with({"--from", "7", "--to", "1"}), "A 50 30 100\nB 51 31 100\n",
       "6000 points converted, 0 lines unreadable\n"
       "Krassovsky without set: no Helmert set: its coordinates are taken as WGS 84 coordinates\n",
       0},
      {"NoHelmertSetOnTheDestination", with({"--from", "1", "--to", "7"}), "A 50 30 100\nB 51 31 100\n",
       "6000 points converted, 0 lines unreadable\n"
       "Krassovsky without set: no Helmert set: its coordinates are taken as WGS 84 coordinates\n",
       0},
      {"HelmertSetGiven", with({"--from", "8", "--to", "1"}), "A 50 30 100\nB 51 31 100\n",
       "6000 points converted, 0 lines unreadable\n", 0},
      // Points outside the area of use of a row are converted and counted, on either side; a row on
      // both sides counts each point once.
      {"OutsideTheAreaOfUse", with({"--from", "11", "--to", "1"}), "A 50 30 100\nB 54 30 100\n",
       "6000 points converted, 0 lines unreadable\n"
       "3000 points outside the area of use of Krassovsky in Ukraine (22.15 43.18 40.18 52.38)\n",
       0},
      {"OutsideTheAreaOfUseOnTheDestination", with({"--from", "1", "--to", "11"}), "A 50 30 100\nB 50 20 100\n",
       "6000 points converted, 0 lines unreadable\n"
       "3000 points outside the area of use of Krassovsky in Ukraine (22.15 43.18 40.18 52.38)\n",
       0},
      {"OutsideTheAreaOfUseOnBothSides", with({"--from", "11", "--to", "12"}), "A 50 30 100\nB 50 15 100\n",
       "6000 points converted, 0 lines unreadable\n"
       "3000 points outside the area of use of Krassovsky in Ukraine (22.15 43.18 40.18 52.38)\n"
       "3000 points outside the area of use of Krassovsky across 180 (19.57 35.14 -168.97 81.91)\n",
       0},
      {"OutsideTheAreaOfUseOfOneRowOnBothSides", with({"--from", "11", "--to", "11"}), "A 50 30 100\nB 50 20 100\n",
       "6000 points converted, 0 lines unreadable\n"
       "3000 points outside the area of use of Krassovsky in Ukraine (22.15 43.18 40.18 52.38)\n",
       0},
      // West of 180 degrees inside a box that crosses it; east of its east edge outside.
      {"AcrossTheAntimeridian", with({"--from", "12", "--to", "1"}), "A 65 179.5 0\nB 65 -168 0\n",
       "6000 points converted, 0 lines unreadable\n"
       "3000 points outside the area of use of Krassovsky across 180 (19.57 35.14 -168.97 81.91)\n",
       0},
      {"InsideTheAreaOfUse", with({"--from", "11", "--to", "1"}), "A 50 30 100\nB 45 25 100\n",
       "6000 points converted, 0 lines unreadable\n", 0},
      // A grid destination: the point is counted on the geodetic point it is projected from.
      {"OutsideTheAreaOfAGrid",
       {"--from", "1", "--to", "13", "--from-angle", "deg", "--to-type", "grid", "--to-zone", "*"},
       "A 10 27 0\nB -10 27 0\n",
       "6000 points converted, 0 lines unreadable\n"
       "3000 points outside the area of use of UTM north (-180 0 180 84)\n",
       0},
      // A row without a set meets no other datum when it is on both sides.
      {"NoHelmertSetOnBothSides",
       {"--from", "7", "--to", "7", "--from-angle", "deg", "--to-type", "grid"},
       "A 50 30 100\nB 51 31 100\n",
       "6000 points converted, 0 lines unreadable\n",
       0},
  };
}

TEST_F(RunNotices, EachNoticeIsSaidOnceWithTheCountsOfTheWholeRun) {
  for (const TNoticeCase& c : NoticeCases()) {
    SCOPED_TRACE(c.name);
    std::string expectedErr = c.err;
    for (size_t at = expectedErr.find("{dir}"); at != std::string::npos; at = expectedErr.find("{dir}"))
      expectedErr.replace(at, 5, dir_.Path());
    const std::string input = Repeated(c.pair, kRepeats);
    std::vector<CliResult> runs;
    for (const char* threads : {"1", "2"}) {
      std::vector<std::string> args = {"convert", "--threads", threads};
      args.insert(args.end(), c.sides.begin(), c.sides.end());
      runs.push_back(Cli(args, input));
      const CliResult& r = runs.back();
      EXPECT_EQ(r.exitCode, c.exitCode) << "threads " << threads << "\n" << r.err;
      EXPECT_EQ(NotesBesidesPath(r.err), expectedErr) << "threads " << threads;
      if (c.copied) {
        EXPECT_EQ(r.out, input) << "threads " << threads;
      }
    }
    EXPECT_EQ(runs[0].out, runs[1].out);
  }
}

// The reproduction: an orthometric height through a geoid that did not load is not 100.000.
TEST_F(RunNotices, APointThatNeedsAMissingGeoidIsCopiedNotConverted) {
  const CliResult r =
      Cli({"convert", "--from", "4", "--from-height", "orth", "--to", "1", "--from-angle", "deg", "--to-angle", "deg"},
          "P 50.45 30.52 100\n; comment\nQ 50.45 30.52\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "P 50.45 30.52 100\nQ 50.45 30.52\n");
}

TEST_F(RunNotices, GridShiftAndGeoidCommandsCountOutsidePoints) {
  const std::string beta = dir_.File("BETA2007.gsb");
  for (const bool inverse : {false, true}) {
    std::vector<std::string> args = {"grid", "shift", beta};
    if (inverse) args.push_back("--inverse");
    const CliResult shift = Cli(args, "52 10\n40 10\n41 11\n");
    EXPECT_EQ(shift.exitCode, 0) << shift.err;
    EXPECT_EQ(shift.out.substr(shift.out.find('\n') + 1),
              "40.00000000000 10.00000000000\n41.00000000000 11.00000000000\n");
    EXPECT_EQ(shift.err, "2 points outside grid " + beta + ": not shifted\n") << inverse;
  }
  const CliResult inside = Cli({"grid", "shift", beta}, "52 10\n");
  EXPECT_EQ(inside.err, "");

  const CliResult geoid = Cli({"geoid", "Local"}, "50.5 10.5\n40 10\n");
  EXPECT_EQ(geoid.exitCode, 0) << geoid.err;
  EXPECT_EQ(geoid.out, "2.5000\n0.0000\n");
  EXPECT_EQ(geoid.err, "1 points outside geoid Local: height unchanged\n");
}

}  // namespace
}  // namespace pelorin
