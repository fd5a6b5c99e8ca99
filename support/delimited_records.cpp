/*
 * Turns a byte stream into records and records into cells, keeping enough of the original bytes to
 * write a table back unchanged. Bytes reach the reader in chunks through Fill; PeekByte and
 * NextByte hand them out one at a time, and Read assembles them into a record while tracking
 * quotes. When a quote turns out not to close, KeepFirstLine puts bytes back into the buffer and
 * takes back the line and byte counts that went with them. The cell functions hold no state:
 * SplitRecordCells gives offsets into the record, CellText decodes one such span, and AppendCell
 * does the reverse for output.
 */
#include "support/delimited_records.h"

#include <cstring>

namespace pelorin {

// On false the caller's delimiter is left as it was.
bool ParseTableDelimiter(std::string_view text, TTableDelimiter& delimiter) {
  if (text == ",") delimiter = TTableDelimiter::Comma;
  else if (text == ";") delimiter = TTableDelimiter::Semicolon;
  else if (text == "tab" || text == "\t") delimiter = TTableDelimiter::Tab;
  else if (text == "blank" || text == " ") delimiter = TTableDelimiter::Blank;
  else return false;
  return true;
}

// A bound below 16 bytes is raised to 16.
TDelimitedRecordReader::TDelimitedRecordReader(TTableDelimiter delimiter, size_t bound)
    : delimiter_(delimiter), bound_(bound < 16 ? 16 : bound) {}

TDelimitedRecordReader::~TDelimitedRecordReader() {
  if (owned_ && file_) std::fclose(file_);
}

// Binary mode keeps CR LF pairs as they stand, which the record's own line end depends on.
bool TDelimitedRecordReader::Open(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  file_ = f;
  owned_ = true;
  return true;
}

void TDelimitedRecordReader::Attach(std::FILE* stream) {
  file_ = stream;
  owned_ = false;
}

// Setting eof_ stops Fill from asking for a file; the bytes already in the buffer are still read,
// because PeekByte looks there first.
void TDelimitedRecordReader::AttachBytes(std::string bytes) {
  buffer_ = std::move(bytes);
  pos_ = 0;
  fromBytes_ = true;
  eof_ = true;
}

bool TDelimitedRecordReader::Fill() {
  if (eof_ || !file_) return false;
  constexpr size_t kChunk = 64 * 1024;
  // Dropping the bytes already read keeps the buffer from growing with the file; unread ones move
  // to the front and the new chunk follows them.
  buffer_.erase(0, pos_);
  pos_ = 0;
  const size_t had = buffer_.size();
  buffer_.resize(had + kChunk);
  const size_t n = std::fread(buffer_.data() + had, 1, kChunk, file_);
  buffer_.resize(had + n);
  // A short read still counts as success, so an error after some bytes is noticed at the next
  // call, once those bytes have been used.
  if (n == 0) {
    eof_ = true;
    if (std::ferror(file_)) readError_ = true;
    return false;
  }
  return true;
}

bool TDelimitedRecordReader::PeekByte(unsigned char& c) {
  if (pos_ >= buffer_.size() && !Fill()) return false;
  c = static_cast<unsigned char>(buffer_[pos_]);
  return true;
}

bool TDelimitedRecordReader::NextByte(unsigned char& c) {
  if (!PeekByte(c)) return false;
  ++pos_;
  ++consumed_;
  return true;
}

// Runs once, before the first record, so bytes given back later are not examined for a mark again.
// Input shorter than three bytes simply leaves a shorter head to compare.
void TDelimitedRecordReader::CheckStart() {
  started_ = true;
  while (buffer_.size() - pos_ < 3 && Fill()) {
  }
  const std::string_view head = std::string_view(buffer_).substr(pos_, 3);
  if (head == "\xEF\xBB\xBF") {
    bom_.assign(head);
    pos_ += 3;
    consumed_ += 3;
  } else if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF") {
    utf16_ = true;
  }
}

// A quote that never closed: the record is cut to its first line, and the bytes after that line's
// end are given back to be read again as records of their own.
void TDelimitedRecordReader::KeepFirstLine(TDelimitedRecord& record, size_t lineBreak, size_t lineBreakLength) {
  std::string& bytes = record.bytes;
  std::string rest = bytes.substr(lineBreak + lineBreakLength);
  record.lineEnd = bytes.substr(lineBreak, lineBreakLength);
  // The line ends given back are read again; the record's own one stays counted.
  for (size_t k = 0; k < rest.size(); ++k)
    if (rest[k] == '\n' || (rest[k] == '\r' && (k + 1 == rest.size() || rest[k + 1] != '\n'))) --lineEnds_;
  bytes.resize(lineBreak);
  // The rest goes in front of the unread bytes, so the input order is kept even when eof_ is
  // already set.
  buffer_ = rest + buffer_.substr(pos_);
  pos_ = 0;
  consumed_ -= static_cast<int64_t>(rest.size());
  record.unclosedQuote = true;
}

bool TDelimitedRecordReader::Read(TDelimitedRecord& record) {
  if (!started_) CheckStart();
  record.bytes.clear();
  record.lineEnd.clear();
  record.cut = record.unclosedQuote = false;
  record.line = lineEnds_ + 1;
  if (utf16_) return false;
  const bool quoting = QuotesCells(delimiter_);
  const char delimiter = DelimiterChar(delimiter_);
  bool inQuotes = false, cellStart = true, any = false;
  size_t firstBreak = std::string::npos, firstBreakLength = 0;  // the first line end inside quotes
  std::string& bytes = record.bytes;
  unsigned char c = 0;
  while (true) {
    // Plain bytes go over in runs: nothing in them ends a record or opens a quote.
    if (!inQuotes && !cellStart && pos_ < buffer_.size()) {
      const char* from = buffer_.data() + pos_;
      const char* end = buffer_.data() + buffer_.size();
      const char* p = from;
      while (p < end && *p != '\r' && *p != '\n' && *p != delimiter) ++p;
      const size_t n = static_cast<size_t>(p - from);
      // This cannot wrap below zero: outside quotes a pass adds at most one byte to a record still
      // under the bound. The two-byte additions (a doubled quote, a quoted CR LF) leave inQuotes
      // set, and this block is then skipped.
      const size_t room = bound_ - bytes.size();
      const size_t take = n < room ? n : room;
      bytes.append(from, take);
      pos_ += take;
      consumed_ += static_cast<int64_t>(take);
      any = any || take > 0;
    }
    if (bytes.size() >= bound_) {
      if (inQuotes && firstBreak != std::string::npos) {
        // The quote never closed: the record is its first line, and the rest is read again.
        KeepFirstLine(record, firstBreak, firstBreakLength);
        return true;
      }
      // Too long a line: the rest of it up to its line end is passed over.
      record.cut = true;
      while (NextByte(c)) {
        if (c == '\n') {
          record.lineEnd = "\n";
          ++lineEnds_;
          return true;
        }
        if (c == '\r') {
          record.lineEnd = "\r";
          ++lineEnds_;
          unsigned char n = 0;
          // Peeking may refill the buffer, so a CR LF split across two chunks still counts as one
          // line end.
          if (PeekByte(n) && n == '\n') {
            NextByte(n);
            record.lineEnd = "\r\n";
          }
          return true;
        }
      }
      return true;
    }
    if (!NextByte(c)) break;
    any = true;
    if (c == '\r' || c == '\n') {
      std::string_view lineEnd = c == '\r' ? "\r" : "\n";
      unsigned char n = 0;
      if (c == '\r' && PeekByte(n) && n == '\n') {
        NextByte(n);
        lineEnd = "\r\n";
      }
      ++lineEnds_;
      if (!inQuotes) {
        record.lineEnd.assign(lineEnd);
        return true;
      }
      // Just the first break is remembered, as that is where the record is cut if the quote stays
      // open.
      if (firstBreak == std::string::npos) {
        firstBreak = bytes.size();
        firstBreakLength = lineEnd.size();
      }
      bytes += lineEnd;
      continue;
    }
    bytes += static_cast<char>(c);
    if (quoting && c == '"') {
      if (inQuotes) {
        unsigned char n = 0;
        // Both quotes of a doubled pair are kept, so the record stays byte for byte as read;
        // CellText makes them one.
        if (PeekByte(n) && n == '"') {
          NextByte(n);
          bytes += '"';
        } else {
          inQuotes = false;
        }
      } else if (cellStart) {
        inQuotes = true;
      }
      cellStart = false;
      continue;
    }
    // A quote opens a quoted cell only directly after a delimiter or at the record's start; in
    // `a"b,c` it is plain text and the comma still separates.
    cellStart = !inQuotes && c == static_cast<unsigned char>(delimiter);
  }
  if (inQuotes && firstBreak != std::string::npos) {
    // The end of the input came inside quotes: as at the bound, the record is its first line.
    KeepFirstLine(record, firstBreak, firstBreakLength);
    return true;
  }
  // An open quote with no line end after it has nothing to give back, so the record stays whole
  // and is just flagged. With no byte read at all, any is false and the input is finished.
  record.unclosedQuote = inQuotes;
  return any;
}

// With a comma, `a,"b,c",` gives the spans 0-1, 2-7 and 8-8: the trailing delimiter opens an empty
// last cell. An empty record likewise gives one empty cell, but none when the delimiter is Blank.
void SplitRecordCells(std::string_view record, TTableDelimiter delimiter, std::vector<TCellSpan>& cells) {
  cells.clear();
  const size_t size = record.size();
  if (delimiter == TTableDelimiter::Blank) {
    size_t i = 0;
    while (true) {
      while (i < size && (record[i] == ' ' || record[i] == '\t')) ++i;
      if (i >= size) return;
      const size_t start = i;
      while (i < size && record[i] != ' ' && record[i] != '\t') ++i;
      cells.push_back({start, i, false});
    }
  }
  const char d = DelimiterChar(delimiter);
  const bool quoting = QuotesCells(delimiter);
  size_t i = 0;
  while (true) {
    const size_t start = i;
    bool quoted = false;
    if (quoting && i < size && record[i] == '"') {
      quoted = true;
      for (++i; i < size; ++i) {
        if (record[i] != '"') continue;
        if (i + 1 < size && record[i + 1] == '"') {
          ++i;
          continue;
        }
        ++i;
        break;
      }
    }
    // The search starts after the closing quote, so stray text between that quote and the next
    // delimiter stays in the cell.
    const void* next = i < size ? std::memchr(record.data() + i, d, size - i) : nullptr;
    const size_t end = next ? static_cast<size_t>(static_cast<const char*>(next) - record.data()) : size;
    cells.push_back({start, end, quoted});
    if (end >= size) return;
    i = end + 1;
  }
}

// The view points into the record for an unquoted cell and into scratch for a quoted one, so it
// lasts only until that storage changes. `"a""b"c` gives `a"bc`.
std::string_view CellText(std::string_view record, const TCellSpan& cell, std::string& scratch) {
  const std::string_view raw = record.substr(cell.begin, cell.end - cell.begin);
  if (!cell.quoted) return raw;
  scratch.clear();
  size_t i = 1;
  for (; i < raw.size(); ++i) {
    if (raw[i] != '"') {
      scratch += raw[i];
      continue;
    }
    if (i + 1 < raw.size() && raw[i + 1] == '"') {
      scratch += '"';
      ++i;
      continue;
    }
    ++i;
    break;
  }
  if (i < raw.size()) scratch.append(raw.substr(i));  // anything after the closing quote, as it stands
  return scratch;
}

// Adds the cell alone; placing delimiters between cells is left to the caller. With a semicolon
// `a;b` becomes `"a;b"`, while with a comma it is written unquoted.
void AppendCell(std::string& out, std::string_view text, TTableDelimiter delimiter) {
  const char d = DelimiterChar(delimiter);
  const bool quote =
      QuotesCells(delimiter) && text.find_first_of(std::string{d, '"', '\r', '\n'}) != std::string_view::npos;
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace pelorin
