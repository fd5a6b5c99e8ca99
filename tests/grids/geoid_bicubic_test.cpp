// Bicubic geoid heights: GeographicLib's GeoidEval on the same EGM96 nodes
// (tests/reference/make_egm96_bicubic.py), the fit reproducing a cubic surface, the poles, the
// fallback at a regional grid's edges, and the Geoids.ini key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "grid_test_support.h"
#include "grids/geoid.h"
#include "grids/shared_tables.h"
#include "tests/common/fixture_table.h"

namespace pelorin {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

Extended NAt(const TGeoid& g, Extended latDeg, Extended lonDeg, bool* inside = nullptr) {
  TGeoidCursor cursor;
  Extended n = -1;
  const bool in = g.UndulationAt({DegToRad(lonDeg), DegToRad(latDeg), 0}, cursor, n);
  if (inside) *inside = in;
  return n;
}

// The shipped EGM96 centimetre grid through its Geoids.ini section, with the given method.
const TGeoid& ShippedEgm96(int method) {
  static TGeoid models[2];
  static bool loaded[2] = {};
  TGeoid& g = models[method];
  if (!loaded[method]) {
    loaded[method] = ConfigureGeoidFromIni(g, std::string(PELORIN_BIN_DIR) + "/Geoids.ini", "EGM96", PELORIN_BIN_DIR);
    g.SetInterpolationMode(method);
  }
  EXPECT_TRUE(loaded[method]) << "WW15MGH.DAC beside the executables (needs proj-data at build time)";
  return g;
}

// GeoidEval prints 4 decimals: its cubic and bilinear heights within 0.1 mm (half a unit of its
// last digit and as much again). The same fit with other weights would be up to 0.6 mm off.
TEST(GeoidBicubic, EqualsGeographicLibOnTheSameNodes) {
  const TGeoid& cubic = ShippedEgm96(gimBicubic);
  const TGeoid& linear = ShippedEgm96(gimBilinear);
  ASSERT_FALSE(cubic.FileName().empty());
  const auto table = testing::ReadFixtureTable(testing::FixturePath("grids/egm96_bicubic_reference.csv"));
  ASSERT_TRUE(table.ok);
  ASSERT_GT(table.rows.size(), 400u);
  Extended largestGap = 0;
  for (const auto& r : table.rows) {
    SCOPED_TRACE(std::to_string(static_cast<double>(r[0])) + " " + std::to_string(static_cast<double>(r[1])));
    bool inside = false;
    const Extended n = NAt(cubic, r[0], r[1], &inside);
    ASSERT_TRUE(inside);
    EXPECT_NEAR(n, r[2], 1e-4);
    EXPECT_NEAR(NAt(linear, r[0], r[1]), r[3], 1e-4);
    largestGap = std::max(largestGap, std::fabs(r[2] - r[3]));
  }
  EXPECT_GT(largestGap, 0.05);  // the two methods do differ here: the comparison tells them apart
}

// On a pole every longitude gives the same height; the last column's cell closes on the first
// column, whichever turn the longitude is given in. (The fit is not continuous across cell edges:
// GeoidEval's cubic jumps by a millimetre or so there too.)
TEST(GeoidBicubic, PolesAndTheAntimeridian) {
  const TGeoid& g = ShippedEgm96(gimBicubic);
  ASSERT_FALSE(g.FileName().empty());
  for (const Extended lat : {90.0L, -90.0L}) {
    const Extended first = NAt(g, lat, 0);
    for (const Extended lon : {0.1L, 33.0L, 123.4L, 180.0L, 271.0L, 359.9L, -45.0L})
      EXPECT_NEAR(NAt(g, lat, lon), first, 1e-9) << lat << " " << lon;
  }
  EXPECT_NEAR(NAt(g, 12.3L, 359.9L), NAt(g, 12.3L, -0.1L), 1e-9);
  EXPECT_NEAR(NAt(g, 12.3L, 0.1L), NAt(g, 12.3L, 360.1L), 1e-9);
  EXPECT_NEAR(NAt(g, 12.3L, -10), NAt(g, 12.3L, 350), 1e-9);
  EXPECT_NEAR(NAt(g, -63.1L, 179.9L), NAt(g, -63.1L, -180.1L), 1e-9);
}

// A 7 x 8 float grid whose nodes follow `value(row, col)`, from 50 N and 10 E in 0.5 degree steps.
template <class F>
void LoadFloatGeoid(TGeoid& g, const std::string& path, int method, F value) {
  std::string bytes;
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 8; ++c) {
      const float v = static_cast<float>(value(r, c));
      char b[4];
      std::memcpy(b, &v, 4);
      bytes.append(b, 4);
    }
  WriteBytes(path, bytes);
  g.SetGeoidType(gtOther);
  g.SetGeoidHDataType(ghdSingle);
  g.SetDataSize(4);
  g.SetcolCount(8);
  g.SetrowCount(7);
  g.SetlatitudeBegin(50);
  g.SetlongitudeBegin(10);
  g.SetlatitudeStep(0.5);
  g.SetlongitudeStep(0.5);
  g.SetInterpolationMode(method);
  g.SetFileName(path);
  ASSERT_FALSE(g.FileName().empty());
}

// A cubic in the grid's rows and columns, with no symmetry between them.
Extended Cubic(Extended y, Extended x) {
  return 3 + 0.4L * x - 0.3L * y + 0.05L * x * x + 0.07L * x * y - 0.04L * y * y + 0.006L * x * x * x -
         0.011L * x * x * y + 0.009L * x * y * y + 0.004L * y * y * y;
}

// The fit is exact on a cubic: in every cell whose stencil lies in the grid the height is the
// surface's own; in the outer ring of cells it is the bilinear height.
TEST(GeoidBicubic, ReproducesACubicSurfaceAndFallsBackAtTheEdges) {
  ScratchDir dir;
  TGeoid cubic, linear;
  LoadFloatGeoid(cubic, dir / "c.grd", gimBicubic, [](int r, int c) { return Cubic(r, c); });
  LoadFloatGeoid(linear, dir / "l.grd", gimBilinear, [](int r, int c) { return Cubic(r, c); });
  int inner = 0, edge = 0;
  for (Extended y = 0.05L; y < 6; y += 0.23L)
    for (Extended x = 0.07L; x < 7; x += 0.19L) {
      const Extended lat = 50 - 0.5L * y, lon = 10 + 0.5L * x;
      const bool stencilInside = y >= 1 && y < 5 && x >= 1 && x < 6;
      if (stencilInside) {
        EXPECT_NEAR(NAt(cubic, lat, lon), Cubic(y, x), 2e-5) << y << " " << x;
        ++inner;
      } else {
        EXPECT_EQ(NAt(cubic, lat, lon), NAt(linear, lat, lon)) << y << " " << x;
        ++edge;
      }
    }
  EXPECT_GT(inner, 300);
  EXPECT_GT(edge, 300);
  // The bilinear height of a cubic is off inside the cells: the test above sees the method.
  EXPECT_GT(std::fabs(NAt(linear, 50 - 0.5L * 2.5L, 10 + 0.5L * 3.5L) - Cubic(2.5L, 3.5L)), 1e-3);
}

// A missing node sends the cells whose stencil meets it to bilinear, and those that hold it outside.
TEST(GeoidBicubic, AMissingNodeNarrowsTheStencil) {
  ScratchDir dir;
  TGeoid g;
  LoadFloatGeoid(g, dir / "g.grd", gimBicubic,
                 [](int r, int c) { return r == 3 && c == 6 ? std::nan("") : static_cast<double>(Cubic(r, c)); });
  // Cell (2, 3): its stencil reaches column 5, not 6: cubic. Cell (2, 4): its stencil holds (3, 6).
  EXPECT_NEAR(NAt(g, 50 - 0.5L * 2.5L, 10 + 0.5L * 3.5L), Cubic(2.5L, 3.5L), 2e-5);
  const Extended n = NAt(g, 50 - 0.5L * 2.5L, 10 + 0.5L * 4.5L);
  EXPECT_GT(std::fabs(n - Cubic(2.5L, 4.5L)), 1e-4);  // bilinear
  bool inside = true;
  NAt(g, 50 - 0.5L * 3.5L, 10 + 0.5L * 5.5L, &inside);
  EXPECT_FALSE(inside);
}

// Geoids.ini names the method per model; a method it does not know keeps the model from loading,
// and the message says why.
class GeoidsIniMethod : public testing::ScratchProgramFolderTest {};

TEST_F(GeoidsIniMethod, NamesTheInterpolationPerModel) {
  std::string bytes;
  for (int k = 0; k < 4; ++k) bytes += std::string("\x10\x00", 2);
  WriteBytes(dir_ / "g.grd", bytes);
  const std::string shape = "FileName=g.grd\nColCount=2\nRowCount=2\nLatBeg=51\nLongBeg=10\nLatStep=1\nLongStep=1\n";
  WriteBytes(dir_ / kGeoidsIniName, "[Plain]\n" + shape + "[Cubic]\n" + shape + "Interpolation=Bicubic\n[Typo]\n" +
                                        shape + "Interpolation=cubic\n");
  const TGeoid* plain = ResolveSharedGeoid("Plain");
  const TGeoid* cubic = ResolveSharedGeoid("Cubic");
  ASSERT_TRUE(plain && cubic);
  EXPECT_EQ(plain->InterpolationMode(), gimBilinear);
  EXPECT_EQ(cubic->InterpolationMode(), gimBicubic);
  EXPECT_EQ(ResolveSharedGeoid("Typo"), nullptr);
  ASSERT_EQ(sink_.shown.size(), 1u);
  EXPECT_EQ(sink_.shown[0],
            "Geoid Typo not loaded: an unknown interpolation method (Interpolation=cubic (bilinear or bicubic))");
}

}  // namespace
}  // namespace pelorin
