#include "translation/parallel_file_run.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "geodesy/datum.h"
#include "translation/datum_pair.h"
#include "support/message_sink.h"
#include "support/text_file.h"

namespace pelorin {
namespace {

// What a run carries from one line to the next: the comma that a line holding both a point and a
// comma makes a separator for the lines after it. (Zones carry nothing: each point takes its own or
// the side's given zone.) Only a line that holds a comma reads differently with it, and once the
// comma separates it does so to the end of the run: a block that began from a wrong guess is
// converted again only when it holds a comma, so every block's result is the one the
// single-threaded run writes.
struct TCarriedState {
  bool comma = false;
  bool operator==(const TCarriedState&) const = default;
};

enum class LineKind : uint8_t { converted, unreadable, noZone, noResult, noModel };

LineKind KindOf(const TFileConversionResult& c) {
  if (c.converted) return LineKind::converted;
  if (c.unreadable) return LineKind::unreadable;
  if (c.noZone) return LineKind::noZone;
  if (c.noModel) return LineKind::noModel;
  return LineKind::noResult;
}

void Count(LineKind kind, TFileConversionResult& r) {
  switch (kind) {
    case LineKind::converted: ++r.converted; break;
    case LineKind::unreadable: ++r.unreadable; break;
    case LineKind::noZone: ++r.noZone; break;
    case LineKind::noResult: ++r.noResult; break;
    case LineKind::noModel: ++r.noModel; break;
  }
}

struct TBlock {
  std::vector<std::string> lines;  // reused from block to block
  size_t count = 0;
  TCarriedState start, end;
  std::string text;          // result lines back to back
  std::vector<size_t> ends;  // end of each result line in `text`
  std::vector<LineKind> kinds;
  int64_t firstLine = 1;     // the source file's number of the block's first line
  TCopiedLines copiedLines;  // the first numbers of the block's copied lines
  TRunNotes notes;           // what the block's points are to say at the end of the run
  bool holdsComma = false;   // a line of the block reads differently with the comma a run carries
  int64_t bytesEnd = 0;      // source bytes read up to the block's end
  bool done = false;
};

void ConvertBlock(TPointLineConverter& converter, TConversionRun& run, TBlock& b) {
  run.commaSeparates = b.start.comma;
  run.notes = {};
  b.text.clear();
  b.ends.clear();
  b.kinds.clear();
  b.copiedLines = {};
  b.holdsComma = false;
  for (size_t i = 0; i < b.count; ++i) {
    TFileConversionResult c;
    if (!b.holdsComma && TPreparedConversion::DependsOnCommaState(b.lines[i])) b.holdsComma = true;
    const std::string* out = converter.Convert(run, b.lines[i], c, b.firstLine + static_cast<int64_t>(i));
    if (!out) continue;
    b.copiedLines.Append(c.copiedLines);
    b.text += *out;
    b.ends.push_back(b.text.size());
    b.kinds.push_back(KindOf(c));
  }
  b.end = {run.commaSeparates};
  b.notes = run.notes;
}

// `nextLine`: the source file's number of the block's first line, then of the line after the block.
bool ReadBlock(TextLineReader& source, TBlock& b, size_t blockLines, int64_t& nextLine) {
  b.count = 0;
  b.firstLine = nextLine;
  b.done = false;
  if (b.lines.size() < blockLines) b.lines.resize(blockLines);
  while (b.count < blockLines && source.ReadLine(b.lines[b.count])) ++b.count;
  b.bytesEnd = source.BytesConsumed();
  nextLine += static_cast<int64_t>(b.count);
  return b.count > 0;
}

// One worker: its own cursors, notes and reading state over the shared prepared conversion.
struct TWorker {
  TWorker(const TPreparedConversion& conversion, const TPointLineOptions& options, const TConversionRun& start)
      : converter(conversion, options), run(start) {}
  TPointLineConverter converter;
  TConversionRun run;
};

class TBlockRun {
 public:
  // The workers share `conversion`; the calling thread converts again on its own worker what a
  // worker began from the wrong state.
  TBlockRun(TPointTranslator& translator, const TPreparedConversion& conversion, int workers,
            const TParallelRunOptions& options)
      : options_(options), own_(translator), ownWorker_(conversion, options.lines, translator.NewRun()) {
    trueState_ = latest_ = {ownWorker_.run.commaSeparates};
    maxInFlight_ = static_cast<size_t>(workers) * 4;
    for (int i = 0; i < workers; ++i)
      workers_.push_back(std::make_unique<TWorker>(conversion, options.lines, ownWorker_.run));
    for (size_t i = 0; i < workers_.size(); ++i) threads_.emplace_back([this, i] { Work(*workers_[i]); });
  }
  ~TBlockRun() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      todo_.clear();
    }
    workReady_.notify_all();
    for (auto& th : threads_) th.join();
  }

  TFileConversionResult Run(TextLineReader& source, const TLineSink& emit) {
    TFileConversionResult result;
    bool atEnd = false;
    while (true) {
      while (!atEnd && inFlight_.size() < maxInFlight_) atEnd = !Submit(source);
      if (inFlight_.empty()) break;
      std::unique_ptr<TBlock> block = std::move(inFlight_.front());
      inFlight_.pop_front();
      Settle(*block);
      if (!Write(*block, emit, result)) break;
      const int64_t bytesDone = block->bytesEnd;
      spare_.push_back(std::move(block));
      if (options_.progress && !options_.progress(bytesDone)) {
        result.cancelled = true;
        break;
      }
    }
    if (source.ReadError()) result.sourceRead = false;
    ownWorker_.run.commaSeparates = trueState_.comma;
    own_.EndRun(ownWorker_.run);
    return result;
  }

 private:
  // Reads the next block and hands it to a worker; false at the end of the source.
  bool Submit(TextLineReader& source) {
    std::unique_ptr<TBlock> block;
    if (spare_.empty()) block = std::make_unique<TBlock>();
    else {
      block = std::move(spare_.back());
      spare_.pop_back();
    }
    if (!ReadBlock(source, *block, options_.blockLines, nextLine_)) {
      spare_.push_back(std::move(block));
      return false;
    }
    TBlock* raw = block.get();
    inFlight_.push_back(std::move(block));
    {
      std::lock_guard lock(mutex_);
      todo_.push_back(raw);
    }
    workReady_.notify_one();
    return true;
  }

  // Waits for the block's workers, then converts it again here if it began from a guessed state
  // that the block before it did not leave and holds a line that reads differently with it. A block
  // without a comma reads alike from either state, and the comma the run carries lasts to its end.
  void Settle(TBlock& b) {
    {
      std::unique_lock lock(mutex_);
      blockDone_.wait(lock, [&] { return b.done; });
    }
    if (!(b.start == trueState_)) {
      b.start = trueState_;
      if (b.holdsComma) ConvertBlock(ownWorker_.converter, ownWorker_.run, b);
      else b.end.comma = b.end.comma || trueState_.comma;
    }
    trueState_ = b.end;
    std::lock_guard lock(mutex_);
    latest_ = trueState_;
  }

  static bool Write(const TBlock& b, const TLineSink& emit, TFileConversionResult& r) {
    size_t from = 0;
    for (size_t i = 0; i < b.ends.size(); ++i) {
      Count(b.kinds[i], r);
      if (!emit(std::string_view(b.text).substr(from, b.ends[i] - from))) {
        r.resultWritten = false;
        return false;
      }
      from = b.ends[i];
    }
    r.copiedLines.Append(b.copiedLines);
    r.notes.Merge(b.notes);
    return true;
  }

  void Work(TWorker& worker) {
    while (true) {
      TBlock* b = nullptr;
      {
        std::unique_lock lock(mutex_);
        workReady_.wait(lock, [&] { return stop_ || !todo_.empty(); });
        if (stop_) return;
        b = todo_.front();
        todo_.pop_front();
        b->start = latest_;  // the best guess: the state after the last block written
      }
      ConvertBlock(worker.converter, worker.run, *b);
      {
        std::lock_guard lock(mutex_);
        b->done = true;
      }
      blockDone_.notify_all();
    }
  }

  const TParallelRunOptions& options_;
  TPointTranslator& own_;  // the caller's, which takes the run's notes and comma at the end
  TWorker ownWorker_;      // re-conversions on the calling thread
  std::vector<std::unique_ptr<TWorker>> workers_;
  std::vector<std::thread> threads_;
  std::deque<std::unique_ptr<TBlock>> inFlight_;  // in input order
  std::vector<std::unique_ptr<TBlock>> spare_;
  size_t maxInFlight_ = 1;
  TCarriedState trueState_;
  int64_t nextLine_ = 1;  // the source file's number of the next line read

  std::mutex mutex_;
  std::condition_variable workReady_, blockDone_;
  std::deque<TBlock*> todo_;
  TCarriedState latest_;
  bool stop_ = false;
};
}  // namespace

int FileRunThreads(int requested) {
  if (requested > 0) return requested;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

TFileConversionResult ConvertPointLinesParallel(TPointTranslator& translator, TextLineReader& source,
                                                const TLineSink& emit, const TParallelRunOptions& options) {
  const int workers = FileRunThreads(options.threads);
  if (workers < 2) return ConvertPointLines(translator, source, emit, options.progress, options.lines);
  source.LimitLineBytes(kPointLineReadBytes);
  const int64_t cutBefore = source.LinesCut();
  const std::unique_ptr<TPreparedConversion> conversion = translator.PrepareConversion();
  if (options.lines.accuracy) conversion->EnableAccuracy();
  TBlockRun run(translator, *conversion, workers, options);
  TFileConversionResult result = run.Run(source, emit);
  result.notes.linesCut += source.LinesCut() - cutBefore;
  result.threads = workers;
  return result;
}

TFileConversionResult ConvertPointLinesToFileParallel(TPointTranslator& translator, TextLineReader& source,
                                                      const std::string& resultPath, const std::string& lineEnd,
                                                      const TParallelRunOptions& options) {
  return WriteResultFile(resultPath, lineEnd, [&](const TLineSink& sink) {
    return ConvertPointLinesParallel(translator, source, sink, options);
  });
}

TFileConversionResult ConvertPointFileParallel(TPointTranslator& translator, const std::string& sourcePath,
                                               const std::string& resultPath, const std::string& lineEnd,
                                               const TParallelRunOptions& options) {
  return WithSourceFile(sourcePath, [&](TextLineReader& source) {
    return ConvertPointLinesToFileParallel(translator, source, resultPath, lineEnd, options);
  });
}

}  // namespace pelorin
