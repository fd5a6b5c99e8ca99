// The user's number format for windows and messages (decimal and thousands separators, digit
// grouping) and the decimal-separator guard around every INI-style file access. Numbers in files
// never go through it: they always use a point (support/number_format.h).
#pragma once

#include <string>

namespace pelorin {

struct TNumberFormat {
  char decimalSeparator = '.';
  char thousandSeparator = ',';
  bool grouped = true;  // false when the locale's grouping text begins with "0"
};
TNumberFormat& UserNumberFormat();
// Grouping text of a locale ("3;0" by default): plain when it begins with "0".
void SetDigitGrouping(const std::string& groupingText);

// The value with `digits` decimals and at most 15 significant digits, in the user's format.
std::string FormatNumber(long double value, int digits);

// The decimal-separator guard around every INI-style file access.
void SetDecimalSeparator(char ch);
void RestoreDecimalSeparator();
char CurrentDecimalSeparator();
bool DecimalSeparatorGuardSet();

// Sets the separator for a scope and restores it on every path out.
class DecimalSeparatorScope {
 public:
  explicit DecimalSeparatorScope(char ch) { SetDecimalSeparator(ch); }
  ~DecimalSeparatorScope() { RestoreDecimalSeparator(); }
  DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
  DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;
};

}  // namespace pelorin
