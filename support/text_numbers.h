// Reading numbers and separated pieces from texts: the readers every layer shares, from the
// settings files up to the point texts.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// Separator set for text parsing (8-bit characters).
class TCharSet {
 public:
  TCharSet() = default;
  TCharSet(std::initializer_list<unsigned char> chars) {
    for (unsigned char c : chars) bits_.set(c);
  }
  void Add(unsigned char c) { bits_.set(c); }
  void Remove(unsigned char c) { bits_.reset(c); }
  bool Contains(unsigned char c) const { return bits_.test(c); }
  static TCharSet AllExcept(const std::string& kept) {
    TCharSet s;
    s.bits_.set();
    for (unsigned char c : kept) s.bits_.reset(c);
    return s;
  }

 private:
  std::bitset<256> bits_;
};

// Reads a decimal real (leading blanks, sign, digits, point, exponent; one blank or tab may follow).
// errorPos is 0 on success, else the 1-based position of the offending character, and the value 0.
// One comma between two digits is read as the decimal point ("12,5" is 12.5); no other character
// stands in for it. A magnitude beyond the largest double (1e400) is no number: the error is at
// the number's first character.
long double ParseNumber(std::string_view text, int& errorPos);
// Convenience: true when the text is a number by ParseNumber's rules.
bool TryParseNumber(const std::string& text, long double& value);
// Whole number in the manner of an integer Val: optional blanks and sign, then digits only.
bool TryParseInteger(const std::string& text, int64_t& value);

// Splits at separator characters and reads each piece with ParseNumber; at most max + 1 numbers
// are stored; returns the count. The trailing piece is always read (empty -> 0) and counted.
int SplitNumbersText(const std::string& text, const TCharSet& separators, int max, std::vector<long double>& numbers);
int SplitTextPieces(const std::string& text, const TCharSet& separators, int max, std::vector<std::string>& pieces);

}  // namespace pelorin
