// Tie-point plane transformation: a least-squares affine fit of measured to reference points
// (normal equations on coordinates reduced by their smallest-magnitude values, solved by
// Cramer's rule), a two-point similarity and a one-point shift as fallbacks, and residual
// surfaces in both directions: a radial basis whose kernel is the plane distance itself, solved
// by Gauss elimination with partial pivoting, so the transformation passes through every pair.
//
// The reduction works on copies: reducing the stored points and adding the values back could
// change a stored point in its last bit. A capacity request below 0 or beyond the largest heap
// array gives no room, never a broken object. Evaluations never read surfaces that were not built
// (Num raised after Execute, or Polynomial switched on without Execute). A set of more than 255
// pairs keeps the affine part only. RMS with Num above the capacity is (0, 0) like Execute's
// refusal.
#include "plane/metrology.h"

#include <cmath>
#include <utility>

#include "plane/matrix.h"

namespace pelorin {
namespace {

T2D Minus(const T2D& a, const T2D& b) { return {a.X - b.X, a.Y - b.Y}; }
Extended Distance(const T2D& a, const T2D& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// 2^-64: from 1, halving until the sum with 1 is exactly 1 in extended precision.
const Extended kSurfacePivotBound = std::ldexp(1.0L, -64);

// Symmetric 3 x 3 system by Cramer's rule; false when the determinant is exactly 0.
struct TSymmetric3 {
  Extended m11, m12, m13, m22, m23, m33;
};

Extended Det3(Extended a11, Extended a12, Extended a13, Extended a21, Extended a22, Extended a23, Extended a31,
              Extended a32, Extended a33) {
  return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
}

bool SolveCramer(const TSymmetric3& m, const Extended r[3], Extended out[3]) {
  const Extended det = m.m11 * m.m22 * m.m33 + 2 * m.m12 * m.m13 * m.m23 - m.m11 * m.m23 * m.m23 -
                       m.m12 * m.m12 * m.m33 - m.m13 * m.m13 * m.m22;
  if (det == 0) return false;
  out[0] = Det3(r[0], m.m12, m.m13, r[1], m.m22, m.m23, r[2], m.m23, m.m33) / det;
  out[1] = Det3(m.m11, r[0], m.m13, m.m12, r[1], m.m23, m.m13, r[2], m.m33) / det;
  out[2] = Det3(m.m11, m.m12, r[0], m.m12, m.m22, r[1], m.m13, m.m23, r[2]) / det;
  return true;
}

// The value of smallest magnitude; a later value replaces the choice only when strictly smaller.
template <typename Get>
Extended SmallestMagnitude(int n, Get get) {
  Extended best = get(1);
  for (int i = 2; i <= n; ++i)
    if (std::fabs(get(i)) < std::fabs(best)) best = get(i);
  return best;
}

// Distance-kernel system D w = rho for one coordinate (nodes and values in slots 1 .. n).
bool SolveSurface(const std::vector<T2D>& nodes, const std::vector<Extended>& values, int n,
                  std::vector<Extended>& weights) {
  const size_t N = static_cast<size_t>(n);
  std::vector<Extended> d(N * N), b(N), x(N, 0.0L);
  for (size_t i = 0; i < N; ++i) {
    for (size_t j = 0; j < N; ++j) d[i * N + j] = Distance(nodes[i + 1], nodes[j + 1]);
    b[i] = values[i + 1];
  }
  if (!SolveGaussInPlace(d.data(), b.data(), x.data(), n, kSurfacePivotBound, nullptr)) return false;
  weights.assign(N + 1, 0.0L);
  for (size_t i = 0; i < N; ++i) weights[i + 1] = x[i];
  return true;
}

// Both coordinates of one direction: the Y system first, the X system only after it succeeded.
bool SolveSurfacePair(const std::vector<T2D>& nodes, const std::vector<T2D>& residuals, int n,
                      std::vector<T2D>& weights) {
  std::vector<Extended> rx(static_cast<size_t>(n) + 1), ry(static_cast<size_t>(n) + 1), wx, wy;
  for (int i = 1; i <= n; ++i) {
    rx[static_cast<size_t>(i)] = residuals[static_cast<size_t>(i)].X;
    ry[static_cast<size_t>(i)] = residuals[static_cast<size_t>(i)].Y;
  }
  const bool ok = SolveSurface(nodes, ry, n, wy) && SolveSurface(nodes, rx, n, wx);
  for (auto& w : weights) w = T2D{};
  if (!ok) return false;
  for (int i = 1; i <= n; ++i)
    weights[static_cast<size_t>(i)] = {wx[static_cast<size_t>(i)], wy[static_cast<size_t>(i)]};
  return true;
}

}  // namespace

T2D ApplyParamTrans2D(const TParamTrans2D& t, const T2D& p) {
  return {t.X0 + t.A11 * p.X + t.A12 * p.Y, t.Y0 + t.A21 * p.X + t.A22 * p.Y};
}

bool InvertParamTrans2D(const TParamTrans2D& t, TParamTrans2D& target) {
  const Extended d = t.A11 * t.A22 - t.A12 * t.A21;
  if (d == 0) return false;
  target.X0 = (t.A12 * t.Y0 - t.A22 * t.X0) / d;
  target.Y0 = (t.A21 * t.X0 - t.A11 * t.Y0) / d;
  target.A11 = t.A22 / d;
  target.A12 = -t.A12 / d;
  target.A21 = -t.A21 / d;
  target.A22 = t.A11 / d;
  return true;
}

TMetrology::TMetrology(int32_t NumMax) {
  if (NumMax < 0 || NumMax >= kMaxT2DArray) return;
  FNumMax = NumMax + 1;
  PEt.assign(static_cast<size_t>(FNumMax) + 1, T2D{});
  PMeas.assign(static_cast<size_t>(FNumMax) + 1, T2D{});
}

void TMetrology::WriteMeasure(int32_t i, const T2D& P) {
  if (InRange(i)) PMeas[static_cast<size_t>(i)] = P;
}

void TMetrology::WriteEtalon(int32_t i, const T2D& P) {
  if (InRange(i)) PEt[static_cast<size_t>(i)] = P;
}

T2D TMetrology::ReadMeasure(int32_t i) const { return InRange(i) ? PMeas[static_cast<size_t>(i)] : T2D{}; }
T2D TMetrology::ReadEtalon(int32_t i) const { return InRange(i) ? PEt[static_cast<size_t>(i)] : T2D{}; }

void TMetrology::SetToAfter(const TParamTrans2D& T) {
  APT = T;
  InvertParamTrans2D(T, BPT);
}

void TMetrology::SetToBefore(const TParamTrans2D& T) {
  BPT = T;
  InvertParamTrans2D(T, APT);
}

T2D TMetrology::SurfaceOffset(const T2D& p, const std::vector<T2D>& nodes, const std::vector<T2D>& weights, int count) {
  T2D sum;
  for (int i = 1; i <= count; ++i) {
    const Extended r = Distance(p, nodes[static_cast<size_t>(i)]);
    sum.X += r * weights[static_cast<size_t>(i)].X;
    sum.Y += r * weights[static_cast<size_t>(i)].Y;
  }
  return sum;
}

T2D TMetrology::ForwardImage(const T2D& P) const {
  T2D after = ApplyParamTrans2D(APT, P);
  const int count = FNum < surfaceCount_ ? FNum : surfaceCount_;
  if (FPolynomial && count > 0) {
    const T2D offset = SurfaceOffset(after, Points, Polynoms, count);
    after = {after.X + offset.X, after.Y + offset.Y};
  }
  return after;
}

T2D TMetrology::ReverseImage(const T2D& P) const {
  T2D before = ApplyParamTrans2D(BPT, P);
  const int count = FNum < surfaceCount_ ? FNum : surfaceCount_;
  if (FPolynomial && count > 0) {
    const T2D offset = SurfaceOffset(before, BackPoints, BackPolynoms, count);
    before = {before.X + offset.X, before.Y + offset.Y};
  }
  return before;
}

void TMetrology::SetBefore(const T2D& P) {
  const T2D before = P;  // P may be one of the two points
  FAfter = ForwardImage(before);
  FBefore = before;
}

void TMetrology::SetAfter(const T2D& P) {
  const T2D after = P;
  FBefore = ReverseImage(after);
  FAfter = after;
}

T2D TMetrology::ReadResidual(int32_t i) {
  SetBefore(ReadMeasure(i));
  return Minus(ReadEtalon(i), FAfter);
}

T2D TMetrology::ReadBackResidual(int32_t i) {
  SetAfter(ReadEtalon(i));
  return Minus(ReadMeasure(i), FBefore);
}

T2D TMetrology::RMS() {
  const int n = FNum;
  if (n <= 0 || n > FNumMax) return {};
  Extended sx = 0, sy = 0;
  for (int i = 1; i <= n; ++i) {
    const T2D r = ReadResidual(i);
    sx += r.X * r.X;
    sy += r.Y * r.Y;
  }
  return {std::sqrt(sx / n), std::sqrt(sy / n)};
}

void TMetrology::FitShift() {
  const T2D m = PMeas[1], r = PEt[1];
  APT = {r.X - m.X, r.Y - m.Y, 1, 0, 0, 1};
}

// Similarity (rotation, scale, shift) through pairs 1 and 2; false when their measured points coincide.
bool TMetrology::FitSimilarity() {
  const T2D m1 = PMeas[1], m2 = PMeas[2], r1 = PEt[1], r2 = PEt[2];
  if (m1.X == m2.X && m1.Y == m2.Y) return false;
  const Extended dxm = m2.X - m1.X, dym = m2.Y - m1.Y, dxr = r2.X - r1.X, dyr = r2.Y - r1.Y;
  const Extended b = (dyr * dxm - dxr * dym) / (dxm * dxm + dym * dym);
  const Extended a = dxm != 0 ? (dym * b + dxr) / dxm : dyr / dym;
  APT.A11 = a;
  APT.A22 = a;
  APT.A12 = -b;
  APT.A21 = b;
  APT.X0 = r1.X - (APT.A11 * m1.X + APT.A12 * m1.Y);
  APT.Y0 = r1.Y - (APT.A21 * m1.X + APT.A22 * m1.Y);
  return true;
}

int TMetrology::FitAffine(int n) {
  auto mx = [&](int i) { return PMeas[static_cast<size_t>(i)].X; };
  auto my = [&](int i) { return PMeas[static_cast<size_t>(i)].Y; };
  auto rx = [&](int i) { return PEt[static_cast<size_t>(i)].X; };
  auto ry = [&](int i) { return PEt[static_cast<size_t>(i)].Y; };
  // Reducing by the smallest-magnitude values keeps the sums of squares small for grid
  // coordinates in the millions.
  const Extended redMX = SmallestMagnitude(n, mx), redMY = SmallestMagnitude(n, my);
  const Extended redRX = SmallestMagnitude(n, rx), redRY = SmallestMagnitude(n, ry);
  Extended sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0, sX = 0, sxX = 0, syX = 0, sY = 0, sxY = 0, syY = 0;
  for (int i = 1; i <= n; ++i) {
    const Extended x = mx(i) - redMX, y = my(i) - redMY, X = rx(i) - redRX, Y = ry(i) - redRY;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    syy += y * y;
    sX += X;
    sxX += x * X;
    syX += y * X;
    sY += Y;
    sxY += x * Y;
    syY += y * Y;
  }
  const TSymmetric3 normal{static_cast<Extended>(n), sx, sy, sxx, sxy, syy};
  const Extended rightX[3] = {sX, sxX, syX}, rightY[3] = {sY, sxY, syY};
  Extended cx[3], cy[3];
  if (SolveCramer(normal, rightX, cx) && SolveCramer(normal, rightY, cy)) {
    APT.A11 = cx[1];
    APT.A12 = cx[2];
    APT.X0 = cx[0] + redRX - (APT.A11 * redMX + APT.A12 * redMY);
    APT.A21 = cy[1];
    APT.A22 = cy[2];
    APT.Y0 = cy[0] + redRY - (APT.A21 * redMX + APT.A22 * redMY);
    return kMetrologyFitted;
  }
  // Singular: the similarity through pair 1 and the first pair whose measured point differs.
  for (int i = 2; i <= n; ++i) {
    if (mx(i) != mx(1) || my(i) != my(1)) {
      std::swap(PMeas[2], PMeas[static_cast<size_t>(i)]);
      std::swap(PEt[2], PEt[static_cast<size_t>(i)]);
      FitSimilarity();
      return kMetrologySimilarityFallback;
    }
  }
  FitShift();
  return kMetrologyShiftAllSame;
}

int TMetrology::Execute() {
  const int n = FNum;
  if (n <= 0 || n > FNumMax) return kMetrologyNothing;
  int code = kMetrologyFitted;
  if (n == 1) {
    FitShift();
  } else if (n == 2) {
    if (!FitSimilarity()) {
      FitShift();
      code = kMetrologyShiftSameMeasured;
    }
  } else {
    code = FitAffine(n);
  }
  InvertParamTrans2D(APT, BPT);
  surfaceCount_ = 0;
  if (FPolynomial) BuildSurfaces(n);
  return code;
}

void TMetrology::BuildSurfaces(int n) {
  const size_t slots = static_cast<size_t>(FNumMax) + 1;
  Points.assign(slots, T2D{});
  Polynoms.assign(slots, T2D{});
  BackPoints.assign(slots, T2D{});
  BackPolynoms.assign(slots, T2D{});
  FPolynomial = false;
  if (n > kMaxSurfacePairs) return;
  // Nodes are the affine images, so the surface is evaluated where the affine part lands.
  std::vector<T2D> rho(slots);
  for (int i = 1; i <= n; ++i) {
    rho[static_cast<size_t>(i)] = ReadResidual(i);
    Points[static_cast<size_t>(i)] = Minus(ReadEtalon(i), rho[static_cast<size_t>(i)]);
  }
  if (!SolveSurfacePair(Points, rho, n, Polynoms)) return;
  std::vector<T2D> sigma(slots);
  for (int i = 1; i <= n; ++i) {
    sigma[static_cast<size_t>(i)] = ReadBackResidual(i);
    BackPoints[static_cast<size_t>(i)] = Minus(ReadMeasure(i), sigma[static_cast<size_t>(i)]);
  }
  if (!SolveSurfacePair(BackPoints, sigma, n, BackPolynoms)) return;
  surfaceCount_ = n;
  FPolynomial = true;
}

}  // namespace pelorin
