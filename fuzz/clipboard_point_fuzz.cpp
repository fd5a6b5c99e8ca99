// The From Clip reader of the window: any text read for every side kind and box layout, with a
// point or a comma as the desktop's decimal separator; the typed-box reader over each box it filled.
#include <string>

#include "fuzz/fuzz_support.h"
#include "services/point_entry.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const uint8_t flags = in.Byte();
  const TPastedSide side = static_cast<TPastedSide>(flags % 3);
  const TPastedLayout layout = static_cast<TPastedLayout>((flags / 3) % 3);
  const char decimal = (flags & 0x80) ? ',' : '.';
  const long double unitDegrees = (flags & 0x40) ? 57.29577951308232L : 1.0L;
  const std::string text(in.Rest());
  TPointBoxes boxes;
  if (!ReadClipboardPoint(text, side, layout, unitDegrees, decimal, boxes).empty()) return 0;
  std::string number;
  for (const std::string* box :
       {&boxes.latD, &boxes.latM, &boxes.latS, &boxes.longD, &boxes.longM, &boxes.longS, &boxes.alt})
    ReadTypedBox(*box, TBoxPart::Value, decimal, number);
  return 0;
}
