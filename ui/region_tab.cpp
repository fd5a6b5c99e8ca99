// The Add LCS tab's region menu.
#include "ui/region_tab.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <iterator>

namespace pelorin {
namespace {
// Tag and caption of each regional system in menu order (tag 0: separator). Tag k stands for the
// k-th regional datum name of the catalogue ("MSK-01" ... "MSK-85").
struct TRegionItem {
  // Identifies the region in RegionChosen and MarkRegion. It is not the number in the caption: tag
  // 2 is МСК-05.
  int tag;
  // UTF-8 text, converted with fromUtf8 when the menu is built.
  const char* caption;
};
// Position and tag part at the separator: tag 25 is at index 24, the separator at 25 and tag 26 at
// 26. Look entries up by tag, not by index.
constexpr TRegionItem kRegionItems[] = {
    {1, "АР Крим (МСК-01)"},          {2, "Вінницька (МСК-05)"},        {3, "Волинська (МСК-07)"},
    {4, "Дніпропетровська (МСК-12)"}, {5, "Донецька (МСК-14)"},         {6, "Житомирська (МСК-18)"},
    {7, "Закарпатська (МСК-21)"},     {8, "Запорізька (МСК-23)"},       {9, "Івано-Франківська (МСК-26)"},
    {10, "Київська (МСК-32)"},        {11, "Кіровоградська (МСК-35)"},  {12, "Луганська (МСК-44)"},
    {13, "Львівська (МСК-46)"},       {14, "Миколаївська (МСК-48)"},    {15, "Одеська (МСК-51)"},
    {16, "Полтавська (МСК-53)"},      {17, "Рівненська (МСК-56)"},      {18, "Сумська (МСК-59)"},
    {19, "Тернопільська (МСК-61)"},   {20, "Харківська (МСК-63)"},      {21, "Херсонська (МСК-65)"},
    {22, "Хмельницька (МСК-68)"},     {23, "Черкаська (МСК-71)"},       {24, "Чернівецька (МСК-73)"},
    {25, "Чернігівська (МСК-74)"},    {0, "-"},                         {26, "м. Київ (МСК-80)"},
    {27, "м. Севастополь (МСК-85)"}};
// Every region and the one separator.
static_assert(static_cast<int>(std::size(kRegionItems)) == TRegionTab::kRegionCount + 1);

}  // namespace

TRegionTab::TRegionTab(QWidget* parent) : QWidget(parent) {
  setObjectName("tabAddLcs");
  popRegions_ = new QMenu(this);
  popRegions_->setObjectName("popRegions");
  // An action group is exclusive by default, so checking one region clears the one before.
  auto* group = new QActionGroup(popRegions_);
  for (const TRegionItem& item : kRegionItems) {
    if (item.tag == 0) {
      popRegions_->addSeparator();
      continue;
    }
    QAction* action = popRegions_->addAction(QString::fromUtf8(item.caption));
    action->setCheckable(true);
    action->setData(item.tag);
    // The tag is padded to three digits: tag 1 gives "N001", tag 27 gives "N027".
    action->setObjectName(QString("N%1").arg(item.tag, 3, 10, QChar('0')));
    group->addAction(action);
    const int tag = item.tag;
    // The triggered signal does not follow setChecked, so marking the stored region in MarkRegion
    // does not choose it again.
    connect(action, &QAction::triggered, this, [this, tag] { emit RegionChosen(tag); });
  }
}

QAction* TRegionTab::RegionItem(int tag) const {
  // A separator carries no data and reads as 0, so without the second test tag 0 would return it
  // instead of null.
  for (QAction* action : popRegions_->actions())
    if (action->data().toInt() == tag && !action->isSeparator()) return action;
  return nullptr;
}

void TRegionTab::MarkRegion(int tag) {
  QAction* action = RegionItem(tag);
  // An unknown tag leaves the earlier mark in place.
  if (!action) return;
  action->setChecked(true);
  popRegions_->setDefaultAction(action);
}

// popup() returns at once, unlike exec(); the choice arrives later through RegionChosen.
void TRegionTab::PopupMenu(const QPoint& where) { popRegions_->popup(where); }

}  // namespace pelorin
