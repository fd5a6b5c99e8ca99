// Loads a grid file and shifts a point inside its first sub-grid both ways.
#include "fuzz/grid_exercise.h"

#include "grids/ntv2.h"

namespace pelorin::fuzz {

void ExerciseGrid(const std::string& path) {
  TGeoGrid grid;
  grid.SetSourcePointMode(2);
  grid.SetFileName(path);
  if (grid.LoadResult() != kGridLoaded || grid.SubFileCount() == 0) return;
  const TSRec& s = grid.getSubFile(1)->SRec;
  const double sign = grid.GeoGridFormat() == ggfWestPositive ? -1.0 : 1.0;
  const T2D inside{static_cast<Extended>((s.S_Lat + s.N_Lat) / 7200.0L),
                   static_cast<Extended>(sign * (s.E_Long + s.W_Long) / 7200.0L)};
  grid.SetEarthPoint(inside);
  const TLonLat lbh{inside.Y, inside.X, 0};  // inside: latitude first
  grid.FromSourceGrid(lbh);
  grid.ToSourceGrid(lbh);
}

}  // namespace pelorin::fuzz
