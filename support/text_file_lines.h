// A text file's lines together with the bytes each came from, for the text window: an edited copy
// that changes only the lines the edit changed (so comments, line ends, the code page and the
// byte-order mark of every other line stay as they were), and the first and last lines of a file
// too large to be shown whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/text_file.h"

namespace pelorin {

class TTextFileLines {
 public:
  // Reads the whole file; false when it cannot be read.
  bool Load(const std::string& path);
  // The file's bytes given directly.
  void SetBytes(std::string bytes);

  // The lines as TextLineReader reads them from the file (UTF-8, without line ends).
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& Bytes() const { return bytes_; }
  const TTextEncoding& Encoding() const { return encoding_; }

  // The file's bytes after its lines became `edited`. A line of the file that the edit kept (found
  // by a shortest line-by-line comparison) keeps its bytes and its line end; an added or changed
  // line is written in the file's encoding: UTF-16 in the file's byte order, UTF-8 after a UTF-8
  // mark, and otherwise UTF-8, or Windows-1251 when the file holds lines in that code page and the
  // line reads back the same in it. New lines end with the file's first line end (CR LF when it has
  // none). A file whose last line had no line end still ends without one. When the lines differ in
  // more places than kMaxEditPlaces, the part between the first and the last difference is written
  // anew.
  std::string EditedBytes(const std::vector<std::string>& edited) const;

  static constexpr size_t kMaxEditPlaces = 1000;

 private:
  std::string NewLineBytes(const std::string& text) const;

  std::string bytes_;
  TTextEncoding encoding_;
  std::vector<TTextLineSpan> spans_;
  std::vector<std::string> lines_;
  std::string lineEnd_ = "\r\n";  // for new lines, in the file's units
  bool cp1251Lines_ = false;      // some line is read as Windows-1251
};

// The pairs (i, j) of lines a[i] == b[j] that a shortest edit from a to b keeps, in order. When
// the two differ in more than maxEditPlaces lines, only their common beginning and end are kept.
std::vector<std::pair<size_t, size_t>> KeptLines(const std::vector<std::string>& a, const std::vector<std::string>& b,
                                                 size_t maxEditPlaces);

// The beginning and the end of a text file read without reading what lies between them: whole
// lines from the first `headBytes` bytes and from the last `tailBytes` bytes, decoded as
// TextLineReader decodes the file.
struct TTextFileEnds {
  std::vector<std::string> head, tail;
  int64_t fileBytes = 0;
  int64_t headEnd = 0;    // the first byte after the head's lines
  int64_t tailBegin = 0;  // the first byte of the tail's lines
  bool headCut = false;   // the head is the beginning of a first line longer than headBytes
  int64_t NotShownBytes() const { return tailBegin - headEnd; }
};
// False when the file cannot be read. A first line longer than headBytes is given cut (at a whole
// character); a last line longer than tailBytes is not given.
bool ReadTextFileEnds(const std::string& path, size_t headBytes, size_t tailBytes, TTextFileEnds& ends);

}  // namespace pelorin
