// The process-wide message sink: the core reports and asks through it and never blocks on a
// person itself. The desktop sets message boxes, the CLI standard error, tests a recorder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pelorin {

// What a message is: a report (the default), a warning (the run goes on, but something is missing
// or less sound than asked) or an error (what was asked was not done, or not for every point).
enum class TMessageKind { Information, Warning, Error };

class IMessageSink {
 public:
  virtual ~IMessageSink() = default;
  // A message with one OK button. The text is already translated.
  virtual void Show(const std::string& text) = 0;
  // A message of a kind with a title that says what it is about (both translated); a sink that
  // shows no kinds shows the text alone.
  virtual void ShowMessage(TMessageKind kind, const std::string& title, const std::string& text) {
    (void)kind;
    (void)title;
    Show(text);
  }
  // A Yes/No question; true means Yes.
  virtual bool Ask(const std::string& text) = 0;
};

// Shows and asks through the installed sink (text passes through TranslateText first).
void Show(const std::string& multiLanguageText);
bool Ask(const std::string& multiLanguageText);
// A warning or an error with its title; both texts pass through TranslateText.
void ShowWarning(const std::string& multiLanguageTitle, const std::string& multiLanguageText);
void ShowError(const std::string& multiLanguageTitle, const std::string& multiLanguageText);

// Installs a sink (not owned); nullptr restores the default, which writes to stderr and answers No.
void SetMessageSink(IMessageSink* sink);
IMessageSink& CurrentMessageSink();

// Writes to stderr; Ask answers with a fixed default after printing the question.
class StderrMessageSink : public IMessageSink {
 public:
  explicit StderrMessageSink(bool defaultAnswer = false) : defaultAnswer_(defaultAnswer) {}
  void Show(const std::string& text) override;
  bool Ask(const std::string& text) override;
  void SetDefaultAnswer(bool answer) { defaultAnswer_ = answer; }

 private:
  bool defaultAnswer_;
};

// Records every message; Ask takes scripted answers in order, then the default.
// A message of a kind is recorded in `shown` too, and its kind and title beside it in `kinds`
// (Information and an empty title for a plain Show).
class RecordingMessageSink : public IMessageSink {
 public:
  struct TShown {
    TMessageKind kind = TMessageKind::Information;
    std::string title, text;
  };
  void Show(const std::string& text) override {
    shown.push_back(text);
    kinds.push_back({TMessageKind::Information, {}, text});
  }
  void ShowMessage(TMessageKind kind, const std::string& title, const std::string& text) override {
    shown.push_back(text);
    kinds.push_back({kind, title, text});
  }
  bool Ask(const std::string& text) override {
    asked.push_back(text);
    if (answers.empty()) return defaultAnswer;
    bool a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::vector<std::string> shown, asked;
  std::vector<TShown> kinds;
  std::vector<bool> answers;
  bool defaultAnswer = false;
};

// Installs a sink for the lifetime of a scope and restores the previous one.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(IMessageSink* sink);
  ~ScopedMessageSink();
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  IMessageSink* previous_;
};

}  // namespace pelorin
