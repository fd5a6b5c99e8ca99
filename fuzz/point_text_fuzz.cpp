// Point texts: a single line or a common-point pair line read under any coordinate type, angle
// format, order and unit, converted, formatted, and the formatted text read back the other way.
#include <string>

#include "fuzz/fuzz_support.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

using namespace pelorin;

namespace {

constexpr uint8_t kCoordTypes[] = {ctGeographic, ctGrid, ctGeocentric};

TSideCodes SideChoice(fuzz::InputBytes& in) {
  const uint8_t a = in.Byte(), b = in.Byte();
  TSideCodes c;
  c.type = kCoordTypes[a % 3];
  c.angle = static_cast<uint8_t>(afDMS + (a / 3) % 4);
  c.order = static_cast<uint8_t>(coNorthEast + (a / 12) % 3);
  c.xyUnits = static_cast<uint8_t>(luMetre + b % 3);
  c.zUnits = static_cast<uint8_t>(luMetre + (b / 3) % 3);
  c.height = static_cast<uint8_t>(htEllipsoidal + (b / 9) % 2);
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::UseBuiltInCatalogueOnce();
  fuzz::InputBytes in(data, size);
  const uint8_t mode = in.Byte();
  const TSideCodes source = SideChoice(in);
  const TSideCodes dest = SideChoice(in);
  const std::string line(in.Rest());
  TPointTranslator t;
  t.Side(sideSource).SetDatumNumber(1 + (mode & 1));
  t.Side(sideDest).SetDatumNumber(1 + ((mode >> 1) & 1));
  if (mode & 4) {
    t.Side(sideHelmSource).SetCodes(source);
    t.Side(sideHelmDest).SetCodes(dest);
    t.ReadPairText(line);
    return 0;
  }
  t.Side(sideSource).SetCodes(source);
  t.Side(sideDest).SetCodes(dest);
  t.SetSourcePointText(line);
  const std::string formatted = t.LastPoint().text;
  // The other way: the formatted text read under the destination's settings.
  t.Side(sideSource).SetCodes(dest);
  t.Side(sideDest).SetCodes(source);
  t.SetSourcePointText(formatted);
  return 0;
}
