// PROJ's grid formats: GeoTIFF geoids and shift grids and GTX geoids, against PROJ's own answers on
// the same files (tests/data/grids/proj, made by tests/reference/make_proj_grid_fixtures.py), and
// the files they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "geotiff_writer.h"
#include "grid_test_support.h"
#include "grids/geoid.h"
#include "grids/geotiff_grid.h"
#include "grids/gtx_grid.h"
#include "grids/ntv2.h"
#include "tests/common/fixture_table.h"

namespace pelorin {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

std::string ProjFixture(const std::string& name) { return testing::FixturePath("grids/proj/" + name); }

// The storage kind is set before the file name because SetFileName does the load, and the tests
// read its outcome straight after it. The object comes back even when the load is refused. Callers
// tell the two apart by FileName(), which stays empty after a refusal, and then read Error() and
// LoadRefusal().
std::unique_ptr<TGeoid> LoadGeoid(const std::string& path, int storage) {
  auto g = std::make_unique<TGeoid>();
  g->SetGeoidType(gtOther);
  g->SetGeoidHDataType(storage);
  g->SetFileName(path);
  return g;
}

// The extension alone decides, and the match is case-sensitive: a name that does not end in ".gtx"
// counts as GeoTIFF. A test that writes its own copy of a file must therefore keep the extension.
int StorageOf(const std::string& file) { return file.ends_with(".gtx") ? ghdGtx : ghdGeoTiff; }

// Takes latitude first and in degrees, while the point handed to UndulationAt has longitude first
// and in radians. The cursor is new for each call, so no answer can depend on an earlier lookup.
// Returns false where the grid has no answer.
bool NAt(const TGeoid& g, Extended latDeg, Extended lonDeg, Extended& n) {
  TGeoidCursor cursor;
  return g.UndulationAt({DegToRad(lonDeg), DegToRad(latDeg), 0}, cursor, n);
}

// The geoid heights and the shifts, both ways, that PROJ's cct gives on the same files: 0.1 mm
// and 1e-9 degree (the reader keeps the file's floats, so the two agree far closer).
TEST(ProjGrids, HeightsAndShiftsEqualProjsOnTheSameFiles) {
  // cells holds the text of a row and rows its numbers, under the same index k. Columns 0 to 2 are
  // the file, latitude and longitude. A geoid row then has the height in column 3; a shift row has
  // the forward latitude and longitude in 3 and 4 and the backward pair in 5 and 6.
  const auto table = testing::ReadFixtureTable(ProjFixture("proj_grid_reference.csv"));
  ASSERT_TRUE(table.ok);
  // Grids are kept per file name, so each file is loaded once however many rows name it.
  std::map<std::string, std::unique_ptr<TGeoid>> geoids;
  std::map<std::string, std::unique_ptr<TGeoGrid>> grids;
  std::map<std::string, int> seen;
  for (size_t k = 0; k < table.cells.size(); ++k) {
    const std::string& file = table.cells[k][0];
    const auto& v = table.rows[k];
    SCOPED_TRACE(file + " " + table.cells[k][1] + " " + table.cells[k][2]);
    ++seen[file];
    // A geoid row has one result, so its fifth column is a dash; a shift row has the forward
    // longitude there. This is what picks the branch, not the file name.
    if (table.cells[k][4] == "-") {
      // operator[] makes a null entry for a file not met before, and the reference lets the next
      // line fill that entry in place.
      auto& g = geoids[file];
      if (!g) g = LoadGeoid(ProjFixture(file), StorageOf(file));
      ASSERT_FALSE(g->FileName().empty()) << RefusalText(g->LoadRefusal());
      Extended n = 0;
      ASSERT_TRUE(NAt(*g, v[1], v[2], n));
      EXPECT_NEAR(n, v[3], 1e-4);
      continue;
    }
    auto& grid = grids[file];
    if (!grid) {
      grid = std::make_unique<TGeoGrid>();
      grid->SetFileName(ProjFixture(file));
    }
    ASSERT_EQ(grid->LoadResult(), kGridLoaded) << RefusalText(grid->LoadRefusal());
    TGridCursor cursor;
    // ShiftAt takes arc-seconds, latitude first, so 50.5 degrees goes in as 181800. The shifted
    // point comes back in radians with longitude in X and latitude in Y.
    const TGridShift s = grid->ShiftAt(v[1] * 3600, v[2] * 3600, cursor);
    // Sub-file 0 means that no grid holds the point. Such a point passes unchanged, so without
    // this check a miss would show up merely as a wrong coordinate.
    ASSERT_NE(s.subFile, 0);
    EXPECT_NEAR(RadToDeg(s.forward.Y), v[3], 1e-9);
    EXPECT_NEAR(RadToDeg(s.forward.X), v[4], 1e-9);
    T2D back;
    // The backward shift starts from the same table point, not from the forward result, so it is
    // held against PROJ's own inverse and not just against a round trip. The result is an
    // enumeration, and kShifted must be seen before back is read.
    ASSERT_EQ(grid->ShiftBackwardAt(v[1] * 3600, v[2] * 3600, cursor, back), TBackwardShift::kShifted);
    EXPECT_NEAR(RadToDeg(back.Y), v[5], 1e-9);
    EXPECT_NEAR(RadToDeg(back.X), v[6], 1e-9);
  }
  // Guards against a reference table that has lost rows: a file missing from it would otherwise
  // pass with nothing compared. seen[file] gives 0 for a name that never came up.
  for (const char* file : {"egm96_crop.tif", "egm96_crop_int16.tif", "egm96_crop.gtx", "egm96_nested.tif",
                           "beta2007_crop.tif", "ntf_r93_crop.tif", "shift_nested.tif"})
    EXPECT_GE(seen[file], 100) << file;
}

// The same nodes through GTX, GeoTIFF and NTv2 give the same values: EGM96's Float32 nodes as a
// GTX file and as a GeoTIFF file, BETA2007's as the .gsb of proj-data and as a GeoTIFF crop
// stored positive west.
TEST(ProjGrids, TheSameNodesGiveTheSameValuesInEveryFormat) {
  const auto gtx = LoadGeoid(ProjFixture("egm96_crop.gtx"), ghdGtx);
  const auto tif = LoadGeoid(ProjFixture("egm96_crop.tif"), ghdGeoTiff);
  ASSERT_FALSE(gtx->FileName().empty());
  ASSERT_FALSE(tif->FileName().empty());
  // The loops visit 33 latitudes and 35 longitudes, 1155 points. The count checked below allows at
  // most 254 of them to be skipped at missing nodes, so a GTX reader that answered nowhere could
  // not pass.
  int compared = 0;
  for (Extended lat = 44.01L; lat < 56; lat += 0.37L)
    for (Extended lon = 20.02L; lon < 34; lon += 0.41L) {
      Extended a = 0, b = 0;
      const bool inA = NAt(*gtx, lat, lon, a), inB = NAt(*tif, lat, lon, b);
      if (!inA) continue;  // the GTX crop has the missing nodes
      ASSERT_TRUE(inB);
      // Exact equality is meant: both files hold the same Float32 nodes, so the same interpolation
      // has to give the same bits. A tolerance here would hide a reader that rounds or rescales
      // its nodes.
      EXPECT_EQ(a, b) << lat << " " << lon;
      ++compared;
    }
  EXPECT_GT(compared, 900);

  // The macro supplies beta, the path of a file that is not among the fixtures. It stands after
  // the EGM96 comparison, which needs nothing but fixtures and has run by then.
  PELORIN_REQUIRE_PROJ_FILE(beta, "BETA2007.gsb");
  TGeoGrid gsb, crop;
  gsb.SetFileName(beta);
  crop.SetFileName(ProjFixture("beta2007_crop.tif"));
  ASSERT_EQ(crop.LoadResult(), kGridLoaded) << RefusalText(crop.LoadRefusal());
  // Each grid has its own cursor, because a cursor carries a sub-file number and that number has a
  // meaning only within one grid.
  TGridCursor c1, c2;
  for (Extended lat = 50.31L; lat < 52.6L; lat += 0.077L)
    for (Extended lon = 8.84L; lon < 12; lon += 0.093L) {
      // Mind the axes: shifts holds latitude in X and longitude in Y, whereas forward holds
      // longitude in X and latitude in Y.
      const TGridShift a = gsb.ShiftAt(lat * 3600, lon * 3600, c1), b = crop.ShiftAt(lat * 3600, lon * 3600, c2);
      ASSERT_NE(b.subFile, 0);
      EXPECT_NEAR(a.shifts.X, b.shifts.X, 1e-9) << lat << " " << lon;
      // Longitude shifts: positive west as the .gsb holds them, positive east as a GeoTIFF grid is held.
      EXPECT_NEAR(a.shifts.Y, -b.shifts.Y, 1e-9) << lat << " " << lon;
      // The stored longitude shifts have opposite signs, yet the shifted longitudes must agree.
      // This shows that each grid applies the sign convention it was loaded with.
      EXPECT_NEAR(RadToDeg(a.forward.X), RadToDeg(b.forward.X), 1e-12);
    }
}

// Sub-grids are the file's further images, with their names; a point takes the finest grid that
// holds it (the PROJ answers of the test above cover both grids of each nested file).
TEST(ProjGrids, SubGridsKeepTheirNamesAndShapes) {
  const auto g = LoadGeoid(ProjFixture("egm96_nested.tif"), ghdGeoTiff);
  // Geoid grids are counted from 0, with the outer grid first. The sub-files of a shift grid,
  // further down, are counted from 1, since 0 stands for outside there.
  ASSERT_EQ(g->GridCount(), 2);
  EXPECT_EQ(g->GridShape(0).name, "EGM96 CROP");
  EXPECT_EQ(g->GridShape(1).name, "INNER");
  EXPECT_EQ(g->GridShape(1).parent, "EGM96 CROP");
  // 17 rows at a step of 0.125 degree span 16 x 0.125 = 2 degrees of latitude.
  EXPECT_EQ(g->GridShape(1).rows, 17);
  EXPECT_EQ(g->GridShape(1).cols, 25);
  EXPECT_DOUBLE_EQ(static_cast<double>(g->GridShape(1).latStep), 0.125);
  Extended inner = 0, outer = 0;
  ASSERT_TRUE(NAt(*g, 49.0, 25.5, inner));
  // The crop without the nested image serves as the yardstick for what the outer grid alone would
  // answer.
  const auto crop = LoadGeoid(ProjFixture("egm96_crop.tif"), ghdGeoTiff);
  ASSERT_TRUE(NAt(*crop, 49.0, 25.5, outer));
  EXPECT_NEAR(inner - outer, 0.25, 1e-6);  // the inner grid's nodes carry 0.25 m more
  // This point lies outside the inner grid, so both files interpolate the same outer nodes and the
  // results must be equal to the last bit.
  ASSERT_TRUE(NAt(*g, 45.0, 21.0, inner));
  ASSERT_TRUE(NAt(*crop, 45.0, 21.0, outer));
  EXPECT_EQ(inner, outer);

  TGeoGrid grid;
  grid.SetFileName(ProjFixture("shift_nested.tif"));
  ASSERT_EQ(grid.SubFileCount(), 2);
  EXPECT_EQ(grid.getSubFile(1)->SRec.Sub_Name, "DHDN90");
  // A top-level sub-file has the word NONE as its parent, not an empty string.
  EXPECT_EQ(grid.getSubFile(1)->SRec.Parent, "NONE");
  EXPECT_EQ(grid.getSubFile(2)->SRec.Sub_Name, "INNER");
  EXPECT_EQ(grid.getSubFile(2)->SRec.Parent, "DHDN90");
  EXPECT_EQ(grid.GeoGridFormat(), ggfEastPositive);
  EXPECT_EQ(grid.GeoGridType(), ggtGeoTiff);
  TGridCursor cursor;
  // The sub-file number in the result is the one getSubFile takes: 2 is INNER and 1 is DHDN90. The
  // second point reuses the cursor that has just been in INNER, so it must leave the inner grid
  // again.
  EXPECT_EQ(grid.ShiftAt(51.5 * 3600, 10 * 3600, cursor).subFile, 2);
  EXPECT_EQ(grid.ShiftAt(50.5 * 3600, 10 * 3600, cursor).subFile, 1);
}

// A node the file marks missing (GDAL_NODATA in GeoTIFF, -88.8888 in GTX) makes the cells around
// it outside the grid: N 0 and the lookup says so; the cells beyond answer.
TEST(ProjGrids, AMissingNodeMakesTheCellsAroundItOutside) {
  for (const char* file : {"egm96_crop_int16.tif", "egm96_crop.gtx"}) {
    SCOPED_TRACE(file);
    const auto g = LoadGeoid(ProjFixture(file), StorageOf(file));
    ASSERT_FALSE(g->FileName().empty());
    // Starts at -1 so that the zero checked after a failed lookup must have been written by the
    // lookup itself.
    Extended n = -1;
    // Missing nodes: 50 and 50.25 N, 27 and 27.25 E.
    for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{
             {50.1, 27.1}, {49.8, 26.8}, {50.45, 27.45}, {50.0, 27.0}, {49.76, 27.49}}) {
      // With nodes every 0.25 degree, the four missing ones spoil the block from 49.75 to 50.5 N
      // and 26.75 to 27.5 E. The point 49.8 N, 26.8 E fails through a single corner, the node at
      // 50 N, 27 E.
      EXPECT_FALSE(NAt(*g, lat, lon, n)) << lat << " " << lon;
      EXPECT_EQ(n, 0);
    }
    // These points sit just beyond that block: 26.7 is west of 26.75, 49.7 south of 49.75 and
    // 50.55 north of 50.5. They show that the hole does not spread past the cells that touch a
    // missing node.
    for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{{50.1, 26.7}, {49.7, 27.1}, {50.55, 27.1}}) {
      EXPECT_TRUE(NAt(*g, lat, lon, n)) << lat << " " << lon;
      EXPECT_GT(n, 10);
    }
  }
  // In a shift grid: a point in a cell with a missing node passes unchanged, as outside the grid.
  ScratchDir dir;
  // The writer's default layout is 3 rows by 4 columns, from 50 N, 10 E in steps of half a degree.
  // The fields set here add the second sample and the nodata mark.
  testing::TTestTiff t;
  t.samples = 2;
  t.metadata = testing::ShiftMetadata();
  t.nodata = "-9999";
  // Two samples per node, row by row from the north. The -9999 pair is the eighth node, which is
  // row 1, column 3, at 49.5 N, 11.5 E.
  t.values = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, -9999, -9999, 1, 2, 1, 2, 1, 2, 1, 2};
  ASSERT_TRUE(testing::WriteTestTiff(dir / "holes.tif", t));
  TGeoGrid grid;
  grid.SetFileName(dir / "holes.tif");
  ASSERT_EQ(grid.LoadResult(), kGridLoaded) << RefusalText(grid.LoadRefusal());
  TGridCursor cursor;
  // The cell from 10 to 10.5 E has four good corners, all (1, 2), so the interpolated shift is
  // exactly that pair.
  const TGridShift in = grid.ShiftAt(49.75 * 3600, 10.25 * 3600, cursor);
  EXPECT_EQ(in.subFile, 1);
  EXPECT_NEAR(in.shifts.X, 1, 1e-12);
  EXPECT_NEAR(in.shifts.Y, 2, 1e-12);
  // The cell from 11 to 11.5 E has the missing node as its south-east corner. The cursor still
  // points at sub-file 1 from the lookup before, and it has to fall back to 0 along with the
  // result.
  const TGridShift hole = grid.ShiftAt(49.75 * 3600, 11.25 * 3600, cursor);
  EXPECT_EQ(hole.subFile, 0);
  EXPECT_EQ(cursor.subFile, 0);
  EXPECT_NEAR(RadToDeg(hole.forward.X), 11.25, 1e-12);
  EXPECT_NEAR(RadToDeg(hole.forward.Y), 49.75, 1e-12);
}

// What one file's tags say reaches the nodes: the raster type's half step, the sample types and
// SCALE / OFFSET, the units, positive_value, a south-up image.
TEST(ProjGrids, TagsAreReadAsTheySay) {
  ScratchDir dir;
  // Nodes 50, 49.5, 49 N x 10 ... 11.5 E; value = 100 r + 10 c (+ 1 for the offset).
  auto grid = [](testing::TTestTiff t) {
    t.values.clear();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) t.values.push_back(100 * r + 10 * c);
    return t;
  };
  // The loop below expects the same 3 x 4 grid with its north-west node at 50 N, 10 E from every
  // case. What differs is how the file stores it, so a new case must describe those same nodes.
  struct Case {
    const char* name;
    testing::TTestTiff tiff;
    Extended lat, lon, expected;
  };
  testing::TTestTiff base = grid({});
  base.metadata = testing::GeoidMetadata();
  std::vector<Case> cases;
  // The point 49.5 N, 10.5 E is the node in row 1, column 1, so the value is 100 + 10 = 110 with
  // no interpolation involved.
  cases.push_back({"Float32, PixelIsPoint", base, 49.5, 10.5, 110});
  testing::TTestTiff area = base;
  // The last entry sets the raster type to area, which makes the tie point a cell corner. Half a
  // step inward, 9.75 + 0.25 = 10 and 50.25 - 0.25 = 50, gives the same nodes as in the base case.
  area.geoKeys = {1, 1, 0, 2, 1024, 0, 1, 2, 1025, 0, 1, 1};
  area.tiepoint = {0, 0, 0, 9.75, 50.25, 0};  // the corner of the first cell
  cases.push_back({"PixelIsArea", area, 49.5, 10.5, 110});
  testing::TTestTiff int16 = base;
  int16.bits = 16;
  int16.format = SAMPLEFORMAT_INT;
  int16.metadata = testing::GeoidMetadata(
      "<Item name=\"SCALE\" sample=\"0\" role=\"scale\">0.5</Item><Item name=\"OFFSET\" sample=\"0\" "
      "role=\"offset\">1</Item>");
  // The scale is applied before the offset: 110 x 0.5 + 1 = 56. The other order would give 55.5.
  cases.push_back({"Int16 with scale and offset", int16, 49.5, 10.5, 1 + 0.5 * 110});
  testing::TTestTiff feet = base;
  feet.metadata = "<GDALMetadata><Item name=\"TYPE\">VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL</Item>"
                  "<Item name=\"UNITTYPE\" sample=\"0\" role=\"unittype\">US survey foot</Item></GDALMetadata>";
  // The height has to come back in metres: 110 x 1200 / 3937 is about 33.528. The metadata names
  // no band either, so a file with a single band must load without a description.
  cases.push_back({"US survey feet, no band description", feet, 49.5, 10.5, 110 * 1200.0L / 3937});
  testing::TTestTiff southUp = base;
  // A negative vertical scale makes the rows run north. The node asked for is in the file's first
  // row, with the value 10; a reader that ignored the sign would take the grid's edges from the
  // wrong side. The begin latitude must still be reported as 50.
  southUp.pixelScale = {0.5, -0.5, 0};
  southUp.tiepoint = {0, 0, 0, 10, 49, 0};  // row 0 is the south row
  cases.push_back({"south-up", southUp, 49.0, 10.5, 10});
  testing::TTestTiff tiled = base;
  tiled.tiled = true;
  tiled.compression = COMPRESSION_ADOBE_DEFLATE;
  // The point is the middle of a cell with the corners 120, 130, 220 and 230, whose mean is 175.
  // It therefore needs nodes from two rows and two columns of the unpacked tile.
  cases.push_back({"tiled, deflate", tiled, 49.25, 11.25, 175});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one file name and overwrite it in turn. That works because LoadGeoid builds
    // a new object for each of them.
    ASSERT_TRUE(testing::WriteTestTiff(dir / "g.tif", c.tiff));
    const auto g = LoadGeoid(dir / "g.tif", ghdGeoTiff);
    ASSERT_FALSE(g->FileName().empty()) << RefusalText(g->LoadRefusal());
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->colCount(), 4);
    EXPECT_DOUBLE_EQ(static_cast<double>(g->latitudeBegin()), 50);
    EXPECT_DOUBLE_EQ(static_cast<double>(g->longitudeBegin()), 10);
    Extended n = 0;
    ASSERT_TRUE(NAt(*g, c.lat, c.lon, n));
    EXPECT_NEAR(n, c.expected, 1e-5);  // float nodes
  }

  // Shifts: arc-seconds or degrees, longitude offsets positive west turned positive east; band 0
  // holds the longitude offsets here (1.5), band 1 the latitude offsets (2.5): the descriptions say
  // which band is which.
  struct ShiftCase {
    const char* name;
    const char* unit;
    Extended factor;  // arc-seconds per unit
    bool west;
  };
  for (const ShiftCase& c : std::vector<ShiftCase>{
           {"east", "arc-second", 1, false}, {"west", "arc-second", 1, true}, {"degrees", "degree", 3600, false}}) {
    SCOPED_TRACE(c.name);
    testing::TTestTiff t;
    t.samples = 2;
    // All 12 nodes carry the same pair, so interpolation cannot change the value and just the
    // units, the signs and the band order are tested.
    for (int k = 0; k < 12; ++k) t.values.insert(t.values.end(), {1.5, 2.5});
    // The positive_value item is written for the west case alone; the other two rely on east being
    // the default.
    t.metadata = std::string("<GDALMetadata><Item name=\"TYPE\">HORIZONTAL_OFFSET</Item>") +
                 "<Item name=\"DESCRIPTION\" sample=\"0\" role=\"description\">longitude_offset</Item>"
                 "<Item name=\"DESCRIPTION\" sample=\"1\" role=\"description\">latitude_offset</Item>"
                 "<Item name=\"UNITTYPE\" sample=\"0\" role=\"unittype\">" +
                 c.unit + "</Item><Item name=\"UNITTYPE\" sample=\"1\" role=\"unittype\">" + c.unit + "</Item>" +
                 (c.west ? "<Item name=\"positive_value\" sample=\"0\">west</Item>" : "") + "</GDALMetadata>";
    ASSERT_TRUE(testing::WriteTestTiff(dir / "s.tif", t));
    TGeoGrid g;
    g.SetFileName(dir / "s.tif");
    ASSERT_EQ(g.LoadResult(), kGridLoaded) << RefusalText(g.LoadRefusal());
    TGridCursor cursor;
    const TGridShift s = g.ShiftAt(49.5 * 3600, 10.5 * 3600, cursor);
    // For the degree case this gives 2.5 x 3600 = 9000 and 1.5 x 3600 = 5400 arc-seconds, so
    // latitude 49.5 becomes 52. For the west case the longitude offset turns into -1.5.
    const Extended lat = 2.5 * c.factor, lon = (c.west ? -1.5 : 1.5) * c.factor;
    EXPECT_NEAR(s.shifts.X, lat, 1e-9);
    EXPECT_NEAR(s.shifts.Y, lon, 1e-9);
    EXPECT_NEAR(RadToDeg(s.forward.Y) * 3600, 49.5 * 3600 + lat, 1e-7);
    EXPECT_NEAR(RadToDeg(s.forward.X) * 3600, 10.5 * 3600 + lon, 1e-7);
  }
}

// Damaged, mis-tagged and oversized files are refused with the reason, never read as zeros.
TEST(ProjGrids, FilesThatAreNoUsableGridAreRefusedWithTheReason) {
  ScratchDir dir;
  // A geoid file that would load as it stands. Each case spoils it in one respect, so the reason
  // reported can be traced to that change. The nodes are all 7, not 0, so a lookup that read them
  // by mistake could not pass for a refusal.
  testing::TTestTiff base;
  base.metadata = testing::GeoidMetadata();
  base.values = std::vector<double>(12, 7.0);
  struct Case {
    const char* name;
    // Receives the case's own copy of the base file and edits it in place before it is written.
    std::function<void(testing::TTestTiff&)> change;
    const char* what;
    const char* detail;  // a piece of the refusal's particulars
  };
  const std::vector<Case> cases = {
      {"no TYPE", [](auto& t) { t.metadata = "<GDALMetadata></GDALMetadata>"; }, kRefusedNotProjGrid, "no TYPE"},
      {"no metadata", [](auto& t) { t.metadata.clear(); }, kRefusedNotProjGrid, "no TYPE"},
      {"another TYPE", [](auto& t) { t.metadata = "<GDALMetadata><Item name=\"TYPE\">VELOCITY</Item></GDALMetadata>"; },
       kRefusedOtherKind, "VELOCITY"},
      {"a shift grid", [](auto& t) { t.metadata = testing::ShiftMetadata(); }, kRefusedOtherKind,
       "horizontal shifts, not geoid heights"},
      {"vertical to vertical",
       [](auto& t) {
         t.metadata = "<GDALMetadata><Item name=\"TYPE\">VERTICAL_OFFSET_VERTICAL_TO_VERTICAL</Item></GDALMetadata>";
       },
       kRefusedOtherKind, "VERTICAL_OFFSET_VERTICAL_TO_VERTICAL"},
      {"another band",
       [](auto& t) {
         // The TYPE is right here but the single band is described as something else. A
         // description that is present must match, although a missing one is accepted.
         t.metadata = "<GDALMetadata><Item name=\"TYPE\">VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL</Item><Item "
                      "name=\"DESCRIPTION\" sample=\"0\" role=\"description\">vertical_offset</Item></GDALMetadata>";
       },
       kRefusedNotProjGrid, "geoid_undulation"},
      {"an unknown unit",
       [](auto& t) {
         t.metadata = testing::GeoidMetadata();
         // The replaced text ">metre<" is 7 characters long and must occur in what GeoidMetadata
         // returns. If its wording changes, find gives npos and replace throws.
         t.metadata.replace(t.metadata.find(">metre<"), 7, ">furlong<");
       },
       kRefusedUnit, "furlong"},
      {"metadata cut short", [](auto& t) { t.metadata = "<GDALMetadata><Item name=\"TYPE\">VERT"; }, kRefusedDamaged,
       "GDAL_METADATA"},
      {"no GeoTIFF keys", [](auto& t) { t.geoKeys.clear(); }, kRefusedNotProjGrid, "GTRasterTypeGeoKey"},
      {"a projected grid", [](auto& t) { t.geoKeys = {1, 1, 0, 2, 1024, 0, 1, 1, 1025, 0, 1, 2}; }, kRefusedLayout,
       "projected"},
      {"grads", [](auto& t) { t.geoKeys = {1, 1, 0, 3, 1024, 0, 1, 2, 1025, 0, 1, 2, 2054, 0, 1, 9105}; }, kRefusedUnit,
       "GeogAngularUnitsGeoKey"},
      {"key directory cut short", [](auto& t) { t.geoKeys = {1, 1, 0, 5, 1024, 0, 1, 2}; }, kRefusedDamaged,
       "GeoKeyDirectoryTag"},
      {"no tie point", [](auto& t) { t.tiepoint.clear(); }, kRefusedNotProjGrid, "ModelTiepointTag"},
      {"two tie points", [](auto& t) { t.tiepoint = {0, 0, 0, 10, 50, 0, 3, 2, 0, 11.5, 49, 0}; }, kRefusedLayout,
       "2 tie points"},
      {"no pixel scale", [](auto& t) { t.pixelScale.clear(); }, kRefusedNotProjGrid, "ModelPixelScaleTag"},
      {"zero pixel scale",
       [](auto& t) {
         // One zero step is enough; the vertical step stays valid.
         t.pixelScale = {0, 0.5, 0};
       },
       kRefusedHeader, "pixel scale"},
      {"beyond the pole", [](auto& t) { t.tiepoint = {0, 0, 0, 10, 91, 0}; }, kRefusedHeader, "latitude"},
      {"8-bit samples",
       [](auto& t) {
         t.bits = 8;
         t.format = SAMPLEFORMAT_UINT;
       },
       kRefusedLayout, "8-bit"},
      {"one row",
       [](auto& t) {
         t.height = 1;
         // The values are cut to one row of 4 to match the new height, so that the header and the
         // data agree and the shape alone is at fault.
         t.values.resize(4);
       },
       kRefusedHeader, "2 x 2"},
      {"unreadable SCALE",
       [](auto& t) {
         // An item that is there but is not a number must not be taken as if it were missing, for
         // the heights would then go out unscaled.
         t.metadata = testing::GeoidMetadata("<Item name=\"SCALE\" sample=\"0\" role=\"scale\">x</Item>");
       },
       kRefusedDamaged, "SCALE"},
      {"unreadable nodata", [](auto& t) { t.nodata = "none"; }, kRefusedDamaged, "GDAL_NODATA"},
      {"more nodes than any grid",
       [](auto& t) {
         // At the half-degree step this grid would also run far beyond the pole, and the case
         // still expects the size as the reason. The node count is therefore judged before the
         // extent.
         t.width = t.height = 60000;
         // Writes a single row, which keeps the test file small while its header claims 3.6
         // billion nodes.
         t.rowsWritten = 1;
       },
       kRefusedOversized, "60000 x 60000"},
      {"more nodes than the file holds",
       [](auto& t) {
         t.width = t.height = 4000;
         // The small step keeps 4000 rows within about 4 degrees, from 50 down to 46 N. With the
         // base step the latitudes would leave the globe and could bring a refusal for another
         // reason.
         t.pixelScale = {0.001, 0.001, 0};
         t.rowsWritten = 2;
       },
       kRefusedOversized, "stored bytes"},
      {"compressed, more nodes than the file holds",
       [](auto& t) {
         t.width = t.height = 4000;
         t.pixelScale = {0.001, 0.001, 0};
         t.rowsWritten = 2;
         // Compressed data may rightly be smaller than the nodes it unpacks to, so a plain
         // comparison of sizes is not enough. Two rows out of 4000 must still be recognised as too
         // few.
         t.compression = COMPRESSION_ADOBE_DEFLATE;
       },
       kRefusedOversized, "stored bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that no change carries over to the next.
    testing::TTestTiff t = base;
    c.change(t);
    ASSERT_TRUE(testing::WriteTestTiff(dir / "bad.tif", t));
    const auto g = LoadGeoid(dir / "bad.tif", ghdGeoTiff);
    EXPECT_TRUE(g->FileName().empty());
    EXPECT_EQ(g->Error(), kGeoidRefused);
    EXPECT_EQ(g->LoadRefusal().what, c.what) << RefusalText(g->LoadRefusal());
    EXPECT_NE(g->LoadRefusal().detail.find(c.detail), std::string::npos) << g->LoadRefusal().detail;
    // A refused geoid has to stay harmless to ask: the lookup returns false and sets n to 0,
    // replacing the -1 given here.
    Extended n = -1;
    EXPECT_FALSE(NAt(*g, 49.5, 10.5, n));
    EXPECT_EQ(n, 0);
  }

  // The same file as a shift grid: a geoid grid, and a shift grid without its second band.
  ASSERT_TRUE(testing::WriteTestTiff(dir / "geoid.tif", base));
  // One object takes three files in a row, so each SetFileName must replace the result and the
  // refusal of the file before.
  TGeoGrid grid;
  grid.SetFileName(dir / "geoid.tif");
  EXPECT_EQ(grid.LoadResult(), kGridRefused);
  EXPECT_EQ(grid.LoadRefusal().what, kRefusedOtherKind);
  EXPECT_NE(grid.LoadRefusal().detail.find("geoid heights, not horizontal shifts"), std::string::npos);
  EXPECT_EQ(grid.SubFileCount(), 0);
  // Declares horizontal shifts but keeps the base file's single sample per node, so the offset of
  // one axis is missing.
  testing::TTestTiff oneBand = base;
  oneBand.metadata = "<GDALMetadata><Item name=\"TYPE\">HORIZONTAL_OFFSET</Item></GDALMetadata>";
  ASSERT_TRUE(testing::WriteTestTiff(dir / "one.tif", oneBand));
  grid.SetFileName(dir / "one.tif");
  EXPECT_EQ(grid.LoadResult(), kGridRefused);
  EXPECT_NE(grid.LoadRefusal().detail.find("one band"), std::string::npos) << grid.LoadRefusal().detail;
  // A GTX file is recognised as a grid of another kind and is not reported as unreadable.
  grid.SetFileName(ProjFixture("egm96_crop.gtx"));
  EXPECT_EQ(grid.LoadResult(), kGridRefused);
  EXPECT_EQ(grid.LoadRefusal().what, kRefusedOtherKind);

  // The text contains a valid TYPE value but is no TIFF file, so the refusal must come from the
  // file's structure and not from a search for the words.
  WriteBytes(dir / "text.tif", "TYPE=VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL\n");
  EXPECT_EQ(LoadGeoid(dir / "text.tif", ghdGeoTiff)->LoadRefusal().what, kRefusedNotTiff);
  // A file that does not exist has its own error, distinct from one that was opened and refused.
  EXPECT_EQ(LoadGeoid(dir / "none.tif", ghdGeoTiff)->Error(), kGeoidFileNotFound);
}

// Every file cut short is refused: the GDAL grids cut at a spread of lengths, and a GTX file.
TEST(ProjGrids, TruncatedFilesAreRefused) {
  ScratchDir dir;
  for (const char* file : {"egm96_crop.tif", "egm96_crop_int16.tif", "egm96_nested.tif", "beta2007_crop.tif",
                           "ntf_r93_crop.tif", "shift_nested.tif", "egm96_crop.gtx"}) {
    const std::string bytes = testing::ReadBytes(ProjFixture(file));
    // Above 1000 bytes even the 0.999 cut takes off at least one byte, so no file in the loop
    // below is left whole by rounding.
    ASSERT_GT(bytes.size(), 1000u);
    const bool geoid = std::string(file).starts_with("egm96");
    for (const double part : {0.0005, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99, 0.999}) {
      SCOPED_TRACE(std::string(file) + " cut at " + std::to_string(part));
      // The extension is kept because StorageOf picks the reader by it; a GTX file cut under
      // another name would go to the GeoTIFF reader.
      const std::string cut = dir / (std::string("cut") + (std::string(file).ends_with(".gtx") ? ".gtx" : ".tif"));
      WriteBytes(cut, bytes.substr(0, static_cast<size_t>(static_cast<double>(bytes.size()) * part)));
      if (geoid) {
        const auto g = LoadGeoid(cut, StorageOf(cut));
        EXPECT_TRUE(g->FileName().empty());
        EXPECT_TRUE(g->LoadRefusal().Refused());
      } else {
        TGeoGrid grid;
        grid.SetFileName(cut);
        EXPECT_EQ(grid.LoadResult(), kGridRefused);
        EXPECT_TRUE(grid.LoadRefusal().Refused());
      }
    }
  }
  // Damaged compressed data (deflate's check sum).
  std::string bytes = testing::ReadBytes(ProjFixture("egm96_crop.tif"));
  // Flips bits in 100 bytes near the end and leaves the length alone, so no size check can notice
  // it; the fault shows when the data is unpacked. The subtraction cannot wrap, as the loop above
  // has asserted that this file is over 1000 bytes long.
  for (size_t k = bytes.size() - 400; k < bytes.size() - 300; ++k) bytes[k] = static_cast<char>(bytes[k] ^ 0x5A);
  WriteBytes(dir / "damaged.tif", bytes);
  const auto g = LoadGeoid(dir / "damaged.tif", ghdGeoTiff);
  EXPECT_TRUE(g->FileName().empty());
  EXPECT_EQ(g->LoadRefusal().what, kRefusedDamaged) << RefusalText(g->LoadRefusal());
}

// GTX: rows from the south, a west edge from 0 to 360 taken as -180 to 180, headers that are no grid.
TEST(ProjGrids, GtxHeadersAndRows) {
  ScratchDir dir;
  // Builds a GTX file in memory: four doubles and two 32-bit counts make a 40-byte header, and the
  // float nodes follow. Counts and values are not checked against each other, which the cases with
  // bad headers rely on.
  auto gtx = [](double south, double west, double dlat, double dlon, int32_t rows, int32_t cols,
                const std::vector<float>& values) {
    std::string b;
    // Appends a value's bytes last to first, which gives the big-endian order of the format on a
    // little-endian machine.
    auto be = [&](const void* p, size_t n) {
      const auto* c = static_cast<const unsigned char*>(p);
      for (size_t k = n; k-- > 0;) b += static_cast<char>(c[k]);
    };
    for (double d : {south, west, dlat, dlon}) be(&d, 8);
    be(&rows, 4);
    be(&cols, 4);
    for (float v : values) be(&v, 4);
    return b;
  };
  // 2 rows (49 and 50 N) x 3 columns (200, 201, 202 E): the first row in the file is the south one.
  WriteBytes(dir / "g.gtx", gtx(49, 200, 1, 1, 2, 3, {1, 2, 3, 10, 20, 30}));
  const auto g = LoadGeoid(dir / "g.gtx", ghdGtx);
  ASSERT_FALSE(g->FileName().empty()) << RefusalText(g->LoadRefusal());
  // The west edge is brought into the range from -180 to 180: 200 - 360 = -160.
  EXPECT_DOUBLE_EQ(static_cast<double>(g->longitudeBegin()), -160);
  EXPECT_DOUBLE_EQ(static_cast<double>(g->latitudeBegin()), 50);
  // Nodes are held from the north, so row 0 is the second row of the file and Node(1, 2) is the
  // last value of its first row.
  EXPECT_EQ(g->Node(0, 0), 10);
  EXPECT_EQ(g->Node(1, 2), 3);
  Extended n = 0;
  // -159.5 is 200.5 E, the middle of the cell with the corners 1, 2, 10 and 20, whose mean is
  // 8.25.
  ASSERT_TRUE(NAt(*g, 49.5, -159.5, n));
  EXPECT_NEAR(n, (1 + 2 + 10 + 20) / 4.0, 1e-6);
  ASSERT_TRUE(NAt(*g, 49.5, 200.5, n));  // the same meridian given east of 180
  EXPECT_NEAR(n, (1 + 2 + 10 + 20) / 4.0, 1e-6);

  struct Case {
    const char* name;
    std::string bytes;
    const char* what;
  };
  // 40 bytes of header and 6 nodes of 4 bytes make 64 bytes. The size cases cut or extend this
  // string.
  const std::string good = gtx(49, 200, 1, 1, 2, 3, {1, 2, 3, 10, 20, 30});
  // The size must match exactly, so one byte too many is refused like one too few. Bad header
  // values have to be caught before the size is worked out: 2^30 x 2^30 nodes would wrap to 0 in
  // 32-bit arithmetic. In the last case the second row would lie at 89.5 + 1 = 90.5 N.
  for (const Case& c : std::vector<Case>{
           {"one byte short", good.substr(0, good.size() - 1), kRefusedSize},
           {"one byte more", good + "x", kRefusedSize},
           {"header only", good.substr(0, 40), kRefusedSize},
           {"shorter than the header", good.substr(0, 39), kRefusedSize},
           {"one row", gtx(49, 200, 1, 1, 1, 3, {1, 2, 3}), kRefusedHeader},
           {"negative columns", gtx(49, 200, 1, 1, 2, -3, {}), kRefusedHeader},
           {"huge counts", gtx(49, 200, 1e-6, 1e-6, 1 << 30, 1 << 30, {}), kRefusedHeader},
           {"zero step", gtx(49, 200, 0, 1, 2, 3, {1, 2, 3, 10, 20, 30}), kRefusedHeader},
           {"beyond the pole", gtx(89.5, 200, 1, 1, 2, 3, {1, 2, 3, 10, 20, 30}), kRefusedHeader},
       }) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / "bad.gtx", c.bytes);
    const auto bad = LoadGeoid(dir / "bad.gtx", ghdGtx);
    EXPECT_TRUE(bad->FileName().empty());
    EXPECT_EQ(bad->Error(), kGeoidRefused);
    EXPECT_EQ(bad->LoadRefusal().what, c.what) << RefusalText(bad->LoadRefusal());
  }
}

// The kind a GeoTIFF file declares, without reading its nodes.
TEST(ProjGrids, TheFirstImageTellsTheKind) {
  TGeoTiffGridKind kind;
  TGridRefusal refusal;
  // The return value says which output to read: the kind after true, the refusal after false.
  ASSERT_TRUE(ProbeGeoTiffGridKind(ProjFixture("egm96_crop.tif"), kind, refusal));
  EXPECT_EQ(kind, TGeoTiffGridKind::kGeoid);
  ASSERT_TRUE(ProbeGeoTiffGridKind(ProjFixture("ntf_r93_crop.tif"), kind, refusal));
  EXPECT_EQ(kind, TGeoTiffGridKind::kHorizontalShift);
  EXPECT_FALSE(ProbeGeoTiffGridKind(ProjFixture("egm96_crop.gtx"), kind, refusal));
  EXPECT_EQ(refusal.what, kRefusedNotTiff);
}

}  // namespace
}  // namespace pelorin
