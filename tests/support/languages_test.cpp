/*
 * Checks how one text holding several languages, separated by "~", is resolved to the one to show,
 * with and without a dictionary file, and how locale settings choose the interface at start. The
 * tests work through the process-wide LanguageState(): they load a dictionary, set the language
 * fields and then translate, so a reset has to stand between cases that must not affect each
 * other.
 */
#include "support/languages.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

class Languages : public ::testing::Test {
 protected:
  // Reset on both sides: the state outlives the fixture, so a dictionary left loaded could change
  // the result of a later test.
  void SetUp() override { ResetLanguageState(); }
  void TearDown() override { ResetLanguageState(); }

  // `header` becomes the first line: the language name and, after a tab, an optional mode. The
  // entries follow as key, tab, translation.
  void LoadDictionary(const std::string& header) {
    std::string path = dir_.File("pelorin.lng");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path, std::ios::binary) << header << "\r\nAdd LCS\tДодати МСК\r\nGeoid \tГеоїд \r\nExit\tВихід\r\n"
                                          << "Untranslated\t\r\n";
    LoadLanguageFile(path);
  }
  void Ukrainian() {
    LanguageState().LanguageIndex = 4;
    LanguageState().RussianInterface = true;
  }
  TempDir dir_;
};

TEST_F(Languages, EnglishAndRussianSegments) {
  EXPECT_EQ(TranslateText("Add LCS~Добавить МСК~~Додати МСК"), "Add LCS");
  EXPECT_EQ(TranslateText("US Survey feet"), "US Survey feet");
  LanguageState().RussianInterface = true;
  EXPECT_EQ(TranslateText("Add LCS~Добавить МСК~~Додати МСК"), "Добавить МСК");
  // The "~" is there, so the empty second segment is the answer; a text without "~" has nothing to
  // choose from and comes back whole.
  EXPECT_EQ(TranslateText("Only English~"), "");
  EXPECT_EQ(TranslateText("US Survey feet"), "US Survey feet");
}

TEST_F(Languages, UkrainianFromFourthSegmentOrDictionary) {
  LoadDictionary("Ukrainian\t1");
  LanguageState().LanguageIndex = 4;
  LanguageState().RussianInterface = false;
  // Four segments without the Russian interface: the fourth, even when empty.
  EXPECT_EQ(TranslateText("Add LCS~Добавить МСК~~Додати МСК"), "Додати МСК");
  EXPECT_EQ(TranslateText("A~B~C~"), "");
  Ukrainian();
  EXPECT_EQ(TranslateText("Add LCS~Добавить МСК~~Додати МСК"), "Додати МСК");
  // The blank at the end belongs to the translation, so loading must not trim it.
  EXPECT_EQ(TranslateText("Geoid ~Геоид "), "Геоїд ");
  EXPECT_EQ(TranslateText("&exit~Выход"), "Вихід") << "keys match without case and without '&'";
  EXPECT_EQ(TranslateText("Missing~Нет"), "Missing") << "mode 1 falls back to English";
  EXPECT_EQ(TranslateText("Untranslated~Нет"), "Untranslated") << "lines without a translation are dropped";
}

TEST_F(Languages, DictionaryModes) {
  LoadDictionary("Ukrainian\t2");
  Ukrainian();
  EXPECT_EQ(LanguageState().LanguageFileMode, 2);
  // The "!" sets the fourth segment apart from the Russian one, so the check tells which of the
  // two was taken.
  EXPECT_EQ(TranslateText("Datum~Датум~~Датум!"), "Датум!") << "mode 2 prefers a non-empty fourth segment";
  // The fourth segment is empty and the dictionary has no such key, which leaves the Russian text.
  EXPECT_EQ(TranslateText("Missing~Нет~~"), "Нет") << "mode 2 falls back to Russian";
  ResetLanguageState();
  LoadDictionary("Ukrainian\tx");
  Ukrainian();
  EXPECT_EQ(LanguageState().LanguageFileMode, 0);
  EXPECT_EQ(TranslateText("Missing~Нет"), "") << "mode 0 shows texts missing from the dictionary empty";
  ResetLanguageState();
  // A header with no mode at all gives 1, while one that is not a number, as "x" above, gives 0.
  LoadDictionary("Ukrainian");
  EXPECT_EQ(LanguageState().LanguageFileMode, 1);
}

// A respelt text keeps its translation from a language file written under either spelling.
TEST_F(Languages, RespeltKeysFindEntriesUnderTheOldAndTheNewSpelling) {
  struct TCase {
    const char* file;  // the language file's entries
    const char* text;  // the text looked up
    const char* expected;
  };
  const TCase cases[] = {
      {"Longtitude\tДовгота", "Longitude~Долгота", "Довгота"},
      {"Coorrdinates transformation\tПеретворення", "Coordinates transformation~Преобразование", "Перетворення"},
      {"Pounts count < 4\tКількість точок < 4", "Points count < 4~Количество точек < 4", "Кількість точок < 4"},
      {"Meters\tМетри", "&Metres~Метры", "Метри"},
      {"Longitude\tДовгота", "Longtitude~Долгота", "Довгота"},  // the new file, an old text
      {"Longitude\tДовгота", "Longitude~Долгота", "Довгота"},
      {"Latitude\tШирота", "Longitude~Долгота", "Longitude"},  // no entry under either spelling
  };
  for (const TCase& c : cases) {
    // Without this reset the last case could find the "Longitude" entry loaded by the case before
    // it and give "Довгота" instead of falling back to English.
    ResetLanguageState();
    const std::string path = dir_.File("old.lng");
    std::ofstream(path, std::ios::binary) << "Ukrainian\t1\r\n" << c.file << "\r\n";
    LoadLanguageFile(path);
    Ukrainian();
    EXPECT_EQ(TranslateText(c.text), c.expected) << c.file << " / " << c.text;
  }
}

TEST_F(Languages, MissingFileChangesNothing) {
  LoadLanguageFile(dir_.File("none.lng"));
  EXPECT_FALSE(LanguageState().dictionaryLoaded);
}

TEST(LocaleDetection, UkrainianUserOrRussianSystemMeansRussianInterface) {
  struct Case {
    const char *lcAll, *lcMessages, *lang;
    bool russian;
  };
  // A null pointer stands for a variable that is not set. "rue_UA" begins with "ru" and names
  // Ukraine as its territory, yet is neither language: the whole language code has to match.
  const Case cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", false},      {nullptr, nullptr, "ru_RU.UTF-8", true},
      {nullptr, "uk_UA.UTF-8", "en_US.UTF-8", true}, {"uk_UA", nullptr, "C", true},
      {nullptr, nullptr, "rue_UA", false},
  };
  for (const auto& c : cases) {
    ResetLanguageState();
    InitLanguageState(DetectLocaleLanguages(c.lcAll, c.lcMessages, c.lang), "/nonexistent/pelorin.lng");
    EXPECT_EQ(LanguageState().RussianInterface, c.russian) << (c.lang ? c.lang : "");
    EXPECT_EQ(LanguageState().LanguageIndex, 0) << "automatic never selects Ukrainian";
  }
  // This is a plain TEST without the fixture's TearDown, so it clears the shared state itself.
  ResetLanguageState();
}

}  // namespace
}  // namespace pelorin
