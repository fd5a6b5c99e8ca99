/*
 * Joins the coding of a datum section to the user: one function supplies the yes/no question as a
 * callback to the overload declared with the catalogue editing, the other turns the returned
 * result into the text to show.
 */
#include "services/catalogue_coding.h"

#include "support/languages.h"
#include "support/message_sink.h"
#include "support/text_file.h"

namespace pelorin {

// The question is passed as a callable, so it is put when the three-argument overload calls it,
// not before.
TCodingResult CodeDatumSection(const std::string& path, const std::string& name) {
  return CodeDatumSection(path, name, [] { return Ask("Coding datum?~Выполнить кодирование?~~Виконати кодування?"); });
}

std::string CodingResultText(TCodingResult result, const std::string& path) {
  switch (result) {
    case TCodingResult::Coded: return TranslateText("Datum is coded~Датум закодирован~~Датум закодовано");
    case TCodingResult::Empty: return TranslateText("Datum is empty~Датум пустой~~Датум порожній");
    case TCodingResult::AlreadyCoded:
      return TranslateText("Datum is coded~Датум уже закодирован~~Датум вже закодовано");
    // Only this message carries the path, set between two separately translated halves, with the
    // write failure's suffix last.
    case TCodingResult::WriteFailed:
      return TranslateText("File ~Файл ~~Файл ") + path + TranslateText(" not written~ не записан~~ не записано") +
             WriteFailureSuffix();
    // Both leave the switch for the empty string, which tells the caller to show nothing.
    case TCodingResult::NotFound:
    case TCodingResult::Declined: break;
  }
  return {};
}

}  // namespace pelorin
