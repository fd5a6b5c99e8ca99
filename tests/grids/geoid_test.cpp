/*
 * Tests geoid height grids from loading to interpolation, and the tables that share loaded grids
 * by name. Small helpers build a grid as bytes or text lines, the test writes them to a scratch
 * folder, sets the layout on a TGeoid and then calls SetFileName, which loads with the settings
 * made so far. The outcome is read from Error() and FileName(), and heights come back through NAt
 * or a cursor. The made-up grids follow one linear formula, so expected heights can be worked out
 * by hand. The shared-table tests go through an ini file in a scratch program folder instead.
 */
#include "grids/geoid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "grid_test_support.h"
#include "tests/common/fixture_table.h"
#include "grids/shared_tables.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "support/paths.h"
#include "support/user_number_format.h"
#include "support/zip_stream.h"

namespace pelorin {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

// EGM96 as shipped beside the executables, through its Geoids.ini section.
TGeoid& ShippedEgm96() {
  // Static, so the grid is loaded once and shared by the tests that ask for it; a test that
  // altered it would change what later tests see. The load result is kept too, so a failed load is
  // reported again on a later call, not just on the first.
  static TGeoid geoid;
  static bool loaded =
      ConfigureGeoidFromIni(geoid, std::string(PELORIN_BIN_DIR) + "/Geoids.ini", "EGM96", PELORIN_BIN_DIR);
  EXPECT_TRUE(loaded) << "WW15MGH.DAC beside the executables (needs proj-data at build time)";
  return geoid;
}

// N at a point in degrees, through a fresh cursor.
Extended NAt(const TGeoid& g, Extended latDeg, Extended lonDeg) {
  // A new cursor holds no cell from an earlier point, so the answer depends on this point alone.
  TGeoidCursor cursor;
  // Starts at -1 so that an expected 0 proves UndulationAt wrote its output. The return value is
  // dropped here; tests that need it call UndulationAt themselves.
  Extended n = -1;
  g.UndulationAt({DegToRad(lonDeg), DegToRad(latDeg), 0}, cursor, n);
  return n;
}

TEST(Egm96, AgreesWithProjOnTheSameGridAndWithTheFullPrecisionModel) {
  TGeoid& g = ShippedEgm96();
  ASSERT_FALSE(g.FileName().empty());
  const auto table = testing::ReadFixtureTable(testing::FixturePath("grids/egm96_reference.csv"));
  // Without a minimum size, an empty or cut-off table would let the loop below pass without
  // checking anything.
  ASSERT_GT(table.cells.size(), 100u);
  for (const auto& r : table.cells) {
    // Table columns are latitude, longitude, PROJ's height and the full-precision height, the last
    // two checked with different tolerances.
    const Extended n = NAt(g, testing::ToLD(r[0]), testing::ToLD(r[1]));
    // PROJ's bilinear interpolation of the same centimetre grid: 0.1 mm.
    EXPECT_NEAR(n, testing::ToLD(r[2]), 1e-4) << r[0] << " " << r[1];
    // The full-precision GTX grid: within the centimetre rounding of the shipped file.
    EXPECT_NEAR(n, testing::ToLD(r[3]), 6e-3) << r[0] << " " << r[1];
  }
}

TEST(Egm96, EdgeRulesOfTheGlobalGrid) {
  TGeoid& g = ShippedEgm96();
  ASSERT_FALSE(g.FileName().empty());
  EXPECT_TRUE(g.SpansFullCircle());
  // Compares two longitudes a full turn apart; the check after it rules out both being the 0 that
  // a point without a height gives.
  EXPECT_NEAR(NAt(g, 12.3, -10), NAt(g, 12.3, 350), 1e-9);
  EXPECT_NE(NAt(g, 12.3, 350), 0);
  // The columns close round the globe: 360 is column 0 again, and any longitude counts.
  EXPECT_NEAR(NAt(g, 12.3, 360), NAt(g, 12.3, 0), 1e-9);
  // One turn off 361.5 gives 1.5, and two turns added to -361.5 give 358.5, so wrapping has to
  // work in both directions and over more than one turn.
  EXPECT_NEAR(NAt(g, 12.3, 361.5), NAt(g, 12.3, 1.5), 1e-9);
  EXPECT_NEAR(NAt(g, 12.3, -361.5), NAt(g, 12.3, 358.5), 1e-9);
  // The poles use the first and the last row (the last cell).
  EXPECT_NEAR(NAt(g, 90, 30.25), g.Node(0, 121), 1e-6);
  // With nodes 0.25 degree apart, longitude 30.25 is column 30.25 / 0.25 = 121, and the south pole
  // is row 180 / 0.25 = 720, the last of 721.
  EXPECT_NEAR(NAt(g, -90, 30.25), g.Node(720, 121), 1e-6);
  // From 359.75 up to 360 the value runs from column 1439 to column 0.
  const int row = 180;  // latitude 45 exactly
  // Row 180 is (90 - 45) / 0.25, and column 1439 starts at 1439 * 0.25 = 359.75, so this point is
  // exactly a node.
  EXPECT_NEAR(NAt(g, 45, 359.75), g.Node(row, 1439), 1e-6);
  // The fraction of the way through the closing cell: (359.9 - 359.75) / 0.25 = 0.6, so the height
  // is 0.4 of column 1439 plus 0.6 of column 0.
  const Extended t = (359.9L - 1439 * 0.25L) / 0.25L;
  EXPECT_NEAR(NAt(g, 45, 359.9), g.Node(row, 1439) * (1 - t) + g.Node(row, 0) * t, 1e-6);
  EXPECT_NEAR(NAt(g, 45, -0.1), NAt(g, 45, 359.9), 1e-9);
}

TEST(Egm96, GeoidTypeLoadsTheShippedFileFromTheProgramFolder) {
  // The program folder is shared by the whole process, so it is saved here and put back before the
  // first ASSERT, which would otherwise leave the test with the folder still changed.
  const std::string before = ProgramFolder();
  SetupFolders(PELORIN_BIN_DIR, nullptr);
  TGeoid g;
  g.SetGeoidType(gtEGM96);
  SetupFolders(before, nullptr);
  EXPECT_EQ(g.GeoidName(), "EGM96");
  ASSERT_FALSE(g.FileName().empty()) << g.Error();
  // A global grid at 0.25 degree has 360 / 0.25 = 1440 columns, with no repeated 360 column, and
  // 180 / 0.25 + 1 = 721 rows, both poles included.
  EXPECT_EQ(g.colCount(), 1440);
  EXPECT_EQ(g.rowCount(), 721);
  EXPECT_NEAR(NAt(g, 45.5, 30.25), 29.48, 1e-6);  // a node of the centimetre grid
  // Changing the type must drop the grid loaded before: the name changes, no file is held, and the
  // EGM96 height at the same point is gone.
  g.SetGeoidType(gtEGM08);
  EXPECT_EQ(g.GeoidName(), "EGM08");
  EXPECT_TRUE(g.FileName().empty());
  EXPECT_EQ(NAt(g, 45.5, 30.25), 0);  // nothing loaded: N is 0
}

// ---------------------------------------------------------------------------------------------
// Small regional grids: 3 rows (50, 49.5, 49 N) x 4 columns (10 … 11.5 E), steps 0.5 degree.
// Value in centimetres at row r, column c: 100 * (r + 1) + 10 * c.

int CmAt(int r, int c) { return 100 * (r + 1) + 10 * c; }

// Sets the layout of the 3 x 4 grid but leaves the file name to the caller, because SetFileName
// loads at once. A test that wants a different setting has to change it between the two calls.
void Configure(TGeoid& g, int storage, int bytes, int kind = gtOther) {
  if (kind != gtEGM96) g.SetGeoidType(kind);  // a new model is EGM96-kind already
  g.SetGeoidHDataType(storage);
  g.SetDataSize(bytes);
  g.SetcolCount(4);
  g.SetrowCount(3);
  g.SetlatitudeBegin(50);
  g.SetlongitudeBegin(10);
  g.SetlatitudeStep(0.5);
  g.SetlongitudeStep(0.5);
}

// Rows go from north to south and columns from west to east, two bytes a value, 24 bytes in total.
// The first value, 100, is 0x0064: bytes 64 00 in little-endian order and 00 64 in big-endian
// order.
std::string Int16Grid(bool bigEndian) {
  std::string b;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const uint16_t v = static_cast<uint16_t>(CmAt(r, c));
      b += static_cast<char>(bigEndian ? v >> 8 : v & 0xFF);
      b += static_cast<char>(bigEndian ? v & 0xFF : v >> 8);
    }
  return b;
}

TEST(GeoidBinary, ByteOrderFollowsTheModelKind) {
  ScratchDir dir;
  WriteBytes(dir / "le.grd", Int16Grid(false));
  WriteBytes(dir / "be.grd", Int16Grid(true));
  TGeoid little, big;
  // Both models get the same layout and the same numbers; just the kind and the byte order of the
  // file differ, so reading either file in the wrong order would give a different height.
  Configure(little, ghdShort, 2, gtOther);
  little.SetFileName(dir / "le.grd");
  Configure(big, ghdShort, 2, gtEGM96);  // kind 1 reads big-endian
  big.SetFileName(dir / "be.grd");
  ASSERT_FALSE(little.FileName().empty());
  ASSERT_FALSE(big.FileName().empty());
  // Latitude 49.5 is row 1 and longitude 10.5 is column 1, so the value is 100 * 2 + 10 = 210 cm,
  // or 2.10 m. The later point lies in the middle of the first cell: (100 + 110 + 200 + 210) / 4 =
  // 155 cm.
  EXPECT_NEAR(NAt(little, 49.5, 10.5), 2.10, 1e-6);
  EXPECT_NEAR(NAt(big, 49.5, 10.5), 2.10, 1e-6);
  // Bilinear inside a cell: the values are linear in row and column here.
  EXPECT_NEAR(NAt(little, 49.75, 10.25), 1.55, 1e-6);
}

TEST(GeoidBinary, FloatGridInMetres) {
  ScratchDir dir;
  std::string b;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      // Float grids hold metres, so the centimetre formula is divided by 100 and no unit
      // conversion is expected on reading.
      const float v = static_cast<float>(CmAt(r, c)) / 100.0f;
      b.append(reinterpret_cast<const char*>(&v), 4);
    }
  WriteBytes(dir / "f.grd", b);
  TGeoid g;
  Configure(g, ghdSingle, 4);
  g.SetFileName(dir / "f.grd");
  ASSERT_FALSE(g.FileName().empty());
  // The last node of the grid, row 2 and column 3: 330 cm, stored as 3.30. It has no neighbour to
  // the south or east, so it must be reached from the last cell.
  EXPECT_NEAR(NAt(g, 49, 11.5), 3.30, 1e-6);
}

TEST(GeoidBinary, LoadErrorsInTheirOrder) {
  ScratchDir dir;
  WriteBytes(dir / "g.grd", Int16Grid(false));
  WriteBytes(dir / "long.grd", Int16Grid(false) + "x");
  struct Case {
    const char* what;
    std::function<void(TGeoid&)> change;
    const char* file;
    int error;
  };
  // Each case spoils one thing in a grid that would otherwise load. The extra byte makes 25 bytes
  // where 24 are due, and a data size of 4 asks for 3 * 4 * 4 = 48 bytes where the file has 24.
  const Case cases[] = {
      {"missing file", [](TGeoid&) {}, "none.grd", kGeoidFileNotFound},
      {"no columns", [](TGeoid& g) { g.SetcolCount(0); }, "g.grd", kGeoidNoColumns},
      {"no rows", [](TGeoid& g) { g.SetrowCount(-2); }, "g.grd", kGeoidNoRows},
      {"latitude step zero", [](TGeoid& g) { g.SetlatitudeStep(0); }, "g.grd", kGeoidLatitudeStep},
      {"longitude step negative", [](TGeoid& g) { g.SetlongitudeStep(-0.5); }, "g.grd", kGeoidLongitudeStep},
      {"one byte too many", [](TGeoid&) {}, "long.grd", kGeoidWrongSize},
      {"size for floats", [](TGeoid& g) { g.SetDataSize(4); }, "g.grd", kGeoidWrongSize},
  };
  for (const auto& c : cases) {
    TGeoid g;
    Configure(g, ghdShort, 2);
    // The change must come after Configure, which would overwrite it, and before SetFileName,
    // which loads.
    c.change(g);
    g.SetFileName(dir / c.file);
    EXPECT_EQ(g.Error(), c.error) << c.what;
    // A failed load leaves no file name behind, and the model then answers 0 even at a point
    // inside the intended area.
    EXPECT_TRUE(g.FileName().empty()) << c.what;
    EXPECT_EQ(NAt(g, 49.5, 10.5), 0) << c.what;
  }
}

TEST(GeoidInterpolation, RegionalEdgesExtrapolateOneStepOnly) {
  ScratchDir dir;
  WriteBytes(dir / "g.grd", Int16Grid(false));
  TGeoid g;
  Configure(g, ghdShort, 2);
  g.SetFileName(dir / "g.grd");
  ASSERT_FALSE(g.FileName().empty());
  // Less than a step south of the last row: extrapolated from the last cell (linear here).
  EXPECT_NEAR(NAt(g, 48.75, 10), 3.5, 1e-6);
  // Half a step east of the last column: column 3.5 of row 0 gives 100 + 35 = 135 cm. Likewise
  // latitude 48.75 above is row 2.5, giving 350 cm.
  EXPECT_NEAR(NAt(g, 50, 11.75), 1.35, 1e-6);
  // Row (50 - 48.4) / 0.5 = 3.2 is 1.2 steps past the last row, index 2. The two points after it
  // are just 0.2 step out, yet get 0 because the north and west sides have no such margin.
  EXPECT_EQ(NAt(g, 48.4, 10), 0);    // more than a step out
  EXPECT_EQ(NAt(g, 50.1, 10.5), 0);  // north of the first row
  EXPECT_EQ(NAt(g, 49.5, 9.9), 0);   // west of the first column
}

TEST(GeoidInterpolation, AnotherMethodAnswersNoPoint) {
  ScratchDir dir;
  WriteBytes(dir / "g.grd", Int16Grid(false));
  TGeoid g;
  Configure(g, ghdShort, 2);
  g.SetFileName(dir / "g.grd");
  const TLonLat p{DegToRad(10.5L), DegToRad(49.5L), 0};
  // One cursor serves the whole test, so after the first call it already holds the cell of this
  // point. That makes the later refusal a check that the method is tested before the held cell is
  // used.
  TGeoidCursor cursor;
  Extended n = -1;
  ASSERT_TRUE(g.UndulationAt(p, cursor, n));
  EXPECT_NEAR(n, 2.10, 1e-6);
  g.SetInterpolationMode(2);  // neither bilinear (0) nor bicubic (1)
  EXPECT_EQ(g.Error(), kGeoidBadMethod);
  EXPECT_FALSE(g.UndulationAt(p, cursor, n));  // even from the cell its cursor holds
  EXPECT_EQ(n, 0);
  // Going back to a valid method clears the error and the grid answers again without being
  // reloaded.
  g.SetInterpolationMode(0);
  EXPECT_EQ(g.Error(), kGeoidOk);
  EXPECT_TRUE(g.UndulationAt(p, cursor, n));
  EXPECT_NEAR(n, 2.10, 1e-6);
}

TEST(GeoidInterpolation, PointsAreLongitudeFirstInRadians) {
  ScratchDir dir;
  WriteBytes(dir / "g.grd", Int16Grid(false));
  TGeoid g;
  Configure(g, ghdShort, 2);
  g.SetFileName(dir / "g.grd");
  TGeoidCursor cursor;
  Extended n = -1;
  // The third member is 100 here and 0 in the next call; the height found is the node's 2.10 all
  // the same, so it plays no part in the lookup.
  ASSERT_TRUE(g.UndulationAt({DegToRad(10.5L), DegToRad(49.5L), 100}, cursor, n));
  EXPECT_NEAR(n, 2.10, 1e-6);
  ASSERT_TRUE(g.UndulationAt({DegToRad(10.25L), DegToRad(49.75L), 0}, cursor, n));
  EXPECT_NEAR(n, 1.55, 1e-6);
  // Latitude and longitude swapped: far outside the grid, N 0.
  EXPECT_FALSE(g.UndulationAt({DegToRad(49.5L), DegToRad(10.5L), 0}, cursor, n));
  EXPECT_EQ(n, 0);
}

// ---------------------------------------------------------------------------------------------
// Text grids.

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  // The last line gets its CR LF as well, so the files end with a line break.
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::vector<std::string> PointList() {
  std::vector<std::string> L;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      L.push_back(std::to_string(50 - 0.5 * r) + "\t" + std::to_string(10 + 0.5 * c) + "  " +
                  std::to_string(CmAt(r, c)));
  return L;
}

// Loads a text grid with the standard 3 x 4 layout and returns the loading error. Units and title
// lines are set before the file name because loading uses them.
int LoadText(const std::string& path, TGeoid* out = nullptr, int units = ghuCentimetres, int titleSize = 0) {
  TGeoid g;
  Configure(g, ghdText, 2);
  g.SetGeoidHUnits(units);
  g.SetTitleSize(titleSize);
  g.SetFileName(path);
  const int e = g.Error();
  // Ties the two signs of failure together: the file name is empty exactly when there is an error.
  EXPECT_EQ(g.FileName().empty(), e != 0) << path;
  // The error was read beforehand, since g must not be relied on once it has been moved from.
  if (out) *out = std::move(g);
  return e;
}

// A change made to a text grid's lines and the loading error it must give.
struct TTextCase {
  const char* what;
  std::function<void(std::vector<std::string>&)> change;
  int error;
};

// Each case's change made to `base`, written and loaded with `titleSize` title lines; a grid that
// loads gives `metres` at (latDeg, lonDeg).
void ExpectTextCases(const ScratchDir& dir, const std::vector<std::string>& base, const std::vector<TTextCase>& cases,
                     int titleSize, Extended latDeg, Extended lonDeg, Extended metres) {
  for (const auto& c : cases) {
    // A fresh copy for each case, so that one case's change does not carry over into the next.
    std::vector<std::string> L = base;
    c.change(L);
    WriteBytes(dir / "t.txt", Lines(L));
    TGeoid g;
    EXPECT_EQ(LoadText(dir / "t.txt", &g, ghuCentimetres, titleSize), c.error) << c.what;
    // Heights are checked just for cases that should load; for the others the error code is the
    // whole result.
    if (c.error == kGeoidOk) {
      EXPECT_NEAR(NAt(g, latDeg, lonDeg), metres, 1e-6) << c.what;
    }
  }
}

TEST(GeoidText, PointListChecksOnlyItsEnds) {
  ScratchDir dir;
  // Values are placed by line order, not by their coordinates: L[5] claims to be at "1 2" and
  // still supplies the 2.10 expected at 49.5, 10.5. A wrong last line is reported as a step error,
  // since the last node must be at 50 - 2 * 0.5 = 49 and 10 + 3 * 0.5 = 11.5.
  const std::vector<TTextCase> cases = {
      {"as written", [](auto&) {}, kGeoidOk},
      {"middle coordinates wrong", [](auto& L) { L[5] = "1 2 " + std::to_string(CmAt(1, 1)); }, kGeoidOk},
      {"decimal comma", [](auto& L) { L[3] = "50 11,5 130"; }, kGeoidOk},
      {"first latitude", [](auto& L) { L[0] = "50.1 10 100"; }, kGeoidFirstLatitude},
      {"first longitude", [](auto& L) { L[0] = "50 10.1 100"; }, kGeoidFirstLongitude},
      {"last latitude", [](auto& L) { L[11] = "48.9 11.5 330"; }, kGeoidLatitudeStep},
      {"last longitude", [](auto& L) { L[11] = "49 11.6 330"; }, kGeoidLongitudeStep},
      {"a line too many", [](auto& L) { L.push_back("49 11.5 330"); }, kGeoidWrongSize},
      {"four fields", [](auto& L) { L[4] = "49.5 10 200 7"; }, kGeoidTextGrid},
      {"unreadable value", [](auto& L) { L[4] = "49.5 10 abc"; }, kGeoidTextGrid},
  };
  ExpectTextCases(dir, PointList(), cases, 0, 49.5, 10.5, 2.10);
  // Metres when HUnits says so.
  WriteBytes(dir / "p.txt", Lines(PointList()));
  TGeoid metres;
  ASSERT_EQ(LoadText(dir / "p.txt", &metres, ghuMetres), 0);
  // The same file read as metres: 210 stays 210 and is not divided by 100.
  EXPECT_NEAR(NAt(metres, 49.5, 10.5), 210, 1e-4);
}

// Header line: first lon, last lon, first lat, last lat, lon step, lat step; then the rows.
std::vector<std::string> HeaderGrid() {
  std::vector<std::string> L{"10 11.5 50 49 0.5 0.5"};
  for (int r = 0; r < 3; ++r) {
    std::string row;
    for (int c = 0; c < 4; ++c) row += std::to_string(CmAt(r, c)) + " ";
    L.push_back(row);
  }
  return L;
}

TEST(GeoidText, HeaderGridRules) {
  ScratchDir dir;
  // L[0] is the header, so row r is L[r + 1]. The header must agree with the configured layout: 10
  // to 12 by 0.5 would be 5 columns instead of 4, and 50 to 48.5 would be 4 rows instead of 3.
  const std::vector<TTextCase> cases = {
      {"as written", [](auto&) {}, kGeoidOk},
      {"a row over two lines",
       [](auto& L) {
         // A row goes on over line ends until it has its four values, but a single line may not
         // hold more than its row still needs, as the "line runs past its row" case shows.
         L[2] = "200 210";
         L.insert(L.begin() + 3, "\t220  230");
       },
       kGeoidOk},
      {"blank lines and later lines",
       [](auto& L) {
         // A blank line between rows is skipped, and text after the last row is not read as data.
         L.insert(L.begin() + 2, "");
         L.push_back("junk");
       },
       kGeoidOk},
      {"first longitude differs", [](auto& L) { L[0] = "10.5 11.5 50 49 0.5 0.5"; }, kGeoidFirstLongitude},
      {"first latitude differs", [](auto& L) { L[0] = "10 11.5 50.5 49 0.5 0.5"; }, kGeoidFirstLatitude},
      {"longitude step differs", [](auto& L) { L[0] = "10 11.5 50 49 0.25 0.5"; }, kGeoidLongitudeStep},
      {"latitude step differs", [](auto& L) { L[0] = "10 11.5 50 49 0.5 0.25"; }, kGeoidLatitudeStep},
      {"five header fields", [](auto& L) { L[0] = "10 11.5 50 49 0.5"; }, kGeoidTextGrid},
      {"column count differs", [](auto& L) { L[0] = "10 12 50 49 0.5 0.5"; }, kGeoidTextGrid},
      {"row count differs", [](auto& L) { L[0] = "10 11.5 50 48.5 0.5 0.5"; }, kGeoidTextGrid},
      {"last longitude unreadable", [](auto& L) { L[0] = "10 x 50 49 0.5 0.5"; }, kGeoidTextGrid},
      {"line runs past its row", [](auto& L) { L[1] += " 999"; }, kGeoidTextGrid},
      {"unreadable value", [](auto& L) { L[2] = "200 abc 220 230"; }, kGeoidTextGrid},
  };
  // The point is the middle of the last cell, row 1.5 and column 2.5: (220 + 230 + 320 + 330) / 4
  // = 275 cm. It uses row 1, the one split over two lines above.
  ExpectTextCases(dir, HeaderGrid(), cases, 1, 49.25, 11.25, 2.75);
}

TEST(GeoidText, MissingValuesStayZeroAndTitleSizeZeroReadsTheHeaderAsData) {
  ScratchDir dir;
  std::vector<std::string> L = HeaderGrid();
  // Unlike a binary file of the wrong size, a header grid that ends early still loads; the nodes
  // it did not reach read as 0.
  L.resize(2);  // only the first row
  WriteBytes(dir / "h.txt", Lines(L));
  TGeoid g;
  ASSERT_EQ(LoadText(dir / "h.txt", &g, ghuCentimetres, 1), 0);
  EXPECT_NEAR(g.Node(0, 3), 1.30, 1e-6);
  EXPECT_EQ(g.Node(2, 3), 0);
  // With TitleSize 0 the six header numbers are data and overrun a row of four.
  WriteBytes(dir / "h.txt", Lines(HeaderGrid()));
  EXPECT_EQ(LoadText(dir / "h.txt", nullptr, ghuCentimetres, 0), kGeoidTextGrid);
}

TEST(GeoidText, LinesWithManyFieldsAreReadWhole) {
  ScratchDir dir;
  TGeoid g;
  g.SetGeoidType(gtOther);
  g.SetGeoidHDataType(ghdText);
  // Rows of 24 fields check that a line is not cut at some smaller number of fields. Units are
  // left unset, and the values below come out as centimetres.
  g.SetcolCount(24);
  g.SetrowCount(2);
  g.SetlatitudeBegin(1);
  g.SetlongitudeBegin(0);
  g.SetlatitudeStep(1);
  g.SetlongitudeStep(1);
  g.SetTitleSize(1);
  // Longitudes 0 to 23 and latitudes 1 to 0 in steps of 1, matching the 24 columns and 2 rows set
  // above.
  std::vector<std::string> L{"0 23 1 0 1 1"};
  for (int r = 0; r < 2; ++r) {
    std::string row;
    for (int c = 0; c < 24; ++c) row += std::to_string(100 * r + c) + " ";
    L.push_back(row);
  }
  WriteBytes(dir / "wide.txt", Lines(L));
  g.SetFileName(dir / "wide.txt");
  ASSERT_EQ(g.Error(), 0);
  EXPECT_NEAR(g.Node(0, 23), 0.23, 1e-6);
  EXPECT_NEAR(g.Node(1, 20), 1.20, 1e-6);
  // The row text ends in a space, yet splitting gives 24 fields and no empty one at the end.
  EXPECT_EQ(SplitGeoidTextLine(L[1]).size(), 24u);
}

TEST(GeoidText, EmptyFilesAndArchives) {
  ScratchDir dir;
  // An empty file and a .zip that is no archive both end in the same error as malformed text.
  WriteBytes(dir / "empty.txt", "");
  EXPECT_EQ(LoadText(dir / "empty.txt"), kGeoidTextGrid);
  WriteBytes(dir / "broken.zip", "not really an archive");
  EXPECT_EQ(LoadText(dir / "broken.zip"), kGeoidTextGrid);

  // The first member of a ZIP archive is the grid.
  TMemoryStream archive;
  {
    // The inner block destroys the ZIP writer before archive.Bytes() is read, so the bytes saved
    // are those left after it has finished.
    TPKZIPStream zip(&archive);
    ASSERT_TRUE(zip.BeginWriting("grid.txt", 9));
    const std::string text = Lines(PointList());
    zip.Write(text.data(), static_cast<int64_t>(text.size()));
    // A second member that is no grid; loading must not be disturbed by it.
    zip.NewFileInZIP("readme.txt");
    zip.Write("x", 1);
  }
  // The upper-case extension must be recognised as an archive too.
  WriteBytes(dir / "Packed.ZIP", archive.Bytes());
  TGeoid g;
  ASSERT_EQ(LoadText(dir / "Packed.ZIP", &g), 0);
  EXPECT_TRUE(g.ZIPPresent());
  EXPECT_NEAR(NAt(g, 49.5, 10.5), 2.10, 1e-6);
}

// The same grid stored from each corner gives the same undulations.
TEST(GeoidText, HeaderGridsFromEveryCornerAgree) {
  ScratchDir dir;
  // The first and last coordinates go into the header line, while the two flags tell the loop
  // below in which order to write rows and columns to match them.
  struct Corner {
    int corner;
    double latBeg, longBeg, lastLat, lastLong;
    bool southFirst, eastFirst;
  };
  const Corner corners[] = {{gcNorthWest, 50, 10, 49, 11.5, false, false},
                            {gcSouthWest, 49, 10, 50, 11.5, true, false},
                            {gcNorthEast, 50, 11.5, 49, 10, false, true},
                            {gcSouthEast, 49, 11.5, 50, 10, true, true}};
  std::vector<Extended> reference;
  for (const auto& k : corners) {
    // The sign of the step must not decide the corner: within one pass it is the same for the
    // different corners, so the header's first and last coordinates have to tell them apart.
    // North-west runs with positive steps only, which makes seven grids.
    for (double stepSign : {1.0, -1.0}) {
      if (k.corner == gcNorthWest && stepSign < 0) continue;
      std::vector<std::string> L{std::to_string(k.longBeg) + " " + std::to_string(k.lastLong) + " " +
                                 std::to_string(k.latBeg) + " " + std::to_string(k.lastLat) + " " +
                                 std::to_string(0.5 * stepSign) + " " + std::to_string(0.5 * stepSign)};
      for (int rr = 0; rr < 3; ++rr) {
        // Turns the row's place in the file into its row counted from the north, and the columns
        // are turned the same way. A south-east file therefore starts with row 2, column 3, which
        // is 330.
        const int r = k.southFirst ? 2 - rr : rr;
        std::string row;
        for (int cc = 0; cc < 4; ++cc) row += std::to_string(CmAt(r, k.eastFirst ? 3 - cc : cc)) + " ";
        L.push_back(row);
      }
      WriteBytes(dir / "c.txt", Lines(L));
      TGeoid g;
      g.SetGeoidType(gtOther);
      g.SetGeoidHDataType(ghdText);
      g.SetcolCount(4);
      g.SetrowCount(3);
      g.SetTitleSize(1);
      g.SetlatitudeBegin(k.latBeg);
      g.SetlongitudeBegin(k.longBeg);
      g.SetlatitudeStep(0.5 * stepSign);
      g.SetlongitudeStep(0.5 * stepSign);
      g.SetFileName(dir / "c.txt");
      ASSERT_EQ(g.Error(), 0) << "corner " << k.corner << " step sign " << stepSign;
      EXPECT_EQ(g.BeginCorner(), k.corner);
      std::vector<Extended> values;
      // An inner node, a point inside a cell, and the north-west and south-east corner nodes, so a
      // flipped axis would show. The second is row 1.6, column 2.6, or 286 cm.
      for (auto [lat, lon] : std::vector<std::pair<double, double>>{{49.5, 10.5}, {49.2, 11.3}, {50, 10}, {49, 11.5}})
        values.push_back(NAt(g, lat, lon));
      // The first grid, stored from the north-west with positive steps, becomes the standard for
      // the others.
      if (reference.empty()) reference = values;
      for (size_t n = 0; n < values.size(); ++n)
        EXPECT_NEAR(values[n], reference[n], 1e-9) << "corner " << k.corner << " point " << n;
    }
  }
  // Agreement alone could hide an error common to the grids, so one value is tied to the formula.
  EXPECT_NEAR(reference[0], 2.10, 1e-6);
}

// ---------------------------------------------------------------------------------------------
// Shared tables and Geoids.ini.

// "M1" … "M21" (formatted, not concatenated: g++ 12 warns falsely on "M" + string at -O3).
std::string ModelName(int k) {
  char b[16];
  // snprintf cuts at the buffer size and ends the string; even the longest int needs just 13 of
  // the 16 bytes.
  std::snprintf(b, sizeof b, "M%d", k);
  return b;
}

// Fills the scratch program folder with an ini file and the grids it names before each test, so
// that models can be resolved by section name.
class SharedTablesTest : public testing::ScratchProgramFolderTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the files below are written into dir_.
    ScratchProgramFolderTest::SetUp();
    WriteBytes(dir_ / "le.grd", Int16Grid(false));
    // The sections are untidy on purpose: LE.GRD is le.grd on disk, formats and units carry
    // spaces, and "mm" is not a unit the reader knows. [NoFile] has no file name, so it cannot
    // load.
    std::string ini = "[Local]\r\nFileName=LE.GRD\r\nFormat= sshort \r\nColCount=4\r\nRowCount=3\r\n"
                      "LatBeg=50\r\nLongBeg=10\r\nLatStep=0.5\r\nLongStep=0.5\r\nHUnits=mm\r\n"
                      "[NoFile]\r\nFormat=TXT\r\n"
                      "[Text]\r\nFileName=p.txt\r\nFormat= txt\r\nHUnits= M \r\nColCount=4\r\nRowCount=3\r\n"
                      "LatBeg=50\r\nLongBeg=10\r\nLatStep=0.5\r\nLongStep=0.5\r\n";
    WriteBytes(dir_ / "p.txt", Lines(PointList()));
    // One section more than the 20 models the shared table can hold. They give no Format, so they
    // also rely on the default reading le.grd as two-byte integers.
    for (int k = 1; k <= 21; ++k) {
      ini.append("[").append(ModelName(k));
      ini.append("]\r\nFileName=le.grd\r\nColCount=4\r\nRowCount=3\r\nLatBeg=50\r\nLongBeg=10\r\n");
      ini.append("LatStep=0.5\r\nLongStep=0.5\r\n");
    }
    WriteBytes(dir_ / "geoids.ini", ini);  // found whatever its letter case
  }
};

TEST_F(SharedTablesTest, NamesShareOneModelWhateverTheirCase) {
  TGeoid* a = ResolveSharedGeoid("local");
  TGeoid* b = ResolveSharedGeoid("LOCAL");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(SharedGeoidCount(), 1);
  // The entry holds the name in upper case although it was first asked for as "local"; the count
  // of 1 shows that the second spelling took no slot.
  EXPECT_EQ(SharedGeoidEntry(0).geoidName, "LOCAL");
  EXPECT_EQ(a->GeoidType(), gtOther);  // little-endian: only EGM96 is big-endian
  EXPECT_NEAR(NAt(*a, 49.5, 10.5), 2.10, 1e-6);
  EXPECT_TRUE(sink_.shown.empty());
  EXPECT_FALSE(DecimalSeparatorGuardSet());
  EXPECT_EQ(ResolveSharedGeoid(""), nullptr);
}

TEST_F(SharedTablesTest, IniKeysAreTrimmedAndCaseInsensitive) {
  TGeoid* text = ResolveSharedGeoid("text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GeoidHDataType(), ghdText);
  EXPECT_EQ(text->GeoidHUnits(), ghuMetres);
  // The unit " M " is trimmed and read as metres, so the 210 of the file is not divided by 100.
  EXPECT_NEAR(NAt(*text, 49.5, 10.5), 210, 1e-4);
  TGeoid* local = ResolveSharedGeoid("Local");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->GeoidHUnits(), ghuCentimetres);  // "mm" is not "M": centimetres
  EXPECT_EQ(local->DataSize(), 2);
}

TEST_F(SharedTablesTest, ModelThatDoesNotLoadIsReportedOncePerRun) {
  EXPECT_EQ(ResolveSharedGeoid("NoFile"), nullptr);
  EXPECT_EQ(ResolveSharedGeoid("Absent"), nullptr);
  EXPECT_EQ(ResolveSharedGeoid("absent"), nullptr);
  // A model that fails to load takes no slot in the table.
  EXPECT_EQ(SharedGeoidCount(), 0);
  // Three requests but two messages: "absent" is the name already reported, in another case.
  ASSERT_EQ(sink_.shown.size(), 2u);
  EXPECT_EQ(sink_.shown[1], "Geoid Absent not loaded");
}

TEST_F(SharedTablesTest, TwentyFirstModelGetsNothingAndNoMessage) {
  for (int k = 1; k <= 20; ++k) ASSERT_NE(ResolveSharedGeoid(ModelName(k)), nullptr) << k;
  EXPECT_EQ(SharedGeoidCount(), kSharedGeoidCapacity);
  EXPECT_EQ(ResolveSharedGeoid("M21"), nullptr);
  EXPECT_NE(ResolveSharedGeoid("m7"), nullptr);  // known names still resolve
  // A full table is refused silently, unlike a model that fails to load.
  EXPECT_TRUE(sink_.shown.empty());
}

// 4294967300 is 4 cut to 32 bits: a count beyond 32 bits is unreadable (the default 0), never wrapped.
TEST_F(SharedTablesTest, CountsBeyond32BitsAreUnreadable) {
  WriteBytes(dir_ / "h.txt", "10 11.5 50 49 0.5 0.5\n100 110 120 130\n200 210 220 230\n300 310 320 330\n");
  const std::string binary = "FileName=le.grd\nLatBeg=50\nLongBeg=10\nLatStep=0.5\nLongStep=0.5\n";
  const std::string header = "FileName=h.txt\nFormat=TXT\nLatBeg=50\nLongBeg=10\nLatStep=0.5\nLongStep=0.5\n";
  struct Case {
    std::string keys;
    bool loads;
  };
  // The large counts would wrap to values that load: 4294967299 and -4294967293 both become 3, and
  // 4294967297 becomes 1. A reader that cut them to 32 bits would therefore pass the load and fail
  // this test.
  const Case cases[] = {
      {binary + "ColCount=4\nRowCount=3\n", true},
      {binary + "ColCount=4294967300\nRowCount=3\n", false},
      {binary + "ColCount=4\nRowCount=4294967299\n", false},
      {binary + "ColCount=4\nRowCount=-4294967293\n", false},
      {header + "ColCount=4\nRowCount=3\nTitleSize=1\n", true},
      {header + "ColCount=4\nRowCount=3\nTitleSize=4294967297\n", false},
  };
  for (const auto& c : cases) {
    WriteBytes(dir_ / "counts.ini", "[C]\n" + c.keys);
    TGeoid g;
    g.SetGeoidType(gtOther);
    EXPECT_EQ(ConfigureGeoidFromIni(g, dir_ / "counts.ini", "C", dir_.path()), c.loads) << c.keys;
    if (c.loads) {
      EXPECT_NEAR(NAt(g, 49.5, 10.5), 2.10, 1e-6) << c.keys;
    }
  }
}

TEST_F(SharedTablesTest, GridsResolveByFileNameInTheProgramFolder) {
  TGeoGrid source;
  TORec o;
  o.Num_File = 1;
  o.GS_TYPE = "SECONDS ";
  source.SetGridParams(o);
  source.CreateSubFiles();
  TSRec r;
  r.S_Lat = 0;
  r.N_Lat = 3600;
  r.W_Long = 0;
  r.E_Long = 3600;
  // Both spans and increments are 3600, giving two nodes each way and the 4 nodes stated in
  // GS_Count.
  r.Lat_Inc = r.Long_Inc = 3600;
  r.GS_Count = 4;
  source.CreateSubFile(1, r);
  ASSERT_EQ(source.SaveToBinary(dir_ / "UkrGrid.gzu.gsu"), kGridSaved);
  // The letter case differs from the saved name, and the second request differs again but must
  // return the same object.
  TGeoGrid* a = ResolveSharedGrid("ukrgrid.GZU.gsu");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(ResolveSharedGrid("UKRGRID.gzu.GSU"), a);
  EXPECT_EQ(SharedGridCount(), 1);
  EXPECT_EQ(ResolveSharedGrid("missing.gsb"), nullptr);
  ASSERT_EQ(sink_.shown.size(), 1u);
  // For grids the message carries the full path in the program folder, where the one for geoids
  // has just the name.
  EXPECT_EQ(sink_.shown[0], "Grid " + dir_.path() + "/missing.gsb not loaded");
  ReleaseSharedTables();
  EXPECT_EQ(SharedGridCount(), 0);
}

}  // namespace
}  // namespace pelorin
