// The closing report of a file run: the command line's lines and the window's messages come from
// one function, so each says the same things in the same order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/languages.h"
#include "support/user_number_format.h"
#include "translation/file_conversion.h"
#include "translation/point_translator.h"
#include "services/conversion_path.h"
#include "services/run_report.h"

namespace pelorin {
namespace {

using TLines = std::vector<std::string>;

// One file run with the texts expected from it. FileRunReport is called twice on result, once for
// each reader, and must return commandLine and window entry for entry. Both lists are written
// without the path, which the loop adds when resultWritten is true.
struct TReportCase {
  const char* what;
  TFileConversionResult result;
  TLines commandLine, window;
};

// Sets the four counters and leaves the other fields at their defaults, so a case with notes, line
// numbers, a failure or a cancellation sets those itself. The window sums the last three as lines
// copied unchanged: Counts(4, 2, 3, 1) gives 2 + 3 + 1 = 6.
TFileConversionResult Counts(int64_t converted, int64_t unreadable, int64_t noZone, int64_t noResult) {
  TFileConversionResult r;
  r.converted = converted;
  r.unreadable = unreadable;
  r.noZone = noZone;
  r.noResult = noResult;
  return r;
}

// A run that left no result. sourceRead picks the text: false reports the input file, true the
// output file followed by why. The counts 3 and 1 appear in none of the expected lines, because a
// failure is reported in place of the counts.
TFileConversionResult NotWritten(bool sourceRead, const std::string& why) {
  TFileConversionResult r = Counts(3, 1, 0, 0);
  r.sourceRead = sourceRead;
  r.resultWritten = false;
  r.writeFailure = why;
  return r;
}

TEST(FileRunReport, CommandLineAndWindowSayTheSameThings) {
  TPointTranslator translator;
  TFileConversionResult extra = Counts(2, 0, 0, 0);
  extra.notes.linesWithExtraNumbers = 1;
  TFileConversionResult copied = Counts(4, 2, 3, 1);
  copied.copiedLines.unreadable.Add(3);
  copied.copiedLines.unreadable.Add(9);
  for (int64_t line : {4, 5, 12}) copied.copiedLines.noZone.Add(line);
  copied.copiedLines.noResult.Add(15001);
  // The total comes from the counter and not from the list of line numbers: 15001 is printed
  // though twelve lines are added. Ten of them are named and an ellipsis stands for the rest.
  TFileConversionResult many = Counts(1, 15001, 0, 0);
  for (int64_t line = 1; line <= 12; ++line) many.copiedLines.unreadable.Add(line);
  TFileConversionResult cancelled = Counts(5, 0, 0, 0);
  cancelled.cancelled = true;
  cancelled.resultWritten = false;
  const TReportCase cases[] = {
      {"all converted", Counts(4, 0, 0, 0), {"4 points converted, 0 lines unreadable"}, {"Transformation complete."}},
      {"unreadable lines and points without a zone or a result",
       copied,
       {"4 points converted, 2 lines unreadable", "Source zone not defined: 3 points copied unchanged",
        "1 points have no finite result in the destination system: copied unchanged"},
       {"Transformation complete: 6 lines copied unchanged.\nConverted: 4 points\nUnreadable (source data format "
        "error): 2 lines (lines 3, 9)\nSource zone not defined: 3 points (lines 4, 5, 12)\nNo finite result in the "
        "destination system: 1 point (line 15,001)"}},
      {"more copied lines than are named",
       many,
       {"1 points converted, 15001 lines unreadable"},
       {"Transformation complete: 15,001 lines copied unchanged.\nConverted: 1 point\nUnreadable (source data "
        "format error): 15,001 lines (lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, …)"}},
      {"a notice",
       extra,
       {"2 points converted, 0 lines unreadable",
        "1 lines carry more numbers than the side reads: kept after the result"},
       {"Transformation complete.", "More numbers than the side reads, kept after the result: 1 line"}},
      {"source not read", NotWritten(false, ""), {"cannot read in.txt"}, {"The file could not be read: in.txt"}},
      {"result not written",
       NotWritten(true, "No space left on device"),
       {"cannot write out.txt: No space left on device"},
       {"The file could not be written: out.txt: No space left on device"}},
      {"cancelled", cancelled, {"Operation cancelled"}, {"Operation cancelled"}},
  };
  // A run that wrote its result names the path its points took: the command line in the line after
  // the counts, the window in its closing message.
  const std::string path = ConversionPathLine(ConversionPathOf(translator));
  // The loop checks where the path stands, not its full wording. This prefix check ends the test
  // before an empty text could be built into the expected lines.
  ASSERT_EQ(path.rfind("Path from ", 0), 0u) << path;
  for (TReportCase c : cases) {
    if (c.result.resultWritten) {
      // Needs a first line to stand after. In the notice case the path lands between the counts
      // and the line about extra numbers.
      c.commandLine.insert(c.commandLine.begin() + 1, path);
      // The path joins the first message after a line break, so a notice stays a message of its
      // own.
      c.window.front() += "\n" + path;
    }
    EXPECT_EQ(FileRunReport(c.result, translator, "in.txt", "out.txt", TRunReportFor::CommandLine), c.commandLine)
        << c.what;
    EXPECT_EQ(FileRunReport(c.result, translator, "in.txt", "out.txt", TRunReportFor::Window), c.window) << c.what;
  }
}

// The window's closing message is a warning when lines were copied; a result not written an error.
TEST(FileRunReport, WindowMessagesHaveTheirKinds) {
  TPointTranslator translator;
  // Reduces the messages to their kinds, in order. Comparing whole vectors also proves that each
  // run tested here gives exactly one message.
  const auto kinds = [&](const TFileConversionResult& r) {
    std::vector<TMessageKind> k;
    for (const TReportMessage& m : FileRunMessages(r, translator, "in.txt", "out.txt")) k.push_back(m.kind);
    return k;
  };
  EXPECT_EQ(kinds(Counts(4, 0, 0, 0)), std::vector<TMessageKind>{TMessageKind::Information});
  EXPECT_EQ(kinds(Counts(4, 1, 0, 0)), std::vector<TMessageKind>{TMessageKind::Warning});
  EXPECT_EQ(kinds(NotWritten(true, "full")), std::vector<TMessageKind>{TMessageKind::Error});
  EXPECT_EQ(kinds(NotWritten(false, "")), std::vector<TMessageKind>{TMessageKind::Error});
}

// Counts take the language's plural forms: English one / other; Russian and Ukrainian one (1, 21,
// 101), few (2-4, 22-24, but not 12-14) and many (0, 5-20, 25-30, 111).
TEST(PluralWord, TakesTheFormsOfEachLanguage) {
  // Languages are separated by ~ and forms by |. The third variant is empty, which makes Ukrainian
  // the fourth.
  const std::string forms = "point|points~точка|точки|точек~~точка|точки|точок";
  struct TCase {
    int64_t count;
    const char *english, *russian, *ukrainian;
  };
  // In Russian and Ukrainian the last two digits come before the last one: 112 ends in 12 and
  // takes many, while 1002 takes few and 15001 takes one.
  const TCase cases[] = {
      {0, "points", "точек", "точок"},     {1, "point", "точка", "точка"},    {2, "points", "точки", "точки"},
      {4, "points", "точки", "точки"},     {5, "points", "точек", "точок"},   {11, "points", "точек", "точок"},
      {12, "points", "точек", "точок"},    {14, "points", "точек", "точок"},  {21, "points", "точка", "точка"},
      {22, "points", "точки", "точки"},    {25, "points", "точек", "точок"},  {101, "points", "точка", "точка"},
      {111, "points", "точек", "точок"},   {112, "points", "точек", "точок"}, {1002, "points", "точки", "точки"},
      {15001, "points", "точка", "точка"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.count);
    // The previous pass ended in Ukrainian; without the reset the English check would run in that
    // language.
    ResetLanguageState();
    EXPECT_EQ(PluralWord(c.count, forms), c.english);
    LanguageState().RussianInterface = true;
    EXPECT_EQ(PluralWord(c.count, forms), c.russian);
    LanguageState().RussianInterface = false;
    LanguageState().LanguageIndex = 4;
    EXPECT_EQ(PluralWord(c.count, forms), c.ukrainian);
  }
  ResetLanguageState();
  // A variant with fewer forms takes its last one; the count is written in the user's format.
  EXPECT_EQ(PluralWord(7, "line|lines~строка|строки"), "lines");
  // The format is shared state and is put back below. A failed EXPECT does not leave the test, so
  // the restore is still reached and later tests keep their own separators.
  const TNumberFormat saved = UserNumberFormat();
  UserNumberFormat().thousandSeparator = ' ';
  EXPECT_EQ(CountText(15001, forms), "15 001 points");
  UserNumberFormat() = saved;
}

}  // namespace
}  // namespace pelorin
