// A whole point file through the translator, line by line, without holding the file in memory.
// Used by the command line and by the window's file run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {

class TextLineReader;

// The first line numbers of one kind of copied line, in input order: flat, whatever the run's size.
inline constexpr int kNamedLinesPerKind = 10;
struct TLineNumbers {
  int64_t first[kNamedLinesPerKind] = {};
  int count = 0;
  void Add(int64_t line) {
    if (count < kNamedLinesPerKind) first[count++] = line;
  }
  // `later`'s numbers after these (a later part of the same run).
  void Append(const TLineNumbers& later) {
    for (int k = 0; k < later.count; ++k) Add(later.first[k]);
  }
};

// Which lines a run copied unchanged, by the reason (the kinds of TFileConversionResult's counts).
// Lines of the source file are counted from 1 with empty and comment lines, as the command line's
// "line N" messages count them.
struct TCopiedLines {
  TLineNumbers unreadable, noZone, noResult, noModel;
  void Append(const TCopiedLines& later) {
    unreadable.Append(later.unreadable);
    noZone.Append(later.noZone);
    noResult.Append(later.noResult);
    noModel.Append(later.noModel);
  }
};

struct TFileConversionResult {
  int64_t converted = 0;   // lines the translator converted
  int64_t unreadable = 0;  // lines it could not read (copied to the result unchanged)
  int64_t noZone = 0;      // grid points without a valid zone (copied to the result unchanged)
  int64_t noResult = 0;    // points whose result is not a finite number (copied unchanged)
  int64_t noModel = 0;     // points that need a geoid or grid that did not load (copied unchanged)
  int64_t Failed() const { return unreadable + noZone + noResult + noModel; }
  TCopiedLines copiedLines;  // the first line numbers of each count but `converted`
  TRunNotes notes;           // what the run is to say once at its end (RunNoticeTexts)
  bool sourceRead = true;    // false when the source could not be opened or read to its end
  bool resultWritten = true;
  std::string writeFailure;  // the system's reason when the result file could not be written
  bool cancelled = false;    // the progress callback stopped the run (the result file is untouched)
  int threads = 1;           // threads the lines were converted on
};

// Called every few thousand lines with the bytes of the source read so far; false stops the run.
using TConversionProgress = std::function<bool(int64_t bytesRead)>;

// How the lines of a point file are laid out.
struct TPointLineOptions {
  // false: lines hold numbers only; each is read with an empty name and its result line carries
  // no name field (a line copied unchanged is copied as it came).
  bool names = true;
  // Each converted line carries the point's accuracy after its numbers, before its remark
  // (InsertAccuracyFields).
  bool accuracy = false;
};

// One source line at a time, as a file run treats it, on a prepared conversion: the separator
// that stands in for a missing name is found once.
class TPointLineConverter {
 public:
  TPointLineConverter(const TPreparedConversion& conversion, const TPointLineOptions& options);
  // nullptr when the line is skipped (empty after trimming, or a ";" comment), else the line to
  // write: the result, or the source text of a failed line. `counts` takes the line (a failed one
  // by `lineNumber`, its number in the source file), `run` its notes.
  const std::string* Convert(TConversionRun& run, std::string_view line, TFileConversionResult& counts,
                             int64_t lineNumber);

 private:
  const TPreparedConversion& conversion_;
  TPointLineOptions options_;
  char nameSeparator_ = '\0';
  std::string unnamed_;    // a nameless line with the separator put in front, then its result without it
  TConvertedPoint point_;  // reused from line to line
};

// Where a run's result lines go; false when writing failed.
using TLineSink = std::function<bool(std::string_view)>;

// Source lines trimmed; empty lines and lines beginning with ";" skipped; every other line goes to
// the translator's prepared conversion (prepared once for the run) and its result line to `emit`
// (which returns false when writing failed). The result holds the run's notes, and
// a comma the run made a separator stays one of the source side's separators.
TFileConversionResult ConvertPointLines(TPointTranslator& translator, TextLineReader& source, const TLineSink& emit,
                                        const TConversionProgress& progress = {},
                                        const TPointLineOptions& options = {});

// The lines `run` emits, written to a temporary file beside `resultPath` and renamed over it only
// when the run read its whole source, wrote every line and was not cancelled; else the target is
// left as it was and resultWritten is false.
TFileConversionResult WriteResultFile(const std::string& resultPath, const std::string& lineEnd,
                                      const std::function<TFileConversionResult(const TLineSink&)>& run);

// `run` on the opened source file; a source that cannot be opened gives sourceRead and
// resultWritten false without running.
TFileConversionResult WithSourceFile(const std::string& sourcePath,
                                     const std::function<TFileConversionResult(TextLineReader&)>& run);

// Source lines to a result file: written to a temporary file beside the target and renamed over
// it only when the whole run succeeded, so an existing result file survives a failed run.
TFileConversionResult ConvertPointLinesToFile(TPointTranslator& translator, TextLineReader& source,
                                              const std::string& resultPath, const std::string& lineEnd = "\r\n",
                                              const TConversionProgress& progress = {},
                                              const TPointLineOptions& options = {});

// File to file: the result is written to a temporary file beside the target and renamed over it
// only when the whole run succeeded, so an existing result file survives a failed run.
TFileConversionResult ConvertPointFile(TPointTranslator& translator, const std::string& sourcePath,
                                       const std::string& resultPath, const std::string& lineEnd = "\r\n",
                                       const TConversionProgress& progress = {});

}  // namespace pelorin
