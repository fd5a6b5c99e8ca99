// Small text helpers shared by every layer (ASCII case rules; texts are UTF-8).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// Trims characters up to and including the blank (control characters too), as the classic Trim.
std::string Trim(std::string_view s);
// Trim into an existing string (keeps its storage; for per-line loops).
void TrimInto(std::string_view s, std::string& out);
// The trimmed part of s, without a copy.
std::string_view TrimmedView(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
// Field n (1-based) of a text split by one character; a field past the last one is empty.
std::string Field(std::string_view s, char separator, int n);
// All pieces between separators (an empty text gives one empty piece).
std::vector<std::string> SplitAll(std::string_view s, char separator);
// The first maxChars characters of a UTF-8 text, never splitting a character; the one cut for
// every text that has a length limit in characters (point lines, grid text lines).
std::string CutToCharacters(std::string_view s, size_t maxChars);
// The same into `out`, whose storage is reused (a file run cuts every line).
void CutToCharactersInto(std::string_view s, size_t maxChars, std::string& out);
void CutToCharactersInPlace(std::string& s, size_t maxChars);
// The bytes of s's first maxChars UTF-8 characters.
size_t CharacterCutLength(std::string_view s, size_t maxChars);

}  // namespace pelorin
