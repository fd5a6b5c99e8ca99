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
#include "ui/seams.h"
#include "ui/texts.h"
#include "ui/ui_text.h"

namespace pelorin {
namespace {
constexpr const char* kMskSection = "MSK parameters";
constexpr const char* kMskItemIndex = "MSKItemIndex";
constexpr int kDefaultRegionIndex = 1;                     // Vinnytsia Oblast (MSK-05) when nothing was chosen yet
constexpr const char* kCaptionProperty = "regionCaption";  // a menu item's multi-language caption

// Tag and caption of each regional system in menu order (tag 0: separator). Tag k stands for the
// k-th regional datum name of the catalogue ("MSK-01" ... "MSK-85"). The captions are shown in the
// interface language.
struct TRegionItem {
  // Identifies the region in RegionChosen and MarkRegion. It is not the number in the caption: tag
  // 2 is МСК-05.
  int tag;
  // UTF-8 text, converted with fromUtf8 when the menu is built.
  const char* caption;
};
constexpr TRegionItem kRegionItems[] = {
    {1, "Autonomous Republic of Crimea (MSK-01)~АР Крым (МСК-01)~~АР Крим (МСК-01)"},
    {2, "Vinnytsia Oblast (MSK-05)~Винницкая (МСК-05)~~Вінницька (МСК-05)"},
    {3, "Volyn Oblast (MSK-07)~Волынская (МСК-07)~~Волинська (МСК-07)"},
    {4, "Dnipropetrovsk Oblast (MSK-12)~Днепропетровская (МСК-12)~~Дніпропетровська (МСК-12)"},
    {5, "Donetsk Oblast (MSK-14)~Донецкая (МСК-14)~~Донецька (МСК-14)"},
    {6, "Zhytomyr Oblast (MSK-18)~Житомирская (МСК-18)~~Житомирська (МСК-18)"},
    {7, "Zakarpattia Oblast (MSK-21)~Закарпатская (МСК-21)~~Закарпатська (МСК-21)"},
    {8, "Zaporizhzhia Oblast (MSK-23)~Запорожская (МСК-23)~~Запорізька (МСК-23)"},
    {9, "Ivano-Frankivsk Oblast (MSK-26)~Ивано-Франковская (МСК-26)~~Івано-Франківська (МСК-26)"},
    {10, "Kyiv Oblast (MSK-32)~Киевская (МСК-32)~~Київська (МСК-32)"},
    {11, "Kirovohrad Oblast (MSK-35)~Кировоградская (МСК-35)~~Кіровоградська (МСК-35)"},
    {12, "Luhansk Oblast (MSK-44)~Луганская (МСК-44)~~Луганська (МСК-44)"},
    {13, "Lviv Oblast (MSK-46)~Львовская (МСК-46)~~Львівська (МСК-46)"},
    {14, "Mykolaiv Oblast (MSK-48)~Николаевская (МСК-48)~~Миколаївська (МСК-48)"},
    {15, "Odesa Oblast (MSK-51)~Одесская (МСК-51)~~Одеська (МСК-51)"},
    {16, "Poltava Oblast (MSK-53)~Полтавская (МСК-53)~~Полтавська (МСК-53)"},
    {17, "Rivne Oblast (MSK-56)~Ровенская (МСК-56)~~Рівненська (МСК-56)"},
    {18, "Sumy Oblast (MSK-59)~Сумская (МСК-59)~~Сумська (МСК-59)"},
    {19, "Ternopil Oblast (MSK-61)~Тернопольская (МСК-61)~~Тернопільська (МСК-61)"},
    {20, "Kharkiv Oblast (MSK-63)~Харьковская (МСК-63)~~Харківська (МСК-63)"},
    {21, "Kherson Oblast (MSK-65)~Херсонская (МСК-65)~~Херсонська (МСК-65)"},
    {22, "Khmelnytskyi Oblast (MSK-68)~Хмельницкая (МСК-68)~~Хмельницька (МСК-68)"},
    {23, "Cherkasy Oblast (MSK-71)~Черкасская (МСК-71)~~Черкаська (МСК-71)"},
    {24, "Chernivtsi Oblast (MSK-73)~Черновицкая (МСК-73)~~Чернівецька (МСК-73)"},
    {25, "Chernihiv Oblast (MSK-74)~Черниговская (МСК-74)~~Чернігівська (МСК-74)"},
    {0, "-"},
    {26, "Kyiv City (MSK-80)~г. Киев (МСК-80)~~м. Київ (МСК-80)"},
    {27, "Sevastopol City (MSK-85)~г. Севастополь (МСК-85)~~м. Севастополь (МСК-85)"}};
constexpr const char* kAddLcsTitle = "Add LCS~Добавить МСК~~Додати МСК";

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
    QAction* action = popRegions_->addAction(Tr(item.caption));
    action->setProperty(kCaptionProperty, QString::fromUtf8(item.caption));
    action->setCheckable(true);
    action->setData(item.tag);
    action->setObjectName(QString("N%1").arg(item.tag, 3, 10, QChar('0')));
    group->addAction(action);
    const int tag = item.tag;
    connect(action, &QAction::triggered, this, [this, tag] { ChooseRegion(tag); });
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

void TRegionTab::OpenMenu(const QPoint& where) {
  // The captions in the language the window shows now.
  for (QAction* action : popRegions_->actions())
    if (!action->isSeparator()) action->setText(Tr(S(action->property(kCaptionProperty).toString())));
  chosenIndex_ = LoadChosenRegionIndex(settingsFile_);
  // Nothing stored (-1), or a value no item has, marks the default region.
  if (chosenIndex_ < 0 || chosenIndex_ >= kRegionCount) chosenIndex_ = kDefaultRegionIndex;
  MarkRegion(chosenIndex_ + 1);
  popRegions_->popup(where);
}

namespace {

// A region's caption in the interface language.
QString RegionCaption(int tag) {
  for (const TRegionItem& item : kRegionItems)
    if (item.tag == tag && tag > 0) return Tr(item.caption);
  return {};
}

// What a region's choice did: the row created or found and the file, or why nothing was created.
QString RegionalDatumMessage(const TRegionalResult& result, const std::string& name, const QString& caption) {
  using O = TRegionalOutcome;
  const QString file = Q(result.file);
  const QString row = QString::number(result.row);
  const QString where = "\n" + Tr("Catalogue file: %1~Файл каталога: %1~~Файл каталогу: %1").arg(file);
  const QString choose =
      "\n" + Tr("Choose it in the datum lists of the Source data and Result data tabs.~Выберите его в списках "
                "датумов на вкладках «Исходные данные» и «Результат».~~Виберіть його у списках датумів на вкладках "
                "«Вихідні дані» та «Результат».");
  QString text;
  switch (result.outcome) {
    case O::Created:
      text = Tr("Row %1 \"%2\" was created in the catalogue: %3.~В каталоге создана строка %1 «%2»: %3.~~У каталозі "
                "створено рядок %1 «%2»: %3.")
                 .arg(row, Q(name), caption) +
             where + choose;
      break;
    case O::Found:
      text = Tr("Nothing was created: %3 is already in the catalogue, row %1 \"%2\".~Ничего не создано: %3 уже есть "
                "в каталоге, строка %1 «%2».~~Нічого не створено: %3 вже є в каталозі, рядок %1 «%2».")
                 .arg(row, Q(name), caption) +
             where + choose;
      break;
    case O::FileHeldIt:
      text = Tr("Nothing was created: the catalogue file already held the section of %3; read again, the catalogue "
                "has it as row %1 \"%2\".~Ничего не создано: файл каталога уже содержал раздел %3; каталог прочитан "
                "заново, это строка %1 «%2».~~Нічого не створено: файл каталогу вже містив розділ %3; каталог "
                "прочитано знову, це рядок %1 «%2».")
                 .arg(row, Q(name), caption) +
             where + choose;
      break;
    case O::ReadFailed:
      text = Tr("The catalogue file %1 could not be read, so it was not changed.~Не удалось прочитать файл каталога "
                "%1, поэтому он не изменён.~~Не вдалося прочитати файл каталогу %1, тому його не змінено.")
                 .arg(file);
      break;
    case O::WriteFailed: text = Tr(texts::kCannotWrite) + file + Q(WriteFailureSuffix()); break;
    case O::NotLoaded:
      text = Tr("The catalogue file %1 holds the section, but the catalogue read from it has no row of that name "
                "(see the catalogue's own messages).~Файл каталога %1 содержит раздел, но в прочитанном из него "
                "каталоге нет строки с этим именем (см. сообщения каталога).~~Файл каталогу %1 містить розділ, але "
                "в прочитаному з нього каталозі немає рядка з цією назвою (див. повідомлення каталогу).")
                 .arg(file);
      break;
    case O::UnknownName:
      text = Tr("No regional system has this name.~Нет региональной системы с таким именем.~~Немає регіональної "
                "системи з такою назвою.");
      break;
  }
  if (result.row > 0) return text;
  return Q(name) + " - " + Tr("Datum not created~Датум не создан~~Датум не створено") + "\n" + text;
}

}  // namespace

void TRegionTab::ChooseRegion(int tag) {
  if (tag < 1 || tag > kRegionCount) return;
  const std::string& name = RegionalDatumNames()[static_cast<size_t>(tag - 1)];
  const int rowsBefore = DatumCount();
  IMessageSink& sink = CurrentMessageSink();
  // What the catalogue's reload has to say comes after what was created.
  TDeferredMessages reloadMessages(sink);
  TRegionalResult result;
  {
    ScopedMessageSink scope(&reloadMessages);
    ClearLastWriteFailure();
    result = FindOrCreateRegionalDatumWithOutcome(name);
  }
  const std::string title = TranslateText(kAddLcsTitle);
  QString message = RegionalDatumMessage(result, name, RegionCaption(tag));
  if (result.row <= 0) {
    // The menu has already moved its mark; the stored region stays the marked one.
    MarkRegion(chosenIndex_ + 1);
    sink.ShowMessage(TMessageKind::Error, title, S(message));
    reloadMessages.Release();
    return;
  }
  if (DatumCount() > rowsBefore) emit CatalogueRowAdded();
  chosenIndex_ = tag - 1;
  MarkRegion(tag);
  SaveChosenRegionIndex(settingsFile_, chosenIndex_);  // a settings file that cannot be written is dropped silently
  emit RegionDatumChosen();
  // A row the catalogue refuses is said with its reason.
  const std::string refusal = RefusedDatumMessage(result.row);
  if (!refusal.empty()) message += "\n" + Q(refusal);
  sink.ShowMessage(refusal.empty() ? TMessageKind::Information : TMessageKind::Warning, title, S(message));
  reloadMessages.Release();
}

}  // namespace pelorin
