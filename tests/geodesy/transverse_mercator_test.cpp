// Gauss-Krüger / UTM: the worked numbers, zone choice and the zone prefix of the easting.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/datum.h"

namespace pelorin {
namespace {

TLonLat Geodetic(Extended latDeg, Extended lonDeg, Extended h = 0) { return {DegToRad(lonDeg), DegToRad(latDeg), h}; }

class TransverseMercator : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateReferenceDatums();
    gauss.SetFromRow(BuiltInKrassovskyRow(), 1);
    utm.SetFromRow(BuiltInUTMRow(), 2);
  }
  void TearDown() override { ReleaseDatumObjects(); }
  TEllipsoid gauss, utm;
};

// A worked number: B 50, L 27 on Krassovsky, zone 5, on the central meridian (GeographicLib's
// TransverseMercatorProj gives the northing 5540944.4676).
TEST_F(TransverseMercator, WorkedNumberOnKrassovskyZone5) {
  const TNorthEast g = gauss.GeodesiaToGauss(Geodetic(50, 27), 0);
  EXPECT_NEAR(g.North, 5540944.468L, 0.0005L);
  EXPECT_EQ(g.East, 5500000.0L);
  const TLonLat back = gauss.GaussToGeodesia(g, 0);
  EXPECT_NEAR(RadToDeg(back.Lat), 50.0L, 1e-9L);  // 0.1 mm
  EXPECT_NEAR(RadToDeg(back.Lon), 27.0L, 1e-12L);
}

// Where the series part from the exact projection: a conversion counts the points beyond
// kSeriesReachDegrees and says so. Exact eastings on the equator, where the series is worst, from
// GeographicLib: echo 0 LON | TransverseMercatorProj -k 0.9996 -l 3 -p 6. The classical series was
// 5 mm off at 8 deg, 23 mm at 10 deg, 4 m at 20 deg.
TEST_F(TransverseMercator, SeriesHoldATenthOfAMillimetreToTheirReach) {
  struct {
    Extended offsetDeg, exactEasting, lowestError, highestError;
  } const cases[] = {
      {4, 445464.298736L, 0, 0.00001L},          {10, 1118481.324164L, 0, 0.00001L},
      {35, 4164389.626846L, 0, 0.00001L},        {60, 8419730.233725L, 0, 0.00001L},
      {70, 11134054.518657L, 0.00002L, 0.0001L}, {71, 11477016.097863L, 0.0001L, 0.0002L},
      {73, 12222855.053304L, 0.0008L, 0.001L},
  };
  for (const auto& c : cases) {
    TDomainFault fault;
    const TNorthEast g = utm.GeodesiaToGauss(Geodetic(0, 3 + c.offsetDeg), 31, fault);
    EXPECT_EQ(fault, pdInside) << c.offsetDeg;
    const Extended error = std::fabs(g.East - 500000 - c.exactEasting);
    EXPECT_GE(error, c.lowestError) << c.offsetDeg;
    EXPECT_LE(error, c.highestError) << c.offsetDeg;
    EXPECT_NEAR(g.North, 0, 1e-9L) << c.offsetDeg;
  }
  EXPECT_EQ(kSeriesReachDegrees, 70);  // where the error passes 0.1 mm, between the 70 and 71 deg cases
}

// Near the singularity on the equator the series give no sound answer: the forward's answer does
// not go back onto the point, and it is refused; 60 deg north of it the same distance from the
// central meridian converts (GeographicLib: echo 60 83 | TransverseMercatorProj -k 0.9996 -l 3
// -p 6 gives 3446184.110329 9359465.970002).
TEST_F(TransverseMercator, FarFromTheCentralMeridianAnAnswerMustGoBackOntoThePoint) {
  TDomainFault fault;
  const TNorthEast equator = utm.GeodesiaToGauss(Geodetic(0, 83), 31, fault);
  EXPECT_EQ(fault, pdBeyondSeries);
  EXPECT_TRUE(std::isnan(equator.North) && std::isnan(equator.East));
  const TNorthEast north = utm.GeodesiaToGauss(Geodetic(60, 83), 31, fault);
  EXPECT_EQ(fault, pdInside);
  EXPECT_NEAR(north.East, 500000 + 3446184.110329L, 0.0001L);
  EXPECT_NEAR(north.North, 9359465.970002L, 0.0001L);
  // More than 90 deg from the central meridian there is no grid point at all.
  const TNorthEast beyond = utm.GeodesiaToGauss(Geodetic(60, 93.5L), 31, fault);
  EXPECT_EQ(fault, pdBeyondQuarterTurn);
  EXPECT_TRUE(std::isnan(beyond.East));
}

// On the catalogue's sphere (inverse flattening 1) the series vanish and the formulas are the
// sphere's exact ones, far from the central meridian too. References: GeographicLib's series with
// flattening 0 (echo LAT LON | TransverseMercatorProj -s -k 1 -l 27 -e 6371000 0 -p 6; PROJ's
// cct +proj=tmerc +lon_0=27 +R=6371000 agrees).
TEST_F(TransverseMercator, OnTheSphereTheExactSphericalFormulas) {
  TEllipsoidParams r = BuiltInKrassovskyRow();
  r.a = 6371000;
  r.inverse_f = 1;
  r.AZ = false;
  r.FE = 0;
  TEllipsoid sphere;
  sphere.SetFromRow(r, 1);
  struct {
    Extended lat, lon, north, east;
  } const cases[] = {
      {50, 27, 5559746.332228L, 0},
      {-30, 87, -5460405.379753L, 6198696.779816L},
      {10, 88, 2222398.118133L, 8272638.803002L},
      {0, 92.9L, 0, 9838509.034859L},
  };
  for (const auto& c : cases) {
    TDomainFault fault;
    const TNorthEast g = sphere.GeodesiaToGauss(Geodetic(c.lat, c.lon), 5, fault);
    EXPECT_EQ(fault, pdInside) << c.lat << " " << c.lon;
    EXPECT_NEAR(g.North, c.north, 2e-6L) << c.lat << " " << c.lon;
    EXPECT_NEAR(g.East, c.east, 2e-6L) << c.lat << " " << c.lon;
    const TLonLat back = sphere.GaussToGeodesia(g, 5, fault);
    EXPECT_EQ(fault, pdInside);
    EXPECT_NEAR(RadToDeg(back.Lat), c.lat, 1e-11L);
    EXPECT_NEAR(RadToDeg(back.Lon), c.lon, 1e-11L);
  }
}

// The series hold for the Earth's flattening: at an inverse flattening of 30 they are still within
// 0.07 mm 35 deg from the central meridian (GeographicLib: echo 0 62 | TransverseMercatorProj -k 1
// -e 6378137 1/30 -l 27 -p 6 gives 4186996.101191 0), at 20 they are 3 mm off there and the points
// of such a row are refused both ways.
TEST_F(TransverseMercator, ARowTooFlattenedForTheSeriesProjectsNoPoint) {
  TEllipsoidParams r = BuiltInKrassovskyRow();
  r.a = 6378137;
  r.AZ = false;
  r.FE = 0;
  for (const Extended inverseF : {30.0L, 20.0L}) {
    r.inverse_f = inverseF;
    TEllipsoid d;
    d.SetFromRow(r, 1);
    TDomainFault fault;
    const TNorthEast g = d.GeodesiaToGauss(Geodetic(0, 62), 5, fault);
    const TLonLat back = d.GaussToGeodesia({0, 4186996.101191L, 0}, 5, fault);
    if (inverseF == 30) {
      EXPECT_EQ(fault, pdInside);
      EXPECT_NEAR(g.East, 4186996.101191L, 0.0001L);
      EXPECT_NEAR(RadToDeg(back.Lon), 62, 1e-9L);
    } else {
      EXPECT_EQ(fault, pdBeyondSeries);
      EXPECT_TRUE(std::isnan(g.East) && std::isnan(back.Lat));
      d.GeodesiaToGauss(Geodetic(50, 27), 5, fault);  // on the central meridian too
      EXPECT_EQ(fault, pdBeyondSeries);
    }
  }
}

// The poles: every longitude's point at a pole is the grid point on the central meridian a
// quarter meridian away, and that grid point goes back to the pole, not half a turn round.
TEST_F(TransverseMercator, ThePoleBothWays) {
  for (const Extended lon : {27.0L, 0.5L, 80.0L}) {
    const TNorthEast g = gauss.GeodesiaToGauss(Geodetic(90, lon), 5);
    EXPECT_NEAR(g.North, 10002137.497543L, 0.00001L) << lon;  // GeographicLib, -e 6378245 1/298.3, 90 27
    EXPECT_NEAR(g.East, 5500000, 1e-6L) << lon;
    TDomainFault fault;
    const TLonLat pole = gauss.GaussToGeodesia(g, 0, fault);
    EXPECT_EQ(fault, pdInside) << lon;
    EXPECT_NEAR(RadToDeg(pole.Lat), 90, 1e-12L) << lon;
    EXPECT_NEAR(RadToDeg(pole.Lon), 27, 1e-9L) << lon;
  }
  TDomainFault fault;
  gauss.GaussToGeodesia({10002137.4976L, 5500000, 0}, 0, fault);  // 0.06 mm beyond it
  EXPECT_EQ(fault, pdBeyondPole);
  // 1 km east of the pole's grid point: on the meridian 90 deg east, 1 km from the pole
  // (GeographicLib: echo 1000 10002137.497543 | TransverseMercatorProj -r -k 1 -e 6378245 1/298.3
  // -l 27 gives 89.991047113284 117.000000008; its northing is 0.15 micrometres north of ours).
  const Extended poleNorth = gauss.GeodesiaToGauss(Geodetic(90, 27), 5).North;
  const TLonLat east = gauss.GaussToGeodesia({poleNorth, 5501000, 0}, 0, fault);
  EXPECT_EQ(fault, pdInside);
  EXPECT_NEAR(RadToDeg(east.Lat), 89.991047113284L, 1e-11L);
  EXPECT_NEAR(RadToDeg(east.Lon), 117, 1e-8L);
}

TEST_F(TransverseMercator, CentralMeridianAndEquator) {
  const TNorthEast origin = gauss.GeodesiaToGauss(Geodetic(0, 27), 5);
  EXPECT_NEAR(origin.North, 0, 1e-9L);
  EXPECT_EQ(origin.East, 5500000.0L);
  const TNorthEast onMeridian = utm.GeodesiaToGauss(Geodetic(47.5L, 3, 12.5L), 0);
  EXPECT_NEAR(onMeridian.East, 500000.0L, 1e-9L);  // zone 31 has l = 0 (to the rounding of 3 deg)
  EXPECT_EQ(onMeridian.H, 12.5L);                  // the height passes through
}

TEST_F(TransverseMercator, UtmZoneSixtyAcrossTheAntimeridian) {
  // A point of zone 1 asked for in zone 60 is projected against 177 deg across the 180th meridian.
  // GeographicLib: echo 10 181 | TransverseMercatorProj -k 0.9996 -l 177 (4 deg east of 177 deg).
  const TNorthEast across = utm.GeodesiaToGauss(Geodetic(10, -179), 60);
  const TNorthEast wrapped = utm.GeodesiaToGauss(Geodetic(10, 181), 60);
  EXPECT_NEAR(across.East, wrapped.East, 1e-6L);
  EXPECT_NEAR(across.East, 500000 + 438719.288016L, 0.0005L);
  EXPECT_NEAR(across.North, 1108075.001429L, 0.0005L);
  // The reverse request (zone 1 for a point of zone 60) goes the short way too: 179 deg is 4 deg
  // west of zone 1's central meridian -177 deg.
  const TNorthEast reverse = utm.GeodesiaToGauss(Geodetic(10, 179), 1);
  EXPECT_NEAR(reverse.East - 500000, -(across.East - 500000), 1e-6L);
  // And a western zone for an eastern point with prime meridian 0 (zone 60 for 1.5 deg E).
  // GeographicLib: echo 40 1.5 | TransverseMercatorProj -k 1 -e 6378245 1/298.3 -l -3 (4.5 deg east).
  const TNorthEast west = gauss.GeodesiaToGauss(Geodetic(40, 1.5L), 60);
  EXPECT_NEAR(west.East - 60000000, 500000 + 384348.000571L, 0.0005L);
  EXPECT_NEAR(west.North, 4439320.095453L, 0.0005L);
}

TEST_F(TransverseMercator, LongitudesOutsideTheHalfTurnProjectAsTheSamePlace) {
  const TNorthEast a = gauss.GeodesiaToGauss(Geodetic(45, -170), 0);
  const TNorthEast b = gauss.GeodesiaToGauss(Geodetic(45, 190), 0);
  EXPECT_NEAR(a.North, b.North, 1e-6L);
  EXPECT_NEAR(a.East, b.East, 1e-6L);
  // The inverse on a western zone with prime meridian 0 gives a longitude between pi and 2 pi,
  // which projects back onto the same grid point.
  const TNorthEast grid{4500000, 32500000 + 12345.678L, 0};  // zone 32 (central meridian 189 = -171 deg)
  const TLonLat geo = gauss.GaussToGeodesia(grid, 0);
  EXPECT_GT(geo.Lon, kPi);
  const TNorthEast back = gauss.GeodesiaToGauss(geo, 32);
  EXPECT_NEAR(back.North, grid.North, 0.0005L);
  EXPECT_NEAR(back.East, grid.East, 0.0005L);
}

TEST_F(TransverseMercator, TheZoneAskedOverridesThePointsOwnButNotAFixedOne) {
  const TNorthEast g = gauss.GeodesiaToGauss(Geodetic(50, 27), 6);
  // Zone 6, 6 deg west of its central meridian. GeographicLib:
  // echo 50 27 | TransverseMercatorProj -k 1 -e 6378245 1/298.3 -l 33
  EXPECT_NEAR(g.East, 6000000 + 500000 - 430044.677598L, 0.0005L);
  EXPECT_NEAR(g.North, 5558222.517710L, 0.0005L);
  TEllipsoidParams r = BuiltInKrassovskyRow();
  r.CurZone = 6;  // the row fixes zone 6
  TEllipsoid fixed;
  fixed.SetFromRow(r, 1);
  const TNorthEast f = fixed.GeodesiaToGauss(Geodetic(50, 27), 5);
  EXPECT_NEAR(f.East, g.East, 0.0005L);
  EXPECT_NEAR(f.North, g.North, 0.0005L);
}

TEST_F(TransverseMercator, EastingWithoutPrefixUsesTheZoneGiven) {
  TEllipsoidParams r = BuiltInKrassovskyRow();
  r.AZ = false;
  TEllipsoid plain;
  plain.SetFromRow(r, 1);
  const TLonLat geo = plain.GaussToGeodesia({5540944.468L, 621222, 0}, 5);
  // Zone 5 (central meridian 27). GeographicLib:
  // echo 121222 5540944.468 | TransverseMercatorProj -r -k 1 -e 6378245 1/298.3 -l 27
  EXPECT_NEAR(RadToDeg(geo.Lon), 28.690365893526845L, 1e-9L);
  EXPECT_NEAR(RadToDeg(geo.Lat), 49.987685476373535L, 1e-9L);
  EXPECT_NEAR(RadToDeg(plain.GaussToGeodesia({5540944.468L, 621222, 0}, 6).Lon) - RadToDeg(geo.Lon), 6, 1e-12L);
}

TEST_F(TransverseMercator, UtmEastingsCarryNoZoneEvenWhenTheMillionsMatchIt) {
  // Zone 1 (central meridian 177 W): an easting of 1 050 000 lies 550 km east of it, not 450 km
  // west of it. GeographicLib (5 deg from the central meridian: the series holds to 1e-8 deg):
  // echo 550000 1105000 | TransverseMercatorProj -r -k 0.9996 -l -177
  const TLonLat east = utm.GaussToGeodesia({1105000, 1050000, 0}, 1);
  EXPECT_NEAR(RadToDeg(east.Lon), -171.98824020595L, 1e-8L);
  EXPECT_NEAR(RadToDeg(east.Lat), 9.95857256421L, 1e-8L);
}

// A point without a zone in its easting: the inverse takes the
// zone it is given (here the zone found for the longitude), with or without a Helmert set; given
// none, it works in zone 0, whose central meridian is half a zone west of the prime meridian,
// whatever zone an earlier call found.
TEST_F(TransverseMercator, WithoutAZoneInTheEastingTheInverseTakesTheZoneItIsGiven) {
  TEllipsoidParams r = BuiltInUTMRow();
  for (const bool helmert : {false, true}) {
    r.HC.DX = helmert ? 1 : 0;
    TEllipsoid d;
    d.SetFromRow(r, 2);
    const int zone = d.ZoneFromDegreesPM180(27);
    EXPECT_EQ(zone, 35);
    EXPECT_NEAR(RadToDeg(d.GaussToGeodesia({5575575, 500000, 0}, zone).Lon), 27, 1e-12L) << helmert;
    EXPECT_NEAR(RadToDeg(d.GaussToGeodesia({5575575, 500000, 0}, 0).Lon), -183, 1e-12L) << helmert;
  }
}

TEST_F(TransverseMercator, RoundTripsStayWithinHalfAMillimetre) {
  Extended worst = 0;
  for (Extended lat = -84; lat <= 84; lat += 3.5L) {
    for (Extended dl = -3.5L; dl <= 3.5L; dl += 0.5L) {
      const TNorthEast g = gauss.GeodesiaToGauss(Geodetic(lat, 27 + dl), 5);
      const TNorthEast back = gauss.GeodesiaToGauss(gauss.GaussToGeodesia(g, 0), 5);
      worst = std::max(worst, std::hypot(back.North - g.North, back.East - g.East));
    }
  }
  EXPECT_LE(worst, 0.0005L);
}

}  // namespace
}  // namespace pelorin
