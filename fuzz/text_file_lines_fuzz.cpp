// The text window's reading of a file: any bytes split into lines as the line reader reads them,
// written back unchanged when nothing was edited, written back after an edit, and read by its two
// ends with head and tail sizes from the first two bytes. What the reader gives and what the ends
// give must agree; a difference stops the run.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "support/text_file.h"
#include "support/text_file_lines.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const size_t head = 1 + in.Byte() * 4u, tail = 1 + in.Byte() * 4u;
  const std::string bytes(in.Rest());
  const std::string path = fuzz::WriteScratchFile("text.txt", bytes);

  TTextFileLines file;
  file.SetBytes(bytes);
  std::vector<std::string> read;
  if (!ReadTextFileLines(path, read) || read != file.Lines()) std::abort();
  if (file.EditedBytes(file.Lines()) != bytes) std::abort();

  // An edit: the middle line goes, the first comes again at the end, one line is new.
  std::vector<std::string> edited = file.Lines();
  if (!edited.empty()) {
    edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(edited.size() / 2));
    if (!edited.empty()) edited.push_back(edited.front());
  }
  edited.insert(edited.begin(), "; \xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2 \xE4\xB8\xAD");
  (void)file.EditedBytes(edited);

  TTextFileEnds ends;
  if (!ReadTextFileEnds(path, head, tail, ends)) std::abort();
  if (ends.fileBytes != static_cast<int64_t>(bytes.size()) || ends.headEnd < 0 || ends.headEnd > ends.tailBegin ||
      ends.tailBegin > ends.fileBytes)
    std::abort();
  // The head's lines begin the file's lines (the last may be the cut beginning of a long first
  // line), the tail's end them.
  if (ends.head.size() + ends.tail.size() > read.size() + (ends.headCut ? 1 : 0)) std::abort();
  // (A cut line of single bytes is decoded from its beginning alone, which may be UTF-8 where
  // the whole line is not.)
  const TTextEncoding encoding = DetectTextEncoding(bytes);
  const std::vector<TTextLineSpan> spans = SplitTextLines(bytes, encoding);
  const bool firstIsUtf8 = encoding.units != TTextUnits::Bytes ||
                           (!spans.empty() && IsValidUtf8(std::string_view(bytes).substr(
                                                  spans[0].begin, spans[0].textEnd - spans[0].begin)));
  for (size_t k = 0; k < ends.head.size(); ++k) {
    if (!ends.headCut && ends.head[k] != read[k]) std::abort();
    if (ends.headCut && firstIsUtf8 && read[k].compare(0, ends.head[k].size(), ends.head[k]) != 0) std::abort();
  }
  if (!std::equal(ends.tail.rbegin(), ends.tail.rend(), read.rbegin())) std::abort();
  return 0;
}
