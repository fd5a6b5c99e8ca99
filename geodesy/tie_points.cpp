#include "geodesy/tie_points.h"

namespace pelorin {

void ProcessSectionTiePoints(TEllipsoidParams& row, const TSectionTiePoints& tie) {
  // The fit comes with the tie-point plane transformation; until then only the height kind is kept.
  if (tie.columns == 6) row.TransType = 3;
}

}  // namespace pelorin
