// A point file on several threads: read in blocks of lines, blocks converted by workers that each
// own a translator, results written in input order. The bytes written and the counts are those of
// the single-threaded run (ConvertPointLines). Used by the command line and by the window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "translation/file_conversion.h"

namespace pelorin {

class TextLineReader;

struct TParallelRunOptions {
  int threads = 0;               // workers; 0: one per processor core
  size_t blockLines = 4096;      // source lines per block
  TConversionProgress progress;  // optional: after every written block, with the source bytes behind it
  TPointLineOptions lines;
};

// The worker count a run will use: `requested`, or one per core when 0 (at least one).
int FileRunThreads(int requested);

// Source lines to `emit` (false when writing failed) in input order. Workers convert copies of
// `translator`, which is left as a one-thread run would leave it; the copies read the same shared
// geoid models and shift grids, each through its own cursors. With one worker this is
// ConvertPointLines on `translator` itself.
TFileConversionResult ConvertPointLinesParallel(TPointTranslator& translator, TextLineReader& source,
                                                const TLineSink& emit, const TParallelRunOptions& options = {});

// Source lines to a result file written atomically (the target survives a failed or cancelled run).
TFileConversionResult ConvertPointLinesToFileParallel(TPointTranslator& translator, TextLineReader& source,
                                                      const std::string& resultPath, const std::string& lineEnd,
                                                      const TParallelRunOptions& options = {});

// File to file, as ConvertPointFile: a source that cannot be opened writes nothing.
TFileConversionResult ConvertPointFileParallel(TPointTranslator& translator, const std::string& sourcePath,
                                               const std::string& resultPath, const std::string& lineEnd,
                                               const TParallelRunOptions& options = {});

}  // namespace pelorin
