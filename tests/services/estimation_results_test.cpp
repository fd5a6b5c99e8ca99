// What the results window shows of an estimation and what it checks before one: residuals turned
// into north, east and up (against PROJ's topocentric conversion), the parameters as the reports
// write them, the sides that do not suit a model, and the closing lines of the reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "geodesy/catalogue.h"
#include "geodesy/geocentric.h"
#include "support/languages.h"
#include "support/text_file.h"
#include "services/estimation_report.h"
#include "services/estimation_results.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

class EstimationResults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadDatumCatalogueFromLines(
        {"[Krassovsky]", "a=6378245", "f=298.3", "[WGS 84]", "a=6378137", "f=298.257223563"}));
    t.Side(sideHelmSource).SetDatumNumber(1);
    t.Side(sideHelmDest).SetDatumNumber(2);
    for (TSide side : {sideHelmSource, sideHelmDest}) t.Side(side).SetCodes({.type = ctGeocentric, .xyUnits = luMetre});
  }
  void TearDown() override { ResetLanguageState(); }
  TPointTranslator t;
};

// Geocentric residuals at points on Krassovsky, turned into the point's horizon, against PROJ: the
// rows are tests/reference/make_local_residuals.sh's (cct +proj=topocentric about each point).
TEST_F(EstimationResults, LocalResidualsAreProjsTopocentricNorthEastUp) {
  struct Row {
    double lon, lat, h, x, y, z, dx, dy, dz, east, north, up;
  };
  const Row rows[] = {
      {30.5, 50.4, 120, 3510126.500075, 2067622.521875, 4891448.092679, 0.012, -0.007, 0.021, -0.012121865, 0.008156599,
       0.020506835},
      {-75.3, -33.9, 2500, 1345327.415542, -5128083.095518, -3538702.490800, -0.031, 0.004, 0.018, -0.028970269,
       0.008394766, -0.019780077},
      {179.9, 71.2, 0, -2061678.987617, 3598.312299, 6015615.085294, 0.002, 0.045, -0.013, -0.045003422, -0.002370508,
       -0.012925660},
  };
  t.PointsCount = 3;
  for (int i = 1; i <= 3; ++i) {
    const Row& r = rows[i - 1];
    t.pNames[i] = "P" + std::to_string(i);
    t.pSynchro[i] = true;
    t.sPoints[i] = {r.x, r.y, r.z};
    t.hrPoints[i] = {r.dx, r.dy, r.dz};
  }
  const std::vector<TLocalResidual> local = LocalResiduals(t, TEstimationModel::Helmert);
  ASSERT_EQ(local.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    // cct prints 9 decimals of residuals of a few centimetres.
    EXPECT_NEAR(static_cast<double>(local[static_cast<size_t>(i)].north), rows[i].north, 2e-9);
    EXPECT_NEAR(static_cast<double>(local[static_cast<size_t>(i)].east), rows[i].east, 2e-9);
    EXPECT_NEAR(static_cast<double>(local[static_cast<size_t>(i)].up), rows[i].up, 2e-9);
  }
  // The table's columns in that order, north first.
  const THelmertTable table = LocalResidualTable(t, TEstimationModel::Helmert);
  EXPECT_EQ(table.header[1], "  North, m");
  EXPECT_EQ(table.header[2], "   East, m");
  EXPECT_EQ(table.header[3], "     Up, m");
  EXPECT_EQ(table.points[0][1], "     0.008");
  EXPECT_EQ(table.points[0][2], "    -0.012");
  EXPECT_EQ(table.points[0][3], "     0.021");
  // RMS(All) of north: sqrt((0.008157^2 + 0.008395^2 + 0.002371^2) / 3) = 0.006917.
  EXPECT_EQ(table.rmsAll[1], "     0.007");
}

// The affine residuals are the report's: northing, easting, and the height left by AddZ.
TEST_F(EstimationResults, AffineResidualsAreTheReportsNorthingEastingAndHeight) {
  t.Mode = modeAffineList;
  const Extended s[4][3] = {{1000, 2000, 10}, {1500, 2100, 11}, {1200, 2600, 12}, {1300, 2300, 12}};
  const Extended e[4][3] = {{0.004L, 0, 0.01L}, {0, -0.009L, -0.01L}, {0.006L, 0.003L, 0}, {-0.004L, 0.012L, 0}};
  t.PointsCount = 4;
  for (int i = 1; i <= 4; ++i) {
    t.pNames[i] = "A" + std::to_string(i);
    t.pSynchro[i] = true;
    t.sPoints[i] = {s[i - 1][0], s[i - 1][1], s[i - 1][2]};
    t.dPoints[i] = {s[i - 1][0] + 10 + e[i - 1][0], s[i - 1][1] + 5 + e[i - 1][1], s[i - 1][2] + 0.5L + e[i - 1][2]};
  }
  ASSERT_EQ(t.DefineAffineCoeffs(), 0);
  const std::vector<TLocalResidual> local = LocalResiduals(t, TEstimationModel::Affine);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(local[static_cast<size_t>(i - 1)].north, t.arPoints[i].X);
    EXPECT_EQ(local[static_cast<size_t>(i - 1)].east, t.arPoints[i].Y);
    EXPECT_NEAR(local[static_cast<size_t>(i - 1)].up, e[i - 1][2], 1e-12L) << "the mean height error is 0";
  }
  // The parameters as the report's key lines write them, each with its unit.
  const std::vector<TEstimatedParameter> p = AffineParameters(t);
  const std::vector<std::string> keys = AffineCatalogueLines(t);
  ASSERT_EQ(p.size(), 7u);
  ASSERT_EQ(keys.size(), 7u);
  for (size_t k = 0; k < 7; ++k) EXPECT_EQ(p[k].name + "=" + p[k].value, keys[k]);
  EXPECT_EQ(p[0].name, "AffTransN");
  EXPECT_EQ(p[0].unit, "m");
  EXPECT_EQ(p[3].unit, "\u00b0");
  EXPECT_EQ(p[6].unit, "");
}

TEST(HelmertParameters, TheLinesValuesWithTheirUnits) {
  const std::vector<TEstimatedParameter> p = HelmertParameters(HelmertLine({1.23456L, -2, 0, 1e-6L, 0, -1e-6L, 1e-6L}));
  ASSERT_EQ(p.size(), 7u);
  const char* expected[7][3] = {{"DX", "1.2346", "m"},         {"DY", "-2.0000", "m"},
                                {"DZ", "0.0000", "m"},         {"RX", "0.2062648", "arcsec"},
                                {"RY", "0.0000000", "arcsec"}, {"RZ", "-0.2062648", "arcsec"},
                                {"Scale", "1.0000000", "ppm"}};
  for (size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(p[k].name, expected[k][0]);
    EXPECT_EQ(p[k].value, expected[k][1]);
    EXPECT_EQ(p[k].unit, expected[k][2]);
  }
  EXPECT_TRUE(HelmertParameters("AffTransN=1").empty());
  EXPECT_TRUE(HelmertParameters("Helmert=1 2 3").empty()) << "a cut line gives no parameters";
}

// The affine estimation reads grid, north-east, metres and metre heights: each side set otherwise is
// named with what it says; pasted pairs are read by the source side alone.
TEST_F(EstimationResults, AffineSidesThatDoNotFitAreNamed) {
  for (TSide side : {sideHelmSource, sideHelmDest})
    t.Side(side).SetCodes({.type = ctGrid, .order = coNorthEast, .xyUnits = luMetre, .zUnits = luMetre});
  EXPECT_EQ(AffineSidesFault(t, false), "");
  t.Side(sideHelmDest).SetCodes({.order = coEastNorth, .xyUnits = luFoot, .zUnits = luSurveyFoot});
  EXPECT_EQ(AffineSidesFault(t, false),
            "The affine transformation reads plane coordinates: grid, north-east, metres, heights in metres. The "
            "destination side is set to: east-north, feet, heights in US survey feet. Set the sides so, or choose "
            "Helmert coefficients.");
  EXPECT_EQ(AffineSidesFault(t, true), "") << "pairs are read as the source side says";
  t.Side(sideHelmSource).SetCodes({.type = ctGeographic});
  EXPECT_NE(AffineSidesFault(t, true).find("The source side is set to: geographic."), std::string::npos);
  t.Side(sideHelmSource).SetCodes({.type = ctGeocentric});
  EXPECT_NE(AffineSidesFault(t, true).find("The source side is set to: geocentric."), std::string::npos);
  LanguageState().RussianInterface = true;
  EXPECT_NE(AffineSidesFault(t, true).find("Исходный датум задан так: геоцентрические."), std::string::npos);
}

// Points that cannot be what the sides read them as: far off the ellipsoid, or spread over sizes
// the other side's points do not have. A sound set, and a set too small to compare, pass.
TEST_F(EstimationResults, HelmertPointsTheSidesCannotHaveReadAreNamed) {
  auto fill = [&](std::vector<TLonLat> source, Extended destScale, Extended destOffset) {
    t.PointsCount = static_cast<int32_t>(source.size());
    for (int i = 1; i <= t.PointsCount; ++i) {
      const TLonLat g = source[static_cast<size_t>(i - 1)];
      t.pNames[i] = "P" + std::to_string(i);
      t.pSynchro[i] = true;
      t.sPoints[i] = GeodeticToGeocentric(g, 6378245.0L, 1 - std::pow(1 - 1 / 298.3L, 2));
      const T3D w = GeodeticToGeocentric(g, 6378137.0L, 1 - std::pow(1 - 1 / 298.257223563L, 2));
      t.dPoints[i] = {w.X * destScale + destOffset, w.Y * destScale + destOffset, w.Z * destScale + destOffset};
    }
  };
  const std::vector<TLonLat> area = {{DegToRad(30.1L), DegToRad(50.2L), 120},
                                     {DegToRad(30.9L), DegToRad(50.3L), 150},
                                     {DegToRad(31.4L), DegToRad(49.8L), 110},
                                     {DegToRad(30.6L), DegToRad(49.6L), 180}};
  fill(area, 1, 0);
  EXPECT_EQ(HelmertPointsFault(t), "");
  // 0.1 % larger (a scale of 1000 ppm, 6 km above the ellipsoid): more than a datum pair does, but
  // within what the check refuses; the estimation shows such a scale.
  fill(area, 1.001L, 0);
  EXPECT_EQ(HelmertPointsFault(t), "");

  // Latitude and longitude numbers read as geocentric X, Y, Z: 6 356 km and more below the surface.
  fill(area, 1, 0);
  for (int i = 1; i <= 4; ++i) t.dPoints[i] = {50.2L + i, 30.1L + i, 120};
  const std::string below = HelmertPointsFault(t);
  EXPECT_EQ(below.rfind("Point P1 of the destination side lies 63", 0), 0u) << below;
  EXPECT_NE(below.find("The side reads its points as geocentric X Y Z, metres."), std::string::npos) << below;

  // A blunder of a kilometre in a set a hundred kilometres across: the other pairs agree, so the
  // estimation shows it (and the point can be switched off).
  fill(area, 1, 0);
  t.dPoints[3].X += 1000;
  EXPECT_EQ(HelmertPointsFault(t), "");

  // Distances 2 % longer on one side, both on the ellipsoid: the sides read their files differently.
  fill(area, 1, 0);
  const T3D centre = t.dPoints[1];
  for (int i = 1; i <= 4; ++i) {
    const T3D& d = t.dPoints[i];
    t.dPoints[i] = {centre.X + (d.X - centre.X) * 1.02L, centre.Y + (d.Y - centre.Y) * 1.02L,
                    centre.Z + (d.Z - centre.Z) * 1.02L};
  }
  const std::string spread = HelmertPointsFault(t);
  EXPECT_EQ(spread.rfind("The source points spread over ", 0), 0u) << spread;
  EXPECT_NE(spread.find("(source: geocentric X Y Z, metres; destination: geocentric X Y Z, metres)."),
            std::string::npos)
      << spread;
  // A point switched off does not count; identical points have no spread to compare.
  for (int i = 1; i <= 4; ++i) t.pSynchro[i] = i == 1;
  EXPECT_EQ(HelmertPointsFault(t), "");
  fill({area[0], area[0], area[0], area[0]}, 1, 0);
  EXPECT_EQ(HelmertPointsFault(t), "");
}

TEST(HelmertFailureText, NamesWhy) {
  EXPECT_EQ(HelmertFailureText(1),
            "Helmert coefficients not defined: the common points do not determine the seven parameters (points that "
            "coincide or lie on one line)");
  EXPECT_EQ(HelmertFailureText(10), "Helmert coefficients not defined: the iteration did not converge in 500 steps");
  EXPECT_EQ(HelmertFailureText(20), "Helmert coefficients not defined: a correction grew beyond every bound");
}

// The closing lines: the model, each side's datum with how its points were read, the files (or
// where the pairs came from) and the date; in the interface language.
TEST_F(EstimationResults, ReportOriginNamesModelDatumsFilesAndDate) {
  t.hpsFileName = "/survey/s.txt";
  t.hpdFileName = "/survey/d.txt";
  t.Side(sideHelmDest).SetCodes({.type = ctGeographic, .angle = afDegrees, .zUnits = luFoot});
  t.Mode = modeHelmertFiles;
  EXPECT_EQ(EstimationReportOrigin(t, TEstimationModel::Helmert, "", "2024-05-17"),
            (std::vector<std::string>{"", "Model: 7-parameter Helmert (coordinate frame) on geocentric points",
                                      "Source datum: Krassovsky (geocentric X Y Z, metres)",
                                      "Destination datum: WGS 84 (geographic, decimal degrees, heights in feet)",
                                      "Source points: /survey/s.txt", "Destination points: /survey/d.txt",
                                      "Date: 2024-05-17"}));
  // The affine reading, whatever the sides say; pairs from a file, or pasted.
  t.Mode = modeAffineList;
  const std::vector<std::string> pairs = {"A 1 2 3 4 5 6"};
  t.strList = &pairs;
  const std::vector<std::string> affine = EstimationReportOrigin(t, TEstimationModel::Affine, "/survey/p.txt", "D");
  ASSERT_EQ(affine.size(), 6u);
  EXPECT_EQ(affine[1], "Model: Affine plane transformation (each axis its own rotation and scale), height shift");
  EXPECT_EQ(affine[2], "Source datum: Krassovsky (grid, north-east, metres, heights in metres)");
  EXPECT_EQ(affine[3], "Destination datum: WGS 84 (grid, north-east, metres, heights in metres)");
  EXPECT_EQ(affine[4], "Common points: pairs from /survey/p.txt");
  EXPECT_EQ(EstimationReportOrigin(t, TEstimationModel::Affine, "", "D")[4], "Common points: pasted in the window");
  LanguageState().RussianInterface = true;
  const std::vector<std::string> russian = EstimationReportOrigin(t, TEstimationModel::Helmert, "", "D");
  EXPECT_EQ(russian[1], "Модель: Гельмерт, 7 параметров (поворот системы координат), по геоцентрическим точкам");
  EXPECT_EQ(russian[5], "Дата: D");
  // Today, as the calendar writes it.
  const std::string today = ReportDate();
  ASSERT_EQ(today.size(), 10u);
  EXPECT_TRUE(std::all_of(today.begin(), today.end(), [](char c) { return c == '-' || std::isdigit(c); })) << today;
  EXPECT_EQ(today[4], '-');
  EXPECT_EQ(today[7], '-');
}

// The command line's reports end with the same lines; the settings it saves are the sides as given.
TEST(EstimateCli, ReportsEndWithTheirOriginAndAffineRunsSaveTheSidesAsGiven) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  std::ofstream(catalogue) << "[K]\na=6378245\nf=298.3\n[W]\na=6378137\nf=298.257223563\n";
  std::ofstream(dir.File("s.txt")) << "A 1000 2000 10\nB 1500 2100 11\nC 1200 2600 12\n";
  std::ofstream(dir.File("d.txt")) << "A 1010 2005 10.5\nB 1510 2105 11.5\nC 1210 2605 12.5\n";
  std::ofstream(dir.File("p.txt")) << "A 1000 2000 10 1010 2005 10.5\nB 1500 2100 11 1510 2105 11.5\n";
  const CliResult files = RunCli({"--catalogue", catalogue, "estimate", "affine", dir.File("s.txt"), dir.File("d.txt"),
                                  "--from", "1", "--to", "2", "--save-settings", dir.File("s.ini")});
  ASSERT_EQ(files.exitCode, 0) << files.err;
  EXPECT_EQ(files.out.rfind("Coefficients: \n", 0), 0u) << "the report's first line stays first";
  // After the model's lines: the model, the datums, the files and the date, then the precision.
  const std::string origin =
      "\n\nModel: Affine plane transformation (each axis its own rotation and scale), height shift\n"
      "Source datum: K (grid, north-east, metres, heights in metres)\n"
      "Destination datum: W (grid, north-east, metres, heights in metres)\n"
      "Source points: " +
      dir.File("s.txt") + "\nDestination points: " + dir.File("d.txt") + "\nDate: " + ReportDate() +
      "\n\nPoints used: ";
  EXPECT_NE(files.out.find(origin), std::string::npos) << files.out;
  EXPECT_LT(files.out.find("\nRMS\t"), files.out.find(origin)) << "the old lines come first";
  // The estimation sides stay geographic, as the options (their defaults) give them.
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFileLines(dir.File("s.ini"), lines));
  for (const char* section : {"[Helmert source parameters]", "[Helmert destination parameters]"}) {
    const auto at = std::find(lines.begin(), lines.end(), section);
    ASSERT_NE(at, lines.end()) << section;
    const auto type =
        std::find_if(at, lines.end(), [](const std::string& l) { return l.rfind("CoordinateType=", 0) == 0; });
    ASSERT_NE(type, lines.end());
    EXPECT_EQ(*type, "CoordinateType=10") << section;
  }
  const CliResult pairs = RunCli({"--catalogue", catalogue, "estimate", "affine", "--pairs", dir.File("p.txt"),
                                  "--from", "1", "--to", "2", "--language", "uk"});
  ASSERT_EQ(pairs.exitCode, 0) << pairs.err;
  EXPECT_NE(pairs.out.find("\nСпільні точки: пари з файлу " + dir.File("p.txt") + "\n"), std::string::npos)
      << pairs.out;
}

}  // namespace
}  // namespace pelorin
