// The table reader of convert --columns: records of any bytes under each delimiter and a small
// bound, every record split into cells and every cell's text taken; the bound holds for every record.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "support/delimited_records.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const uint8_t flags = in.Byte();
  const TTableDelimiter delimiter = static_cast<TTableDelimiter>(flags % 4);
  const size_t bound = 16 + static_cast<size_t>(in.Byte()) * 4;
  TDelimitedRecordReader reader(delimiter, bound);
  reader.AttachBytes(std::string(in.Rest()));
  TDelimitedRecord record;
  std::vector<TCellSpan> cells;
  std::string scratch, out;
  while (reader.Read(record)) {
    // A record may hold its last line end inside quotes beyond the bound by at most two bytes.
    if (record.bytes.size() > bound + 2) std::abort();
    SplitRecordCells(record.bytes, delimiter, cells);
    for (const TCellSpan& cell : cells) {
      if (cell.begin > cell.end || cell.end > record.bytes.size()) std::abort();
      out.clear();
      AppendCell(out, CellText(record.bytes, cell, scratch), delimiter);
    }
  }
  return 0;
}
