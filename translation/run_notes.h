// What a conversion run met that the user must hear about once, at the end of the run: points
// that needed a geoid or shift grid that did not load (refused), points outside a grid or a geoid
// (passed unchanged), transverse Mercator points beyond the series' accuracy, datums without a
// Helmert set that met another datum, points outside the area of use of a side's row, lines with
// more numbers than the source side reads, and
// lines longer than a point file's reader keeps.
//
// The conversion counts into plain integers per conversion side while it converts (no names, no
// look-ups on the hot path); services/run_report.h gives the texts that name the side's model or
// row when the run is over.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geodesy/projection_domain.h"
#include "units/records.h"

namespace pelorin {

// kSeriesReachDegrees (geodesy/projection_domain.h): the distance from the central meridian beyond
// which transverse Mercator points are counted in beyondSeries.

// One conversion side's counts.
struct TSideNotes {
  int64_t missingGeoid = 0;  // points refused: they needed the side's geoid, which did not load
  int64_t missingGrid = 0;   // points refused: they needed the side's shift grid, which did not load
  int64_t outsideGeoid = 0;  // points outside the side's geoid: height unchanged
  int64_t outsideGrid = 0;   // points outside the side's shift grid: not shifted
  int64_t beyondSeries = 0;  // transverse Mercator points beyond kSeriesReachDegrees
  Extended widestReach = 0;  // the largest distance of those from the central meridian, radians
  int64_t takenAsWGS84 = 0;  // points where the side's row, without a Helmert set, met another datum
  // Points converted that lie outside the area of use of the side's row (AreaOfUse), where its
  // Helmert set is not stated to hold.
  int64_t outsideArea = 0;
  // Points refused because they lie outside the side's projection, by reason (TDomainFault).
  std::array<int64_t, pdDomainFaultCount> outsideProjection{};

  void Merge(const TSideNotes& other);
  bool operator==(const TSideNotes&) const = default;
};

struct TRunNotes {
  TSideNotes source, dest;
  // Converted lines that hold more numbers than the source side reads (NumbersPerPointLine): the
  // numbers after those are kept after the result's fields with the rest of the line's remark.
  int64_t linesWithExtraNumbers = 0;
  // Lines of a point file longer than the reader keeps (kPointLineReadBytes): only their first
  // part was read, and only that part is in the result.
  int64_t linesCut = 0;

  // Counts added, the widest reach the larger: the order of merging does not matter.
  void Merge(const TRunNotes& other);
  // Points refused because a model they needed did not load.
  int64_t MissingModel() const;
  bool Empty() const { return *this == TRunNotes{}; }
  bool operator==(const TRunNotes&) const = default;
};

}  // namespace pelorin
