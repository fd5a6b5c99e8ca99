/*
 * Grades a projected point's accuracy by its longitude distance from the zone's central meridian
 * alone.
 */
#include "geodesy/projection_accuracy.h"

#include <cmath>

#include "geodesy/datum.h"
#include "geodesy/projection_domain.h"

namespace pelorin {

TProjectionEnvelope ProjectionSeriesEnvelope(const TEllipsoid& d, Extended longitude, int zone) {
  if (d.projection() != prTransverseMercator || zone < 1) return {};
  constexpr Extended limit = kSeriesReachDegrees * kPi / 180;
  // Wrapped so that -179 deg lies 4 deg from a 177 deg meridian, not 356.
  const Extended reach = std::fabs(WrapLongitude(longitude - DegToRad(d.CentralMeridianOfZone(zone))));
  // Negated so that a NaN reach also counts as not known.
  if (!(reach <= limit)) return {false, 0};
  return {};
}

}  // namespace pelorin
