// The statistics of every estimation (precision of the parameters, redundancy numbers, the blunder
// test) and the fits that are no older than them: the translation, the 2-D similarity with and
// without its scale, and the vertical adjustment beside a plane model.
//
// The statistics take the Jacobian of the observations in parameters about the centroid of the points
// that take part (the parameters a report prints are functions of those), so the normal equations
// stay well conditioned whether the points lie about the earth's centre or a grid's origin; the
// reported parameters' covariance follows by the Jacobian of that change of parameters.
#include <algorithm>
#include <cmath>

#include "geodesy/geocentric.h"
#include "plane/metrology.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

constexpr int kMaxUnknowns = 9;  // the affine's six and an inclined height plane's three
using TRow = std::array<Extended, kMaxUnknowns>;

constexpr Extended kArcSecondsPerRadian = 180.0L * 3600.0L / kPi;
constexpr Extended kPpm = 1e6L;

// A pivot of the normal equations scaled to a unit diagonal is the squared sine of the angle
// between its column and those before it; below this the parameters are not determined.
constexpr Extended kMinScaledPivot = 1e-14L;
// A point's block of redundancy numbers whose scaled pivot falls below this has a coordinate the
// fit takes as it is: nothing to test there.
constexpr Extended kMinRedundancyPivot = 1e-10L;

// One point as the statistics take it: its rows of the observations' Jacobian in the fit's parameters and
// the residuals (any sign; w keeps it).
struct TObservedPoint {
  int row = 0;
  bool used = true;
  int k = 0;
  TRow a[3]{};
  Extended v[3]{};
};

// A reported parameter: its value in its unit and its gradient with respect to the fit's parameters
// (in the same unit).
struct TReported {
  const char* name;
  TParameterUnit unit;
  Extended value;
  TRow gradient{};
};

// Inverse of a symmetric positive definite n x n matrix (row-major, overwritten) by Cholesky on its
// scaling to a unit diagonal; false when a pivot falls below `bound`.
bool InvertSymmetric(std::vector<Extended>& m, int n, Extended bound) {
  std::vector<Extended> d(static_cast<size_t>(n)), l(static_cast<size_t>(n * n), 0.0L);
  auto at = [n](std::vector<Extended>& a, int i, int j) -> Extended& { return a[static_cast<size_t>(i * n + j)]; };
  for (int i = 0; i < n; ++i) {
    const Extended diagonal = at(m, i, i);
    if (!(diagonal > 0) || !std::isfinite(diagonal)) return false;
    d[static_cast<size_t>(i)] = 1 / std::sqrt(diagonal);
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) at(m, i, j) *= d[static_cast<size_t>(i)] * d[static_cast<size_t>(j)];
  for (int j = 0; j < n; ++j) {
    Extended pivot = at(m, j, j);
    for (int k = 0; k < j; ++k) pivot -= at(l, j, k) * at(l, j, k);
    if (!(pivot >= bound)) return false;
    at(l, j, j) = std::sqrt(pivot);
    for (int i = j + 1; i < n; ++i) {
      Extended s = at(m, i, j);
      for (int k = 0; k < j; ++k) s -= at(l, i, k) * at(l, j, k);
      at(l, i, j) = s / at(l, j, j);
    }
  }
  // L^-1, lower triangular, then (L L')^-1 = L^-T L^-1.
  std::vector<Extended> li(static_cast<size_t>(n * n), 0.0L);
  for (int j = 0; j < n; ++j) {
    at(li, j, j) = 1 / at(l, j, j);
    for (int i = j + 1; i < n; ++i) {
      Extended s = 0;
      for (int k = j; k < i; ++k) s -= at(l, i, k) * at(li, k, j);
      at(li, i, j) = s / at(l, i, i);
    }
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) {
      Extended s = 0;
      for (int k = i; k < n; ++k) s += at(li, k, i) * at(li, k, j);
      at(m, i, j) = at(m, j, i) = s * d[static_cast<size_t>(i)] * d[static_cast<size_t>(j)];
    }
  return true;
}

// The statistics of a fit with u parameters: degrees of freedom, sigma0, each point's redundancy
// numbers and w, the flags and the probable blunder; q receives (A'A)^-1. False when the normal
// equations do not determine the parameters (q is then not to be used; the counts are set).
bool FitStatistics(int u, const std::vector<TObservedPoint>& points, TEstimationFit& fit, std::vector<Extended>& q) {
  std::vector<Extended> n(static_cast<size_t>(u * u), 0.0L);
  Extended omega = 0;
  fit.usedPoints = fit.offPoints = fit.observations = 0;
  for (const TObservedPoint& p : points) {
    if (!p.used) {
      ++fit.offPoints;
      continue;
    }
    ++fit.usedPoints;
    fit.observations += p.k;
    for (int c = 0; c < p.k; ++c) {
      omega += p.v[c] * p.v[c];
      for (int i = 0; i < u; ++i)
        for (int j = 0; j < u; ++j) n[static_cast<size_t>(i * u + j)] += p.a[c][i] * p.a[c][j];
    }
  }
  fit.unknowns = u;
  fit.dof = fit.observations - u;
  fit.sigma0 = kNotDetermined;
  fit.blunder = 0;
  q = n;
  // Parameters the points do not determine (fewer coordinates than parameters, as the affine's
  // fallbacks for 1 or 2 points have, or points along one line) leave nothing to say about them.
  if (fit.dof < 0 || !InvertSymmetric(q, u, kMinScaledPivot)) {
    fit.dof = 0;
    return false;
  }
  if (fit.dof > 0) fit.sigma0 = std::sqrt(omega / fit.dof);

  Extended worst = 0;
  for (size_t index = 0; index < points.size(); ++index) {
    const TObservedPoint& p = points[index];
    TFitPoint& out = fit.points[index];
    // h = a (A'A)^-1 a' over the point's block.
    Extended h[3][3] = {};
    for (int r = 0; r < p.k; ++r)
      for (int c = 0; c < p.k; ++c) {
        Extended s = 0;
        for (int i = 0; i < u; ++i) {
          Extended qa = 0;
          for (int j = 0; j < u; ++j) qa += q[static_cast<size_t>(i * u + j)] * p.a[c][j];
          s += p.a[r][i] * qa;
        }
        h[r][c] = s;
      }
    if (!p.used) {
      // A prediction: its residual against the fit, over the standard deviation of the prediction.
      if (!(fit.sigma0 > 0)) continue;
      for (int c = 0; c < p.k; ++c) out.w[static_cast<size_t>(c)] = p.v[c] / (fit.sigma0 * std::sqrt(1 + h[c][c]));
    } else {
      std::vector<Extended> block(static_cast<size_t>(p.k * p.k));
      for (int r = 0; r < p.k; ++r) {
        out.redundancy[static_cast<size_t>(r)] = 1 - h[r][r];
        for (int c = 0; c < p.k; ++c) block[static_cast<size_t>(r * p.k + c)] = (r == c ? 1 : 0) - h[r][c];
      }
      const int dofWithout = fit.dof - p.k;
      if (dofWithout <= 0 || !InvertSymmetric(block, p.k, kMinRedundancyPivot)) continue;
      Extended own = 0;  // v_p' Qvv_p^-1 v_p: what the point adds to v'v
      for (int r = 0; r < p.k; ++r)
        for (int c = 0; c < p.k; ++c) own += p.v[r] * block[static_cast<size_t>(r * p.k + c)] * p.v[c];
      const Extended without = omega - own;
      if (!(without > 0)) continue;
      const Extended s = std::sqrt(without / dofWithout);
      for (int c = 0; c < p.k; ++c)
        out.w[static_cast<size_t>(c)] = p.v[c] / (s * std::sqrt(out.redundancy[static_cast<size_t>(c)]));
    }
    Extended largest = 0;
    for (int c = 0; c < p.k; ++c) largest = std::max(largest, std::fabs(out.w[static_cast<size_t>(c)]));
    out.wPoint = largest;
    out.flagged = largest > fit.choice.criticalValue;
    if (p.used && out.flagged && largest > worst) {
      worst = largest;
      fit.blunder = p.row;
    }
  }
  return true;
}

// Values, standard deviations and the largest correlation of the reported parameters.
void SetParameters(TEstimationFit& fit, const std::vector<TReported>& reported, const std::vector<Extended>& q, int u,
                   bool determined) {
  fit.parameters.clear();
  fit.maxCorrelation = kNotDetermined;
  fit.correlatedA = fit.correlatedB = -1;
  const size_t count = reported.size();
  std::vector<Extended> cov(count * count, 0.0L);
  if (determined)
    for (size_t a = 0; a < count; ++a)
      for (size_t b = 0; b < count; ++b) {
        Extended s = 0;
        for (int i = 0; i < u; ++i)
          for (int j = 0; j < u; ++j)
            s += reported[a].gradient[static_cast<size_t>(i)] * q[static_cast<size_t>(i * u + j)] *
                 reported[b].gradient[static_cast<size_t>(j)];
        cov[a * count + b] = s;
      }
  for (size_t a = 0; a < count; ++a) {
    TFitParameter p;
    p.name = reported[a].name;
    p.unit = reported[a].unit;
    p.value = reported[a].value;
    if (determined && fit.dof > 0) p.sigma = fit.sigma0 * std::sqrt(std::max<Extended>(cov[a * count + a], 0));
    fit.parameters.push_back(p);
  }
  if (!determined || count < 2) return;
  Extended largest = -1;
  for (size_t a = 0; a < count; ++a)
    for (size_t b = a + 1; b < count; ++b) {
      const Extended scale = std::sqrt(cov[a * count + a] * cov[b * count + b]);
      if (!(scale > 0)) continue;
      const Extended r = cov[a * count + b] / scale;
      if (std::fabs(r) > largest) {
        largest = std::fabs(r);
        fit.maxCorrelation = r;
        fit.correlatedA = static_cast<int>(a);
        fit.correlatedB = static_cast<int>(b);
      }
    }
}

// The fit record's points, one per stored point, before the statistics fill them.
void StartFit(const TPointTranslator& t, TEstimationFit& fit, TEstimationChoice choice, int coordinates) {
  fit = TEstimationFit{};
  fit.choice = choice;
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    TFitPoint p;
    p.row = i;
    p.used = t.pSynchro[static_cast<size_t>(i)];
    p.coordinates = coordinates;
    fit.points.push_back(p);
  }
}

// --- Helmert and translation ------------------------------------------------------------------

T3D Centroid(const TPointTranslator& t, const std::vector<T3D>& points) {
  T3D sum;
  int n = 0;
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    if (!t.pSynchro[static_cast<size_t>(i)]) continue;
    const T3D& p = points[static_cast<size_t>(i)];
    sum = {sum.X + p.X, sum.Y + p.Y, sum.Z + p.Z};
    ++n;
  }
  return n > 0 ? T3D{sum.X / n, sum.Y / n, sum.Z / n} : T3D{};
}

std::array<Extended, 3> Components(const T3D& p) { return {p.X, p.Y, p.Z}; }

// The derivatives of the rotation matrix's image of x by RX, RY and RZ.
std::array<std::array<Extended, 3>, 3> RotationDerivatives(const T3D& x) {
  return {{{0, x.Z, -x.Y}, {-x.Z, 0, x.X}, {x.Y, -x.X, 0}}};
}

}  // namespace

void TPointTranslator::FillHelmertStatistics() {
  TPointTranslator& t = *this;
  TEstimationFit& fit = t.Fit;
  TEstimationChoice choice = t.Estimation;
  choice.model = TEstimationModel::Helmert;
  StartFit(t, fit, choice, 3);
  const THelmertCoeffs& c = t.sHelmert;
  const Extended m = 1 + c.Scale;
  const THelmertTransform transform = HelmertTransformFromCoeffs(c);
  const auto& hm = transform.HM;
  const T3D centre = Centroid(t, t.sPoints);
  std::vector<TObservedPoint> points;
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    const T3D& s = t.sPoints[static_cast<size_t>(i)];
    const T3D x{s.X - centre.X, s.Y - centre.Y, s.Z - centre.Z};
    const auto dr = RotationDerivatives(x);
    const std::array<Extended, 3> hx = {hm[0] * x.X + hm[1] * x.Y + hm[2] * x.Z,
                                        hm[3] * x.X + hm[4] * x.Y + hm[5] * x.Z,
                                        hm[6] * x.X + hm[7] * x.Y + hm[8] * x.Z};
    TObservedPoint p;
    p.row = i;
    p.used = t.pSynchro[static_cast<size_t>(i)];
    p.k = 3;
    const auto v = Components(t.hrPoints[static_cast<size_t>(i)]);
    for (int r = 0; r < 3; ++r) {
      p.a[r][static_cast<size_t>(r)] = 1;
      for (int k = 0; k < 3; ++k)
        p.a[r][static_cast<size_t>(3 + k)] = m * dr[static_cast<size_t>(k)][static_cast<size_t>(r)];
      p.a[r][6] = hx[static_cast<size_t>(r)];
      p.v[r] = v[static_cast<size_t>(r)];
    }
    points.push_back(p);
  }
  std::vector<Extended> q;
  const bool determined = FitStatistics(7, points, fit, q);
  for (size_t k = 0; k < points.size(); ++k)
    for (int r = 0; r < 3; ++r) fit.points[k].residual[static_cast<size_t>(r)] = points[k].v[r];

  // The shifts about the centroid Tc = T + m H centre; the reported T = Tc - m H(r) centre.
  const auto drc = RotationDerivatives(centre);
  const std::array<Extended, 3> hc = {hm[0] * centre.X + hm[1] * centre.Y + hm[2] * centre.Z,
                                      hm[3] * centre.X + hm[4] * centre.Y + hm[5] * centre.Z,
                                      hm[6] * centre.X + hm[7] * centre.Y + hm[8] * centre.Z};
  const char* const names[7] = {"DX", "DY", "DZ", "RX", "RY", "RZ", "Scale"};
  const Extended values[7] = {c.DX, c.DY, c.DZ, c.RX, c.RY, c.RZ, c.Scale};
  std::vector<TReported> reported;
  for (int k = 0; k < 7; ++k) {
    TReported r{names[k],
                k < 3   ? TParameterUnit::Metre
                : k < 6 ? TParameterUnit::ArcSecond
                        : TParameterUnit::Ppm,
                values[k]};
    if (k < 3) {
      r.gradient[static_cast<size_t>(k)] = 1;
      for (int j = 0; j < 3; ++j)
        r.gradient[static_cast<size_t>(3 + j)] = -m * drc[static_cast<size_t>(j)][static_cast<size_t>(k)];
      r.gradient[6] = -hc[static_cast<size_t>(k)];
    } else {
      const Extended unit = k < 6 ? kArcSecondsPerRadian : kPpm;
      r.value *= unit;
      r.gradient[static_cast<size_t>(k)] = unit;
    }
    reported.push_back(r);
  }
  SetParameters(fit, reported, q, 7, determined);
  fit.fitted = true;
}

int TPointTranslator::DefineTranslationCoeffs() {
  Fit = TEstimationFit{};
  sHelmert = THelmertCoeffs{};
  int used = 0;
  T3D sum;
  for (int32_t i = 1; i <= PointsCount; ++i) {
    if (!pSynchro[static_cast<size_t>(i)]) continue;
    const T3D &s = sPoints[static_cast<size_t>(i)], &d = dPoints[static_cast<size_t>(i)];
    sum = {sum.X + (d.X - s.X), sum.Y + (d.Y - s.Y), sum.Z + (d.Z - s.Z)};
    ++used;
  }
  if (used < 1) return 255;
  sHelmert.DX = sum.X / used;
  sHelmert.DY = sum.Y / used;
  sHelmert.DZ = sum.Z / used;
  for (int32_t i = 1; i <= PointsCount; ++i) {
    const T3D &s = sPoints[static_cast<size_t>(i)], &d = dPoints[static_cast<size_t>(i)];
    hrPoints[static_cast<size_t>(i)] = {s.X + sHelmert.DX - d.X, s.Y + sHelmert.DY - d.Y, s.Z + sHelmert.DZ - d.Z};
  }

  TEstimationChoice choice = Estimation;
  choice.model = TEstimationModel::Translation;
  StartFit(*this, Fit, choice, 3);
  std::vector<TObservedPoint> points;
  for (int32_t i = 1; i <= PointsCount; ++i) {
    TObservedPoint p;
    p.row = i;
    p.used = pSynchro[static_cast<size_t>(i)];
    p.k = 3;
    const auto v = Components(hrPoints[static_cast<size_t>(i)]);
    for (int r = 0; r < 3; ++r) {
      p.a[r][static_cast<size_t>(r)] = 1;
      p.v[r] = v[static_cast<size_t>(r)];
      Fit.points[static_cast<size_t>(i - 1)].residual[static_cast<size_t>(r)] = p.v[r];
    }
    points.push_back(p);
  }
  std::vector<Extended> q;
  const bool determined = FitStatistics(3, points, Fit, q);
  std::vector<TReported> reported = {{"DX", TParameterUnit::Metre, sHelmert.DX},
                                     {"DY", TParameterUnit::Metre, sHelmert.DY},
                                     {"DZ", TParameterUnit::Metre, sHelmert.DZ}};
  for (int k = 0; k < 3; ++k) reported[static_cast<size_t>(k)].gradient[static_cast<size_t>(k)] = 1;
  SetParameters(Fit, reported, q, 3, determined);
  Fit.fitted = true;
  return 0;
}

// --- Plane models -------------------------------------------------------------------------------

namespace {

// The plane coordinates a plane fit takes: northing, and the easting without its zone millions.
T2D PlanePoint(const T3D& p) { return {p.X, p.Y - TruncInt(p.Y / 1000000.0L) * 1000000.0L}; }

// Rotation keys of the affine parameters, degrees, as the report's key lines give them.
Extended RotationKeyX(const TParamTrans2D& p) {
  return std::fabs(p.A11) > 1e-9L ? RadToDeg(std::atan2(-p.A21, p.A11)) : (p.A21 < 0 ? 90.0L : 270.0L);
}
Extended RotationKeyY(const TParamTrans2D& p) {
  return std::fabs(p.A22) > 1e-9L ? RadToDeg(std::atan2(p.A12, p.A22)) : (p.A12 > 0 ? 90.0L : 270.0L);
}

struct TPlaneCentroid {
  T2D source;
  int count = 0;
};

TPlaneCentroid PlaneCentroid(const TPointTranslator& t) {
  TPlaneCentroid c;
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    if (!t.pSynchro[static_cast<size_t>(i)]) continue;
    const T2D s = PlanePoint(t.sPoints[static_cast<size_t>(i)]);
    c.source = {c.source.X + s.X, c.source.Y + s.Y};
    ++c.count;
  }
  if (c.count > 0) c.source = {c.source.X / c.count, c.source.Y / c.count};
  return c;
}

}  // namespace

Extended TPointTranslator::PlaneHeightCorrection(int32_t i) const {
  const T2D s = PlanePoint(sPoints[static_cast<size_t>(i)]);
  return AddZ + HeightPlane.slopeN * (s.X - HeightPlane.originN) + HeightPlane.slopeE * (s.Y - HeightPlane.originE);
}

Extended TPointTranslator::PlaneHeightResidual(int32_t i) const {
  return dPoints[static_cast<size_t>(i)].Z - (sPoints[static_cast<size_t>(i)].Z + PlaneHeightCorrection(i));
}

int TPointTranslator::FitVerticalModel(TVerticalModel model) {
  AddZ = 0;
  HeightPlane = THeightPlane{};
  if (model == TVerticalModel::None) return 0;
  const TPlaneCentroid centre = PlaneCentroid(*this);
  if (centre.count < 1) return 255;
  Extended sum = 0, snn = 0, sne = 0, see = 0, snz = 0, sez = 0;
  for (int32_t i = 1; i <= PointsCount; ++i) {
    if (!pSynchro[static_cast<size_t>(i)]) continue;
    const T2D s = PlanePoint(sPoints[static_cast<size_t>(i)]);
    const Extended n = s.X - centre.source.X, e = s.Y - centre.source.Y;
    const Extended dz = dPoints[static_cast<size_t>(i)].Z - sPoints[static_cast<size_t>(i)].Z;
    sum += dz;
    snn += n * n;
    sne += n * e;
    see += e * e;
    snz += n * dz;
    sez += e * dz;
  }
  AddZ = sum / centre.count;
  if (model == TVerticalModel::Shift) return 0;
  if (centre.count < 3) return 255;
  // The slopes from their 2 x 2 normal equations about the centroid; points on one line (or one
  // place) leave them undetermined.
  const Extended det = snn * see - sne * sne;
  if (!(det > kMinScaledPivot * snn * see) || !(snn > 0) || !(see > 0)) return 1;
  HeightPlane.slopeN = (snz * see - sez * sne) / det;
  HeightPlane.slopeE = (sez * snn - snz * sne) / det;
  HeightPlane.originN = centre.source.X;
  HeightPlane.originE = centre.source.Y;
  return 0;
}

int TPointTranslator::DefineSimilarityCoeffs(bool fixedScale) {
  const TPlaneCentroid centre = PlaneCentroid(*this);
  if (centre.count < 2) return 255;
  T2D dest;
  for (int32_t i = 1; i <= PointsCount; ++i)
    if (pSynchro[static_cast<size_t>(i)]) {
      const T2D d = PlanePoint(dPoints[static_cast<size_t>(i)]);
      dest = {dest.X + d.X, dest.Y + d.Y};
    }
  dest = {dest.X / centre.count, dest.Y / centre.count};
  Extended sp = 0, sq = 0, ss = 0;
  for (int32_t i = 1; i <= PointsCount; ++i) {
    if (!pSynchro[static_cast<size_t>(i)]) continue;
    const T2D s = PlanePoint(sPoints[static_cast<size_t>(i)]), d = PlanePoint(dPoints[static_cast<size_t>(i)]);
    const Extended n = s.X - centre.source.X, e = s.Y - centre.source.Y;
    const Extended n1 = d.X - dest.X, e1 = d.Y - dest.Y;
    sp += n * n1 + e * e1;
    sq += e * n1 - n * e1;
    ss += n * n + e * e;
  }
  // N' = X0 + a N + b E, E' = Y0 - b N + a E: a = m cos r, b = m sin r.
  Extended a = 0, b = 0;
  if (fixedScale) {
    if (sp == 0 && sq == 0) return 1;
    const Extended r = std::atan2(sq, sp);
    a = std::cos(r);
    b = std::sin(r);
  } else {
    if (!(ss > 0)) return 1;
    a = sp / ss;
    b = sq / ss;
  }
  AffTrans = {dest.X - a * centre.source.X - b * centre.source.Y,
              dest.Y + b * centre.source.X - a * centre.source.Y,
              a,
              b,
              -b,
              a};
  return 0;
}

int TPointTranslator::DefinePlaneCoeffs(const TEstimationChoice& choice) {
  Fit = TEstimationFit{};
  int used = 0;
  for (int32_t i = 1; i <= PointsCount; ++i) used += pSynchro[static_cast<size_t>(i)] ? 1 : 0;
  if (used < MinimumCommonPoints(choice)) return 255;
  int code = 0;
  if (choice.model == TEstimationModel::Affine) {
    // The tie-point plane transformation on the points that take part.
    TMetrology fit(used);
    int32_t k = 0;
    for (int32_t i = 1; i <= PointsCount; ++i) {
      if (!pSynchro[static_cast<size_t>(i)]) continue;
      ++k;
      fit.WriteMeasure(k, PlanePoint(sPoints[static_cast<size_t>(i)]));
      fit.WriteEtalon(k, PlanePoint(dPoints[static_cast<size_t>(i)]));
    }
    fit.SetNum(used);
    code = fit.Execute();
    AffTrans = fit.ToAfter();
    code = code == kMetrologyNothing ? 255 : 0;
  } else {
    code = DefineSimilarityCoeffs(choice.model == TEstimationModel::SimilarityFixedScale);
  }
  if (code != 0) return code;
  code = FitVerticalModel(choice.vertical);
  if (code != 0) return code;
  Extended sumN = 0, sumE = 0;
  for (int32_t i = 1; i <= PointsCount; ++i) {
    const T2D s = PlanePoint(sPoints[static_cast<size_t>(i)]), d = PlanePoint(dPoints[static_cast<size_t>(i)]);
    const T2D image = ApplyParamTrans2D(AffTrans, s);
    arPoints[static_cast<size_t>(i)] = {d.X - image.X, d.Y - image.Y};
    if (!pSynchro[static_cast<size_t>(i)]) continue;
    sumN += arPoints[static_cast<size_t>(i)].X * arPoints[static_cast<size_t>(i)].X;
    sumE += arPoints[static_cast<size_t>(i)].Y * arPoints[static_cast<size_t>(i)].Y;
  }
  aRMS = {std::sqrt(sumN / used), std::sqrt(sumE / used)};
  FillPlaneStatistics(choice);
  return 0;
}

void TPointTranslator::FillPlaneStatistics(const TEstimationChoice& choice) {
  const bool heights = choice.vertical != TVerticalModel::None;
  StartFit(*this, Fit, choice, heights ? 3 : 2);
  const TPlaneCentroid centre = PlaneCentroid(*this);
  const T2D c = centre.source;
  const TParamTrans2D& p = AffTrans;
  const Extended rotation = std::atan2(p.A12, p.A11);  // the similarities' r: A12 = m sin r, A11 = m cos r
  // The plane part's parameters about the centroid: affine cN cE A11 A12 A21 A22; similarity cN
  // cE a b; fixed scale cN cE r. The height part follows: DH, or DH SlopeN SlopeE.
  int planeUnknowns = 6;
  if (choice.model == TEstimationModel::Similarity) planeUnknowns = 4;
  if (choice.model == TEstimationModel::SimilarityFixedScale) planeUnknowns = 3;
  const int heightUnknowns = choice.vertical == TVerticalModel::Plane ? 3 : heights ? 1 : 0;
  const int u = planeUnknowns + heightUnknowns;
  std::vector<TObservedPoint> points;
  for (int32_t i = 1; i <= PointsCount; ++i) {
    const T2D s = PlanePoint(sPoints[static_cast<size_t>(i)]);
    const Extended n = s.X - c.X, e = s.Y - c.Y;
    TObservedPoint o;
    o.row = i;
    o.used = pSynchro[static_cast<size_t>(i)];
    o.k = heights ? 3 : 2;
    o.a[0][0] = 1;
    o.a[1][1] = 1;
    switch (choice.model) {
      case TEstimationModel::Similarity:
        o.a[0][2] = n, o.a[0][3] = e;
        o.a[1][2] = e, o.a[1][3] = -n;
        break;
      case TEstimationModel::SimilarityFixedScale:
        o.a[0][2] = -std::sin(rotation) * n + std::cos(rotation) * e;
        o.a[1][2] = -std::cos(rotation) * n - std::sin(rotation) * e;
        break;
      default:
        o.a[0][2] = n, o.a[0][3] = e;
        o.a[1][4] = n, o.a[1][5] = e;
        break;
    }
    o.v[0] = arPoints[static_cast<size_t>(i)].X;
    o.v[1] = arPoints[static_cast<size_t>(i)].Y;
    if (heights) {
      o.a[2][static_cast<size_t>(planeUnknowns)] = 1;
      if (heightUnknowns == 3) {
        o.a[2][static_cast<size_t>(planeUnknowns + 1)] = n;
        o.a[2][static_cast<size_t>(planeUnknowns + 2)] = e;
      }
      o.v[2] = PlaneHeightResidual(i);
    }
    for (int r = 0; r < o.k; ++r) Fit.points[static_cast<size_t>(i - 1)].residual[static_cast<size_t>(r)] = o.v[r];
    points.push_back(o);
  }
  std::vector<Extended> q;
  const bool determined = FitStatistics(u, points, Fit, q);

  // The reported shifts at the grid's origin: X0 = cN - A11 cn - A12 ce, Y0 = cE - A21 cn - A22 ce.
  std::vector<TReported> reported;
  TReported dn{"DN", TParameterUnit::Metre, p.X0}, de{"DE", TParameterUnit::Metre, p.Y0};
  dn.gradient[0] = 1;
  de.gradient[1] = 1;
  const Extended toSeconds = kArcSecondsPerRadian;
  switch (choice.model) {
    case TEstimationModel::Similarity: {
      // A11 = a, A12 = b, A21 = -b, A22 = a.
      dn.gradient[2] = -c.X, dn.gradient[3] = -c.Y;
      de.gradient[2] = -c.Y, de.gradient[3] = c.X;
      const Extended a = p.A11, b = p.A12, m2 = a * a + b * b, m = std::sqrt(m2);
      TReported r{"Rotation", TParameterUnit::ArcSecond, RotationKeyX(p) * 3600.0L};
      r.gradient[2] = -b / m2 * toSeconds, r.gradient[3] = a / m2 * toSeconds;
      TReported scale{"Scale", TParameterUnit::Ppm, (m - 1) * kPpm};
      scale.gradient[2] = a / m * kPpm, scale.gradient[3] = b / m * kPpm;
      reported = {dn, de, r, scale};
      break;
    }
    case TEstimationModel::SimilarityFixedScale: {
      // X0 = cN - cos r cn - sin r ce, Y0 = cE + sin r cn - cos r ce.
      const Extended cr = std::cos(rotation), sr = std::sin(rotation);
      dn.gradient[2] = sr * c.X - cr * c.Y;
      de.gradient[2] = cr * c.X + sr * c.Y;
      TReported r{"Rotation", TParameterUnit::ArcSecond, RotationKeyX(p) * 3600.0L};
      r.gradient[2] = toSeconds;
      reported = {dn, de, r};
      break;
    }
    default: {
      dn.gradient[2] = -c.X, dn.gradient[3] = -c.Y;
      de.gradient[4] = -c.X, de.gradient[5] = -c.Y;
      // RotationX = atan2(-A21, A11), RotationY = atan2(A12, A22); ScaleX = |(A11, A21)|, ScaleY = |(A12, A22)|.
      const Extended sx2 = p.A11 * p.A11 + p.A21 * p.A21, sy2 = p.A12 * p.A12 + p.A22 * p.A22;
      const Extended sx = std::sqrt(sx2), sy = std::sqrt(sy2);
      TReported rx{"RotationX", TParameterUnit::ArcSecond, RotationKeyX(p) * 3600.0L};
      rx.gradient[2] = p.A21 / sx2 * toSeconds, rx.gradient[4] = -p.A11 / sx2 * toSeconds;
      TReported ry{"RotationY", TParameterUnit::ArcSecond, RotationKeyY(p) * 3600.0L};
      ry.gradient[3] = p.A22 / sy2 * toSeconds, ry.gradient[5] = -p.A12 / sy2 * toSeconds;
      TReported scx{"ScaleX", TParameterUnit::Ppm, (sx - 1) * kPpm};
      scx.gradient[2] = p.A11 / sx * kPpm, scx.gradient[4] = p.A21 / sx * kPpm;
      TReported scy{"ScaleY", TParameterUnit::Ppm, (sy - 1) * kPpm};
      scy.gradient[3] = p.A12 / sy * kPpm, scy.gradient[5] = p.A22 / sy * kPpm;
      reported = {dn, de, rx, ry, scx, scy};
      break;
    }
  }
  if (heights) {
    TReported dh{"DH", TParameterUnit::Metre, AddZ};
    dh.gradient[static_cast<size_t>(planeUnknowns)] = 1;
    reported.push_back(dh);
    if (heightUnknowns == 3) {
      TReported slopeN{"SlopeN", TParameterUnit::Ppm, HeightPlane.slopeN * kPpm};
      slopeN.gradient[static_cast<size_t>(planeUnknowns + 1)] = kPpm;
      TReported slopeE{"SlopeE", TParameterUnit::Ppm, HeightPlane.slopeE * kPpm};
      slopeE.gradient[static_cast<size_t>(planeUnknowns + 2)] = kPpm;
      reported.push_back(slopeN);
      reported.push_back(slopeE);
    }
  }
  SetParameters(Fit, reported, q, u, determined);
  Fit.fitted = true;
}

int TPointTranslator::DefineEstimation() {
  switch (Estimation.model) {
    case TEstimationModel::Helmert: return DefineHelmertCoeffs();
    case TEstimationModel::Translation: return DefineTranslationCoeffs();
    default: return DefinePlaneCoeffs(Estimation);
  }
}

// --- Model words ----------------------------------------------------------------------------------

bool IsPlaneModel(TEstimationModel model) {
  return model == TEstimationModel::Affine || model == TEstimationModel::Similarity ||
         model == TEstimationModel::SimilarityFixedScale;
}

int MinimumCommonPoints(const TEstimationChoice& choice) {
  int fewest = 1;
  switch (choice.model) {
    case TEstimationModel::Helmert: return 4;
    case TEstimationModel::Translation: return 1;
    case TEstimationModel::Affine: fewest = 1; break;
    default: fewest = 2; break;
  }
  return choice.vertical == TVerticalModel::Plane ? std::max(fewest, 3) : fewest;
}

int MinimumPointsOn(const TEstimationChoice& choice) {
  return choice.model == TEstimationModel::Affine ? std::max(3, MinimumCommonPoints(choice))
                                                  : MinimumCommonPoints(choice);
}

const char* EstimationModelWord(TEstimationModel model) {
  switch (model) {
    case TEstimationModel::Helmert: return "helmert";
    case TEstimationModel::Translation: return "translation";
    case TEstimationModel::Affine: return "affine";
    case TEstimationModel::Similarity: return "similarity";
    case TEstimationModel::SimilarityFixedScale: return "similarity-fixed-scale";
  }
  return "";
}

const char* VerticalModelWord(TVerticalModel model) {
  switch (model) {
    case TVerticalModel::None: return "none";
    case TVerticalModel::Shift: return "shift";
    case TVerticalModel::Plane: return "plane";
  }
  return "";
}

const char* ParameterUnitWord(TParameterUnit unit) {
  switch (unit) {
    case TParameterUnit::Metre: return "m";
    case TParameterUnit::ArcSecond: return "arcsec";
    case TParameterUnit::Ppm: return "ppm";
  }
  return "";
}

}  // namespace pelorin
