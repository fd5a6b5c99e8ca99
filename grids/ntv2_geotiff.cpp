// PROJ's GeoTIFF shift grids as NTv2 grids: each image becomes a sub-grid held east-positive in
// arc-seconds, its nodes from the south-west, rows from south to north and each row from west to
// east (the layout of a ".gsu" file), so the interpolation, the sub-grid choice, the cursors and
// the writers treat both alike; `grid convert` turns a GeoTIFF grid into any NTv2 variant.
#include <cmath>
#include <new>
#include <utility>

#include "grids/geotiff_grid.h"
#include "grids/ntv2_internal.h"

namespace pelorin::ntv2 {
namespace {

// Degrees to arc-seconds. A limit a file gives in degrees is rarely exact in binary (52.6 degrees
// may come as 52.599999999999994): within 1e-9 arc-second of a whole micro-second it is taken as
// that value, so a point given on the limit is on it (1e-9 arc-second is 0.03 micrometres).
double ArcSeconds(double degrees) {
  const long double seconds = static_cast<long double>(degrees) * 3600.0L;
  const long double micro = std::nearbyint(seconds * 1e6L) / 1e6L;
  return static_cast<double>(std::fabs(micro - seconds) <= 1e-9L ? micro : seconds);
}

}  // namespace

int LoadGeoTiffShiftGrid(const std::string& path, TNTV2Grid& grid, TGridFileDescription& description,
                         TGridRefusal& refusal) {
  TGeoTiffGrid tiff;
  if (!ReadGeoTiffGrid(path, TGeoTiffGridKind::kHorizontalShift, tiff, refusal)) return kGridRefused;
  TNTV2Grid out;
  try {
    out.SubFiles.resize(tiff.images.size());
    for (size_t k = 0; k < tiff.images.size(); ++k) {
      out.SubFiles[k].SVals.resize(static_cast<size_t>(tiff.images[k].rows * tiff.images[k].cols));
      out.SubFiles[k].AVals.resize(out.SubFiles[k].SVals.size());
    }
  } catch (const std::bad_alloc&) {
    refusal = {kRefusedMemory, ""};
    return kGridRefused;
  }
  out.ORec.Num_ORec = kRecordsPerHeader;
  out.ORec.Num_SRec = kRecordsPerHeader;
  out.ORec.Num_File = static_cast<int64_t>(tiff.images.size());
  out.ORec.GS_TYPE = "SECONDS ";
  out.ORec.Version = Exactly8("GEOTIFF");
  out.ORec.System_F = out.ORec.System_T = Exactly8("");
  for (size_t k = 0; k < tiff.images.size(); ++k) {
    TGeoTiffImage& image = tiff.images[k];
    TNTSubFile& sub = out.SubFiles[k];
    TSRec& r = sub.SRec;
    r.Sub_Name = image.name.empty() ? "GRID" + std::to_string(k + 1) : image.name;
    r.Parent = image.parent.empty() ? std::string("NONE") : image.parent;
    r.Created = r.Updated = Exactly8("");
    r.N_Lat = ArcSeconds(image.north);
    r.S_Lat = ArcSeconds(image.north - (image.rows - 1) * image.latStep);
    r.W_Long = ArcSeconds(image.west);
    r.E_Long = ArcSeconds(image.west + (image.cols - 1) * image.lonStep);
    r.Lat_Inc = ArcSeconds(image.latStep);
    r.Long_Inc = ArcSeconds(image.lonStep);
    r.GS_Count = image.rows * image.cols;
    const bool accuracies = image.bands.size() >= 4;
    for (int64_t row = 0; row < image.rows; ++row) {
      const size_t from =
          static_cast<size_t>((image.rows - 1 - row) * image.cols);  // the file's rows run from the north
      const size_t to = static_cast<size_t>(row * image.cols);
      for (int64_t c = 0; c < image.cols; ++c) {
        sub.SVals[to + c] = {image.bands[0][from + c], image.bands[1][from + c]};
        if (accuracies) sub.AVals[to + c] = {image.bands[2][from + c], image.bands[3][from + c]};
      }
    }
    image.bands.clear();
  }
  grid = std::move(out);
  description = std::move(tiff.description);
  return kGridLoaded;
}

}  // namespace pelorin::ntv2
