/*
 * Puts the program's questions and messages to the user through modal Qt dialogs. Both file
 * choosers run through one helper and differ only in accept mode, after the filter text has been
 * rewritten into Qt's form. Messages open over the active window and hold the caller until they
 * are closed. The deferring sink queues messages instead and replays them on its target when
 * released.
 */
#include "ui/seams.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "ui/ui_text.h"

namespace pelorin {
namespace {
// An open dialog takes only an existing file, a save dialog also a name that does not exist yet.
// Cancelling gives an empty string.
QString RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title, const QString& start,
                      const QString& filter, const QString& defaultSuffix) {
  QFileDialog dialog(parent, title, start, QtFileFilter(filter));
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultSuffix);
  // The start path is used twice: the constructor opens the dialog there, and this line preselects
  // the file it names.
  if (!start.isEmpty()) dialog.selectFile(start);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}
}  // namespace

// An empty list answers -1 at once, without a dialog, just as a cancel does.
int IFileDialogs::ChooseItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items) {
  if (items.isEmpty()) return -1;
  QInputDialog dialog(parent);
  dialog.setObjectName("ItemChoice");
  dialog.setWindowTitle(title);
  dialog.setLabelText(label);
  dialog.setComboBoxItems(items);
  dialog.setComboBoxEditable(false);
  dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
  dialog.setCancelButtonText(Tr("&Cancel~Отмена"));
  if (dialog.exec() != QDialog::Accepted) return -1;
  // The dialog returns the chosen text, so its position is looked up; among equal texts the first
  // one's position is returned.
  return static_cast<int>(items.indexOf(dialog.textValue()));
}

// Parts are taken in pairs of name and pattern: "A|*.a;*.b|B" gives "A (*.a *.b)", and the
// unpaired B is dropped.
QString QtFileFilter(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(';', ' ');
    if (pattern == "*.*") pattern = "*";
    filters << parts[i] + " (" + pattern + ")";
  }
  return filters.join(";;");
}

QString QtFileDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                                    const QString& defaultSuffix) {
  return RunFileDialog(parent, QFileDialog::AcceptOpen, title, start, filter, defaultSuffix);
}

QString QtFileDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                                    const QString& defaultSuffix) {
  return RunFileDialog(parent, QFileDialog::AcceptSave, title, start, filter, defaultSuffix);
}

void QtMessageSink::Show(const std::string& text) {
  QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), Q(text));
}

void QtMessageSink::ShowMessage(TMessageKind kind, const std::string& title, const std::string& text) {
  QWidget* parent = QApplication::activeWindow();
  const QString caption = title.empty() ? QApplication::applicationDisplayName()
                                        : QApplication::applicationDisplayName() + " - " + Q(title);
  switch (kind) {
    case TMessageKind::Error: QMessageBox::critical(parent, caption, Q(text)); break;
    case TMessageKind::Warning: QMessageBox::warning(parent, caption, Q(text)); break;
    case TMessageKind::Information: QMessageBox::information(parent, caption, Q(text)); break;
  }
}

// Yes and No in the interface language (Qt's own buttons are English without its translations);
// No is the default and Escape's answer.
bool QtMessageSink::Ask(const std::string& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), Q(text),
                  QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  box.button(QMessageBox::Yes)->setText(Tr("&Yes~&Да~~&Так"));
  box.button(QMessageBox::No)->setText(Tr("&No~&Нет~~&Ні"));
  return box.exec() == QMessageBox::Yes;
}

// Messages still held when the object is destroyed are dropped, so this must be called first.
// Nothing may be added to the list while the loop runs, since growing the vector would invalidate
// the iteration.
void TDeferredMessages::Release() {
  for (const THeld& held : held_) {
    if (held.withKind) target_.ShowMessage(held.kind, held.title, held.text);
    else target_.Show(held.text);
  }
  // Emptied so that a second call does not show the same messages again.
  held_.clear();
}

}  // namespace pelorin
