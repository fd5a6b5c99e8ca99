// Geocentric conversion and Helmert shifts (coordinate-frame convention, exact inverse),
// against PROJ fixtures made by tests/reference/make_projection_fixtures.sh.
#include "geodesy/geocentric.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/datum.h"
#include "tests/common/fixture_table.h"

namespace pelorin {
namespace {

using testing::ReadFixtureTable;
using testing::ReferencePath;

// Turns differences in radians into metres for both ellipsoids. Krassovsky's 6378245 m is larger
// by 17 parts in a million, which hardly changes a distance compared with 0.0001 m.
constexpr Extended kEarthRadius = 6378137.0L;

// Takes latitude first, in degrees, while TLonLat stores longitude first, in radians: Geodetic(50,
// 30, 100) holds Lon = 30 degrees. The height passes unchanged.
TLonLat Geodetic(Extended latDeg, Extended lonDeg, Extended h) { return {DegToRad(lonDeg), DegToRad(latDeg), h}; }

// Ground distance in metres between two geodetic points (small differences), heights included.
Extended Distance(const TLonLat& p, const TLonLat& q) {
  // Wrapping keeps two points on either side of the 180th meridian close together; unwrapped,
  // their longitudes would differ by nearly a whole turn. The cosine shortens the east-west part
  // with latitude.
  const Extended dL = WrapLongitude(p.Lon - q.Lon) * std::cos(q.Lat);
  return std::sqrt(kEarthRadius * kEarthRadius * ((p.Lat - q.Lat) * (p.Lat - q.Lat) + dL * dL) +
                   (p.H - q.H) * (p.H - q.H));
}

Extended Distance3(const T3D& p, const T3D& q) { return std::hypot(p.X - q.X, std::hypot(p.Y - q.Y, p.Z - q.Z)); }

// The Helmert set of the fixture, in file units (metres, arc-seconds, ppm).
const THelmertCoeffs kFixtureSet{23.57L, -140.95L, -79.8L, 0.1L, -0.35L, -0.79L, -0.22L};

TEllipsoidParams KrassovskyWithHelmert(const THelmertCoeffs& fileUnits) {
  TEllipsoidParams r = BuiltInKrassovskyRow();
  const Extended v[7] = {fileUnits.DX, fileUnits.DY, fileUnits.DZ,   fileUnits.RX,
                         fileUnits.RY, fileUnits.RZ, fileUnits.Scale};
  // HelmertFromFileUnits reads the array by position, so v must stay in the order shifts,
  // rotations, scale.
  r.HC = HelmertFromFileUnits(v);
  return r;
}

class Geocentric : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each TEST_F, so the datum objects are created and
  // released around every test. The plain HelmertTransform tests work on coefficients alone and do
  // without them.
  void SetUp() override { CreateReferenceDatums(); }
  void TearDown() override { ReleaseDatumObjects(); }
};

TEST_F(Geocentric, BothDirectionsMatchPROJ) {
  const auto table = ReadFixtureTable(ReferencePath("geocentric_krassovsky.csv"));
  ASSERT_TRUE(table.ok);
  TEllipsoid d;
  d.SetFromRow(BuiltInKrassovskyRow(), 1);
  for (const auto& r : table.rows) {
    // The first three columns are latitude, longitude and height, the next three X, Y and Z.
    const TLonLat geo = Geodetic(r[0], r[1], r[2]);
    const T3D xyz{r[3], r[4], r[5]};
    EXPECT_LE(Distance3(d.GeodesiaToCenter(geo), xyz), 0.0001L) << static_cast<double>(r[0]);
    int zone = 0;
    EXPECT_LE(Distance(d.CenterToGeodesia(xyz, zone), geo), 0.0001L) << static_cast<double>(r[0]);
  }
}

TEST_F(Geocentric, EquatorAndPolarAxis) {
  TEllipsoid d;
  d.SetFromRow(BuiltInKrassovskyRow(), 1);
  int zone = 0;
  // With Z = 0 the latitude must be exactly zero, and the height is the distance from the axis
  // less the semi-major axis: 6403124.24 - 6378245 = 24879.24 m.
  const TLonLat eq = d.CenterToGeodesia({4000000, 5000000, 0}, zone);
  EXPECT_EQ(eq.Lat, 0);
  EXPECT_NEAR(eq.H, std::hypot(4000000.0L, 5000000.0L) - d.a(), 1e-8L);
  // One point above the north pole, one about 863 m below the surface at the south pole, and one
  // almost at the Earth's centre, where the height is nearly -b.
  for (Extended z : {6400000.0L, -6356000.0L, 12.5L}) {
    const TLonLat p = d.CenterToGeodesia({0, 0, z}, zone);
    EXPECT_EQ(p.Lat, (z < 0 ? -1 : 1) * kPi / 2) << static_cast<double>(z);
    EXPECT_NEAR(p.H, std::fabs(z) - d.b(), 1e-8L);
    // Longitude is undefined on the axis; the conversion settles on zero.
    EXPECT_EQ(p.Lon, 0);
    // And the way back lands on the axis.
    const T3D xyz = d.GeodesiaToCenter(p);
    EXPECT_NEAR(xyz.Z, z, 1e-8L);
  }
}

TEST_F(Geocentric, ZoneOfTheLongitudeIsReturned) {
  TEllipsoid utm;
  utm.SetFromRow(BuiltInUTMRow(), 2);
  int zone = 0;
  // Zones of 6 degrees counted from 180 W put 27.5 E at 207.5 / 6 = 34.6, inside the 35th.
  utm.CenterToGeodesia(utm.GeodesiaToCenter(Geodetic(48, 27.5L, 0)), zone);
  EXPECT_EQ(zone, 35);
  // The 180th meridian belongs to zone 1 (or 60), not to the zone of Greenwich.
  utm.CenterToGeodesia({-6378137, 0, 0}, zone);
  EXPECT_EQ(zone, 1);
}

TEST_F(Geocentric, BackHelmertMatchesPROJAndDirectHelmertInvertsIt) {
  const auto table = ReadFixtureTable(ReferencePath("helmert_krassovsky_to_wgs84.csv"));
  ASSERT_TRUE(table.ok);
  TEllipsoid d;
  d.SetFromRow(KrassovskyWithHelmert(kFixtureSet), 1);
  ASSERT_TRUE(d.HelmertEnabled());
  for (const auto& r : table.rows) {
    const TLonLat local = Geodetic(r[0], r[1], r[2]);
    const TLonLat wgs = Geodetic(r[3], r[4], r[5]);
    // ApplyBackHelmert goes from the local datum to WGS 84 and ApplyDirectHelmert from WGS 84 to
    // the local datum.
    EXPECT_LE(Distance(d.ApplyBackHelmert(local), wgs), 0.0001L) << static_cast<double>(r[0]);
    // PROJ's forward result taken back by the exact inverse lands on the starting point.
    EXPECT_LE(Distance(d.ApplyDirectHelmert(wgs), local), 0.0001L) << static_cast<double>(r[0]);
  }
}

TEST(HelmertTransform, CoordinateFrameSigns) {
  // A pure rotation about Z of +1 arc-second in the coordinate-frame convention turns the
  // frame, so a point on the X axis gets a negative Y (position vector would give positive).
  THelmertCoeffs hc;
  hc.RZ = ArcSecToRad(1);
  const T3D p = ApplyHelmertTransform({6378137, 0, 0}, HelmertTransformFromCoeffs(hc));
  // One arc-second is 4.848e-6 rad, so Y comes to about -30.92 m.
  EXPECT_NEAR(p.Y, -6378137 * hc.RZ, 1e-9L);
  // X stays exact because the rotation is linearised, with no cosine on the diagonal; a true
  // rotation would shorten X by about 0.07 mm.
  EXPECT_EQ(p.X, 6378137);
}

TEST(HelmertTransform, InverseIsExactNotNegated) {
  const Extended v[7] = {-120.5L, 85.25L, 310, 4.5L, -6.25L, 8, 12.5L};  // several arc-seconds
  const THelmertCoeffs hc = HelmertFromFileUnits(v);
  const T3D p{3500000.25L, 1800000.5L, 5100000.75L};
  const T3D there = ApplyHelmertTransform(p, HelmertTransformFromCoeffs(hc));
  const T3D back = ApplyHelmertTransform(there, InverseHelmertTransform(hc));
  EXPECT_LE(Distance3(back, p), 1e-8L);
  THelmertCoeffs negated{-hc.DX, -hc.DY, -hc.DZ, -hc.RX, -hc.RY, -hc.RZ, -hc.Scale};
  const T3D roughly = ApplyHelmertTransform(there, HelmertTransformFromCoeffs(negated));
  // Negating the coefficients leaves second-order terms: 8 arc-seconds is 3.9e-5 rad, and its
  // square times 6.4e6 m is about 1 cm.
  EXPECT_GT(Distance3(roughly, p), 1e-3L);  // what the exact inverse avoids
}

TEST_F(Geocentric, ZeroSetIsDisabledAndAScaleAloneEnablesIt) {
  TEllipsoid d;
  d.SetFromRow(BuiltInKrassovskyRow(), 1);
  EXPECT_FALSE(d.HelmertEnabled());
  EXPECT_FALSE(d.HelmertPresent());
  const T3D p{3500000, 1800000, 5100000};
  // With no set present both transformations must still be usable, returning the point bit for
  // bit.
  EXPECT_EQ(Distance3(ApplyHelmertTransform(p, d.ToWGS84Helmert()), p), 0);
  EXPECT_EQ(Distance3(ApplyHelmertTransform(p, d.FromWGS84Helmert()), p), 0);
  THelmertCoeffs scaleOnly;
  scaleOnly.Scale = 0.5L;
  d.SetFromRow(KrassovskyWithHelmert(scaleOnly), 1);
  EXPECT_TRUE(d.HelmertEnabled());
  EXPECT_TRUE(d.HelmertPresent());
}

TEST_F(Geocentric, Wgs84RowShiftsAreTheIdentity) {
  TEllipsoid w;
  w.SetFromRow(BuiltInUTMRow(), 2);
  const TLonLat p = Geodetic(-33.25L, 151.5L, 45);
  const TLonLat there = w.ApplyBackHelmert(p);
  EXPECT_NEAR(there.Lon, p.Lon, 1e-15L);  // 6e-9 m on the ground
  EXPECT_NEAR(there.Lat, p.Lat, 1e-15L);
  EXPECT_NEAR(there.H, p.H, 1e-8L);
  const TLonLat back = w.ApplyDirectHelmert(there);
  // The return leg is held less tightly than the outward one: 1e-12 rad is about 6 micrometres on
  // the ground.
  EXPECT_NEAR(back.Lon, p.Lon, 1e-12L);
  EXPECT_NEAR(back.Lat, p.Lat, 1e-12L);
  EXPECT_NEAR(back.H, p.H, 1e-6L);
}

TEST_F(Geocentric, KeepZCarriesTheHeightThrough) {
  TEllipsoidParams r = KrassovskyWithHelmert(kFixtureSet);
  // KZ has to be set before SetFromRow reads the row. Without it this set changes heights by
  // metres, for example from 0 to 19.3859 m at 50 N 27 E.
  r.KZ = true;
  TEllipsoid d;
  d.SetFromRow(r, 1);
  const TLonLat p = Geodetic(50, 30, 100);
  EXPECT_EQ(d.ApplyBackHelmert(p).H, 100);
  EXPECT_EQ(d.ApplyDirectHelmert(p).H, 100);
}

TEST_F(Geocentric, ChangeHelmertCoeffsTakesFileUnitsAndKeepsTheRowsSet) {
  TEllipsoid d;
  d.SetFromRow(KrassovskyWithHelmert(kFixtureSet), 1);
  // Copied before the change, so that the later check compares against the row's original set.
  const THelmertCoeffs rowSet = d.HC();
  ASSERT_TRUE(d.ChangeHelmertCoeffs(UCS2000HelmertCoeffsFileUnits()));
  const T3D p{3500000, 1800000, 5100000};
  // The expected result uses the same set already converted from file units, so a missed or
  // repeated conversion in ChangeHelmertCoeffs would show up here.
  const T3D expected = ApplyHelmertTransform(p, HelmertTransformFromCoeffs(UCS2000HelmertCoeffs()));
  EXPECT_LE(Distance3(ApplyHelmertTransform(p, d.ToWGS84Helmert()), expected), 1e-9L);
  EXPECT_LE(Distance3(ApplyHelmertTransform(expected, d.FromWGS84Helmert()), p), 1e-8L);
  EXPECT_EQ(d.HC().DX, rowSet.DX);
  EXPECT_TRUE(d.HelmertEnabled());
  // A scale of -1 000 000 ppm has no inverse: refused, the transformations stay.
  THelmertCoeffs degenerate;
  // The scale factor becomes 1 - 1000000 * 1e-6 = 0, which would collapse every point onto one.
  degenerate.Scale = -1000000;
  EXPECT_FALSE(d.ChangeHelmertCoeffs(degenerate));
  EXPECT_LE(Distance3(ApplyHelmertTransform(p, d.ToWGS84Helmert()), expected), 1e-9L);
}

}  // namespace
}  // namespace pelorin
