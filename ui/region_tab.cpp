// The Add LCS tab: its region menu, the regional datum a choice creates and the choice kept in the
// settings file. The catalogue work is the engine's (the command line's regional command runs the
// same function).
#include "ui/region_tab.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "geodesy/catalogue.h"
#include "support/ini_file.h"
#include "support/text_file.h"
#include "support/user_number_format.h"
#include "ui/ui_text.h"

namespace pelorin {
namespace {
constexpr const char* kMskSection = "MSK parameters";
constexpr const char* kMskItemIndex = "MSKItemIndex";
constexpr int kDefaultRegionIndex = 1;  // "Вінницька (МСК-05)" when nothing was chosen yet

// Tag and caption of each regional system in menu order (tag 0: separator). Tag k stands for the
// k-th regional datum name of the catalogue ("MSK-01" ... "MSK-85").
struct TRegionItem {
  int tag;
  const char* caption;
};
constexpr TRegionItem kRegionItems[] = {{1, "АР Крим (МСК-01)"},           {2, "Вінницька (МСК-05)"},
                                        {3, "Волинська (МСК-07)"},         {4, "Дніпропетровська (МСК-12)"},
                                        {5, "Донецька (МСК-14)"},          {6, "Житомирська (МСК-18)"},
                                        {7, "Закарпатська (МСК-21)"},      {8, "Запорізька (МСК-23)"},
                                        {9, "Івано-Франківська (МСК-26)"}, {10, "Київська (МСК-32)"},
                                        {11, "Кіровоградська (МСК-35)"},   {12, "Луганська (МСК-44)"},
                                        {13, "Львівська (МСК-46)"},        {14, "Миколаївська (МСК-48)"},
                                        {15, "Одеська (МСК-51)"},          {16, "Полтавська (МСК-53)"},
                                        {17, "Рівненська (МСК-56)"},       {18, "Сумська (МСК-59)"},
                                        {19, "Тернопільська (МСК-61)"},    {20, "Харківська (МСК-63)"},
                                        {21, "Херсонська (МСК-65)"},       {22, "Хмельницька (МСК-68)"},
                                        {23, "Черкаська (МСК-71)"},        {24, "Чернівецька (МСК-73)"},
                                        {25, "Чернігівська (МСК-74)"},     {0, "-"},
                                        {26, "м. Київ (МСК-80)"},          {27, "м. Севастополь (МСК-85)"}};
// Every region and the one separator.
static_assert(static_cast<int>(std::size(kRegionItems)) == TRegionTab::kRegionCount + 1);

}  // namespace

// Every access runs under the decimal-separator guard, as the other sections' do.
int LoadChosenRegionIndex(const std::string& settingsFile) {
  DecimalSeparatorScope guard('.');
  TIniFile ini;
  ini.Load(settingsFile);
  const int64_t index = ini.ReadInteger(kMskSection, kMskItemIndex, -1);
  return static_cast<int>(std::clamp<int64_t>(index, INT32_MIN, INT32_MAX));
}

bool SaveChosenRegionIndex(const std::string& settingsFile, int index) {
  DecimalSeparatorScope guard('.');
  TIniFile ini;
  if (!ini.Load(settingsFile) && FileExists(settingsFile)) return false;
  ini.WriteInteger(kMskSection, kMskItemIndex, index);
  return ini.Save();
}

TRegionTab::TRegionTab(std::string settingsFile, QWidget* parent)
    : QWidget(parent), settingsFile_(std::move(settingsFile)) {
  setObjectName("tabAddLcs");
  popRegions_ = new QMenu(this);
  popRegions_->setObjectName("popRegions");
  auto* group = new QActionGroup(popRegions_);
  for (const TRegionItem& item : kRegionItems) {
    if (item.tag == 0) {
      popRegions_->addSeparator();
      continue;
    }
    QAction* action = popRegions_->addAction(QString::fromUtf8(item.caption));
    action->setCheckable(true);
    action->setData(item.tag);
    action->setObjectName(QString("N%1").arg(item.tag, 3, 10, QChar('0')));
    group->addAction(action);
    const int tag = item.tag;
    connect(action, &QAction::triggered, this, [this, tag] { ChooseRegion(tag); });
  }
}

QAction* TRegionTab::RegionItem(int tag) const {
  for (QAction* action : popRegions_->actions())
    if (action->data().toInt() == tag && !action->isSeparator()) return action;
  return nullptr;
}

void TRegionTab::MarkRegion(int tag) {
  QAction* action = RegionItem(tag);
  if (!action) return;
  action->setChecked(true);
  popRegions_->setDefaultAction(action);
}

void TRegionTab::OpenMenu(const QPoint& where) {
  chosenIndex_ = LoadChosenRegionIndex(settingsFile_);
  // Nothing stored (-1), or a value no item has, marks the default region.
  if (chosenIndex_ < 0 || chosenIndex_ >= kRegionCount) chosenIndex_ = kDefaultRegionIndex;
  MarkRegion(chosenIndex_ + 1);
  popRegions_->popup(where);
}

void TRegionTab::ChooseRegion(int tag) {
  if (tag < 1 || tag > kRegionCount) return;
  const std::string& name = RegionalDatumNames()[static_cast<size_t>(tag - 1)];
  const int rowsBefore = DatumCount();
  if (FindOrCreateRegionalDatum(name) <= 0) {
    // The menu has already moved its mark; the stored region stays the marked one.
    MarkRegion(chosenIndex_ + 1);
    ShowComposed(Q(name) + " - " + Tr("Datum not created~Датум не создан~~Датум не створено"));
    return;
  }
  if (DatumCount() > rowsBefore) emit CatalogueRowAdded();
  chosenIndex_ = tag - 1;
  MarkRegion(tag);
  SaveChosenRegionIndex(settingsFile_, chosenIndex_);  // a settings file that cannot be written is dropped silently
  emit RegionDatumChosen();
}

}  // namespace pelorin
