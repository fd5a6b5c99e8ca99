// The Execute button of the Helmert tab: Helmert and affine estimations from two point files or
// from the typed common points, and the windows that show their results.
#pragma once

namespace pelorin {

class TfPelorin;
class TfHelmRes;

// Creates the Helmert results window once, at start-up, as a child of the main window.
TfHelmRes& CreateHelmertResultsWindow(TfPelorin& window);

void RunEstimation(TfPelorin& window);
void RunHelmertDefinition(TfPelorin& window);
void RunAffineDefinition(TfPelorin& window);
// The Helmert results window with the window's translator (when Helmert coefficients exist).
void ShowHelmertResults(TfPelorin& window);
// The affine report in the text window (when affine coefficients exist).
void ShowAffineReport(TfPelorin& window);

}  // namespace pelorin
