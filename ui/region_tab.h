// The Add LCS tab: an empty page whose region menu (popRegions, items N001 ... N027) offers the
// regional systems; choosing one is the window's to carry out.
#pragma once

#include <QPoint>
#include <QWidget>

class QAction;
class QMenu;

namespace pelorin {

class TRegionTab : public QWidget {
  Q_OBJECT
 public:
  // The regions' tags run 1 ... kRegionCount; tag k stands for the k-th regional datum name of the
  // catalogue.
  static constexpr int kRegionCount = 27;

  explicit TRegionTab(QWidget* parent = nullptr);

  // Marks the item of the tag, also as the menu's default item; a tag without an item changes nothing.
  void MarkRegion(int tag);
  // Opens the region menu at a point of the screen.
  void PopupMenu(const QPoint& where);

 signals:
  void RegionChosen(int tag);

 private:
  QAction* RegionItem(int tag) const;

  QMenu* popRegions_ = nullptr;
};

}  // namespace pelorin
