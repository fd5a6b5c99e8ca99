#include "translation/file_conversion.h"

#include "support/text_file.h"

namespace pelorin {

const std::string* ConvertPointLine(TPointTranslator& translator, const std::string& line, std::string& trimmed,
                                    TFileConversionResult& counts) {
  if (!TrimPointLine(line, trimmed)) return nullptr;
  translator.SetSourcePointText(trimmed);
  // A point without a zone or without a finite result is a failed line: copied as it came, like
  // an unreadable one, so no wrong coordinate lands in the result.
  switch (translator.Error) {
    case errPointText: ++counts.unreadable; break;
    case errNoZone: ++counts.noZone; break;
    case errNoResult: ++counts.noResult; break;
    default: ++counts.converted; return &translator.GetDestPointText();
  }
  return &translator.GetSourcePointText();
}

TFileConversionResult ConvertPointLines(TPointTranslator& translator, TextLineReader& source,
                                        const std::function<bool(const std::string&)>& emit) {
  TFileConversionResult result;
  translator.Error = errNone;
  std::string line, t;
  while (source.ReadLine(line)) {
    const std::string* out = ConvertPointLine(translator, line, t, result);
    if (out && !emit(*out)) {
      result.resultWritten = false;
      break;
    }
  }
  if (source.ReadError()) result.sourceRead = false;
  return result;
}

TFileConversionResult ConvertPointLinesToFile(TPointTranslator& translator, TextLineReader& source,
                                              const std::string& resultPath, const std::string& lineEnd) {
  TFileConversionResult result;
  AtomicFileWriter writer;
  writer.SetLineEnd(lineEnd);
  if (!writer.Open(resultPath)) {
    result.resultWritten = false;
    return result;
  }
  result = ConvertPointLines(translator, source, [&](const std::string& l) { return writer.WriteLine(l); });
  if (!result.sourceRead || !result.resultWritten) {
    writer.Abandon();
    result.resultWritten = false;
    return result;
  }
  result.resultWritten = writer.Commit();
  return result;
}

TFileConversionResult ConvertPointFile(TPointTranslator& translator, const std::string& sourcePath,
                                       const std::string& resultPath, const std::string& lineEnd) {
  TextLineReader source;
  if (!source.Open(sourcePath)) {
    TFileConversionResult result;
    result.sourceRead = false;
    result.resultWritten = false;
    return result;
  }
  return ConvertPointLinesToFile(translator, source, resultPath, lineEnd);
}

}  // namespace pelorin
