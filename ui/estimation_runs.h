// The Execute button of the Helmert tab: Helmert and affine estimations from two point files or
// from the typed common points, and the windows that show their results.
#pragma once

namespace pelorin {

class TfPelorin;

void RunEstimation(TfPelorin& window);
// The Helmert results window with the window's translator (when Helmert coefficients exist).
void ShowHelmertResults(TfPelorin& window);
// The affine report (when affine coefficients exist).
void ShowAffineReport(TfPelorin& window);

}  // namespace pelorin
