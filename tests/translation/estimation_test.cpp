// Common points, Helmert and affine estimation, and their reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "geodesy/geocentric.h"
#include "plane/matrix.h"
#include "plane/metrology.h"
#include "support/number_format.h"
#include "tests/common/fixture_table.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "services/estimation_report.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

// Checks the estimation of Helmert and affine coefficients from common points, on the translator
// itself and through the command line. Most Helmert tests make source points from a fixed seed,
// map them with a known set, write both lists to files and expect the set back. Setting a file
// name reads the file at once, so the datums, coordinate types and mode must be set before it, and
// the source file must come before the destination file that is paired with it by name.
// DefineHelmertCoeffs then fills the coefficients and the residuals, from which HelmertResiduals
// forms the RMS values. The translator's point arrays count from 1, while the vectors of the tests
// count from 0.
constexpr Extended kArcSec = kPi / 180 / 3600;

// Shifts are in metres, rotations are stored in radians and the scale is the difference from one:
// 2.5e-6 stands for 2.5 parts per million, a factor of 1.0000025.
THelmertCoeffs KnownSet() { return {24.5L, -121.3L, -75.9L, 3.2L * kArcSec, -1.7L * kArcSec, 4.4L * kArcSec, 2.5e-6L}; }

// Every parameter of a set against an expected set: shifts in metres, rotations in arc-seconds,
// scale in parts per million.
void ExpectSameSet(const THelmertCoeffs& a, const THelmertCoeffs& e, Extended metres, Extended arcSeconds,
                   Extended ppm) {
  EXPECT_NEAR(a.DX, e.DX, metres);
  EXPECT_NEAR(a.DY, e.DY, metres);
  EXPECT_NEAR(a.DZ, e.DZ, metres);
  // Dividing by one arc-second in radians brings the rotations to the unit of the tolerance. The
  // scale below is multiplied by a million for the same reason.
  EXPECT_NEAR(a.RX / kArcSec, e.RX / kArcSec, arcSeconds);
  EXPECT_NEAR(a.RY / kArcSec, e.RY / kArcSec, arcSeconds);
  EXPECT_NEAR(a.RZ / kArcSec, e.RZ / kArcSec, arcSeconds);
  EXPECT_NEAR(a.Scale * 1e6L, e.Scale * 1e6L, ppm);
}

// Geocentric points over Ukraine on Krassovsky.
std::vector<T3D> SourcePoints(int count) {
  std::vector<T3D> points;
  // The fixed seed makes the set repeatable with a given standard library. A longer set begins
  // with the points of a shorter one, so SourcePoints(1) gives the first point of
  // SourcePoints(12).
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> lat(45, 52), lon(22, 40), h(0, 400);
  // Longitude comes before latitude in the argument, and the braces fix the order of the draws as
  // longitude, latitude, height. The last argument is the squared eccentricity 1 - (1 - f)^2,
  // about 0.0066934 for f = 1/298.3.
  for (int i = 0; i < count; ++i)
    points.push_back(GeodeticToGeocentric({DegToRad(lon(rng)), DegToRad(lat(rng)), h(rng)}, 6378245.0L,
                                          1 - std::pow(1 - 1 / 298.3L, 2)));
  return points;
}

// The names must be at least as many as the points, since both are read with one index. Six
// decimals round the coordinates to a micrometre, far below the tolerances of the tests. The first
// line starts with a semicolon and must be skipped by the reader without counting as an error.
void WritePoints(const std::string& path, const std::vector<std::string>& names, const std::vector<T3D>& p) {
  std::ofstream out(path);
  out << "; common points\n";
  for (size_t i = 0; i < p.size(); ++i)
    out << names[i] << " " << FormatFixed(p[i].X, 6) << " " << FormatFixed(p[i].Y, 6) << " " << FormatFixed(p[i].Z, 6)
        << "\n";
}

// Gives P1, P2 and so on. Both files get their names from here, so the records pair one to one.
std::vector<std::string> Names(size_t n) {
  std::vector<std::string> names;
  for (size_t i = 0; i < n; ++i) names.push_back("P" + std::to_string(i + 1));
  return names;
}

// Holds a translator whose source side uses the first catalogue row and whose destination side
// uses the second, both with geocentric metres. Tests that need other coordinates change the sides
// before they read a file.
class Estimation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The catalogue is loaded first, because the datum numbers 1 and 2 set below refer to the
    // order of its rows.
    LoadDatumCatalogueFromLines({"[Krassovsky]", "a=6378245", "f=298.3", "[WGS 84]", "a=6378137", "f=298.257223563"});
    t.Side(sideHelmSource).SetDatumNumber(1);
    t.Side(sideHelmDest).SetDatumNumber(2);
    for (TSide which : {sideHelmSource, sideHelmDest}) {
      TGeoPointParams& side = t.Side(which);
      side.SetCoordType(ctGeocentric);
      side.SetXYUnits(luMetre);
      side.SetZUnits(luMetre);
    }
    t.Mode = modeHelmertFiles;
  }
  // Writes both lists under the same names and reads them back, source first. The files are closed
  // when WritePoints returns, so the setters find them complete.
  void Read(const std::vector<T3D>& s, const std::vector<T3D>& d) {
    WritePoints(dir.File("s.txt"), Names(s.size()), s);
    WritePoints(dir.File("d.txt"), Names(d.size()), d);
    t.SetHelmSPointsFileName(dir.File("s.txt"));
    t.SetHelmDPointsFileName(dir.File("d.txt"));
  }
  TempDir dir;
  TPointTranslator t;
};

// Twelve points give 36 equations for seven unknowns. The images come from the same model without
// noise, so nothing but the rounding in the files separates the estimate from the known set.
TEST_F(Estimation, RecoversAKnownSetFromExactPoints) {
  const auto source = SourcePoints(12);
  std::vector<T3D> dest;
  const THelmertTransform known = HelmertTransformFromCoeffs(KnownSet());
  for (const auto& p : source) dest.push_back(ApplyHelmertTransform(p, known));
  Read(source, dest);
  ASSERT_EQ(t.PointsCount, 12);
  ASSERT_EQ(t.DefineHelmertCoeffs(), 0);
  ExpectSameSet(t.sHelmert, KnownSet(), 1e-4L, 1e-6L, 1e-6L);
  for (int i = 1; i <= t.PointsCount; ++i) {
    EXPECT_LE(std::fabs(t.hrPoints[i].X), 1e-4L);
    EXPECT_LE(std::fabs(t.hrPoints[i].Y), 1e-4L);
    EXPECT_LE(std::fabs(t.hrPoints[i].Z), 1e-4L);
  }
}

// X' = T + (1 + s) R X, R rows (1, rz, -ry), (-rz, 1, rx), (ry, -rx, 1), written out here.
T3D ModelImage(const THelmertCoeffs& c, const T3D& p) {
  // The rotations enter as small angles, without sines or cosines. The signs matter: with RZ = r
  // alone, the point (1, 0, 0) goes to (1, -r, 0).
  const Extended m = 1 + c.Scale;
  return {c.DX + m * (p.X + c.RZ * p.Y - c.RY * p.Z), c.DY + m * (-c.RZ * p.X + p.Y + c.RX * p.Z),
          c.DZ + m * (c.RY * p.X - c.RX * p.Y + p.Z)};
}

// An independent least-squares solution: Gauss-Newton with the analytic Jacobian of the model.
THelmertCoeffs AnalyticLeastSquares(const std::vector<T3D>& s, const std::vector<T3D>& d) {
  THelmertCoeffs c;
  for (int iteration = 0; iteration < 10; ++iteration) {
    Extended N[7][7] = {}, u[7] = {};
    for (size_t i = 0; i < s.size(); ++i) {
      const T3D& p = s[i];
      const T3D image = ModelImage(c, p);
      const Extended m = 1 + c.Scale;
      const Extended rows[3][7] = {{1, 0, 0, 0, -m * p.Z, m * p.Y, p.X + c.RZ * p.Y - c.RY * p.Z},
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
  // Thirty points give 90 equations for seven unknowns, so the noise cannot be absorbed and the
  // residuals stay at the centimetre level, large enough to compare.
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
  // The numerical derivatives take steps of 1e-5 m, 1e-10 rad and 1e-11, which are also the
  // convergence tolerances, so the two solutions agree to a few of those steps.
  ExpectSameSet(t.sHelmert, ref, 2e-4L, 1e-4L, 1e-4L);

  // Residuals are the transformed source point minus the destination point, per axis and signed;
  // the 2 cm noise makes every sign and axis count. The RMS of each axis follows from them.
  T3D sum;
  for (int i = 1; i <= t.PointsCount; ++i) {
    const T3D image = ModelImage(ref, s[i - 1]);
    const T3D v{image.X - d[i - 1].X, image.Y - d[i - 1].Y, image.Z - d[i - 1].Z};
    EXPECT_NEAR(t.hrPoints[i].X, v.X, 1e-4L) << i;
    EXPECT_NEAR(t.hrPoints[i].Y, v.Y, 1e-4L) << i;
    EXPECT_NEAR(t.hrPoints[i].Z, v.Z, 1e-4L) << i;
    sum = {sum.X + v.X * v.X, sum.Y + v.Y * v.Y, sum.Z + v.Z * v.Z};
  }
  // The sum of squares is divided by the number of points, not by a number reduced for the seven
  // estimated parameters. The check allows 0.01 mm.
  const THelmertResiduals rms = HelmertResiduals(t);
  const Extended n = t.PointsCount;
  EXPECT_NEAR(rms.rmsOn.X, std::sqrt(sum.X / n), 1e-5L);
  EXPECT_NEAR(rms.rmsOn.Y, std::sqrt(sum.Y / n), 1e-5L);
  EXPECT_NEAR(rms.rmsOn.Z, std::sqrt(sum.Z / n), 1e-5L);
  // With no point switched off, both values cover the same points and must be exactly equal.
  EXPECT_EQ(rms.rmsAll.Y, rms.rmsOn.Y);
}

// Geographic common points on two datums (PROJ: tests/reference/make_chain.sh): each point is
// read latitude first, converted on its own side's ellipsoid, and the known set comes back.
TEST_F(Estimation, GeographicPointsOnTwoDatumsAgreeWithProj) {
  const auto table = testing::ReadFixtureTable(testing::FixturePath("helmert_points_krass_to_wgs84.csv"));
  ASSERT_TRUE(table.ok);
  // The sides must change from geocentric to geographic before the files are read, because the
  // points are converted while they are stored.
  for (TSide which : {sideHelmSource, sideHelmDest}) {
    TGeoPointParams& side = t.Side(which);
    side.SetCoordType(ctGeographic);
    side.SetAngleFormat(afDegrees);
    side.SetCoordOrder(coNorthEast);
  }
  {
    // The inner block closes both streams before the setters read the files.
    std::ofstream s(dir.File("s.txt")), d(dir.File("d.txt"));
    int k = 0;
    // The points are copied as the text of the fixture cells, so no digit is lost by parsing and
    // printing. Columns 0 to 2 hold the source position and 6 to 8 the destination position, each
    // as latitude, longitude and height.
    for (const auto& c : table.cells) {
      ++k;
      s << "G" << k << " " << c[0] << " " << c[1] << " " << c[2] << "\n";
      d << "G" << k << " " << c[6] << " " << c[7] << " " << c[8] << "\n";
    }
  }
  t.SetHelmSPointsFileName(dir.File("s.txt"));
  t.SetHelmDPointsFileName(dir.File("d.txt"));
  ASSERT_EQ(t.PointsCount, static_cast<int>(table.rows.size()));
  for (int i = 1; i <= t.PointsCount; ++i) {
    const auto& r = table.rows[static_cast<size_t>(i - 1)];
    // The store holds geocentric metres although the file gave degrees. Columns 3 to 5 hold the
    // reference values for the source side.
    EXPECT_NEAR(t.sPoints[i].X, r[3], 1e-5L) << i;
    EXPECT_NEAR(t.sPoints[i].Y, r[4], 1e-5L) << i;
    EXPECT_NEAR(t.sPoints[i].Z, r[5], 1e-5L) << i;
  }
  ASSERT_EQ(t.DefineHelmertCoeffs(), 0);
  // Twelve points over 1,500 km, written to 1e-12 degree: the set to 0.1 mm and 1e-6 arc-second.
  ExpectSameSet(t.sHelmert, KnownSet(), 1e-4L, 1e-6L, 1e-6L);
  const THelmertResiduals rms = HelmertResiduals(t);
  EXPECT_LE(std::max({rms.rmsOn.X, rms.rmsOn.Y, rms.rmsOn.Z}), 1e-4L);
}

// A common point whose latitude lies beyond +-90 degrees is no point: counted as an error, not stored.
TEST_F(Estimation, GeographicPointBeyondThePoleIsAnError) {
  t.Side(sideHelmSource).SetCoordType(ctGeographic);
  t.Side(sideHelmSource).SetAngleFormat(afDegrees);
  // The limit itself is allowed: 50 and 90 are stored, 95 and -90.5 are counted as errors, which
  // gives two of each.
  std::ofstream(dir.File("s.txt")) << "G1 50 27 0\nG2 95 27 0\nG3 -90.5 27 0\nG4 90 27 0\n";
  t.SetHelmSPointsFileName(dir.File("s.txt"));
  EXPECT_EQ(t.PointsCount, 2);
  EXPECT_EQ(t.sErrCount, 2);
}

// A common grid point whose geodetic point lies outside its projection (a northing beyond the
// pole, an easting that names a negative zone) has no geocentric point: an error, not stored.
TEST_F(Estimation, GridPointOutsideItsProjectionIsAnError) {
  TGeoPointParams& side = t.Side(sideHelmSource);
  side.SetCoordType(ctGrid);
  side.SetCoordOrder(coNorthEast);
  ASSERT_TRUE(side.Datum->AddZone());
  std::ofstream(dir.File("s.txt")) << "G1 5540944.4676 5500000 0\nG2 5540944468 5500000 0\nG3 5540000 -5500000 0\n"
                                      "G4 5540944.4676 5500000 0\n";
  t.SetHelmSPointsFileName(dir.File("s.txt"));
  EXPECT_EQ(t.PointsCount, 2);
  EXPECT_EQ(t.sErrCount, 2);
}

TEST_F(Estimation, PairingRules) {
  const auto source = SourcePoints(10);
  {
    std::ofstream s(dir.File("s.txt"));
    for (int i = 0; i < 10; ++i) s << "P" << i + 1 << " " << FormatFixed(source[i].X, 3) << " 2 3\n";
    std::ofstream d(dir.File("d.txt"));
    d << "P1 9 9 9\n"  // replaced by the later P1
      << "p2 1 2 3\n"  // letter case matters: no partner, an error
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

// The source points without a partner leave the store whatever the destination file's last line
// holds: an affine fit takes every stored point, so one left without its destination point (read
// as 0, 0) would give parameters no common point supports. An unreadable last line is one more
// error, nothing else.
TEST_F(Estimation, UnpairedPointsLeaveTheStoreWhenTheLastDestinationLineIsUnreadable) {
  t.Mode = modeAffineFiles;
  for (TSide which : {sideHelmSource, sideHelmDest}) {
    t.Side(which).SetCoordType(ctGrid);
    t.Side(which).SetCoordOrder(coNorthEast);
  }
  {
    std::ofstream s(dir.File("s.txt"));
    for (int i = 1; i <= 6; ++i) s << "P" << i << " " << 5500000 + 1000 * i << " " << 400000 + 700 * i * i << " 10\n";
    std::ofstream d(dir.File("d.txt")), last(dir.File("d_last.txt"));
    for (int i = 1; i <= 4; ++i) {
      d << "P" << i << " " << 5500012 + 1000 * i << " " << 400025 + 700 * i * i << " 12\n";
      last << "P" << i << " " << 5500012 + 1000 * i << " " << 400025 + 700 * i * i << " 12\n";
    }
    last << "P5 unreadable\n";
  }
  t.SetHelmSPointsFileName(dir.File("s.txt"));
  t.SetHelmDPointsFileName(dir.File("d.txt"));
  ASSERT_EQ(t.PointsCount, 4);
  ASSERT_EQ(t.DefineAffineCoeffs(), 0);
  const TParamTrans2D clean = t.AffTrans;

  t.SetHelmSPointsFileName(dir.File("s.txt"));
  t.SetHelmDPointsFileName(dir.File("d_last.txt"));
  EXPECT_EQ(t.PointsCount, 4) << "P5 and P6 have no partner";
  EXPECT_EQ(t.dErrCount, 3) << "the unreadable line, and P5 and P6 removed";
  for (int i = 1; i <= t.PointsCount; ++i) EXPECT_TRUE(t.pSynchro[i]) << i;
  ASSERT_EQ(t.DefineAffineCoeffs(), 0);
  EXPECT_NEAR(t.AffTrans.X0, clean.X0, 1e-9L);
  EXPECT_NEAR(t.AffTrans.Y0, clean.Y0, 1e-9L);
  EXPECT_NEAR(t.AffTrans.A11, clean.A11, 1e-12L);
  EXPECT_NEAR(t.AffTrans.A22, clean.A22, 1e-12L);
  EXPECT_NEAR(t.AddZ, 2, 1e-12L);
}

TEST_F(Estimation, StoreHolds999Points) {
  {
    std::ofstream s(dir.File("s.txt"));
    for (int i = 1; i <= 1200; ++i) s << "P" << i << " " << i << " 2 3\n";
    s << "bad\n";
  }
  t.SetHelmSPointsFileName(dir.File("s.txt"));
  EXPECT_EQ(t.PointsCount, 999);
  // Of the 1200 good records 999 are stored, which leaves 201, and the line "bad" makes 202.
  EXPECT_EQ(t.sErrCount, 202);
}

// Record lines are cut at 255 characters, not bytes: a 200-letter Cyrillic name keeps its numbers
// and comes back whole.
TEST_F(Estimation, RecordLinesAreCutByCharacters) {
  std::string name;
  // Each letter takes two bytes, so the name has 400 bytes. With the six characters of the numbers
  // the line has 206 characters, below the limit of 255, while a cut at 255 bytes would lose the
  // numbers.
  for (int i = 0; i < 200; ++i) name += "\xD0\x96";  // Ж
  std::ofstream(dir.File("s.txt")) << name << " 1 2 3\n";
  t.SetHelmSPointsFileName(dir.File("s.txt"));
  EXPECT_EQ(t.sErrCount, 0);
  ASSERT_EQ(t.PointsCount, 1);
  EXPECT_EQ(t.pNames[1], name);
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
  // The excluded point's residual is against the fit of the points that are on: its whole 1 m,
  // not what was left of it in the fit it took part in.
  EXPECT_GT(before.rmsOn.X, 0.1L);
  EXPECT_NEAR(t.hrPoints[4].X, -1.0L, 1e-4L) << "estimated minus destination";
  EXPECT_NEAR(t.hrPoints[4].Y, 0, 1e-4L);
  EXPECT_NEAR(after.rmsOff.X, 1.0L, 1e-4L);
  EXPECT_FALSE(t.Fit.points[3].used);
  EXPECT_TRUE(t.Fit.points[3].flagged) << "1 m against the exact fit of the others";
  const auto lines = HelmertReportLines(t);
  EXPECT_NE(lines[lines.size() - 2].find("RMS(Off)\t"), std::string::npos);
}

// Pasted grid pairs take the zone from the source easting; the destination datum's own zone is
// left as it was.
TEST_F(Estimation, PastedGridPairsKeepTheDestinationZone) {
  LoadDatumCatalogueFromLines({"[GK]", "a=6378245", "f=298.3", "[GK2]", "a=6378245", "f=298.3"});
  TPointTranslator p;
  p.Side(sideHelmSource).SetDatumNumber(1);
  p.Side(sideHelmDest).SetDatumNumber(2);
  p.Side(sideHelmSource).SetCoordType(ctGrid);
  p.Side(sideHelmSource).SetCoordOrder(coNorthEast);
  p.Side(sideHelmSource).SetXYUnits(luMetre);
  p.Side(sideHelmSource).SetZUnits(luMetre);
  p.Mode = modeHelmertList;
  const std::vector<std::string> pairs = {"A 5540000 5500000 100 5540000 5500000 100",
                                          "B 5600000 5600000 100 5600000 5600000 100"};
  p.SetHelmFromStringList(&pairs);
  EXPECT_EQ(p.ReadPairText(pairs.back()).error, 0);
  EXPECT_EQ(p.PointsCount, 2);
  EXPECT_EQ(p.Side(sideHelmDest).CurrentZone(), 0);
  EXPECT_NEAR(static_cast<double>(p.sPoints[1].X), static_cast<double>(p.dPoints[1].X), 1e-6);

  // A pair with an easting without a zone on a datum without one is refused and counted; the pairs
  // around it are read.
  const std::vector<std::string> noZone = {"C 5540000 500000 100 5540000 5500000 100",
                                           "A 5540000 5500000 100 5540000 5500000 100",
                                           "D 5540000 5500000 100 5540000 500000 100"};
  p.SetHelmFromStringList(&noZone);
  EXPECT_EQ(p.ReadPairText(noZone.back()).error, errNone) << "a pair refused for want of a zone is readable";
  EXPECT_EQ(p.PointsCount, 1);
  EXPECT_EQ(p.pNames[1], "A");
  EXPECT_EQ(p.sErrCount, 2);
  EXPECT_EQ(p.sNoZoneCount, 2);
  // A zone given for each side reads them; the destination point in its own side's zone.
  p.Side(sideHelmSource).SetZone(5);
  p.SetHelmFromStringList(&noZone);
  EXPECT_EQ(p.PointsCount, 2);
  EXPECT_EQ(p.sNoZoneCount, 1);
  p.Side(sideHelmDest).SetZone(6);
  p.SetHelmFromStringList(&noZone);
  ASSERT_EQ(p.PointsCount, 3);
  EXPECT_EQ(p.sNoZoneCount, 0);
  // D's destination point lies in zone 6, a zone east of its source point: 6 degrees apart.
  EXPECT_GT(std::hypot(p.sPoints[3].X - p.dPoints[3].X, p.sPoints[3].Y - p.dPoints[3].Y), 400000);
}

// Sets that do not determine the seven parameters are refused, however large the coordinates make
// the normal equations: points bunched within half a metre are refused by the test of the normal
// equations itself; sets spread over 30 m, 100 m and two kilometres far from the origin solve.
TEST_F(Estimation, DegenerateSetsAreRefusedAndSmallSetsSolve) {
  const THelmertTransform known = HelmertTransformFromCoeffs(KnownSet());
  auto images = [&](const std::vector<T3D>& s) {
    std::vector<T3D> d;
    for (const auto& p : s) d.push_back(ApplyHelmertTransform(p, known));
    return d;
  };
  const T3D a = SourcePoints(1)[0];
  const T3D b =
      GeodeticToGeocentric({DegToRad(31.0L), DegToRad(49.5L), 150}, 6378245.0L, 1 - std::pow(1 - 1 / 298.3L, 2));
  std::vector<T3D> line;
  for (int i = 0; i < 6; ++i) {
    const Extended f = i / 5.0L;
    line.push_back({a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f, a.Z + (b.Z - a.Z) * f});
  }
  // Five points around a place, spread in all three directions over about `metres`.
  auto bunch = [&](Extended metres) {
    std::vector<T3D> points;
    for (const T3D& o : std::vector<T3D>{{0, 0, 0}, {1, 0, 0.3L}, {0, 1, -0.2L}, {0.6L, 0.7L, 1}, {-0.5L, 0.4L, 0.5L}})
      points.push_back({a.X + metres * o.X, a.Y + metres * o.Y, a.Z + metres * o.Z});
    return points;
  };
  const struct {
    const char* name;
    std::vector<T3D> source;
  } degenerate[] = {{"four identical points", std::vector<T3D>(4, a)}, {"collinear points", line},
                    {"two places repeated", {a, b, a, b, a}},          {"points bunched within 5 cm", bunch(0.05L)},
                    {"points bunched within 20 cm", bunch(0.2L)},      {"points bunched within 50 cm", bunch(0.5L)}};
  for (const auto& c : degenerate) {
    Read(c.source, images(c.source));
    EXPECT_EQ(t.DefineHelmertCoeffs(), 1) << c.name;
  }
  for (const Extended metres : {30.0L, 100.0L}) {
    Read(bunch(metres), images(bunch(metres)));
    ASSERT_EQ(t.DefineHelmertCoeffs(), 0) << "points spread over " << static_cast<double>(metres) << " m";
    for (int i = 1; i <= t.PointsCount; ++i)
      EXPECT_LE(std::fabs(t.hrPoints[i].X) + std::fabs(t.hrPoints[i].Y) + std::fabs(t.hrPoints[i].Z), 1e-3L);
  }

  std::vector<T3D> small;
  for (const T2D& offset :
       std::vector<T2D>{{0, 0}, {0.01L, 0.005L}, {-0.007L, 0.012L}, {0.012L, -0.01L}, {-0.01L, -0.008L}})
    small.push_back(
        GeodeticToGeocentric({DegToRad(30.5L + offset.Y), DegToRad(50.4L + offset.X), 120 + 1000 * offset.X},
                             6378245.0L, 1 - std::pow(1 - 1 / 298.3L, 2)));
  Read(small, images(small));
  ASSERT_EQ(t.DefineHelmertCoeffs(), 0);
  for (int i = 1; i <= t.PointsCount; ++i) EXPECT_LE(std::fabs(t.hrPoints[i].X) + std::fabs(t.hrPoints[i].Z), 1e-3L);
}

// An affine reading takes plane metres, north first, whatever the sides say, and leaves the sides as
// they were: a geographic DMS side in feet reads "N E H" lines as metres, from files, from a table
// and from pasted pairs, and its settings are the same afterwards.
TEST_F(Estimation, AffineReadingLeavesTheSidesAsTheyAre) {
  for (TSide which : {sideHelmSource, sideHelmDest}) {
    TGeoPointParams& side = t.Side(which);
    side.SetCodes({.type = ctGeographic, .order = coEastNorth, .angle = afDMS, .xyUnits = luFoot, .zUnits = luFoot});
  }
  const TSideCodes before = t.Side(sideHelmSource).Codes();
  {
    std::ofstream(dir.File("s.txt")) << "A 1000 2000 10\nB 1500 2100 11\nC 1200 2600 12\n";
    std::ofstream(dir.File("d.txt")) << "A 1010 2005 10.5\nB 1510 2105 11.5\nC 1210 2605 12.5\n";
  }
  const std::vector<std::string> pairs = {"A 1000 2000 10 1010 2005 10.5", "B 1500 2100 11 1510 2105 11.5",
                                          "C 1200 2600 12 1210 2605 12.5"};
  for (const int mode : {modeAffineFiles, modeAffineList}) {
    SCOPED_TRACE(mode);
    t.Mode = mode;
    if (mode == modeAffineFiles) {
      t.SetHelmSPointsFileName(dir.File("s.txt"));
      t.SetHelmDPointsFileName(dir.File("d.txt"));
    } else {
      t.SetHelmFromStringList(&pairs);
    }
    ASSERT_EQ(t.PointsCount, 3);
    EXPECT_EQ(t.sErrCount + t.dErrCount, 0);
    EXPECT_EQ(t.sPoints[2].X, 1500) << "northing in metres";
    EXPECT_EQ(t.sPoints[2].Y, 2100) << "easting in metres";
    EXPECT_EQ(t.dPoints[3].Z, 12.5L) << "height in metres";
    for (TSide which : {sideHelmSource, sideHelmDest}) {
      const TSideCodes after = t.Side(which).Codes();
      EXPECT_EQ(after.type, before.type);
      EXPECT_EQ(after.order, before.order);
      EXPECT_EQ(after.angle, before.angle);
      EXPECT_EQ(after.xyUnits, before.xyUnits);
      EXPECT_EQ(after.zUnits, before.zUnits);
    }
    ASSERT_EQ(t.DefineAffineCoeffs(), 0);
    EXPECT_NEAR(t.AffTrans.X0, 10, 1e-6L);
    EXPECT_NEAR(t.AddZ, 0.5L, 1e-12L);
  }
}

// A point switched off takes no part in the affine fit: the fit is that of the other points, and the
// point's residual is its destination minus the image of its source point under that fit.
TEST_F(Estimation, AffinePointSwitchedOffLeavesTheFit) {
  t.Mode = modeAffineList;
  const Extended source[5][3] = {
      {1000, 2000, 10}, {1500, 2100, 11}, {1200, 2600, 12}, {1300, 2300, 12}, {900, 2450, 11}};
  const Extended error[5][3] = {
      {0.004L, 0, 0}, {0, -0.009L, 0.012L}, {0.006L, 0.003L, 0}, {-0.004L, 0.002L, -0.01L}, {0.7L, -0.4L, 0.3L}};
  auto fill = [&](TPointTranslator& store, int count) {
    store.PointsCount = count;
    for (int i = 1; i <= count; ++i) {
      const auto& a = source[i - 1];
      const auto& e = error[i - 1];
      store.pNames[i] = "A" + std::to_string(i);
      store.pSynchro[i] = true;
      store.sPoints[i] = {a[0], a[1], a[2]};
      store.dPoints[i] = {a[0] + 10 + e[0], a[1] + 5 + e[1], a[2] + 0.5L + e[2]};
    }
  };
  TPointTranslator four, five;
  fill(four, 4);
  fill(five, 5);
  five.pSynchro[5] = false;  // the blunder
  ASSERT_EQ(four.DefineAffineCoeffs(), 0);
  ASSERT_EQ(five.DefineAffineCoeffs(), 0);
  EXPECT_EQ(five.AffTrans.X0, four.AffTrans.X0);
  EXPECT_EQ(five.AffTrans.A12, four.AffTrans.A12);
  EXPECT_EQ(five.AddZ, four.AddZ);
  EXPECT_EQ(five.aRMS.X, four.aRMS.X);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(five.arPoints[i].X, four.arPoints[i].X, 1e-12L) << i;
  const T2D image = ApplyParamTrans2D(four.AffTrans, {900, 2450});
  EXPECT_NEAR(five.arPoints[5].X, 900 + 10.7L - image.X, 1e-9L);
  EXPECT_NEAR(five.arPoints[5].Y, 2450 + 4.6L - image.Y, 1e-9L);
  EXPECT_GT(std::fabs(five.arPoints[5].X), 0.5L) << "the blunder shows in its own residual";
  for (int i = 1; i <= 5; ++i) five.pSynchro[i] = false;
  EXPECT_EQ(five.DefineAffineCoeffs(), 255) << "no point switched on";
}

// A destination file that gives no record pairs nothing: no affine fit of unpaired points.
TEST_F(Estimation, EmptyDestinationFileLeavesNoPairs) {
  // The destination file gets just its semicolon line. The five source points are removed for want
  // of a partner, yet the error count of the destination stays at zero.
  Read(SourcePoints(5), {});
  EXPECT_EQ(t.PointsCount, 0);
  EXPECT_EQ(t.dErrCount, 0);
}

TEST(HelmertLine, CatalogueFormat) {
  // Shifts are printed with four decimals, rotations in arc-seconds and the scale in parts per
  // million with seven. A rotation of 1e-6 radians is 0.2062648 arc-seconds, and 1.23456 m rounds
  // to 1.2346.
  THelmertCoeffs c{1.23456L, -2, 0, 1e-6L, 0, -1e-6L, 1e-6L};
  EXPECT_EQ(HelmertLine(c), "Helmert=1.2346 -2.0000 0.0000 0.2062648 0.0000000 -0.2062648 1.0000000");
  // These values are negative but round to zero in the printed unit: -1e-13 radians is about
  // -0.00000002 arc-seconds. The fifth value is a negative zero to begin with.
  THelmertCoeffs tiny{-1e-5L, -0.00004L, 0, -1e-13L, -0.0L, 0, -1e-14L};
  EXPECT_EQ(HelmertLine(tiny), "Helmert=0.0000 0.0000 0.0000 0.0000000 0.0000000 0.0000000 0.0000000")
      << "a value that prints as zero has no minus";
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
        t.pSynchro[i] = true;  // switched on, as a reading leaves every paired point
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
  EXPECT_EQ(bytes.str().rfind("Coefficients: \r\n" + std::string(48, '=') +
                                  "\r\nAffTransN=10.000\r\nAffTransE=5.000\r\n"
                                  "AffTransH=0.500\r\n",
                              0),
            0u)
      << bytes.str();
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
  const std::vector<std::string> base = {
      "--catalogue", catalogue,     "estimate", "helmert",   "--from", "1",       "--to",
      "2",           "--from-type", "ecef",     "--to-type", "ecef",   "--pairs", dir.File("pairs.txt")};
  CliResult r = RunCli(base);
  EXPECT_EQ(r.exitCode, 1) << "an error line asks whether to go on; the default answer is No";
  EXPECT_NE(r.err.find("File " + dir.File("pairs.txt") + ". Points count: 6 Errors count: 1. Continue?"),
            std::string::npos)
      << "the question names the file: " << r.err;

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
  EXPECT_NE(
      r.err.find("could not be written: " + dir.File("no-such-folder/report.txt") + ": No such file or directory\n"),
      std::string::npos)
      << r.err;
  auto badLanguage = withYes;
  badLanguage.insert(badLanguage.end(), {"--language", "de"});
  EXPECT_EQ(RunCli(badLanguage).exitCode, 2);
  // A message about a file names it after the word for "file" and a blank, in every language.
  for (auto [language, word] : {std::pair{"en", "File "}, {"ru", "Файл "}, {"uk", "Файл "}}) {
    auto missing = base;
    missing.back() = dir.File("missing.txt");
    missing.insert(missing.end(), {"--language", language});
    r = RunCli(missing);
    EXPECT_NE((r.out + r.err).find(std::string(word) + dir.File("missing.txt")), std::string::npos)
        << language << r.err;
  }

  std::ofstream(dir.File("three.txt")) << "A 1 2 3 1 2 3\nB 4 5 6 4 5 6\nC 7 8 9 7 8 9\n";
  auto three = base;
  three.back() = dir.File("three.txt");
  r = RunCli(three);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Points count < 4"), std::string::npos);
}

// The reproductions with grid points on a Gauss-Krueger row: four identical pairs cannot define a
// Helmert set; an affine estimation without pairs says so; both exit 1.
TEST(EstimateCli, DegenerateAndEmptySetsFail) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  std::ofstream(catalogue) << "[GK]\na=6378245\nf=298.3\nScale=1\nFalseEast=500000\nZoneSize=6\nAddZone=1\n";
  {
    std::ofstream s(dir.File("s.txt")), d(dir.File("d.txt")), spread(dir.File("spread_s.txt")),
        shifted(dir.File("spread_d.txt"));
    const T3D places[] = {
        {5500000, 5300000, 100}, {5502000, 5301500, 120}, {5499000, 5303000, 90}, {5503000, 5298000, 110}};
    for (int i = 0; i < 4; ++i) {
      s << "P" << i << " 5500000 5300000 100\n";
      d << "P" << i << " 5500100 5300050 110\n";
      const T3D& p = places[i];
      spread << "P" << i << " " << FormatFixed(p.X, 3) << " " << FormatFixed(p.Y, 3) << " " << FormatFixed(p.Z, 3)
             << "\n";
      shifted << "P" << i << " " << FormatFixed(p.X + 100, 3) << " " << FormatFixed(p.Y + 50, 3) << " "
              << FormatFixed(p.Z + 10, 3) << "\n";
    }
  }
  std::ofstream(dir.File("empty.txt")) << "; nothing\n";
  const std::vector<std::string> grid = {"--from", "1", "--to", "1", "--from-type", "grid", "--to-type", "grid"};
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--catalogue", catalogue, "estimate"});
    return RunCli(args);
  };
  auto helmert = [&](const std::string& s, const std::string& d) {
    std::vector<std::string> args = {"helmert", dir.File(s), dir.File(d)};
    args.insert(args.end(), grid.begin(), grid.end());
    return run(args);
  };
  CliResult r = helmert("s.txt", "d.txt");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Cannot define Helmert coefficients"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("Helmert="), std::string::npos) << r.out;

  r = helmert("spread_s.txt", "spread_d.txt");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Helmert="), std::string::npos);

  r = run({"affine", dir.File("s.txt"), dir.File("empty.txt")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Points count = 0"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("AffScaleX="), std::string::npos) << r.out;
}

// UTM points of zone 37, whose eastings carry no zone, against the same points in SK-42
// Gauss-Kruger zone 7 (with the zone in the easting). No zone is assumed for them: without
// --from-zone every source point is refused and counted (they were once read in zone 5 and gave
// no set at all); with --from-zone 37 the known shift comes back. References from PROJ:
//   echo "LON LAT 100 0" | cct -d 4 +proj=utm +zone=37 +ellps=WGS84
//   echo "LON LAT 100 0" | cct -d 4 +proj=pipeline +step +proj=cart +ellps=WGS84 +step +proj=helmert
//        +x=-25 +y=141 +z=78.5 +step +inv +proj=cart +ellps=krass +step +proj=tmerc +lon_0=39 +k=1
//        +x_0=7500000 +ellps=krass
// for 50.1N 38.5E, 50.3N 39.2E, 49.8N 39.8E, 49.6N 38.9E, 50.6N 39.5E, 49.9N 38.2E.
TEST(EstimateCli, GridPointsTakeTheirZoneAsAConversionDoes) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  std::ofstream(catalogue) << "[UTM]\na=6378137\nf=298.257223563\nScale=0.9996\nPrimeMeridian=-180\nAddZone=0\n"
                              "[SK-42]\na=6378245\nf=298.3\n";
  const char* const utm[] = {"5549868.9574 464240.9241 100", "5572006.0687 514244.0197 100",
                             "5516701.1682 557570.8435 100", "5494163.2185 492774.0083 100",
                             "5605464.2201 535385.5152 100", "5527819.1549 442547.8206 100"};
  const char* const gk[] = {"5552181.9305 7464351.8960 94.3872", "5574327.9174 7514375.0393 95.3497",
                            "5519000.8432 7557719.2338 96.2425", "5496453.8577 7492896.4199 94.9924",
                            "5607799.4833 7535525.0113 95.7310", "5530123.2875 7442650.0952 93.9775"};
  {
    std::ofstream s(dir.File("s.txt")), d(dir.File("d.txt")), pairs(dir.File("pairs.txt"));
    for (int i = 0; i < 6; ++i) {
      s << "P" << i << " " << utm[i] << "\n";
      d << "P" << i << " " << gk[i] << "\n";
      pairs << "P" << i << " " << utm[i] << " " << gk[i] << "\n";
    }
  }
  // The destination file once more, with one easting without its zone.
  std::ofstream(dir.File("d5.txt")) << "P0 " << gk[0] << "\nP1 " << gk[1] << "\nP2 " << gk[2] << "\nP3 " << gk[3]
                                    << "\nP4 5607799.4833 535525.0113 95.7310\nP5 " << gk[5] << "\n";
  const std::string noZone =
      ". Points without a zone (none in the easting's millions, none given for the side), refused: ";
  auto estimate = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--catalogue", catalogue, "estimate", "helmert"});
    args.insert(args.end(), {"--from", "1", "--from-type", "grid", "--to", "2", "--to-type", "grid"});
    return RunCli(args);
  };
  auto expectKnownShift = [](const CliResult& r) {
    const size_t at = r.out.find("Helmert=");
    ASSERT_NE(at, std::string::npos) << r.out << r.err;
    std::istringstream values(r.out.substr(at + 8));
    // Rounding to 0.1 mm over 120 km leaves millimetres in the shifts and 1e-4" in the rotations.
    const Extended expected[7] = {-25, 141, 78.5, 0, 0, 0, 0};
    const Extended tolerance[7] = {0.02L, 0.02L, 0.02L, 0.001L, 0.001L, 0.001L, 0.01L};
    for (int k = 0; k < 7; ++k) {
      long double v = 0;
      values >> v;
      EXPECT_NEAR(v, expected[k], tolerance[k]) << k << ": " << r.out;
    }
  };

  for (const bool pairs : {false, true}) {
    SCOPED_TRACE(pairs ? "pairs" : "files");
    const std::vector<std::string> points = pairs ? std::vector<std::string>{"--pairs", dir.File("pairs.txt")}
                                                  : std::vector<std::string>{dir.File("s.txt"), dir.File("d.txt")};
    const std::string named = "File " + dir.File(pairs ? "pairs.txt" : "s.txt");
    CliResult r = estimate(points);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(named + noZone + "6\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(named + ". Points count: 0 Errors count: 6. Continue?"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");

    std::vector<std::string> zoned = points;
    zoned.insert(zoned.end(), {"--from-zone", "37"});
    r = estimate(zoned);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expectKnownShift(r);
  }

  // A destination point without its zone is refused and counted on its side; the others fit.
  CliResult r = estimate({dir.File("s.txt"), dir.File("d5.txt"), "--from-zone", "37", "--yes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("File " + dir.File("d5.txt") + noZone + "1\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("File " + dir.File("d5.txt") + ". Points count: 5 Errors count: 2. Continue?"),
            std::string::npos)
      << "the refused point and its source partner left without one: " << r.err;
  expectKnownShift(r);
  // Its zone given for the side reads it.
  r = estimate({dir.File("s.txt"), dir.File("d5.txt"), "--from-zone", "37", "--to-zone", "7"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  expectKnownShift(r);
}

}  // namespace
}  // namespace pelorin
