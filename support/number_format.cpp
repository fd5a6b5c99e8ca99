#include "support/number_format.h"

#include <array>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pelorin {

// glibc's printf takes the decimal point from LC_NUMERIC; the program never calls setlocale for
// it, so the "C" point is in force. Keep it that way: every number text of a file comes from here.
std::string FormatLongDouble(const char* format, long double value) {
  char buf[128];
  int n = std::snprintf(buf, sizeof buf, format, value);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, value);
  big.resize(static_cast<size_t>(n));
  return big;
}

namespace {
constexpr size_t kFixedBuffer = kFixedWidthRoom;

// The last one or two digits of n, written before p; n loses them.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

char* PutTwoDigits(char* p, uint64_t& n) {
  const size_t pair = static_cast<size_t>(n % 100) * 2;
  n /= 100;
  p -= 2;
  p[0] = kDigitPairs[pair];
  p[1] = kDigitPairs[pair + 1];
  return p;
}

char* PutDigit(char* p, uint64_t& n) {
  *--p = static_cast<char>('0' + n % 10);
  n /= 10;
  return p;
}

// Fixed-point text through integer arithmetic, written to end at `end`: the value times
// 10^decimals rounded to the nearest integer (ties away from zero). printf's exact binary-to-decimal
// expansion is many times slower and differs only when the scaled value lands exactly on a tie
// after rounding to 64 bits. nullptr when the value needs printf.
char* FormatFixedFast(long double value, int decimals, char* end) {
  static const long double kPowers[19] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L, 1e9L,
                                          1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L};
  if (decimals < 0 || decimals > 18 || !std::isfinite(value)) return nullptr;
  const long double scaled = std::fabs(value) * kPowers[decimals];
  if (!(scaled < 9.0e18L)) return nullptr;
  uint64_t n = static_cast<uint64_t>(scaled + 0.5L);    // ties away from zero; truncation is cheap
  const bool negative = std::signbit(value) && n != 0;  // a value that rounds to zero has no minus
  char* p = end;
  int fraction = decimals;
  for (; fraction >= 2; fraction -= 2) p = PutTwoDigits(p, n);
  if (fraction == 1) p = PutDigit(p, n);
  if (decimals > 0) *--p = '.';
  while (n >= 100) p = PutTwoDigits(p, n);
  p = n >= 10 ? PutTwoDigits(p, n) : PutDigit(p, n);  // at least one digit before the point
  if (negative) *--p = '-';
  return p;
}

std::string FormatFixedSlow(long double value, int decimals) {
  char fmt[16];
  std::snprintf(fmt, sizeof fmt, "%%.%dLf", decimals);
  std::string text = FormatLongDouble(fmt, value);
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
  return text;
}
}  // namespace

size_t FixedWidthInto(char* out, long double value, int width, int decimals) {
  // The text is written to end at `end` in a buffer of blanks, and the field (blanks and text)
  // copied out as a whole block that a short field reads past its end into the slack: one fixed
  // copy instead of a blank fill and a copy of varying length (3 fields a result line).
  constexpr size_t kBlock = 32;
  char buffer[kFixedBuffer + kBlock];
  std::memset(buffer, ' ', sizeof buffer);
  char* const end = buffer + kFixedBuffer;
  const char* text = FormatFixedFast(value, decimals, end);
  if (!text) return 0;
  const size_t length = static_cast<size_t>(end - text);
  const size_t field = std::max(length, static_cast<size_t>(std::max(width, 0)));
  if (field > kFixedBuffer) return 0;
  if (field <= kBlock) std::memcpy(out, end - field, kBlock);
  else std::memcpy(out, end - field, field);
  return field;
}

void AppendFixedWidth(std::string& out, long double value, int width, int decimals) {
  char text[kFixedWidthRoom];
  const size_t length = FixedWidthInto(text, value, width, decimals);
  if (length > 0) {
    out.append(text, length);
    return;
  }
  const std::string slow = FormatFixedSlow(value, decimals);
  if (static_cast<int>(slow.size()) < width) out.append(static_cast<size_t>(width) - slow.size(), ' ');
  out += slow;
}

std::string FormatFixedWidth(long double value, int width, int decimals) {
  std::string text;
  AppendFixedWidth(text, value, width, decimals);
  return text;
}

// A value that rounds to zero prints without a minus ("-0.000" would read as a real negative).
std::string FormatFixed(long double value, int decimals) { return FormatFixedWidth(value, 0, decimals); }

std::string FormatSignificant(long double value, int digits) {
  char fmt[16];
  std::snprintf(fmt, sizeof fmt, "%%.%dLg", digits);
  return FormatLongDouble(fmt, value);
}

std::string FormatShortest(long double value) {
  for (int digits = 15; digits <= 21; ++digits) {
    std::string s = FormatSignificant(value, digits);
    if (std::strtold(s.c_str(), nullptr) == value) return s;
  }
  return FormatSignificant(value, 21);
}

}  // namespace pelorin
