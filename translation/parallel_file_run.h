// A point file on several threads: read in blocks of lines, blocks converted by workers that each
// own a translator, results written in input order. The bytes written and the counts are those of
// the single-threaded run (ConvertPointLines). Used by the command line and by the window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "translation/file_conversion.h"

namespace pelorin {

class TextLineReader;

// Builds a translator set up exactly like every other one of the run (sides, datum pair, mode).
// Called on the calling thread only, before and during the run; the catalogue and the shared grid
// tables are read while it runs, never by the workers. What the workers' translators say while
// they are built (a missing grid, say) is dropped: the first translator has said it.
using TranslatorFactory = std::function<std::unique_ptr<TPointTranslator>()>;

// After every written block, on the calling thread: source lines converted and written so far;
// setting `cancel` stops the run (a result file is then left as it was).
using FileRunProgress = std::function<void(int64_t linesDone, bool& cancel)>;

struct TParallelRunOptions {
  int threads = 0;           // workers; 0: one per processor core
  size_t blockLines = 4096;  // source lines per block
  FileRunProgress progress;  // optional
};

// The worker count a run will use: `requested`, or one per core when 0 (at least one).
int FileRunThreads(int requested);

// Source lines to `emit` (false when writing failed) in input order.
TFileConversionResult ConvertPointLinesParallel(const TranslatorFactory& factory, TextLineReader& source,
                                                const std::function<bool(std::string_view)>& emit,
                                                const TParallelRunOptions& options = {});

// Source lines to a result file written atomically (the target survives a failed or cancelled run).
TFileConversionResult ConvertPointLinesToFileParallel(const TranslatorFactory& factory, TextLineReader& source,
                                                      const std::string& resultPath, const std::string& lineEnd,
                                                      const TParallelRunOptions& options = {});

}  // namespace pelorin
