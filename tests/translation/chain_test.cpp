// The conversion chain against PROJ (fixtures from tests/reference/make_chain.sh) and its rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <vector>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "grids/shared_tables.h"
#include "support/number_format.h"
#include "support/paths.h"
#include "tests/common/fixture_table.h"
#include "tests/common/model_catalogue.h"
#include "tests/common/temp_dir.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {
namespace {

const std::string kShippedCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
constexpr int kSk42Gk6 = 1, kUtm = 2, kWgs84 = 7;

// Rows for the pipelines that the shipped catalogue does not hold: geoid and shift grids on either
// side, a grid applied the other way round, and an explicit affine correction with two rotations
// and two scales (the values of tests/reference/make_chain.sh).
const std::vector<std::string> kModelCatalogue = testing::ModelCatalogueRows({"[ETRS89 reverse BETA2007]",
                                                                              "a=6378137",
                                                                              "f=298.257222101",
                                                                              "GridName=BETA2007.gsb",
                                                                              "GridReverse=1",
                                                                              "[GK 6]",
                                                                              "a=6378245",
                                                                              "f=298.3",
                                                                              "[GK 6 affine]",
                                                                              "a=6378245",
                                                                              "f=298.3",
                                                                              "AddZone=0",
                                                                              "CurrentZone=5",
                                                                              "AffRotationX=0.002",
                                                                              "AffRotationY=-0.0015",
                                                                              "AffScaleX=1.00002",
                                                                              "AffScaleY=0.99997",
                                                                              "AffTransN=-120.5",
                                                                              "AffTransE=35.25",
                                                                              "AffTransH=2.5"});

// One side of a conversion; lengths in metres.
struct TSide {
  const char* datum;  // row name
  uint8_t type;
  uint8_t angle = afDegrees;
  uint8_t order = coNorthEast;
  uint8_t height = htEllipsoidal;
  int zone = 0;  // zero leaves the zone to the chain
};

enum TOutput { outX, outY, outZ, outEllipsH, outOrthoH };

// A fixture column against one number of the destination side.
struct TExpected {
  const char* column;
  TOutput output;
  Extended tolerance;
};

struct TChainCase {
  const char* name;
  bool shipped;  // the shipped catalogue; else kModelCatalogue with the EGM96 and BETA2007 files
  TSide source, dest;
  const char* fixture;
  std::vector<const char*> input;  // columns of the source line in order (angles expanded for DMS)
  std::vector<TExpected> expected;
};

void PrintTo(const TChainCase& c, std::ostream* os) { *os << c.name; }

const Extended kMm = 0.001L, kTenthMm = 0.0001L, kMmInDegrees = 1e-8L;

std::vector<TChainCase> ChainCases() {
  const TSide sk42Grid{"SK-42 Gauss-Kruger 6", ctGrid},
      sk42GridEN{"SK-42 Gauss-Kruger 6", ctGrid, afDegrees, coEastNorth};
  const TSide wgs84Geo{"WGS 84", ctGeographic}, gk{"GK 6", ctGrid, afDegrees, coEastNorth};
  const TSide utm32{"UTM", ctGrid, afDegrees, coEastNorth, htEllipsoidal, 32};
  const std::vector<TExpected> toUtm32 = {{"utm_easting", outX, kMm}, {"utm_northing", outY, kMm}};
  const std::vector<TExpected> toDhdn = {
      {"lat_dhdn", outX, kMmInDegrees}, {"lon_dhdn", outY, kMmInDegrees}, {"h_dhdn", outZ, 1e-9L}};
  const std::vector<TExpected> toAffine = {
      {"aff_easting", outX, kMm}, {"aff_northing", outY, kMm}, {"aff_h", outZ, kMm}};
  const std::vector<TExpected> toGk = {{"gk_easting", outX, kMm}, {"gk_northing", outY, kMm}, {"h", outZ, kMm}};
  return {
      {"GaussKrugerWithHelmertToUtm",
       true,
       sk42Grid,
       {"UTM (WGS 84)", ctGrid, afDegrees, coNorthEast, htEllipsoidal, 35},
       "chain_gk5_to_utm35.csv",
       {"gk_northing", "gk_easting", "h"},
       {{"utm_northing", outX, kMm}, {"utm_easting", outY, kMm}, {"h_wgs84", outZ, kMm}}},
      {"GeographicDmsToGeocentric",
       true,
       {"SK-42 Gauss-Kruger 6", ctGeographic, afDMS},
       {"WGS 84", ctGeocentric},
       "chain_sk42_geo_to_ecef.csv",
       {"lat", "lon", "h"},
       {{"X", outX, kMm}, {"Y", outY, kMm}, {"Z", outZ, kMm}}},
      {"UtmToGeographicThroughTheInverseHelmert",
       true,
       {"UTM (WGS 84)", ctGrid, afDegrees, coEastNorth, htEllipsoidal, 35},
       {"SK-42 Gauss-Kruger 6", ctGeographic},
       "chain_utm35_to_sk42_geo.csv",
       {"utm_easting", "utm_northing", "h"},
       {{"lat", outX, kMmInDegrees}, {"lon", outY, kMmInDegrees}, {"h_sk42", outZ, kMm}}},
      {"GaussKrugerToGeocentric",
       true,
       sk42GridEN,
       {"WGS 84", ctGeocentric},
       "chain_gk5_to_ecef.csv",
       {"gk_easting", "gk_northing", "h"},
       {{"X", outX, kMm}, {"Y", outY, kMm}, {"Z", outZ, kMm}}},
      // Both sides interpolate the same centimetre geoid grid bilinearly: 0.1 mm in height.
      {"SourceOrthometricHeightsThroughEgm96",
       false,
       {"WGS 84 EGM96", ctGeographic, afDegrees, coNorthEast, htOrthometric},
       {"UTM", ctGrid, afDegrees, coEastNorth, htEllipsoidal, 35},
       "chain_egm96_to_utm35.csv",
       {"lat", "lon", "H_orthometric"},
       {{"utm_easting", outX, kMm},
        {"utm_northing", outY, kMm},
        {"h_ellipsoidal", outZ, kTenthMm},
        {"h_ellipsoidal", outEllipsH, kTenthMm}}},
      {"DestinationOrthometricHeightsThroughEgm96",
       false,
       {"UTM", ctGrid, afDegrees, coEastNorth, htEllipsoidal, 35},
       {"WGS 84 EGM96", ctGeographic, afDegrees, coNorthEast, htOrthometric},
       "chain_utm35_to_egm96.csv",
       {"utm_easting", "utm_northing", "h_ellipsoidal"},
       {{"lat", outX, kMmInDegrees},
        {"lon", outY, kMmInDegrees},
        {"H_orthometric", outZ, kTenthMm},
        {"H_orthometric", outOrthoH, kTenthMm}}},
      {"SourceNtv2Grid",
       false,
       {"DHDN BETA2007", ctGeographic},
       utm32,
       "chain_beta2007_to_utm32.csv",
       {"lat", "lon", "h"},
       toUtm32},
      // A reversed grid on the destination applies the grid forward.
      {"ReversedDestinationNtv2Grid",
       false,
       wgs84Geo,
       {"UTM reverse BETA2007", ctGrid, afDegrees, coEastNorth, htEllipsoidal, 32},
       "chain_beta2007_to_utm32.csv",
       {"lat", "lon", "h"},
       toUtm32},
      {"DestinationNtv2Grid",
       false,
       wgs84Geo,
       {"DHDN BETA2007", ctGeographic},
       "chain_etrs89_to_dhdn_beta2007.csv",
       {"lat", "lon", "h"},
       toDhdn},
      // A reversed grid on the source applies the grid backward.
      {"ReversedSourceNtv2Grid",
       false,
       {"ETRS89 reverse BETA2007", ctGeographic},
       wgs84Geo,
       "chain_etrs89_to_dhdn_beta2007.csv",
       {"lat", "lon", "h"},
       toDhdn},
      {"DestinationAffineCorrection",
       false,
       gk,
       {"GK 6 affine", ctGrid, afDegrees, coEastNorth},
       "chain_gk5_affine.csv",
       {"gk_easting", "gk_northing", "h"},
       toAffine},
      {"SourceAffineCorrection",
       false,
       {"GK 6 affine", ctGrid, afDegrees, coEastNorth, htEllipsoidal, 5},
       gk,
       "chain_gk5_affine.csv",
       {"aff_easting", "aff_northing", "aff_h"},
       toGk},
  };
}

// Sets one side to catalogue row `row` (the side's datum name is not used here).
void SetSide(TGeoPointParams& side, int row, const TSide& s) {
  side.SetDatumNumber(row);
  side.SetCoordType(s.type);
  side.SetAngleFormat(s.angle);
  side.SetCoordOrder(s.order);
  side.SetXYUnits(luMetre);
  side.SetZUnits(luMetre);
  side.SetHMode(s.height);
  if (s.zone) side.SetZone(s.zone);
}

// The source line of one fixture row: a name, then the input columns; angles of a DMS source as
// degrees, minutes and seconds.
std::string SourceLine(const TChainCase& c, const testing::TFixtureTable& table, const std::vector<long double>& r) {
  std::string line = "p";
  for (size_t k = 0; k < c.input.size(); ++k) {
    const long double v = r[table.Column(c.input[k])];
    if (c.source.angle == afDMS && c.source.type == ctGeographic && k < 2) {
      const TDMSFormat d = DegreesToDms(v);
      line += " " + std::to_string(d.D) + " " + std::to_string(d.M) + " " + FormatFixed(d.S, 9);
    } else {
      line += " " + FormatFixed(v, 9);
    }
  }
  return line;
}

Extended Output(const TPointTranslator& t, TOutput o) {
  switch (o) {
    case outX: return t.LastPoint().dest.X;
    case outY: return t.LastPoint().dest.Y;
    case outZ: return t.LastPoint().dest.Z;
    case outEllipsH: return t.LastPoint().EllipsH;
    case outOrthoH: return t.LastPoint().OrthoH;
  }
  return 0;
}

// The program folder is a temporary folder holding the shipped EGM96 description and file and
// Debian's BETA2007 grid.
class ChainReference : public ::testing::TestWithParam<TChainCase> {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    if (GetParam().shipped) {
      SetCatalogueFileOverride(kShippedCatalogue);
      LoadDatumCatalogue();
      return;
    }
    const std::string bin = PELORIN_BIN_DIR;
    for (const char* f : {"Geoids.ini", "WW15MGH.DAC"}) fs::copy_file(bin + "/" + f, dir.File(f));
    const std::string beta = "/usr/share/proj/BETA2007.gsb";
    if (fs::exists(beta)) fs::copy_file(beta, dir.File("BETA2007.gsb"));
    SetupFolders(dir.Path(), [] { return std::string(); });
    ClearSharedTables();
    LoadDatumCatalogueFromLines(kModelCatalogue);
  }
  void TearDown() override {
    if (GetParam().shipped) {
      SetCatalogueFileOverride("");
      return;
    }
    ReleaseSharedTables();
    SetupFolders(".", [] { return std::string(); });
  }
  TempDir dir;
};

TEST_P(ChainReference, AgreesWithProj) {
  const TChainCase& c = GetParam();
  if (std::string(c.fixture).find("beta2007") != std::string::npos &&
      !std::filesystem::exists(dir.File("BETA2007.gsb"))) {
    ASSERT_EQ(std::getenv("CI"), nullptr) << "Debian proj-data is missing";
    GTEST_SKIP() << "BETA2007.gsb not installed";
  }
  const auto table = testing::ReadFixtureTable(testing::FixturePath(c.fixture));
  ASSERT_TRUE(table.ok) << c.fixture;
  for (const char* column : c.input) ASSERT_GE(table.Column(column), 0) << column;
  for (const auto& e : c.expected) ASSERT_GE(table.Column(e.column), 0) << e.column;
  TPointTranslator t;
  for (const TSide* side : {&c.source, &c.dest}) ASSERT_GT(FindDatum(side->datum), 0) << side->datum;
  SetSide(t.Side(sideSource), FindDatum(c.source.datum), c.source);
  SetSide(t.Side(sideDest), FindDatum(c.dest.datum), c.dest);
  const int32_t sourceZone = t.Side(sideSource).Zone, destZone = t.Side(sideDest).Zone;
  for (const auto& r : table.rows) {
    const std::string line = SourceLine(c, table, r);
    t.SetSourcePointText(line);
    ASSERT_EQ(t.LastPoint().error, 0) << line;
    for (const auto& e : c.expected)
      EXPECT_NEAR(Output(t, e.output), r[table.Column(e.column)], e.tolerance) << e.column << " of " << line;
    EXPECT_EQ(t.Side(sideSource).Zone, sourceZone) << "a point leaves the side's zone as it was given";
    EXPECT_EQ(t.Side(sideDest).Zone, destZone) << "a point leaves the side's zone as it was given";
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ChainReference, ::testing::ValuesIn(ChainCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The rules of the chain on the shipped catalogue.
class Chain : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCatalogueFileOverride(kShippedCatalogue);
    LoadDatumCatalogue();
  }
  void TearDown() override { SetCatalogueFileOverride(""); }
  void Side(bool source, int datum, uint8_t type, uint8_t angle = afDegrees, uint8_t order = coNorthEast) {
    SetSide(t.Side(source ? sideSource : sideDest), datum, TSide{"", type, angle, order});
  }
  void Convert(const std::string& line) {
    t.SetSourcePointText(line);
    ASSERT_EQ(t.LastPoint().error, 0) << line;
  }
  TPointTranslator t;
};

TEST_F(Chain, ZonesUnitsAndOrders) {
  // A destination zone that follows the point: 33.5 deg on 6-degree zones from Greenwich is zone 6.
  Side(true, kWgs84, ctGeographic);
  Side(false, kSk42Gk6, ctGrid);
  t.dZoneFromPoint = true;
  Convert("p 50 33.5 0");
  EXPECT_EQ(static_cast<int>(t.LastPoint().dest.Y / 1000000), 6);

  // A UTM source without a zone anywhere: Error 6, the side still without a zone.
  TPointTranslator fresh;
  fresh.Side(sideSource).SetDatumNumber(kUtm);
  fresh.Side(sideSource).SetCoordType(ctGrid);
  fresh.Side(sideSource).SetCoordOrder(coNorthEast);
  fresh.Side(sideDest).SetDatumNumber(kWgs84);
  fresh.Side(sideDest).SetCoordType(ctGeographic);
  fresh.Side(sideDest).SetAngleFormat(afDegrees);
  fresh.SetSourcePointText("p 5538605.268 499873.983 0");
  EXPECT_EQ(fresh.LastPoint().error, errNoZone);
  EXPECT_EQ(fresh.Side(sideSource).Zone, 0);
  EXPECT_EQ(fresh.LastPoint().text, "p 5538605.268 499873.983 0") << "no number of a made-up zone";

  // Feet in, feet out: a geocentric point in US survey feet converts to the same point.
  Side(true, kWgs84, ctGeocentric);
  Side(false, kWgs84, ctGeocentric);
  t.Side(sideSource).SetXYUnits(luSurveyFoot);
  t.Side(sideSource).SetZUnits(luSurveyFoot);
  t.Side(sideDest).SetXYUnits(luMetre);
  t.Side(sideDest).SetZUnits(luMetre);
  Convert("p 12000000 6000000 15000000");
  EXPECT_NEAR(t.LastPoint().dest.X, 12000000 * kSurveyFootMetres, 1e-6L);
  EXPECT_NEAR(t.LastPoint().dest.Z, 15000000 * kSurveyFootMetres, 1e-6L);

  // A DMS destination prints its height in the destination height unit.
  Side(true, kWgs84, ctGeographic);
  Side(false, kWgs84, ctGeographic, afDMS);
  t.Side(sideDest).SetZUnits(luFoot);
  Convert("p 50 30 30.48");
  EXPECT_NEAR(t.LastPoint().destDms.H, 100, 1e-9L);
  EXPECT_EQ(t.LastPoint().destDms.B.D, 50);
}

TEST_F(Chain, KeepZLeavesTheHeightThroughTheHelmertShift) {
  const std::vector<std::string> lines = {
      "[Keep]", "a=6378245", "f=298.3",        "KeepZ=1", "Helmert=25 -141 -78.5 0 -0.35 -0.736 0",
      "[WGS]",  "a=6378137", "f=298.257223563"};
  LoadDatumCatalogueFromLines(lines);
  Side(true, 1, ctGeographic);
  Side(false, 2, ctGeographic);
  Convert("p 50 27 123.456");
  EXPECT_NEAR(t.LastPoint().dest.Z, 123.456L, 1e-9L);
  EXPECT_GT(std::fabs(t.LastPoint().dest.X - 50), 1e-5L) << "the position still moves";
}

// A source row with no ellipsoid but a plane correction only moves grid points onto the
// destination's grid; the destination zone goes into the easting when the destination adds zones.
TEST(ChainPlaneCorrection, TiePointOnlySourceConvertsOntoTheDestinationGrid) {
  LoadDatumCatalogueFromLines(
      {"[Local plane]", "AffTransN=10", "AffTransE=-20.5", "AffTransH=1.5", "[GK]", "a=6378245", "f=298.3"});
  TPointTranslator t;
  t.Side(sideSource).SetDatumNumber(1);
  ASSERT_TRUE(t.Side(sideSource).Datum->Disabled());
  t.Side(sideSource).SetCoordType(ctGrid);
  t.Side(sideSource).SetCoordOrder(coNorthEast);
  t.Side(sideDest).SetDatumNumber(2);
  t.Side(sideDest).SetCoordType(ctGrid);
  t.Side(sideDest).SetCoordOrder(coNorthEast);
  t.Side(sideDest).SetZone(5);
  t.SetSourcePointText("p 5540000 5500000 100");
  EXPECT_EQ(t.LastPoint().error, 0);
  EXPECT_NEAR(t.LastPoint().dest.X, 5540000 - 10, 1e-6L);
  EXPECT_NEAR(t.LastPoint().dest.Y, 5500000 + 20.5L, 1e-6L);
  EXPECT_NEAR(t.LastPoint().dest.Z, 100 - 1.5L, 1e-9L);
  SetCatalogueFileOverride("");
}

// A row without an ellipsoid but with a plane correction carries grid points onto the other side's
// grid, with or without a zone of its own; any other use gives no result, never zeros or a plane
// correction of radians, and the pair names the row.
TEST(ChainPlaneCorrection, APlaneOnlyRowConvertsGridToGridOnly) {
  LoadDatumCatalogueFromLines({"[Local plane]", "AffTransN=10", "AffTransE=-20.5", "[GK]", "a=6378245", "f=298.3",
                               "[UTM]", "a=6378137", "f=298.257223563", "Scale=0.9996", "PrimeMeridian=-180",
                               "AddZone=0", "[Second plane]", "AffTransN=1"});
  CreateReferenceDatums();
  constexpr int kPlane = 1, kGk = 2, kUtmRow = 3, kSecond = 4;
  struct Case {
    int from;
    uint8_t fromType;
    int to;
    uint8_t toType;
    int toZone;
    const char* point;
    bool converted;
    Extended north, east;  // of a converted point
  };
  const Case cases[] = {
      // The plane's source side is reversed onto the other grid: -10 m north, +20.5 m east.
      {kPlane, ctGrid, kGk, ctGrid, 0, "p 5540000 300000 100", true, 5539990, 300020.5L},
      {kPlane, ctGrid, kGk, ctGrid, 0, "p 5540000 5300000 100", true, 5539990, 5300020.5L},
      {kPlane, ctGrid, kGk, ctGrid, 5, "p 5540000 300000 100", true, 5539990, 5300020.5L},
      {kPlane, ctGrid, kUtmRow, ctGrid, 0, "p 5540000 300000 100", true, 5539990, 300020.5L},
      {kGk, ctGrid, kPlane, ctGrid, 0, "p 5540000 5300000 100", true, 5540010, 5299979.5L},
      {kSecond, ctGrid, kPlane, ctGrid, 0, "p 5540000 300000 100", true, 5540009, 299979.5L},
      {kGk, ctGrid, kPlane, ctGeographic, 0, "p 5540000 5300000 100", false, 0, 0},
      {kGk, ctGrid, kPlane, ctGeocentric, 0, "p 5540000 5300000 100", false, 0, 0},
      {kGk, ctGeographic, kPlane, ctGrid, 0, "p 50 27 100", false, 0, 0},
      {kPlane, ctGeographic, kGk, ctGrid, 0, "p 50 27 100", false, 0, 0},
      {kPlane, ctGrid, kGk, ctGeographic, 0, "p 5540000 5300000 100", false, 0, 0},
      {kPlane, ctGrid, kUtmRow, ctGeocentric, 0, "p 5540000 300000 100", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " type " + std::to_string(c.fromType) + " -> " + std::to_string(c.to) +
                 " type " + std::to_string(c.toType) + " " + c.point);
    TPointTranslator t;
    t.Side(sideSource).SetDatumNumber(c.from);
    t.Side(sideSource).SetCodes({.type = c.fromType, .order = coNorthEast, .angle = afDegrees});
    t.Side(sideDest).SetDatumNumber(c.to);
    t.Side(sideDest).SetCodes({.type = c.toType, .order = coNorthEast, .angle = afDegrees});
    if (c.toZone) t.Side(sideDest).SetZone(c.toZone);
    const std::string fault = t.PlaneOnlyUseFault(sideSource, sideDest);
    t.SetSourcePointText(c.point);
    if (!c.converted) {
      EXPECT_EQ(t.LastPoint().error, errNoResult);
      EXPECT_EQ(fault, "Datum 1 [Local plane] is a plane correction without an ellipsoid: it converts grid "
                       "coordinates into grid coordinates only");
      continue;
    }
    EXPECT_EQ(fault, "");
    ASSERT_EQ(t.LastPoint().error, errNone);
    EXPECT_NEAR(t.LastPoint().dest.X, c.north, 1e-6L);
    EXPECT_NEAR(t.LastPoint().dest.Y, c.east, 1e-6L);
    EXPECT_NEAR(t.LastPoint().dest.Z, 100, 1e-9L);
    // A Helmert estimation has no geocentric points on such a row, grid or not.
    EXPECT_NE(t.PlaneOnlyUseFault(sideSource, sideDest, false), "");
  }
  // An easting whose millions name no zone of the destination is still no point of it.
  TPointTranslator t;
  t.Side(sideSource).SetDatumNumber(kPlane);
  t.Side(sideSource).SetCodes({.type = ctGrid, .order = coNorthEast});
  t.Side(sideDest).SetDatumNumber(kGk);
  t.Side(sideDest).SetCodes({.type = ctGrid, .order = coNorthEast});
  t.SetSourcePointText("p 5540000 75300000 100");
  EXPECT_EQ(t.LastPoint().error, errNoZone);
  ReleaseDatumObjects();
  LoadDatumCatalogueFromLines({});
}

}  // namespace
}  // namespace pelorin
