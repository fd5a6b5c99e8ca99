// How far a row's projection may stand from the exact projection at a point: the projection's
// part in the accuracy a converted point states (convert --accuracy, the table role acc, the
// window's accuracy of a typed point). One function, so that a better series changes it here.
#pragma once

#include "units/records.h"

namespace pelorin {

class TEllipsoid;

// The projection's contribution at a point: known and in metres, or not known.
struct TProjectionEnvelope {
  bool known = true;
  Extended metres = 0;
};

// The transverse Mercator's series hold to well under a millimetre up to kSeriesReachDegrees from
// the zone's central meridian (geodesy/projection_domain.h): 0 there, not known beyond (the run
// counts those points). The other projections are closed formulas: 0. `longitude` is the
// geodetic point's (radians), `zone` the transverse Mercator zone it is projected in or read in
// (below 1: the row's projection has no zone to measure from, 0).
TProjectionEnvelope ProjectionSeriesEnvelope(const TEllipsoid& d, Extended longitude, int zone);

}  // namespace pelorin
