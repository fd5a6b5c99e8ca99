// Points in a delimited table (CSV and its kin): the columns named by a layout, every row converted
// on the prepared conversion, and the table written back with its own delimiter, column order,
// quoting and line ends, every cell that is not a coordinate byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/delimited_records.h"
#include "translation/file_conversion.h"

namespace pelorin {

// What a column of a table holds. The coordinates are numbered by their place in a point: the north
// coordinate (northing, latitude) or X first, the east coordinate or Y second, the height or Z third.
// Accuracy and VerticalAccuracy (acc, vacc) are columns of the result only: the point's horizontal
// and vertical accuracy, put in at their place (the input's rows do not hold them).
enum class TTableColumn : uint8_t { Name, First, Second, Third, Keep, Accuracy, VerticalAccuracy };

// A result cell of the point's accuracy: put in before the input cell `before` (the row's cell
// count: after its last cell).
struct TInsertedCell {
  int before = 0;
  bool vertical = false;  // vacc: the vertical figure (empty where heights do not go through a geoid)
};

struct TTableLayout {
  std::vector<TTableColumn> columns;  // as the list names them, acc and vacc included
  // A preset ending in D: the cells after the coordinates are a description (kept; they are kept
  // whatever the layout, the letter only says the table has them).
  bool description = false;
  // The coordinate letters of the layout: 'n' for n/e/z (grid and geographic), 'x' for x/y/z
  // (geocentric), 0 for a preset (either).
  char letters = 0;
  // The input cell of each coordinate, -1 for none (acc and vacc are not input cells).
  int column[3] = {-1, -1, -1};
  int nameColumn = -1;
  std::vector<TInsertedCell> inserted;  // acc and vacc in the order the list names them
  size_t CellsNeeded() const { return columns.size() - inserted.size(); }
  bool NamesAccuracy() const { return !inserted.empty(); }
};

// A --columns value: names comma-separated (name, n, e, z, x, y, z, -, acc, vacc) or one preset
// (PNEZD, PENZD, PNEZ, PENZ, NEZ, ENZ). False with the reason when it is not one.
bool ParseTableLayout(std::string_view columnList, TTableLayout& layout, std::string& error);
// Whether the layout's coordinate letters fit a side of coordinate type cType (ctGrid, ...); the
// reason when not.
bool TableLayoutFitsSide(const TTableLayout& layout, uint8_t cType, bool heightNeeded, std::string& error);

struct TTableOptions {
  TTableLayout layout;
  TTableDelimiter delimiter = TTableDelimiter::Comma;
  bool header = false;  // the first record is a header
  std::string lineEnd;  // every record's line end made this; empty: each record keeps its own
  int threads = 1;      // workers (1: this thread)
  // Each converted row carries the point's accuracy: the layout's acc and vacc cells, or when it
  // names none, an acc cell after the named columns (and a vacc cell after it where heights go
  // through a geoid).
  bool accuracy = false;
  size_t blockRecords = 4096;
  // Optional: now and then with the source bytes read so far; false stops the run (cancelled, the
  // result file untouched).
  TConversionProgress progress;
};

// A table's header cells for the destination: the coordinate columns' cells renamed when the
// destination's coordinate type differs from the source's (N E Z, Lat Lon H, X Y Z; all lower
// case when the cell was, all upper case when a cell of more than one letter was).
std::string TableHeaderForDestination(std::string_view record, const TTableOptions& options, uint8_t sourceType,
                                      uint8_t destType);

// What a run of a table says besides the counts.
struct TTableRunInfo {
  bool headerGuessed = false;  // no --header, and the first record had no number in a coordinate column
  bool utf16 = false;          // the table is UTF-16, which is not read
};

// Records of `source` to `emit` (each with its line end), in input order, on the translator's
// prepared conversion: the counts and the run's notes as ConvertPointLines gives them (a row with too
// few cells or an unreadable coordinate is copied as it stands and counted as unreadable). At any
// number of threads the bytes of a one-thread run.
TFileConversionResult ConvertTable(TPointTranslator& translator, TDelimitedRecordReader& source, const TLineSink& emit,
                                   const TTableOptions& options, TTableRunInfo& info);
// To a result file written atomically, as WriteResultFile.
TFileConversionResult ConvertTableToFile(TPointTranslator& translator, TDelimitedRecordReader& source,
                                         const std::string& resultPath, const TTableOptions& options,
                                         TTableRunInfo& info);

// One table row's coordinates read by the side's rules (cells as text): false when a coordinate
// cell is no number (or no angle) of that side. decimalComma: a cell was written with one. Used by
// the table runs and by the common-point files of an estimation.
bool ReadTableRowPoint(const TPreparedSide& side, const TTableLayout& layout,
                       const std::vector<std::string_view>& cells, TGeoPoint& point, bool& decimalComma);

// A record's point by the side's rules, for the common-point files of an estimation. A blank line
// or a ";" comment (where ";" is not the delimiter) is no row: `row` false. Else false when the
// row has too few cells, an unclosed quote or an unreadable coordinate.
bool ReadTableRecordPoint(const TPreparedSide& side, const TTableOptions& options, const TDelimitedRecord& record,
                          bool& row, TGeoPoint& point);
// Whether the first record of a table read without --header is its header (no number in any of its
// coordinate columns), as a conversion decides.
bool TableRecordIsHeader(const TPreparedSide& side, const TTableOptions& options, const TDelimitedRecord& record);

}  // namespace pelorin
