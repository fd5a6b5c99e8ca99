#include "support/text_file_lines.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "support/open_file.h"

namespace pelorin {

bool TTextFileLines::Load(const std::string& path) {
  std::string bytes;
  if (!ReadBinaryFile(path, bytes)) return false;
  SetBytes(std::move(bytes));
  return true;
}

void TTextFileLines::SetBytes(std::string bytes) {
  bytes_ = std::move(bytes);
  encoding_ = DetectTextEncoding(bytes_);
  spans_ = SplitTextLines(bytes_, encoding_);
  lines_.clear();
  lines_.reserve(spans_.size());
  cp1251Lines_ = false;
  lineEnd_.clear();
  for (const TTextLineSpan& span : spans_) {
    const std::string_view text(bytes_.data() + span.begin, span.textEnd - span.begin);
    lines_.push_back(DecodeTextLine(text, encoding_.units));
    if (encoding_.units == TTextUnits::Bytes && !cp1251Lines_) cp1251Lines_ = !IsValidUtf8(text);
    if (lineEnd_.empty() && span.end > span.textEnd) lineEnd_ = bytes_.substr(span.textEnd, span.end - span.textEnd);
  }
  if (lineEnd_.empty()) {
    lineEnd_ = "\r\n";
    if (encoding_.UnitBytes() == 2) lineEnd_ = EncodeUtf16(lineEnd_, encoding_.units);
  }
}

std::string TTextFileLines::NewLineBytes(const std::string& text) const {
  switch (encoding_.units) {
    case TTextUnits::Utf16LE:
    case TTextUnits::Utf16BE: return EncodeUtf16(text, encoding_.units);
    case TTextUnits::Utf8: return text;
    case TTextUnits::Bytes: break;
  }
  // A file of Windows-1251 lines gets its new lines in that code page, unless a character has no
  // place there (or the bytes would be taken for UTF-8): then the line goes in as UTF-8, which the
  // reader takes as it is.
  if (cp1251Lines_) {
    std::string single = Utf8ToCp1251(text);
    if (DecodeTextLine(single, TTextUnits::Bytes) == text) return single;
  }
  return text;
}

std::string TTextFileLines::EditedBytes(const std::vector<std::string>& edited) const {
  const std::vector<std::pair<size_t, size_t>> kept = KeptLines(lines_, edited, kMaxEditPlaces);
  const size_t mark = std::min(encoding_.markBytes, bytes_.size());
  std::string out = bytes_.substr(0, mark);
  // Whether the file ends with a line end (an empty file: new lines end with one).
  const bool endsWithLineEnd = spans_.empty() || spans_.back().end > spans_.back().textEnd;
  size_t next = 0;         // into kept
  size_t lastEndSize = 0;  // the bytes of the last line's line end
  for (size_t j = 0; j < edited.size(); ++j) {
    const size_t before = out.size();
    if (next < kept.size() && kept[next].second == j) {
      const TTextLineSpan& span = spans_[kept[next++].first];
      out.append(bytes_, span.begin, span.end - span.begin);
      if (span.end == span.textEnd) out += lineEnd_;
      lastEndSize = out.size() - before - (span.textEnd - span.begin);
    } else {
      out += NewLineBytes(edited[j]);
      out += lineEnd_;
      lastEndSize = lineEnd_.size();
    }
  }
  // The last line goes without a line end when the file's last line had none.
  if (!edited.empty() && !endsWithLineEnd) out.resize(out.size() - lastEndSize);
  // Bytes after the last line (a last odd byte of UTF-16) stay at the end.
  const size_t rest = spans_.empty() ? mark : spans_.back().end;
  if (rest < bytes_.size()) out.append(bytes_, rest, std::string::npos);
  return out;
}

std::vector<std::pair<size_t, size_t>> KeptLines(const std::vector<std::string>& a, const std::vector<std::string>& b,
                                                 size_t maxEditPlaces) {
  std::vector<std::pair<size_t, size_t>> kept;
  size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
    ++suffix;
  for (size_t k = 0; k < prefix; ++k) kept.emplace_back(k, k);

  // The lines between, as numbers (equal lines, equal numbers), compared by the greedy shortest
  // edit search: for each number of edits d, the furthest point reached on each diagonal k = x - y.
  const size_t n = a.size() - prefix - suffix, m = b.size() - prefix - suffix;
  std::vector<std::pair<size_t, size_t>> middle;
  if (n > 0 && m > 0) {
    std::unordered_map<std::string_view, int> numbers;
    std::vector<int> x1(n), y1(m);
    for (size_t i = 0; i < n; ++i)
      x1[i] = numbers.emplace(a[prefix + i], static_cast<int>(numbers.size())).first->second;
    for (size_t j = 0; j < m; ++j)
      y1[j] = numbers.emplace(b[prefix + j], static_cast<int>(numbers.size())).first->second;
    const auto N = static_cast<long>(n), M = static_cast<long>(m);
    const long maxD = std::min<long>(N + M, static_cast<long>(maxEditPlaces));
    std::vector<long> v(static_cast<size_t>(2 * maxD + 3), 0);
    const long off = maxD + 1;
    std::vector<std::vector<long>> trace;  // trace[d][k + d]: x reached on diagonal k after d edits
    long found = -1;
    for (long d = 0; d <= maxD && found < 0; ++d) {
      std::vector<long> row(static_cast<size_t>(2 * d + 1), 0);
      for (long k = -d; k <= d; k += 2) {
        long x = (k == -d || (k != d && v[static_cast<size_t>(off + k - 1)] < v[static_cast<size_t>(off + k + 1)]))
                     ? v[static_cast<size_t>(off + k + 1)]
                     : v[static_cast<size_t>(off + k - 1)] + 1;
        long y = x - k;
        while (x < N && y < M && x1[static_cast<size_t>(x)] == y1[static_cast<size_t>(y)]) ++x, ++y;
        v[static_cast<size_t>(off + k)] = x;
        row[static_cast<size_t>(k + d)] = x;
        if (x >= N && y >= M) {
          found = d;
          break;
        }
      }
      trace.push_back(std::move(row));
    }
    if (found >= 0) {
      long x = N, y = M;
      for (long d = found; d > 0; --d) {
        const long k = x - y;
        const std::vector<long>& prev = trace[static_cast<size_t>(d - 1)];
        const auto at = [&](long kk) { return prev[static_cast<size_t>(kk + d - 1)]; };
        const long prevK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
        const long prevX = at(prevK), prevY = prevX - prevK;
        const long midX = prevK == k + 1 ? prevX : prevX + 1;
        while (x > midX) {
          --x;
          --y;
          middle.emplace_back(prefix + static_cast<size_t>(x), prefix + static_cast<size_t>(y));
        }
        x = prevX;
        y = prevY;
      }
      while (x > 0 && y > 0) {
        --x;
        --y;
        middle.emplace_back(prefix + static_cast<size_t>(x), prefix + static_cast<size_t>(y));
      }
      std::reverse(middle.begin(), middle.end());
    }
  }
  kept.insert(kept.end(), middle.begin(), middle.end());
  for (size_t k = 0; k < suffix; ++k) kept.emplace_back(a.size() - suffix + k, b.size() - suffix + k);
  return kept;
}

namespace {

// Reads `count` bytes at `offset`; false on a read error or a short read.
bool ReadAt(std::FILE* f, int64_t offset, size_t count, std::string& bytes) {
  bytes.assign(count, '\0');
  if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return count == 0 || std::fread(bytes.data(), 1, count, f) == count;
}

// A cut line's characters up to its last whole character, and how many of its bytes they take.
std::pair<std::string, size_t> DecodeCutLine(std::string_view text, TTextUnits units) {
  if (units == TTextUnits::Utf16LE || units == TTextUnits::Utf16BE) {
    size_t n = text.size() / 2 * 2;
    // The first half of a surrogate pair whose second half was cut off goes too.
    if (n >= 2) {
      const unsigned high = static_cast<unsigned char>(text[units == TTextUnits::Utf16LE ? n - 1 : n - 2]);
      if (high >= 0xD8 && high <= 0xDB) n -= 2;
    }
    return {DecodeTextLine(text.substr(0, n), units), n};
  }
  // A UTF-8 character cut in the middle goes (a lead byte and fewer continuation bytes than it
  // announces, at the very end); what is then no UTF-8 is Windows-1251, whole bytes. (The reader
  // decides by the whole line, which may hold other bytes further on.)
  size_t lead = text.size();
  while (lead > 0 && text.size() - lead < 3 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead > 0) {
    const auto b = static_cast<unsigned char>(text[lead - 1]);
    const size_t length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
    const std::string_view whole = text.substr(0, lead - 1);
    if (length > text.size() - (lead - 1) && IsValidUtf8(whole)) return {std::string(whole), whole.size()};
  }
  return {DecodeTextLine(text, units), text.size()};
}

}  // namespace

bool ReadTextFileEnds(const std::string& path, size_t headBytes, size_t tailBytes, TTextFileEnds& ends) {
  ends = TTextFileEnds{};
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(OpenFileForReading(path), &std::fclose);
  if (!f) return false;
  struct stat info {};
  if (fstat(fileno(f.get()), &info) != 0) return false;
  const int64_t size = info.st_size;
  ends.fileBytes = size;

  // The head: the encoding from the file's first bytes, then the whole lines of the first headBytes.
  std::string chunk;
  const size_t probe = static_cast<size_t>(std::min<int64_t>(size, static_cast<int64_t>(kTextEncodingProbeBytes)));
  if (!ReadAt(f.get(), 0, probe, chunk)) return false;
  const TTextEncoding encoding = DetectTextEncoding(chunk);
  const size_t width = encoding.UnitBytes();
  const int64_t headWanted = std::min<int64_t>(size, static_cast<int64_t>(encoding.markBytes + headBytes));
  if (!ReadAt(f.get(), 0, static_cast<size_t>(headWanted), chunk)) return false;
  const bool headIsAll = headWanted == size;
  std::vector<TTextLineSpan> spans = SplitTextLines(chunk, encoding);
  ends.headEnd = static_cast<int64_t>(std::min(encoding.markBytes, chunk.size()));
  const size_t unitsEnd = ends.headEnd + (chunk.size() - ends.headEnd) / width * width;
  const auto lineFeedBefore = [&](size_t end) {
    return width == 1 ? chunk[end - 1] == '\n'
                      : (encoding.units == TTextUnits::Utf16LE ? chunk[end - 2] == '\n' && chunk[end - 1] == 0
                                                               : chunk[end - 2] == 0 && chunk[end - 1] == '\n');
  };
  for (const TTextLineSpan& span : spans) {
    // A line is whole when the chunk is the whole file, or when it has its line end and that is
    // no CR at the chunk's end (whose LF may come after).
    const bool whole = headIsAll || (span.end > span.textEnd && (span.end < unitsEnd || lineFeedBefore(span.end)));
    if (!whole) break;
    ends.head.push_back(
        DecodeTextLine(std::string_view(chunk).substr(span.begin, span.textEnd - span.begin), encoding.units));
    ends.headEnd = static_cast<int64_t>(span.end);
  }
  if (ends.head.empty() && !spans.empty()) {
    const TTextLineSpan& first = spans.front();
    auto [text, bytes] =
        DecodeCutLine(std::string_view(chunk).substr(first.begin, first.textEnd - first.begin), encoding.units);
    ends.head.push_back(std::move(text));
    ends.headEnd = static_cast<int64_t>(first.begin + bytes);
    ends.headCut = true;
  }
  ends.tailBegin = size;
  if (ends.headEnd >= size) {
    ends.tailBegin = ends.headEnd;
    return true;
  }

  // The tail: from the unit before the last tailBytes (in step with the file's units), the lines
  // that begin after the first line end found there.
  const auto unitBytes = static_cast<int64_t>(width), markBytes = static_cast<int64_t>(encoding.markBytes);
  int64_t from = std::max(ends.headEnd, size - static_cast<int64_t>(tailBytes));
  from += (unitBytes - (from - markBytes) % unitBytes) % unitBytes;
  from = std::max(markBytes, std::min(size, from) - unitBytes);
  const int64_t end = size - (size - from) % unitBytes;
  if (!ReadAt(f.get(), from, static_cast<size_t>(end - from), chunk)) return false;
  const bool bigEndian = encoding.units == TTextUnits::Utf16BE;
  const auto unit = [&](size_t i) -> unsigned {
    if (width == 1) return static_cast<unsigned char>(chunk[i]);
    const unsigned a = static_cast<unsigned char>(chunk[i]), b = static_cast<unsigned char>(chunk[i + 1]);
    return bigEndian ? (a << 8) | b : a | (b << 8);
  };
  size_t start = chunk.size();
  for (size_t i = 0; i < chunk.size(); i += width) {
    const unsigned u = unit(i);
    if (u != '\r' && u != '\n') continue;
    start = i + width;
    if (u == '\r' && start < chunk.size() && unit(start) == '\n') start += width;
    break;
  }
  // A line end at the head's end: the tail begins where the head ends.
  if (from + static_cast<int64_t>(start) < ends.headEnd) start = static_cast<size_t>(ends.headEnd - from);
  ends.tailBegin = from + static_cast<int64_t>(start);
  const std::string_view rest = std::string_view(chunk).substr(start);
  for (const TTextLineSpan& span : SplitTextLines(rest, TTextEncoding{encoding.units, 0}))
    ends.tail.push_back(DecodeTextLine(rest.substr(span.begin, span.textEnd - span.begin), encoding.units));
  return true;
}

}  // namespace pelorin
