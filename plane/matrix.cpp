// Dense matrix with 1-based accessors and Gauss elimination with partial pivoting (the classical
// forward elimination and back substitution). A request with a size below 1 gives an empty
// matrix like an oversized one, and a solve with shapes other than N x N, N x 1, N x 1 computes
// nothing and reports false.
#include "plane/matrix.h"

#include <cmath>
#include <limits>
#include <utility>

namespace pelorin {

TMatrixReal::TMatrixReal(int32_t M, int32_t N) {
  if (M < 1 || N < 1) return;
  const int64_t count = static_cast<int64_t>(M) * static_cast<int64_t>(N);
  if (count > kMaxMatrixElements) return;
  PM.assign(static_cast<size_t>(count), 0.0L);
  FM = M;
  FN = N;
}

Extended TMatrixReal::ReadElement(int32_t i, int32_t j) const {
  if (i < 1 || i > FM || j < 1 || j > FN) return 1.0L;
  return PM[static_cast<size_t>(i - 1) * static_cast<size_t>(FN) + static_cast<size_t>(j - 1)];
}

void TMatrixReal::WriteElement(int32_t i, int32_t j, Extended Value) {
  if (i < 1 || i > FM || j < 1 || j > FN) return;
  PM[static_cast<size_t>(i - 1) * static_cast<size_t>(FN) + static_cast<size_t>(j - 1)] = Value;
}

void TMatrixReal::Clear(Extended Value) {
  for (auto& v : PM) v = Value;
}

bool TMatrixReal::SolveGauss(TMatrixReal& Right, TMatrixReal& Solve, Extended& Determinant) {
  Determinant = 0;
  const int32_t n = FN;
  if (n < 1 || FM != n || Right.FM != n || Right.FN != 1 || Solve.FM != n || Solve.FN != 1) return false;
  // 2^-63: halving from 1 while 1 + eps > 1 stops at 2^-64; one doubling gives the extended epsilon.
  const Extended bound = std::numeric_limits<Extended>::epsilon();
  return SolveGaussInPlace(PM.data(), Right.PM.data(), Solve.PM.data(), n, bound, &Determinant);
}

bool SolveGaussInPlace(Extended* a, Extended* b, Extended* x, int n, Extended bound, Extended* determinant) {
  if (determinant) *determinant = 0;
  if (n < 1) return false;
  const size_t N = static_cast<size_t>(n);
  auto at = [&](size_t i, size_t j) -> Extended& { return a[i * N + j]; };
  for (size_t i = 0; i + 1 < N; ++i) {
    // The first of equal candidates wins: a later row must be strictly larger.
    size_t d = i;
    Extended largest = std::fabs(at(i, i));
    for (size_t r = i + 1; r < N; ++r) {
      if (std::fabs(at(r, i)) > largest) {
        largest = std::fabs(at(r, i));
        d = r;
      }
    }
    if (largest < bound) return false;
    if (d != i) {
      for (size_t m = i; m < N; ++m) std::swap(at(i, m), at(d, m));
      std::swap(b[i], b[d]);
    }
    for (size_t g = i + 1; g < N; ++g) {
      const Extended h = at(g, i);
      at(g, i) = 0;
      for (size_t m = i + 1; m < N; ++m) at(g, m) = at(g, m) - (h / at(i, i)) * at(i, m);
      b[g] = b[g] - (h / at(i, i)) * b[i];
    }
  }
  if (determinant) {
    Extended product = 1;
    for (size_t i = 0; i < N; ++i) product *= at(i, i);
    *determinant = product;
  }
  if (std::fabs(at(N - 1, N - 1)) < bound) return false;
  for (size_t e = N; e-- > 0;) {
    Extended sum = 0;
    for (size_t k = e + 1; k < N; ++k) sum += at(e, k) * x[k];
    x[e] = (b[e] - sum) / at(e, e);
  }
  return true;
}

}  // namespace pelorin
