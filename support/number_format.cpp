#include "support/number_format.h"

#include <cstdio>
#include <cstdlib>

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

std::string FormatFixed(long double value, int decimals) {
  char fmt[16];
  std::snprintf(fmt, sizeof fmt, "%%.%dLf", decimals);
  return FormatLongDouble(fmt, value);
}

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
