// Catalogue rows whose projection cannot give finite coordinates. The catalogue refuses them when
// it loads, so no datum object is ever set to one.
#pragma once

#include <string>

#include "geodesy/catalogue.h"

namespace pelorin {

// Why the row cannot project, or empty when it can: a Lambert cone constant of 0 (standard
// parallels missing, equal at the equator, or symmetric about it), a units coefficient of 0 or
// below on the ellipsoidal Lambert cone, a scale of 0 or below on the transverse Mercator and
// stereographic projections, a flattening that gives no ellipsoid. Rows without a usable ellipsoid are never
// projected and pass.
std::string ProjectionFault(const TEllipsoidParams& row);

}  // namespace pelorin
