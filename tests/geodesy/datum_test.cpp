// The datum object: setting it to catalogue rows, zone rules, kinds, reference datums.
#include "geodesy/datum.h"
#include "translation/point_translator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"

namespace pelorin {
namespace {

// Checks what a TEllipsoid reports after it is given a row, either a hand-built one through
// SetFromRow or a position in the loaded catalogue through SetCurrent. The catalogue, the
// reference datums, the general datum and the zone numbering are state shared by the tests, so the
// fixture creates the reference datums before each test and afterwards releases the datum objects
// and reloads the catalogue. Tests that need other rows load them first and only then build or
// select datums. Many tests set the same object twice, to show that nothing of the earlier row
// lingers.
class DatumObject : public ::testing::Test {
 protected:
  void SetUp() override { CreateReferenceDatums(); }
  void TearDown() override {
    ReleaseDatumObjects();
    LoadDatumCatalogueFromLines({});  // back to the built-in rows
  }
  // Replaces the catalogue by the rows of the given file lines.
  static void Load(const std::vector<std::string>& lines) { LoadDatumCatalogueFromLines(lines); }
};

TEST_F(DatumObject, SetCurrentDerivesTheEllipsoidConstants) {
  TEllipsoid d;
  d.SetFromRow(BuiltInKrassovskyRow(), 1);
  EXPECT_EQ(d.a(), 6378245.0L);
  EXPECT_EQ(d.inverseF(), 298.3L);
  // The flattening is 1 / inverseF, so b = a - a / 298.3 = 6378245 - 21381.981 = 6356863.019.
  EXPECT_NEAR(d.b(), 6356863.018773047L, 1e-8L);
  EXPECT_NEAR(d.e2(), 0.006693421622965943L, 1e-17L);
  EXPECT_NEAR(d.es2(), d.e2() / (1 - d.e2()), 1e-17L);
  EXPECT_NEAR(d.c(), d.a() * d.a() / d.b(), 1e-8L);
  EXPECT_EQ(d.ZoneSizeD(), 6.0L);  // the built-in rows' zone size 0 reads as 6 deg
  EXPECT_TRUE(d.AddZone());
  EXPECT_TRUE(d.iscs42());
  EXPECT_EQ(d.csType(), 4);
  EXPECT_FALSE(d.IsUTM());
  EXPECT_FALSE(d.HelmertEnabled());
}

TEST_F(DatumObject, AnOutOfRangeRowLeavesTheObjectUnchanged) {
  TEllipsoid d;
  d.SetCurrent(1);
  const Extended a = d.a();
  // Rows count from 1, so 0 and DatumCount() + 1 are the nearest positions outside the range on
  // either side.
  d.SetCurrent(0);
  d.SetCurrent(DatumCount() + 1);
  EXPECT_EQ(d.Current(), 1);
  EXPECT_EQ(d.a(), a);
}

TEST_F(DatumObject, CreateTakesRowTwoOrTheBuiltInWgs84Row) {
  TEllipsoid d;
  EXPECT_EQ(d.Current(), 2);
  EXPECT_EQ(d.Mode(), pmGauss);
  Load({"[Only]", "a=6378245", "f=298.3"});
  TEllipsoid lone;  // no row 2: the object still has an ellipsoid
  // Position 0 marks an ellipsoid that came from no catalogue row; the one row loaded here has a =
  // 6378245, so it was not used in place of row 2.
  EXPECT_EQ(lone.Current(), 0);
  EXPECT_EQ(lone.a(), 6378137.0L);
  EXPECT_TRUE(lone.IsUTM());
}

TEST_F(DatumObject, RowWithoutEllipsoidOrCorrectionIsATransitWgs84Datum) {
  TEllipsoidParams r;
  r.Name = "no ellipsoid";
  r.GeoidName = "egm96_15.gtx";
  TEllipsoid d;
  d.SetFromRow(r, 1);
  EXPECT_TRUE(d.Transit());
  EXPECT_FALSE(d.Disabled());
  EXPECT_EQ(d.a(), 6378137.0L);
  EXPECT_EQ(d.inverseF(), 298.257223563L);
  EXPECT_TRUE(d.IsUTM());
  EXPECT_FALSE(d.GeoidPresent());
  EXPECT_EQ(d.GeoidName(), "egm96_15.gtx");  // the name is kept
  // The tie flag alone turns the same row from transit to disabled: there is a correction to apply
  // but no ellipsoid to apply it on.
  r.TieTrans = true;
  d.SetFromRow(r, 1);
  EXPECT_TRUE(d.Disabled());
  EXPECT_FALSE(d.Transit());
}

TEST_F(DatumObject, HeightShiftOfATieRowDoesNotSurviveTheNextRow) {
  TEllipsoidParams withHeights = BuiltInKrassovskyRow();
  withHeights.TieTrans = true;
  withHeights.TransType = 3;
  withHeights.ShiftZ = 2.5L;
  withHeights.ResInd = 4;
  withHeights.MaxRes = 0.25L;
  // The copy keeps ShiftZ = 2.5, so the zero expected below can only come from TransType 2, which
  // has no height part.
  TEllipsoidParams planeOnly = withHeights;
  planeOnly.TransType = 2;
  TEllipsoid d;
  // One object takes all three rows in turn; with a new object for each row, a value left over
  // from the row before could not show.
  d.SetFromRow(withHeights, 1);
  EXPECT_EQ(d.ShiftZ(), 2.5L);
  EXPECT_EQ(d.ResInd(), 4);
  EXPECT_EQ(d.MaxRes(), 0.25L);
  d.SetFromRow(planeOnly, 1);
  EXPECT_EQ(d.ShiftZ(), 0);
  d.SetFromRow(BuiltInKrassovskyRow(), 1);
  EXPECT_EQ(d.ResInd(), 0);
  EXPECT_EQ(d.MaxRes(), 0);
}

TEST_F(DatumObject, KindComesFromTheNameUnlessTheDatumIsWgs84) {
  struct Case {
    const char* name;
    Extended a, f;
    int csType;
    int numMSK;
  };
  // The names overlap on purpose. "WGS 84 2000" contains 2000 like the first name, yet its
  // ellipsoid decides and gives 1. "MSK-xx 42" has no digits after the dash, so it gets no MSK
  // number and falls through to kind 4, as "Pulkovo 1942" does.
  const Case cases[] = {
      {"USK2000", 6378245, 298.3L, 2, 0},      {"MSK-05", 6378245, 298.3L, 5, 5},
      {"SK-63 zone C", 6378245, 298.3L, 3, 0}, {"Pulkovo 1942", 6378245, 298.3L, 4, 0},
      {"MSK-xx 42", 6378245, 298.3L, 4, 0},    {"WGS 84 2000", 6378137, 298.257223563L, 1, 0},
      {"Other", 6378388, 297, 0, 0},
  };
  for (const auto& c : cases) {
    TEllipsoidParams r;
    r.Name = c.name;
    r.a = c.a;
    r.inverse_f = c.f;
    TEllipsoid d;
    d.SetFromRow(r, 1);
    EXPECT_EQ(d.csType(), c.csType) << c.name;
    EXPECT_EQ(d.numMSK(), c.numMSK) << c.name;
  }
}

TEST_F(DatumObject, ReferenceDatumsComeFromTheBuiltInRows) {
  // Whatever the catalogue holds at positions 1 and 2.
  Load({"[Clarke]", "a=6378206.4", "f=294.9786982", "[Bessel]", "a=6377397.155", "f=299.1528128"});
  // SetUp has already made these datums, so they are made again now that the catalogue holds other
  // ellipsoids; Current() still reports 2 and 1, although those positions now belong to Bessel and
  // Clarke.
  CreateReferenceDatums();
  ASSERT_NE(UTMReference(), nullptr);
  ASSERT_NE(GaussReference(), nullptr);
  EXPECT_EQ(UTMReference()->a(), 6378137.0L);
  EXPECT_TRUE(UTMReference()->IsUTM());
  EXPECT_EQ(UTMReference()->csType(), 1);
  EXPECT_EQ(UTMReference()->Current(), 2);
  EXPECT_EQ(GaussReference()->a(), 6378245.0L);
  EXPECT_FALSE(GaussReference()->IsUTM());
  EXPECT_EQ(GaussReference()->Current(), 1);
  EXPECT_EQ(Datum(1).Name, "Clarke");
}

TEST_F(DatumObject, Wgs84EllipsoidIsRecognisedWhateverTheProjection) {
  // The second row's semi-major axis is only 1 mm longer, which is already enough for it not to
  // count as WGS 84.
  Load({"[Web]", "a=6378137", "f=298.257223563", "projection=EPSG3857", "[Near]", "a=6378137.001", "f=298.257223563"});
  TEllipsoid d;
  d.SetCurrent(1);
  EXPECT_TRUE(d.IsUTM());
  d.SetCurrent(2);
  EXPECT_FALSE(d.IsUTM());
}

TEST_F(DatumObject, ZoneRules) {
  TEllipsoid gk, utm;
  gk.SetFromRow(BuiltInKrassovskyRow(), 1);
  utm.SetFromRow(BuiltInUTMRow(), 2);
  // Gauss zones count eastward from Greenwich: 30.5 / 6 = 5.08 gives zone 6, and -0.5 is taken as
  // 359.5, which gives zone 60.
  EXPECT_EQ(gk.ZoneFromDegreesPM180(30.5L), 6);
  EXPECT_EQ(gk.ZoneFromDegreesPM180(-0.5L), 60);
  // UTM zones count from 180 degrees west: (30.5 + 180) / 6 = 35.08 gives zone 36. Zone 35 is
  // centred on 35 * 6 - 183 = 27.
  EXPECT_EQ(utm.ZoneFromDegreesPM180(30.5L), 36);
  EXPECT_EQ(utm.ZoneFromDegreesPM180(27), 35);
  EXPECT_EQ(utm.ZoneFromRadiansPMPi(DegToRad(-179.5L)), 1);
  EXPECT_EQ(utm.ZoneFromRadiansPMPi(DegToRad(179.5L)), 60);
  EXPECT_EQ(utm.CentralMeridianOfZone(35), 27);
}

TEST_F(DatumObject, ZoneFromGaussPointReadsTheEastingsMillions) {
  TEllipsoidParams r = BuiltInKrassovskyRow();
  TEllipsoid d;
  r.AZ = false;
  d.SetFromRow(r, 1);
  EXPECT_EQ(d.ZoneFromGaussPoint({0, 621222, 0}, 7), 7);
  r.AZ = true;
  d.SetFromRow(r, 1);
  // The zone is the whole number of millions in the easting, whatever its sign: 5621222 gives 5,
  // while 621222 gives 0, which is no zone, so the caller's 7 is used.
  EXPECT_EQ(d.ZoneFromGaussPoint({0, 5621222, 0}, 7), 5);
  EXPECT_EQ(d.ZoneFromGaussPoint({0, -5621222, 0}, 7), 5);
  EXPECT_EQ(d.ZoneFromGaussPoint({0, 621222, 0}, 7), 7) << "an easting without millions: the zone given";
  r.AZ = false;
  d.SetFromRow(r, 1);
  EXPECT_EQ(d.ZoneFromGaussPoint({0, 5621222, 0}, 7), 7) << "millions on a row without zones are no zone";
}

TEST_F(DatumObject, CentralMeridianRowFixesItsZone) {
  Load({"[Local]", "a=6378245", "f=298.3", "ZoneSize=3", "CentralMeridian=24"});
  TEllipsoid d;
  d.SetCurrent(1);
  EXPECT_TRUE(d.FixZone());
  // The fixed zone is numbered from the row's own meridian, not from Greenwich, where 3-degree
  // zones would make longitude 24 zone 9.
  EXPECT_EQ(d.FixedZone(), 1);
  EXPECT_EQ(d.CentralMeridianOfZone(d.FixedZone()), 24);
  // A zone asked for gives way to the zone the row fixes.
  EXPECT_EQ(d.ZoneForPoint(DegToRad(40.0L), 7), 1);
  EXPECT_EQ(d.ZoneFromGaussPoint({0, 621222, 0}, 7), 1);
  TGeoPointParams side;
  side.SetDatumNumber(1);
  // The side accepts the call but keeps the fixed zone, so callers must read CurrentZone() back
  // rather than assume that their value was taken.
  side.SetCurrentZone(7);
  EXPECT_EQ(side.CurrentZone(), 1);
  EXPECT_EQ(side.CentralMeridian(), 24);
}

TEST_F(DatumObject, ReselectingKeepsAZoneTheRowDoesNotFix) {
  TGeoPointParams side;
  side.SetDatumNumber(1);
  side.SetCurrentZone(9);
  side.SetDatumNumber(2);
  EXPECT_EQ(side.CurrentZone(), 9);
  EXPECT_FALSE(side.Datum->FixZone());
}

TEST_F(DatumObject, LatitudeOfOriginMovesTheFalseNorthing) {
  TEllipsoidParams r = BuiltInKrassovskyRow();
  r.PP = 49;
  r.FN = 0;
  TEllipsoid d;
  d.SetFromRow(r, 1);
  TEllipsoid plain;
  plain.SetFromRow(BuiltInKrassovskyRow(), 1);
  // Longitude 3 is the central meridian of zone 1, where the Gauss northing is the meridian arc
  // from the equator to latitude 49. That makes the plain datum an independent measure of
  // DistToPP().
  const Extended arc = plain.GeodesiaToGauss({DegToRad(3.0L), DegToRad(49.0L), 0}, 1).North;
  EXPECT_NEAR(d.DistToPP(), arc, 1e-6L);
  EXPECT_NEAR(d.FalseNorthing(), -arc, 1e-6L);
  EXPECT_NEAR(d.GeodesiaToGauss({DegToRad(3.0L), DegToRad(49.0L), 0}, 1).North, 0, 1e-6L);
  // Setting the row again, and projecting into another zone, keep the origin on its parallel.
  d.SetFromRow(r, 1);
  // The arc must be taken from the row's own false northing each time; subtracting it from the
  // value already in the object would give -2 * arc here.
  EXPECT_NEAR(d.FalseNorthing(), -arc, 1e-6L);
  // Longitude 33 is the central meridian of zone 6 (6 * 6 - 3), so the northing is again the bare
  // arc and must cancel to 0.
  EXPECT_NEAR(d.GeodesiaToGauss({DegToRad(33.0L), DegToRad(49.0L), 0}, 6).North, 0, 1e-6L);
}

TEST_F(DatumObject, StereographicAspectFromTheLatitudeOfOrigin) {
  // The poles and the equator have aspects of their own and other latitudes share 4. The value
  // 0.000001 shows that a latitude this close to the equator is not rounded to it.
  const std::pair<Extended, int> cases[] = {{90, 1}, {-90, 2}, {0, 3}, {0.000001L, 4}, {52, 4}};
  for (const auto& [pp, aspect] : cases) {
    TEllipsoidParams r = BuiltInUTMRow();
    r.projection = prStereographicEllipsoid;
    r.PP = pp;
    TEllipsoid d;
    d.SetFromRow(r, 2);
    EXPECT_EQ(d.varSGPES(), aspect) << static_cast<double>(pp);
  }
}

// A zone width the catalogue should not hold goes through every zone rule without an integer
// overflow, in the datum object and in the angle processor; the zone count is capped at one million
// (a width beyond a whole turn has none), and the zones found lie in 1 … n, the zone index wrapped as
// often as it takes (with no zone at all, everything is zone 1).
TEST_F(DatumObject, AbsurdZoneWidthsDoNotOverflow) {
  struct Case {
    Extended size;
    int count;
    std::vector<Extended> longitudes;  // whose zones must lie in 1 … max(count, 1)
  };
  // The count is the whole number of widths in 360 degrees: 360 / 7 = 51.4 gives 51. Longitude
  // 359.5 would then fall in zone 52 by plain division (51.36, plus 1), so it has to wrap to stay
  // within the count.
  const Case cases[] = {{1e-300L, 1000000, {27, 359.5L, -0.5L}},
                        {1e300L, 0, {27, 359.5L, -0.5L}},
                        {0.001L, 360000, {27, 359.5L, -0.5L}},
                        {7, 51, {27, 359.5L, -0.5L}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.size));
    TEllipsoidParams r = BuiltInKrassovskyRow();
    r.ZoneSizeD = c.size;
    r.CurZone = 3;
    TEllipsoid d;
    d.SetFromRow(r, 1);
    EXPECT_EQ(d.ZoneCount(), c.count);
    const int n = std::max(c.count, 1);
    // The angle processor below is never handed the datum; it takes its zone width from this
    // shared numbering, so publishing has to come before its zones are read.
    d.PublishZoneNumberingTo(&GeneralZoneNumbering());
    TAngleProcessor angles;
    for (Extended longitude : {27.0L, 359.5L, -0.5L}) {
      angles.SetDegrees(longitude);
      // All three conversions run before the list is consulted, so each longitude exercises the
      // arithmetic even where its zone is not checked against the range.
      const int zones[] = {d.ZoneFromDegreesPM180(longitude), d.ZoneFromRadiansPMPi(DegToRad(longitude)),
                           angles.Zone()};
      if (std::find(c.longitudes.begin(), c.longitudes.end(), longitude) == c.longitudes.end()) continue;
      for (int zone : zones) {
        EXPECT_GE(zone, 1) << static_cast<double>(longitude);
        EXPECT_LE(zone, n) << static_cast<double>(longitude);
      }
    }
    // 1e300 / 1000000 = 1e294 cannot be held in an int, whereas 2000000000 still fits in 32 bits.
    EXPECT_EQ(d.ZoneFromGaussPoint({0, 1e300L, 0}, 0), 2000000000) << "the easting's zone is clamped";
    // Zone 0 lies outside 1 … n. Only the height is compared, because the aim is that both
    // projections get through with such a width, not where the point lands.
    EXPECT_EQ(d.GeodesiaToGauss({DegToRad(27.0L), DegToRad(50.0L), 0}, 0).H, 0);
    EXPECT_EQ(d.GaussToGeodesia({5540944, 5500000, 0}, 0).H, 0);
    d.PublishZoneNumberingTo(nullptr);
  }
  // The numbering outlives this test's datums, so the defaults are put back before another test
  // reads a zone from it.
  GeneralZoneNumbering() = TZoneNumbering{};
}

TEST_F(DatumObject, GeneralDatumPublishesItsZoneNumbering) {
  Load({"[Gauss 6]", "a=6378245", "f=298.3", "[Local 3]", "a=6378245", "f=298.3", "ZoneSize=3", "PrimeMeridian=22"});
  CreateGeneralDatum();
  ASSERT_NE(GeneralDatum(), nullptr);
  ASSERT_NE(GeneralAngleProcessor(), nullptr);
  // The general datum starts on row 2, the one with a prime meridian of 22 and 3-degree zones.
  EXPECT_EQ(GeneralZoneNumbering().PrimeMeridian, 22);
  EXPECT_EQ(GeneralZoneNumbering().ZoneSizeD, 3);
  GeneralAngleProcessor()->SetDegrees(23.9L);
  // 23.9 - 22 = 1.9 lies within the first 3 degrees, hence zone 1. After the switch to row 1 the
  // same angle gives 23.9 / 6 = 3.98, hence zone 4.
  EXPECT_EQ(GeneralAngleProcessor()->Zone(), 1);
  GeneralDatum()->SetCurrent(1);  // re-selecting the general datum moves the numbering with it
  GeneralAngleProcessor()->SetDegrees(23.9L);
  EXPECT_EQ(GeneralAngleProcessor()->Zone(), 4);
  // TearDown releases the objects once more, so a second release with nothing left must be
  // harmless.
  ReleaseDatumObjects();
  EXPECT_EQ(GeneralZoneNumbering().ZoneSizeD, 6);
  EXPECT_EQ(GeneralDatum(), nullptr);
}

TEST_F(DatumObject, ModeAcceptsOnlyItsTwoValues) {
  TEllipsoid d;
  // A new object starts in pmGauss, so moving it to pmUTM first tells a rejected value from a
  // reset to the default.
  d.SetMode(pmUTM);
  EXPECT_EQ(d.Mode(), pmUTM);
  d.SetMode(static_cast<TProectionMode>(7));
  EXPECT_EQ(d.Mode(), pmUTM);
}

// The range is open at -pi and closed at pi, so each direction has one value: -pi becomes pi,
// while pi stays. Angles several turns away come back too, as -725 + 2 * 360 = -5. Values already
// in range must return bit for bit, hence the exact comparisons.
TEST(WrapLongitude, BringsAnglesIntoTheHalfOpenTurn) {
  EXPECT_EQ(WrapLongitude(1.25L), 1.25L);
  EXPECT_EQ(WrapLongitude(kPi), kPi);
  EXPECT_NEAR(WrapLongitude(-kPi), kPi, 1e-18L);
  EXPECT_NEAR(WrapLongitude(DegToRad(190.0L)), DegToRad(-170.0L), 1e-17L);
  EXPECT_NEAR(WrapLongitude(DegToRad(-725.0L)), DegToRad(-5.0L), 1e-16L);
}

}  // namespace
}  // namespace pelorin
