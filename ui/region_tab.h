// The Add LCS tab: an empty page whose region menu (popRegions, items N001 ... N027) offers the
// regional systems. Choosing one finds or creates its catalogue section and stores the choice in
// the settings file's [MSK parameters] section, which belongs to the window, not to the engine.
#pragma once

#include <QPoint>
#include <QWidget>
#include <string>

class QAction;
class QMenu;

namespace pelorin {

// The regional system last chosen in the settings file ([MSK parameters] MSKItemIndex: the menu
// item's index, its tag - 1; -1 none). Nothing stored, or a value that is no integer, gives -1.
int LoadChosenRegionIndex(const std::string& settingsFile);
// Writes the index and keeps every other section and key as it was; false when the file could not
// be written, or exists but could not be read (its other sections would be lost).
bool SaveChosenRegionIndex(const std::string& settingsFile, int index);

class TRegionTab : public QWidget {
  Q_OBJECT
 public:
  // The regions' tags run 1 ... kRegionCount; tag k stands for the k-th regional datum name of the
  // catalogue.
  static constexpr int kRegionCount = 27;

  // The settings file keeps the region last chosen.
  explicit TRegionTab(std::string settingsFile, QWidget* parent = nullptr);

  // Reads the stored region, marks it (the default region when nothing valid is stored) and opens
  // the region menu at a point of the screen.
  void OpenMenu(const QPoint& where);
  // The index (tag - 1) of the region marked as chosen.
  int ChosenRegionIndex() const { return chosenIndex_; }

 signals:
  // A region's section was added to the catalogue: the datum lists need refilling.
  void CatalogueRowAdded();
  // A region's datum is in the catalogue and the choice is stored.
  void RegionDatumChosen();

 private:
  // Creates the regional datum of the tag (or finds it), stores the choice and says what was done
  // (the row created or found, and the catalogue file); a datum that cannot be created is said,
  // with the reason, and leaves the stored choice and the mark as they were.
  void ChooseRegion(int tag);
  // Marks the item of the tag, also as the menu's default item; a tag without an item changes nothing.
  void MarkRegion(int tag);
  QAction* RegionItem(int tag) const;

  const std::string settingsFile_;
  int chosenIndex_ = 0;
  QMenu* popRegions_ = nullptr;
};

}  // namespace pelorin
