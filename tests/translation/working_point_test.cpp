// The chain's working points (east-first T3D) and the datum object's records meet in one place:
// a grid point changes the places of its easting and northing there, a geodetic point keeps its
// order, and neither record takes the other or a bare T3D.
#include "translation/working_point.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"

namespace pelorin {
namespace {

static_assert(!std::is_convertible_v<T3D, TNorthEast> && !std::is_convertible_v<TLonLat, TNorthEast>);
static_assert(!std::is_convertible_v<T3D, TLonLat> && !std::is_convertible_v<TNorthEast, TLonLat>);
static_assert(sizeof(TLonLat) == sizeof(T3D) && sizeof(TNorthEast) == sizeof(T3D));

// A record stored back into a working point gives the working point it came from.
template <typename Record>
void ExpectStoredBack(const T3D& working, const Record& record) {
  T3D back;
  StoreWorkingPoint(back, record);
  EXPECT_EQ(back.X, working.X);
  EXPECT_EQ(back.Y, working.Y);
  EXPECT_EQ(back.Z, working.Z);
}

TEST(WorkingPoint, AGridPointIsEastFirstInTheChainAndNorthFirstInTheDatum) {
  const T3D working{621222.5L, 5575575.25L, 12.5L};  // easting, northing, height
  const TNorthEast grid = NorthEastOf(working);
  EXPECT_EQ(grid.North, 5575575.25L);
  EXPECT_EQ(grid.East, 621222.5L);
  EXPECT_EQ(grid.H, 12.5L);
  ExpectStoredBack(working, grid);
}

TEST(WorkingPoint, AGeodeticPointKeepsItsLongitudeFirst) {
  const T3D working{0.5L, 0.875L, 100};  // longitude, latitude (radians), height
  const TLonLat geo = LonLatOf(working);
  EXPECT_EQ(geo.Lon, 0.5L);
  EXPECT_EQ(geo.Lat, 0.875L);
  EXPECT_EQ(geo.H, 100);
  ExpectStoredBack(working, geo);
}

// Through the datum: an east-first working point of UTM zone 35 lands on the central meridian
// (PROJ: echo 500000 5575575 | cs2cs +proj=utm +zone=35 +datum=WGS84 +to +proj=longlat +datum=WGS84).
TEST(WorkingPoint, AnEastFirstGridPointProjectsBackToItsOwnPlace) {
  TEllipsoid utm;
  utm.SetFromRow(BuiltInUTMRow(), 2);
  const T3D working{500000, 5575575, 0};
  T3D geodetic;
  StoreWorkingPoint(geodetic, utm.GaussToGeodesia(NorthEastOf(working), 35));
  EXPECT_NEAR(RadToDeg(geodetic.X), 27, 1e-12L);
  EXPECT_NEAR(RadToDeg(geodetic.Y), 50.33226942872L, 1e-9L);
}

}  // namespace
}  // namespace pelorin
