// Plane-correction step of setting a datum object to a catalogue row, and the local fits of
// large polynomial tie-point sets. The models are the tie-point plane transformation: a global
// model from the row's affine parameters (with residual surfaces through every stored pair for
// a polynomial set below 30 points), or, for 30 points or more, a fresh 20-pair polynomial model
// around every point, chosen by a binary search over the pairs sorted by their first northing.
//
// The datum object keeps its own copy of the stored pairs, so a catalogue reload never leaves it
// reading rows that are gone. A list shorter than the 20-pair window (possible when only the other
// direction reaches 30 pairs after near-duplicates were dropped) is fitted with all its pairs; a
// list without pairs falls back to the row's affine parameters. The residual figures are taken from
// the row in local mode as well. CreateLocalMQ and CreateRevLocalMQ outside local mode leave the
// global model alone.
#include "geodesy/datum.h"

#include <algorithm>
#include <memory>

#include "plane/metrology.h"

namespace pelorin {
namespace {

// A polynomial set of this many pairs (in either direction) is fitted locally around each point.
constexpr int32_t kLocalModePairs = 30;
// Pairs in one local fit, and how many of them lie before the point's own pair.
constexpr int32_t kLocalWindowPairs = 20;
constexpr int32_t kLocalWindowBefore = 10;

// First 1-based pair whose first X is not below x (pairs sorted by it); count when none.
int32_t FirstPairNotBelow(const T2DArray& pairs, int32_t count, Extended x) {
  int32_t lo = 0, hi = count;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (pairs[2 * static_cast<size_t>(mid)].X < x) lo = mid + 1;
    else hi = mid;
  }
  return lo < count ? lo + 1 : count;
}

// First pair of the 20-pair window around pair i of count (count >= 20).
int32_t LocalWindowStart(int32_t i, int32_t count) {
  if (i <= kLocalWindowBefore) return 1;
  return count - i > kLocalWindowPairs - kLocalWindowBefore - 1 ? i - kLocalWindowBefore
                                                                : count - kLocalWindowPairs + 1;
}

// A polynomial model of `count` pairs from slot `first` (1-based) of a pair array.
std::unique_ptr<TMetrology> FitPairs(const T2DArray& pairs, int32_t first, int32_t count) {
  auto model = std::make_unique<TMetrology>(count);
  for (int32_t k = 0; k < count; ++k) {
    const size_t slot = 2 * static_cast<size_t>(first - 1 + k);
    model->WriteMeasure(k + 1, pairs[slot]);
    model->WriteEtalon(k + 1, pairs[slot + 1]);
  }
  model->SetPolynomial(true);
  model->SetNum(count);
  model->Execute();
  return model;
}

// The local model around northing x, or the affine parameters alone when there are no pairs.
std::unique_ptr<TMetrology> LocalModel(const T2DArray& pairs, Extended x, const TParamTrans2D& affine, bool reverse) {
  const int32_t count = static_cast<int32_t>(pairs.size() / 2);
  if (count == 0) {
    auto model = std::make_unique<TMetrology>(0);
    // The reverse model maps destination to source before-to-after.
    if (reverse) model->SetToBefore(affine);
    else model->SetToAfter(affine);
    return model;
  }
  if (count < kLocalWindowPairs) return FitPairs(pairs, 1, count);
  const int32_t i = FirstPairNotBelow(pairs, count, x);
  return FitPairs(pairs, LocalWindowStart(i, count), kLocalWindowPairs);
}

// The first `count` pairs of a stored array (fewer when the array is shorter).
T2DArray StoredPairs(const T2DArray& pairs, int32_t count) {
  const size_t wanted = count > 0 ? 2 * static_cast<size_t>(count) : 0;
  return T2DArray(pairs.begin(), pairs.begin() + static_cast<long>(std::min(wanted, pairs.size() & ~size_t{1})));
}

}  // namespace

TLocalTieModels::TLocalTieModels(const T2DArray& pairs, const TParamTrans2D& affine, bool reverse) : pairs_(pairs) {
  const int32_t count = static_cast<int32_t>(pairs_.size() / 2);
  if (count < kLocalWindowPairs) {
    windows_.push_back(LocalModel(pairs_, 0, affine, reverse));
    return;
  }
  for (int32_t first = 1; first + kLocalWindowPairs - 1 <= count; ++first)
    windows_.push_back(FitPairs(pairs_, first, kLocalWindowPairs));
}

TLocalTieModels::~TLocalTieModels() = default;

const TMetrology& TLocalTieModels::ModelAt(Extended north) const {
  const int32_t count = static_cast<int32_t>(pairs_.size() / 2);
  if (count < kLocalWindowPairs) return *windows_.front();
  const int32_t i = FirstPairNotBelow(pairs_, count, north);
  return *windows_[static_cast<size_t>(LocalWindowStart(i, count) - 1)];
}

std::unique_ptr<TLocalTieModels> TEllipsoid::LocalTieModels(bool reverse) const {
  if (!LocalMQ()) return nullptr;
  return std::make_unique<TLocalTieModels>(reverse ? localRevTiePairs_ : localTiePairs_, localTieToAfter_, reverse);
}

void TEllipsoid::SetUpPlaneCorrection(const TEllipsoidParams& r) {
  fTie.reset();
  frevTie.reset();
  localMQ_ = false;
  localTiePairs_.clear();
  localRevTiePairs_.clear();
  localTieToAfter_ = r.TieToAfter;
  if (!r.TieTrans) {
    resInd_ = 0;
    maxRes_ = 0;
    shiftZ_ = 0;
    slopeN_ = slopeE_ = slopeOriginN_ = slopeOriginE_ = 0;
    // Without a usable ellipsoid and without a plane correction the datum is taken as WGS 84.
    if (Disabled()) {
      disabled_ = false;
      transit_ = true;
    }
    return;
  }
  shiftZ_ = r.TransType == 3 ? r.ShiftZ : 0;
  const bool slopes = r.TransType == 3;
  slopeN_ = slopes ? r.SlopeN : 0;
  slopeE_ = slopes ? r.SlopeE : 0;
  slopeOriginN_ = slopes ? r.SlopeOriginN : 0;
  slopeOriginE_ = slopes ? r.SlopeOriginE : 0;
  resInd_ = r.ResInd;
  maxRes_ = r.MaxRes;
  if (!r.Polynomial || (r.TieCount < kLocalModePairs && r.revTieCount < kLocalModePairs)) {
    const T2DArray pairs = StoredPairs(r.TiePoints, r.TieCount);
    if (r.Polynomial && r.TieCount > 3 && static_cast<int32_t>(pairs.size() / 2) == r.TieCount) {
      fTie = FitPairs(pairs, 1, r.TieCount);
    } else {
      fTie = std::make_unique<TMetrology>(r.TieCount);
      fTie->SetToAfter(r.TieToAfter);
    }
    return;
  }
  localMQ_ = true;
  localTiePairs_ = StoredPairs(r.TiePoints, r.TieCount);
  localRevTiePairs_ = StoredPairs(r.RevTiePoints, r.revTieCount);
}

Extended TEllipsoid::HeightShiftAt(Extended north, Extended east) const {
  if (slopeN_ == 0 && slopeE_ == 0) return shiftZ_;
  const Extended reduced = east - TruncInt(east / 1000000.0L) * 1000000.0L;
  return shiftZ_ + slopeN_ * (north - slopeOriginN_) + slopeE_ * (reduced - slopeOriginE_);
}

void TEllipsoid::CreateLocalMQ(const TNorthEast& P) {
  if (!LocalMQ()) return;  // a global model stays as SetCurrent built it
  fTie.reset();
  fTie = LocalModel(localTiePairs_, P.North, localTieToAfter_, false);
}

void TEllipsoid::CreateRevLocalMQ(const TNorthEast& P) {
  if (!LocalMQ()) return;
  frevTie.reset();
  frevTie = LocalModel(localRevTiePairs_, P.North, localTieToAfter_, true);
}

}  // namespace pelorin
