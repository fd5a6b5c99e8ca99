// Number and separated-piece readers shared by every layer ("C" rules: the point is the decimal
// separator, whatever the user's format).
#include "support/text_numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace pelorin {
namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value is gathered in the pass that checks the text against the number grammar. Up to 19
// significant digits and a decimal exponent within 27 are computed as one correctly rounded
// division or product of two exact values, which is what strtold gives, only much faster (point
// files hold millions of them); anything else goes to strtold.
struct TDecimalDigits {
  uint64_t mantissa = 0;
  int significant = 0;     // digits from the first one that is not 0
  int fractionDigits = 0;  // digits after the point
  bool exact = true;       // false beyond 19 significant digits
};

void AddDigit(TDecimalDigits& d, char c, bool fraction) {
  if (fraction) ++d.fractionDigits;
  if (!d.exact) return;
  d.mantissa = d.mantissa * 10 + static_cast<uint64_t>(c - '0');
  if (d.mantissa != 0 && ++d.significant > 19) d.exact = false;
}

long double DecimalValue(const TDecimalDigits& digits, int exponent, bool negative, std::string_view text) {
  if (!digits.exact || exponent > 27 || exponent < -27) return std::strtold(std::string(text).c_str(), nullptr);
  static const long double kPowers[28] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                          1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                          1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
  long double v = static_cast<long double>(digits.mantissa);
  v = exponent < 0 ? v / kPowers[-exponent] : v * kPowers[exponent];
  return negative ? -v : v;
}

// One pass of the number grammar; returns the 1-based position of the first bad character (of the
// number's first character when its value lies beyond the range of a double), or 0.
int ScanNumber(std::string_view s, long double& value) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  const size_t start = i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  TDecimalDigits digits;
  size_t digitCount = 0;
  for (; i < n && IsDigit(s[i]); ++i, ++digitCount) AddDigit(digits, s[i], false);
  if (i < n && s[i] == '.')
    for (++i; i < n && IsDigit(s[i]); ++i, ++digitCount) AddDigit(digits, s[i], true);
  value = 0;
  if (digitCount == 0) return static_cast<int>(i < n ? i + 1 : n + 1);
  int exponent = -digits.fractionDigits;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    const bool negativeExponent = i < n && s[i] == '-';
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    int e = 0;
    for (; i < n && IsDigit(s[i]); ++i, ++expDigits)
      if (e <= 1000) e = e * 10 + (s[i] - '0');
    if (expDigits == 0) return static_cast<int>(i < n ? i + 1 : n + 1);
    if (e > 1000) digits.exact = false;
    else exponent += negativeExponent ? -e : e;
  }
  if (i < n) return static_cast<int>(i + 1);
  value = DecimalValue(digits, exponent, negative, s.substr(start));
  // Beyond the range of the 64-bit reals that files and records hold: no number to work with.
  if (!(std::fabs(value) <= std::numeric_limits<double>::max())) {
    value = 0;
    return static_cast<int>(start + 1);
  }
  return 0;
}
}  // namespace

long double ParseNumber(std::string_view text, int& errorPos) {
  long double value = 0;
  errorPos = ScanNumber(text, value);
  const size_t size = text.size();
  if (errorPos == 0 || errorPos > static_cast<int>(size)) return value;
  const size_t bad = static_cast<size_t>(errorPos - 1);
  // One blank or tab after the number ends it.
  if (bad + 1 == size && bad > 0 && (text[bad] == ' ' || text[bad] == '\t')) {
    errorPos = ScanNumber(text.substr(0, bad), value);
    if (errorPos != 0) errorPos = static_cast<int>(size);
    return value;
  }
  // A decimal comma: one comma between two digits, read as the point. Any other character is no
  // part of a number, so the text is none.
  if (text[bad] != ',' || bad == 0 || bad + 1 == size || !IsDigit(text[bad - 1]) || !IsDigit(text[bad + 1])) return 0;
  char local[64];
  std::string heap;
  char* copy = local;
  if (size > sizeof local) {
    heap.assign(text);
    copy = heap.data();
  } else {
    text.copy(local, size);
  }
  copy[bad] = '.';
  errorPos = ScanNumber(std::string_view(copy, size), value);
  return value;
}

bool TryParseNumber(const std::string& text, long double& value) {
  int err = 0;
  value = ParseNumber(text, err);
  return err == 0;
}

bool TryParseInteger(const std::string& text, int64_t& value) {
  size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= n) return false;
  int64_t v = 0;
  for (; i < n; ++i) {
    if (!IsDigit(text[i])) return false;
    if (v > (INT64_MAX - 9) / 10) return false;
    v = v * 10 + (text[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

int SplitTextPieces(const std::string& text, const TCharSet& separators, int max, std::vector<std::string>& pieces) {
  pieces.clear();
  std::string current;
  for (char c : text) {
    if (separators.Contains(static_cast<unsigned char>(c))) {
      if (!current.empty() && static_cast<int>(pieces.size()) <= max) pieces.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (static_cast<int>(pieces.size()) <= max) pieces.push_back(current);
  return static_cast<int>(pieces.size());
}

int SplitNumbersText(const std::string& text, const TCharSet& separators, int max, std::vector<long double>& numbers) {
  std::vector<std::string> pieces;
  SplitTextPieces(text, separators, max, pieces);
  numbers.clear();
  for (const auto& p : pieces) {
    int err = 0;
    numbers.push_back(ParseNumber(p, err));
  }
  return static_cast<int>(numbers.size());
}

}  // namespace pelorin
