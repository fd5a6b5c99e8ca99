// Numbers as the windows show them: the user's decimal separator, taken from the desktop's locale.
#pragma once

#include <QString>
#include <string>

class QLocale;

namespace pelorin {

// Decimal and grouping separators of the locale into the core's number format (FormatNumber).
void ApplyDesktopNumberFormat(const QLocale& locale);
// A number text written with a point, shown with the user's decimal separator.
QString WindowNumberText(const std::string& pointText);
// A value in at most 15 significant digits, without trailing zeros, with the user's separator.
QString WindowNumber(long double value);

}  // namespace pelorin
