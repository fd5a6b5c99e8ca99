// The datum object attaches shared geoid models and NTv2 grids by name.
#include <gtest/gtest.h>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "grid_test_support.h"
#include "grids/shared_tables.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "support/paths.h"

namespace pelorin {
namespace {

using testing::WriteBytes;

// Every test starts with the same two models in the scratch folder, a geoid section named Local
// and a grid file Small.gsu, so a name in a row is all that decides what a datum attaches.
class DatumModels : public testing::ScratchProgramFolderTest {
 protected:
  void SetUp() override {
    ScratchProgramFolderTest::SetUp();
    CreateReferenceDatums();
    // A 2 x 2 little-endian 16-bit geoid grid and a one-cell NTv2 grid.
    const int16_t cm[4] = {100, 200, 300, 400};
    // The array goes out in host byte order, so the file is little-endian only on a little-endian
    // machine.
    WriteBytes(dir_ / "local.grd", std::string(reinterpret_cast<const char*>(cm), sizeof cm));
    WriteBytes(dir_ / "Geoids.ini",
               "[Local]\r\nFileName=local.grd\r\nColCount=2\r\nRowCount=2\r\nLatBeg=51\r\nLongBeg=10\r\n"
               "LatStep=1\r\nLongStep=1\r\n");
    TGeoGrid g;
    TORec o;
    o.Num_File = 1;
    // The file count must be set before CreateSubFiles, and the sub-file exists before
    // CreateSubFile fills slot 1.
    g.SetGridParams(o);
    g.CreateSubFiles();
    TSRec r;
    // Limits and steps are in arc seconds: one degree at a 3600 step gives 2 x 2 nodes, hence
    // GS_Count 4.
    r.S_Lat = 50 * 3600;
    r.N_Lat = 51 * 3600;
    r.W_Long = 10 * 3600;
    r.E_Long = 11 * 3600;
    r.Lat_Inc = r.Long_Inc = 3600;
    r.GS_Count = 4;
    g.CreateSubFile(1, r);
    ASSERT_EQ(g.SaveToBinary(dir_ / "Small.gsu"), kGridSaved);
  }
  void TearDown() override {
    // Datum objects are released first, ahead of the base fixture's own teardown.
    ReleaseDatumObjects();
    ScratchProgramFolderTest::TearDown();
  }
  static TEllipsoidParams Row(const std::string& geoid, const std::string& grid) {
    TEllipsoidParams r = BuiltInKrassovskyRow();
    r.GeoidName = geoid;
    r.GridName = grid;
    return r;
  }
};

TEST_F(DatumModels, DatumsShareTheModelsTheyName) {
  TEllipsoid a, b;
  a.SetFromRow(Row("Local", "small.gsu"), 1);
  // Only the letter case differs from a's names, so equal pointers below show that lookup ignores
  // case, while b keeps its own spelling.
  b.SetFromRow(Row("LOCAL", "SMALL.GSU"), 1);
  ASSERT_TRUE(a.GeoidPresent());
  ASSERT_TRUE(a.GridPresent());
  EXPECT_EQ(a.Geoid(), b.Geoid());
  EXPECT_EQ(a.Grid(), b.Grid());
  EXPECT_EQ(b.GeoidName(), "LOCAL");
  EXPECT_EQ(SharedGeoidCount(), 1);
  EXPECT_EQ(SharedGridCount(), 1);
  TGeoidCursor cursor;
  Extended n = 0;
  // The cell's centre weighs the four nodes equally: (100 + 200 + 300 + 400) / 4 = 250 cm, or 2.5
  // m. Longitude comes first in the point.
  EXPECT_TRUE(a.Geoid()->UndulationAt({DegToRad(10.5L), DegToRad(50.5L), 0}, cursor, n));
  EXPECT_NEAR(n, 2.5, 1e-6);
  EXPECT_TRUE(sink_.shown.empty());

  // A row without names detaches both.
  a.SetFromRow(Row("", ""), 1);
  EXPECT_FALSE(a.GeoidPresent());
  EXPECT_FALSE(a.GridPresent());
  EXPECT_EQ(a.Geoid(), nullptr);
  EXPECT_EQ(a.Grid(), nullptr);
}

TEST_F(DatumModels, MissingModelsKeepTheirNamesAndAreReportedOncePerRun) {
  TEllipsoid d;
  d.SetFromRow(Row("Nowhere", "Later.gsu"), 1);
  EXPECT_FALSE(d.GeoidPresent());
  EXPECT_FALSE(d.GridPresent());
  EXPECT_EQ(d.GeoidName(), "Nowhere");
  EXPECT_EQ(d.GridName(), "Later.gsu");
  // Three rows with two missing names each make six failed lookups but two messages, and a change
  // of case does not count as a new name.
  d.SetFromRow(Row("NOWHERE", "later.gsu"), 1);
  TEllipsoid other;
  other.SetFromRow(Row("Nowhere", "Later.gsu"), 1);
  ASSERT_EQ(sink_.shown.size(), 2u);
  EXPECT_EQ(sink_.shown[0], "Geoid Nowhere not loaded");
  EXPECT_EQ(sink_.shown[1], "Grid " + dir_.path() + "/Later.gsu not loaded");
  EXPECT_EQ(SharedGeoidCount(), 0);
  // Every datum still tries again: a grid that has arrived meanwhile is attached.
  WriteBytes(dir_ / "Later.gsu", testing::ReadBytes(dir_ / "Small.gsu"));
  // The geoid name is empty here, so a third message could come only from the grid.
  other.SetFromRow(Row("", "Later.gsu"), 1);
  EXPECT_TRUE(other.GridPresent());
  EXPECT_EQ(sink_.shown.size(), 2u);
  // A new run reports again.
  d.SetFromRow(Row("", ""), 1);
  other.SetFromRow(Row("", ""), 1);
  // Both datums drop their models before the shared tables are emptied. Clearing also forgets
  // which names were reported, so the one missing geoid below brings the count from 2 to 3.
  ClearSharedTables();
  d.SetFromRow(Row("Nowhere", ""), 1);
  EXPECT_EQ(sink_.shown.size(), 3u);
}

TEST_F(DatumModels, TransitDatumHasNoGeoidHeights) {
  TEllipsoidParams transit = Row("Local", "");
  transit.a = 0;  // no usable ellipsoid and no plane correction
  TEllipsoid d;
  d.SetFromRow(transit, 1);
  EXPECT_TRUE(d.Transit());
  EXPECT_FALSE(d.GeoidPresent());
  // The model is attached all the same: a non-null Geoid() does not mean that GeoidPresent() is
  // true.
  EXPECT_NE(d.Geoid(), nullptr);
}

}  // namespace
}  // namespace pelorin
