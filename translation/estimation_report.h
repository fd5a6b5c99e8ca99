// The texts of the estimation results: the Helmert report (with its "Helmert=" line, residual
// table and RMS rows) and the affine report. Shared by the command line and the windows.
#pragma once

#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "geodesy/records.h"

namespace pelorin {

class TPointTranslator;

// "Helmert=DX DY DZ RX RY RZ Scale": metres with 4 decimals, arc-seconds and ppm with 7.
std::string HelmertLine(const THelmertCoeffs& coeffs);

// Residual statistics of the Helmert results: counts and RMS per axis over used, excluded and all
// points (an RMS is zero when its set is empty).
struct THelmertResiduals {
  int onCount = 0, offCount = 0;
  T3D rmsOn, rmsOff, rmsAll;
};
THelmertResiduals HelmertResiduals(const TPointTranslator& t);

// The report lines of the Helmert results (translated texts; numbers with a point).
std::vector<std::string> HelmertReportLines(const TPointTranslator& t);

// Rotation and scale keys derived from the affine parameters, degrees and plain factors.
struct TAffineKeys {
  Extended rotationX = 0, rotationY = 0, scaleX = 1, scaleY = 1;
};
TAffineKeys AffineKeys(const TParamTrans2D& p);

std::vector<std::string> AffineReportLines(const TPointTranslator& t);

}  // namespace pelorin
