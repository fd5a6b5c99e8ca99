// GTX vertical grids (NOAA's format, in which PROJ ships egm96_15.gtx): a 40-byte big-endian header
// (south latitude, west longitude, latitude step, longitude step as doubles; rows and columns as
// 32-bit integers), then rows × columns big-endian float32 metres, rows from south to north, each
// from west to east. -88.8888 marks a missing node. A west longitude of 180 or more is taken one
// turn west (as PROJ does), so a grid given from 0 to 360 and one from -180 to 180 read alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grids/grid_refusal.h"

namespace pelorin {

inline constexpr int64_t kGtxMaxNodes = int64_t{1} << 28;

struct TGtxGrid {
  int64_t rows = 0, cols = 0;
  double north = 0, west = 0, latStep = 0, lonStep = 0;  // degrees; north and west: the first node
  std::vector<float> values;                             // north-west first; NaN where missing
};

// False with the refusal filled in: not readable, a header that is no grid (counts below 2 or above
// kGtxMaxNodes, steps not positive, latitudes beyond the poles), or a size other than the header's.
bool ReadGtxGrid(const std::string& path, TGtxGrid& grid, TGridRefusal& refusal);

}  // namespace pelorin
