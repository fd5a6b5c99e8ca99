// NTv2 shift interpolation: the densest covering sub-grid, bilinear interpolation of the node
// shifts in extended precision, the forward shift and the iterated backward shift.
//
// A sub-grid whose node table is smaller than its limits and spacing say (a damaged or hand-built
// grid) is never selected: interpolating in it would read past the end of its node table.
//
// A node that is not a number (the nodata of a GeoTIFF grid) makes every point of the cells around
// it a point outside the grid: unchanged, and counted as such by the callers.
//
// Longitudes are periodic: a sub-grid whose limits run across the antimeridian (Alaska's, from
// 128 deg W to 194 deg W, i.e. to 166 deg E) covers a point at 179 deg E as the same meridian one
// turn round, 181 deg W. A point is looked up at the longitude of its own turn when the sub-grid's
// limits hold it there, else one turn east or west; the shifted point keeps its own turn.
#include <cmath>

#include "grids/ntv2.h"
#include "grids/ntv2_internal.h"

namespace pelorin {
namespace {

constexpr Extended kNoCandidateBound = 1e20L;

T2D ArcSecPointToRadians(Extended lonSec, Extended latSec) { return {ArcSecToRad(lonSec), ArcSecToRad(latSec)}; }

// A radian point in arc-seconds.
void RadiansToArcSec(Extended lonRad, Extended latRad, Extended& latSec, Extended& lonSec) {
  latSec = RadToDeg(latRad) * 3600.0L;
  lonSec = RadToDeg(lonRad) * 3600.0L;
}

constexpr Extended kTurnSeconds = 360.0L * 3600.0L;

// The longitude (arc-seconds, positive east) as the sub-grid's limits hold it: the point's own, or
// the same meridian whole turns east or west. False when the sub-grid does not reach the meridian.
bool LongitudeInSubGrid(const TSRec& r, int format, Extended lambda, Extended& inGrid) {
  const Extended west = format == ggfWestPositive ? -Extended(r.W_Long) : Extended(r.W_Long);
  const Extended east = format == ggfWestPositive ? -Extended(r.E_Long) : Extended(r.E_Long);
  if (west <= lambda && lambda <= east) {
    inGrid = lambda;
    return true;
  }
  if (!std::isfinite(lambda)) return false;
  Extended turned = std::fmod(lambda - west, kTurnSeconds);
  if (turned < 0) turned += kTurnSeconds;
  turned += west;
  if (!(west <= turned && turned <= east)) return false;
  inGrid = turned;
  return true;
}

// The cell of a sub-grid (rows x cols nodes) around a point (arc-seconds, longitude positive east)
// and the bilinear weights of its four nodes: south-west, north-west, south-east, north-east in
// the node order of the file. found is false for a sub-grid of fewer than two rows or columns.
struct TCell {
  bool found = false;
  size_t nodes[4] = {0, 0, 0, 0};
  Extended a = 0, b = 0, p = 0, q = 0, area = 1;
  Extended Interpolate(Extended v00, Extended v10, Extended v01, Extended v11) const {
    return v00 / area * a * p + v10 / area * b * p + v01 / area * a * q + v11 / area * b * q;
  }
};

TCell CellOf(const TSRec& r, int format, int64_t rows, int64_t cols, Extended phi, Extended lambda) {
  TCell cell;
  const Extended latInc = r.Lat_Inc, longInc = r.Long_Inc;
  const Extended y = phi - r.S_Lat;
  // The sub-grid covers the point (it was chosen so), at its own longitude or one turn round.
  Extended inGrid = lambda;
  LongitudeInSubGrid(r, format, lambda, inGrid);
  // NTv2 proper runs its columns from east to west: x counts westwards from E_Long.
  const Extended x = format == ggfWestPositive ? -inGrid - r.E_Long : inGrid - r.W_Long;
  int64_t i = static_cast<int64_t>(FloorInt(y / latInc));
  if (i < 0) i = 0;
  if (i >= rows - 1) i = rows - 2;
  int64_t j = static_cast<int64_t>(FloorInt(x / longInc));
  if (j < 0) j = 0;
  if (j >= cols - 1) j = cols - 2;
  if (i < 0 || j < 0) return cell;
  const Extended y0 = i * latInc, y1 = y0 + latInc, x0 = j * longInc, x1 = x0 + longInc;
  cell.a = y1 - y;
  cell.b = y - y0;
  cell.p = x1 - x;
  cell.q = x - x0;
  cell.area = latInc * longInc;
  auto node = [&](int64_t row, int64_t col) { return static_cast<size_t>(row * cols + col); };
  cell.nodes[0] = node(i, j);
  cell.nodes[1] = node(i + 1, j);
  cell.nodes[2] = node(i, j + 1);
  cell.nodes[3] = node(i + 1, j + 1);
  cell.found = true;
  return cell;
}

}  // namespace

void TGeoGrid::SelectSubFile(Extended phi, Extended lambda, TGridCursor& cursor) const {
  const bool remembered = cursor.table == tableGeneration_;
  Extended best = kNoCandidateBound;
  int64_t chosen = 0, chosenRows = 0, chosenCols = 0;
  for (size_t k = 0; k < gGrid.SubFiles.size(); ++k) {
    const TNTSubFile& s = gGrid.SubFiles[k];
    const TSRec& r = s.SRec;
    Extended inGrid;
    const bool covers = r.S_Lat <= phi && phi <= r.N_Lat && LongitudeInSubGrid(r, ggFormat, lambda, inGrid);
    if (!covers || !(r.Lat_Inc > 0) || !(r.Long_Inc > 0)) continue;
    Extended density = Extended(r.Lat_Inc) * r.Long_Inc;
    // Strictly smaller only: on equal spacing the earlier sub-grid in the file wins.
    if (!(density < best)) continue;
    const int64_t index = static_cast<int64_t>(k) + 1;
    int64_t rows, cols;
    if (remembered && index == cursor.subFile) {
      rows = cursor.rows;  // the shape of the last sub-grid was checked when it was chosen
      cols = cursor.cols;
    } else if (!ntv2::ShapeFits(s, ggFormat, rows, cols)) {
      continue;
    }
    best = density;
    chosen = index;
    chosenRows = rows;
    chosenCols = cols;
  }
  if (chosen > 0) cursor = {tableGeneration_, chosen, chosenRows, chosenCols};
  else cursor = {};
}

TGridShift TGeoGrid::ShiftAt(Extended phi, Extended lambda, TGridCursor& cursor) const {
  TGridShift out;
  SelectSubFile(phi, lambda, cursor);
  out.subFile = cursor.subFile;
  if (out.subFile == 0) {
    out.forward = out.backward = ArcSecPointToRadians(lambda, phi);
    return out;
  }
  const TNTSubFile& sub = gGrid.SubFiles[static_cast<size_t>(out.subFile - 1)];
  const TCell cell = CellOf(sub.SRec, ggFormat, cursor.rows, cursor.cols, phi, lambda);
  Extended dPhi = 0, dLambda = 0;
  if (cell.found) {
    const TNTV2SVal s00 = sub.SVals[cell.nodes[0]], s10 = sub.SVals[cell.nodes[1]], s01 = sub.SVals[cell.nodes[2]],
                    s11 = sub.SVals[cell.nodes[3]];
    dPhi = cell.Interpolate(s00.Lat_S, s10.Lat_S, s01.Lat_S, s11.Lat_S);
    dLambda = cell.Interpolate(s00.Long_S, s10.Long_S, s01.Long_S, s11.Long_S);
  }
  if (!std::isfinite(dPhi) || !std::isfinite(dLambda)) {
    cursor = {};
    out.subFile = 0;
    out.forward = out.backward = ArcSecPointToRadians(lambda, phi);
    return out;
  }
  out.shifts = {dPhi, dLambda};

  out.forward.Y = ArcSecToRad(phi + dPhi);
  out.backward.Y = ArcSecToRad(phi - dPhi);
  // West-positive shifts move a point west when added: subtract them from an east-positive longitude.
  const Extended forward = ggFormat == ggfWestPositive ? lambda - dLambda : lambda + dLambda;
  const Extended backward = ggFormat == ggfWestPositive ? lambda + dLambda : lambda - dLambda;
  out.forward.X = ArcSecToRad(forward);
  out.backward.X = ArcSecToRad(backward);
  return out;
}

bool TGeoGrid::AccuracyAt(Extended phi, Extended lambda, TGridCursor& cursor, T2D& accuracy) const {
  accuracy = {0, 0};
  SelectSubFile(phi, lambda, cursor);
  const int64_t index = cursor.subFile;
  if (index == 0 || static_cast<size_t>(index) > accuracyStated_.size() ||
      !accuracyStated_[static_cast<size_t>(index - 1)])
    return false;
  const TNTSubFile& sub = gGrid.SubFiles[static_cast<size_t>(index - 1)];
  const TCell cell = CellOf(sub.SRec, ggFormat, cursor.rows, cursor.cols, phi, lambda);
  if (!cell.found || sub.AVals.size() != sub.SVals.size()) return false;
  const TNTV2AVal n[4] = {sub.AVals[cell.nodes[0]], sub.AVals[cell.nodes[1]], sub.AVals[cell.nodes[2]],
                          sub.AVals[cell.nodes[3]]};
  for (const TNTV2AVal& v : n)
    if (!(v.Lat_A >= 0) || !(v.Long_A >= 0)) return false;  // a negative value or no number: none stated
  accuracy.X = cell.Interpolate(n[0].Lat_A, n[1].Lat_A, n[2].Lat_A, n[3].Lat_A);
  accuracy.Y = cell.Interpolate(n[0].Long_A, n[1].Long_A, n[2].Long_A, n[3].Long_A);
  return std::isfinite(accuracy.X) && std::isfinite(accuracy.Y);
}

bool TGeoGrid::StatesAccuracy() const {
  for (const uint8_t stated : accuracyStated_)
    if (stated) return true;
  return false;
}

void TGeoGrid::NoteStatedAccuracies() {
  accuracyStated_.assign(gGrid.SubFiles.size(), 0);
  for (size_t k = 0; k < gGrid.SubFiles.size(); ++k)
    for (const TNTV2AVal& v : gGrid.SubFiles[k].AVals)
      if (v.Lat_A != 0 || v.Long_A != 0) {
        accuracyStated_[k] = 1;
        break;
      }
}

TLonLat TGeoGrid::ShiftForward(const TLonLat& LBH, TGridCursor& cursor) const {
  Extended latSec, lonSec;
  RadiansToArcSec(LBH.Lon, LBH.Lat, latSec, lonSec);
  const TGridShift s = ShiftAt(latSec, lonSec, cursor);
  return {s.forward.X, s.forward.Y, LBH.H};
}

// The source point y of a target point x solves y + s(y) = x, s the shifts. The first guess is
// y0 = x - s(x); each step takes y(k+1) = y(k) - (y(k) + s(y(k)) - x), which settles as long as
// the shifts change more slowly than the position (on the real grids by well under a thousandth
// of it, so that one to three steps reach the tolerance). Each guess is looked up in its own
// densest covering sub-grid, as the forward shift of the result will be.
TBackwardShift TGeoGrid::Backward(Extended latSec, Extended lonSec, const T2D& target, TGridCursor& cursor,
                                  T2D& source) const {
  source = target;
  const TGridShift first = ShiftAt(latSec, lonSec, cursor);
  if (first.subFile == 0) return TBackwardShift::kOutside;
  T2D guess = first.backward;
  constexpr Extended tolerance2 = kBackwardShiftTolerance * kBackwardShiftTolerance;
  for (int step = 1; step <= kBackwardShiftSteps; ++step) {
    RadiansToArcSec(guess.X, guess.Y, latSec, lonSec);
    const TGridShift at = ShiftAt(latSec, lonSec, cursor);
    // A first guess outside every sub-grid: the point is taken as outside the grid, unchanged.
    if (at.subFile == 0) return step == 1 ? TBackwardShift::kOutside : TBackwardShift::kNotConverged;
    // Move the guess by what its forward image misses.
    const Extended missLon = at.forward.X - target.X, missLat = at.forward.Y - target.Y;
    guess.X -= missLon;
    guess.Y -= missLat;
    if (missLon * missLon + missLat * missLat <= tolerance2) {
      source = guess;
      return TBackwardShift::kShifted;
    }
  }
  return TBackwardShift::kNotConverged;
}

TBackwardShift TGeoGrid::ShiftBackward(const TLonLat& LBH, TGridCursor& cursor, TLonLat& source) const {
  Extended latSec, lonSec;
  RadiansToArcSec(LBH.Lon, LBH.Lat, latSec, lonSec);
  T2D found;
  const TBackwardShift outcome = Backward(latSec, lonSec, {LBH.Lon, LBH.Lat}, cursor, found);
  source = outcome == TBackwardShift::kShifted ? TLonLat{found.X, found.Y, LBH.H} : LBH;
  return outcome;
}

TBackwardShift TGeoGrid::ShiftBackwardAt(Extended latSec, Extended lonSec, TGridCursor& cursor, T2D& source) const {
  return Backward(latSec, lonSec, ArcSecPointToRadians(lonSec, latSec), cursor, source);
}

T2D TGeoGrid::getBLEdge(int64_t pInd) const {
  if (gGrid.SubFiles.empty()) return {};
  const TSRec& r = gGrid.SubFiles.front().SRec;
  if (pInd < 1 || pInd > r.GS_Count) return {};
  int64_t cols;
  if (!ntv2::ColumnCount(r, ggfEastPositive, cols) || cols < 1) return {};
  const int64_t k = pInd - 1;
  return {(r.S_Lat + Extended(r.Lat_Inc) * (k / cols)) / 3600.0L,
          (r.W_Long + Extended(r.Long_Inc) * (k % cols)) / 3600.0L};
}

}  // namespace pelorin
