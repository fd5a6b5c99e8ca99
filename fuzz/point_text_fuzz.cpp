// Point texts: a single line or a common-point pair line read under any coordinate type, angle
// format, order and unit, converted, formatted, and the formatted text read back the other way.
#include <string>

#include "fuzz/fuzz_support.h"
#include "geodesy/catalogue.h"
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

void ApplySource(TPointTranslator& t, const SideChoice& s) {
  t.SetSourceCoordType(s.type);
  t.SetspAngleFormat(s.angle);
  t.SetSourceCoordOrder(s.order);
  t.SetSourceXYUnits(s.xyUnits);
  t.SetSourceZUnits(s.zUnits);
  t.SetSourceHMode(s.heights);
}

void ApplyDest(TPointTranslator& t, const SideChoice& s) {
  t.SetDestCoordType(s.type);
  t.SetdpAngleFormat(s.angle);
  t.SetDestCoordOrder(s.order);
  t.SetDestXYUnits(s.xyUnits);
  t.SetDestZUnits(s.zUnits);
  t.SetDestHMode(s.heights);
}

void ApplyPairSides(TPointTranslator& t, const SideChoice& s, const SideChoice& d) {
  t.SetHelmSourceCoordType(s.type);
  t.SetspHelmAngleFormat(s.angle);
  t.SetHelmSourceCoordOrder(s.order);
  t.SetHelmDestCoordType(d.type);
  t.SetdpHelmAngleFormat(d.angle);
  t.SetHelmDestCoordOrder(d.order);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    fuzz::InstallQuietSink();
    SetCatalogueFileOverride("/nonexistent/Datums.ini");
    return LoadDatumCatalogue();
  }();
  (void)once;
  fuzz::InputBytes in(data, size);
  const uint8_t mode = in.Byte();
  const SideChoice source(in), dest(in);
  const std::string line(in.Rest());
  TPointTranslator t;
  t.SetSourceDatumNumber(1 + (mode & 1));
  t.SetDestDatumNumber(1 + ((mode >> 1) & 1));
  if (mode & 4) {
    ApplyPairSides(t, source, dest);
    t.ReadPairText(line);
    return 0;
  }
  ApplySource(t, source);
  ApplyDest(t, dest);
  t.SetSourcePointText(line);
  const std::string formatted = t.GetDestPointText();
  // The other way: the formatted text read under the destination's settings.
  ApplySource(t, dest);
  ApplyDest(t, source);
  t.SetSourcePointText(formatted);
  return 0;
}
