// Keeping the program's windows on the screen they open on: a window larger than the screen's
// free area (its available geometry: the screen less the desktop's panels) is made smaller, and a
// window whose stored or computed position lies off every screen is brought back onto one, title
// bar included. The window manager's frame is counted: the real one once the window has been
// shown, an allowance before.
#pragma once

#include <QMargins>
#include <QScrollArea>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace pelorin {

// The frame around the window's client area: the real one once the window manager has drawn it,
// else room for a title bar and borders.
QMargins FrameAllowance(const QWidget* window);

// The available geometry of the screen that holds `point`; when none does, the primary screen's
// (empty without any screen).
QRect AvailableAreaAt(QPoint point);

// A client size no larger than `wanted` whose frame fits into `available`.
QSize ClientSizeWithin(QSize wanted, const QRect& available, const QMargins& frame);

// The client top-left nearest to `clientTopLeft` at which the framed window lies within
// `available`; a window larger than the area keeps its title bar and left edge in it.
QPoint ClientPositionWithin(QPoint clientTopLeft, QSize clientSize, const QRect& available, const QMargins& frame);

// A resizable window made to fit `available`: its size bounded (never below its layout's minimum
// unless the area is smaller still), then moved into the area.
void FitWindowInto(QWidget* window, const QRect& available);

// A scroll area as large as the widget it holds, within the room it is given: a fixed layout
// that the screen cannot show whole scrolls inside it, the rest of the window staying in view.
// The held widget keeps the size it is given.
class TRoomScrollArea : public QScrollArea {
 public:
  explicit TRoomScrollArea(QWidget* parent = nullptr);
  void SetRoom(QSize room);
  QSize Room() const { return room_; }
  // The held widget's size plus the scroll bars it needs in the room, at most the room.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 private:
  QSize room_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

// From now on, each time `window` is shown it is fitted into the screen it opens on.
void FitOnScreenWhenShown(QWidget* window);

}  // namespace pelorin
