// Helpers shared by the NTv2 reader, interpolation and writers (not part of the public interface).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "units/records.h"
#include "grids/ntv2.h"
#include "grids/ntv2_fields.h"

namespace pelorin::ntv2 {

// A record's text field: cut or padded with blanks to its 8 characters.
inline std::string Exactly8(std::string s) {
  s.resize(8, ' ');
  return s;
}

// Round to the nearest integer (halves to even, as the classic Round); false when the value is
// not finite or too large for a node count, so no conversion can overflow.

inline bool RoundToInt64(Extended v, int64_t& out) {
  if (!std::isfinite(v) || std::fabs(v) > 4.0e18L) return false;
  out = static_cast<int64_t>(std::nearbyint(v));
  return true;
}

// Columns of a sub-grid in the file's convention: west-positive files run from E_Long up to W_Long.
inline bool ColumnCount(const TSRec& r, int format, int64_t& cols) {
  Extended span = format == ggfWestPositive ? Extended(r.W_Long) - r.E_Long : Extended(r.E_Long) - r.W_Long;
  if (!RoundToInt64(span / r.Long_Inc, cols)) return false;
  cols += 1;
  return true;
}

inline bool RowCount(const TSRec& r, int64_t& rows) {
  if (!RoundToInt64((Extended(r.N_Lat) - r.S_Lat) / r.Lat_Inc, rows)) return false;
  rows += 1;
  return true;
}

// A sub-grid whose node table holds its whole extent (rows × cols nodes): only such a sub-grid can
// be interpolated or reordered without reading outside its arrays.
inline bool ShapeFits(const TNTSubFile& s, int format, int64_t& rows, int64_t& cols) {
  if (!RowCount(s.SRec, rows) || !ColumnCount(s.SRec, format, cols)) return false;
  if (rows < 1 || cols < 1) return false;
  int64_t n = static_cast<int64_t>(s.SVals.size());
  return rows <= n / cols && rows * cols <= n && static_cast<int64_t>(s.AVals.size()) == n;
}

// A GeoTIFF shift grid as an east-positive NTv2 grid in arc-seconds; kGridLoaded, or kGridRefused
// with the refusal filled in.
int LoadGeoTiffShiftGrid(const std::string& path, TNTV2Grid& grid, TGridFileDescription& description,
                         TGridRefusal& refusal);

}  // namespace pelorin::ntv2
