// The statistics of every estimation model against an independent least-squares solution
// (tests/reference/make_estimation_reference.py, numpy): parameters, their standard deviations,
// sigma0, degrees of freedom, the largest correlation, residuals, redundancy numbers, w values,
// flags and the probable blunder, on plane and geocentric sets of 1 to 30 points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "services/estimation_report.h"
#include "tests/common/estimation_fixture.h"
#include "tests/common/fixture_table.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {
namespace {

using testing::TReferenceSet;

TEstimationModel ModelOf(const std::string& word) {
  for (TEstimationModel m : {TEstimationModel::Helmert, TEstimationModel::Translation, TEstimationModel::Affine,
                             TEstimationModel::Similarity, TEstimationModel::SimilarityFixedScale})
    if (word == EstimationModelWord(m)) return m;
  ADD_FAILURE() << "no model " << word;
  return TEstimationModel::Helmert;
}

TVerticalModel VerticalOf(const std::string& word) {
  for (TVerticalModel m : {TVerticalModel::None, TVerticalModel::Shift, TVerticalModel::Plane})
    if (word == VerticalModelWord(m)) return m;
  return TVerticalModel::None;
}

// The set's pairs read as a file of pairs is read, its points switched off, and the model fitted.
int Fit(TPointTranslator& t, const TReferenceSet& set, std::vector<std::string>& lines) {
  lines = set.pairs;
  if (set.Geocentric()) {
    for (TSide which : {sideHelmSource, sideHelmDest}) {
      TGeoPointParams& side = t.Side(which);
      side.SetCoordType(ctGeocentric);
      side.SetXYUnits(luMetre);
      side.SetZUnits(luMetre);
    }
    t.Mode = modeHelmertList;
  } else {
    t.Mode = modeAffineList;  // read as plane metres, north-east, whatever the sides say
  }
  t.SetHelmFromStringList(&lines);
  EXPECT_EQ(t.sErrCount, 0);
  EXPECT_EQ(t.PointsCount, static_cast<int>(set.points.size()));
  for (const std::string& name : set.off)
    for (int i = 1; i <= t.PointsCount; ++i)
      if (t.pNames[i] == name) t.pSynchro[i] = false;
  t.Estimation = {ModelOf(set.model), set.Geocentric() ? TVerticalModel::Shift : VerticalOf(set.vertical)};
  return t.DefineEstimation();
}

bool IsNan(long double v) { return std::isnan(v); }

void ExpectRelative(long double actual, long double expected, long double relative, const std::string& what) {
  if (IsNan(expected)) {
    EXPECT_TRUE(IsNan(actual)) << what << " " << static_cast<double>(actual);
    return;
  }
  EXPECT_LE(std::fabs(actual - expected), relative * std::fabs(expected))
      << what << ": " << static_cast<double>(actual) << " against " << static_cast<double>(expected);
}

class ReferenceFits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sets_ = testing::ReadReferenceSets(testing::FixturePath("estimation/reference_fits.txt"));
  }
  static std::vector<TReferenceSet> sets_;
};
std::vector<TReferenceSet> ReferenceFits::sets_;

TEST_F(ReferenceFits, TheFixtureHoldsPlaneAndGeocentricSetsOfEveryModel) {
  ASSERT_GE(sets_.size(), 30u);
  std::map<std::string, int> models;
  size_t fewest = 1000, most = 0;
  for (const auto& set : sets_) {
    ++models[set.model + " " + set.vertical];
    fewest = std::min(fewest, set.points.size());
    most = std::max(most, set.points.size());
  }
  EXPECT_EQ(models.size(), 9u);
  EXPECT_EQ(fewest, 1u);
  EXPECT_EQ(most, 30u);
}

TEST_F(ReferenceFits, EveryFitAgreesWithTheIndependentSolution) {
  for (const TReferenceSet& set : sets_) {
    SCOPED_TRACE(set.name);
    TPointTranslator t;
    std::vector<std::string> lines;
    ASSERT_EQ(Fit(t, set, lines), 0);
    const TEstimationFit& fit = t.Fit;
    ASSERT_TRUE(fit.fitted);
    const bool helmert = set.model == "helmert";
    EXPECT_EQ(fit.dof, set.dof);
    EXPECT_EQ(fit.offPoints, static_cast<int>(set.off.size()));
    ExpectRelative(fit.sigma0, set.sigma0, 1e-6L, "sigma0");
    ASSERT_EQ(fit.parameters.size(), set.parameters.size());
    for (size_t k = 0; k < set.parameters.size(); ++k) {
      const auto& e = set.parameters[k];
      const TFitParameter& a = fit.parameters[k];
      EXPECT_EQ(a.name, e.name);
      EXPECT_EQ(ParameterUnitWord(a.unit), e.unit) << e.name;
      // The 7-parameter Helmert keeps its iteration, whose steps are its tolerances: 1e-6 of the
      // larger of the value and its standard deviation. The others are solved in closed form.
      const long double scale = std::max(std::fabs(e.value), IsNan(e.sigma) ? 0.0L : e.sigma);
      EXPECT_LE(std::fabs(a.value - e.value), (helmert ? 1e-6L : 1e-9L) * scale)
          << e.name << ": " << static_cast<double>(a.value) << " against " << static_cast<double>(e.value);
      ExpectRelative(a.sigma, e.sigma, 1e-6L, "sigma of " + e.name);
    }
    // The largest correlation: the pair named has that correlation in the reference, and no pair
    // has a larger one (pairs of equal size may be named either way).
    if (!set.correlations.empty()) {
      ASSERT_GE(fit.correlatedA, 0);
      const std::string a = fit.parameters[static_cast<size_t>(fit.correlatedA)].name;
      const std::string b = fit.parameters[static_cast<size_t>(fit.correlatedB)].name;
      long double largest = 0, named = 2;
      for (const auto& c : set.correlations) {
        largest = std::max(largest, std::fabs(c.r));
        if (c.a == a && c.b == b) named = c.r;
      }
      EXPECT_NEAR(static_cast<double>(fit.maxCorrelation), static_cast<double>(named), 1e-6) << a << " " << b;
      EXPECT_NEAR(static_cast<double>(std::fabs(fit.maxCorrelation)), static_cast<double>(largest), 1e-9);
    }
    // The Helmert iteration stops when no step exceeds its tolerance, so its residuals lie up to
    // 2e-8 m from those of the exact minimum: its w values agree to a few millionths, the others'
    // to a millionth.
    const double wTolerance = helmert ? 5e-6 : 1e-6;
    ASSERT_EQ(fit.points.size(), set.points.size());
    for (size_t i = 0; i < set.points.size(); ++i) {
      const auto& e = set.points[i];
      const TFitPoint& a = fit.points[i];
      SCOPED_TRACE(e.name);
      EXPECT_EQ(a.used, e.used);
      const int k = IsNan(e.residual[2]) ? 2 : 3;
      EXPECT_EQ(a.coordinates, k);
      for (int c = 0; c < k; ++c) {
        const size_t s = static_cast<size_t>(c);
        EXPECT_NEAR(static_cast<double>(a.residual[s]), static_cast<double>(e.residual[s]), helmert ? 1e-7 : 1e-8);
        if (IsNan(e.redundancy[s])) EXPECT_TRUE(IsNan(a.redundancy[s]));
        else EXPECT_NEAR(static_cast<double>(a.redundancy[s]), static_cast<double>(e.redundancy[s]), 1e-9);
        if (IsNan(e.w[s])) EXPECT_TRUE(IsNan(a.w[s])) << static_cast<double>(a.w[s]);
        else EXPECT_NEAR(static_cast<double>(a.w[s]), static_cast<double>(e.w[s]), wTolerance);
      }
      if (IsNan(e.figure)) EXPECT_TRUE(IsNan(a.wPoint));
      else EXPECT_NEAR(static_cast<double>(a.wPoint), static_cast<double>(e.figure), wTolerance);
      EXPECT_EQ(a.flagged, e.flagged);
    }
    const std::string named = fit.blunder > 0 ? t.pNames[fit.blunder] : "-";
    EXPECT_EQ(named, set.blunder);
  }
}

// A blunder of 5 sigma in each coordinate of one point is flagged and named in every set that has
// room to test it; no point of the same sets without the blunder is flagged; switched off, the
// point is still flagged (its w against the fit of the others) and no other point is named.
TEST_F(ReferenceFits, APlantedBlunderIsFlaggedAndNamedAndCleanSetsFlagNothing) {
  int planted = 0, named = 0, clean = 0;
  for (const TReferenceSet& set : sets_) {
    SCOPED_TRACE(set.name);
    TPointTranslator t;
    std::vector<std::string> lines;
    ASSERT_EQ(Fit(t, set, lines), 0);
    const TEstimationFit& fit = t.Fit;
    int flagged = 0, flaggedRow = 0;
    for (const TFitPoint& p : fit.points)
      if (p.flagged) ++flagged, flaggedRow = p.row;
    if (set.planted == "-") {
      ++clean;
      EXPECT_EQ(flagged, 0);
      EXPECT_EQ(fit.blunder, 0);
      continue;
    }
    ASSERT_EQ(flagged, 1);
    EXPECT_EQ(t.pNames[flaggedRow], set.planted);
    if (set.off.empty()) {
      ++planted;
      ASSERT_GT(fit.blunder, 0);
      EXPECT_EQ(t.pNames[fit.blunder], set.planted);
      named += t.pNames[fit.blunder] == set.planted;
    } else {
      EXPECT_FALSE(fit.points[static_cast<size_t>(flaggedRow - 1)].used);
      EXPECT_EQ(fit.blunder, 0) << "a point switched off is not named again";
    }
  }
  EXPECT_GE(planted, 10);
  EXPECT_EQ(named, planted);
  EXPECT_GE(clean, 10);
}

// The inclined height plane of a catalogue section: the height added at the plane point before the
// correction (the easting's zone millions left out), taken away again the other way.
TEST(HeightPlaneKeys, AddTheirPlaneForwardAndTakeItBackInReverse) {
  LoadDatumCatalogueFromLines({"[GK]", "a=6378245", "f=298.3", "[Site]", "AffTransN=10", "AffTransE=-20",
                               "AffTransH=1.5", "AffSlopeN=20", "AffSlopeE=-30", "AffSlopeOriginN=5540000",
                               "AffSlopeOriginE=300000", "[Slopes only]", "AffSlopeN=100"});
  CreateReferenceDatums();
  const struct {
    int from, to;
    const char* point;
    Extended north, east, height;
  } cases[] = {
      // 1.5 m + 20 ppm of 1 km north - 30 ppm of 1 km east.
      {1, 2, "p 5541000 301000 100", 5541010, 300980, 101.49L},
      {1, 2, "p 5541000 5301000 100", 5541010, 5300980, 101.49L},
      {2, 1, "p 5541010 300980 101.49", 5541000, 301000, 100},
      {1, 2, "p 5539000 299500 0", 5539010, 299480, 1.5L - 0.02L + 0.015L},
      // A section of slopes alone is a plane correction of heights about the origin.
      {1, 3, "p 2000 5000 10", 2000, 5000, 10.2L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    TPointTranslator t;
    t.Side(sideSource).SetDatumNumber(c.from);
    t.Side(sideDest).SetDatumNumber(c.to);
    for (TSide side : {sideSource, sideDest}) t.Side(side).SetCodes({.type = ctGrid, .order = coNorthEast});
    const TConvertedPoint& p = t.SetSourcePointText(c.point);
    ASSERT_EQ(p.error, errNone);
    EXPECT_NEAR(static_cast<double>(p.dest.X), static_cast<double>(c.north), 1e-9);
    EXPECT_NEAR(static_cast<double>(p.dest.Y), static_cast<double>(c.east), 1e-9);
    EXPECT_NEAR(static_cast<double>(p.dest.Z), static_cast<double>(c.height), 1e-9);
  }
}

}  // namespace
}  // namespace pelorin
