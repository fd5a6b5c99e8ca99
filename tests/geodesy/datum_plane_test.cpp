// The datum object's tie-point models: the global model, the polynomial model and the local
// 20-pair fits of large polynomial sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "tests/common/catalogue_sections.h"

namespace pelorin {
namespace {

class DatumPlane : public ::testing::Test {
 protected:
  void SetUp() override { CreateReferenceDatums(); }
  void TearDown() override {
    ReleaseDatumObjects();
    LoadDatumCatalogueFromLines({});
  }
};

using testing::PolynomialSection;
using testing::TiePointRow;

bool SamePoint(const T2D& a, const T2D& b) { return a.X == b.X && a.Y == b.Y; }

// The window holds pairs first .. first + 19 of a stored array, and passes through each of them.
void ExpectWindow(TMetrology* model, const T2DArray& pairs, int first) {
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->Num(), 20);
  ASSERT_TRUE(model->Polynomial());
  for (int k = 1; k <= 20; ++k) {
    const T2D from = pairs[2 * static_cast<size_t>(first - 1 + k - 1)];
    const T2D to = pairs[2 * static_cast<size_t>(first - 1 + k - 1) + 1];
    EXPECT_TRUE(SamePoint(model->ReadMeasure(k), from)) << "slot " << k;
    model->SetBefore(from);
    EXPECT_NEAR(model->After().X, to.X, 1e-8L);
    EXPECT_NEAR(model->After().Y, to.Y, 1e-8L);
  }
}

TEST_F(DatumPlane, LocalWindowsAtBothEndsOfAFortyPairSet) {
  LoadDatumCatalogueFromLines(PolynomialSection("P", 40));
  const TEllipsoidParams& r = Datum(1);
  ASSERT_EQ(r.TieCount, 40);
  ASSERT_EQ(r.revTieCount, 40);
  TEllipsoid d;
  d.SetCurrent(1);
  EXPECT_TRUE(d.LocalMQ());
  EXPECT_EQ(d.TieTrans(), nullptr);

  struct Case {
    Extended northing;
    int first;
  };
  // Below the first pair, at pair 10, just above pair 25 (so pair 26 is the first not below: 16 .. 35),
  // at pair 31 (too close to the end: 21 .. 40), above the last pair.
  const Case cases[] = {{5400000, 1}, {5504500, 1}, {5512000.5L, 16}, {5515000, 21}, {5600000, 21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.northing));
    d.CreateLocalMQ({c.northing, 300000, 0});
    ExpectWindow(d.TieTrans(), r.TiePoints, c.first);
    d.CreateRevLocalMQ({c.northing + 10, 300000, 0});
    ExpectWindow(d.RevTieTrans(), r.RevTiePoints, c.first);
  }
}

TEST_F(DatumPlane, PolynomialSetsBelowThirtyPairsGetOneGlobalModelExactBothWays) {
  LoadDatumCatalogueFromLines(PolynomialSection("P", 25));
  const TEllipsoidParams& r = Datum(1);
  TEllipsoid d;
  d.SetCurrent(1);
  EXPECT_FALSE(d.LocalMQ());
  TMetrology* model = d.TieTrans();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->Polynomial());
  EXPECT_EQ(d.RevTieTrans(), nullptr);
  for (int k = 0; k < 25; ++k) {
    const T2D from = r.TiePoints[2 * static_cast<size_t>(k)], to = r.TiePoints[2 * static_cast<size_t>(k) + 1];
    model->SetBefore(from);
    EXPECT_NEAR(model->After().X, to.X, 1e-8L);
    EXPECT_NEAR(model->After().Y, to.Y, 1e-8L);
    model->SetAfter(to);
    EXPECT_NEAR(model->Before().X, from.X, 1e-8L);
    EXPECT_NEAR(model->Before().Y, from.Y, 1e-8L);
  }
  // Outside local mode the local rebuild leaves the global model alone.
  d.CreateLocalMQ({5500000, 300000, 0});
  EXPECT_EQ(d.TieTrans(), model);
}

TEST_F(DatumPlane, AffineRowsCarryTheirParametersAndHeightShift) {
  LoadDatumCatalogueFromLines({"[H]", "a=6378245", "f=298.3", "TiePoints", "0 0 10 5 5 12.5", "1000 0 20 1005 5 22.5",
                               "0 1000 30 5 1005 32.5", "[Plane]", "a=6378245", "f=298.3", "TiePoints", "0 0 5 5",
                               "1000 0 1005 5", "[None]", "a=6378245", "f=298.3", "[Correction only]", "TiePoints",
                               "0 0 5 5"});
  TEllipsoid d;
  d.SetCurrent(1);
  EXPECT_NEAR(d.ShiftZ(), 2.5L, 1e-15L);
  ASSERT_NE(d.TieTrans(), nullptr);
  EXPECT_FALSE(d.TieTrans()->Polynomial());
  EXPECT_EQ(d.TieTrans()->ToAfter().X0, Datum(1).TieToAfter.X0);
  EXPECT_EQ(d.TieTrans()->ToAfter().A11, Datum(1).TieToAfter.A11);
  d.TieTrans()->SetBefore({500, 500});
  EXPECT_NEAR(d.TieTrans()->After().X, 505, 1e-12L);
  d.SetCurrent(2);  // plane tie points only: no height shift
  EXPECT_EQ(d.ShiftZ(), 0.0L);
  EXPECT_NE(d.TieTrans(), nullptr);
  d.SetCurrent(3);
  EXPECT_EQ(d.TieTrans(), nullptr);
  EXPECT_EQ(d.ResInd(), 0);
  d.SetCurrent(4);  // no ellipsoid, but a correction: disabled, not transit
  EXPECT_TRUE(d.Disabled());
  EXPECT_FALSE(d.Transit());
  EXPECT_NE(d.TieTrans(), nullptr);
}

// Forward pairs reach 30 but the reverse list collapses (the destinations come in threes within a
// few centimetres of each other, one point each for the normaliser): the reverse local fit uses
// the pairs there are.
TEST_F(DatumPlane, AShortListInLocalModeIsFittedWithAllItsPairs) {
  std::vector<std::string> lines = {"[Short]", "a=6378245", "f=298.3", "Polynom=1", "TiePoints"};
  const Extended radius = 5508000;
  for (int k = 0; k < 30; ++k) {
    const Extended angle = 0.05L + 0.001L * (k / 3);
    lines.push_back(TiePointRow(5500000 + 500.0L * k, 300000 + 20.0L * k, radius * std::cos(angle) + 0.02L * (k % 3),
                                radius * std::sin(angle)));
  }
  LoadDatumCatalogueFromLines(lines);
  const TEllipsoidParams& r = Datum(1);
  ASSERT_EQ(r.TieCount, 30);
  ASSERT_LT(r.revTieCount, 20);
  TEllipsoid d;
  d.SetCurrent(1);
  ASSERT_TRUE(d.LocalMQ());
  d.CreateRevLocalMQ({radius, 0, 0});
  ASSERT_NE(d.RevTieTrans(), nullptr);
  EXPECT_EQ(d.RevTieTrans()->Num(), r.revTieCount);
  d.RevTieTrans()->SetBefore(r.RevTiePoints[0]);
  EXPECT_NEAR(d.RevTieTrans()->After().X, r.RevTiePoints[1].X, 1e-6L);
}

}  // namespace
}  // namespace pelorin
