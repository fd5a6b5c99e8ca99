// Common points, Helmert and affine estimation, and their reports.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "geodesy/geocentric.h"
#include "plane/matrix.h"
#include "support/number_format.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "translation/estimation_report.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

constexpr Extended kArcSec = kPi / 180 / 3600;

THelmertCoeffs KnownSet() { return {24.5L, -121.3L, -75.9L, 3.2L * kArcSec, -1.7L * kArcSec, 4.4L * kArcSec, 2.5e-6L}; }

// Geocentric points over Ukraine on Krassovsky.
std::vector<T3D> SourcePoints(int count) {
  std::vector<T3D> points;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> lat(45, 52), lon(22, 40), h(0, 400);
  for (int i = 0; i < count; ++i)
    points.push_back(GeodeticToGeocentric({DegToRad(lon(rng)), DegToRad(lat(rng)), h(rng)}, 6378245.0L,
                                          1 - std::pow(1 - 1 / 298.3L, 2)));
  return points;
}

void WritePoints(const std::string& path, const std::vector<std::string>& names, const std::vector<T3D>& p) {
  std::ofstream out(path);
  out << "; common points\n";
  for (size_t i = 0; i < p.size(); ++i)
    out << names[i] << " " << FormatFixed(p[i].X, 6) << " " << FormatFixed(p[i].Y, 6) << " " << FormatFixed(p[i].Z, 6)
        << "\n";
}

std::vector<std::string> Names(size_t n) {
  std::vector<std::string> names;
  for (size_t i = 0; i < n; ++i) names.push_back("P" + std::to_string(i + 1));
  return names;
}

class Estimation : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDatumCatalogueFromLines({"[Krassovsky]", "a=6378245", "f=298.3", "[WGS 84]", "a=6378137", "f=298.257223563"});
    t.SetHelmSourceDatumNumber(1);
    t.SetHelmDestDatumNumber(2);
    for (auto type : {&TPointTranslator::SetHelmSourceCoordType, &TPointTranslator::SetHelmDestCoordType}) (t.*type)(ctGeocentric);
    for (auto u : {&TPointTranslator::SetHelmSourceXYUnits, &TPointTranslator::SetHelmDestXYUnits,
                   &TPointTranslator::SetHelmSourceZUnits, &TPointTranslator::SetHelmDestZUnits})
      (t.*u)(luMetre);
    t.Mode = modeHelmertFiles;
  }
  void Read(const std::vector<T3D>& s, const std::vector<T3D>& d) {
    WritePoints(dir.File("s.txt"), Names(s.size()), s);
    WritePoints(dir.File("d.txt"), Names(d.size()), d);
    t.SetHelmSPointsFileName(dir.File("s.txt"));
    t.SetHelmDPointsFileName(dir.File("d.txt"));
  }
  TempDir dir;
  TPointTranslator t;
};

TEST_F(Estimation, RecoversAKnownSetFromExactPoints) {
  const auto source = SourcePoints(12);
  std::vector<T3D> dest;
  const THelmertTransform known = HelmertTransformFromCoeffs(KnownSet());
  for (const auto& p : source) dest.push_back(ApplyHelmertTransform(p, known));
  Read(source, dest);
  ASSERT_EQ(t.PointsCount, 12);
  ASSERT_EQ(t.DefineHelmertCoeffs(), 0);
  const THelmertCoeffs k = KnownSet();
  EXPECT_LE(std::fabs(t.sHelmert.DX - k.DX), 1e-4L);
  EXPECT_LE(std::fabs(t.sHelmert.DY - k.DY), 1e-4L);
  EXPECT_LE(std::fabs(t.sHelmert.DZ - k.DZ), 1e-4L);
  EXPECT_LE(std::fabs(t.sHelmert.RX - k.RX) / kArcSec, 1e-6L);
  EXPECT_LE(std::fabs(t.sHelmert.RY - k.RY) / kArcSec, 1e-6L);
  EXPECT_LE(std::fabs(t.sHelmert.RZ - k.RZ) / kArcSec, 1e-6L);
  EXPECT_LE(std::fabs(t.sHelmert.Scale - k.Scale) * 1e6L, 1e-6L);
  for (int i = 1; i <= t.PointsCount; ++i) {
    EXPECT_LE(std::fabs(t.hrPoints[i].X), 1e-4L);
    EXPECT_LE(std::fabs(t.hrPoints[i].Z), 1e-4L);
  }
}

// An independent least-squares solution: Gauss-Newton with the analytic Jacobian of
// X' = T + (1 + s) R X, R rows (1, rz, -ry), (-rz, 1, rx), (ry, -rx, 1).
THelmertCoeffs AnalyticLeastSquares(const std::vector<T3D>& s, const std::vector<T3D>& d) {
  THelmertCoeffs c;
  for (int iteration = 0; iteration < 10; ++iteration) {
    Extended N[7][7] = {}, u[7] = {};
    const THelmertTransform tr = HelmertTransformFromCoeffs(c);
    for (size_t i = 0; i < s.size(); ++i) {
      const T3D& p = s[i];
      const T3D image = ApplyHelmertTransform(p, tr);
      const Extended m = 1 + c.Scale;
      const Extended rows[3][7] = {
          {1, 0, 0, 0, -m * p.Z, m * p.Y, p.X + c.RZ * p.Y - c.RY * p.Z},
          {0, 1, 0, m * p.Z, 0, -m * p.X, -c.RZ * p.X + p.Y + c.RX * p.Z},
          {0, 0, 1, -m * p.Y, m * p.X, 0, c.RY * p.X - c.RX * p.Y + p.Z}};
      const Extended v[3] = {d[i].X - image.X, d[i].Y - image.Y, d[i].Z - image.Z};
      for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 7; ++j) {
          u[j] += rows[r][j] * v[r];
          for (int k = 0; k < 7; ++k) N[j][k] += rows[r][j] * rows[r][k];
        }
    }
    Extended a[49], x[7];
    for (int j = 0; j < 7; ++j)
      for (int k = 0; k < 7; ++k) a[j * 7 + k] = N[j][k];
    if (!SolveGaussInPlace(a, u, x, 7, 1e-30L, nullptr)) break;
    Extended* fields[7] = {&c.DX, &c.DY, &c.DZ, &c.RX, &c.RY, &c.RZ, &c.Scale};
    for (int j = 0; j < 7; ++j) *fields[j] += x[j];
  }
  return c;
}

TEST_F(Estimation, NoisyPointsMatchAnIndependentLeastSquaresSolution) {
  const auto source = SourcePoints(30);
  std::vector<T3D> dest;
  const THelmertTransform known = HelmertTransformFromCoeffs(KnownSet());
  std::mt19937 rng(11);
  std::normal_distribution<double> noise(0, 0.02);
  for (const auto& p : source) {
    T3D q = ApplyHelmertTransform(p, known);
    dest.push_back({q.X + noise(rng), q.Y + noise(rng), q.Z + noise(rng)});
  }
  Read(source, dest);
  ASSERT_EQ(t.DefineHelmertCoeffs(), 0);
  // The points went through files with 6 decimals; the reference sees the same values.
  std::vector<T3D> s, d;
  for (int i = 1; i <= t.PointsCount; ++i) {
    s.push_back(t.sPoints[i]);
    d.push_back(t.dPoints[i]);
  }
  const THelmertCoeffs ref = AnalyticLeastSquares(s, d);
  // The numerical derivatives stop at the design's tolerances (1e-5 m, 1e-10 rad, 1e-11), so the two
  // solutions agree to a few of those steps.
  EXPECT_LE(std::fabs(t.sHelmert.DX - ref.DX), 2e-4L);
  EXPECT_LE(std::fabs(t.sHelmert.DZ - ref.DZ), 2e-4L);
  EXPECT_LE(std::fabs(t.sHelmert.RX - ref.RX) / kArcSec, 1e-4L);
  EXPECT_LE(std::fabs(t.sHelmert.RZ - ref.RZ) / kArcSec, 1e-4L);
  EXPECT_LE(std::fabs(t.sHelmert.Scale - ref.Scale) * 1e6L, 1e-4L);
}

TEST_F(Estimation, PairingRules) {
  const auto source = SourcePoints(10);
  {
    std::ofstream s(dir.File("s.txt"));
    for (int i = 0; i < 10; ++i) s << "P" << i + 1 << " " << FormatFixed(source[i].X, 3) << " 2 3\n";
    std::ofstream d(dir.File("d.txt"));
    d << "P1 9 9 9\n"          // replaced by the later P1
      << "p2 1 2 3\n"          // letter case matters: no partner, an error
      << "P1 1 1 1\n";
    for (int i = 3; i <= 10; ++i) d << "P" << i << " 4 5 6\n";
    d << "P11 4 5 6\nP12 4 5 6\n";  // the 11th and 12th records exceed the 10 source points
  }
  t.SetHelmSPointsFileName(dir.File("s.txt"));
  EXPECT_EQ(t.PointsCount, 10);
  t.SetHelmDPointsFileName(dir.File("d.txt"));
  EXPECT_EQ(t.pNames[1], "P1");
  EXPECT_EQ(t.dPoints[1].X, 1) << "a later record with the same name replaces the earlier one";
  EXPECT_EQ(t.PointsCount, 8) << "P2 and P10 have no partner and are removed";
  EXPECT_EQ(t.pNames[2], "P3");
  for (int i = 1; i <= t.PointsCount; ++i) EXPECT_TRUE(t.pSynchro[i]);
  // p2 unmatched (1), accepted records beyond 10: P10, P11, P12 (3), removals P2, P10 (2).
  EXPECT_EQ(t.dErrCount, 6);
}

TEST_F(Estimation, StoreHolds999Points) {
  {
    std::ofstream s(dir.File("s.txt"));
    for (int i = 1; i <= 1200; ++i) s << "P" << i << " " << i << " 2 3\n";
    s << "bad\n";
  }
  t.SetHelmSPointsFileName(dir.File("s.txt"));
  EXPECT_EQ(t.PointsCount, 999);
  EXPECT_EQ(t.sErrCount, 202);
}

TEST_F(Estimation, SwitchingAPointOffMovesItsResidualToRmsOff) {
  const auto source = SourcePoints(8);
  std::vector<T3D> dest;
  const THelmertTransform known = HelmertTransformFromCoeffs(KnownSet());
  for (const auto& p : source) dest.push_back(ApplyHelmertTransform(p, known));
  dest[3].X += 1.0L;  // one blunder
  Read(source, dest);
  ASSERT_EQ(t.DefineHelmertCoeffs(), 0);
  THelmertResiduals before = HelmertResiduals(t);
  EXPECT_EQ(before.offCount, 0);
  EXPECT_GT(before.rmsOn.X, 0.1L);
  t.pSynchro[4] = false;
  ASSERT_EQ(t.DefineHelmertCoeffs(), 0);
  THelmertResiduals after = HelmertResiduals(t);
  EXPECT_EQ(after.onCount, 7);
  EXPECT_LT(after.rmsOn.X, 1e-3L) << "without the blunder the others fit exactly";
  EXPECT_GT(after.rmsOff.X, 0.5L) << "the excluded point keeps its last residual";
  const auto lines = HelmertReportLines(t);
  EXPECT_NE(lines[lines.size() - 2].find("RMS(Off)\t"), std::string::npos);
}

// Pasted grid pairs take the zone from the source easting; the destination datum's own zone is
// left as it was.
TEST_F(Estimation, PastedGridPairsKeepTheDestinationZone) {
  LoadDatumCatalogueFromLines({"[GK]", "a=6378245", "f=298.3", "[GK2]", "a=6378245", "f=298.3"});
  TPointTranslator p;
  p.SetHelmSourceDatumNumber(1);
  p.SetHelmDestDatumNumber(2);
  p.SetHelmSourceCoordType(ctGrid);
  p.SetHelmSourceCoordOrder(coNorthEast);
  p.SetHelmSourceXYUnits(luMetre);
  p.SetHelmSourceZUnits(luMetre);
  p.Mode = modeHelmertList;
  const std::vector<std::string> pairs = {"A 5540000 5500000 100 5540000 5500000 100",
                                          "B 5600000 5600000 100 5600000 5600000 100"};
  p.SetHelmFromStringList(&pairs);
  EXPECT_EQ(p.Error, 0);
  EXPECT_EQ(p.PointsCount, 2);
  EXPECT_EQ(p.HelmDestDatum()->CurrentZone(), 0);
  EXPECT_NEAR(static_cast<double>(p.sPoints[1].X), static_cast<double>(p.dPoints[1].X), 1e-6);

  const std::vector<std::string> noZone = {"C 5540000 500000 100 5540000 500000 100"};
  p.SetHelmFromStringList(&noZone);
  EXPECT_EQ(p.Error, errNoZone) << "a source easting without a zone on a datum without one";
  EXPECT_EQ(p.PointsCount, 0);
}

TEST(HelmertLine, CatalogueFormat) {
  THelmertCoeffs c{1.23456L, -2, 0, 1e-6L, 0, -1e-6L, 1e-6L};
  EXPECT_EQ(HelmertLine(c), "Helmert=1.2346 -2.0000 0.0000 0.2062648 0.0000000 -0.2062648 1.0000000");
}

// Affine: a rotated, scaled and shifted plane set comes back, with both branches of the rotation key.
TEST(AffineEstimation, RecoversRotationScaleAndShift) {
  struct Case {
    Extended rotationDeg, scale;
    Extended expectedKey;
  };
  const Case cases[] = {{12.5L, 1.00002L, 12.5L}, {90, 1, 90}, {-90, 1, 270}};
  for (const auto& c : cases) {
    for (bool prefix : {false, true}) {
      TPointTranslator t;
      t.Mode = modeAffineList;
      const Extended r = DegToRad(c.rotationDeg);
      for (int i = 1; i <= 6; ++i) {
        const T2D s{1000.0L * i, 300.0L + 700 * i * i};
        t.pNames[i] = "A" + std::to_string(i);
        t.sPoints[i] = {s.X, s.Y + (prefix ? 5000000.0L : 0), 100.0L + i};
        const T2D d{10 + c.scale * (std::cos(r) * s.X + std::sin(r) * s.Y),
                    500000 + c.scale * (-std::sin(r) * s.X + std::cos(r) * s.Y)};
        t.dPoints[i] = {d.X, d.Y + (prefix ? 5000000.0L : 0), 102.5L + i};
      }
      t.PointsCount = 6;
      ASSERT_EQ(t.DefineAffineCoeffs(), 0);
      const TAffineKeys k = AffineKeys(t.AffTrans);
      EXPECT_LE(std::fabs(t.AffTrans.X0 - 10), 1e-5L) << c.rotationDeg;
      EXPECT_LE(std::fabs(t.AffTrans.Y0 - 500000), 1e-5L);
      EXPECT_LE(std::fabs(k.rotationX - c.expectedKey), 1e-9L) << c.rotationDeg << " prefix " << prefix;
      EXPECT_LE(std::fabs(k.scaleX - c.scale), 1e-12L);
      EXPECT_LE(std::fabs(t.AddZ - 2.5L), 1e-12L);
      EXPECT_LE(std::fabs(t.aRMS.X) + std::fabs(t.aRMS.Y), 1e-6L);
    }
  }
  TPointTranslator empty;
  EXPECT_EQ(empty.DefineAffineCoeffs(), 255);
}

TEST(EstimateCli, AffineReportFile) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  std::ofstream(catalogue) << "[K]\na=6378245\nf=298.3\n[W]\na=6378137\nf=298.257223563\n";
  std::ofstream(dir.File("s.txt")) << "A 1000 2000 10\nB 1500 2100 11\nC 1200 2600 12\n";
  std::ofstream(dir.File("d.txt")) << "A 1010 2005 10.5\nB 1510 2105 11.5\nC 1210 2605 12.5\n";
  const CliResult r = RunCli({"--catalogue", catalogue, "estimate", "affine", dir.File("s.txt"), dir.File("d.txt"),
                              "--from", "1", "--to", "2", "--report", dir.File("affine.txt")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(dir.File("affine.txt"), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str().rfind("Coefficients: \r\n" + std::string(48, '=') + "\r\nAffTransN=10.000\r\nAffTransE=5.000\r\n"
                              "AffTransH=0.500\r\n", 0), 0u) << bytes.str();
}

TEST(EstimateCli, HelmertReportFromPairsAndRefusals) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  std::ofstream(catalogue) << "[K]\na=6378245\nf=298.3\n[W]\na=6378137\nf=298.257223563\n";
  const auto source = SourcePoints(6);
  const THelmertTransform known = HelmertTransformFromCoeffs(KnownSet());
  {
    std::ofstream pairs(dir.File("pairs.txt"));
    for (size_t i = 0; i < source.size(); ++i) {
      const T3D d = ApplyHelmertTransform(source[i], known);
      pairs << "Q" << i + 1 << " " << FormatFixed(source[i].X, 4) << " " << FormatFixed(source[i].Y, 4) << " "
            << FormatFixed(source[i].Z, 4) << " " << FormatFixed(d.X, 4) << " " << FormatFixed(d.Y, 4) << " "
            << FormatFixed(d.Z, 4) << "\n";
    }
    pairs << "broken line\n";
  }
  const std::vector<std::string> base = {"--catalogue", catalogue, "estimate", "helmert", "--from", "1", "--to", "2",
                                         "--from-type", "ecef", "--to-type", "ecef", "--pairs", dir.File("pairs.txt")};
  CliResult r = RunCli(base);
  EXPECT_EQ(r.exitCode, 1) << "an error line asks whether to go on; the default answer is No";
  EXPECT_NE(r.err.find("Points count: 6 Errors count: 1. Continue?"), std::string::npos) << r.err;

  auto withYes = base;
  withYes.push_back("--yes");
  r = RunCli(withYes);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The pairs were written with 0.1 mm; six points spread over a few hundred kilometres give the
  // set back to a millimetre and 1e-4 arc-seconds.
  const size_t at = r.out.find("Helmert=");
  ASSERT_NE(at, std::string::npos) << r.out;
  std::istringstream values(r.out.substr(at + 8));
  const Extended expected[7] = {24.5L, -121.3L, -75.9L, 3.2L, -1.7L, 4.4L, 2.5L};
  for (int k = 0; k < 7; ++k) {
    long double v;
    values >> v;
    EXPECT_LE(std::fabs(v - expected[k]), k < 3 ? 1e-3L : 1e-4L) << k;
  }
  EXPECT_NE(r.out.find("RMS(All)\t"), std::string::npos);

  auto off = withYes;
  off.insert(off.end(), {"--off", "Q1", "--off", "Q2", "--off", "Q3"});
  r = RunCli(off);
  EXPECT_EQ(r.exitCode, 1) << "the third point would leave only 3 on";
  EXPECT_NE(r.out.find("   Off  "), std::string::npos);

  // --report writes the printed lines with CR LF; the language follows --language (English by default).
  for (auto [language, firstLine] : {std::pair{"", "Helmert coefficients"},
                                     {"ru", "Результаты расчета коэффициентов Хельмерта"},
                                     {"uk", "Результати розрахунку коефіцієнтів Гельмерта"}}) {
    auto reported = withYes;
    reported.insert(reported.end(), {"--report", dir.File("report.txt")});
    if (*language) reported.insert(reported.end(), {"--language", language});
    r = RunCli(reported);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string crlf;
    for (size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
      crlf += r.out.substr(start, end - start) + "\r\n";
    std::ifstream in(dir.File("report.txt"), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), crlf) << language;
    EXPECT_EQ(bytes.str().rfind(std::string(firstLine) + "\r\n", 0), 0u) << language;
  }
  auto unwritable = withYes;
  unwritable.insert(unwritable.end(), {"--report", dir.File("no-such-folder/report.txt")});
  r = RunCli(unwritable);
  EXPECT_EQ(r.exitCode, 1) << "a report that could not be written is a failure";
  EXPECT_NE(r.err.find("could not be written"), std::string::npos);
  auto badLanguage = withYes;
  badLanguage.insert(badLanguage.end(), {"--language", "de"});
  EXPECT_EQ(RunCli(badLanguage).exitCode, 2);

  std::ofstream(dir.File("three.txt")) << "A 1 2 3 1 2 3\nB 4 5 6 4 5 6\nC 7 8 9 7 8 9\n";
  auto three = base;
  three.back() = dir.File("three.txt");
  r = RunCli(three);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Pounts count < 4"), std::string::npos);
}

}  // namespace
}  // namespace pelorin
