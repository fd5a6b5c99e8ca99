// The process-wide message sink: the core reports and asks through it and never blocks on a
// person itself. The desktop sets message boxes, the CLI standard error, tests a recorder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pelorin {

class IMessageSink {
 public:
  virtual ~IMessageSink() = default;
  // A message with one OK button. The text is already translated.
  virtual void Show(const std::string& text) = 0;
  // A Yes/No question; true means Yes.
  virtual bool Ask(const std::string& text) = 0;
};

// Shows and asks through the installed sink (text passes through TranslateText first).
void Show(const std::string& multiLanguageText);
bool Ask(const std::string& multiLanguageText);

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
class RecordingMessageSink : public IMessageSink {
 public:
  void Show(const std::string& text) override { shown.push_back(text); }
  bool Ask(const std::string& text) override {
    asked.push_back(text);
    if (answers.empty()) return defaultAnswer;
    bool a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::vector<std::string> shown, asked;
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
