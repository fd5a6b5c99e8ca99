/*
 * Trims, compares, splits and shortens byte strings that may hold UTF-8. Case changes touch only
 * ASCII letters, so the bytes of other characters pass through unchanged and lengths stay the
 * same. The functions keep no state, and the shortening ones all take their cut position from
 * CharacterCutLength.
 */
#include "support/strings.h"

namespace pelorin {
namespace {
// Covers control characters as well as blanks. The unsigned cast keeps UTF-8 bytes from 0x80 up
// from comparing as negative and being trimmed.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }
char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && IsTrimmed(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && IsTrimmed(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

// The result refers to the caller's characters and must not outlive them.
std::string_view TrimmedView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return s.substr(b, e - b);
}

void TrimInto(std::string_view s, std::string& out) { out.assign(TrimmedView(s)); }

std::string UpperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperChar(c);
  return r;
}

std::string LowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = LowerChar(c);
  return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// Fields count from 1: field 2 of "a~b~c" is "b". A field past the end and an empty one both give
// an empty string.
std::string Field(std::string_view s, char separator, int n) {
  if (n < 1) return {};
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    size_t p = s.find(separator, start);
    if (p == std::string_view::npos) return {};
    start = p + 1;
  }
  size_t end = s.find(separator, start);
  return std::string(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// Empty pieces are kept: "a,,b" gives three, and an empty text gives one empty piece.
std::vector<std::string> SplitAll(std::string_view s, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t p = s.find(separator, start);
    if (p == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, p - start));
    start = p + 1;
  }
}

// Returns a byte length that never splits a UTF-8 character. For "aéb" (4 bytes) and a limit of 2,
// 'a' and the first byte of 'é' are counted, its second byte is skipped, and 'b' stops the loop at
// 3.
size_t CharacterCutLength(std::string_view s, size_t maxChars) {
  if (s.size() <= maxChars) return s.size();  // never more characters than bytes
  size_t characters = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsContinuationByte(s[i])) continue;
    if (characters == maxChars) return i;
    ++characters;
  }
  return s.size();
}

void CutToCharactersInto(std::string_view s, size_t maxChars, std::string& out) {
  out.assign(s.substr(0, CharacterCutLength(s, maxChars)));
}

// The cut length never exceeds the size, so resize only shortens.
void CutToCharactersInPlace(std::string& s, size_t maxChars) { s.resize(CharacterCutLength(s, maxChars)); }

std::string CutToCharacters(std::string_view s, size_t maxChars) {
  std::string out;
  CutToCharactersInto(s, maxChars, out);
  return out;
}

}  // namespace pelorin
