// Projections against independent references: GeographicLib's exact transverse Mercator and
// PROJ's closed-form projections (fixtures made by tests/reference/make_projection_fixtures.sh).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "geodesy/datum.h"
#include "tests/common/fixture_table.h"

namespace pelorin {
namespace {

using testing::ReadFixtureTable;
using testing::ReferencePath;

// Runs the points of each fixture table through the forward and inverse projection of a matching
// catalogue row and measures how far the results lie from the table's coordinates. Builder
// functions fill the rows, a case list pairs them with files and tolerances, and one parameterized
// test loads a row into its own TEllipsoid and walks the table. That object remembers a current
// zone between calls, so the test sets it wherever the zone is not fixed. Grid differences are
// scaled to metres and angular ones become ground distance, so one tolerance serves both
// directions.
constexpr Extended kEarthRadius = 6378137.0L;

TEllipsoidParams Row(Extended a, Extended inverseF, int32_t projection) {
  TEllipsoidParams r;
  r.Name = "reference";
  r.a = a;
  r.inverse_f = inverseF;
  r.projection = projection;
  r.AZ = false;
  r.FE = 0;
  return r;
}

TEllipsoidParams TransverseMercator(Extended a, Extended inverseF, Extended k0, Extended fe, Extended fn, Extended pm,
                                    Extended zoneSize, bool addZone, int fixedZone) {
  TEllipsoidParams r = Row(a, inverseF, prTransverseMercator);
  r.Scale = k0;
  r.FE = fe;
  r.FN = fn;
  r.PM = pm;
  r.ZoneSizeD = zoneSize;
  r.AZ = addZone;
  r.CurZone = fixedZone;
  return r;
}

// fe and fn are in the grid's own unit and uC is the number of metres in that unit, so the 2000000
// of the feet case means feet and must not be converted first.
TEllipsoidParams Lambert(Extended a, Extended inverseF, int32_t projection, Extended sp1, Extended sp2, Extended pp,
                         Extended cm, Extended fe, Extended fn, Extended uC) {
  TEllipsoidParams r = Row(a, inverseF, projection);
  r.SP1 = sp1;
  r.SP2 = sp2;
  r.PP = pp;
  r.CM = cm;
  r.FE = fe;
  r.FN = fn;
  r.uC = uC;
  return r;
}

TEllipsoidParams Stereographic(Extended a, Extended inverseF, int32_t projection, Extended pp, Extended cm, Extended k0,
                               Extended fe, Extended fn) {
  TEllipsoidParams r = Row(a, inverseF, projection);
  r.PP = pp;
  r.CM = cm;
  r.Scale = k0;
  r.FE = fe;
  r.FN = fn;
  return r;
}

struct TReferenceCase {
  const char* file;
  TEllipsoidParams row;
  Extended tolerance;           // metres, forward against the reference and inverse on the ground
  Extended roundTripTolerance;  // metres
  bool zoneFromColumn;          // transverse Mercator: the zone column is the zone asked for
};

// Test names and failure messages show the fixture, not the row's bytes.
void PrintTo(const TReferenceCase& c, std::ostream* os) { *os << c.file; }

const Extended kWgs84F = 298.257223563L, kGrs80F = 298.257222101L;
const Extended kBesselA = 6377397.155L, kBesselF = 299.1528128L;
constexpr Extended kTmTolerance = 0.00001L;  // metres

std::vector<TReferenceCase> Cases() {
  return {
      // Transverse Mercator: within 0.01 mm of the exact projection up to 35 deg from the central
      // meridian and |B| <= 84 deg (the classical series held 0.5 mm to 3.5 deg).
      {"tm_krassovsky_6deg.csv", TransverseMercator(6378245, 298.3L, 1, 500000, 0, 0, 6, true, 0), kTmTolerance,
       kTmTolerance, true},
      {"tm_krassovsky_3deg_fixed.csv", TransverseMercator(6378245, 298.3L, 1, 300000, 0, 22.5L, 3, false, 1),
       kTmTolerance, kTmTolerance, true},
      {"tm_utm_north.csv", TransverseMercator(6378137, kWgs84F, 0.9996L, 500000, 0, -180, 6, false, 0), kTmTolerance,
       kTmTolerance, true},
      {"tm_utm_south.csv", TransverseMercator(6378137, kWgs84F, 0.9996L, 500000, 10000000, -180, 6, false, 0),
       kTmTolerance, kTmTolerance, true},
      {"tm_exact_krassovsky.csv", TransverseMercator(6378245, 298.3L, 1, 500000, 0, 0, 6, false, 0), kTmTolerance,
       kTmTolerance, true},
      {"tm_exact_wgs84.csv", TransverseMercator(6378137, kWgs84F, 0.9996L, 500000, 0, -180, 6, false, 0), kTmTolerance,
       kTmTolerance, true},
      {"tm_exact_grs80.csv", TransverseMercator(6378137, kGrs80F, 0.9996L, 500000, 10000000, -180, 6, false, 0),
       kTmTolerance, kTmTolerance, true},
      {"tm_exact_bessel.csv", TransverseMercator(kBesselA, kBesselF, 1, 3500000, 0, 1.5L, 3, false, 0), kTmTolerance,
       kTmTolerance, true},
      // Closed forms: within 0.1 mm of PROJ.
      {"web_mercator.csv", Row(kEarthRadius, kWgs84F, prWebMercator), 0.0001L, 0.0001L, false},
      {"lcc_metres.csv", Lambert(6378137, kGrs80F, prLambertEllipsoid, 49, 44, 46.5L, 3, 700000, 6600000, 1), 0.0001L,
       0.0001L, false},
      {"lcc_feet.csv",
       Lambert(6378137, kGrs80F, prLambertEllipsoid, 33.883333333333L, 32.783333333333L, 32.166666666667L, -116.25L,
               2000000, 500000, 0.3048L),
       0.0001L, 0.0001L, false},
      {"lcc_tangent.csv", Lambert(6378137, kGrs80F, prLambertEllipsoid, 45, 45, 45, 10, 500000, 0, 1), 0.0001L, 0.0001L,
       false},
      {"lcc_sphere.csv", Lambert(kEarthRadius, kWgs84F, prLambertSphere, 60, 30, 40, -96, 1000000, 200000, 1), 0.0001L,
       0.0001L, false},
      {"stere_north_ellipsoid.csv",
       Stereographic(6378137, kWgs84F, prStereographicEllipsoid, 90, 0, 0.994L, 2000000, 2000000), 0.0001L, 0.0001L,
       false},
      {"stere_south_ellipsoid.csv",
       Stereographic(6378137, kWgs84F, prStereographicEllipsoid, -90, 20, 0.994L, 2000000, 2000000), 0.0001L, 0.0001L,
       false},
      {"stere_equatorial_ellipsoid.csv", Stereographic(6378137, kWgs84F, prStereographicEllipsoid, 0, 30, 1, 500000, 0),
       0.0001L, 0.0001L, false},
      {"stere_oblique_ellipsoid.csv",
       Stereographic(kBesselA, kBesselF, prStereographicEllipsoid, 52.156160556L, 5.387638889L, 0.9999079L, 155000,
                     463000),
       0.0001L, 0.0001L, false},
      {"stere_north_sphere.csv", Stereographic(kEarthRadius, kWgs84F, prStereographicSphere, 90, -45, 1, 0, 0), 0.0001L,
       0.0001L, false},
      {"stere_south_sphere.csv", Stereographic(kEarthRadius, kWgs84F, prStereographicSphere, -90, 0, 0.97L, 1000, 2000),
       0.0001L, 0.0001L, false},
      {"stere_equatorial_sphere.csv", Stereographic(kEarthRadius, kWgs84F, prStereographicSphere, 0, 30, 1, 500000, 0),
       0.0001L, 0.0001L, false},
      {"stere_oblique_sphere.csv",
       Stereographic(kBesselA, kBesselF, prStereographicSphere, 52.156160556L, 5.387638889L, 0.9999079L, 155000,
                     463000),
       0.0001L, 0.0001L, false},
      // EPSG's oblique stereographic through the conformal sphere, 200 points over each system's
      // area of use (make_registry_projection_fixtures.sh, cs2cs on the system's own datum):
      // within 0.1 mm of PROJ both ways.
      {"epsg_28992_rd_new.csv",
       Stereographic(kBesselA, kBesselF, prObliqueStereographic, 52.15616055555555L, 5.3876388888888895L, 0.9999079L,
                     155000, 463000),
       0.0001L, 0.0001L, false},
      {"epsg_31700_stereo70.csv",
       Stereographic(6378245, 298.3L, prObliqueStereographic, 46, 25, 0.99975L, 500000, 500000), 0.0001L, 0.0001L,
       false},
      // Lambert azimuthal equal area, 200 points over each system's area of use (the same script):
      // within 0.1 mm of PROJ both ways.
      {"epsg_3035_laea_europe.csv",
       Stereographic(6378137, kGrs80F, prLambertAzimuthalEqualArea, 52, 10, 1, 4321000, 3210000), 0.0001L, 0.0001L,
       false},
      // Albers equal-area conic, 200 points over each system's area of use (the same script): within
      // 0.1 mm of PROJ both ways.
      {"epsg_3338_alaska_albers.csv", Lambert(6378137, kGrs80F, prAlbersEqualArea, 55, 65, 50, -154, 0, 0, 1), 0.0001L,
       0.0001L, false},
      {"epsg_3577_australian_albers.csv", Lambert(6378137, kGrs80F, prAlbersEqualArea, -18, -36, 0, 132, 0, 0, 1),
       0.0001L, 0.0001L, false},
      // Transverse Mercator south-orientated, 200 points over each system's area of use (the same
      // script), westing in the easting column: within 0.1 mm of PROJ both ways.
      {"epsg_2053_lo29.csv", Stereographic(6378137, kWgs84F, prTransverseMercatorSouth, 0, 29, 1, 0, 0), 0.0001L,
       0.0001L, false},
      {"epsg_22289_cape_lo29.csv", Stereographic(6378249.145L, 293.4663077L, prTransverseMercatorSouth, 0, 29, 1, 0, 0),
       0.0001L, 0.0001L, false},
      {"laea_north_polar.csv", Stereographic(6378137, kWgs84F, prLambertAzimuthalEqualArea, 90, -40, 1, 0, 0), 0.0001L,
       0.0001L, false},
      {"laea_south_polar.csv", Stereographic(6378137, kWgs84F, prLambertAzimuthalEqualArea, -90, 20, 1, 1000, 2000),
       0.0001L, 0.0001L, false},
      {"epsg_9947_laea_iceland.csv",
       Stereographic(6378137, kGrs80F, prLambertAzimuthalEqualArea, 65, -19, 1, 1700000, 1300000), 0.0001L, 0.0001L,
       false},
  };
}

// Ground distance between two geodetic points (radians) for small differences; longitudes are
// compared modulo a whole turn.
Extended GroundDistance(const TLonLat& p, const TLonLat& q) {
  const Extended dB = p.Lat - q.Lat;
  // Without the wrap, 179.9999 and -179.9999 degrees would count as almost a whole turn apart
  // instead of 0.0002 degrees.
  const Extended dL = WrapLongitude(p.Lon - q.Lon);
  // Meridians converge, so 1e-9 rad of longitude is 6.4 mm at the equator but 3.2 mm at 60
  // degrees, and almost nothing beside a pole.
  return kEarthRadius * std::hypot(dB, dL * std::cos(q.Lat));
}

class ProjectionReference : public ::testing::TestWithParam<TReferenceCase> {
 protected:
  void SetUp() override { CreateReferenceDatums(); }
  void TearDown() override { ReleaseDatumObjects(); }
};

TEST_P(ProjectionReference, ForwardInverseAndRoundTripMatchTheReference) {
  const TReferenceCase& c = GetParam();
  const auto table = ReadFixtureTable(ReferencePath(c.file));
  ASSERT_TRUE(table.ok) << c.file;
  TEllipsoid datum;
  datum.SetFromRow(c.row, 1);
  const Extended unit = c.row.projection == prLambertEllipsoid ? c.row.uC : 1.0L;
  const int zoneCol = table.Column("zone"), latCol = table.Column("lat"), lonCol = table.Column("lon");
  const int northCol = table.Column("northing"), eastCol = table.Column("easting");
  Extended worstForward = 0, worstInverse = 0, worstRoundTrip = 0;
  for (const auto& r : table.rows) {
    const int zone = c.zoneFromColumn ? static_cast<int>(r[zoneCol]) : 0;
    const TLonLat geodetic{DegToRad(r[lonCol]), DegToRad(r[latCol]), 0};
    const TNorthEast grid{r[northCol], r[eastCol], 0};
    const TNorthEast forward = datum.GeodesiaToGauss(geodetic, zone);
    const Extended forwardError = unit * std::hypot(forward.North - grid.North, forward.East - grid.East);
    // The inverse takes its zone from the easting or, without a zone there, the zone it is given.
    const TLonLat inverse = datum.GaussToGeodesia(grid, c.zoneFromColumn ? zone : 0);
    const Extended inverseError = GroundDistance(inverse, geodetic);
    const TNorthEast back = datum.GeodesiaToGauss(inverse, zone);
    const Extended roundTripError = unit * std::hypot(back.North - grid.North, back.East - grid.East);
    EXPECT_LE(forwardError, c.tolerance) << c.file << " lat " << static_cast<double>(r[latCol]) << " lon "
                                         << static_cast<double>(r[lonCol]);
    EXPECT_LE(inverseError, c.tolerance) << c.file << " lat " << static_cast<double>(r[latCol]) << " lon "
                                         << static_cast<double>(r[lonCol]);
    EXPECT_LE(roundTripError, c.roundTripTolerance) << c.file << " lat " << static_cast<double>(r[latCol]);
    worstForward = std::max(worstForward, forwardError);
    worstInverse = std::max(worstInverse, inverseError);
    worstRoundTrip = std::max(worstRoundTrip, roundTripError);
  }
  RecordProperty("worst_forward_m", std::to_string(static_cast<double>(worstForward)));
  RecordProperty("worst_inverse_m", std::to_string(static_cast<double>(worstInverse)));
  RecordProperty("worst_round_trip_m", std::to_string(static_cast<double>(worstRoundTrip)));
}

// Test names may not contain a dot, so lcc_feet.csv becomes lcc_feet. They must also be unique, so
// two cases cannot share a file.
std::string CaseName(const ::testing::TestParamInfo<TReferenceCase>& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find('.'));
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ProjectionReference, ::testing::ValuesIn(Cases()), CaseName);

// A thousand inverse and forward round trips from the exact projection's grid point come back
// within 0.1 mm, on the central meridian and 4, 10 and 30 deg from it, on all four ellipsoids (the
// classical series drifted 0.1 mm every trip on the central meridian).
TEST(TransverseMercatorRoundTrips, AThousandTripsCloseWithinATenthOfAMillimetre) {
  CreateReferenceDatums();
  constexpr int kTrips = 1000;
  int checked = 0;
  for (const TReferenceCase& c : Cases()) {
    if (std::string(c.file).rfind("tm_exact_", 0) != 0) continue;
    const auto table = ReadFixtureTable(ReferencePath(c.file));
    ASSERT_TRUE(table.ok) << c.file;
    TEllipsoid datum;
    datum.SetFromRow(c.row, 1);
    const Extended cm = c.row.PM + (table.rows.front()[table.Column("zone")] - 0.5L) * c.row.ZoneSizeD;
    Extended worst = 0;
    for (const auto& r : table.rows) {
      const Extended offset = std::fabs(r[table.Column("lon")] - cm);
      if (!(offset < 1e-9L || std::fabs(offset - 4) < 1e-9L || std::fabs(offset - 10) < 1e-9L ||
            std::fabs(offset - 30) < 1e-9L))
        continue;
      const int zone = static_cast<int>(r[table.Column("zone")]);
      const TNorthEast start{r[table.Column("northing")], r[table.Column("easting")], 0};
      TNorthEast p = start;
      for (int trip = 0; trip < kTrips; ++trip) p = datum.GeodesiaToGauss(datum.GaussToGeodesia(p, zone), zone);
      worst = std::max(worst, std::hypot(p.North - start.North, p.East - start.East));
      ++checked;
    }
    EXPECT_LE(worst, 0.0001L) << c.file;
    RecordProperty(std::string(c.file) + "_worst_drift_nm", std::to_string(static_cast<double>(worst * 1e9L)));
  }
  EXPECT_EQ(checked, 4 * 15 * 4);  // four ellipsoids, fifteen latitudes, four distances
  ReleaseDatumObjects();
}

}  // namespace
}  // namespace pelorin
