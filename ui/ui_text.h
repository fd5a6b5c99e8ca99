// Texts between the core's UTF-8 strings and the windows' QString, and the multi-language selector.
#pragma once

#include <QString>
#include <string>

#include "geodesy/catalogue.h"
#include "support/languages.h"
#include "support/message_sink.h"

namespace pelorin {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& q) { return q.toStdString(); }
// The current language's variant of a multi-language text.
inline QString Tr(const std::string& multiLanguageText) { return Q(TranslateText(multiLanguageText)); }

// A message already put together from translated parts (file names may hold "~").
inline void ShowComposed(const QString& text) { CurrentMessageSink().Show(S(text)); }
inline bool AskComposed(const QString& text) { return CurrentMessageSink().Ask(S(text)); }

// Says why the catalogue refused the row ("Datum 3 [Name] is refused: …"); false for a usable row.
inline bool ShowIfDatumRefused(int row) {
  const std::string message = RefusedDatumMessage(row);
  if (message.empty()) return false;
  CurrentMessageSink().Show(message);
  return true;
}

}  // namespace pelorin
