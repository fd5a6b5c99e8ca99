#include "ui/estimation_runs.h"

#include "ui/main_window.h"

namespace pelorin {

void RunEstimation(TfPelorin&) {}
void ShowHelmertResults(TfPelorin&) {}
void ShowAffineReport(TfPelorin&) {}

}  // namespace pelorin
