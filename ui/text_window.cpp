/*
 * Wraps a plain text box, a note label and two buttons in a modal dialog. A caller constructs the
 * window, fills it with SetLines or SetLinesAroundGap, sets the note, the read-only state and the
 * place as needed, then calls Execute and reads Modified and Lines. Both filling methods end by
 * clearing the document's modified flag, so Modified reports what changed afterwards. Key presses
 * in the text box pass through eventFilter before the box sees them.
 */
#include "ui/text_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/form_translation.h"
#include "ui/screen_fit.h"

namespace pelorin {
namespace {
// Set by the constructor and not by Execute, so Current() returns a window that is built but not
// yet shown.
TFormMemo* g_current = nullptr;
}

TFormMemo::TFormMemo(QWidget* parent) : QDialog(parent) {
  setObjectName("FormMemo");
  setWindowTitle("Text~Текст");
  auto* layout = new QVBoxLayout(this);
  labNote = new QLabel(this);
  labNote->setObjectName("labNote");
  labNote->setWordWrap(true);
  // Without this QLabel would guess the format, and a note holding something like "<b>" could be
  // shown as markup.
  labNote->setTextFormat(Qt::PlainText);
  labNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
  labNote->hide();
  layout->addWidget(labNote);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab types a tab character into the text instead of moving on to the buttons.
  Memo->setTabChangesFocus(false);
  Memo->installEventFilter(this);
  layout->addWidget(Memo, 1);
  auto* panel = new QHBoxLayout;
  panel->addStretch(1);
  bibOK = new QPushButton("&OK", this);
  bibOK->setObjectName("bibOK");
  bibOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  bibCancel = new QPushButton("&Cancel~Отмена", this);
  bibCancel->setObjectName("bibCancel");
  bibCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  panel->addWidget(bibOK);
  panel->addWidget(bibCancel);
  layout->addLayout(panel);
  connect(bibOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bibCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(456, 352);
  // Runs once the child controls exist. The accessible name is read from the title after it, and a
  // later caption from Execute does not change that name.
  TranslateForm(this);
  Memo->setAccessibleName(windowTitle());
  FitOnScreenWhenShown(this);
  g_current = this;
}

TFormMemo::~TFormMemo() {
  // A window built later may have taken over the pointer, and destroying the older one must not
  // clear it.
  if (g_current == this) g_current = nullptr;
}

TFormMemo* TFormMemo::Current() { return g_current; }

// Cancel follows the read-only state at this moment, so SetReadOnly has to come before. Escape or
// closing the window counts as a rejection and returns false.
bool TFormMemo::Execute(const QString& title) {
  setWindowTitle(title);
  bibCancel->setEnabled(!Memo->isReadOnly());
  Memo->setFocus();
  return exec() == QDialog::Accepted;
}

void TFormMemo::SetLines(const QStringList& lines) {
  Memo->setPlainText(lines.join('\n'));
  Memo->document()->setModified(false);
}

// Read block by block: the text box's plain text would turn no-break spaces into spaces and drop
// a blank last line.
QStringList TFormMemo::Lines() const {
  QStringList lines;
  const QTextDocument* document = Memo->document();
  // An empty document still has one block, which the loop would return as one blank line.
  if (document->isEmpty()) return lines;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) lines << block.text();
  return lines;
}

void TFormMemo::SetLinesAroundGap(const QStringList& first, const QString& gap, const QStringList& last) {
  SetLines(first + QStringList{gap} + last);
  // Blocks are numbered from 0, so with 3 lines in front the gap line is block 3.
  QTextCursor cursor(Memo->document()->findBlockByNumber(static_cast<int>(first.size())));
  QTextBlockFormat shaded;
  shaded.setBackground(palette().window().color().darker(110));
  cursor.setBlockFormat(shaded);
  QTextCharFormat italic;
  italic.setFontItalic(true);
  // Selects the gap line alone, so that the italics do not reach the lines around it.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.mergeCharFormat(italic);
  // The formatting above counts as a change to the document, so the flag is cleared a second time.
  Memo->document()->setModified(false);
}

void TFormMemo::SetNote(const QString& note) {
  labNote->setText(note);
  labNote->setVisible(!note.isEmpty());
}

bool TFormMemo::Modified() const { return Memo->document()->isModified(); }

void TFormMemo::SetReadOnly(bool readOnly) { Memo->setReadOnly(readOnly); }

// Without an opener the screen at the point (0, 0) is used and the window is centred on it,
// whatever `horizontally` says.
void TFormMemo::PlaceCentred(int width, int height, bool horizontally) {
  // The screen of the window that opened it; no larger than that screen leaves room for.
  const QWidget* opener = parentWidget() ? parentWidget()->window() : nullptr;
  const QRect area = AvailableAreaAt(opener ? opener->geometry().center() : QPoint());
  if (area.isEmpty()) {
    resize(width, height);
    return;
  }
  const QMargins frame = FrameAllowance(this);
  const QSize size = ClientSizeWithin(QSize(width, height), area, frame);
  // In an area 1000 high starting at 0, a client height of 600 gives a top of 200. A height of 960
  // would give 20, which a title bar of 30 raises to 30.
  const int top = std::max(area.top() + frame.top(), area.top() + (area.height() - size.height()) / 2);
  // Not centred on the screen: centred over the window that opened it.
  const int centre = !horizontally && opener ? opener->geometry().center().x() : area.left() + area.width() / 2;
  setGeometry(QRect(std::max(area.left() + frame.left(), centre - size.width() / 2), top, size.width(), size.height()));
  FitWindowInto(this, area);
}

bool TFormMemo::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+Enter confirms like OK. Shift+Enter starts a new line as Enter does (the text box would put
  // a line separator inside the line, which no file reader takes for a line end).
  if (watched == Memo && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (key->modifiers() & Qt::ControlModifier)) {
      bibOK->click();
      return true;
    }
    // insertBlock edits the document directly and would get past the box's read-only state, hence
    // the check. Ctrl+Shift+Enter never arrives here, because the Ctrl test comes first.
    if (enter && (key->modifiers() & Qt::ShiftModifier) && !Memo->isReadOnly()) {
      QTextCursor cursor = Memo->textCursor();
      cursor.insertBlock();
      // textCursor() gave a copy, so the caret moves only when the cursor is set back.
      Memo->setTextCursor(cursor);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pelorin
