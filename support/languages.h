// Interface languages: multi-language texts "English~Russian~Spanish~Ukrainian" and the one
// process-wide selector that picks the variant for the current interface language.
#pragma once

#include <cstdint>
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

// The plural form a count takes in the interface language: English (and Spanish, shown in English)
// has one and other; Russian and Ukrainian have one (1, 21, 101), few (2-4, 22-24) and many (0,
// 5-20, 11-14, 25 …).
enum class TPluralForm { One, Few, Many };
TPluralForm PluralFormOf(int64_t count);
// The word that goes with `count`: `forms` is a multi-language text whose variants list the forms
// with "|" between them: "point|points~точка|точки|точек~~точка|точки|точок" (English one|other;
// Russian and Ukrainian one|few|many). A variant with fewer forms uses its last one.
std::string PluralWord(int64_t count, const std::string& forms);
// The count in the user's number format, a blank, and its word: "1 point", "15 001 точка".
std::string CountText(int64_t count, const std::string& forms);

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
