// Points a projection has no sound answer for. A grid point whose geodetic point would lie beyond
// the projection's domain (past a pole, more than a quarter turn from a transverse Mercator
// zone's central meridian, in the gap of a Lambert cone, in a zone the easting cannot name) has no
// geodetic point; a geodetic point more than a quarter turn from a transverse Mercator central
// meridian has no grid point, and near the projection's singularity (on the equator, about 82.6 deg
// from the central meridian) the series' answers stop going back onto where they came from, both
// ways. The projections say which, and give no numbers.
#pragma once

#include <cstdint>
#include <string>

namespace pelorin {

enum TDomainFault : uint8_t {
  pdInside = 0,             // within the projection's domain
  pdBeyondPole,             // transverse Mercator: the latitude would lie beyond +-90 deg (the
                            // northing beyond the pole)
  pdBeyondQuarterTurn,      // transverse Mercator: more than 90 deg from the zone's central meridian
  pdBeyondHalfTurn,         // web Mercator, Lambert cones: more than 180 deg from the central meridian
  pdNegativeZone,           // a row whose eastings carry the zone: an easting of -1 000 000 or below
  pdForeignZone,            // a row whose eastings carry the zone: millions naming a zone the datum
                            // does not have (beyond its zone count, or another than the row fixes)
  pdBeyondSeries,           // transverse Mercator: so far from the central meridian that the series'
                            // answer does not go back onto the point or grid point within 1 mm, or a
                            // row flattened beyond the series' reach (inverse flattening below 30)
  pdOppositeOrigin,         // azimuthal equal area: the point opposite the origin (or, polar, the other
                            // pole), which maps onto a whole circle
  pdBeyondAzimuthalCircle,  // azimuthal equal area: a plane point beyond the circle the whole
                            // ellipsoid maps into
  pdDomainFaultCount
};

// Distance from the central meridian, degrees, beyond which the transverse Mercator series lose
// a tenth of a millimetre. Against the exact projection (GeographicLib's TransverseMercatorProj on
// Krassovsky, WGS 84, GRS 80 and Bessel, latitudes every 0.25 deg; worst on the equator) the
// forward is within 25 nm up to 60 deg, 0.04 mm off at 70 deg, 0.11 mm at 71 deg, 0.9 mm at
// 73 deg and 2.9 mm at 74 deg; the inverse stays within 0.01 mm to 74 deg.
inline constexpr long double kSeriesReachDegrees = 70.0L;

// The reason in the interface language ("more than 90° from the central meridian"); empty for
// pdInside.
std::string DomainFaultText(TDomainFault fault);

}  // namespace pelorin
