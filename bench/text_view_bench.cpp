// The text window's work on files: the two ends of a 100 MB point file (what the window reads to
// show a file too large to show whole, with its default limits of 1 MB each), and an edit of a
// 4 MB file written back changing only the edited lines (the largest file it shows whole).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/text_file_lines.h"

namespace {

using namespace pelorin;

// The files made for a run, removed when it ends.
struct TMadeFiles {
  std::vector<std::string> paths;
  ~TMadeFiles() {
    std::error_code ec;
    for (const std::string& path : paths) std::filesystem::remove(path, ec);
  }
};
TMadeFiles g_made;

// A point file of about `bytes` bytes in the temporary folder, made once per size and run.
std::string PointFile(size_t bytes) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("pelorin-bench-points-" + std::to_string(bytes) + ".txt")).string();
  for (const std::string& made : g_made.paths)
    if (made == path) return path;
  g_made.paths.push_back(path);
  std::ofstream out(path, std::ios::binary);
  std::string block;
  size_t written = 0;
  for (long n = 1; written < bytes; ++n) {
    block += "P" + std::to_string(n) + " 5591643.825 324153.019 " + std::to_string(n % 1000) + ".125\r\n";
    if (block.size() > (1u << 20)) {
      out << block;
      written += block.size();
      block.clear();
    }
  }
  out << block;
  return path;
}

void BM_EndsOfA100MBFile(benchmark::State& state) {
  const std::string path = PointFile(size_t{100} << 20);
  for (auto _ : state) {
    TTextFileEnds ends;
    if (!ReadTextFileEnds(path, size_t{1} << 20, size_t{1} << 20, ends)) return state.SkipWithError("unreadable");
    benchmark::DoNotOptimize(ends.head.size() + ends.tail.size());
  }
}
BENCHMARK(BM_EndsOfA100MBFile)->Unit(benchmark::kMillisecond);

// Loading a 4 MB file, changing one line in the middle and inserting one near the end, and
// writing the bytes back.
void BM_EditOfA4MBFile(benchmark::State& state) {
  const std::string path = PointFile(size_t{4} << 20);
  TTextFileLines file;
  if (!file.Load(path)) return state.SkipWithError("unreadable");
  std::vector<std::string> edited = file.Lines();
  edited[edited.size() / 2] = "P0 0 0 0";
  edited.insert(edited.end() - 10, "; a comment");
  for (auto _ : state) benchmark::DoNotOptimize(file.EditedBytes(edited).size());
}
BENCHMARK(BM_EditOfA4MBFile)->Unit(benchmark::kMillisecond);

}  // namespace
