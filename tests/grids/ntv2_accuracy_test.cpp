// The accuracy a shift grid states for its shift: its latitude and longitude accuracy fields
// interpolated bilinearly at a point, as the shifts are; a grid whose fields are all zero (as
// BETA2007's) states none.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "grids/ntv2.h"
#include "tests/grids/geotiff_writer.h"
#include "tests/grids/ntv2_accuracies.h"
#include "tests/grids/grid_test_support.h"

namespace pelorin {
namespace {

TEST(NTv2Accuracy, TheFieldsInterpolatedAtThePointAsAnIndependentReaderGivesThem) {
  for (const testing::TAccuracyCase& c : testing::kAccuracyCases) {
    SCOPED_TRACE(std::string(c.grid) + " " + std::to_string(c.lat) + " " + std::to_string(c.lon));
    PELORIN_REQUIRE_PROJ_FILE(path, c.grid);
    TGeoGrid g;
    g.SetFileName(path);
    ASSERT_EQ(g.LoadResult(), kGridLoaded);
    EXPECT_TRUE(g.StatesAccuracy());
    TGridCursor cursor;
    T2D acc;
    ASSERT_TRUE(g.AccuracyAt(c.lat * 3600.0L, c.lon * 3600.0L, cursor, acc));
    EXPECT_NEAR(static_cast<double>(acc.X), c.latAcc, 1e-9);
    EXPECT_NEAR(static_cast<double>(acc.Y), c.lonAcc, 1e-9);
  }
}

// BETA2007's fields are all zero: it states no accuracy anywhere. CHENYX06 states 0.001" at every
// node. Outside every sub-grid nothing is stated.
TEST(NTv2Accuracy, AllZeroFieldsStateNoneAndAPointOutsideHasNone) {
  {
    PELORIN_REQUIRE_PROJ_FILE(path, "BETA2007.gsb");
    TGeoGrid g;
    g.SetFileName(path);
    ASSERT_EQ(g.LoadResult(), kGridLoaded);
    EXPECT_FALSE(g.StatesAccuracy());
    TGridCursor cursor;
    T2D acc;
    EXPECT_FALSE(g.AccuracyAt(52 * 3600.0L, 10 * 3600.0L, cursor, acc));
    EXPECT_EQ(cursor.subFile, 1) << "the point is inside the grid";
  }
  {
    PELORIN_REQUIRE_PROJ_FILE(path, "CHENYX06.gsb");
    TGeoGrid g;
    g.SetFileName(path);
    ASSERT_EQ(g.LoadResult(), kGridLoaded);
    TGridCursor cursor;
    T2D acc;
    ASSERT_TRUE(g.AccuracyAt(46.95 * 3600.0L, 7.44 * 3600.0L, cursor, acc));
    EXPECT_NEAR(static_cast<double>(acc.X), 0.001, 1e-9);
    EXPECT_NEAR(static_cast<double>(acc.Y), 0.001, 1e-9);
    EXPECT_FALSE(g.AccuracyAt(40 * 3600.0L, 7.44 * 3600.0L, cursor, acc));
    EXPECT_EQ(cursor.subFile, 0);
  }
}

// A GeoTIFF shift grid with accuracy bands in arc-seconds states them as an NTv2 grid does; with
// accuracies in metres (which are not angles) it states none. Nodes 0.5° apart from 50° N 10° E;
// the accuracies grow linearly, so the bilinear value is the plane through them.
TEST(NTv2Accuracy, AGeoTiffGridStatesItsAngularAccuracyBands) {
  testing::ScratchDir dir;
  for (const bool metres : {false, true}) {
    SCOPED_TRACE(metres ? "accuracies in metres" : "accuracies in arc-seconds");
    testing::TTestTiff t;
    t.samples = 4;
    for (uint32_t row = 0; row < t.height; ++row)
      for (uint32_t col = 0; col < t.width; ++col) {
        t.values.push_back(1.0);                                // latitude offset
        t.values.push_back(2.0);                                // longitude offset
        t.values.push_back(0.010 + 0.002 * col + 0.004 * row);  // latitude accuracy
        t.values.push_back(0.020 + 0.001 * col + 0.003 * row);  // longitude accuracy
      }
    const std::string unit = metres ? "metre" : "arc-second";
    t.metadata = testing::ShiftMetadata(
        "<Item name=\"DESCRIPTION\" sample=\"2\" role=\"description\">latitude_offset_accuracy</Item>"
        "<Item name=\"DESCRIPTION\" sample=\"3\" role=\"description\">longitude_offset_accuracy</Item>"
        "<Item name=\"UNITTYPE\" sample=\"2\" role=\"unittype\">" +
        unit + "</Item><Item name=\"UNITTYPE\" sample=\"3\" role=\"unittype\">" + unit + "</Item>");
    const std::string path = dir / (metres ? "metres.tif" : "seconds.tif");
    ASSERT_TRUE(testing::WriteTestTiff(path, t));
    TGeoGrid g;
    g.SetFileName(path);
    ASSERT_EQ(g.LoadResult(), kGridLoaded);
    EXPECT_EQ(g.StatesAccuracy(), !metres);
    // 49.7° N 10.8° E: 0.6 rows south of the north row, 1.6 columns east of the west column.
    TGridCursor cursor;
    T2D acc;
    ASSERT_EQ(g.AccuracyAt(49.7L * 3600, 10.8L * 3600, cursor, acc), !metres);
    if (metres) continue;
    EXPECT_NEAR(static_cast<double>(acc.X), 0.010 + 0.002 * 1.6 + 0.004 * 0.6, 1e-7);
    EXPECT_NEAR(static_cast<double>(acc.Y), 0.020 + 0.001 * 1.6 + 0.003 * 0.6, 1e-7);
  }
}

}  // namespace
}  // namespace pelorin
