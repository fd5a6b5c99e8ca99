/*
 * Turns point lines into result lines and puts them in a file that replaces its target only as a
 * whole. Control nests from the outside in: the source is opened first, then the writer, and the
 * line loop runs inside both, handing each output line back through a sink. One result record
 * travels through all layers, collecting counts, notes and the read, write and cancel states that
 * decide between commit and abandon. Unreadable points do not stop a run; only a cancel, a failed
 * write or the end of reading does.
 */
#include "translation/file_conversion.h"

#include <algorithm>

#include "support/strings.h"
#include "support/text_file.h"

namespace pelorin {

namespace {

// A line of numbers only reads with an empty name when it starts with a separator of its side.
char NameSeparator(const TPreparedConversion& conversion) {
  // The lowest ASCII code wins: with space (32) and comma (44) both separators, the space is
  // taken. Zero is left out, and codes above 127 are not tried.
  for (int c = 1; c < 128; ++c)
    if (conversion.Source().separators.Contains(static_cast<unsigned char>(c))) return static_cast<char>(c);
  return '\t';
}

}  // namespace

// Keeps a reference to the conversion, which must therefore outlive the converter.
TPointLineConverter::TPointLineConverter(const TPreparedConversion& conversion, const TPointLineOptions& options)
    : conversion_(conversion), options_(options), nameSeparator_(options.names ? '\0' : NameSeparator(conversion)) {}

// The pointer returned leads into the converter's own buffers and holds only until the next call,
// so write or copy the line first. One converter cannot serve two threads at once.
const std::string* TPointLineConverter::Convert(TConversionRun& run, std::string_view line,
                                                TFileConversionResult& counts, int64_t lineNumber) {
  std::string_view text;
  if (!TrimPointLine(line, text)) return nullptr;
  if (!options_.names) {
    // The view now points into unnamed_, so that buffer must stay untouched until the conversion
    // has read it.
    unnamed_.assign(1, nameSeparator_);
    unnamed_ += text;
    text = unnamed_;
  }
  conversion_.ConvertText(text, run, point_);
  // A point without a zone or without a finite result is a failed line: copied as it came, like
  // an unreadable one, so no wrong coordinate lands in the result.
  bool failed = true;
  // Exactly one count rises per line that is not skipped; the parallel run relies on this when it
  // derives a line's kind from a fresh result.
  switch (point_.error) {
    case errPointText:
    case errOutsideProjection:  // the run's notices give the reason
      ++counts.unreadable;
      counts.copiedLines.unreadable.Add(lineNumber);
      break;
    case errNoZone:
      ++counts.noZone;
      counts.copiedLines.noZone.Add(lineNumber);
      break;
    case errNoResult:
      ++counts.noResult;
      counts.copiedLines.noResult.Add(lineNumber);
      break;
    case errNoModel:
      ++counts.noModel;
      counts.copiedLines.noModel.Add(lineNumber);
      break;
    default:
      ++counts.converted;
      failed = false;
      break;
  }
  // Must come before the prefix is cut off below, and passes over failed lines so that their text
  // stays as it came.
  if (options_.accuracy && !failed) InsertAccuracyFields(point_);
  const std::string& out = point_.text;  // the result, or the source text of a failed line
  // Without names, a failed "<tab>12 34" loses one character and a converted "<tab><tab>56 78"
  // loses two. The min keeps a shorter text from making assign throw.
  if (options_.names) return &out;
  // Without names: the separator put in front, or the empty name and its two tabs, come off.
  unnamed_.assign(out, std::min(out.size(), size_t{failed ? 1u : 2u}));
  return &unnamed_;
}

TFileConversionResult ConvertPointLines(TPointTranslator& translator, TextLineReader& source, const TLineSink& emit,
                                        const TConversionProgress& progress, const TPointLineOptions& options) {
  TFileConversionResult result;
  const std::unique_ptr<TPreparedConversion> conversion = translator.PrepareConversion();
  if (options.accuracy) conversion->EnableAccuracy();
  TConversionRun run = translator.NewRun();
  TPointLineConverter converter(*conversion, options);
  source.LimitLineBytes(kPointLineReadBytes);
  // The reader's count runs on across uses, so only the difference belongs to this run: 2 before
  // and 5 after add 3.
  const int64_t cutBefore = source.LinesCut();
  std::string line;
  // Often enough for a live display, rare enough to cost nothing per line.
  constexpr int64_t kLinesPerReport = 4096;
  int64_t linesSinceReport = 0;
  int64_t lineNumber = 0;
  while (source.ReadLine(line)) {
    ++lineNumber;
    // A source under 4096 lines never reports. On a cancel, the line just read is neither
    // converted nor counted.
    if (progress && ++linesSinceReport == kLinesPerReport) {
      linesSinceReport = 0;
      if (!progress(source.BytesConsumed())) {
        result.cancelled = true;
        break;
      }
    }
    const std::string* out = converter.Convert(run, line, result, lineNumber);
    // A null line is skipped without output. When the sink fails, the line has already been
    // counted.
    if (out && !emit(*out)) {
      result.resultWritten = false;
      break;
    }
  }
  // ReadLine returns false at the end and on an error alike; this tells them apart. The steps
  // after it also run when the loop stopped early.
  if (source.ReadError()) result.sourceRead = false;
  run.notes.linesCut += source.LinesCut() - cutBefore;
  translator.EndRun(run);
  result.notes = run.notes;
  return result;
}

TFileConversionResult WriteResultFile(const std::string& resultPath, const std::string& lineEnd,
                                      const std::function<TFileConversionResult(const TLineSink&)>& run) {
  TFileConversionResult result;
  AtomicFileWriter writer;
  writer.SetLineEnd(lineEnd);
  if (!writer.Open(resultPath)) {
    result.resultWritten = false;
    result.writeFailure = writer.FailureReason();
    return result;
  }
  result = run([&](std::string_view line) { return writer.WriteLine(line); });
  // The failure reason is fetched before the writer is abandoned, and after run has replaced the
  // whole result.
  if (!result.sourceRead || !result.resultWritten || result.cancelled) {
    result.writeFailure = writer.FailureReason();
    writer.Abandon();
    result.resultWritten = false;
    return result;
  }
  // A failed commit still returns the run's counts, with resultWritten false.
  result.resultWritten = writer.Commit();
  result.writeFailure = writer.FailureReason();
  return result;
}

// The reader lives only for this call, so run must not keep a reference to it.
TFileConversionResult WithSourceFile(const std::string& sourcePath,
                                     const std::function<TFileConversionResult(TextLineReader&)>& run) {
  TextLineReader source;
  if (!source.Open(sourcePath)) {
    TFileConversionResult result;
    result.sourceRead = false;
    result.resultWritten = false;
    return result;
  }
  return run(source);
}

TFileConversionResult ConvertPointLinesToFile(TPointTranslator& translator, TextLineReader& source,
                                              const std::string& resultPath, const std::string& lineEnd,
                                              const TConversionProgress& progress, const TPointLineOptions& options) {
  return WriteResultFile(resultPath, lineEnd, [&](const TLineSink& sink) {
    return ConvertPointLines(translator, source, sink, progress, options);
  });
}

// Opening the source first means that a missing source never starts a result file. The line
// options stay at their defaults: names on, accuracy off.
TFileConversionResult ConvertPointFile(TPointTranslator& translator, const std::string& sourcePath,
                                       const std::string& resultPath, const std::string& lineEnd,
                                       const TConversionProgress& progress) {
  return WithSourceFile(sourcePath, [&](TextLineReader& source) {
    return ConvertPointLinesToFile(translator, source, resultPath, lineEnd, progress);
  });
}

}  // namespace pelorin
