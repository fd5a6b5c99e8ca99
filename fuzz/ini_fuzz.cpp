// The INI reader: any bytes as a file; every section and key read as each kind of value, and the
// file written back to lines (what an update would write).
#include <string>

#include "fuzz/fuzz_support.h"
#include "support/ini_file.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("f.ini", {reinterpret_cast<const char*>(data), size});
  TIniFile ini;
  ini.Load(path);
  for (const std::string& section : ini.SectionNames()) {
    for (const std::string& key : ini.KeyNames(section)) {
      ini.ReadString(section, key, "");
      ini.ReadInteger(section, key, 0);
      ini.ReadBool(section, key, false);
      ini.ReadFloat(section, key, 0);
    }
  }
  ini.WriteString("Pelorin", "Key", "value");
  ini.ToLines();
  return 0;
}
