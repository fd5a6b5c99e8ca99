#include <cmath>
#include <random>

#include "geodesy/geocentric.h"
#include "support/number_format.h"
#include "tests/ui/estimation_tests.h"

namespace pelorin::test {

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
    d = {d.X + noise(rng), d.Y + noise(rng), d.Z + noise(rng)};
    if (i == blunder) d.X += 0.8L;
    points.names.push_back("P" + std::to_string(i));
    points.source.push_back(s);
    points.dest.push_back(d);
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

ModalProbe::ModalProbe(std::function<void(QWidget*)> inspect) : inspect_(std::move(inspect)) {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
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
  return RunEstimationRunTests(argc, argv) | RunResultsWindowTests(argc, argv) | RunResidualPlotTests(argc, argv) |
         RunEstimationModelTests(argc, argv);
}

}  // namespace pelorin::test
