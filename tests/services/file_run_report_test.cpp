// The closing report of a file run: the command line's lines and the window's messages come from
// one function, so each says the same things in the same order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translation/file_conversion.h"
#include "translation/point_translator.h"
#include "services/run_report.h"

namespace pelorin {
namespace {

using TLines = std::vector<std::string>;

struct TReportCase {
  const char* what;
  TFileConversionResult result;
  TLines commandLine, window;
};

TFileConversionResult Counts(int64_t converted, int64_t unreadable, int64_t noZone, int64_t noResult) {
  TFileConversionResult r;
  r.converted = converted;
  r.unreadable = unreadable;
  r.noZone = noZone;
  r.noResult = noResult;
  return r;
}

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
  TFileConversionResult cancelled = Counts(5, 0, 0, 0);
  cancelled.cancelled = true;
  cancelled.resultWritten = false;
  const TReportCase cases[] = {
      {"all converted", Counts(4, 0, 0, 0), {"4 points converted, 0 lines unreadable"}, {"Transformation complete."}},
      {"unreadable lines and points without a zone or a result",
       Counts(4, 2, 3, 1),
       {"4 points converted, 2 lines unreadable", "Source zone not defined: 3 points copied unchanged",
        "1 points have no finite result in the destination system: copied unchanged"},
       {"Transformation complete.", "Source data format error. Unreadable lines: 2",
        "Source zone not defined. Points: 3",
        "1 points have no finite result in the destination system: copied unchanged"}},
      {"a notice",
       extra,
       {"2 points converted, 0 lines unreadable",
        "1 lines carry more numbers than the side reads: kept after the result"},
       {"Transformation complete.", "1 lines carry more numbers than the side reads: kept after the result"}},
      {"source not read", NotWritten(false, ""), {"cannot read in.txt"}, {"The file could not be read: in.txt"}},
      {"result not written",
       NotWritten(true, "No space left on device"),
       {"cannot write out.txt: No space left on device"},
       {"The file could not be written: out.txt: No space left on device"}},
      {"cancelled", cancelled, {"Operation canceled"}, {"Operation canceled"}},
  };
  for (const TReportCase& c : cases) {
    EXPECT_EQ(FileRunReport(c.result, translator, "in.txt", "out.txt", TRunReportFor::CommandLine), c.commandLine)
        << c.what;
    EXPECT_EQ(FileRunReport(c.result, translator, "in.txt", "out.txt", TRunReportFor::Window), c.window) << c.what;
  }
}

}  // namespace
}  // namespace pelorin
