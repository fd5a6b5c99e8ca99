/*
 * Passes reports, warnings, errors and questions to one process-wide sink, after picking each
 * text's variant for the current interface language. Callers use the free functions, which
 * translate and forward to the sink installed at that moment, or to the standard error one when
 * there is none. The installed sink is not owned, so it must stay alive until it is replaced.
 */
#include "support/message_sink.h"

#include <cstdio>

#include "support/languages.h"

namespace pelorin {
namespace {
StderrMessageSink& DefaultSink() {
  static StderrMessageSink sink(false);
  return sink;
}
IMessageSink* g_sink = nullptr;
}  // namespace

void StderrMessageSink::Show(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

bool StderrMessageSink::Ask(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  return defaultAnswer_;
}

void SetMessageSink(IMessageSink* sink) { g_sink = sink; }
IMessageSink& CurrentMessageSink() { return g_sink ? *g_sink : DefaultSink(); }

void Show(const std::string& multiLanguageText) { CurrentMessageSink().Show(TranslateText(multiLanguageText)); }
bool Ask(const std::string& multiLanguageText) { return CurrentMessageSink().Ask(TranslateText(multiLanguageText)); }
void ShowWarning(const std::string& multiLanguageTitle, const std::string& multiLanguageText) {
  CurrentMessageSink().ShowMessage(TMessageKind::Warning, TranslateText(multiLanguageTitle),
                                   TranslateText(multiLanguageText));
}
void ShowError(const std::string& multiLanguageTitle, const std::string& multiLanguageText) {
  CurrentMessageSink().ShowMessage(TMessageKind::Error, TranslateText(multiLanguageTitle),
                                   TranslateText(multiLanguageText));
}

// Remembers the sink in force before replacing it, so nested scopes must end in the reverse order
// of their creation.
ScopedMessageSink::ScopedMessageSink(IMessageSink* sink) : previous_(g_sink) { g_sink = sink; }
ScopedMessageSink::~ScopedMessageSink() { g_sink = previous_; }

}  // namespace pelorin
