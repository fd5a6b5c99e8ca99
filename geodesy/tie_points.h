// Tie-point rows of a catalogue section and their processing at the end of the section.
#pragma once

#include <string>
#include <vector>

#include "geodesy/catalogue.h"

namespace pelorin {

// One tie-point row: source X, Y, H then destination X, Y, H (H 0 for 4-column rows).
// X is the northing, Y the easting of the datum's grid.
struct TTieRow {
  Extended v[6] = {0, 0, 0, 0, 0, 0};
};

struct TSectionTiePoints {
  std::vector<TTieRow> rows;
  int columns = 0;  // 4 or 6; the first row with 6 numbers makes it 6 (TransType 3)
};

// End-of-section processing: normalising and de-duplication, the fit, the stored forward and
// reverse sets, ShiftZ, ResInd/MaxRes and the residual warning. Called only when rows were read.
void ProcessSectionTiePoints(TEllipsoidParams& row, const TSectionTiePoints& tie);

// The message of a tie-point block from which no row could be read.
void ShowTiePointsNotLoaded(const std::string& name);

}  // namespace pelorin
