// Delimited tables read record by record as bytes: the cells split at a delimiter (`,` and `;` with
// RFC 4180 quoting, a tab, or runs of blanks), a quoted line end keeping a record together over
// lines, and every record handed over with its own line end so that a table can be written back
// byte for byte. The file is streamed; a record is held up to a bound, never the whole file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

enum class TTableDelimiter : uint8_t { Comma, Semicolon, Tab, Blank };

// The delimiter of a --delimiter value: ",", ";", "tab" or "blank"; false for anything else.
bool ParseTableDelimiter(std::string_view text, TTableDelimiter& delimiter);
// Whether the delimiter's cells may be quoted (RFC 4180: `,` and `;`).
inline bool QuotesCells(TTableDelimiter d) { return d == TTableDelimiter::Comma || d == TTableDelimiter::Semicolon; }
inline char DelimiterChar(TTableDelimiter d) {
  switch (d) {
    case TTableDelimiter::Comma: return ',';
    case TTableDelimiter::Semicolon: return ';';
    case TTableDelimiter::Tab: return '\t';
    case TTableDelimiter::Blank: return ' ';
  }
  return ',';
}

// One record as it stands in the file.
struct TDelimitedRecord {
  std::string bytes;    // the record without its line end (quoted line ends inside it kept)
  std::string lineEnd;  // "\r\n", "\n", "\r", or "" for a last record without one
  // The record reached the bound outside quotes: only its first `bound` bytes are kept, the rest of
  // its line was passed over.
  bool cut = false;
  // A quote opened in the record was not closed within the bound: the record is its first line
  // only, and what followed that line is read again as the next records.
  bool unclosedQuote = false;
  // The number of the input line the record begins on (1 for the first; quoted line ends inside
  // earlier records count as lines).
  int64_t line = 0;
};

// Streams the records of a table from a file or a stream (standard input).
class TDelimitedRecordReader {
 public:
  static constexpr size_t kDefaultBound = 64 * 1024;
  TDelimitedRecordReader(TTableDelimiter delimiter, size_t bound = kDefaultBound);
  ~TDelimitedRecordReader();
  TDelimitedRecordReader(const TDelimitedRecordReader&) = delete;
  TDelimitedRecordReader& operator=(const TDelimitedRecordReader&) = delete;

  bool Open(const std::string& path);
  void Attach(std::FILE* stream);  // not closed by the reader
  // Reads from bytes in memory (tests, the fuzz harness).
  void AttachBytes(std::string bytes);

  // The next record; false at the end of the input (or on a read error, see ReadError).
  bool Read(TDelimitedRecord& record);
  // The UTF-8 byte-order mark when the input began with one (it is not part of the first record).
  const std::string& ByteOrderMark() const { return bom_; }
  // The input begins with a UTF-16 byte-order mark: such a table is not read (Read gives nothing).
  bool Utf16() const { return utf16_; }
  bool ReadError() const { return readError_; }
  int64_t BytesConsumed() const { return consumed_; }

 private:
  bool NextByte(unsigned char& c);
  bool PeekByte(unsigned char& c);
  bool Fill();
  void CheckStart();
  void KeepFirstLine(TDelimitedRecord& record, size_t lineBreak, size_t lineBreakLength);

  TTableDelimiter delimiter_;
  size_t bound_;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool fromBytes_ = false;
  std::string buffer_;  // bytes read ahead (a record given back after an unclosed quote goes in front)
  size_t pos_ = 0;
  bool eof_ = false, readError_ = false, started_ = false, utf16_ = false;
  std::string bom_;
  int64_t consumed_ = 0;
  int64_t lineEnds_ = 0;  // line ends read so far, quoted ones included
};

// Where a cell stands in its record and what it holds.
struct TCellSpan {
  size_t begin = 0, end = 0;  // the cell's bytes in the record, quotes included
  bool quoted = false;
};

// The cells of a record. Comma and semicolon: cells between delimiters outside quotes; tab: between
// tabs; blank: the runs of characters other than blanks and tabs (blanks before the first and after
// the last cell are no cell).
void SplitRecordCells(std::string_view record, TTableDelimiter delimiter, std::vector<TCellSpan>& cells);
// The text a cell holds: the quotes taken off and doubled quotes made single.
std::string_view CellText(std::string_view record, const TCellSpan& cell, std::string& scratch);
// A cell's text written into a record: quoted (quotes doubled) when it holds the delimiter, a quote
// or a line end and the delimiter quotes cells.
void AppendCell(std::string& out, std::string_view text, TTableDelimiter delimiter);

}  // namespace pelorin
