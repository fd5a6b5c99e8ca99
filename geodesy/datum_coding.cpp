// Datum coding: each byte of the plain text becomes a filler character and two uppercase
// hexadecimal digits; decoding discards the first character of every triple. There is no key.
// Characters left over after the last whole triple are kept literally, even when one of them is
// '%'. A code is decoded by characters, not bytes: catalogue text is UTF-8 in memory, and a coded
// line may carry fillers from 128 to 254 (written by another tool, or read from a Windows-1251
// copy, or re-saved as UTF-8 by an editor), each one character of two or three bytes.
#include "geodesy/datum_coding.h"

#include <random>
#include <string_view>

#include "support/text_file.h"

namespace pelorin {
namespace {
// Fillers are printable ASCII ('!' .. '~'): one byte in every encoding the file may be saved in,
// so a coded line keeps its length whatever editor touches it. Decoding ignores them anyway.
char RandomFiller() {
  static std::minstd_rand generator{std::random_device{}()};
  std::uniform_int_distribution<int> pick('!', '~');
  return static_cast<char>(pick(generator));
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Read from the last character to the first; an invalid character adds nothing and keeps the weight.
unsigned ReadHex(const std::string& digits) {
  unsigned value = 0, weight = 1;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    int d = HexDigitValue(*it);
    if (d < 0) continue;
    value += static_cast<unsigned>(d) * weight;
    weight *= 16;
  }
  return value;
}

// The characters of UTF-8 text; a byte that starts no valid sequence is a character of its own.
std::vector<std::string_view> Utf8Characters(std::string_view text) {
  std::vector<std::string_view> chars;
  chars.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80                   ? 1
               : (c >= 0xC2 && c <= 0xDF) ? 2
               : (c >= 0xE0 && c <= 0xEF) ? 3
               : (c >= 0xF0 && c <= 0xF4) ? 4
                                          : 1;
    if (i + n > text.size()) n = 1;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 1;
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}
}  // namespace

std::string EncodeDatumText(const std::string& plain) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string code;
  code.reserve(plain.size() * 3);
  for (unsigned char b : plain) {
    code += RandomFiller();
    code += kHex[b >> 4];
    code += kHex[b & 0x0F];
  }
  return code;
}

std::string DecodeDatumText(const std::string& code) {
  // The first character of every triple is a filler, whatever it is; the two after it are the
  // byte (a character outside ASCII is no digit and adds nothing). One or two characters left
  // over at the end stay as they are (also a '%', which a marker-based scan would take for a
  // triple), in Windows-1251 like the rest of the plain text.
  const std::vector<std::string_view> chars = Utf8Characters(code);
  const size_t triples = chars.size() / 3;
  std::string plain;
  plain.reserve(triples + 2);
  for (size_t k = 0; k < triples; ++k) {
    const std::string digits = std::string(chars[3 * k + 1]) + std::string(chars[3 * k + 2]);
    plain += static_cast<char>(ReadHex(digits) & 0xFF);
  }
  for (size_t k = 3 * triples; k < chars.size(); ++k)
    plain += chars[k].size() == 1 ? std::string(chars[k]) : Utf8ToCp1251(chars[k]);
  return plain;
}

std::vector<std::string> DecodeDatumLines(const std::string& code) {
  std::vector<std::string> lines;
  if (code.empty()) return lines;
  std::string text = Cp1251ToUtf8(DecodeDatumText(code));
  std::string current;
  bool any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      any = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) lines.push_back(current);
  return lines;
}

}  // namespace pelorin
