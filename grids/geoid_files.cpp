// Geoid models from self-describing grid files: GTX and PROJ's GeoTIFF grids. The file gives the
// grid's shape (rows, columns, north-west node, steps), which replaces what the model's description
// set; a GeoTIFF file's further images become the model's nested sub-grids.
#include <utility>

#include "grids/geoid.h"
#include "grids/geotiff_grid.h"
#include "grids/gtx_grid.h"

namespace pelorin {

// Loads a geoid model from a file that states its own grid shape. Both loaders read into a local
// grid first; on failure they return kGeoidRefused with the reason in refusal_, before the model's
// shape or nodes change. On success TakeShape sets the counts and passes the degrees through the
// setters, which keep the radian forms in step, and the node values are then moved into gPoints
// rather than copied.
void TGeoid::TakeShape(int64_t rows, int64_t cols, Extended north, Extended west, Extended latStep, Extended lonStep) {
  gRow = static_cast<int>(rows);
  gCol = static_cast<int>(cols);
  SetlatitudeBegin(north);
  SetlongitudeBegin(west);
  SetlatitudeStep(latStep);
  SetlongitudeStep(lonStep);
  begCorner = gcNorthWest;
}

int TGeoid::LoadGtx(const std::string& path) {
  TGtxGrid grid;
  if (!ReadGtxGrid(path, grid, refusal_)) return kGeoidRefused;
  TakeShape(grid.rows, grid.cols, grid.north, grid.west, grid.latStep, grid.lonStep);
  gPoints = std::move(grid.values);
  description_.storage = "gtx";
  description_.unit = "metre";
  description_.images.resize(1);
  TGridImageDescription& d = description_.images.front();
  d.sampleType = "Float32";
  d.compression = "none";
  d.blocks = "rows from the south";
  d.planes = "one band";
  d.pixelIs = "point";
  d.nodata = "-88.8888";
  d.scale = "1";
  d.offset = "0";
  return kGeoidOk;
}

int TGeoid::LoadGeoTiff(const std::string& path) {
  TGeoTiffGrid grid;
  if (!ReadGeoTiffGrid(path, TGeoTiffGridKind::kGeoid, grid, refusal_)) return kGeoidRefused;
  // The reader refuses a file without a grid image, so front() exists, and for a geoid it plans a
  // single band, the undulation.
  TGeoTiffImage& main = grid.images.front();
  TakeShape(main.rows, main.cols, main.north, main.west, main.latStep, main.lonStep);
  gridName_ = main.name;
  gridParent_ = main.parent;
  gPoints = std::move(main.bands.front());
  // UndulationAt counts grid k as nested_[k - 1], so the images are appended in file order. No
  // setter serves a nested grid: its radian forms are worked out here.
  for (size_t k = 1; k < grid.images.size(); ++k) {
    TGeoTiffImage& image = grid.images[k];
    TNestedGrid nested;
    nested.shape = {image.name,  image.parent, image.rows,    image.cols,
                    image.north, image.west,   image.latStep, image.lonStep};
    nested.latBegR = DegToRad(static_cast<Extended>(image.north));
    nested.longBegR = DegToRad(static_cast<Extended>(image.west));
    nested.latStepR = DegToRad(static_cast<Extended>(image.latStep));
    nested.longStepR = DegToRad(static_cast<Extended>(image.lonStep));
    nested.values = std::move(image.bands.front());
    nested_.push_back(std::move(nested));
  }
  description_ = std::move(grid.description);
  return kGeoidOk;
}

}  // namespace pelorin
