#include <gtest/gtest.h>

#include "geodesy/catalogue.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

// A translator whose source and destination are the same UTM datum, so a point comes back as it
// went in and only the text rules are at work.
class PointText : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCatalogueFileOverride("/nonexistent/Datums.ini");
    LoadDatumCatalogue();
    t.SetSourceDatumNumber(2);
    t.SetDestDatumNumber(2);
  }
  void TearDown() override { SetCatalogueFileOverride(""); }
  void Sides(uint8_t sourceType, uint8_t destType, uint8_t angle = afDegrees) {
    t.SetSourceCoordType(sourceType);
    t.SetDestCoordType(destType);
    t.SetspAngleFormat(angle);
    t.SetdpAngleFormat(angle);
    t.SetSourceCoordOrder(coNorthEast);
    t.SetDestCoordOrder(coNorthEast);
    for (auto set : {&TPointTranslator::SetSourceXYUnits, &TPointTranslator::SetDestXYUnits,
                     &TPointTranslator::SetSourceZUnits, &TPointTranslator::SetDestZUnits})
      (t.*set)(luMetre);
    t.SetSourceHMode(htEllipsoidal);
    t.SetDestHMode(htEllipsoidal);
  }
  TPointTranslator t;
};

TEST_F(PointText, SplitNumbersCommaRule) {
  std::vector<Extended> n;
  std::vector<bool> s;
  EXPECT_EQ(t.SplitNumbers("50,5\t30,25", 10, n, s), 2);
  EXPECT_EQ(n[0], 50.5L);
  EXPECT_EQ(n[1], 30.25L);
  EXPECT_FALSE(t.spParams.Separators.Contains(','));
  EXPECT_EQ(t.SplitNumbers("50.5,30.25", 10, n, s), 2) << "with a point the comma separates";
  EXPECT_EQ(n[1], 30.25L);
  EXPECT_TRUE(t.spParams.Separators.Contains(',')) << "and stays a separator for later lines";
  EXPECT_EQ(t.SplitNumbers("-1 +2 - 3", 10, n, s), 4);
  EXPECT_FALSE(s[0]);
  EXPECT_TRUE(s[1]);
  EXPECT_EQ(n[2], 0) << "a lone sign counts as 0";
}

TEST_F(PointText, NamesHemispheresAndDms) {
  Sides(ctGeographic, ctGeographic, afDMS);
  TGeoPoint p = t.SplitGeoPointComponents("1 50 30 0 S 30 0 0 E 0", t.spParams.Separators);
  ASSERT_EQ(t.Error, 0);
  EXPECT_EQ(p.Name, "1");
  EXPECT_EQ(p.cType, 1);
  EXPECT_EQ(p.dmsP.B.D, -50);
  EXPECT_EQ(p.dmsP.B.M, -30);
  EXPECT_EQ(p.dmsP.L.D, 30);
  p = t.SplitGeoPointComponents("2 -50 30 0 30 0 0 7", t.spParams.Separators);
  EXPECT_EQ(p.dmsP.B.M, -30) << "a negative degree makes every part negative";
  EXPECT_EQ(p.dmsP.H, 7);
  t.SplitGeoPointComponents("3 50 30 0 30 0 0", t.spParams.Separators);
  EXPECT_EQ(t.Error, errPointText) << "six numbers are too few for DMS";

  t.SetSourcePointText("3 50 30 0 30 0 0");
  EXPECT_EQ(t.Error, errPointText);
  EXPECT_EQ(t.GetDestPointText(), "3 50 30 0 30 0 0") << "an unreadable line is copied unchanged";

  Sides(ctGrid, ctGrid);
  p = t.SplitGeoPointComponents("\t5575575.000\t5621222.000", t.spParams.Separators);
  EXPECT_EQ(t.Error, 0);
  EXPECT_EQ(p.Name, "");
  EXPECT_EQ(p.P3.X, 5575575.0L);
  EXPECT_EQ(p.P3.Y, 5621222.0L);
  t.SplitGeoPointComponents("OnlyAName", t.spParams.Separators);
  EXPECT_EQ(t.Error, errPointText);
}

TEST_F(PointText, DestinationLineLayouts) {
  Sides(ctGrid, ctGrid);
  t.dpParams.pName = "P1";
  t.dpParams.P3 = {5575575, 621222, 0};
  t.FormatDestText();
  EXPECT_EQ(t.GetDestPointText(), "P1\t\t  5575575.000\t\t   621222.000\t\t        0.000");

  Sides(ctGrid, ctGeographic, afDMS);
  t.dpParams.DMSPoint = {{50, 5, 3.5L}, {-30, -0, -0.25L}, 12.5L};
  t.FormatDestText();
  EXPECT_EQ(t.GetDestPointText(), "P1\t\t50  5  3.500000\t\t-30  0  0.250000\t\t       12.500");

  Sides(ctGrid, ctGeographic, afDegrees);
  t.dpParams.P3 = {50.5L, 30.25L, 1};
  t.FormatDestText();
  EXPECT_EQ(t.GetDestPointText(), "P1\t\t  50.50000000\t\t  30.25000000\t\t   1.00000000");
}

TEST_F(PointText, PairLines) {
  t.Mode = modeHelmertList;
  t.SetHelmSourceCoordType(ctGeographic);
  t.SetspHelmAngleFormat(afGon);
  ASSERT_TRUE(t.ReadPairText("A 55.5 33.3 100 55.6 33.4 101"));
  EXPECT_EQ(t.dpEllParams.P3.X, 55.6L) << "the destination side gets the second point";
  EXPECT_EQ(t.dpEllParams.pName, "A");
  EXPECT_NEAR(DmsToDegrees(t.dpEllParams.DMSPoint.B), 55.6L * 0.9L, 1e-15L);
  EXPECT_FALSE(t.ReadPairText("B 1 2 3 4 5"));
  t.Mode = modeAffineList;
  t.SetHelmSourceCoordType(ctGrid);
  ASSERT_TRUE(t.ReadPairText("C 1 2 3 4"));
  EXPECT_EQ(t.spEllParams.P3.Y, 2);
  EXPECT_EQ(t.dpEllParams.P3.X, 3);
  EXPECT_FALSE(t.ReadPairText("D 1 2 3 4 5")) << "affine pairs take exactly four or six numbers";
}

}  // namespace
}  // namespace pelorin
