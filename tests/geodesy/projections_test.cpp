// Web Mercator, Lambert conformal conic and stereographic: origins, poles, units and the points
// where an arctangent quotient has a zero denominator.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/datum.h"

namespace pelorin {
namespace {

TLonLat Geodetic(Extended latDeg, Extended lonDeg) { return {DegToRad(lonDeg), DegToRad(latDeg), 0}; }

TEllipsoidParams Wgs84(int32_t projection) {
  TEllipsoidParams r = BuiltInUTMRow();
  r.projection = projection;
  r.PM = 0;
  r.Scale = 1;
  r.FE = 0;
  return r;
}

bool Finite(const TNorthEast& p) { return std::isfinite(p.North) && std::isfinite(p.East) && std::isfinite(p.H); }
bool Finite(const TLonLat& p) { return std::isfinite(p.Lon) && std::isfinite(p.Lat) && std::isfinite(p.H); }

class Projections : public ::testing::Test {
 protected:
  void SetUp() override { CreateReferenceDatums(); }
  void TearDown() override { ReleaseDatumObjects(); }
  TEllipsoid d;
};

TEST_F(Projections, WebMercatorIgnoresFalseOriginAndMeasuresFromThePrimeMeridian) {
  TEllipsoidParams r = Wgs84(prWebMercator);
  r.FE = 123456;
  r.FN = -5000;
  r.PM = 10;
  d.SetFromRow(r, 1);
  const TNorthEast origin = d.GeodesiaToGauss(Geodetic(0, 10), 0);
  EXPECT_NEAR(origin.North, 0, 1e-9L);
  EXPECT_NEAR(origin.East, 0, 1e-9L);
  EXPECT_EQ(d.GaussToGeodesia({0, 0, 0}, 0).Lat, 0);
  // Just across the 180th meridian from the prime meridian 10: beside it, not a turn away.
  EXPECT_NEAR(d.GeodesiaToGauss(Geodetic(0, -169), 0).East, d.a() * DegToRad(181.0L - 360.0L), 1e-6L);
}

TEST_F(Projections, LambertOriginAndUnitsCoefficient) {
  TEllipsoidParams r = Wgs84(prLambertEllipsoid);
  r.SP1 = 49;
  r.SP2 = 44;
  r.PP = 46.5L;
  r.CM = 3;
  r.FE = 2000000;
  r.FN = 1000000;
  d.SetFromRow(r, 1);
  const TNorthEast origin = d.GeodesiaToGauss(Geodetic(46.5L, 3), 0);
  EXPECT_NEAR(origin.North, 1000000, 1e-8L);
  EXPECT_NEAR(origin.East, 2000000, 1e-8L);
  const TNorthEast metres = d.GeodesiaToGauss(Geodetic(48, 5), 0);
  r.uC = 0.3048L;
  TEllipsoid feet;
  feet.SetFromRow(r, 1);
  const TNorthEast inFeet = feet.GeodesiaToGauss(Geodetic(48, 5), 0);
  EXPECT_NEAR((inFeet.North - 1000000) * 0.3048L, metres.North - 1000000, 1e-8L);
  EXPECT_NEAR((inFeet.East - 2000000) * 0.3048L, metres.East - 2000000, 1e-8L);
  const TLonLat back = feet.GaussToGeodesia(inFeet, 0);
  EXPECT_NEAR(RadToDeg(back.Lat), 48, 1e-9L);  // 0.1 mm
  EXPECT_NEAR(RadToDeg(back.Lon), 5, 1e-9L);
}

TEST_F(Projections, EqualStandardParallelsGiveTheTangentCone) {
  for (int32_t code : {prLambertEllipsoid, prLambertSphere}) {
    TEllipsoidParams r = Wgs84(code);
    r.SP1 = r.SP2 = r.PP = 45;
    d.SetFromRow(r, 1);
    EXPECT_NEAR(d.nLCCP(), std::sin(DegToRad(45.0L)), 1e-18L) << code;
    const TNorthEast g = d.GeodesiaToGauss(Geodetic(50, 7), 0);
    ASSERT_TRUE(Finite(g)) << code;
    const TLonLat back = d.GaussToGeodesia(g, 0);
    EXPECT_NEAR(RadToDeg(back.Lat), 50, 1e-10L) << code;
    EXPECT_NEAR(RadToDeg(back.Lon), 7, 1e-10L) << code;
  }
}

// A point on the line through the cone's apex perpendicular to the central meridian (rho0 = y)
// and the apex itself: the inverse has an answer and gives it.
TEST_F(Projections, LambertInverseOnTheApexLine) {
  for (int32_t code : {prLambertEllipsoid, prLambertSphere}) {
    for (Extended sp : {1.0L, -1.0L}) {  // cones opening south and north
      TEllipsoidParams r = Wgs84(code);
      r.SP1 = 60 * sp;
      r.SP2 = 30 * sp;
      r.PP = 45 * sp;
      r.CM = 20;
      d.SetFromRow(r, 1);
      const TLonLat apex = d.GaussToGeodesia({d.FalseNorthing() + d.ro0(), d.FalseEasting(), 0}, 0);
      EXPECT_NEAR(RadToDeg(apex.Lat), 90 * sp, 1e-9L) << code;
      EXPECT_NEAR(RadToDeg(apex.Lon), 20, 1e-12L) << code;
      // The point a quarter of the cone's angle away: theta = pi / 2.
      const Extended dl = 90 / d.nLCCP();
      const TNorthEast g = d.GeodesiaToGauss(Geodetic(50 * sp, 20 + dl), 0);
      const TNorthEast onLine{d.FalseNorthing() + d.ro0(), g.East, 0};
      const TLonLat geo = d.GaussToGeodesia(onLine, 0);
      ASSERT_TRUE(Finite(geo)) << code;
      const TNorthEast again = d.GeodesiaToGauss(geo, 0);
      EXPECT_NEAR(again.North, onLine.North, 1e-5L) << code;
      EXPECT_NEAR(again.East, onLine.East, 1e-5L) << code;
    }
  }
}

// Plane points no point maps to: behind a Lambert cone's apex (the gap of the developed cone,
// beyond the cut half a turn from the central meridian) and a web Mercator easting beyond half the
// equator. Their inverse gives NaN and the reason; points just inside the edges come back to
// themselves. The transverse Mercator forward stops more than a quarter turn from the central
// meridian.
TEST_F(Projections, InversesRefusePlanePointsNoPointMapsTo) {
  for (int32_t code : {prLambertEllipsoid, prLambertSphere}) {
    for (Extended sp : {1.0L, -1.0L}) {
      SCOPED_TRACE(::testing::Message() << "code " << code << " cone " << sp);
      TEllipsoidParams r = Wgs84(code);
      r.SP1 = 60 * sp;
      r.SP2 = 30 * sp;
      r.PP = 45 * sp;
      r.CM = 20;
      d.SetFromRow(r, 1);
      const Extended side = d.nLCCP() > 0 ? 1 : -1;
      TDomainFault fault = pdInside;
      const TNorthEast behindApex{d.FalseNorthing() + d.ro0() + side * 100000, d.FalseEasting() + 1, 0};
      EXPECT_FALSE(Finite(d.GaussToGeodesia(behindApex, 0, fault)));
      EXPECT_EQ(fault, pdBeyondHalfTurn);
      EXPECT_FALSE(Finite(d.GaussToGeodesia(behindApex, 0)));
      for (Extended lon : {-159.9L, 199.9L}) {  // 179.9 deg either side of the central meridian
        const TNorthEast g = d.GeodesiaToGauss(Geodetic(50 * sp, lon), 0);
        const TLonLat back = d.GaussToGeodesia(g, 0, fault);
        EXPECT_EQ(fault, pdInside) << lon;
        EXPECT_NEAR(RadToDeg(WrapLongitude(back.Lon - DegToRad(lon))), 0, 1e-9L) << lon;
        EXPECT_NEAR(RadToDeg(back.Lat), 50 * sp, 1e-9L) << lon;
      }
    }
  }
  d.SetFromRow(Wgs84(prWebMercator), 1);
  TDomainFault fault = pdInside;
  EXPECT_NEAR(RadToDeg(d.GaussToGeodesia({0, -20037508, 0}, 0, fault).Lon), -179.99999692L, 1e-8L);
  EXPECT_EQ(fault, pdInside);
  for (Extended east : {20037509.0L, -20037509.0L, 3e7L}) {
    EXPECT_FALSE(Finite(d.GaussToGeodesia({0, east, 0}, 0, fault))) << static_cast<double>(east);
    EXPECT_EQ(fault, pdBeyondHalfTurn) << static_cast<double>(east);
  }
  TEllipsoidParams tm = BuiltInUTMRow();
  d.SetFromRow(tm, 1);
  // Zone 35: central meridian 27 E.
  for (Extended lon : {117.000001L, -63.000001L, -150.0L}) {
    EXPECT_FALSE(Finite(d.GeodesiaToGauss(Geodetic(50, lon), 35, fault))) << static_cast<double>(lon);
    EXPECT_EQ(fault, pdBeyondQuarterTurn) << static_cast<double>(lon);
  }
  EXPECT_TRUE(Finite(d.GeodesiaToGauss(Geodetic(50, 116.9L), 0, fault)));
  EXPECT_EQ(fault, pdInside);
}

TEST_F(Projections, NorthPolarStereographicPoleAndOppositeMeridian) {
  for (int32_t code : {prStereographicEllipsoid, prStereographicSphere}) {
    TEllipsoidParams r = Wgs84(code);
    r.PP = 90;
    r.CM = -45;
    r.Scale = 0.994L;
    r.FE = r.FN = 2000000;
    d.SetFromRow(r, 1);
    const TNorthEast pole = d.GeodesiaToGauss(Geodetic(90, 17), 0);
    EXPECT_NEAR(pole.North, 2000000, 1e-8L) << code;
    EXPECT_NEAR(pole.East, 2000000, 1e-8L) << code;
    const TLonLat poleBack = d.GaussToGeodesia({2000000, 2000000, 0}, 0);
    EXPECT_EQ(poleBack.Lon, d.L0R()) << code;
    EXPECT_NEAR(RadToDeg(poleBack.Lat), 90, 1e-12L) << code;
    // On the central meridian south of the pole: easting FE, northing below FN.
    const TNorthEast below = d.GeodesiaToGauss(Geodetic(70, -45), 0);
    EXPECT_NEAR(below.East, 2000000, 1e-8L) << code;
    EXPECT_LT(below.North, 2000000) << code;
    // On the opposite meridian: y > 0 and the longitude comes back half a turn away.
    const TNorthEast opposite = d.GeodesiaToGauss(Geodetic(70, 135), 0);
    EXPECT_GT(opposite.North, 2000000) << code;
    EXPECT_NEAR(RadToDeg(d.GaussToGeodesia(opposite, 0).Lon), 135, 1e-9L) << code;
    // On the line y = 0 (a quarter turn from the central meridian) the inverse is finite.
    const TLonLat east = d.GaussToGeodesia({2000000, 2500000, 0}, 0);
    EXPECT_NEAR(RadToDeg(east.Lon), 45, 1e-12L) << code;
  }
}

TEST_F(Projections, SouthPolarStereographicRoundTripsInAllQuadrants) {
  for (int32_t code : {prStereographicEllipsoid, prStereographicSphere}) {
    TEllipsoidParams r = Wgs84(code);
    r.PP = -90;
    r.CM = 20;
    d.SetFromRow(r, 1);
    for (Extended lon : {-160.0L, -110.0L, -70.0L, 20.0L, 65.0L, 110.0L, 179.0L}) {
      const TNorthEast g = d.GeodesiaToGauss(Geodetic(-72.5L, lon), 0);
      const TLonLat back = d.GaussToGeodesia(g, 0);
      EXPECT_NEAR(RadToDeg(back.Lat), -72.5L, 1e-10L) << code << " " << static_cast<double>(lon);
      EXPECT_NEAR(RadToDeg(WrapLongitude(back.Lon - DegToRad(lon))), 0, 1e-10L) << code;
    }
    const TLonLat onY = d.GaussToGeodesia({0, 300000, 0}, 0);  // y = 0: finite
    EXPECT_NEAR(RadToDeg(onY.Lon), 110, 1e-12L) << code;
  }
}

TEST_F(Projections, EquatorialStereographicBeyondAQuarterTurn) {
  for (int32_t code : {prStereographicEllipsoid, prStereographicSphere}) {
    TEllipsoidParams r = Wgs84(code);
    r.PP = 0;
    r.CM = 30;
    d.SetFromRow(r, 1);
    for (Extended lon : {120.0L, 125.0L, -65.0L}) {  // 90, 95 and -95 deg from the centre
      const TNorthEast g = d.GeodesiaToGauss(Geodetic(0, lon), 0);
      const TLonLat back = d.GaussToGeodesia(g, 0);
      ASSERT_TRUE(Finite(back));
      EXPECT_NEAR(RadToDeg(back.Lon), lon, 1e-9L) << code << " " << static_cast<double>(lon);
      EXPECT_NEAR(RadToDeg(back.Lat), 0, 1e-9L) << code;
    }
    EXPECT_EQ(d.GaussToGeodesia({0, 0, 0}, 0).Lon, d.L0R());  // the origin
  }
}

TEST_F(Projections, StereographicOriginZeroIsEquatorialAndAMillionthIsOblique) {
  TEllipsoidParams r = Wgs84(prStereographicEllipsoid);
  r.PP = 0;
  d.SetFromRow(r, 1);
  const TNorthEast equatorial = d.GeodesiaToGauss(Geodetic(20, 30), 0);
  r.PP = 0.000001L;
  TEllipsoid oblique;
  oblique.SetFromRow(r, 1);
  EXPECT_EQ(d.varSGPES(), 3);
  EXPECT_EQ(oblique.varSGPES(), 4);
  const TNorthEast g = oblique.GeodesiaToGauss(Geodetic(20, 30), 0);
  // PROJ: echo 30 20 0 0 | cct -d 6 +proj=stere +lat_0=LAT0 +lon_0=0 +k_0=1 +ellps=WGS84, LAT0 0 and
  // 0.000001: the origin moved by 0.11 m.
  EXPECT_NEAR(equatorial.East, 3305809.188089L, 0.0001L);
  EXPECT_NEAR(equatorial.North, 2390324.806877L, 0.0001L);
  EXPECT_NEAR(g.East, 3305809.177350L, 0.0001L);
  EXPECT_NEAR(g.North, 2390324.699846L, 0.0001L);
}

// EPSG's oblique stereographic: the origin maps to the false origin; longitudes on the conformal
// sphere are n times the ellipsoid's, so one more than pi / n from the meridian of origin would lie
// a whole turn over and is refused, as the point opposite the origin; everything nearer goes back
// onto itself, the pole and the far side of the sphere included, and every plane point has its point.
TEST_F(Projections, ObliqueStereographicDomainIsHalfATurnOnTheConformalSphere) {
  TEllipsoidParams r = Wgs84(prObliqueStereographic);
  r.PP = 46;
  r.CM = 25;
  r.Scale = 0.99975L;
  r.FE = 500000;
  r.FN = 500000;
  d.SetFromRow(r, 1);
  TDomainFault fault = pdInside;
  const TNorthEast origin = d.GeodesiaToGauss(Geodetic(46, 25), 0, fault);
  EXPECT_EQ(fault, pdInside);
  EXPECT_NEAR(origin.North, 500000, 1e-9L);
  EXPECT_NEAR(origin.East, 500000, 1e-9L);
  // n = sqrt(1 + e^2 cos^4 46 / (1 - e^2)) = 1.000784...: pi / n is 179.859 deg.
  for (Extended dl : {179.9L, -179.9L, 180.0L}) {
    for (Extended lat : {-46.0L, 0.0L, 60.0L}) {
      EXPECT_FALSE(Finite(d.GeodesiaToGauss(Geodetic(lat, 25 + dl), 0, fault))) << static_cast<double>(dl);
      EXPECT_EQ(fault, pdBeyondHalfTurn);
    }
  }
  const struct {
    Extended lat, lon;
  } inside[] = {{90, 0}, {-90, 0}, {-46, 25 + 179.8L}, {-46, 25 - 179.8L}, {0, -100}, {-80, 150}, {46.5L, 25.5L}};
  for (const auto& p : inside) {
    SCOPED_TRACE(::testing::Message() << static_cast<double>(p.lat) << " " << static_cast<double>(p.lon));
    const TNorthEast g = d.GeodesiaToGauss(Geodetic(p.lat, p.lon), 0, fault);
    ASSERT_EQ(fault, pdInside);
    ASSERT_TRUE(Finite(g));
    const TLonLat back = d.GaussToGeodesia(g, 0, fault);
    EXPECT_EQ(fault, pdInside);
    EXPECT_NEAR(RadToDeg(back.Lat), p.lat, 1e-9L);
    if (std::fabs(p.lat) < 90) {
      EXPECT_NEAR(RadToDeg(WrapLongitude(back.Lon - DegToRad(p.lon))), 0, 1e-9L);
    }
  }
  // Far plane points come from near the point opposite the origin, and project back onto themselves.
  for (const TNorthEast far : {TNorthEast{5e9L, 3e9L, 0}, TNorthEast{-4e8L, 1e7L, 0}, TNorthEast{500000, -7e8L, 0}}) {
    const TLonLat geodetic = d.GaussToGeodesia(far, 0, fault);
    ASSERT_TRUE(Finite(geodetic));
    const TNorthEast back = d.GeodesiaToGauss(geodetic, 0, fault);
    EXPECT_EQ(fault, pdInside);
    EXPECT_NEAR(back.North / far.North, 1, 1e-6L);
    EXPECT_NEAR(back.East / far.East, 1, 1e-6L);
  }
}

// The Lambert azimuthal equal area maps the whole ellipsoid but the point opposite the origin (in
// the polar aspects the other pole) into the circle of radius 2 Rq: that point is refused, and so is
// every plane point beyond the circle; points just inside it go back onto themselves.
TEST_F(Projections, AzimuthalEqualAreaRefusesTheOppositePointAndBeyondItsCircle) {
  for (Extended origin : {52.0L, 0.0L, 90.0L, -90.0L}) {
    SCOPED_TRACE(static_cast<double>(origin));
    TEllipsoidParams r = Wgs84(prLambertAzimuthalEqualArea);
    r.PP = origin;
    r.CM = 10;
    r.FE = 4321000;
    r.FN = 3210000;
    d.SetFromRow(r, 1);
    TDomainFault fault = pdInside;
    const TNorthEast o = d.GeodesiaToGauss(Geodetic(origin, 10), 0, fault);
    EXPECT_EQ(fault, pdInside);
    EXPECT_NEAR(o.North, 3210000, 1e-9L);
    EXPECT_NEAR(o.East, 4321000, 1e-9L);
    EXPECT_FALSE(Finite(d.GeodesiaToGauss(Geodetic(-origin, -170), 0, fault)));
    EXPECT_EQ(fault, pdOppositeOrigin);
    // Near the opposite point: inside, and back onto itself.
    const TLonLat nearOpposite = Geodetic(std::fabs(origin) == 90 ? -origin * 0.999L : -origin + 0.5L, -169);
    const TNorthEast g = d.GeodesiaToGauss(nearOpposite, 0, fault);
    ASSERT_EQ(fault, pdInside);
    const TLonLat back = d.GaussToGeodesia(g, 0, fault);
    EXPECT_EQ(fault, pdInside);
    EXPECT_NEAR(RadToDeg(back.Lat), RadToDeg(nearOpposite.Lat), 1e-8L);
    EXPECT_NEAR(RadToDeg(WrapLongitude(back.Lon - nearOpposite.Lon)), 0, 1e-8L);
    // 2 Rq is about 12 742 km on WGS 84: 13 000 km from the false origin lies beyond the circle.
    for (const TNorthEast beyond : {TNorthEast{3210000 + 13e6L, 4321000, 0}, TNorthEast{3210000, 4321000 - 13e6L, 0}}) {
      EXPECT_FALSE(Finite(d.GaussToGeodesia(beyond, 0, fault)));
      EXPECT_EQ(fault, pdBeyondAzimuthalCircle);
    }
  }
}

// The Albers cone: a grid point in the gap of the developed cone, or so far from the apex (or so
// near it) that its latitude would lie beyond a pole, has no point; points 179.9 deg from the central
// meridian and at the poles go back onto themselves.
TEST_F(Projections, AlbersRefusesTheConesGapAndBeyondThePoles) {
  for (Extended sign : {1.0L, -1.0L}) {
    SCOPED_TRACE(static_cast<double>(sign));
    TEllipsoidParams r = Wgs84(prAlbersEqualArea);
    r.SP1 = 55 * sign;
    r.SP2 = 65 * sign;
    r.PP = 50 * sign;
    r.CM = -154;
    d.SetFromRow(r, 1);
    TDomainFault fault = pdInside;
    for (const auto& [lat, lon] : std::initializer_list<std::pair<Extended, Extended>>{
             {60 * sign, 25.9L}, {60 * sign, 25.9L - 359.8L}, {90, 0}, {-90, 100}, {0, -154}}) {
      const TNorthEast g = d.GeodesiaToGauss(Geodetic(lat, lon), 0, fault);
      ASSERT_TRUE(Finite(g));
      const TLonLat back = d.GaussToGeodesia(g, 0, fault);
      EXPECT_EQ(fault, pdInside);
      // At a pole the latitude follows the square root of the radius' last digits: 2e-8 deg (2 mm)
      // there, against 1e-10 deg a degree away.
      EXPECT_NEAR(RadToDeg(back.Lat), lat, std::fabs(lat) == 90 ? 3e-8L : 1e-8L);
      if (std::fabs(lat) < 90) {
        EXPECT_NEAR(RadToDeg(WrapLongitude(back.Lon - DegToRad(lon))), 0, 1e-8L);
      }
    }
    // Behind the apex, across the gap: more than half a turn from the central meridian.
    const TNorthEast apex = d.GeodesiaToGauss(Geodetic(90 * sign, -154), 0);
    const TNorthEast behind{apex.North + sign * 3e7L, d.FalseEasting() + 1, 0};
    EXPECT_FALSE(Finite(d.GaussToGeodesia(behind, 0, fault)));
    EXPECT_TRUE(fault == pdBeyondHalfTurn || fault == pdBeyondPole) << static_cast<int>(fault);
    // On the central meridian, far beyond the far pole's circle.
    const TNorthEast far{apex.North - sign * 4e7L, d.FalseEasting(), 0};
    EXPECT_FALSE(Finite(d.GaussToGeodesia(far, 0, fault)));
    EXPECT_EQ(fault, pdBeyondPole);
  }
}

// The south-orientated transverse Mercator counts west and south: a point south-west of the origin
// has a positive westing and southing, the mirror of the north-orientated row's easting and
// northing; more than a quarter turn from the meridian, or a southing beyond the pole, has no point.
TEST_F(Projections, TransverseMercatorSouthMirrorsTheAxesAndRefusesBeyondAQuarterTurn) {
  TEllipsoidParams r = Wgs84(prTransverseMercatorSouth);
  r.CM = 29;
  r.Scale = 1;
  r.FE = 1000;
  r.FN = 2000;
  d.SetFromRow(r, 1);
  TDomainFault fault = pdInside;
  const TNorthEast g = d.GeodesiaToGauss(Geodetic(-30, 28), 0, fault);
  EXPECT_EQ(fault, pdInside);
  // echo 28 -30 0 0 | cct +proj=tmerc +lon_0=29 +ellps=WGS84 gives x -96488.7481, y -3320534.4365:
  // W = FE - x, S = FN - y.
  EXPECT_NEAR(g.East, 1000 + 96488.7481L, 0.0002L);
  EXPECT_NEAR(g.North, 2000 + 3320534.4365L, 0.0002L);
  const TLonLat back = d.GaussToGeodesia(g, 0, fault);
  EXPECT_EQ(fault, pdInside);
  EXPECT_NEAR(RadToDeg(back.Lat), -30, 1e-10L);
  EXPECT_NEAR(RadToDeg(back.Lon), 28, 1e-10L);
  EXPECT_FALSE(Finite(d.GeodesiaToGauss(Geodetic(-10, 29 + 91), 0, fault)));
  EXPECT_EQ(fault, pdBeyondQuarterTurn);
  fault = pdInside;
  EXPECT_FALSE(Finite(d.GaussToGeodesia({-2.1e7L, 0, 0}, 0, fault)));
  EXPECT_EQ(fault, pdBeyondPole);
}

}  // namespace
}  // namespace pelorin
