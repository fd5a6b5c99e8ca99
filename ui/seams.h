// What the windows ask of a person, behind seams a test answers: message boxes (the core's message
// sink) and file dialogs.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "support/message_sink.h"

class QWidget;

namespace pelorin {

// File dialogs. Titles are translated; filters are written "Name|*.ext|..." (QtFileFilter turns
// them into Qt's form). An empty result means the user cancelled.
class IFileDialogs {
 public:
  virtual ~IFileDialogs() = default;
  virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                               const QString& defaultSuffix) = 0;
  // The dialog itself asks before a name of an existing file is accepted.
  virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                               const QString& defaultSuffix) = 0;
  // One of `items` (the layers of a file), by its position; -1 when the user cancelled. The
  // platform's list dialog unless a seam answers.
  virtual int ChooseItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items);
};

// The platform's file dialogs.
class QtFileDialogs : public IFileDialogs {
 public:
  QString OpenFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                       const QString& defaultSuffix) override;
  QString SaveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                       const QString& defaultSuffix) override;
};

// "Text Files|*.txt|All Files|*.*" to Qt's "Text Files (*.txt);;All Files (*)".
QString QtFileFilter(const QString& pipeFilter);

// Message boxes over the active window: OK for messages, Yes/No for questions. A message of a kind
// shows its icon (information, warning, error) and its title after the program's name.
class QtMessageSink : public IMessageSink {
 public:
  void Show(const std::string& text) override;
  void ShowMessage(TMessageKind kind, const std::string& title, const std::string& text) override;
  bool Ask(const std::string& text) override;
};

// Holds back what is shown while it is installed (a catalogue reload's own messages, say) and
// passes questions on, so that the message of the action that caused them comes first.
class TDeferredMessages : public IMessageSink {
 public:
  explicit TDeferredMessages(IMessageSink& target) : target_(target) {}
  void Show(const std::string& text) override { held_.push_back({false, TMessageKind::Information, {}, text}); }
  void ShowMessage(TMessageKind kind, const std::string& title, const std::string& text) override {
    held_.push_back({true, kind, title, text});
  }
  bool Ask(const std::string& text) override { return target_.Ask(text); }
  // Shows what was held, in order, on the target.
  void Release();

 private:
  struct THeld {
    bool withKind;
    TMessageKind kind;
    std::string title, text;
  };
  IMessageSink& target_;
  std::vector<THeld> held_;
};

}  // namespace pelorin
