/*
 * Works on the coordinate texts of a window's boxes. A typed point is joined into one
 * tab-separated input line; a pasted text goes through SplitNumberTokens, whose list has the form
 * SpreadTokens takes to fill the boxes. The functions keep no state between calls, and unusable
 * text gives an empty or default result rather than an error.
 */
#include "translation/point_entry.h"

#include "geodesy/records.h"
#include "support/number_format.h"
#include "support/strings.h"

namespace pelorin {

std::string TypedInputLine(bool dms, const TPointBoxes& b) {
  if (dms)
    return "1\t" + Trim(b.latD) + " " + Trim(b.latM) + " " + Trim(b.latS) + "\t" + Trim(b.longD) + " " +
           Trim(b.longM) + " " + Trim(b.longS) + "\t" + Trim(b.alt);
  return "1\t" + Trim(b.latS) + "\t" + Trim(b.longS) + "\t" + Trim(b.alt);
}

std::vector<std::string> SplitNumberTokens(const std::string& text, size_t maxTokens) {
  // One point anywhere turns commas into separators: "1.5,2.5" gives 1.5 and 2.5, while "1,5 2,5"
  // gives 1,5 and 2,5.
  const bool commaIsNumber = text.find('.') == std::string::npos;
  auto isNumberChar = [&](char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e' ||
           (c == ',' && commaIsNumber);
  };
  std::vector<std::string> tokens;
  std::string current;
  for (char c : text) {
    if (isNumberChar(c)) {
      current += c;
      continue;
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    current.clear();
    if (tokens.size() == maxTokens) return tokens;
  }
  if (!current.empty() && tokens.size() < maxTokens) tokens.push_back(std::move(current));
  return tokens;
}

void SpreadTokens(const std::vector<std::string>& tokens, bool dms, TPointBoxes& b) {
  std::string* dmsOrder[] = {&b.latD, &b.latM, &b.latS, &b.longD, &b.longM, &b.longS, &b.alt};
  std::string* valueOrder[] = {&b.latS, &b.longS, &b.alt};
  if (dms) {
    for (size_t i = 0; i < tokens.size() && i < 7; ++i) *dmsOrder[i] = tokens[i];
  } else {
    for (size_t i = 0; i < tokens.size() && i < 3; ++i) *valueOrder[i] = tokens[i];
  }
}

std::string StripPointName(const std::string& line) {
  const size_t separator = line.find_first_of("\t ;");
  if (separator == std::string::npos) return {};
  const size_t number = line.find_first_of("+-,.0123456789Ee", separator);
  return number == std::string::npos ? std::string{} : line.substr(number);
}

long double RoundDecimals(long double value, int decimals) {
  // At 7 decimals the addition is a thousandth of the last place; with more decimals it would come
  // near the digits asked for.
  if (decimals <= 7) value += 1e-10L;
  Extended rounded = 0;
  return TryParseNumber(FormatFixed(value, decimals), rounded) ? rounded : value;
}

int32_t LeadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so value cannot overflow int64 however long the text; "-2147483648"
    // also leaves here, with INT32_MIN as its exact value.
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace pelorin
