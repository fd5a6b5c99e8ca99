// The tie-point plane transformation: pairs of a measured point (Before side) and a reference
// point (After side) give an affine transformation by least squares, degrading to a similarity
// or a shift when the pairs cannot carry it, and optionally residual surfaces that make the
// transformation pass through every pair exactly in both directions.
//
// Points are plane T2D; the callers in this system use X = northing, Y = easting, in metres.
#pragma once

#include <cstdint>
#include <vector>

#include "units/records.h"

namespace pelorin {

// Result codes of TMetrology::Execute.
enum : int {
  kMetrologyFitted = 0,              // shift (1 pair), similarity (2), affine (3 or more)
  kMetrologyShiftSameMeasured = 1,   // 2 pairs whose measured points coincide: shift from pair 1
  kMetrologySimilarityFallback = 2,  // 3+ pairs, singular normal equations: similarity from two pairs
  kMetrologyShiftAllSame = 3,        // 3+ pairs whose measured points all coincide: shift from pair 1
  kMetrologyNothing = 255,           // Num <= 0 or above the capacity: nothing fitted
};

// The largest pair count the residual surfaces accept; larger sets keep the affine part only.
inline constexpr int kMaxSurfacePairs = 255;

// (x, y) -> (X0 + A11 x + A12 y, Y0 + A21 x + A22 y).
T2D ApplyParamTrans2D(const TParamTrans2D& t, const T2D& p);
// Inverse of t into target; false (target unchanged) when the determinant is exactly 0.
bool InvertParamTrans2D(const TParamTrans2D& t, TParamTrans2D& target);

class TMetrology {
 public:
  // Room for NumMax + 1 pairs in slots 1 .. NumMax + 1, every point (0, 0); Num 0; both
  // directions the identity; Polynomial off. A negative or absurd NumMax gives no room.
  explicit TMetrology(int32_t NumMax);

  int32_t Capacity() const { return FNumMax; }
  int32_t Num() const { return FNum; }
  void SetNum(int32_t n) { FNum = n; }

  // Pair i (1-based); a slot outside 1 .. capacity is ignored on writing and reads (0, 0).
  void WriteMeasure(int32_t i, const T2D& P);
  void WriteEtalon(int32_t i, const T2D& P);
  T2D ReadMeasure(int32_t i) const;
  T2D ReadEtalon(int32_t i) const;

  // Fits ToAfter to pairs 1 .. Num, sets ToBefore to its inverse and, with Polynomial set, builds
  // the residual surfaces. Returns a kMetrology… code. A singular normal system exchanges the
  // first pair whose measured point differs from pair 1's with pair 2 (stored order changes).
  int Execute();

  // Forward image: After becomes the image of P (affine part plus the forward surface).
  void SetBefore(const T2D& P);
  // Reverse image: Before becomes the image of P (inverse affine part plus the reverse surface).
  void SetAfter(const T2D& P);
  const T2D& Before() const { return FBefore; }
  const T2D& After() const { return FAfter; }
  // The same images without storing anything, so one model serves many threads: ForwardImage(P) is
  // what SetBefore(P) leaves in After, ReverseImage(P) what SetAfter(P) leaves in Before.
  T2D ForwardImage(const T2D& P) const;
  T2D ReverseImage(const T2D& P) const;

  const TParamTrans2D& ToAfter() const { return APT; }
  const TParamTrans2D& ToBefore() const { return BPT; }
  // Sets one direction; the other becomes its inverse (kept when the determinant is 0).
  void SetToAfter(const TParamTrans2D& T);
  void SetToBefore(const TParamTrans2D& T);

  // The residual surfaces are built by Execute and applied while this is set.
  bool Polynomial() const { return FPolynomial; }
  void SetPolynomial(bool on) { FPolynomial = on; }

  // Reference point i minus the forward image of measured point i (leaves Before/After there).
  T2D ReadResidual(int32_t i);
  // Measured point i minus the reverse image of reference point i (leaves Before/After there).
  T2D ReadBackResidual(int32_t i);
  // (sqrt(sum rX^2 / n), sqrt(sum rY^2 / n)) over the residuals of pairs 1 .. Num; (0, 0) for Num <= 0.
  T2D RMS();

 private:
  bool InRange(int32_t i) const { return i >= 1 && i <= FNumMax; }
  int FitAffine(int n);
  bool FitSimilarity();
  void FitShift();
  void BuildSurfaces(int n);
  static T2D SurfaceOffset(const T2D& p, const std::vector<T2D>& nodes, const std::vector<T2D>& weights, int count);

  std::vector<T2D> PEt;                       // reference points, index = slot
  std::vector<T2D> PMeas;                     // measured points
  std::vector<T2D> Polynoms, Points;          // forward surface: weights and nodes
  std::vector<T2D> BackPolynoms, BackPoints;  // reverse surface
  int32_t FNumMax = 0;
  int32_t FNum = 0;
  int32_t surfaceCount_ = 0;  // pairs the surfaces were built for
  T2D FBefore, FAfter;
  TParamTrans2D APT = TParamTrans2D::Identity();
  TParamTrans2D BPT = TParamTrans2D::Identity();
  bool FPolynomial = false;
};

}  // namespace pelorin
