// A small dense matrix of Extended values with 1-based indices, and Gauss elimination with
// partial pivoting (the Helmert estimation solves its 7 x 7 normal equations with it).
#pragma once

#include <cstdint>
#include <vector>

#include "units/records.h"

namespace pelorin {

// Largest element count a matrix accepts; a larger request gives a 0 x 0 matrix.
inline constexpr int64_t kMaxMatrixElements = 1000000;

class TMatrixReal {
 public:
  // M rows, N columns, every element 0. M * N above kMaxMatrixElements, or a size below 1,
  // gives a matrix with no rows and no columns.
  TMatrixReal(int32_t M, int32_t N);

  int32_t M() const { return FM; }
  int32_t N() const { return FN; }

  // Element (i, j) for 1 <= i <= M, 1 <= j <= N; any index outside that range reads 1.0.
  Extended ReadElement(int32_t i, int32_t j) const;
  // An index outside the range is ignored.
  void WriteElement(int32_t i, int32_t j, Extended Value);
  void Clear(Extended Value);

  // Solves self * Solve = Right for self N x N, Right and Solve N x 1. Self and Right are
  // overwritten by the elimination. False (Determinant 0 unless the elimination got through)
  // when a pivot column's largest magnitude, or the last pivot, is below 2^-63; Solve is then
  // left as it was. Other shapes compute nothing and return false with Determinant 0.
  bool SolveGauss(TMatrixReal& Right, TMatrixReal& Solve, Extended& Determinant);

 private:
  std::vector<Extended> PM;  // row by row: (i, j) is PM[(i - 1) * N + (j - 1)]
  int32_t FM = 0;
  int32_t FN = 0;
};

// Gauss elimination with partial pivoting on a row-major n x n block a and a right side b of n
// values (both overwritten); x receives the solution. A pivot column whose largest magnitude is
// below `bound`, or a last pivot below it, fails. `determinant` (when given) is set to 0 first and
// to the product of the pivots once the elimination gets through (row exchanges do not flip it).
bool SolveGaussInPlace(Extended* a, Extended* b, Extended* x, int n, Extended bound, Extended* determinant);

}  // namespace pelorin
