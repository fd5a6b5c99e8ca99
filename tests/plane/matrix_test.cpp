/*
 * Exercises a matrix with 1-based indices and its Gauss solver on systems small enough to solve by
 * hand, then on a 7 x 7 system built backwards from its solution. Square and Column turn literal
 * rows and values into matrices; SolveGauss takes the right side and fills the solution and the
 * determinant. Besides the numbers, the tests fix what callers see on bad input: out-of-range
 * indices, refused sizes, singular systems and shapes that do not match.
 */
#include "plane/matrix.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

// The literal rows count from 0 and the matrix from 1. The size is taken from the number of rows,
// so each row needs at least that many values.
TMatrixReal Square(const std::vector<std::vector<Extended>>& rows) {
  const int n = static_cast<int>(rows.size());
  TMatrixReal m(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) m.WriteElement(i, j, rows[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)]);
  return m;
}

TMatrixReal Column(const std::vector<Extended>& values) {
  TMatrixReal m(static_cast<int>(values.size()), 1);
  for (size_t i = 0; i < values.size(); ++i) m.WriteElement(static_cast<int>(i + 1), 1, values[i]);
  return m;
}

TEST(TMatrixReal, IndicesOutsideTheMatrixReadOneAndWritesAreIgnored) {
  TMatrixReal m(2, 3);
  m.WriteElement(0, 1, 5);
  m.WriteElement(3, 1, 5);
  m.WriteElement(1, 4, 5);
  EXPECT_EQ(m.ReadElement(0, 1), 1.0L);
  EXPECT_EQ(m.ReadElement(3, 1), 1.0L);
  EXPECT_EQ(m.ReadElement(1, 0), 1.0L);
  EXPECT_EQ(m.ReadElement(1, 4), 1.0L);
  // An ignored write must not land in a neighbouring element, so the whole matrix is checked to be
  // still zero.
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(m.ReadElement(i, j), 0.0L);
  m.Clear(7);
  EXPECT_EQ(m.ReadElement(2, 3), 7.0L);
}

TEST(TMatrixReal, OversizedOrEmptyRequestsGiveNoRowsAndNoColumns) {
  // 1001 x 1000 = 1,001,000 elements is refused while 1000 x 1000 below is accepted. 70000 x 70000
  // = 4.9e9 does not fit in 32 bits, so the size check must not rely on a wrapped product.
  for (auto [rows, cols] : {std::pair{1001, 1000}, {0, 5}, {-3, 4}, {70000, 70000}}) {
    TMatrixReal m(rows, cols);
    EXPECT_EQ(m.M(), 0) << rows << "x" << cols;
    EXPECT_EQ(m.N(), 0);
  }
  TMatrixReal largest(1000, 1000);
  EXPECT_EQ(largest.M(), 1000);
}

TEST(SolveGauss, OneByOne) {
  TMatrixReal a = Square({{2}}), r = Column({4}), x(1, 1);
  Extended det = -1;
  ASSERT_TRUE(a.SolveGauss(r, x, det));
  EXPECT_EQ(x.ReadElement(1, 1), 2.0L);
  EXPECT_EQ(det, 2.0L);
}

// A zero in the first pivot position needs the row exchange; the determinant is the product of
// the pivots as they stand (3 * 1), not the signed determinant (-3).
TEST(SolveGauss, ExchangesRowsForAZeroPivot) {
  // After the exchange the rows read 3x + 2y = 8 and y = 1, so x = (8 - 2) / 3 = 2.
  TMatrixReal a = Square({{0, 1}, {3, 2}}), r = Column({1, 8}), x(2, 1);
  Extended det = 0;
  ASSERT_TRUE(a.SolveGauss(r, x, det));
  EXPECT_EQ(x.ReadElement(1, 1), 2.0L);
  EXPECT_EQ(x.ReadElement(2, 1), 1.0L);
  EXPECT_EQ(det, 3.0L);
}

// Partial pivoting picks the largest magnitude; of equal magnitudes the first row stays.
TEST(SolveGauss, PivotIsTheLargestAndTheFirstOfEqualCandidates) {
  {
    // With 1e-18 as pivot, the rounding error of the second unknown would be multiplied by 1e18 in
    // the first.
    TMatrixReal a = Square({{1e-18L, 1}, {1, 1}}), r = Column({1, 2}), x(2, 1);
    Extended det = 0;
    ASSERT_TRUE(a.SolveGauss(r, x, det));
    EXPECT_NEAR(x.ReadElement(1, 1), 1.0L, 1e-17L);
    EXPECT_NEAR(x.ReadElement(2, 1), 1.0L, 1e-17L);
    EXPECT_EQ(det, 1.0L - 1e-18L);  // pivots 1 and 1 - 1e-18 after the exchange
  }
  {
    // Adding row 1 to row 2 leaves 5y = 5, so y = 1 and x = 3 - 2 = 1.
    TMatrixReal a = Square({{1, 2}, {-1, 3}}), r = Column({3, 2}), x(2, 1);
    Extended det = 0;
    ASSERT_TRUE(a.SolveGauss(r, x, det));
    EXPECT_EQ(det, 5.0L);  // no exchange: pivots 1 and 5 (an exchange would give -1 and 5)
    EXPECT_EQ(x.ReadElement(1, 1), 1.0L);
    EXPECT_EQ(x.ReadElement(2, 1), 1.0L);
  }
}

TEST(SolveGauss, SingularSystemsFailAndLeaveTheSolution) {
  // Rows 1 and 2 are equal, so clearing the first column empties row 2. The 9s show that x is not
  // touched on failure, while det is set to 0.
  TMatrixReal a = Square({{1, 2, 3}, {1, 2, 3}, {0, 1, 1}}), r = Column({1, 1, 1}), x = Column({9, 9, 9});
  Extended det = 5;
  EXPECT_FALSE(a.SolveGauss(r, x, det));
  EXPECT_EQ(det, 0.0L);
  EXPECT_EQ(x.ReadElement(2, 1), 9.0L);

  TMatrixReal b = Square({{1, 1}, {1, 1}}), rb = Column({1, 1}), xb(2, 1);
  EXPECT_FALSE(b.SolveGauss(rb, xb, det));  // the last pivot is exactly 0
}

// A refused shape also sets det to 0. The right side needs as many rows as the matrix: 3 against 2
// is refused.
TEST(SolveGauss, OtherShapesComputeNothing) {
  TMatrixReal a(2, 3), r(2, 1), x(2, 1);
  Extended det = 5;
  EXPECT_FALSE(a.SolveGauss(r, x, det));
  EXPECT_EQ(det, 0.0L);
  TMatrixReal b = Square({{1, 0}, {0, 1}}), wrongRight(3, 1);
  EXPECT_FALSE(b.SolveGauss(wrongRight, x, det));
}

// The Helmert estimation's size: a 7 x 7 system with a known solution.
TEST(SolveGauss, SevenBySevenReproducesAKnownSolution) {
  const Extended solution[7] = {1.5L, -2.25L, 3.0L, 0.125L, -7.0L, 4.5L, 0.001L};
  TMatrixReal a(7, 7), r(7, 1), x(7, 1);
  for (int i = 1; i <= 7; ++i) {
    Extended sum = 0;
    for (int j = 1; j <= 7; ++j) {
      // The 10 on the diagonal outweighs the rest of its row, which keeps the system well
      // conditioned; element (1, 1) is 10 + 0.5 + 0.25 = 10.75.
      const Extended v = (i == j ? 10.0L : 0) + 1.0L / (i + j) + (j % 3 == 0 ? -0.5L : 0.25L);
      a.WriteElement(i, j, v);
      sum += v * solution[j - 1];
    }
    r.WriteElement(i, 1, sum);
  }
  Extended det = 0;
  ASSERT_TRUE(a.SolveGauss(r, x, det));
  for (int i = 1; i <= 7; ++i) EXPECT_NEAR(x.ReadElement(i, 1), solution[i - 1], 1e-16L) << i;
  EXPECT_GT(det, 0);
}

}  // namespace
}  // namespace pelorin
