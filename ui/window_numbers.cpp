#include "ui/window_numbers.h"

#include <QLocale>

#include "support/number_format.h"
#include "support/user_number_format.h"

namespace pelorin {
namespace {
// A separator the core can hold in one byte; the locale's own when it is plain ASCII.
char SingleByte(const QString& separator, char fallback) {
  return separator.size() == 1 && separator[0].unicode() < 0x80 ? static_cast<char>(separator[0].unicode()) : fallback;
}
}  // namespace

void ApplyDesktopNumberFormat(const QLocale& locale) {
  TNumberFormat& format = UserNumberFormat();
  format.decimalSeparator = SingleByte(locale.decimalPoint(), '.');
  // Non-ASCII group separators (the no-break spaces of many locales) become a plain blank.
  format.thousandSeparator = SingleByte(locale.groupSeparator(), ' ');
  if (format.thousandSeparator == format.decimalSeparator) format.thousandSeparator = ' ';
  format.grouped = !locale.groupSeparator().isEmpty() && !(locale.numberOptions() & QLocale::OmitGroupSeparator);
}

QString WindowNumberText(const std::string& pointText) {
  QString text = QString::fromStdString(pointText);
  text.replace('.', QChar(CurrentDecimalSeparator()));
  return text;
}

QString WindowNumber(long double value) {
  if (value == 0) value = 0;  // no "-0"
  return WindowNumberText(FormatSignificant(value, 15));
}

}  // namespace pelorin
