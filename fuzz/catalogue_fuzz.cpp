// The datum catalogue loader: sections, coded sections and tie-point blocks from arbitrary text,
// then a point converted through the first rows, so that whatever loaded is also used.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "geodesy/catalogue.h"
#include "support/zip_stream.h"
#include "translation/point_translator.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InstallQuietSink();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  LoadDatumCatalogueFromLines(SplitTextBytesIntoLines(bytes));
  RefusedDatumCount();
  const int rows = DatumCount();
  TPointTranslator t;
  for (int row = 1; row <= rows && row <= 3; ++row) {
    t.Side(sideSource).SetDatumNumber(row);
    t.Side(sideDest).SetDatumNumber(rows + 1 - row);
    t.Side(sideSource).SetCoordType(ctGrid);
    t.Side(sideDest).SetCoordType(ctGeographic);
    t.FormatDestText(t.SetSourcePointText("P1 5600000.123 4500000.456 100"));
  }
  FindDatumByNameOrRow(bytes.substr(0, 16));
  return 0;
}
