/*
 * Turns numbers into text for the user from one format object shared by the whole process, and
 * lets a caller swap its decimal separator for a while. FormatNumber first makes plain text with a
 * point, then rebuilds it with the grouping and separator in force at that moment, so a separator
 * set by the guard shows in everything formatted until it is restored.
 */
#include "support/user_number_format.h"

#include <algorithm>
#include <cmath>

#include "support/number_format.h"

namespace pelorin {
namespace {
bool g_guardSet = false;
char g_savedSeparator = '.';
}  // namespace

TNumberFormat& UserNumberFormat() {
  static TNumberFormat format;
  return format;
}

void SetDigitGrouping(const std::string& groupingText) {
  // Only the first character counts: "3;0" groups and "0;0" does not, while the group size stays
  // three in FormatNumber. The default for empty text also keeps g[0] a real character.
  std::string g = groupingText.empty() ? "3;0" : groupingText;
  UserNumberFormat().grouped = g[0] != '0';
}

std::string FormatNumber(long double value, int digits) {
  if (!std::isfinite(value)) return FormatSignificant(value, 15);
  // At most 15 significant digits: fewer decimals for large magnitudes.
  int intDigits = std::fabs(value) >= 1 ? static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1 : 1;
  // With 12345.678 and 12 digits, intDigits is 5 and 10 decimals remain; at 1e16 the difference is
  // -2, which the outer max turns into 0.
  int decimals = std::max(0, std::min(digits, 15 - intDigits));
  std::string text = FormatFixed(value, decimals);
  const TNumberFormat& f = UserNumberFormat();
  size_t point = text.find('.');
  std::string intPart = text.substr(0, point), frac = point == std::string::npos ? "" : text.substr(point + 1);
  const bool negative = !intPart.empty() && intPart[0] == '-';
  // The sign must go before grouping, or "-123" would count as four characters and become "-,123".
  if (negative) intPart.erase(0, 1);
  if (f.grouped)
    for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3)
      intPart.insert(static_cast<size_t>(i), 1, f.thousandSeparator);
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "-" assigned to a string here
  // when built with the sanitizers.
  std::string out;
  if (negative) out.push_back('-');
  out.append(intPart);
  if (!frac.empty()) {
    out.push_back(CurrentDecimalSeparator());
    out.append(frac);
  }
  return out;
}

void SetDecimalSeparator(char ch) {
  // Only the first of several sets saves the separator, so a nested set cannot overwrite the
  // user's own one with a temporary one.
  if (!g_guardSet) g_savedSeparator = UserNumberFormat().decimalSeparator;
  UserNumberFormat().decimalSeparator = ch;
  g_guardSet = true;
}

void RestoreDecimalSeparator() {
  UserNumberFormat().decimalSeparator = g_savedSeparator;
  g_guardSet = false;
}

char CurrentDecimalSeparator() { return UserNumberFormat().decimalSeparator; }
bool DecimalSeparatorGuardSet() { return g_guardSet; }

}  // namespace pelorin
