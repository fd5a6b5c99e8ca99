// The translator's working points and the datum object's records. The chain keeps its points
// (sP3, dP3) as T3D with the east-pointing axis first: longitude, latitude, height (radians,
// metres) for a geodetic point; easting, northing (in the row's grid unit), height (metres) for a
// grid point. The datum object, the shift grids and the geoid models take and give TLonLat and
// TNorthEast. These functions are the only way between the two, and the grid point's pair is the
// one place where easting and northing change places.
#pragma once

#include "units/axes.h"
#include "units/records.h"

namespace pelorin {

inline TLonLat LonLatOf(const T3D& working) { return {working.X, working.Y, working.Z}; }
inline TNorthEast NorthEastOf(const T3D& working) { return {working.Y, working.X, working.Z}; }

// Written value by value, as CopyPoint (units/records.h) does: the record was stored just before.
inline void StoreWorkingPoint(T3D& working, const TLonLat& p) {
  working.X = p.Lon;
  working.Y = p.Lat;
  working.Z = p.H;
}
inline void StoreWorkingPoint(T3D& working, const TNorthEast& p) {
  working.X = p.East;
  working.Y = p.North;
  working.Z = p.H;
}

}  // namespace pelorin
