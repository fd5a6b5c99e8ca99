// The settings file: any bytes as the translator's INI file, then a point converted under the
// settings that loaded.
#include <string>

#include "fuzz/fuzz_support.h"
#include "translation/point_translator.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::UseBuiltInCatalogueOnce();
  const std::string path = fuzz::WriteScratchFile("settings.ini", {reinterpret_cast<const char*>(data), size});
  TPointTranslator t;
  t.LoadFromINIFile(path);
  t.LoadMSKItemIndex(path);
  t.SetSourcePointText("P1 50 30 100");
  t.SetSourcePointText("P2 5600000 4500000 100");
  return 0;
}
