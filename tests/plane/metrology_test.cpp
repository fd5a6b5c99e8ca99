#include "plane/metrology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/common/fixture_table.h"

namespace pelorin {
namespace {

struct Pair {
  T2D measured, reference;
};

// Slots count from 1, so pair i of the vector goes to slot i + 1. The number of pairs in use is
// separate from the capacity and has to be set with SetNum.
TMetrology Filled(const std::vector<Pair>& pairs, bool polynomial = false) {
  TMetrology m(static_cast<int32_t>(pairs.size()));
  for (size_t i = 0; i < pairs.size(); ++i) {
    m.WriteMeasure(static_cast<int32_t>(i + 1), pairs[i].measured);
    m.WriteEtalon(static_cast<int32_t>(i + 1), pairs[i].reference);
  }
  m.SetNum(static_cast<int32_t>(pairs.size()));
  m.SetPolynomial(polynomial);
  return m;
}

// Grid-like points (northing about 5.5e6 m, easting about 3e5 m) with a gentle non-affine distortion.
std::vector<Pair> DistortedGrid(int count, Extended startNorth = 5500000, Extended step = 250) {
  std::vector<Pair> pairs;
  for (int k = 0; k < count; ++k) {
    const Extended n = startNorth + step * k + 37.0L * std::sin(k * 1.3L);
    const Extended e = 300000 + 410.0L * std::cos(k * 0.7L) + 13.0L * k;
    // The 2e-5 terms are linear and an affine fit absorbs them; the sine and cosine terms are what
    // it leaves over. For k = 0, n = 5500000 and e = 300410, so dn = 12 + 0.0082 = 12.0082 and de
    // = -7 + 0.2 = -6.8.
    const Extended dn = 12.0L + 2e-5L * (e - 300000) + 0.3L * std::sin(k * 0.9L);
    const Extended de = -7.0L - 2e-5L * (n - 5500000) + 0.2L * std::cos(k * 1.7L);
    pairs.push_back({{n, e}, {n + dn, e + de}});
  }
  return pairs;
}

// The linear part and the shifts have separate tolerances because the shifts are in coordinate
// units. A tolerance of 0 asks for equal values.
void ExpectSameParams(const TParamTrans2D& a, const TParamTrans2D& b, Extended tolA, Extended tolShift) {
  EXPECT_NEAR(a.A11, b.A11, tolA);
  EXPECT_NEAR(a.A12, b.A12, tolA);
  EXPECT_NEAR(a.A21, b.A21, tolA);
  EXPECT_NEAR(a.A22, b.A22, tolA);
  EXPECT_NEAR(a.X0, b.X0, tolShift);
  EXPECT_NEAR(a.Y0, b.Y0, tolShift);
}

TEST(TMetrology, ThreePairsFitExactlyAndShiftingBothSystemsKeepsTheLinearPart) {
  // Three pairs fix the six parameters with nothing left over. Here X = 10 + 1.005 x - 0.02 y and
  // Y = 20 - 0.01 x + 1.01 y, from the differences to the first pair divided by 100.
  const std::vector<Pair> pairs = {{{0, 0}, {10, 20}}, {{100, 0}, {110.5, 19}}, {{0, 100}, {8, 121}}};
  TMetrology m = Filled(pairs);
  EXPECT_EQ(m.Execute(), kMetrologyFitted);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(m.ReadResidual(i).X, 0, 1e-15L);
    EXPECT_NEAR(m.ReadResidual(i).Y, 0, 1e-15L);
  }
  std::vector<Pair> far = pairs;
  // Moving both systems by the same amount changes only the shifts. The large coordinates also
  // show whether the fit loses digits far from the origin.
  for (auto& p : far) {
    p.measured = {p.measured.X + 1e6L, p.measured.Y + 1e6L};
    p.reference = {p.reference.X + 1e6L, p.reference.Y + 1e6L};
  }
  TMetrology f = Filled(far);
  EXPECT_EQ(f.Execute(), kMetrologyFitted);
  EXPECT_NEAR(f.ToAfter().A11, m.ToAfter().A11, 1e-15L);
  EXPECT_NEAR(f.ToAfter().A12, m.ToAfter().A12, 1e-15L);
  EXPECT_NEAR(f.ToAfter().A21, m.ToAfter().A21, 1e-15L);
  EXPECT_NEAR(f.ToAfter().A22, m.ToAfter().A22, 1e-15L);
}

TEST(TMetrology, ResultCodesOfTheFallbacks) {
  struct Case {
    const char* name;
    std::vector<Pair> pairs;
    int code;
    TParamTrans2D expected;
  };
  const Case cases[] = {
      {"one pair: shift", {{{1, 2}, {4, 8}}}, kMetrologyFitted, {3, 6, 1, 0, 0, 1}},
      {"two pairs, same measured point: shift from pair 1",
       {{{5, 5}, {6, 7}}, {{5, 5}, {100, 100}}},
       kMetrologyShiftSameMeasured,
       {1, 2, 1, 0, 0, 1}},
      // Rotation by 90 degrees and scale 2 through the origin, measured points on one easting (dxm = 0).
      {"two pairs: similarity", {{{0, 1}, {-2, 0}}, {{0, 3}, {-6, 0}}}, kMetrologyFitted, {0, 0, 0, -2, 2, 0}},
      // (0,0) .. (3,3) make the normal determinant exactly 0: the similarity through pairs 1 and 2.
      {"collinear: similarity",
       {{{0, 0}, {1, 1}}, {{1, 1}, {1, 3}}, {{2, 2}, {5, 5}}, {{3, 3}, {0, 9}}},
       kMetrologySimilarityFallback,
       {1, 1, 1, -1, 1, 1}},
      {"all measured points the same: shift from pair 1",
       {{{2, 3}, {2.5, 3.5}}, {{2, 3}, {9, 9}}, {{2, 3}, {1, 1}}, {{2, 3}, {0, 0}}, {{2, 3}, {4, 4}}},
       kMetrologyShiftAllSame,
       {0.5, 0.5, 1, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMetrology m = Filled(c.pairs);
    EXPECT_EQ(m.Execute(), c.code);
    ExpectSameParams(m.ToAfter(), c.expected, 1e-18L, 1e-15L);
  }
}

// The fallback exchanges the first pair whose measured point differs from pair 1's with pair 2.
TEST(TMetrology, SimilarityFallbackExchangesThePairs) {
  // Pair 4 is the first to differ, so it trades places with pair 2, measured and reference points
  // together. Execute thus reorders the stored pairs, and slot numbers held by a caller may point
  // to other pairs afterwards. From (0, 0) and (1, 1) to (0, 2) follows X = x - y, Y = x + y.
  TMetrology m = Filled({{{0, 0}, {0, 0}}, {{0, 0}, {7, 7}}, {{0, 0}, {8, 8}}, {{1, 1}, {0, 2}}, {{2, 2}, {0, 4}}});
  EXPECT_EQ(m.Execute(), kMetrologySimilarityFallback);
  EXPECT_EQ(m.ReadMeasure(2).X, 1.0L);
  EXPECT_EQ(m.ReadEtalon(2).Y, 2.0L);
  EXPECT_EQ(m.ReadMeasure(4).X, 0.0L);
  EXPECT_EQ(m.ReadEtalon(4).X, 7.0L);
  ExpectSameParams(m.ToAfter(), {0, 0, 1, -1, 1, 1}, 1e-18L, 1e-18L);
}

TEST(TMetrology, NothingIsFittedWithoutPairsOrBeyondTheCapacity) {
  TMetrology m(3);
  // A request for 3 gives 4 slots, so 5 is the first count that is too large.
  EXPECT_EQ(m.Capacity(), 4);
  m.SetNum(0);
  EXPECT_EQ(m.Execute(), kMetrologyNothing);
  m.SetNum(5);
  EXPECT_EQ(m.Execute(), kMetrologyNothing);
  m.SetNum(-1);
  EXPECT_EQ(m.Execute(), kMetrologyNothing);
  ExpectSameParams(m.ToAfter(), TParamTrans2D::Identity(), 0, 0);
  // Slots outside 1 .. capacity are ignored and read (0, 0).
  m.WriteMeasure(5, {1, 1});
  m.WriteMeasure(0, {1, 1});
  EXPECT_EQ(m.ReadMeasure(5).X, 0.0L);
  EXPECT_EQ(m.ReadMeasure(0).X, 0.0L);
  TMetrology none(-5);
  none.WriteMeasure(1, {1, 1});
  none.SetNum(1);
  EXPECT_EQ(none.Execute(), kMetrologyNothing);
}

// Setting one direction derives the other by inversion. SetBefore computes After and SetAfter
// computes Before, so passing After() back in makes a round trip that must return to p.
TEST(TMetrology, ReverseParametersAreTheInverse) {
  TMetrology m(0);
  const TParamTrans2D t{100, -50, 1.0001L, 0.002L, -0.0021L, 0.9998L};
  m.SetToAfter(t);
  const T2D p{5500123.25L, 312345.5L};
  m.SetBefore(p);
  m.SetAfter(m.After());
  EXPECT_NEAR(m.Before().X, p.X, 1e-9L);
  EXPECT_NEAR(m.Before().Y, p.Y, 1e-9L);
  // A singular part leaves the other direction as it was.
  const TParamTrans2D before = m.ToBefore();
  // The linear part has determinant 1 * 4 - 2 * 2 = 0, so there is no inverse to store.
  m.SetToAfter({1, 1, 1, 2, 2, 4});
  ExpectSameParams(m.ToBefore(), before, 0, 0);
  m.SetToBefore(t);
  TParamTrans2D inverse;
  ASSERT_TRUE(InvertParamTrans2D(t, inverse));
  ExpectSameParams(m.ToAfter(), inverse, 0, 0);
}

TEST(TMetrology, RmsOfEqualResiduals) {
  TMetrology m = Filled({{{0, 0}, {3, 4}}, {{10, 0}, {13, 4}}, {{0, 10}, {3, 14}}});
  m.SetToAfter(TParamTrans2D::Identity());  // no Execute: the residuals stay (3, 4)
  // The squares are averaged over the number of pairs, without a correction for fitted parameters:
  // sqrt(3 * 9 / 3) = 3 and sqrt(3 * 16 / 3) = 4. With no pairs the result is 0 instead of a
  // division by zero.
  const T2D rms = m.RMS();
  EXPECT_NEAR(rms.X, 3, 1e-18L);
  EXPECT_NEAR(rms.Y, 4, 1e-18L);
  m.SetNum(0);
  EXPECT_EQ(m.RMS().X, 0.0L);
}

// The residual surfaces make the transformation pass through every pair, in both directions.
TEST(TMetrology, PolynomialSurfaceIsExactAtEveryPairInBothDirections) {
  const auto reference = testing::ReadFixtureTable(testing::ReferencePath("metrology_midpoints.csv"));
  ASSERT_TRUE(reference.ok);
  ASSERT_EQ(reference.rows.size(), 3u);
  size_t row = 0;
  // The counts must follow the order of the fixture rows. Column 0 repeats the count as a check;
  // columns 1 and 2 hold the affine result and 3 and 4 the result with surfaces.
  for (int count : {4, 20, 29}) {
    SCOPED_TRACE(count);
    const auto& expected = reference.rows[row++];
    ASSERT_EQ(expected[0], count);
    const auto pairs = DistortedGrid(count);
    TMetrology affine = Filled(pairs);
    affine.Execute();
    Extended largestAffine = 0;
    for (int i = 1; i <= count; ++i) largestAffine = std::max(largestAffine, std::fabs(affine.ReadResidual(i).X));
    ASSERT_GT(largestAffine, 0.01L);  // the surfaces have work to do

    TMetrology m = Filled(pairs, true);
    EXPECT_EQ(m.Execute(), kMetrologyFitted);
    // Execute can clear this flag while still returning kMetrologyFitted, so the code alone does
    // not prove that the surfaces are in use.
    ASSERT_TRUE(m.Polynomial());
    for (int i = 1; i <= count; ++i) {
      // Residuals are checked separately for each direction, since a surface that is exact
      // forwards does not make the way back exact.
      const T2D r = m.ReadResidual(i), b = m.ReadBackResidual(i);
      EXPECT_NEAR(r.X, 0, 1e-8L) << i;
      EXPECT_NEAR(r.Y, 0, 1e-8L) << i;
      EXPECT_NEAR(b.X, 0, 1e-8L) << i;
      EXPECT_NEAR(b.Y, 0, 1e-8L) << i;
    }
    // Between the pairs: the affine part and the surface of an independent implementation
    // (tests/reference/make_metrology_midpoints.py), which differ by up to 6 cm there.
    const T2D mid{(pairs[0].measured.X + pairs[1].measured.X) / 2, (pairs[0].measured.Y + pairs[1].measured.Y) / 2};
    m.SetBefore(mid);
    affine.SetBefore(mid);
    EXPECT_NEAR(affine.After().X, expected[1], 1e-5L);
    EXPECT_NEAR(affine.After().Y, expected[2], 1e-5L);
    EXPECT_NEAR(m.After().X, expected[3], 1e-5L);
    EXPECT_NEAR(m.After().Y, expected[4], 1e-5L);
  }
}

TEST(TMetrology, CoincidentNodesSwitchTheSurfacesOff) {
  auto pairs = DistortedGrid(6);
  pairs[3] = pairs[1];  // same measured and reference point: the same node twice
  TMetrology affine = Filled(pairs);
  affine.Execute();
  TMetrology m = Filled(pairs, true);
  EXPECT_EQ(m.Execute(), kMetrologyFitted);
  EXPECT_FALSE(m.Polynomial());
  for (int i = 1; i <= 6; ++i) {
    // Without surfaces the result must be that of the plain affine fit, so the values are compared
    // for equality, not closeness.
    EXPECT_EQ(m.ReadResidual(i).X, affine.ReadResidual(i).X);
    EXPECT_EQ(m.ReadResidual(i).Y, affine.ReadResidual(i).Y);
  }
}

// Raising Num after Execute, or switching the surfaces on without Execute, never reads surfaces
// that were not built.
TEST(TMetrology, EvaluationsStayInsideTheBuiltSurfaces) {
  TMetrology m(30);
  const auto pairs = DistortedGrid(10);
  for (int i = 1; i <= 10; ++i) {
    m.WriteMeasure(i, pairs[static_cast<size_t>(i - 1)].measured);
    m.WriteEtalon(i, pairs[static_cast<size_t>(i - 1)].reference);
  }
  m.SetNum(10);
  m.SetPolynomial(true);
  m.SetBefore(pairs[0].measured);  // not built yet: the affine part only
  // Before Execute the affine part is still the identity, so the point comes back unchanged.
  EXPECT_EQ(m.After().X, pairs[0].measured.X);
  m.Execute();
  // Num now exceeds the 10 nodes the surfaces were built from; evaluation must go by the built
  // count, and still hits the reference point.
  m.SetNum(31);
  m.SetBefore(pairs[2].measured);
  EXPECT_NEAR(m.After().X, pairs[2].reference.X, 1e-8L);
}

}  // namespace
}  // namespace pelorin
