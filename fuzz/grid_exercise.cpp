// Loads a grid file, shifts a point inside its first sub-grid both ways and reads the accuracy the
// grid states there.
#include "fuzz/grid_exercise.h"

#include "grids/ntv2.h"

namespace pelorin::fuzz {

void ExerciseGrid(const std::string& path) {
  TGeoGrid grid;
  grid.SetFileName(path);
  if (grid.LoadResult() != kGridLoaded || grid.SubFileCount() == 0) return;
  const TSRec& s = grid.getSubFile(1)->SRec;
  const double sign = grid.GeoGridFormat() == ggfWestPositive ? -1.0 : 1.0;
  const TLonLat inside{DegToRad(static_cast<Extended>(sign * (s.E_Long + s.W_Long) / 7200.0L)),
                       DegToRad(static_cast<Extended>((s.S_Lat + s.N_Lat) / 7200.0L)), 0};
  TGridCursor cursor;
  grid.ShiftForward(inside, cursor);
  TLonLat source;
  grid.ShiftBackward(inside, cursor, source);
  // The accuracy the grid states there: its accuracy fields read as the shifts are.
  T2D accuracy;
  grid.AccuracyAt(RadToDeg(inside.Lat) * 3600.0L, RadToDeg(inside.Lon) * 3600.0L, cursor, accuracy);
}

}  // namespace pelorin::fuzz
