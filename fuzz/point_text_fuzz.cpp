// Point texts: a single line or a common-point pair line read under any coordinate type, angle
// format, order and unit, converted, formatted, and the formatted text read back the other way.
#include <string>

#include "fuzz/fuzz_support.h"
#include "translation/point_translator.h"

using namespace pelorin;

namespace {

constexpr uint8_t kCoordTypes[] = {ctGeographic, ctGrid, ctGeocentric};

struct SideChoice {
  uint8_t type, angle, order, xyUnits, zUnits, heights;
  explicit SideChoice(fuzz::InputBytes& in) {
    const uint8_t a = in.Byte(), b = in.Byte();
    type = kCoordTypes[a % 3];
    angle = static_cast<uint8_t>(afDMS + (a / 3) % 4);
    order = static_cast<uint8_t>(coNorthEast + (a / 12) % 3);
    xyUnits = static_cast<uint8_t>(luMetre + b % 3);
    zUnits = static_cast<uint8_t>(luMetre + (b / 3) % 3);
    heights = static_cast<uint8_t>(htEllipsoidal + (b / 9) % 2);
  }
};

void Apply(TGeoPointParams& side, const SideChoice& s) {
  side.SetCoordType(s.type);
  side.SetAngleFormat(s.angle);
  side.SetCoordOrder(s.order);
  side.SetXYUnits(s.xyUnits);
  side.SetZUnits(s.zUnits);
  side.SetHMode(s.heights);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::UseBuiltInCatalogueOnce();
  fuzz::InputBytes in(data, size);
  const uint8_t mode = in.Byte();
  const SideChoice source(in), dest(in);
  const std::string line(in.Rest());
  TPointTranslator t;
  t.Side(sideSource).SetDatumNumber(1 + (mode & 1));
  t.Side(sideDest).SetDatumNumber(1 + ((mode >> 1) & 1));
  if (mode & 4) {
    Apply(t.Side(sideHelmSource), source);
    Apply(t.Side(sideHelmDest), dest);
    t.ReadPairText(line);
    return 0;
  }
  Apply(t.Side(sideSource), source);
  Apply(t.Side(sideDest), dest);
  t.SetSourcePointText(line);
  const std::string formatted = t.GetDestPointText();
  // The other way: the formatted text read under the destination's settings.
  Apply(t.Side(sideSource), dest);
  Apply(t.Side(sideDest), source);
  t.SetSourcePointText(formatted);
  return 0;
}
