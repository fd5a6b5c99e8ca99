// The delimited table: lines split into fields under delimiter, anti-delimiter and filter sets
// taken from the input; every field of every row read.
#include <string>

#include "fuzz/fuzz_support.h"
#include "support/delimited_table.h"
#include "support/zip_stream.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const uint8_t flags = in.Byte();
  std::string delimiters(1, static_cast<char>(in.Byte()));
  delimiters += static_cast<char>(in.Byte());
  const std::string anti(1, static_cast<char>(in.Byte())), filter(1, static_cast<char>(in.Byte()));
  TStringParams table;
  table.SetDelimiter(MakeByteSet(delimiters));
  if (flags & 1) table.SetAntiDelimiter(MakeByteSet(anti));
  if (flags & 2) table.SetFilter(MakeByteSet(filter));
  table.SetIgnoreEmpty(flags & 4);
  table.SetLines(SplitTextBytesIntoLines(std::string(in.Rest())));
  for (int row = -1; row <= table.Count(); ++row) {
    const int fields = table.getFieldCount(row);
    for (int field = -1; field <= fields; ++field) table.getCells(row, field);
  }
  return 0;
}
