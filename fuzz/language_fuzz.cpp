// The language file: any bytes as the tab-separated dictionary, then texts translated through it
// in each interface language.
#include <string>

#include "fuzz/fuzz_support.h"
#include "support/languages.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ResetLanguageState();
  LoadLanguageFile(fuzz::WriteScratchFile("lang.txt", bytes));
  for (int language : {0, 4}) {
    LanguageState().LanguageIndex = language;
    LanguageState().RussianInterface = language == 0;
    TranslateText("Error~Ошибка~Error~Помилка");
    TranslateText(bytes.substr(0, 64));
    for (const auto& key : LanguageState().LanguageKeys) TranslateText(key.first);
  }
  return 0;
}
