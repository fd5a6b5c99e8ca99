// Points whose fields name their axes, for the engine's boundaries between the datum object, the
// shift grids, the geoid models and the point translator. A swapped northing and easting, or a
// grid point handed where a geodetic point is due, does not compile. Geocentric points stay T3D
// (X, Y, Z are their axes' own names).
#pragma once

#include "units/records.h"

namespace pelorin {

// A geodetic point: longitude and latitude in radians (east and north positive), ellipsoidal
// height in metres.
struct TLonLat {
  Extended Lon = 0, Lat = 0, H = 0;
};

// A grid point as the datum object keeps it: northing first, then easting (whose millions carry
// the zone on rows with AddZone), in metres; height in metres.
struct TNorthEast {
  Extended North = 0, East = 0, H = 0;
};

}  // namespace pelorin
