// Cursors over the shared geoid models and shift grids: what one caller remembers of its last
// lookup. The models themselves are loaded once per process and only read while points convert;
// each translator (each worker of a threaded run) keeps its own cursors, so lookups on different
// threads share nothing that is written.
#pragma once

#include <atomic>
#include <cstdint>

#include "units/records.h"

namespace pelorin {

// A stamp no model table has carried before (never 0): a model takes a new one whenever its table
// or shape may change, so a cursor filled from another model or an older table is never trusted.
inline uint64_t NewTableGeneration() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// One caller's memory of the grid cell its last point fell in: its four nodes, already divided by
// the cell area, so the next point in the same cell reads nothing from the table; for a bicubic
// model the cell's ten polynomial coefficients instead. Every translator (every worker of a
// threaded run) keeps its own cursors over the one shared model.
struct TGeoidCursor {
  uint64_t table = 0;                           // the stamp of the table the cell was read from; 0: none yet
  int64_t grid = 0;                             // the model's grid (0) or nested sub-grid (1 …) of the cell
  int64_t row = -1, col = -1;                   // the cell's north-west node
  Extended n00 = 0, n10 = 0, n01 = 0, n11 = 0;  // north-west, south-west, north-east, south-east
  bool cubic = false;                           // the cell is interpolated by the polynomial below
  Extended cubicTerms[10] = {};                 // 1, x, y, x², xy, y², x³, x²y, xy², y³ (x east, y south)
};

// One caller's memory of the sub-grid its last point fell in, with the node counts worked out for
// it, so the next point spends nothing on checking that sub-grid's shape again. Every translator
// (every worker of a threaded run) keeps its own cursors over the one shared grid.
struct TGridCursor {
  uint64_t table = 0;          // the stamp of the table the entry was read from; 0: none yet
  int64_t subFile = 0;         // 1-based sub-grid of the last lookup; 0 when none covered it
  int64_t rows = 0, cols = 0;  // its node rows and columns
};

// The cursors of one side of a conversion: its geoid model and its shift grid.
struct TModelCursors {
  TGeoidCursor geoid;
  TGridCursor grid;
};

}  // namespace pelorin
