// Geoid interpolation: the cell of a point, bilinear and bicubic interpolation in it, and the
// choice among a GeoTIFF model's nested sub-grids.
//
// - A grid whose columns span the whole 360 degrees (EGM96's 1440 columns of 0.25 degree, or 1441
//   from -180 to 180 with the last column repeating the first) wraps around in longitude: between
//   its last column and 360 degrees the value is interpolated towards the first column instead of
//   extrapolated from the last two (up to 0.3 m off), and any longitude is brought into the grid.
//   A regional grid ends at its edges: a longitude is taken by whole turns into the 360 degrees
//   east of its west edge (a grid from 230 E holds 100 W, one from 160 W holds 200 E), and a point
//   on its last row or column is interpolated in the cell before it.
// - The bicubic fit's transfer matrices (nodes to polynomial coefficients) are worked out once, by
//   weighted least squares in extended precision; see geoid.h for the stencil and its weights.
// - A point is looked up in the finest grid that holds it (the smallest cell; the earlier grid on
//   equal cells), as PROJ chooses among sub-grids.
#include <algorithm>
#include <cmath>

#include "grids/geoid.h"

namespace pelorin {
namespace {

constexpr Extended kCoordinateTolerance = 1e-10L;  // degrees

// One grid of the model as the interpolation sees it.
struct TGridView {
  Extended latBegR = 0, longBegR = 0, latStepR = 0, longStepR = 0, mulSteps = 0;
  int64_t rows = 0, cols = 0;
  int64_t period = 0;  // columns once round the globe; 0 for a regional grid
  const float* values = nullptr;
};

int64_t PeriodColumns(int64_t cols, Extended longStepR) {
  if (cols < 2 || !(longStepR > 0)) return 0;
  const Extended tolerance = kCoordinateTolerance * kPi / 180;
  if (std::fabs(cols * longStepR - 2 * kPi) <= tolerance) return cols;
  if (std::fabs((cols - 1) * longStepR - 2 * kPi) <= tolerance) return cols - 1;
  return 0;
}

// Where a point falls: the cell's north-west node (i, j) and the point's distances from the grid's
// north and west edges (radians); false outside the grid.
bool Locate(const TGridView& v, Extended phi, Extended lambda, int64_t& i, int64_t& j, Extended& dPhi,
            Extended& dLambda) {
  dPhi = v.latBegR - phi;
  const bool global = v.period > 0;
  if (global) {
    // A grid round the whole globe has no east edge: its last cell closes on the first column.
    // fmod returns a value within one turn as it is, so only a longitude beyond it pays for it.
    dLambda = lambda - v.longBegR;
    if (!(std::fabs(dLambda) < 2 * kPi)) dLambda = std::fmod(dLambda, 2 * kPi);
    if (dLambda < 0) dLambda += 2 * kPi;
  } else {
    // The longitude is taken round the circle into the turn that begins at the west edge (a point
    // at 10 degrees W lies 350 degrees east of Greenwich); within that turn it stays as it is.
    if (lambda < v.longBegR) {
      lambda += 2 * kPi;
      if (lambda < v.longBegR) lambda += 2 * kPi * std::ceil((v.longBegR - lambda) / (2 * kPi));
    } else if (lambda - v.longBegR >= 2 * kPi) {
      lambda -= 2 * kPi * std::floor((lambda - v.longBegR) / (2 * kPi));
    }
    dLambda = lambda - v.longBegR;
  }
  Extended fi = FloorInt(dPhi / v.latStepR), fj = FloorInt(dLambda / v.longStepR);
  if (!std::isfinite(fi) || !std::isfinite(fj)) return false;
  if (fi == v.rows - 1) fi -= 1;
  if (global) fj = std::min<Extended>(fj, v.period - 1);  // rounding just below 360 degrees
  else if (fj == v.cols - 1) fj -= 1;
  if (fi < 0 || fi > v.rows - 2 || fj < 0 || fj > (global ? v.period - 1 : v.cols - 2)) return false;
  i = static_cast<int64_t>(fi);
  j = static_cast<int64_t>(fj);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The bicubic fit.

constexpr int kTerms = 10;
constexpr int kStencil = 12;
// Exponents of x (east) and y (south) of the polynomial's terms, in the order of the cursor's terms.
constexpr int kPowX[kTerms] = {0, 1, 0, 2, 1, 0, 3, 2, 1, 0};
constexpr int kPowY[kTerms] = {0, 0, 1, 0, 1, 2, 0, 1, 2, 3};
// The stencil's nodes (row and column from the cell's north-west node) and weights.
constexpr int kStencilRow[kStencil] = {-1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2};
constexpr int kStencilCol[kStencil] = {0, 1, -1, 0, 1, 2, -1, 0, 1, 2, 0, 1};
constexpr int kStencilWeight[kStencil] = {1, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 1};

// Coefficient k of the fit is the sum over the stencil of transfer[k][s] times node s.
struct TCubicTransfer {
  Extended transfer[kTerms][kStencil] = {};
};

Extended Power(Extended x, int n) {
  Extended p = 1;
  for (int k = 0; k < n; ++k) p *= x;
  return p;
}

// The weighted least-squares fit with the terms `used`: (Aᵀ W A)⁻¹ Aᵀ W by Gauss-Jordan elimination.
TCubicTransfer MakeTransfer(const bool (&used)[kTerms]) {
  int terms[kTerms], m = 0;
  for (int k = 0; k < kTerms; ++k)
    if (used[k]) terms[m++] = k;
  Extended normal[kTerms][kTerms + kStencil] = {};
  for (int a = 0; a < m; ++a) {
    for (int s = 0; s < kStencil; ++s) {
      const Extended x = kStencilCol[s], y = kStencilRow[s];
      const Extended wa = kStencilWeight[s] * Power(x, kPowX[terms[a]]) * Power(y, kPowY[terms[a]]);
      for (int b = 0; b < m; ++b) normal[a][b] += wa * Power(x, kPowX[terms[b]]) * Power(y, kPowY[terms[b]]);
      normal[a][m + s] = wa;
    }
  }
  for (int col = 0; col < m; ++col) {
    int pivot = col;
    for (int r = col + 1; r < m; ++r)
      if (std::fabs(normal[r][col]) > std::fabs(normal[pivot][col])) pivot = r;
    for (int c = 0; c < m + kStencil; ++c) std::swap(normal[col][c], normal[pivot][c]);
    const Extended d = normal[col][col];
    for (int c = 0; c < m + kStencil; ++c) normal[col][c] /= d;
    for (int r = 0; r < m; ++r) {
      if (r == col || normal[r][col] == 0) continue;
      const Extended f = normal[r][col];
      for (int c = 0; c < m + kStencil; ++c) normal[r][c] -= f * normal[col][c];
    }
  }
  TCubicTransfer t;
  for (int a = 0; a < m; ++a)
    for (int s = 0; s < kStencil; ++s) t.transfer[terms[a]][s] = normal[a][m + s];
  return t;
}

const TCubicTransfer& FullTransfer() {
  static const TCubicTransfer t = [] {
    bool used[kTerms];
    std::fill(std::begin(used), std::end(used), true);
    return MakeTransfer(used);
  }();
  return t;
}

// At a pole row (y = 0) the value must not depend on the longitude: no terms x, x², x³.
const TCubicTransfer& PoleTransfer() {
  static const TCubicTransfer t = [] {
    bool used[kTerms];
    for (int k = 0; k < kTerms; ++k) used[k] = kPowY[k] > 0 || kPowX[k] == 0;
    return MakeTransfer(used);
  }();
  return t;
}

// Node (r, c) for the stencil, taken round the globe and across a pole where the grid allows;
// false where the grid has no such node or the node is missing.
bool StencilNode(const TGridView& v, bool northPole, bool southPole, int64_t r, int64_t c, Extended& value) {
  if (r < 0 || r >= v.rows) {
    // Across a pole: the node as far beyond it on the opposite meridian.
    if (v.period == 0 || v.period % 2 != 0) return false;
    if (r < 0 && northPole) r = -r;
    else if (r >= v.rows && southPole) r = 2 * (v.rows - 1) - r;
    else return false;
    if (r < 0 || r >= v.rows) return false;
    c += v.period / 2;
  }
  if (v.period > 0) {
    c %= v.period;
    if (c < 0) c += v.period;
  } else if (c < 0 || c >= v.cols) {
    return false;
  }
  const float f = v.values[r * v.cols + c];
  if (!std::isfinite(f)) return false;
  value = f;
  return true;
}

// The cell's polynomial in x (east, 0 … 1 across the cell) and y (south, 0 … 1) into terms; false
// when the stencil leaves the grid or meets a missing node.
bool CubicTerms(const TGridView& v, int64_t i, int64_t j, Extended (&terms)[kTerms]) {
  const Extended tolerance = kCoordinateTolerance * kPi / 180;
  const bool northPole = v.period > 0 && std::fabs(v.latBegR - kPi / 2) <= tolerance;
  const bool southPole = v.period > 0 && std::fabs(v.latBegR - (v.rows - 1) * v.latStepR + kPi / 2) <= tolerance;
  const bool atNorth = northPole && i == 0, atSouth = southPole && i == v.rows - 2;
  if (atNorth && atSouth) return false;
  // The cell next to the south pole is fitted upside down (y' = 1 - y), so that the constrained
  // row is again y' = 0.
  Extended nodes[kStencil];
  for (int s = 0; s < kStencil; ++s) {
    const int64_t r = atSouth ? i + 1 - kStencilRow[s] : i + kStencilRow[s];
    if (!StencilNode(v, northPole, southPole, r, j + kStencilCol[s], nodes[s])) return false;
  }
  const TCubicTransfer& fit = atNorth || atSouth ? PoleTransfer() : FullTransfer();
  Extended c[kTerms];
  for (int k = 0; k < kTerms; ++k) {
    Extended sum = 0;
    for (int s = 0; s < kStencil; ++s) sum += fit.transfer[k][s] * nodes[s];
    c[k] = sum;
  }
  if (!atSouth) {
    std::copy(std::begin(c), std::end(c), std::begin(terms));
    return true;
  }
  // x^a y'^b with y' = 1 - y, expanded: the sum over m of C(b, m) (-y)^m.
  constexpr int kBinomial[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
  std::fill(std::begin(terms), std::end(terms), Extended(0));
  for (int k = 0; k < kTerms; ++k) {
    for (int m = 0; m <= kPowY[k]; ++m) {
      int target = 0;
      while (!(kPowX[target] == kPowX[k] && kPowY[target] == m)) ++target;
      terms[target] += c[k] * kBinomial[kPowY[k]][m] * (m % 2 ? -1 : 1);
    }
  }
  return true;
}

Extended EvaluateCubic(const Extended (&t)[kTerms], Extended x, Extended y) {
  return t[0] + x * (t[1] + x * (t[3] + x * t[6])) +
         y * (t[2] + x * (t[4] + x * t[7]) + y * (t[5] + x * t[8] + y * t[9]));
}

}  // namespace

bool TGeoid::SpansFullCircle() const { return PeriodColumns(gCol, longStepR) > 0; }

bool TGeoid::UndulationAt(const TLonLat& p, TGeoidCursor& cursor, Extended& N) const {
  N = 0;
  if (iMode != gimBilinear && iMode != gimBicubic) return false;
  auto viewOf = [&](int64_t g) {
    TGridView v;
    if (g == 0) {
      if (gPoints.size() != static_cast<size_t>(gRow) * static_cast<size_t>(gCol)) return v;
      v = {latBegR, longBegR, latStepR, longStepR, mulSteps, gRow, gCol, 0, gPoints.data()};
    } else {
      const TNestedGrid& n = nested_[static_cast<size_t>(g - 1)];
      v = {n.latBegR,    n.longBegR,   n.latStepR, n.longStepR,    n.latStepR * n.longStepR,
           n.shape.rows, n.shape.cols, 0,          n.values.data()};
    }
    v.period = PeriodColumns(v.cols, v.longStepR);
    return v;
  };
  int64_t g = 0, i = 0, j = 0;
  Extended dPhi = 0, dLambda = 0;
  TGridView v = viewOf(0);
  bool found = v.values && Locate(v, p.Lat, p.Lon, i, j, dPhi, dLambda);
  // The finest grid that holds the point.
  for (int64_t k = 1; k <= static_cast<int64_t>(nested_.size()); ++k) {
    const TGridView n = viewOf(k);
    int64_t ni, nj;
    Extended nPhi, nLambda;
    if (found && !(n.latStepR * n.longStepR < v.latStepR * v.longStepR)) continue;
    if (!Locate(n, p.Lat, p.Lon, ni, nj, nPhi, nLambda)) continue;
    found = true;
    g = k;
    v = n;
    i = ni;
    j = nj;
    dPhi = nPhi;
    dLambda = nLambda;
  }
  if (!found) return false;

  if (cursor.table != tableGeneration_ || cursor.grid != g || cursor.row != i || cursor.col != j) {
    cursor.table = tableGeneration_;
    cursor.grid = g;
    cursor.row = i;
    cursor.col = j;
    cursor.cubic = iMode == gimBicubic && CubicTerms(v, i, j, cursor.cubicTerms);
    if (!cursor.cubic) {
      const int64_t east = v.period > 0 ? (j + 1) % v.period : j + 1;
      auto P = [&](int64_t r, int64_t col) -> Extended { return v.values[r * v.cols + col] / v.mulSteps; };
      cursor.n00 = P(i, j);
      cursor.n10 = P(i + 1, j);
      cursor.n01 = P(i, east);
      cursor.n11 = P(i + 1, east);
    }
  }
  if (cursor.cubic) {
    N = EvaluateCubic(cursor.cubicTerms, (dLambda - j * v.longStepR) / v.longStepR,
                      (dPhi - i * v.latStepR) / v.latStepR);
  } else {
    const Extended a = (i + 1) * v.latStepR - dPhi, b = dPhi - i * v.latStepR;
    const Extended c = (j + 1) * v.longStepR - dLambda, d = dLambda - j * v.longStepR;
    N = cursor.n00 * a * c + cursor.n10 * b * c + cursor.n01 * a * d + cursor.n11 * b * d;
  }
  if (!std::isfinite(N)) {
    N = 0;  // a missing node in the cell
    return false;
  }
  return true;
}

}  // namespace pelorin
