/*
 * Reads and writes whole text files: it turns UTF-8, UTF-16 or Windows-1251 bytes into UTF-8
 * lines, and replaces files so that a reader sees the old content or the complete new one.
 * TextLineReader fills a buffer from a file or a byte source, detects the encoding once at the
 * start and then hands out lines. AtomicFileWriter must be used in the order Open, Write, Commit;
 * it collects bytes in a temporary file that only Commit renames onto the target. Installed
 * faults, shared by the whole process, let both classes act out disk errors.
 */
#include "support/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "support/interrupted_writes.h"
#include "support/open_file.h"

namespace pelorin {
namespace {

// Windows-1251, bytes 0x80..0xFF. 0x98 is unassigned and maps to U+FFFD.
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Writes one to four bytes, six bits in each byte after the first: U+0416 becomes D0 96.
// Surrogates are not checked here, so callers replace them first.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf16ToUtf8(const std::u16string& units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // The high unit carries the upper ten bits and the low unit the lower ten: D83D DE00 gives
      // 0x10000 + 0xF400 + 0x200 = U+1F600. A surrogate without its partner becomes U+FFFD below.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

// Strict on purpose, because the answer decides whether text is kept as UTF-8 or read as
// Windows-1251. An empty text is valid.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  // Plain ASCII runs, eight bytes at a time.
  for (uint64_t word; i + 8 <= s.size(); i += 8) {
    // memcpy reads the word at any alignment. The mask then tests the top bit of all eight bytes
    // at once, and the byte loops take over at the first word that is not plain ASCII.
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // C0 and C1 are no valid lead bytes: they could only spell ASCII characters in two bytes.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else return false;
    // i + extra is the index of the character's last byte, so a character cut off by the end of
    // the text is invalid.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += extra + 1;
  }
  return true;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  // Two bytes for each input byte is an estimate: 0x88, the euro sign, takes three, and the string
  // then grows.
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) out += ch;
    else AppendUtf8(out, kCp1251High[c - 0x80]);
  }
  return out;
}

// A character without a place in the table becomes one '?', a four-byte one included. A byte that
// starts no complete character is replaced alone, and reading resumes at the next byte.
std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp;
    int len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
      cp = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F);
      len = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < text.size()) {
      cp = ((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
      len = 3;
    } else if ((c & 0xF8) == 0xF0 && i + 3 < text.size()) {
      cp = 0xFFFD;
      len = 4;
    } else {
      cp = 0xFFFD;
      len = 1;
    }
    i += len;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    // U+FFFD stands for undecodable input here but also fills the table's unassigned slot. The
    // search therefore skips it, so such input gives '?' and not the byte 0x98.
    char mapped = '?';
    for (int k = 0; k < 128; ++k)
      if (kCp1251High[k] == cp && cp != 0xFFFD) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    out += mapped;
  }
  return out;
}

// The whole text is judged at once: a single invalid sequence makes all of it Windows-1251. Plain
// ASCII comes out the same either way.
std::string DecodeSingleByteOrUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Cp1251ToUtf8(bytes);
}

namespace {
// The installed faults (not owned); nullptr, the normal case, is a writer without faults. Atomic
// because the workers of a file run may open readers while the calling thread holds the seam.
std::atomic<const TWriteFaults*> g_writeFaults{nullptr};

const TWriteFaults& ActiveWriteFaults() {
  static const TWriteFaults kNone;
  // The acquire pairs with the release in SetWriteFaults, so a thread that sees the pointer also
  // sees the faults as they were filled in before.
  const TWriteFaults* faults = g_writeFaults.load(std::memory_order_acquire);
  return faults ? *faults : kNone;
}
}  // namespace

TextLineReader::~TextLineReader() {
  if (file_ && owned_) std::fclose(file_);
}

bool TextLineReader::Open(const std::string& path) {
  std::FILE* f = OpenFileForReading(path);
  if (!f) return false;
  file_ = f;
  owned_ = true;
  return true;
}

// An attached stream stays the caller's to close; the destructor closes only a file that Open
// opened.
void TextLineReader::Attach(std::FILE* stream) {
  file_ = stream;
  owned_ = false;
}

void TextLineReader::AttachSource(ByteSource source) {
  source_ = std::move(source);
  file_ = nullptr;
  owned_ = false;
}

// Overwrites the buffer, so it may run only when every byte in it has been consumed. False means
// the end or an error, and readError_ tells the two apart.
bool TextLineReader::FillBuffer() {
  if (!file_ && !source_) return false;
  if (buffer_.empty()) buffer_.resize(1 << 16);
  pos_ = 0;
  if (source_) {
    const int64_t got = source_(buffer_.data(), buffer_.size());
    if (got < 0) readError_ = true;
    len_ = got > 0 ? static_cast<size_t>(got) : 0;
    consumed_ += static_cast<int64_t>(len_);
    return len_ > 0;
  }
  size_t wanted = buffer_.size();
  if (const int64_t failAt = ActiveWriteFaults().readFailsAfter; failAt >= 0) {
    if (consumed_ >= failAt) {
      readError_ = true;
      len_ = 0;
      return false;
    }
    // The shortened read delivers exactly failAt bytes before the error: with 100000 the fills
    // give 65536 and 34464 bytes, and the third one fails.
    wanted = std::min(wanted, static_cast<size_t>(failAt - consumed_));
  }
  len_ = std::fread(buffer_.data(), 1, wanted, file_);
  consumed_ += static_cast<int64_t>(len_);
  if (len_ == 0 && std::ferror(file_)) readError_ = true;
  return len_ > 0;
}

bool TextLineReader::NextRawByte(unsigned char& c) {
  if (pos_ >= len_ && !FillBuffer()) return false;
  c = buffer_[pos_++];
  return true;
}

// Runs once, before the first line, and moves past a byte-order mark so that it does not become
// part of the text. Without a recognised encoding the choice is left to each line.
void TextLineReader::DetectBom() {
  bomChecked_ = true;
  if (pos_ >= len_ && !FillBuffer()) return;
  // The first fill holds the file's first kTextEncodingProbeBytes unless the file is shorter.
  const TTextEncoding detected =
      DetectTextEncoding(std::string_view(reinterpret_cast<const char*>(buffer_.data() + pos_), len_ - pos_));
  pos_ += detected.markBytes;
  switch (detected.units) {
    case TTextUnits::Utf8: encoding_ = Encoding::Utf8; break;
    case TTextUnits::Utf16LE: encoding_ = Encoding::Utf16LE; break;
    case TTextUnits::Utf16BE: encoding_ = Encoding::Utf16BE; break;
    case TTextUnits::Bytes: encoding_ = Encoding::Auto; break;
  }
}

// A text file holds no NUL bytes, but UTF-16 puts one beside every ASCII character: in the second
// byte of each pair (little-endian) or in the first (big-endian). The first bytes of a file
// without a byte-order mark are UTF-16 when at least an eighth of their pairs hold a NUL on one
// side and hardly any (an eighth of those) on the other; otherwise the file is read byte by byte,
// and a point line that still holds a NUL is unreadable.
TTextEncoding DetectTextEncoding(std::string_view firstBytes) {
  const std::string_view bytes = firstBytes.substr(0, kTextEncodingProbeBytes);
  // Gives -1 past the end, which equals no byte, so the mark tests work on files of any length.
  const auto at = [&](size_t k) -> int { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : -1; };
  if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return {TTextUnits::Utf8, 3};
  if (at(0) == 0xFF && at(1) == 0xFE) return {TTextUnits::Utf16LE, 2};
  if (at(0) == 0xFE && at(1) == 0xFF) return {TTextUnits::Utf16BE, 2};
  size_t even = 0, odd = 0;
  const size_t pairs = bytes.size() / 2;
  for (size_t k = 0; k + 1 < bytes.size(); k += 2) {
    even += bytes[k] == 0;
    odd += bytes[k + 1] == 0;
  }
  // Among 100 pairs it takes 13 NULs on one side (13 * 8 = 104), and then at most one on the
  // other. The share is this low because UTF-16 Cyrillic letters hold no NUL; only the blanks,
  // digits and other ASCII among them do.
  if (odd > 0 && odd * 8 >= pairs && even * 8 <= odd) return {TTextUnits::Utf16LE, 0};
  if (even > 0 && even * 8 >= pairs && odd * 8 <= even) return {TTextUnits::Utf16BE, 0};
  return {TTextUnits::Bytes, 0};
}

// Gives offsets into bytes: where a line starts, where its text ends and where the next line
// starts. "a\r\nb" gives {0,1,3} and {3,4,4}. A line end at the very end adds no empty line after
// it.
std::vector<TTextLineSpan> SplitTextLines(std::string_view bytes, const TTextEncoding& encoding) {
  std::vector<TTextLineSpan> lines;
  const size_t width = encoding.UnitBytes();
  const bool bigEndian = encoding.units == TTextUnits::Utf16BE;
  const size_t begin = std::min(encoding.markBytes, bytes.size());
  // Rounded down to whole units, so that unit() never reads past the end of UTF-16 text with an
  // odd byte count.
  const size_t end = begin + (bytes.size() - begin) / width * width;
  const auto unit = [&](size_t i) -> unsigned {
    if (width == 1) return static_cast<unsigned char>(bytes[i]);
    const unsigned first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (first << 8) | second : first | (second << 8);
  };
  size_t start = begin;
  for (size_t i = begin; i < end;) {
    if (width == 1) {
      // Plain bytes: straight to the next CR or LF.
      const void* lf = std::memchr(bytes.data() + i, '\n', end - i);
      // The search for CR stops at the LF found, so the nearer of the two ends the line.
      const size_t stop = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) : end;
      const void* cr = std::memchr(bytes.data() + i, '\r', stop - i);
      i = cr ? static_cast<size_t>(static_cast<const char*>(cr) - bytes.data()) : stop;
      if (i == end) break;
    }
    const unsigned u = unit(i);
    if (u != '\r' && u != '\n') {
      i += width;
      continue;
    }
    const size_t textEnd = i;
    i += width;
    if (u == '\r' && i < end && unit(i) == '\n') i += width;
    lines.push_back({start, textEnd, i});
    start = i;
  }
  if (start < end) lines.push_back({start, end, end});
  return lines;
}

std::string DecodeTextLine(std::string_view text, TTextUnits units) {
  switch (units) {
    case TTextUnits::Utf8: return std::string(text);
    case TTextUnits::Bytes: return DecodeSingleByteOrUtf8(text);
    case TTextUnits::Utf16LE:
    case TTextUnits::Utf16BE: {
      std::u16string chars(text.size() / 2, u'\0');
      for (size_t k = 0; k < chars.size(); ++k) {
        const auto first = static_cast<unsigned char>(text[2 * k]),
                   second = static_cast<unsigned char>(text[2 * k + 1]);
        chars[k] = units == TTextUnits::Utf16LE ? char16_t(first | (second << 8)) : char16_t((first << 8) | second);
      }
      return Utf16ToUtf8(chars);
    }
  }
  return std::string(text);
}

// Writes no byte-order mark. Characters above U+FFFF become a surrogate pair: U+1F600 less 0x10000
// is 0xF600, which gives D83D and DE00.
std::string EncodeUtf16(std::string_view utf8, TTextUnits order) {
  std::string out;
  out.reserve(utf8.size() * 2);
  const auto put = [&](uint32_t u) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out += order == TTextUnits::Utf16BE ? hi : lo;
    out += order == TTextUnits::Utf16BE ? lo : hi;
  };
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
    size_t k = 1;
    for (; k <= static_cast<size_t>(extra) && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    // k counts the bytes actually used, at least one, so a character cut off at the end still
    // moves the loop forward.
    i += k;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

namespace {
bool IsBlankUnit(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsBlankUnit(char16_t c) { return c <= u' '; }
}  // namespace

template <typename Text>
bool TextLineReader::LineFull(Text& line, bool& cut) const {
  // A limit of 0 means none. Once the limit is reached, leading blanks are dropped first, which
  // may make room for more. With a limit of 5, "  abcdefg" becomes "abcde" and counts as cut,
  // while "abcde" followed by blanks does not, since nothing readable is lost.
  if (lineLimit_ == 0 || line.size() < lineLimit_) return false;
  // Leading blanks are trimmed away by the caller in any case.
  line.erase(line.begin(), std::find_if(line.begin(), line.end(), [](auto c) { return !IsBlankUnit(c); }));
  if (line.size() < lineLimit_) return false;
  cut = cut || std::any_of(line.begin() + static_cast<std::ptrdiff_t>(lineLimit_), line.end(),
                           [](auto c) { return !IsBlankUnit(c); });
  line.resize(lineLimit_);
  return true;
}

namespace {
bool AllBlank(const unsigned char* begin, const unsigned char* end) {
  return std::all_of(begin, end, [](unsigned char c) { return c <= ' '; });
}
}  // namespace

namespace {
// A line cut inside a character loses that character's first bytes too.
void DropPartialCharacter(std::string& s) {
  // Walks back over the continuation bytes to the lead byte and compares the length it promises
  // with the bytes present. A text ending in D0 alone loses it, as D0 starts a two-byte character.
  size_t start = s.size();
  while (start > 0 && (static_cast<unsigned char>(s[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return;
  const unsigned char lead = static_cast<unsigned char>(s[start - 1]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (s.size() - (start - 1) < length) s.resize(start - 1);
}

void DropPartialCharacter(std::u16string& s) {
  // A high surrogate at the end has lost its low half to the cut and would otherwise turn into
  // U+FFFD.
  if (!s.empty() && s.back() >= 0xD800 && s.back() <= 0xDBFF) s.pop_back();
}
}  // namespace

// Collects one line's bytes over as many buffer fills as it takes. Once the line is full, the rest
// is only scanned for readable characters, so memory stays bounded however long the line is.
bool TextLineReader::ReadRawLine(std::string& raw) {
  raw.clear();
  bool any = false, full = false, ended = false, cut = false;
  while (pos_ < len_ || FillBuffer()) {
    // The LF of a CR LF pair may arrive with the next fill or the next call, so it is skipped here
    // and not taken for an empty line. The loop then tests again whether the buffer needs filling.
    if (pendingCR_) {
      pendingCR_ = false;
      if (buffer_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    // Copy up to the next line end in one go; any of CR LF, LF, CR ends a line.
    const unsigned char* begin = buffer_.data() + pos_;
    const unsigned char* end = buffer_.data() + len_;
    const void* lf = std::memchr(begin, '\n', static_cast<size_t>(end - begin));
    const unsigned char* stop = lf ? static_cast<const unsigned char*>(lf) : end;
    if (const void* cr = std::memchr(begin, '\r', static_cast<size_t>(stop - begin)))
      stop = static_cast<const unsigned char*>(cr);
    if (!full) {
      raw.append(reinterpret_cast<const char*>(begin), static_cast<size_t>(stop - begin));
      full = LineFull(raw, cut);
    } else if (!cut) {
      cut = !AllBlank(begin, stop);
    }
    any = any || stop > begin;
    pos_ = static_cast<size_t>(stop - buffer_.data());
    if (stop < end) {
      pendingCR_ = *stop == '\r';
      ++pos_;
      ended = true;
      break;
    }
  }
  if (full) DropPartialCharacter(raw);
  if (cut) ++linesCut_;
  // An empty line still counts because its line end was seen, and a last line without a line end
  // counts because it had bytes.
  return any || ended;
}

bool TextLineReader::ReadLine(std::string& line) {
  if (!bomChecked_) DetectBom();
  if (encoding_ == Encoding::Utf16LE || encoding_ == Encoding::Utf16BE) {
    std::u16string units;
    unsigned char b0, b1;
    bool full = false, any = false, cut = false;
    auto finish = [&] {
      if (full) DropPartialCharacter(units);
      if (cut) ++linesCut_;
      line = Utf16ToUtf8(units);
    };
    while (NextRawByte(b0)) {
      // An odd byte at the end of the file is no complete unit and is dropped.
      if (!NextRawByte(b1)) break;
      char16_t u = encoding_ == Encoding::Utf16LE ? char16_t(b0 | (b1 << 8)) : char16_t((b0 << 8) | b1);
      if (pendingCR_) {
        pendingCR_ = false;
        if (u == u'\n') continue;
      }
      if (u == u'\r') {
        pendingCR_ = true;
        finish();
        return true;
      }
      if (u == u'\n') {
        finish();
        return true;
      }
      any = true;
      if (!full) {
        units += u;
        full = LineFull(units, cut);
      } else if (u > u' ') {
        cut = true;
      }
    }
    finish();
    // Reached only at the end of the input: a last line without a line end is handed out if it
    // held any unit.
    return any;
  }
  if (!ReadRawLine(line)) return false;
  // Decided for each line on its own, so one file may mix UTF-8 and Windows-1251 lines. After a
  // UTF-8 mark the bytes are taken as they are.
  if (encoding_ != Encoding::Utf8 && !IsValidUtf8(line)) line = Cp1251ToUtf8(line);
  return true;
}

bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  TextLineReader reader;
  if (!reader.Open(path)) return false;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  // After a read error the result is false, but lines keeps what was read before it.
  return !reader.ReadError();
}

// When the file cannot be opened, bytes keeps its old content; after a read error it holds the
// part that was read.
bool ReadBinaryFile(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void SetWriteFaults(const TWriteFaults* faults) { g_writeFaults.store(faults, std::memory_order_release); }
const TWriteFaults* CurrentWriteFaults() { return g_writeFaults.load(std::memory_order_acquire); }

// Remembers the faults in force before, so nested scopes must end in the reverse order of their
// creation.
TScopedWriteFaults::TScopedWriteFaults(const TWriteFaults& faults) : faults_(faults), previous_(CurrentWriteFaults()) {
  SetWriteFaults(&faults_);
}
TScopedWriteFaults::~TScopedWriteFaults() { SetWriteFaults(previous_); }

namespace {
// One value for each thread, so that a write in one worker does not overwrite the reason another
// is about to report.
thread_local int t_lastWriteError = 0;

std::string ReasonText(int error) { return error == 0 ? std::string() : std::generic_category().message(error); }

// A name for the finished file beside the target, as mkstemp would make it: ".NAME.tmp" and six
// letters or digits.
std::string TemporaryName(const std::string& dir, const std::string& file) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
  std::string name = dir + "/." + file + ".tmp";
  // The subtraction leaves out the array's closing NUL. A name already taken is no problem:
  // NameUnnamedFile tries again with another.
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}
}  // namespace

std::string LastWriteFailure() { return ReasonText(t_lastWriteError); }

std::string WriteFailureSuffix() {
  const std::string reason = LastWriteFailure();
  return reason.empty() ? std::string() : ": " + reason;
}

std::string CannotWriteText(const std::string& path) { return "cannot write " + path + WriteFailureSuffix(); }

void ClearLastWriteFailure() { t_lastWriteError = 0; }

// A writer destroyed without Commit leaves the target as it was and removes its temporary file.
AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

std::string AtomicFileWriter::FailureReason() const { return failed_ ? ReasonText(error_) : std::string(); }

// Keeps the first error, since later ones mostly follow from it, and turns an unknown 0 into EIO
// so that a failure has a reason. The result is always false, so callers can return it directly.
bool AtomicFileWriter::Fail(int error) {
  if (!failed_ || error_ == 0) error_ = error == 0 ? EIO : error;
  failed_ = true;
  t_lastWriteError = error_;
  return false;
}

bool AtomicFileWriter::Open(const std::string& path) {
  // Drops any unfinished file first, so one writer can be used for several files in turn.
  Abandon();
  failed_ = false;
  error_ = 0;
  t_lastWriteError = 0;
  inFile_ = writebackStarted_ = 0;
  buffered_ = 0;
  target_ = path;
  const TWriteFaults& faults = ActiveWriteFaults();
  if (faults.tempFileFails) return Fail(EACCES);
  std::filesystem::path p(path);
  const std::string dir = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  // A new file gets the permissions the umask leaves; a replaced one keeps its own.
  mode_t mask = umask(0);
  umask(mask);
  struct stat st;
  // For example, a umask of 022 gives a new file 0644.
  const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);

  int fd = -1;
#ifdef O_TMPFILE
  if (!faults.noUnnamedFile) fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
  // Without an unnamed file, as on file systems that do not support one, a named temporary file is
  // used instead.
  unnamed_ = fd >= 0;
  if (!unnamed_) {
    // A named file from the start: listed before any signal can end the process.
    TInterruptsHeld held;
    // The temporary file lies in the target's own folder because rename cannot move a file to
    // another file system.
    std::string pattern = dir + "/." + p.filename().string() + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    temp_ = name.data();
    listedSlot_ = ListTemporaryFile(temp_.c_str());
  }
  // Both ways of creating the file give it mode 0600, so the wanted permissions are set here.
  fchmod(fd, mode);
  fd_ = fd;
  buffer_.resize(size_t{1} << 18);  // result files are written in large pieces
  return true;
}

// A write may take only part of the data, so the loop goes on from where it stopped. A signal that
// interrupts it is no failure, and a write that takes nothing counts as a full disk, which also
// keeps the loop from running forever.
bool AtomicFileWriter::WriteToFile(const char* data, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd_, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(errno);
    if (n == 0) return Fail(ENOSPC);
    data += n;
    count -= static_cast<size_t>(n);
    inFile_ += n;
  }
  StartWriteback();
  return true;
}

// The disk writes of a big result start while the run goes on, so that the sync at the end
// waits only for the last few megabytes instead of the whole file.
void AtomicFileWriter::StartWriteback() {
#ifdef __linux__
  constexpr int64_t kWritebackStep = int64_t{8} << 20;
  if (inFile_ - writebackStarted_ < kWritebackStep) return;
  // This only starts the writing and promises nothing about what has reached the disk, so Commit
  // still needs its fsync.
  sync_file_range(fd_, writebackStarted_, inFile_ - writebackStarted_, SYNC_FILE_RANGE_WRITE);
  writebackStarted_ = inFile_;
#endif
}

bool AtomicFileWriter::FlushBuffer() {
  if (buffered_ > 0 && !WriteToFile(buffer_.data(), buffered_)) failed_ = true;
  buffered_ = 0;
  return !failed_;
}

// Takes bytes into the buffer, or straight to the file when they would fill it alone. After a
// failure every further call returns false, so a caller may also check only at Commit.
bool AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  const int64_t taken = inFile_ + static_cast<int64_t>(buffered_);  // bytes Write has taken so far
  const int64_t diskFullAfter = ActiveWriteFaults().diskFullAfter;
  const int64_t room = diskFullAfter < 0 ? INT64_MAX : diskFullAfter - taken;
  // With a simulated full disk the part that still fits is written before the failure: 10 bytes
  // taken of 12 leave room for 2.
  const size_t count = std::min(bytes.size(), static_cast<size_t>(std::max<int64_t>(room, 0)));
  // Older bytes go out first, so a large piece written directly cannot overtake them.
  if (buffered_ + count > buffer_.size() && !FlushBuffer()) return false;
  if (count >= buffer_.size()) {
    WriteToFile(bytes.data(), count);
  } else {
    std::memcpy(buffer_.data() + buffered_, bytes.data(), count);
    buffered_ += count;
  }
  if (count < bytes.size()) Fail(ENOSPC);
  return !failed_;
}

bool AtomicFileWriter::WriteLine(std::string_view line) { return Write(line) && Write(eol_); }

// The finished unnamed file gets a name beside the target, listed for removal on a signal as it
// comes to exist (the caller holds the signals back). Through /proc/self/fd, which needs no
// privilege; AT_EMPTY_PATH where /proc is not mounted.
bool AtomicFileWriter::NameUnnamedFile() {
  std::filesystem::path p(target_);
  const std::string dir = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  const std::string procPath = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = TemporaryName(dir, p.filename().string());
    // Listed before the link is made, so a signal that ends the process later finds the name.
    listedSlot_ = ListTemporaryFile(temp_.c_str());
    int rc = ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW);
    if (rc != 0 && errno == ENOENT) rc = ::linkat(fd_, "", AT_FDCWD, temp_.c_str(), AT_EMPTY_PATH);
    // Saved at once, because the calls that follow may change errno.
    const int error = errno;
    if (rc == 0) return true;
    ForgetTemporaryName();
    // Only a name already in use is worth another attempt; any other error would come back.
    if (error != EEXIST) return Fail(error);
  }
  return Fail(EEXIST);
}

void AtomicFileWriter::ForgetTemporaryName() {
  ReleaseTemporaryFile(listedSlot_);
  listedSlot_ = -1;
  temp_.clear();
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_ && FlushBuffer();
  // The data must reach the disk before the rename. Otherwise a crash could leave the target's
  // name on an incomplete file.
  if (ok && fsync(fd_) != 0) ok = Fail(errno);
  // A temporary name is listed exactly while it exists: a signal waits until it is gone or renamed.
  TInterruptsHeld held;
  if (ok && unnamed_) ok = NameUnnamedFile();
  // The descriptor is closed after a failure too; a close error counts only when all went well so
  // far.
  if (::close(fd_) != 0 && ok) ok = Fail(errno);
  fd_ = -1;
  if (ok && ActiveWriteFaults().renameFails) ok = Fail(EPERM);
  // rename replaces an existing target in one step, so at no moment is the target missing or half
  // written.
  if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) ok = Fail(errno);
  if (!ok && !temp_.empty()) ::unlink(temp_.c_str());
  // Clearing the name also keeps the later Abandon from unlinking a file that has already been
  // renamed.
  ForgetTemporaryName();
  t_lastWriteError = ok ? 0 : error_;
  return ok;
}

void AtomicFileWriter::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    // Closing is enough for an unnamed file, which the system then frees; only a named one has to
    // be unlinked below.
    fd_ = -1;
  }
  buffered_ = 0;
  if (temp_.empty()) return;
  TInterruptsHeld held;
  ::unlink(temp_.c_str());
  ForgetTemporaryName();
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  AtomicFileWriter w;
  // The first failing step ends the chain, and the writer's destructor then removes what is left,
  // so the target changes only on success.
  return w.Open(path) && w.Write(bytes) && w.Commit();
}

bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
  AtomicFileWriter w;
  if (!w.Open(path)) return false;
  for (const auto& l : lines)
    if (!w.WriteLine(l)) return false;
  return w.Commit();
}

}  // namespace pelorin
