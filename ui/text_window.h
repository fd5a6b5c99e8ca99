// TFormMemo, the one modal text window: views and edits a file, the typed common points, a
// catalogue section or a report.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pelorin {

class TFormMemo : public QDialog {
  Q_OBJECT
 public:
  explicit TFormMemo(QWidget* parent = nullptr);
  ~TFormMemo() override;

  // Caption Title; Cancel enabled exactly when the text is editable; shown modally; true after OK.
  bool Execute(const QString& title = {});

  // The lines, one a line of the text box; Lines gives back exactly what SetLines was given (no-break
  // spaces and blank last lines included; nothing for an empty box).
  void SetLines(const QStringList& lines);
  QStringList Lines() const;
  // The first and the last lines of a file with a marked line between them that says what is left
  // out (shaded, so that it is not taken for a line of the file).
  void SetLinesAroundGap(const QStringList& first, const QString& gap, const QStringList& last);
  // A note above the text (labNote), hidden while empty.
  void SetNote(const QString& note);
  bool Modified() const;
  void SetReadOnly(bool readOnly);
  // Client size, placed centred on the screen vertically, and horizontally on the screen when asked,
  // else over the window that opened it; never above or left of the screen's top-left corner.
  void PlaceCentred(int width, int height, bool horizontally);

  // The text window being shown, if any (there is never more than one).
  static TFormMemo* Current();

  QLabel* labNote = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QPushButton* bibOK = nullptr;
  QPushButton* bibCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace pelorin
