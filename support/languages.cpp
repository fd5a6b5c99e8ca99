/*
 * Picks the variant of a multi-language text that suits the current interface language, and the
 * plural form that suits a count. Everything works on one shared state, which InitLanguageState
 * fills at start-up from the locale and a dictionary file. TranslateText splits a text at '~' and,
 * for language index 4, can also consult that dictionary. PluralWord translates first and then
 * takes one '|' part of the result, so a dictionary translation of a counted word has to keep its
 * bars.
 */
#include "support/languages.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "support/strings.h"
#include "support/text_numbers.h"
#include "support/text_file.h"
#include "support/user_number_format.h"

namespace pelorin {
namespace {
bool LessNoCase(const std::string& a, const std::string& b) { return LowerAscii(a) < LowerAscii(b); }

// Empty pieces count too: "a~b~~" has three separators and so four segments.
int SegmentCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '~')) + 1; }

std::string WithoutAmpersands(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  return s;
}

const std::string* LookUp(const TLanguageState& st, const std::string& key) {
  std::string lowered = LowerAscii(key);
  // The binary search relies on LoadLanguageFile having sorted the keys in the same lower-cased
  // order. Among keys that differ only in case the stable sort keeps the file's order, so the
  // first one in the file is found.
  auto it = std::lower_bound(st.LanguageKeys.begin(), st.LanguageKeys.end(), lowered,
                             [](const auto& entry, const std::string& k) { return LowerAscii(entry.first) < k; });
  if (it == st.LanguageKeys.end() || LowerAscii(it->first) != lowered) return nullptr;
  // The pointer leads into the shared state and dies with the next load or reset of the
  // dictionary.
  return &st.LanguageTexts[it->second];
}

// Texts whose English key was respelt: {key as the program writes it, key older language files
// carry}. A lookup that misses under one spelling tries the other, so language files written for
// either keep translating them.
constexpr std::pair<const char*, const char*> kKeyAliases[] = {
    {"Coordinates transformation", "Coorrdinates transformation"},
    {"Longitude", "Longtitude"},
    {"Points count < 4", "Pounts count < 4"},
    {"Metres", "Meters"},
};

const std::string* LookUpWithAliases(const TLanguageState& st, const std::string& key) {
  if (const std::string* found = LookUp(st, key)) return found;
  const std::string lowered = LowerAscii(key);
  // Each pair works in both directions. The other spelling goes straight to LookUp, so a miss
  // there ends the search.
  for (const auto& [current, old] : kKeyAliases) {
    if (lowered == LowerAscii(current)) return LookUp(st, old);
    if (lowered == LowerAscii(old)) return LookUp(st, current);
  }
  return nullptr;
}

bool IsLanguage(const char* locale, const char* code) {
  if (!locale || !*locale) return false;
  std::string s = LowerAscii(locale);
  std::string c = code;
  // The code must be followed by the end of the name or a separator: "uk_UA.UTF-8" and "uk" match
  // "uk", while "ukr" does not.
  return s.compare(0, c.size(), c) == 0 &&
         (s.size() == c.size() || s[c.size()] == '_' || s[c.size()] == '.' || s[c.size()] == '@');
}
}  // namespace

TLanguageState& LanguageState() {
  static TLanguageState state;
  return state;
}

void ResetLanguageState() { LanguageState() = TLanguageState{}; }

std::string TranslateText(const std::string& text) {
  if (text.find('~') == std::string::npos) return text;
  const TLanguageState& st = LanguageState();
  if (st.LanguageIndex == 4) {
    int segments = SegmentCount(text);
    // Four segments mean that the text carries its own fourth variant, which then goes before the
    // dictionary.
    if (!st.RussianInterface && segments == 4) return Field(text, '~', 4);
    std::string fourth = Field(text, '~', 4);
    if (st.LanguageFileMode == 2 && !fourth.empty()) return fourth;
    // The key is the first variant without '&', at most 255 characters long: "&Open~..." is looked
    // up as "Open".
    std::string key = CutToCharacters(WithoutAmpersands(Field(text, '~', 1)), 255);
    if (const std::string* found = LookUpWithAliases(st, key)) return *found;
    // The file's mode decides what a missing translation shows: 1 the first variant, 2 the second,
    // any other value an empty text.
    if (st.LanguageFileMode == 1) return Field(text, '~', 1);
    if (st.LanguageFileMode == 2) return Field(text, '~', 2);
    return {};
  }
  if (st.RussianInterface) return Field(text, '~', 2);
  return Field(text, '~', 1);
}

void LoadLanguageFile(const std::string& path) {
  std::vector<std::string> lines;
  if (!FileExists(path) || !ReadTextFileLines(path, lines)) return;
  TLanguageState& st = LanguageState();
  if (!lines.empty()) {
    // The first line holds the mode in its second field and is never a dictionary entry. An empty
    // field leaves the mode as it was; one that is not an integer gives 0.
    std::string mode = Field(lines[0], '\t', 2);
    if (!mode.empty()) {
      int64_t m = 0;
      st.LanguageFileMode = TryParseInteger(mode, m) ? static_cast<int>(m) : 0;
    }
    lines.erase(lines.begin());
  }
  st.LanguageKeys.clear();
  st.LanguageTexts.clear();
  for (const auto& line : lines) {
    std::string translation = Field(line, '\t', 2);
    if (translation.empty()) continue;
    st.LanguageTexts.push_back(translation);
    // An index stays right while the vector of texts grows and when the keys are sorted below; a
    // pointer to the text would not.
    st.LanguageKeys.emplace_back(Field(line, '\t', 1), st.LanguageTexts.size() - 1);
  }
  std::stable_sort(st.LanguageKeys.begin(), st.LanguageKeys.end(),
                   [](const auto& a, const auto& b) { return LessNoCase(a.first, b.first); });
  st.dictionaryLoaded = true;
}

bool DetectRussian() {
  const TLanguageState& st = LanguageState();
  return st.UkrainianUser || st.SystemRussian;
}

TLocaleLanguages DetectLocaleLanguages(const char* lcAll, const char* lcMessages, const char* lang) {
  // A variable that is set but empty counts as unset, so the next one decides.
  const char* user = (lcAll && *lcAll) ? lcAll : (lcMessages && *lcMessages) ? lcMessages : lang;
  TLocaleLanguages r;
  r.userUkrainian = IsLanguage(user, "uk");
  r.systemRussian = IsLanguage(lang, "ru");
  return r;
}

TLocaleLanguages DetectLocaleLanguagesFromEnvironment() {
  return DetectLocaleLanguages(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

void InitLanguageState(const TLocaleLanguages& locale, const std::string& languageFilePath) {
  TLanguageState& st = LanguageState();
  st.UkrainianUser = locale.userUkrainian;
  st.SystemRussian = locale.systemRussian;
  LoadLanguageFile(languageFilePath);
  // Has to follow the two locale flags, which DetectRussian reads.
  st.RussianInterface = DetectRussian();
}

TPluralForm PluralFormOf(int64_t count) {
  const TLanguageState& st = LanguageState();
  // Negating in unsigned arithmetic covers the smallest int64_t too: its magnitude, 2^63, does not
  // fit the signed type.
  const uint64_t n = count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
  if (!st.RussianInterface && st.LanguageIndex != 4) return n == 1 ? TPluralForm::One : TPluralForm::Many;
  const uint64_t tens = n % 100, units = n % 10;
  // The teens are the exception: 21 gives One but 11 gives Many, 22 gives Few but 12 gives Many.
  // 111 goes with 11, as its last two digits decide.
  if (units == 1 && tens != 11) return TPluralForm::One;
  if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) return TPluralForm::Few;
  return TPluralForm::Many;
}

std::string PluralWord(int64_t count, const std::string& forms) {
  const std::string variant = TranslateText(forms);
  const TLanguageState& st = LanguageState();
  const bool slavic = st.RussianInterface || st.LanguageIndex == 4;
  size_t wanted = 0;
  switch (PluralFormOf(count)) {
    case TPluralForm::One: wanted = 0; break;
    case TPluralForm::Few: wanted = 1; break;
    case TPluralForm::Many: wanted = slavic ? 2 : 1; break;
  }
  size_t from = 0;
  for (size_t k = 0; k < wanted; ++k) {
    const size_t bar = variant.find('|', from);
    if (bar == std::string::npos) break;  // fewer forms: the last one
    from = bar + 1;
  }
  // After the last form find returns npos, and substr clips the oversized length to the end of the
  // text.
  return variant.substr(from, variant.find('|', from) - from);
}

std::string CountText(int64_t count, const std::string& forms) {
  return FormatNumber(static_cast<long double>(count), 0) + " " + PluralWord(count, forms);
}

}  // namespace pelorin
