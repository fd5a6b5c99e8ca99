// Plane-correction step of setting a datum object to a catalogue row.
//
// The tie-point models are set up here: the forward and reverse tie-point transformations
// (fTie, frevTie) fitted from the row's stored pairs or its explicit affine parameters, and the
// local-fit mode (LocalMQ) of large polynomial sets. Until that transformation exists this step
// carries over only the row's height shift and residual figures.
#include "geodesy/datum.h"

namespace pelorin {

void TEllipsoid::SetUpPlaneCorrection(const TEllipsoidParams& r) {
  if (r.TieTrans) {
    ShiftZ = r.TransType == 3 ? r.ShiftZ : 0;
    ResInd = r.ResInd;
    MaxRes = r.MaxRes;
    return;
  }
  ResInd = 0;
  MaxRes = 0;
  ShiftZ = 0;
  // Without a usable ellipsoid and without a plane correction the datum is taken as WGS 84.
  if (Disabled) {
    Disabled = false;
    Transit = true;
  }
}

}  // namespace pelorin
