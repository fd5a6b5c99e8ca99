// The conversion chain against PROJ (fixtures from tests/reference/make_chain.sh) and its rules.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "support/number_format.h"
#include "tests/common/csv_fixture.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

const std::string kData = PELORIN_TEST_DATA;
const std::string kShippedCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
constexpr int kSk42Gk6 = 1, kUtm = 2, kWgs84 = 7;

class Chain : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCatalogueFileOverride(kShippedCatalogue);
    LoadDatumCatalogue();
  }
  void TearDown() override { SetCatalogueFileOverride(""); }
  void Side(bool source, int datum, uint8_t type, uint8_t angle = afDegrees, uint8_t order = coNorthEast) {
    if (source) {
      t.SetSourceDatumNumber(datum);
      t.SetSourceCoordType(type);
      t.SetspAngleFormat(angle);
      t.SetSourceCoordOrder(order);
      t.SetSourceXYUnits(luMetre);
      t.SetSourceZUnits(luMetre);
      t.SetSourceHMode(htEllipsoidal);
    } else {
      t.SetDestDatumNumber(datum);
      t.SetDestCoordType(type);
      t.SetdpAngleFormat(angle);
      t.SetDestCoordOrder(order);
      t.SetDestXYUnits(luMetre);
      t.SetDestZUnits(luMetre);
      t.SetDestHMode(htEllipsoidal);
    }
  }
  void Convert(const std::string& line) {
    t.SetSourcePointText(line);
    ASSERT_EQ(t.Error, 0) << line;
  }
  static std::string Num(long double v) { return FormatFixed(v, 9); }
  TPointTranslator t;
};

TEST_F(Chain, GaussKrugerWithHelmertToUtmAgreesWithProj) {
  Side(true, kSk42Gk6, ctGrid);
  Side(false, kUtm, ctGrid);
  t.SetDestZone(35);
  for (const auto& r : ReadCsvFixture(kData + "/chain_gk5_to_utm35.csv")) {
    Convert("p " + Num(r[1]) + " " + Num(r[0]) + " " + Num(r[2]));
    EXPECT_EQ(t.SourceZone(), 5) << "the zone comes from the easting";
    EXPECT_NEAR(t.dpParams.P3.X, r[4], 0.001L);  // north-east order
    EXPECT_NEAR(t.dpParams.P3.Y, r[3], 0.001L);
    EXPECT_NEAR(t.dpParams.P3.Z, r[5], 0.001L);
  }
}

TEST_F(Chain, GeographicToGeocentricAgreesWithProj) {
  Side(true, kSk42Gk6, ctGeographic, afDMS);
  Side(false, kWgs84, ctGeocentric);
  for (const auto& r : ReadCsvFixture(kData + "/chain_sk42_geo_to_ecef.csv")) {
    const TDMSFormat b = DegreesToDms(r[0]), l = DegreesToDms(r[1]);
    Convert("p " + std::to_string(b.D) + " " + std::to_string(b.M) + " " + Num(b.S) + " " + std::to_string(l.D) + " " +
            std::to_string(l.M) + " " + Num(l.S) + " " + Num(r[2]));
    EXPECT_NEAR(t.dpParams.P3.X, r[3], 0.001L);
    EXPECT_NEAR(t.dpParams.P3.Y, r[4], 0.001L);
    EXPECT_NEAR(t.dpParams.P3.Z, r[5], 0.001L);
  }
}

TEST_F(Chain, UtmToGeographicThroughTheInverseHelmert) {
  Side(true, kUtm, ctGrid, afDegrees, coEastNorth);
  t.SetSourceZone(35);
  Side(false, kSk42Gk6, ctGeographic, afDegrees);
  for (const auto& r : ReadCsvFixture(kData + "/chain_utm35_to_sk42_geo.csv")) {
    Convert("p " + Num(r[0]) + " " + Num(r[1]) + " " + Num(r[2]));
    EXPECT_NEAR(t.dpParams.P3.X, r[3], 1e-8L);
    EXPECT_NEAR(t.dpParams.P3.Y, r[4], 1e-8L);
    EXPECT_NEAR(t.dpParams.P3.Z, r[5], 0.001L);
  }
}

TEST_F(Chain, ZonesUnitsAndOrders) {
  // A destination zone that follows the point: 33.5 deg on 6-degree zones from Greenwich is zone 6.
  Side(true, kWgs84, ctGeographic);
  Side(false, kSk42Gk6, ctGrid);
  t.dZoneFromPoint = true;
  Convert("p 50 33.5 0");
  EXPECT_EQ(t.DestZone(), 6);
  EXPECT_EQ(static_cast<int>(t.dpParams.P3.Y / 1000000), 6);

  // A UTM source without a zone anywhere: zone 1 and Error 6.
  TPointTranslator fresh;
  fresh.SetSourceDatumNumber(kUtm);
  fresh.SetSourceCoordType(ctGrid);
  fresh.SetSourceCoordOrder(coNorthEast);
  fresh.SetDestDatumNumber(kWgs84);
  fresh.SetDestCoordType(ctGeographic);
  fresh.SetdpAngleFormat(afDegrees);
  fresh.SetSourcePointText("p 5538605.268 499873.983 0");
  EXPECT_EQ(fresh.Error, errNoZone);
  EXPECT_EQ(fresh.SourceZone(), 1);

  // Feet in, feet out: a geocentric point in US survey feet converts to the same point.
  Side(true, kWgs84, ctGeocentric);
  Side(false, kWgs84, ctGeocentric);
  t.SetSourceXYUnits(luSurveyFoot);
  t.SetSourceZUnits(luSurveyFoot);
  t.SetDestXYUnits(luMetre);
  t.SetDestZUnits(luMetre);
  Convert("p 12000000 6000000 15000000");
  EXPECT_NEAR(t.dpParams.P3.X, 12000000 * kSurveyFootMetres, 1e-6L);
  EXPECT_NEAR(t.dpParams.P3.Z, 15000000 * kSurveyFootMetres, 1e-6L);

  // A DMS destination prints its height in the destination height unit.
  Side(true, kWgs84, ctGeographic);
  Side(false, kWgs84, ctGeographic, afDMS);
  t.SetDestZUnits(luFoot);
  Convert("p 50 30 30.48");
  EXPECT_NEAR(t.dpParams.DMSPoint.H, 100, 1e-9L);
  EXPECT_EQ(t.dpParams.DMSPoint.B.D, 50);
}

TEST_F(Chain, KeepZLeavesTheHeightThroughTheHelmertShift) {
  const std::vector<std::string> lines = {"[Keep]", "a=6378245", "f=298.3", "KeepZ=1",
                                          "Helmert=25 -141 -78.5 0 -0.35 -0.736 0", "[WGS]", "a=6378137",
                                          "f=298.257223563"};
  LoadDatumCatalogueFromLines(lines);
  Side(true, 1, ctGeographic);
  Side(false, 2, ctGeographic);
  Convert("p 50 27 123.456");
  EXPECT_NEAR(t.dpParams.P3.Z, 123.456L, 1e-9L);
  EXPECT_GT(std::fabs(t.dpParams.P3.X - 50), 1e-5L) << "the position still moves";
}

}  // namespace
}  // namespace pelorin

namespace pelorin {
namespace {

// A source row with no ellipsoid but a plane correction only moves grid points onto the
// destination's grid; the destination zone goes into the easting when the destination adds zones.
TEST(ChainPlaneCorrection, TiePointOnlySourceConvertsOntoTheDestinationGrid) {
  LoadDatumCatalogueFromLines({"[Local plane]", "AffTransN=10", "AffTransE=-20.5", "AffTransH=1.5", "[GK]", "a=6378245",
                               "f=298.3"});
  TPointTranslator t;
  t.SetSourceDatumNumber(1);
  ASSERT_TRUE(t.SourceDatum()->Disabled);
  t.SetSourceCoordType(ctGrid);
  t.SetSourceCoordOrder(coNorthEast);
  t.SetDestDatumNumber(2);
  t.SetDestCoordType(ctGrid);
  t.SetDestCoordOrder(coNorthEast);
  t.SetDestZone(5);
  t.SetSourcePointText("p 5540000 5500000 100");
  EXPECT_EQ(t.Error, 0);
  EXPECT_NEAR(t.dpParams.P3.X, 5540000 - 10, 1e-6L);
  EXPECT_NEAR(t.dpParams.P3.Y, 5500000 + 20.5L, 1e-6L);
  EXPECT_NEAR(t.dpParams.P3.Z, 100 - 1.5L, 1e-9L);
  SetCatalogueFileOverride("");
}

}  // namespace
}  // namespace pelorin

#include <filesystem>

#include "grids/shared_tables.h"
#include "support/text_file.h"
#include "support/paths.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

// Pipelines that need the geoid and grid files: the program folder is a temporary folder holding
// the shipped EGM96 description and file, and Debian's BETA2007 grid.
class ChainWithModels : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const std::string bin = PELORIN_BIN_DIR;
    for (const char* f : {"Geoids.ini", "WW15MGH.DAC"}) fs::copy_file(bin + "/" + f, dir.File(f));
    const std::string beta = "/usr/share/proj/BETA2007.gsb";
    if (fs::exists(beta)) fs::copy_file(beta, dir.File("BETA2007.gsb"));
    SetupFolders(dir.Path(), [] { return std::string(); });
    ClearSharedTables();
    LoadDatumCatalogueFromLines({"[WGS 84 EGM96]", "a=6378137", "f=298.257223563", "Geoid=EGM96", "[UTM]",
                                 "a=6378137", "f=298.257223563", "Scale=0.9996", "PrimeMeridian=-180", "AddZone=0",
                                 "[DHDN BETA2007]", "a=6377397.155", "f=299.1528128", "GridName=BETA2007.gsb"});
  }
  void TearDown() override {
    ReleaseSharedTables();
    SetupFolders(".", [] { return std::string(); });
  }
  void Geographic(int datum, uint8_t height) {
    t.SetSourceDatumNumber(datum);
    t.SetSourceCoordType(ctGeographic);
    t.SetspAngleFormat(afDegrees);
    t.SetSourceHMode(height);
    t.SetSourceXYUnits(luMetre);
    t.SetSourceZUnits(luMetre);
  }
  void Utm(int zone) {
    t.SetDestDatumNumber(2);
    t.SetDestCoordType(ctGrid);
    t.SetDestCoordOrder(coEastNorth);
    t.SetDestXYUnits(luMetre);
    t.SetDestZUnits(luMetre);
    t.SetDestHMode(htEllipsoidal);
    t.SetDestZone(zone);
  }
  TempDir dir;
  TPointTranslator t;
};

TEST_F(ChainWithModels, OrthometricHeightsThroughEgm96AgreeWithProj) {
  Geographic(1, htOrthometric);
  ASSERT_TRUE(t.SourceDatum()->GeoidPresent);
  Utm(35);
  for (const auto& r : ReadCsvFixture(std::string(PELORIN_TEST_DATA) + "/chain_egm96_to_utm35.csv")) {
    t.SetSourcePointText("p " + FormatFixed(r[0], 9) + " " + FormatFixed(r[1], 9) + " " + FormatFixed(r[2], 4));
    ASSERT_EQ(t.Error, 0);
    EXPECT_NEAR(t.dpParams.P3.X, r[3], 0.001L);
    EXPECT_NEAR(t.dpParams.P3.Y, r[4], 0.001L);
    // Both sides interpolate the same centimetre grid bilinearly.
    EXPECT_NEAR(t.dpParams.P3.Z, r[5], 0.0001L);
    EXPECT_NEAR(t.dpParams.EllipsH, r[5], 0.0001L);
  }
}

TEST_F(ChainWithModels, Ntv2GridAgreesWithProj) {
  if (!FileExists(dir.File("BETA2007.gsb"))) {
    ASSERT_EQ(std::getenv("CI"), nullptr) << "Debian proj-data is missing";
    GTEST_SKIP() << "BETA2007.gsb not installed";
  }
  Geographic(3, htEllipsoidal);
  ASSERT_TRUE(t.SourceDatum()->GridPresent);
  Utm(32);
  for (const auto& r : ReadCsvFixture(std::string(PELORIN_TEST_DATA) + "/chain_beta2007_to_utm32.csv")) {
    t.SetSourcePointText("p " + FormatFixed(r[0], 9) + " " + FormatFixed(r[1], 9) + " 0");
    ASSERT_EQ(t.Error, 0);
    EXPECT_NEAR(t.dpParams.P3.X, r[3], 0.001L);
    EXPECT_NEAR(t.dpParams.P3.Y, r[4], 0.001L);
  }
}

TEST_F(Chain, GaussKrugerToGeocentricAgreesWithProj) {
  Side(true, kSk42Gk6, ctGrid, afDegrees, coEastNorth);
  Side(false, kWgs84, ctGeocentric);
  for (const auto& r : ReadCsvFixture(kData + "/chain_gk5_to_ecef.csv")) {
    Convert("p " + Num(r[0]) + " " + Num(r[1]) + " " + Num(r[2]));
    EXPECT_NEAR(t.dpParams.P3.X, r[3], 0.001L);
    EXPECT_NEAR(t.dpParams.P3.Y, r[4], 0.001L);
    EXPECT_NEAR(t.dpParams.P3.Z, r[5], 0.001L);
  }
}

}  // namespace
}  // namespace pelorin
