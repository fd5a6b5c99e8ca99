// Locale-independent number texts for files, reports and the command line (always a point).
#pragma once

#include <cstddef>
#include <string>

namespace pelorin {

// Fixed decimals: FormatFixed(1.5, 3) == "1.500"; a value that rounds to zero has no minus
// (FormatFixed(-0.0004, 3) == "0.000").
std::string FormatFixed(long double value, int decimals);
// Right-aligned in `width` characters (wider texts are kept whole): FormatFixedWidth(1.5, 6, 2) == "  1.50".
std::string FormatFixedWidth(long double value, int width, int decimals);
// The same appended to `out` (a file run formats millions).
void AppendFixedWidth(std::string& out, long double value, int width, int decimals);
// The text AppendFixedWidth appends, written to `out` (room for kFixedWidthRoom characters, which
// may all be written to); its length, or 0 when it takes printf or more room (for lines built in
// one buffer).
inline constexpr size_t kFixedWidthRoom = 48;
size_t FixedWidthInto(char* out, long double value, int width, int decimals);
// printf-style %.*Lg with the given significant digits.
std::string FormatSignificant(long double value, int digits);
// The shortest text that reads back to the same long double (up to 21 significant digits).
std::string FormatShortest(long double value);
// Any printf format with one long double argument, under the "C" rules.
std::string FormatLongDouble(const char* format, long double value);

}  // namespace pelorin
