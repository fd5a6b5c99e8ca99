// PROJ's grid formats: the GeoTIFF reader as a geoid model (bilinear and bicubic) and as a shift
// grid, and the GTX reader, each followed by lookups inside the grid that loaded. The first byte
// picks the reader; the rest is the file.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/grid_exercise.h"
#include "grids/geoid.h"
#include "grids/geotiff_grid.h"

using namespace pelorin;

namespace {

// Points at the north-west node, inside the first cell, in the middle of each grid of the model,
// and beyond its corner.
void ExerciseGeoid(TGeoid& g, int method) {
  g.SetInterpolationMode(method);
  TGeoidCursor cursor;
  Extended n = 0;
  for (int64_t k = 0; k < g.GridCount(); ++k) {
    const TGeoid::TGridShape s = g.GridShape(k);
    const Extended points[][2] = {{s.north, s.west},
                                  {s.north - s.latStep / 2, s.west + s.lonStep / 2},
                                  {s.north - s.latStep * (s.rows - 1) / 2, s.west + s.lonStep * (s.cols - 1) / 2},
                                  {s.north - s.latStep * s.rows, s.west + s.lonStep * s.cols}};
    for (const auto& p : points) g.UndulationAt({DegToRad(p[1]), DegToRad(p[0]), 0}, cursor, n);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const uint8_t variant = in.Byte() % 4;
  switch (variant) {
    case 0:
    case 1: {
      TGeoid g;
      g.SetGeoidType(gtOther);
      g.SetGeoidHDataType(variant == 0 ? ghdGeoTiff : ghdGtx);
      g.SetFileName(fuzz::WriteScratchFile(variant == 0 ? "g.tif" : "g.gtx", in.Rest()));
      if (g.Error() != kGeoidOk) return 0;
      ExerciseGeoid(g, gimBilinear);
      ExerciseGeoid(g, gimBicubic);
      break;
    }
    case 2: fuzz::ExerciseGrid(fuzz::WriteScratchFile("g.tif", in.Rest())); break;
    default: {
      TGeoTiffGridKind kind;
      TGridRefusal refusal;
      ProbeGeoTiffGridKind(fuzz::WriteScratchFile("g.tif", in.Rest()), kind, refusal);
      break;
    }
  }
  return 0;
}
