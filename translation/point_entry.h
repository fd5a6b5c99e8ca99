// A point typed or pasted into a window: the typed-input line for the translator, the spreading of a
// pasted text over the coordinate boxes, and the result texts of the boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// The seven coordinate boxes of one side in reading order. Outside degrees-minutes-seconds only
// latS and longS (the wide value boxes) and alt are in use.
struct TPointBoxes {
  std::string latD, latM, latS, longD, longM, longS, alt;
};

// "1", tab, coordinates separated by tabs; a DMS source joins degrees, minutes and seconds with
// blanks. Each box is taken without surrounding blanks.
std::string TypedInputLine(bool dms, const TPointBoxes& boxes);

// The number-like tokens of a pasted text, at most maxTokens: "+", "-", ".", digits, "E", "e" and,
// when the text holds no ".", the comma (a decimal comma) make up numbers; every other character
// ends a token; empty tokens are dropped.
std::vector<std::string> SplitNumberTokens(const std::string& text, size_t maxTokens);

// Tokens 1..7 to the DMS boxes, or 1..3 to the value and height boxes; boxes without a token keep
// their text.
void SpreadTokens(const std::vector<std::string>& tokens, bool dms, TPointBoxes& boxes);

// A result line without its point name and the separators after it: characters are dropped up to
// the first tab, blank or ";", then up to the first character of a number.
std::string StripPointName(const std::string& line);

// The value written with `decimals` decimals and read back; 1e-10 is added first when at most 7
// decimals are asked, so that a value just below a rounding edge (x.xxxx4999999) rounds up as its
// printed form suggests.
long double RoundDecimals(long double value, int decimals);

// The leading integer of a zone box's text (optional sign, then digits); 0 when there is none,
// clamped to the int32 range.
int32_t LeadingInteger(const std::string& text);

}  // namespace pelorin
