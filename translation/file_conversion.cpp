#include "translation/file_conversion.h"

#include <algorithm>

#include "support/strings.h"
#include "support/text_file.h"

namespace pelorin {

namespace {

// A line of numbers only reads with an empty name when it starts with a separator of its side.
char NameSeparator(const TPointTranslator& translator) {
  for (int c = 1; c < 128; ++c)
    if (translator.spParams.Separators.Contains(static_cast<unsigned char>(c))) return static_cast<char>(c);
  return '\t';
}

}  // namespace

TFileConversionResult ConvertPointLines(TPointTranslator& translator, TextLineReader& source,
                                        const std::function<bool(const std::string&)>& emit,
                                        const TConversionProgress& progress,
                                        const TPointLineOptions& options) {
  TFileConversionResult result;
  translator.Error = errNone;
  std::string line, t, unnamed;
  // Found once: the side's separators do not change during a run.
  const char nameSeparator = options.names ? '\0' : NameSeparator(translator);
  // Often enough for a live display, rare enough to cost nothing per line.
  constexpr int64_t kLinesPerReport = 4096;
  int64_t linesSinceReport = 0;
  while (source.ReadLine(line)) {
    if (progress && ++linesSinceReport == kLinesPerReport) {
      linesSinceReport = 0;
      if (!progress(source.BytesConsumed())) {
        result.cancelled = true;
        break;
      }
    }
    if (!TrimPointLine(line, t)) continue;
    if (!options.names) t.insert(t.begin(), nameSeparator);
    translator.SetSourcePointText(t);
    // A point without a zone or without a finite result is a failed line: copied as it came, like
    // an unreadable one, so no wrong coordinate lands in the result.
    bool failed = true;
    switch (translator.Error) {
      case errPointText: ++result.unreadable; break;
      case errNoZone: ++result.noZone; break;
      case errNoResult: ++result.noResult; break;
      default: ++result.converted; failed = false; break;
    }
    const std::string& out = failed ? translator.GetSourcePointText() : translator.GetDestPointText();
    // Without names: the separator put in front, or the empty name and its two tabs, come off.
    if (!options.names) unnamed.assign(out, std::min(out.size(), size_t{failed ? 1u : 2u}));
    if (!emit(options.names ? out : unnamed)) {
      result.resultWritten = false;
      break;
    }
  }
  if (source.ReadError()) result.sourceRead = false;
  return result;
}

TFileConversionResult ConvertPointLinesToFile(TPointTranslator& translator, TextLineReader& source,
                                              const std::string& resultPath, const std::string& lineEnd,
                                              const TConversionProgress& progress,
                                              const TPointLineOptions& options) {
  TFileConversionResult result;
  AtomicFileWriter writer;
  writer.SetLineEnd(lineEnd);
  if (!writer.Open(resultPath)) {
    result.resultWritten = false;
    return result;
  }
  result = ConvertPointLines(
      translator, source, [&](const std::string& l) { return writer.WriteLine(l); }, progress, options);
  if (!result.sourceRead || !result.resultWritten || result.cancelled) {
    writer.Abandon();
    result.resultWritten = false;
    return result;
  }
  result.resultWritten = writer.Commit();
  return result;
}

TFileConversionResult ConvertPointFile(TPointTranslator& translator, const std::string& sourcePath,
                                       const std::string& resultPath, const std::string& lineEnd,
                                       const TConversionProgress& progress) {
  TextLineReader source;
  if (!source.Open(sourcePath)) {
    TFileConversionResult result;
    result.sourceRead = false;
    result.resultWritten = false;
    return result;
  }
  return ConvertPointLinesToFile(translator, source, resultPath, lineEnd, progress);
}

}  // namespace pelorin
