// Grids in PROJ's GeoTIFF grid format, read through libtiff: geoid models
// (TYPE=VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL, band geoid_undulation) and horizontal shift grids
// (TYPE=HORIZONTAL_OFFSET, bands latitude_offset and longitude_offset), one grid per image (IFD),
// nested sub-grids as further images.
//
// What is read: strips or tiles, any compression libtiff was built with (none, LZW, deflate, …)
// with or without a predictor, both planar configurations, either byte order; samples Int16,
// UInt16, Int32, UInt32, Float32 or Float64, each band with its own SCALE and OFFSET; the image's
// nodata value (GDAL_NODATA, compared with the raw sample before scale and offset); the position
// from ModelTiepointTag and ModelPixelScaleTag, with GTRasterTypeGeoKey telling whether the tie
// point is a node (PixelIsPoint) or the corner of a cell (PixelIsArea, half a step off).
//
// Refused, with the reason: a file libtiff cannot open or decode, a file without TYPE, without its
// bands, without tie point and pixel scale or without the raster type, a grid of another TYPE, a
// projected or geocentric model, units other than those below, a sample type other than those
// above, fewer than 2 × 2 nodes, and an image that declares more nodes than its file could hold
// (checked against the size of its stored blocks before anything is allocated).
//
// Values come out north-west first (row 0 the north row, column 0 the west column) whatever the
// file's row order; a missing node (nodata, or a value that is not a number) is NaN. Geoid heights
// are metres (from metre, US survey foot or foot); shifts are arc-seconds (from arc-second, degree
// or radian) with longitude shifts positive east whatever positive_value the file states.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grids/grid_description.h"
#include "grids/grid_refusal.h"

namespace pelorin {

enum class TGeoTiffGridKind { kGeoid, kHorizontalShift };

// The most nodes one image may hold (a 1' global grid has 233 million).
inline constexpr int64_t kGeoTiffMaxNodes = int64_t{1} << 28;
// The most images one file may hold.
inline constexpr int64_t kGeoTiffMaxImages = 10000;

struct TGeoTiffImage {
  std::string name, parent;  // grid_name and parent_grid_name (empty when absent)
  int64_t rows = 0, cols = 0;
  double north = 0, west = 0;       // degrees: the north-west node
  double latStep = 0, lonStep = 0;  // degrees, positive
  // Geoids: {heights}; shift grids: {latitude shifts, longitude shifts} and, when the file has
  // them in an angular unit, {latitude accuracies, longitude accuracies}. rows × cols each.
  std::vector<std::vector<float>> bands;
};

struct TGeoTiffGrid {
  TGeoTiffGridKind kind = TGeoTiffGridKind::kGeoid;
  std::vector<TGeoTiffImage> images;
  TGridFileDescription description;
};

// Reads the file as a grid of the wanted kind; false with the refusal filled in.
bool ReadGeoTiffGrid(const std::string& path, TGeoTiffGridKind wanted, TGeoTiffGrid& grid, TGridRefusal& refusal);

// The kind the file's first image declares (its TYPE), without reading its nodes; false with the
// refusal when it is no TIFF file or declares neither kind.
bool ProbeGeoTiffGridKind(const std::string& path, TGeoTiffGridKind& kind, TGridRefusal& refusal);

}  // namespace pelorin
