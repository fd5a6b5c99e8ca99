// Interface languages: multi-language texts "English~Russian~Spanish~Ukrainian" and the one
// process-wide selector that picks the variant for the current interface language.
#pragma once

#include <string>
#include <vector>

namespace pelorin {

struct TLanguageState {
  bool RussianInterface = false;
  int LanguageIndex = 0;       // 0 English or Russian; 4 Ukrainian
  bool UkrainianUser = false;  // the user's default language is Ukrainian
  bool SystemRussian = false;  // the system's default language is Russian
  int LanguageFileMode = 1;
  bool dictionaryLoaded = false;
  // Keys sorted case-insensitively, each linked to its entry in LanguageTexts.
  std::vector<std::pair<std::string, size_t>> LanguageKeys;
  std::vector<std::string> LanguageTexts;
};

TLanguageState& LanguageState();
// Back to the state of a fresh process (for tests).
void ResetLanguageState();

std::string TranslateText(const std::string& text);

// Reads the tab-separated language file; a missing or unreadable file changes nothing.
void LoadLanguageFile(const std::string& path);

bool DetectRussian();

// Language identifiers from a POSIX locale name ("uk_UA.UTF-8", "ru_RU", "ru"): the user's comes
// from LC_MESSAGES or LANG (LC_ALL first), the system's from LANG.
struct TLocaleLanguages {
  bool userUkrainian = false;
  bool systemRussian = false;
};
TLocaleLanguages DetectLocaleLanguages(const char* lcAll, const char* lcMessages, const char* lang);
TLocaleLanguages DetectLocaleLanguagesFromEnvironment();

// Start-up order: UkrainianUser from the locale, the language file, then RussianInterface.
void InitLanguageState(const TLocaleLanguages& locale, const std::string& languageFilePath);

}  // namespace pelorin
