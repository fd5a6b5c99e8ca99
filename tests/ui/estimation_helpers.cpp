/*
 * Makes repeatable point sets for the estimation tests, as coordinates or as text, and drives the
 * modal windows that a run opens. Each generator applies a known transformation plus small noise
 * from a fixed seed, so a repeated call with the same arguments gives the same points. A
 * ModalProbe must exist before the click that opens the window, since that click blocks until the
 * window closes.
 */
#include <cmath>
#include <sstream>
#include <random>

#include "geodesy/geocentric.h"
#include "support/number_format.h"
#include "tests/ui/estimation_tests.h"
#include "translation/point_translator.h"

namespace pelorin::test {

// Points are numbered from 1, so a blunder of 0 spoils none.
TCommonPoints MakeCommonPoints(int count, int blunder) {
  constexpr Extended arcSec = kPi / 180 / 3600;
  const THelmertCoeffs known{24.5L, -121.3L, -75.9L, 3.2L * arcSec, -1.7L * arcSec, 4.4L * arcSec, 2.5e-6L};
  const THelmertTransform transform = HelmertTransformFromCoeffs(known);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> lat(45, 52), lon(22, 40), h(0, 400), noise(-0.02, 0.02);
  TCommonPoints points;
  for (int i = 1; i <= count; ++i) {
    const T3D s = GeodeticToGeocentric({DegToRad(lon(rng)), DegToRad(lat(rng)), h(rng)}, 6378245.0L,
                                       1 - std::pow(1 - 1 / 298.3L, 2));
    T3D d = ApplyHelmertTransform(s, transform);
    // Noise is drawn before the blunder is added, so spoiling a point leaves the random sequence,
    // and every other point, unchanged.
    d = {d.X + noise(rng), d.Y + noise(rng), d.Z + noise(rng)};
    if (i == blunder) d.X += 0.8L;
    points.names.push_back("P" + std::to_string(i));
    points.source.push_back(s);
    points.dest.push_back(d);
  }
  return points;
}

TPlanePoints SitePoints(int count, int blunder) {
  const Extended r = DegToRad(0.3L), m = 1 + 40e-6L, a = m * std::cos(r), b = m * std::sin(r);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> north(5000, 6500), east(2000, 3500), height(100, 180), noise(-0.003, 0.003);
  TPlanePoints points;
  for (int i = 1; i <= count; ++i) {
    const Extended n = north(rng), e = east(rng), h = height(rng);
    Extended n1 = 1200.5L + a * n + b * e + noise(rng), e1 = -350.25L - b * n + a * e + noise(rng);
    // The slopes turn about the middle of the north and east ranges, so the northern one adds at
    // most 750 * 20e-6 = 0.015 m.
    Extended h1 = h + 12.3L + 20e-6L * (n - 5750) - 15e-6L * (e - 2750) + noise(rng);
    if (i == blunder) n1 += 0.08L, e1 -= 0.06L, h1 += 0.05L;
    const std::string name = "P" + std::to_string(i);
    points.source += name + " " + FormatFixed(n, 4) + " " + FormatFixed(e, 4) + " " + FormatFixed(h, 4) + "\n";
    points.dest += name + " " + FormatFixed(n1, 4) + " " + FormatFixed(e1, 4) + " " + FormatFixed(h1, 4) + "\n";
  }
  return points;
}

std::string PointFileText(const std::vector<std::string>& names, const std::vector<T3D>& points) {
  std::string text = "; common points\n";
  for (size_t i = 0; i < points.size(); ++i)
    text += names[i] + " " + FormatFixed(points[i].X, 4) + " " + FormatFixed(points[i].Y, 4) + " " +
            FormatFixed(points[i].Z, 4) + "\n";
  return text;
}

// Pairs lines by position, not by name: the destination name is read only to reach its
// coordinates. The translator's arrays are filled from index 1.
void FillPlanePoints(TPointTranslator& t, const TPlanePoints& points) {
  std::istringstream s(points.source), d(points.dest);
  t.PointsCount = 0;
  for (std::string line; std::getline(s, line);) {
    std::istringstream source(line);
    std::string destLine, name;
    std::getline(d, destLine);
    std::istringstream dest(destLine);
    const int i = ++t.PointsCount;
    source >> t.pNames[i] >> t.sPoints[i].X >> t.sPoints[i].Y >> t.sPoints[i].Z;
    dest >> name >> t.dPoints[i].X >> t.dPoints[i].Y >> t.dPoints[i].Z;
    t.pSynchro[i] = true;
  }
}

ModalProbe::ModalProbe(std::function<void(QWidget*)> inspect) : inspect_(std::move(inspect)) {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    // Stopped first, so an event loop run inside inspect_ cannot start the inspection again.
    timer_.stop();
    seen = true;
    inspect_(modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
  });
  timer_.start();
}

ModalProbe::~ModalProbe() { timer_.stop(); }

int RunEstimationTests(int argc, char** argv) {
  // The bitwise | runs all four suites even after one fails, which || would not.
  return RunEstimationRunTests(argc, argv) | RunResultsWindowTests(argc, argv) | RunResidualPlotTests(argc, argv) |
         RunEstimationModelTests(argc, argv);
}

}  // namespace pelorin::test
