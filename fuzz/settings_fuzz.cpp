// The settings file: any bytes as the translator's INI file and the window's regional choice, then
// a point converted under the settings that loaded.
#include <string>

#include "fuzz/fuzz_support.h"
#include "support/ini_file.h"
#include "translation/point_translator.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::UseBuiltInCatalogueOnce();
  const std::string path = fuzz::WriteScratchFile("settings.ini", {reinterpret_cast<const char*>(data), size});
  TPointTranslator t;
  t.LoadFromINIFile(path);
  // The window's [MSK parameters] section, read as the window reads it (the window itself needs Qt).
  TIniFile ini;
  ini.Load(path);
  (void)ini.ReadInteger("MSK parameters", "MSKItemIndex", -1);
  t.SetSourcePointText("P1 50 30 100");
  t.SetSourcePointText("P2 5600000 4500000 100");
  return 0;
}
