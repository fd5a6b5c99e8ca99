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

// The setters of one conversion side.
struct SideSetters {
  void (TPointTranslator::*type)(uint8_t);
  void (TPointTranslator::*angle)(uint8_t);
  void (TPointTranslator::*order)(uint8_t);
  void (TPointTranslator::*xyUnits)(uint8_t);
  void (TPointTranslator::*zUnits)(uint8_t);
  void (TPointTranslator::*heights)(uint8_t);
};

constexpr SideSetters kSource{&TPointTranslator::SetSourceCoordType, &TPointTranslator::SetspAngleFormat,
                              &TPointTranslator::SetSourceCoordOrder, &TPointTranslator::SetSourceXYUnits,
                              &TPointTranslator::SetSourceZUnits, &TPointTranslator::SetSourceHMode};
constexpr SideSetters kDest{&TPointTranslator::SetDestCoordType, &TPointTranslator::SetdpAngleFormat,
                            &TPointTranslator::SetDestCoordOrder, &TPointTranslator::SetDestXYUnits,
                            &TPointTranslator::SetDestZUnits, &TPointTranslator::SetDestHMode};
constexpr SideSetters kHelmSource{&TPointTranslator::SetHelmSourceCoordType, &TPointTranslator::SetspHelmAngleFormat,
                                  &TPointTranslator::SetHelmSourceCoordOrder, &TPointTranslator::SetHelmSourceXYUnits,
                                  &TPointTranslator::SetHelmSourceZUnits, &TPointTranslator::SetHelmSourceHMode};
constexpr SideSetters kHelmDest{&TPointTranslator::SetHelmDestCoordType, &TPointTranslator::SetdpHelmAngleFormat,
                                &TPointTranslator::SetHelmDestCoordOrder, &TPointTranslator::SetHelmDestXYUnits,
                                &TPointTranslator::SetHelmDestZUnits, &TPointTranslator::SetHelmDestHMode};

void Apply(TPointTranslator& t, const SideSetters& side, const SideChoice& s) {
  (t.*side.type)(s.type);
  (t.*side.angle)(s.angle);
  (t.*side.order)(s.order);
  (t.*side.xyUnits)(s.xyUnits);
  (t.*side.zUnits)(s.zUnits);
  (t.*side.heights)(s.heights);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::UseBuiltInCatalogueOnce();
  fuzz::InputBytes in(data, size);
  const uint8_t mode = in.Byte();
  const SideChoice source(in), dest(in);
  const std::string line(in.Rest());
  TPointTranslator t;
  t.SetSourceDatumNumber(1 + (mode & 1));
  t.SetDestDatumNumber(1 + ((mode >> 1) & 1));
  if (mode & 4) {
    Apply(t, kHelmSource, source);
    Apply(t, kHelmDest, dest);
    t.ReadPairText(line);
    return 0;
  }
  Apply(t, kSource, source);
  Apply(t, kDest, dest);
  t.SetSourcePointText(line);
  const std::string formatted = t.GetDestPointText();
  // The other way: the formatted text read under the destination's settings.
  Apply(t, kSource, dest);
  Apply(t, kDest, source);
  t.SetSourcePointText(formatted);
  return 0;
}
