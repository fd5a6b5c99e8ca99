// End-of-section processing of a catalogue section's tie points: the points are normalised to
// millimetres, sorted by their first northing, thinned of points given twice (closer than 0.1 m),
// fitted by the tie-point plane transformation (least-squares affine), and the row receives the affine
// parameters, the stored pairs of a polynomial datum, the height shift and its worst residual.
//
// The normalising sort compares the six values as numbers: for the usual non-negative grid
// coordinates that is the order of their fixed-width texts, and negative northings keep their
// order too (the local fits of a polynomial datum find their window by a binary search over this
// order). Values wider than the 12-character field are kept whole, never run into the next field.
#include "geodesy/tie_points.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "plane/metrology.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "support/number_format.h"
#include "support/user_number_format.h"

namespace pelorin {
namespace {

// Pair counts from which a polynomial datum works with local fits and keeps its reverse pairs.
constexpr size_t kLocalModePairs = 30;
// Two points whose first positions (source grid points of the forward list, destination grid
// points of the reverse list) lie closer than this are one point.
constexpr Extended kDuplicateDistance = 0.1L;

// A value as it reads back from its fixed-width text: 3 decimals.
Extended RoundedThroughText(Extended v) {
  Extended back = v;
  return TryParseNumber(FormatFixed(v, 3), back) ? back : v;
}

bool LessByFields(const TTieRow& a, const TTieRow& b) {
  return std::lexicographical_compare(std::begin(a.v), std::end(a.v), std::begin(b.v), std::end(b.v));
}

bool SamePoint(const TTieRow& a, const TTieRow& b) {
  return std::hypot(a.v[0] - b.v[0], a.v[1] - b.v[1]) < kDuplicateDistance;
}

// Rounds, sorts and drops a point that lies within 0.1 m of a point kept before it. The rows are
// sorted by their first northing, so only the kept points less than 0.1 m north of it can be that
// close; those are held by their easting, and only the ones within 0.1 m east or west are looked
// at (kept points stand 0.1 m apart, so a handful at most), so a block of many points on one
// northing is thinned in n log n, not n squared.
std::vector<TTieRow> Normalise(std::vector<TTieRow> rows) {
  for (auto& r : rows)
    for (auto& v : r.v) v = RoundedThroughText(v);
  std::sort(rows.begin(), rows.end(), LessByFields);
  std::vector<TTieRow> kept;
  std::multimap<Extended, size_t> near;  // easting -> index in kept, of the kept points in the window
  size_t windowStart = 0;                // first kept point that may still be within 0.1 m north
  for (const auto& r : rows) {
    for (; windowStart < kept.size() && !(r.v[0] - kept[windowStart].v[0] < kDuplicateDistance); ++windowStart) {
      auto [first, last] = near.equal_range(kept[windowStart].v[1]);
      for (auto it = first; it != last; ++it)
        if (it->second == windowStart) {
          near.erase(it);
          break;
        }
    }
    bool duplicate = false;
    for (auto it = near.lower_bound(r.v[1] - kDuplicateDistance);
         it != near.end() && !(it->first > r.v[1] + kDuplicateDistance); ++it)
      if (SamePoint(r, kept[it->second])) {
        duplicate = true;
        break;
      }
    if (duplicate) continue;
    near.emplace(r.v[1], kept.size());
    kept.push_back(r);
  }
  return kept;
}

TTieRow Reversed(const TTieRow& r) { return TTieRow{{r.v[3], r.v[4], r.v[5], r.v[0], r.v[1], r.v[2]}}; }

T2DArray PairArray(const std::vector<TTieRow>& rows) {
  T2DArray pairs;
  pairs.reserve(rows.size() * 2);
  for (const auto& r : rows) {
    pairs.push_back({r.v[0], r.v[1]});
    pairs.push_back({r.v[3], r.v[4]});
  }
  return pairs;
}

void ShowResidualWarning(const std::string& name, int index, Extended residual) {
  CurrentMessageSink().Show(TranslateText("Datum~Датум~~Датум") + " \"" + name + "\"" +
                            TranslateText(" has incorrect tie point ~ имеет некорректную точку привязки ~~"
                                          " має некоректну точку прив'язки ") +
                            std::to_string(index) + TranslateText(" (residual ~ (невязка ~~ (нев'язка ") +
                            FormatNumber(residual, 2) + TranslateText(" m)~ м)~~ м)"));
}

}  // namespace

void ShowTiePointsNotLoaded(const std::string& name) {
  CurrentMessageSink().Show(TranslateText("Datum ~Датум ~~Датум ") + name +
                            TranslateText(" tie points not loaded~ точки привязки не загружены~~"
                                          " точки прив'язки не завантажено"));
}

void ProcessSectionTiePoints(TEllipsoidParams& row, const TSectionTiePoints& tie) {
  if (tie.rows.empty()) return;
  if (tie.columns == 6) row.TransType = 3;

  std::vector<TTieRow> forward = tie.rows, reverse;
  for (const auto& r : tie.rows) reverse.push_back(Reversed(r));
  if (tie.rows.size() >= 2) {
    forward = Normalise(std::move(forward));
    reverse = Normalise(std::move(reverse));
  }
  const size_t n = forward.size(), m = reverse.size();

  TMetrology fit(static_cast<int32_t>(n));
  Extended heightSum = 0;
  for (size_t i = 0; i < n; ++i) {
    const TTieRow& r = forward[i];
    fit.WriteMeasure(static_cast<int32_t>(i + 1), {r.v[0], r.v[1]});
    fit.WriteEtalon(static_cast<int32_t>(i + 1), {r.v[3], r.v[4]});
    heightSum += r.v[5] - r.v[2];
  }
  fit.SetNum(static_cast<int32_t>(n));
  if (row.TransType == 3) row.ShiftZ = heightSum / static_cast<Extended>(n);

  if (n > 3 && row.Polynomial) {
    row.TieCount = static_cast<int32_t>(n);
    row.TiePoints = PairArray(forward);
  } else {
    row.Polynomial = false;
  }
  if (row.Polynomial && (n >= kLocalModePairs || m >= kLocalModePairs)) {
    row.revTieCount = static_cast<int32_t>(m);
    row.RevTiePoints = PairArray(reverse);
  }

  fit.Execute();
  row.ResInd = 0;
  row.MaxRes = 0;
  for (size_t i = 1; i <= n; ++i) {
    const T2D d = fit.ReadResidual(static_cast<int32_t>(i));
    const Extended length = std::sqrt(d.X * d.X + d.Y * d.Y);
    if (length > row.MaxRes) {
      row.MaxRes = length;
      row.ResInd = static_cast<int32_t>(i);
    }
  }
  row.TieTrans = true;
  row.TieToAfter = fit.ToAfter();

  if (row.ResInd > 0 && !row.Polynomial && row.MaxRes > 1.0L) ShowResidualWarning(row.Name, row.ResInd, row.MaxRes);
}

}  // namespace pelorin
