// The affine report's keys are what users copy into catalogue rows: every key of a fit with two
// different rotations, two different scales and two shifts reads back as the transform that made
// the points, and a row of those keys carries the source points onto the destination points.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "geodesy/catalogue.h"
#include "plane/metrology.h"
#include "support/text_numbers.h"
#include "services/estimation_report.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

struct TKnownAffine {
  Extended shiftN, shiftE, shiftH;
  Extended rotationXDeg, rotationYDeg;
  Extended scaleX, scaleY;

  T2D Apply(const T2D& p) const {
    const Extended rx = DegToRad(rotationXDeg), ry = DegToRad(rotationYDeg);
    return {shiftN + scaleX * std::cos(rx) * p.X + scaleY * std::sin(ry) * p.Y,
            shiftE - scaleX * std::sin(rx) * p.X + scaleY * std::cos(ry) * p.Y};
  }
};

// "Key=value" lines of the report's coefficient block.
std::map<std::string, Extended> ReportedKeys(const std::vector<std::string>& lines) {
  std::map<std::string, Extended> keys;
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    if (line.rfind("Aff", 0) != 0 || eq == std::string::npos) continue;
    Extended value = 0;
    EXPECT_TRUE(TryParseNumber(line.substr(eq + 1), value)) << line;
    keys[line.substr(0, eq)] = value;
  }
  return keys;
}

TEST(AffineReport, EveryKeyOfATransformWithTwoScalesAndTwoRotationsReadsBack) {
  // Each axis of each case differs from the other, so a key written from the other axis shows.
  const TKnownAffine cases[] = {
      {-120.5L, 35.25L, 2.5L, 0.002L, -0.0015L, 1.00002L, 0.99997L},
      {5400123.75L, -310.125L, -1.25L, 7.5L, 3.25L, 0.9995L, 1.0008L},
      {0.5L, 40.0L, 0.0L, -12.0L, 20.0L, 1.01L, 0.98L},
  };
  for (const TKnownAffine& known : cases) {
    SCOPED_TRACE(testing::Message() << "rotations " << static_cast<double>(known.rotationXDeg) << " "
                                    << static_cast<double>(known.rotationYDeg));
    TPointTranslator t;
    t.Mode = modeAffineList;
    std::vector<T2D> source;
    for (int i = 1; i <= 7; ++i) {
      const T2D s{1000.0L * i + 37 * i * i, 2000.0L - 450 * i + 61 * (i % 3)};
      const T2D d = known.Apply(s);
      source.push_back(s);
      t.pNames[i] = "A" + std::to_string(i);
      t.pSynchro[i] = true;  // switched on, as a reading leaves every paired point
      t.sPoints[i] = {s.X, s.Y, 100.0L + i};
      t.dPoints[i] = {d.X, d.Y, 100.0L + i + known.shiftH};
    }
    t.PointsCount = 7;
    ASSERT_EQ(t.DefineAffineCoeffs(), 0);
    const std::vector<std::string> lines = AffineReportLines(t);

    std::map<std::string, Extended> keys = ReportedKeys(lines);
    const std::map<std::string, std::pair<Extended, Extended>> expected = {
        {"AffTransN", {known.shiftN, 1e-3L}},          {"AffTransE", {known.shiftE, 1e-3L}},
        {"AffTransH", {known.shiftH, 1e-3L}},          {"AffRotationX", {known.rotationXDeg, 1e-9L}},
        {"AffRotationY", {known.rotationYDeg, 1e-9L}}, {"AffScaleX", {known.scaleX, 1e-11L}},
        {"AffScaleY", {known.scaleY, 1e-11L}},
    };
    ASSERT_EQ(keys.size(), expected.size());
    for (const auto& [key, value] : expected) {
      ASSERT_TRUE(keys.count(key)) << key;
      EXPECT_NEAR(static_cast<double>(keys[key]), static_cast<double>(value.first), static_cast<double>(value.second))
          << key;
    }

    // The report's coefficient lines as a catalogue row, applied to the source points.
    std::vector<std::string> row = {"[Fitted]", "a=6378245", "f=298.3"};
    for (const std::string& line : lines)
      if (line.rfind("Aff", 0) == 0) row.push_back(line);
    ASSERT_TRUE(LoadDatumCatalogueFromLines(row));
    ASSERT_EQ(DatumCount(), 1);
    const TEllipsoidParams& fitted = Datum(1);
    ASSERT_TRUE(fitted.TieTrans);
    EXPECT_NEAR(static_cast<double>(fitted.ShiftZ), static_cast<double>(known.shiftH), 1e-3);
    for (size_t i = 0; i < source.size(); ++i) {
      const T2D image = ApplyParamTrans2D(fitted.TieToAfter, source[i]);
      const T2D d = known.Apply(source[i]);
      EXPECT_NEAR(static_cast<double>(image.X), static_cast<double>(d.X), 1e-3) << "point " << i + 1;
      EXPECT_NEAR(static_cast<double>(image.Y), static_cast<double>(d.Y), 1e-3) << "point " << i + 1;
    }
  }
}

}  // namespace
}  // namespace pelorin
