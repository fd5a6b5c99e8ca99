// The estimation tests: the Helmert tab's runs through the main window, and the Helmert results
// window itself. Shared helpers: common-point sets and a probe that answers the next modal window.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "units/records.h"

namespace pelorin {
class TPointTranslator;
}

namespace pelorin::test {

int RunEstimationTests(int argc, char** argv);
int RunEstimationRunTests(int argc, char** argv);
int RunResultsWindowTests(int argc, char** argv);
int RunResidualPlotTests(int argc, char** argv);
int RunEstimationModelTests(int argc, char** argv);

// A known set over Ukraine-sized distances, geocentric source points and their destination
// partners with small, unequal errors and one blunder of 0.8 m in X on point `blunder` (1-based,
// 0 for none).
struct TCommonPoints {
  std::vector<std::string> names;
  std::vector<T3D> source, dest;
};
TCommonPoints MakeCommonPoints(int count, int blunder);
// Plane common points of a site calibration: a local grid turned by 0.3°, scaled by 40 ppm and
// shifted onto the destination grid, the heights on an inclined plane (20 mm/km to the north, -15
// mm/km to the east) with a shift of 12.3 m, millimetre noise, and on point `blunder` (1-based, 0
// for none) 80 mm north, -60 mm east and 50 mm up.
struct TPlanePoints {
  std::string source, dest;
};
TPlanePoints SitePoints(int count, int blunder);
// The pairs of SitePoints in the translator's store, every point on (the store holds room for them).
void FillPlanePoints(TPointTranslator& t, const TPlanePoints& points);
// "NAME X Y Z" lines, metres with 4 decimals.
std::string PointFileText(const std::vector<std::string>& names, const std::vector<T3D>& points);

// Runs `inspect` on the next modal window once it is up, then closes that window. A probe that
// never saw a modal window stops watching when it is destroyed.
class ModalProbe {
 public:
  explicit ModalProbe(std::function<void(QWidget*)> inspect);
  ~ModalProbe();
  bool seen = false;

 private:
  QTimer timer_;
  std::function<void(QWidget*)> inspect_;
};

}  // namespace pelorin::test
