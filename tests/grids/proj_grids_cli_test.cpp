// GeoTIFF and GTX grids through pelorin-cli: `grid info` on every format, conversion runs through
// GeoTIFF geoid models and shift grids on one and two threads, and the reasons a refused file gets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/fixture_table.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

std::string ProjFixture(const std::string& name) { return testing::FixturePath("grids/proj/" + name); }

// Runs pick a section by its position, counted from 1, so `--from 5` means [DHDN nested]; a
// section inserted in the middle renumbers those after it and the tests' arguments with them.
// `GridName` gives a file in the data directory, `Geoid` a section of Geoids.ini. Rows 6 and 7
// cross the two kinds on purpose: a geoid file as shift grid and a shift file as geoid.
const char* const kCatalogue = "[WGS 84]\na=6378137\nf=298.257223563\n"                                    // row 1
                               "[WGS 84 crop]\na=6378137\nf=298.257223563\nGeoid=Crop\n"                   // row 2
                               "[WGS 84 crop bicubic]\na=6378137\nf=298.257223563\nGeoid=CropCubic\n"      // row 3
                               "[WGS 84 crop gtx]\na=6378137\nf=298.257223563\nGeoid=CropGtx\n"            // row 4
                               "[DHDN nested]\na=6377397.155\nf=299.1528128\nGridName=shift_nested.tif\n"  // row 5
                               "[Geoid as grid]\na=6378137\nf=298.257223563\nGridName=egm96_crop.tif\n"    // row 6
                               "[Grid as geoid]\na=6378137\nf=298.257223563\nGeoid=Shifts\n"               // row 7
                               "[Damaged geoid]\na=6378137\nf=298.257223563\nGeoid=Damaged\n";             // row 8

// gtest builds a new fixture object for each test, so each one starts with its own `dir_`. That
// directory is both the CLI's data directory and the place where the tests put their inputs and
// outputs.
class ProjGridsCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // copy_file throws when the target already exists, so no name may appear twice in this list.
    for (const char* f : {"egm96_crop.tif", "egm96_crop_int16.tif", "egm96_crop.gtx", "egm96_nested.tif",
                          "beta2007_crop.tif", "shift_nested.tif"})
      fs::copy_file(ProjFixture(f), dir_.File(f));
    std::string damaged;
    {
      std::ifstream in(ProjFixture("egm96_crop.tif"), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      // Keeping the first half of the bytes leaves the start of the TIFF intact. The file is still
      // recognised as a TIFF and fails later as damaged, which is a different message from the
      // "not a TIFF file" that plain text gets.
      damaged = s.str().substr(0, s.str().size() / 2);
    }
    // Each of these streams is a temporary that closes at the end of its statement, so the
    // contents are on disk before a test starts the CLI.
    std::ofstream(dir_.File("damaged.tif"), std::ios::binary) << damaged;
    std::ofstream(dir_.File("c.ini"), std::ios::binary) << kCatalogue;
    // Crop and CropCubic read the same file and differ in interpolation only. Shifts points at a
    // horizontal shift grid, so the file loads as a valid GeoTIFF of the wrong kind for a geoid.
    std::ofstream(dir_.File("Geoids.ini"), std::ios::binary)
        << "[Crop]\nFileName=egm96_crop.tif\n[CropCubic]\nFileName=egm96_crop.tif\nInterpolation=bicubic\n"
           "[CropGtx]\nFileName=egm96_crop.gtx\n[Shifts]\nFileName=beta2007_crop.tif\n"
           "[Damaged]\nFileName=damaged.tif\nFormat=GeoTIFF\n";
  }
  CliResult Cli(std::vector<std::string> args, const std::string& input = "") const {
    // The global options go in front of the subcommand. `args` is a copy, so the caller's vector
    // keeps its contents.
    args.insert(args.begin(), {"--data-dir", dir_.Path(), "--catalogue", dir_.File("c.ini")});
    return RunCli(args, input);
  }
  // The reference rows of one fixture file.
  static std::vector<std::vector<long double>> Reference(const std::string& file) {
    // `cells` holds the text and `rows` the numbers of the same table line, so one index serves
    // both. Column 0 selects the grid file, 1 and 2 are the input latitude and longitude. From
    // column 3 on come the expected results: the geoid height for a geoid, the shifted latitude
    // and longitude for a shift grid.
    const auto table = testing::ReadFixtureTable(ProjFixture("proj_grid_reference.csv"));
    std::vector<std::vector<long double>> rows;
    for (size_t k = 0; k < table.cells.size(); ++k)
      if (table.cells[k][0] == file) rows.push_back(table.rows[k]);
    return rows;
  }
  // Binary mode keeps line ends as written, so comparing two results compares their bytes.
  std::string Result(const std::string& name) const {
    std::ifstream in(dir_.File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TempDir dir_;
};

// Splits converted output into numbers, dropping the point name that starts each line. "P1 50 10
// 0" becomes {50, 10, 0}, so index 0 is latitude, 1 longitude and 2 height. A blank line still
// adds an empty entry, which keeps entry k in step with output line k. std::stod throws on a word
// that doesn't start with a number.
std::vector<std::vector<double>> Fields(const std::string& text) {
  std::vector<std::vector<double>> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream words(line);
    std::string name, word;
    words >> name;
    std::vector<double> v;
    while (words >> word) v.push_back(std::stod(word));
    lines.push_back(v);
  }
  return lines;
}

// Point lines of the reference points, repeated past one block of a threaded run (4096 lines).
std::string PointLines(const std::vector<std::vector<long double>>& rows, int times) {
  std::string s;
  char line[128];
  for (int t = 0; t < times; ++t)
    for (size_t k = 0; k < rows.size(); ++k) {
      // The L in %.9Lf must stay as long as the rows are long double. Numbering restarts at P1 in
      // each repeat, so the first rows.size() lines are one complete set of reference points.
      std::snprintf(line, sizeof line, "P%zu %.9Lf %.9Lf 0\n", k + 1, rows[k][1], rows[k][2]);
      s += line;
    }
  return s;
}

TEST_F(ProjGridsCli, RunsThroughGeoTiffAndGtxModelsWriteTheSameBytesOnOneAndTwoThreads) {
  const auto geoidRows = Reference("egm96_crop.tif");
  // With at least 100 rows and 50 repeats the input has 5000 lines or more, past the 4096 of one
  // block, so the run with two threads really has more than one block to share out.
  ASSERT_GE(geoidRows.size(), 100u);
  const int times = 50;
  std::ofstream(dir_.File("heights.txt"), std::ios::binary) << PointLines(geoidRows, times);
  const std::string converted = std::to_string(geoidRows.size() * times) + " points converted, 0 lines unreadable\n";
  for (const char* row : {"2", "3", "4"}) {
    std::vector<std::string> out;
    for (const char* threads : {"1", "2"}) {
      SCOPED_TRACE(std::string("row ") + row + ", threads " + threads);
      const std::string name = std::string("h") + row + "_" + threads + ".txt";
      const CliResult r = Cli({"convert", dir_.File("heights.txt"), dir_.File(name), "--threads", threads, "--from",
                               "1", "--to", row, "--to-height", "orth", "--from-angle", "deg", "--to-angle", "deg"});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      // The whole remaining text must be the count line, so an additional warning, such as one
      // about a point without geoid height, fails the run too.
      EXPECT_EQ(NotesBesidesPath(r.err), converted);
      out.push_back(Result(name));
    }
    // The ASSERTs above leave the test on failure, so both entries exist here: out[0] from one
    // thread, out[1] from two. This is also what covers the repeated points, since the reference
    // check below reads the first set only.
    EXPECT_EQ(out[0], out[1]) << "row " << row;
    if (std::string(row) == "3") continue;  // bicubic: no PROJ reference (see the GeographicLib test)
    // Ellipsoidal height 0: the orthometric height is -N, printed with 8 decimals.
    const auto lines = Fields(out[0]);
    ASSERT_EQ(lines.size(), geoidRows.size() * times);
    for (size_t k = 0; k < geoidRows.size(); ++k) {
      ASSERT_EQ(lines[k].size(), 3u);
      // Row 4 reads the GTX file but is held to the reference rows of the GeoTIFF, so both formats
      // must give the same heights within 0.1 mm.
      EXPECT_NEAR(lines[k][2], -geoidRows[k][3], 1e-4) << "row " << row << ", point " << k + 1;
    }
  }

  const auto shiftRows = Reference("shift_nested.tif");
  ASSERT_GE(shiftRows.size(), 100u);
  std::ofstream(dir_.File("shifts.txt"), std::ios::binary) << PointLines(shiftRows, times);
  std::vector<std::string> out;
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(std::string("shift grid, threads ") + threads);
    const std::string name = std::string("s_") + threads + ".txt";
    const CliResult r = Cli({"convert", dir_.File("shifts.txt"), dir_.File(name), "--threads", threads, "--from", "5",
                             "--to", "1", "--from-angle", "deg", "--to-angle", "deg"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only points outside the grid are ruled out here; other notes on stderr are accepted.
    EXPECT_EQ(r.err.find("outside"), std::string::npos) << r.err;
    out.push_back(Result(name));
  }
  EXPECT_EQ(out[0], out[1]);
  const auto lines = Fields(out[0]);
  ASSERT_EQ(lines.size(), shiftRows.size() * times);
  for (size_t k = 0; k < shiftRows.size(); ++k) {
    // Rounding to 8 decimals alone can be off by 5e-9 degrees, which leaves 1e-9 for the shift
    // itself.
    EXPECT_NEAR(lines[k][0], shiftRows[k][3], 6e-9) << "point " << k + 1;  // 8 decimals printed
    EXPECT_NEAR(lines[k][1], shiftRows[k][4], 6e-9) << "point " << k + 1;
  }
}

// Lines of `grid info` that must be there, one KEY value each.
void ExpectLines(const CliResult& r, const std::vector<std::string>& lines) {
  // An ASSERT in a helper returns from the helper only, so the calling test goes on with its next
  // file. The newline added to each search text pins the end of the value: "EAST 34" isn't met by
  // "EAST 34.5". The order of the lines isn't checked.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const std::string& line : lines) EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << "\n" << r.out;
}

TEST_F(ProjGridsCli, GridInfoDescribesEveryFormat) {
  // The numbers hang together through nodes, not cells: (56 - 44) / 0.25 + 1 = 49 rows and (34 -
  // 20) / 0.25 + 1 = 57 columns.
  ExpectLines(Cli({"grid", "info", dir_.File("egm96_crop.tif")}), {"KIND geoid",
                                                                   "STORAGE geotiff",
                                                                   "TYPE VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL",
                                                                   "UNITS metre",
                                                                   "INTERPOLATION bilinear",
                                                                   "WRAPS no",
                                                                   "GRIDS 1",
                                                                   "ROWS 49",
                                                                   "COLUMNS 57",
                                                                   "NORTH 56",
                                                                   "SOUTH 44",
                                                                   "WEST 20",
                                                                   "EAST 34",
                                                                   "LAT_STEP 0.25",
                                                                   "LONG_STEP 0.25",
                                                                   "SAMPLE_TYPE Float32",
                                                                   "COMPRESSION deflate",
                                                                   "BLOCKS tiles 16 x 16",
                                                                   "PIXEL_IS point",
                                                                   "NODATA none"});
  // NORTH and WEST equal those of the point-registered file although this one is PIXEL_IS area, so
  // the bounds printed are those of the sample positions, not of the pixel edges.
  ExpectLines(Cli({"grid", "info", dir_.File("egm96_crop_int16.tif")}),
              {"SAMPLE_TYPE Int16", "SCALE 0.001", "OFFSET 0", "NODATA -32768", "PIXEL_IS area",
               "BLOCKS strips of 5 rows", "COMPRESSION LZW", "NORTH 56", "WEST 20"});
  ExpectLines(Cli({"grid", "info", dir_.File("egm96_crop.gtx")}),
              {"STORAGE gtx", "UNITS metre", "NODATA -88.8888", "ROWS 49", "SOUTH 44", "EAST 34"});
  ExpectLines(Cli({"grid", "info", dir_.File("egm96_nested.tif")}),
              {"GRIDS 2", "GRID 2", "NAME EGM96 CROP", "NAME INNER", "PARENT EGM96 CROP", "LAT_STEP 0.125"});
  // A model name instead of a path: FILE shows what Geoids.ini resolved it to inside the data
  // directory.
  ExpectLines(Cli({"grid", "info", "CropCubic"}),
              {"FILE " + dir_.File("egm96_crop.tif"), "MODEL CropCubic", "INTERPOLATION bicubic"});
  // Calls RunCli directly because Cli would add the temporary directory, whose Geoids.ini has no
  // EGM96 section. The grid wraps: 1440 columns of 0.25 degree make the full 360, so the last
  // column is at 359.75 and 0 isn't repeated.
  ExpectLines(RunCli({"--data-dir", PELORIN_BIN_DIR, "grid", "info", "EGM96"}),
              {"MODEL EGM96", "STORAGE 16-bit binary, big-endian", "UNITS centimetre", "WRAPS yes", "ROWS 721",
               "COLUMNS 1440", "NORTH 90", "SOUTH -90", "WEST 0", "EAST 359.75", "INTERPOLATION bilinear"});
  // Bounds and steps are in arc-seconds: N_LAT 189360 is 52.6 degrees, W_LONG 31800 to E_LONG
  // 43200 in steps of 600 gives 20 columns, and a GS_COUNT of 480 then means 24 rows.
  ExpectLines(Cli({"grid", "info", dir_.File("beta2007_crop.tif")}),
              {"FORMAT 1 east-positive", "STORAGE 3 geotiff", "INTERPOLATION bilinear", "TYPE HORIZONTAL_OFFSET",
               "UNITS arc-second", "LONGITUDE_OFFSETS positive west in the file", "NUM_FILE 1", "GS_TYPE SECONDS",
               "SUB_NAME DHDN90", "N_LAT 189360", "W_LONG 31800", "E_LONG 43200", "LAT_INC 360", "LONG_INC 600",
               "GS_COUNT 480", "PLANES contiguous", "COMPRESSION LZW, predictor 3", "BLOCKS strips of 8 rows"});
  ExpectLines(Cli({"grid", "info", dir_.File("shift_nested.tif")}),
              {"NUM_FILE 2", "SUB_FILE 2", "SUB_NAME DHDN90", "SUB_NAME INNER", "PARENT DHDN90", "LAT_INC 180"});
  // This file belongs to a system-wide PROJ installation, so the check is left out on machines
  // without it.
  if (fs::exists("/usr/share/proj/BETA2007.gsb"))
    ExpectLines(Cli({"grid", "info", "/usr/share/proj/BETA2007.gsb"}),
                {"STORAGE 1 binary", "INTERPOLATION bilinear", "NUM_FILE 1"});

  std::ofstream(dir_.File("text.tif"), std::ios::binary) << "not a grid\n";
  struct Refused {
    std::string what, err;
  };
  // An argument may be a path or a model name, and the wording tells which was tried. Some entries
  // stop at an opening bracket because `err` is compared as a prefix.
  for (const Refused& c : std::vector<Refused>{
           {dir_.File("text.tif"),
            "cannot load " + dir_.File("text.tif") + ": code 2 the file is refused: not a TIFF file\n"},
           {dir_.File("damaged.tif"), "cannot load " + dir_.File("damaged.tif") + ": the file is damaged ("},
           {"Damaged", "cannot load geoid Damaged: the file is damaged ("},
           {"NoSuchModel", "cannot load NoSuchModel: no such file, and no such model in Geoids.ini"},
           {dir_.File("none.tif"),
            "cannot load " + dir_.File("none.tif") + ": code 4 the file cannot be opened or read\n"},
       }) {
    SCOPED_TRACE(c.what);
    const CliResult r = Cli({"grid", "info", c.what});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
  }
}

// `grid convert` writes a GeoTIFF shift grid as NTv2 (west-positive .gsb, east-positive .gst) with
// its sub-grids, and the written grids shift as the GeoTIFF does.
TEST_F(ProjGridsCli, GeoTiffShiftGridsConvertToNtv2) {
  // `grid shift` takes bare latitude and longitude, without the point name that `convert` reads
  // first.
  const std::string points = "51.5 10.2\n50.5 9.1\n52.55 11.9\n";
  const CliResult tif = Cli({"grid", "shift", dir_.File("shift_nested.tif")}, points);
  ASSERT_EQ(tif.exitCode, 0) << tif.err;
  for (const char* out : {"nested.gsb", "nested.gst"}) {
    SCOPED_TRACE(out);
    const CliResult c = Cli({"grid", "convert", dir_.File("shift_nested.tif"), dir_.File(out)});
    ASSERT_EQ(c.exitCode, 0) << c.err;
    ExpectLines(Cli({"grid", "info", dir_.File(out)}), {"NUM_FILE 2", "SUB_NAME INNER", "PARENT DHDN90"});
    // Compares printed text, not numbers with a tolerance, so a wrong longitude sign or a lost
    // sub-grid in either format shows up as soon as it changes one printed digit.
    EXPECT_EQ(Cli({"grid", "shift", dir_.File(out)}, points).out, tif.out);
  }
}

// A run names the file it refused and why, once, and refuses the points that need it.
TEST_F(ProjGridsCli, ARefusedFileIsNamedWithItsReason) {
  struct Case {
    std::vector<std::string> sides;
    std::string err;
  };
  // Row 7 is run with orthometric source heights because that is what calls for its geoid. Each
  // expected text has the load failure, then the count, then the number of points that needed the
  // model.
  for (const Case& c : std::vector<Case>{
           {{"--from", "6", "--to", "1"},
            "Grid " + dir_.File("egm96_crop.tif") +
                " not loaded: a grid of another kind (TYPE VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL: geoid heights, "
                "not horizontal shifts)\n0 points converted, 0 lines unreadable\n"
                "2 points need model egm96_crop.tif, which did not load\n"},
           {{"--from", "7", "--from-height", "orth", "--to", "1"},
            "Geoid Shifts not loaded: a grid of another kind (TYPE HORIZONTAL_OFFSET: horizontal shifts, not geoid "
            "heights)\n0 points converted, 0 lines unreadable\n2 points need model Shifts, which did not load\n"},
       }) {
    for (const char* threads : {"1", "2"}) {
      std::vector<std::string> args = {"convert", "--threads", threads, "--from-angle", "deg", "--to-angle", "deg"};
      args.insert(args.end(), c.sides.begin(), c.sides.end());
      // No file names are given, so the points come from stdin and the results go to stdout.
      const CliResult r = Cli(args, "P1 50 10 0\nP2 51 11 0\n");
      EXPECT_EQ(r.exitCode, 1);
      // Two points need the same model, yet its load failure may appear once only, with two
      // threads as with one; the full comparison catches a repeat.
      EXPECT_EQ(NotesBesidesPath(r.err), c.err) << "threads " << threads;
      // Refused points come back exactly as they were read, so the output keeps a line for each
      // input line.
      EXPECT_EQ(r.out, "P1 50 10 0\nP2 51 11 0\n");
    }
  }
  const CliResult damaged = Cli({"geoid", "Damaged"}, "50 25\n");
  EXPECT_EQ(damaged.exitCode, 1);
  // 41 is the length of the literal; change both together.
  EXPECT_EQ(damaged.err.substr(0, 41), "Geoid Damaged not loaded: the file is dam") << damaged.err;
  const CliResult shift = Cli({"grid", "shift", dir_.File("egm96_crop.gtx")}, "50 25\n");
  EXPECT_EQ(shift.exitCode, 1);
  EXPECT_EQ(shift.err, "cannot load " + dir_.File("egm96_crop.gtx") +
                           ": code 2 the file is refused: a grid of another kind (GTX: geoid heights, not horizontal "
                           "shifts)\n");
}

}  // namespace
}  // namespace pelorin
