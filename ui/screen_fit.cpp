#include "ui/screen_fit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QObject>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

namespace pelorin {
namespace {

// Fits the window each time it is about to be shown (Qt sends the show event before the window
// appears, after a dialog has been placed over its parent).
class TShowFitter : public QObject {
 public:
  explicit TShowFitter(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show && window_->isWindow())
      FitWindowInto(window_, AvailableAreaAt(window_->geometry().center()));
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
};

}  // namespace

QMargins FrameAllowance(const QWidget* window) {
  const QRect frame = window->frameGeometry(), client = window->geometry();
  if (window->isVisible() && frame != client)
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
  // Not drawn yet: a title bar of two text lines and thin borders.
  const int line = QFontMetrics(window->font()).height();
  return QMargins(4, 2 * line, 4, 4);
}

QRect AvailableAreaAt(QPoint point) {
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().contains(point)) return screen->availableGeometry();
  const QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? primary->availableGeometry() : QRect();
}

QSize ClientSizeWithin(QSize wanted, const QRect& available, const QMargins& frame) {
  if (available.isEmpty()) return wanted;
  const QSize room(available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom());
  return wanted.boundedTo(room.expandedTo(QSize(1, 1)));
}

QPoint ClientPositionWithin(QPoint clientTopLeft, QSize clientSize, const QRect& available, const QMargins& frame) {
  if (available.isEmpty()) return clientTopLeft;
  const QRect framed(clientTopLeft - QPoint(frame.left(), frame.top()),
                     clientSize.grownBy(QMargins(frame.left(), frame.top(), frame.right(), frame.bottom())));
  // Right and bottom edges first, so that a window wider or taller than the area keeps its
  // left edge and title bar on the screen.
  int left = std::min(framed.left(), available.left() + available.width() - framed.width());
  int top = std::min(framed.top(), available.top() + available.height() - framed.height());
  left = std::max(left, available.left());
  top = std::max(top, available.top());
  return QPoint(left + frame.left(), top + frame.top());
}

void FitWindowInto(QWidget* window, const QRect& available) {
  if (available.isEmpty()) return;
  const QMargins frame = FrameAllowance(window);
  const QSize room = ClientSizeWithin(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), available, frame);
  // A layout's minimum larger than the screen would keep the window too large: the minimum gives
  // way to the screen (the contents then overlap rather than the buttons leaving the screen).
  if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
    window->setMinimumSize(window->minimumSize().boundedTo(room));
  if (QLayout* layout = window->layout(); layout && layout->sizeConstraint() == QLayout::SetDefaultConstraint) {
    const QSize least = layout->totalMinimumSize();
    if (least.width() > room.width() || least.height() > room.height())
      layout->setSizeConstraint(QLayout::SetNoConstraint);
  }
  // The client geometry is set, not the frame's position: the frame of a window not yet drawn is
  // not known.
  const QSize size = ClientSizeWithin(window->size(), available, frame);
  const QRect fitted(ClientPositionWithin(window->geometry().topLeft(), size, available, frame), size);
  if (fitted != window->geometry()) window->setGeometry(fitted);
}

TRoomScrollArea::TRoomScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
}

void TRoomScrollArea::SetRoom(QSize room) {
  room_ = room.expandedTo(QSize(1, 1));
  updateGeometry();
}

QSize TRoomScrollArea::sizeHint() const {
  const QWidget* held = widget();
  if (!held) return QScrollArea::sizeHint();
  const int frame = 2 * frameWidth();
  const QSize natural = held->size() + QSize(frame, frame);
  QSize hint = natural;
  if (natural.width() > room_.width()) hint.rheight() += horizontalScrollBar()->sizeHint().height();
  if (natural.height() > room_.height()) hint.rwidth() += verticalScrollBar()->sizeHint().width();
  return hint.boundedTo(room_);
}

void FitOnScreenWhenShown(QWidget* window) { new TShowFitter(window); }

}  // namespace pelorin
