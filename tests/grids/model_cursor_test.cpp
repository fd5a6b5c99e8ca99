// Lookups through caller-held cursors over the shared geoid and grid tables: the same answers
// whatever the cursor saw before, from any model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "grid_test_support.h"
#include "grids/geoid.h"
#include "grids/ntv2.h"

namespace pelorin {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

// A 5 × 6 float grid from 50°N, 10°E in 0.5° steps whose values follow `value(row, col)`.
template <class F>
void LoadFloatGeoid(TGeoid& g, const std::string& path, F value) {
  std::string bytes;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) {
      const float v = value(r, c);
      char b[4];
      std::memcpy(b, &v, 4);
      bytes.append(b, 4);
    }
  WriteBytes(path, bytes);
  g.SetGeoidType(gtOther);
  g.SetGeoidHDataType(ghdSingle);
  g.SetDataSize(4);
  g.SetcolCount(6);
  g.SetrowCount(5);
  g.SetlatitudeBegin(50);
  g.SetlongitudeBegin(10);
  g.SetlatitudeStep(0.5);
  g.SetlongitudeStep(0.5);
  g.SetFileName(path);
  ASSERT_FALSE(g.FileName().empty());
}

// The model's answer at a point (radians) through a cursor that has seen nothing yet.
Extended FreshAnswer(const TGeoid& g, Extended latRad, Extended lonRad, bool& outside) {
  TGeoidCursor fresh;
  Extended n = -1;
  outside = !g.UndulationAt({lonRad, latRad, 0}, fresh, n);
  return n;
}

TEST(GeoidCursor, InterleavedCursorsGiveTheAnswersOfAFreshCursor) {
  ScratchDir dir;
  TGeoid g;
  LoadFloatGeoid(g, dir / "g.grd", [](int r, int c) { return 1.0f + 0.37f * r * r - 0.21f * c + 0.05f * r * c; });
  std::mt19937 random(5);
  // Inside, on the last row and column, and beyond the edges.
  std::uniform_real_distribution<double> lat(47.7, 50.2), lon(9.8, 12.7);
  TGeoidCursor first, second;
  for (int i = 0; i < 400; ++i) {
    const Extended phi = DegToRad(Extended(lat(random))), lambda = DegToRad(Extended(lon(random)));
    bool outside = false;
    const Extended expected = FreshAnswer(g, phi, lambda, outside);
    Extended n = -1;
    EXPECT_EQ(g.UndulationAt({lambda, phi, 0}, i % 3 == 0 ? first : second, n), !outside);
    EXPECT_EQ(n, expected) << i;  // bit for bit: the same operations in the same order
  }
}

TEST(GeoidCursor, CellFromAnotherModelOrAnEarlierTableIsReadAgain) {
  ScratchDir dir;
  TGeoid a, b;
  LoadFloatGeoid(a, dir / "a.grd", [](int r, int c) { return static_cast<float>(r + c); });
  LoadFloatGeoid(b, dir / "b.grd", [](int r, int c) { return static_cast<float>(10 * r - c); });
  const Extended phi = DegToRad(49.2L), lambda = DegToRad(10.7L);
  bool outside = false;
  const Extended onA = FreshAnswer(a, phi, lambda, outside), onB = FreshAnswer(b, phi, lambda, outside);
  ASSERT_NE(onA, onB);
  const TLonLat p{lambda, phi, 0};
  TGeoidCursor cursor;
  Extended n = 0;
  ASSERT_TRUE(a.UndulationAt(p, cursor, n));
  EXPECT_EQ(n, onA);
  ASSERT_TRUE(b.UndulationAt(p, cursor, n));
  EXPECT_EQ(n, onB) << "the same cell of another model";
  // The first model loads other values: the cursor's cell is read again.
  ASSERT_TRUE(a.UndulationAt(p, cursor, n));
  LoadFloatGeoid(a, dir / "a2.grd", [](int r, int c) { return static_cast<float>(3 * r * c + 1); });
  const Extended reloaded = FreshAnswer(a, phi, lambda, outside);
  ASSERT_NE(reloaded, onA);
  ASSERT_TRUE(a.UndulationAt(p, cursor, n));
  EXPECT_EQ(n, reloaded);
}

// An east-positive grid of sub-grids in degrees; node shifts vary with latitude and longitude.
struct TSubSpec {
  double south, north, west, east, inc, latShift, lonShift;
};

void BuildGrid(TGeoGrid& g, const std::vector<TSubSpec>& subs) {
  TORec o;
  o.Num_ORec = o.Num_SRec = 11;
  o.Num_File = static_cast<int64_t>(subs.size());
  o.GS_TYPE = "SECONDS ";
  g.SetGridParams(o);
  g.CreateSubFiles();
  for (size_t k = 0; k < subs.size(); ++k) {
    const TSubSpec& s = subs[k];
    TSRec r;
    r.S_Lat = s.south * 3600;
    r.N_Lat = s.north * 3600;
    r.W_Long = s.west * 3600;
    r.E_Long = s.east * 3600;
    r.Lat_Inc = r.Long_Inc = s.inc * 3600;
    const int64_t rows = std::llround((s.north - s.south) / s.inc) + 1,
                  cols = std::llround((s.east - s.west) / s.inc) + 1;
    r.GS_Count = rows * cols;
    g.CreateSubFile(static_cast<int64_t>(k) + 1, r);
    TNTSubFile* sub = g.getSubFile(static_cast<int64_t>(k) + 1);
    for (int64_t n = 0; n < r.GS_Count; ++n)
      sub->SVals[static_cast<size_t>(n)] = {static_cast<float>(s.latShift + 0.01 * (n / cols) + 0.003 * (n % cols)),
                                            static_cast<float>(s.lonShift - 0.02 * (n % cols) + 0.001 * (n / cols))};
  }
}

// A parent and a denser child inside it.
const std::vector<TSubSpec> kNested = {{50, 52, 10, 13, 0.5, 0.4, -1.2}, {50.5, 51.5, 11, 12, 0.25, 2.5, 3.5}};

TEST(GridCursor, ForwardAndBackwardShiftsAreThoseOfAFreshCursor) {
  TGeoGrid g;
  BuildGrid(g, kNested);
  std::mt19937 random(11);
  // The child, the parent around it and points outside both, in a shuffled order.
  std::uniform_real_distribution<double> lat(49.8, 52.2), lon(9.8, 13.2);
  TGridCursor cursor;
  int inChild = 0, outside = 0;
  for (int i = 0; i < 400; ++i) {
    const TLonLat p{DegToRad(Extended(lon(random))), DegToRad(Extended(lat(random))), 12.5L};
    TGridCursor fresh;
    TLonLat expected = p, got = p;
    if (i % 2 == 1) {
      const TBackwardShift expectedOutcome = g.ShiftBackward(p, fresh, expected);
      EXPECT_EQ(g.ShiftBackward(p, cursor, got), expectedOutcome) << i;
    } else {
      expected = g.ShiftForward(p, fresh);
      got = g.ShiftForward(p, cursor);
    }
    inChild += fresh.subFile == 2;
    outside += fresh.subFile == 0;
    EXPECT_EQ(got.Lon, expected.Lon) << i;
    EXPECT_EQ(got.Lat, expected.Lat) << i;
    EXPECT_EQ(got.H, p.H);
    EXPECT_EQ(cursor.subFile, fresh.subFile) << i;
  }
  EXPECT_GT(inChild, 10);
  EXPECT_GT(outside, 10);
}

TEST(GridCursor, SubGridFromAnotherGridOrAnEarlierTableIsCheckedAgain) {
  TGeoGrid nested, other;
  BuildGrid(nested, kNested);
  // The same layout with a coarser child of 2 × 2 nodes: the nested grid's 5 × 5 child shape would
  // read the wrong nodes and beyond the end of the table.
  BuildGrid(other, {{50, 53, 10, 13, 1.5, 0.1, 0.2}, {50.5, 51.5, 11, 12, 1.0, -0.7, 0.9}});
  const Extended latSec = 51.1L * 3600, lonSec = 11.6L * 3600;
  TGridCursor cursor, fresh;
  ASSERT_EQ(nested.ShiftAt(latSec, lonSec, cursor).subFile, 2);
  ASSERT_EQ(cursor.cols, 5);
  const TGridShift expected = other.ShiftAt(latSec, lonSec, fresh);
  const TGridShift got = other.ShiftAt(latSec, lonSec, cursor);
  EXPECT_EQ(got.subFile, 2);
  EXPECT_EQ(cursor.cols, 2);
  EXPECT_EQ(got.shifts.X, expected.shifts.X);
  EXPECT_EQ(got.shifts.Y, expected.shifts.Y);
  // The child loses most of its nodes: it can no longer be selected and the parent answers.
  ASSERT_EQ(nested.ShiftAt(latSec, lonSec, cursor).subFile, 2);
  nested.getSubFile(2)->SVals.resize(4);
  EXPECT_EQ(nested.ShiftAt(latSec, lonSec, cursor).subFile, 1);
}

}  // namespace
}  // namespace pelorin
