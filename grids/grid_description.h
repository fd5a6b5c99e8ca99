// What a self-describing grid file says of itself beyond its nodes (GeoTIFF and GTX), for `grid
// info`: how each image is stored, its units and conventions. The readers fill it in; nothing in
// the interpolation depends on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// One image of the file (a GeoTIFF IFD, the one grid of a GTX file).
struct TGridImageDescription {
  std::string name, parent;   // grid_name and parent_grid_name; empty when the file names none
  std::string sampleType;     // Int16, UInt16, Int32, UInt32, Float32, Float64
  std::string compression;    // none, LZW, deflate, …
  std::string blocks;         // "tiles 256 x 256", "strips of 8 rows"
  std::string planes;         // "separate" (one plane per band) or "contiguous"
  std::string pixelIs;        // "point" (the tie point is a node) or "area" (a cell corner)
  std::string nodata;         // the value that marks a missing node, as written; empty: none
  std::string scale, offset;  // of the bands read, as written ("1" and "0" when absent)
};

struct TGridFileDescription {
  std::string storage;                   // "geotiff", "gtx"
  std::string type;                      // the GeoTIFF TYPE item
  std::string unit;                      // the unit the file's values are in
  std::string positive;                  // GeoTIFF horizontal grids: "east" or "west", the longitude offsets' sign
  std::string recommendedInterpolation;  // the file's recommended_interpolation_method; empty: none
  std::vector<TGridImageDescription> images;
};

}  // namespace pelorin
