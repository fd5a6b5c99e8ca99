// convert: a point file (or standard input) from the source system to the destination system.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/cli/cli.h"
#include "app/cli/side_options.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "support/text_file.h"
#include "translation/datum_pair.h"
#include "translation/file_conversion.h"
#include "translation/parallel_file_run.h"
#include "translation/point_translator.h"

namespace pelorin::cli {
namespace {

void SetUpTranslator(Args& sides, TPointTranslator& translator) {
  ApplyConversionSides(sides, translator);
  PrepareDatumPair(translator);
  translator.Mode = modeConversion;
}

// --threads N: 1 converts on this thread alone; more (default: one per core) convert blocks of
// lines on workers, each with a translator set up from the same options.
int ThreadsOption(Args& args) {
  std::string value;
  if (!args.Option("--threads", value)) return FileRunThreads(0);
  int n = 0;
  try {
    size_t used = 0;
    n = std::stoi(value, &used);
    if (used != value.size()) n = 0;
  } catch (...) {
    n = 0;
  }
  if (n < 1 || n > 256) throw UsageError{"--threads takes a number from 1 to 256"};
  return n;
}

int RunConvert(Args& args) {
  const Args sides = args;  // every worker's translator is set up from the same options
  TPointTranslator translator;
  ApplyConversionSides(args, translator);
  const int threads = ThreadsOption(args);
  std::string eol;
  const bool eolGiven = args.Option("--eol", eol);
  if (eolGiven && eol != "lf" && eol != "crlf") throw UsageError{"--eol takes lf or crlf"};
  auto files = args.Positionals();
  if (files.size() > 2) throw UsageError{"convert takes at most INPUT and OUTPUT"};
  const std::string input = files.size() > 0 ? files[0] : "-";
  const std::string output = files.size() > 1 ? files[1] : "-";

  PrepareDatumPair(translator);
  translator.Mode = modeConversion;
  TParallelRunOptions options;
  options.threads = threads;
  const TranslatorFactory factory = [&sides] {
    RecordingMessageSink repeated;  // `translator` has shown them
    ScopedMessageSink quiet(&repeated);
    auto t = std::make_unique<TPointTranslator>();
    Args copy = sides;
    SetUpTranslator(copy, *t);
    return t;
  };

  TFileConversionResult result;
  TextLineReader reader;
  if (input == "-") {
    reader.Attach(stdin);
  } else if (!reader.Open(input)) {
    std::fprintf(stderr, "%s not found.\n", input.c_str());
    return kExitFailure;
  }
  if (output == "-") {
    const std::string lineEnd = (eolGiven && eol == "crlf") ? "\r\n" : "\n";
    auto writeLine = [&](std::string_view line) {
      return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
             std::fwrite(lineEnd.data(), 1, lineEnd.size(), stdout) == lineEnd.size();
    };
    if (threads == 1) result = ConvertPointLines(translator, reader, writeLine);
    else result = ConvertPointLinesParallel(factory, reader, writeLine, options);
    if (std::fflush(stdout) != 0) result.resultWritten = false;
  } else {
    const std::string lineEnd = (eolGiven && eol == "lf") ? "\n" : "\r\n";
    if (threads == 1) result = ConvertPointLinesToFile(translator, reader, output, lineEnd);
    else result = ConvertPointLinesToFileParallel(factory, reader, output, lineEnd, options);
  }
  std::fprintf(stderr, "%lld points converted, %lld lines unreadable\n", static_cast<long long>(result.converted),
               static_cast<long long>(result.unreadable));
  if (!result.sourceRead) std::fprintf(stderr, "cannot read %s\n", input.c_str());
  if (!result.resultWritten) std::fprintf(stderr, "cannot write %s\n", output.c_str());
  if (result.noZone > 0)
    std::fprintf(stderr, "%s: %lld points copied unchanged\n",
                 TranslateText("Source zone not defined~Исходная зона не определена~~~Вхідна зона не визначена").c_str(),
                 static_cast<long long>(result.noZone));
  if (result.noResult > 0)
    std::fprintf(stderr, "%lld points have no finite result in the destination system: copied unchanged\n",
                 static_cast<long long>(result.noResult));
  return (result.Failed() > 0 || !result.sourceRead || !result.resultWritten) ? kExitFailure : kExitOk;
}

Registrar convert({"convert",
                   "convert [INPUT [OUTPUT]] [--settings FILE] [--from D] [--from-type geo|grid|ecef] ... [--threads N]",
                   "convert a point file between coordinate systems (see --help)", RunConvert});

}  // namespace
}  // namespace pelorin::cli
