/*
 * Folds one run's tallies into another's, source with source and destination with destination, so
 * threads can count apart and be totalled afterwards.
 */
#include "translation/run_notes.h"

#include <algorithm>

namespace pelorin {

void TSideNotes::Merge(const TSideNotes& o) {
  missingGeoid += o.missingGeoid;
  missingGrid += o.missingGrid;
  outsideGeoid += o.outsideGeoid;
  outsideGrid += o.outsideGrid;
  beyondSeries += o.beyondSeries;
  // A distance, not a count: 0.05 and 0.08 radians merge to 0.08.
  widestReach = std::max(widestReach, o.widestReach);
  takenAsWGS84 += o.takenAsWGS84;
  outsideArea += o.outsideArea;
  for (size_t k = 0; k < outsideProjection.size(); ++k) outsideProjection[k] += o.outsideProjection[k];
}

void TRunNotes::Merge(const TRunNotes& o) {
  source.Merge(o.source);
  dest.Merge(o.dest);
  linesWithExtraNumbers += o.linesWithExtraNumbers;
  linesCut += o.linesCut;
}

// Leaves out outsideProjection, whose points are refused for their position instead.
int64_t TRunNotes::MissingModel() const {
  return source.missingGeoid + source.missingGrid + dest.missingGeoid + dest.missingGrid;
}

}  // namespace pelorin
