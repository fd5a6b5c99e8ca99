// The Coding and Add LCS tabs: the catalogue's datums listed, a section viewed, coded or shown
// decoded, and a regional system chosen from the region menu. The work on the catalogue file is
// the engine's (the command line's catalogue and regional commands run the same functions).
#include <QActionGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "geodesy/catalogue.h"
#include "translation/catalogue_coding.h"
#include "ui/main_window.h"
#include "ui/text_window.h"
#include "ui/ui_text.h"

namespace pelorin {
namespace {
// Tag and caption of each regional system in menu order (tag 0: separator). Tag k stands for the
// k-th regional datum name of the catalogue ("MSK-01" ... "MSK-85").
struct TRegionItem {
  int tag;
  const char* caption;
};
const TRegionItem kRegionItems[] = {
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

constexpr int kRegionCount = 27;
constexpr int kDefaultRegionIndex = 1;  // "Вінницька (МСК-05)" when nothing was chosen yet
// Where the region menu opens, relative to the page control.
const QPoint kRegionMenuOrigin(240, 25);

// The datum view and the decoded view: 600 x 600, centred, no caption; read-only, since nothing
// typed there is kept.
void ShowSectionLines(QWidget* parent, const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << Q(line);
  TFormMemo memo(parent);
  memo.PlaceCentred(600, 600, true);
  memo.SetLines(text);
  memo.SetReadOnly(true);
  memo.Execute(QString());
}

// Holds back what is shown while it is installed (the catalogue reload's own messages) and
// passes questions on, so that "Datum is coded" comes before what the reload has to say.
class TDeferredMessages : public IMessageSink {
 public:
  explicit TDeferredMessages(IMessageSink& target) : target_(target) {}
  void Show(const std::string& text) override { held_.push_back(text); }
  bool Ask(const std::string& text) override { return target_.Ask(text); }
  void Release() {
    for (const std::string& text : held_) target_.Show(text);
    held_.clear();
  }

 private:
  IMessageSink& target_;
  std::vector<std::string> held_;
};
}  // namespace

QWidget* TfPelorin::BuildCodingTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  labDatumList = new QLabel("Datum list~Список датумов", page);
  labDatumList->setObjectName("labDatumList");
  layout->addWidget(labDatumList);
  auto* row = new QHBoxLayout;
  stgList = new QTableWidget(0, 2, page);
  stgList->setObjectName("stgList");
  stgList->verticalHeader()->setVisible(false);
  stgList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  stgList->verticalHeader()->setDefaultSectionSize(stgList->fontMetrics().height() + 8);
  stgList->setColumnWidth(0, 42);
  stgList->horizontalHeader()->setStretchLastSection(true);
  stgList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  // The header texts carry their own leading blanks.
  stgList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  stgList->horizontalHeader()->setHighlightSections(false);
  // The buttons act on one datum, so one row is selected at a time.
  stgList->setSelectionBehavior(QAbstractItemView::SelectRows);
  stgList->setSelectionMode(QAbstractItemView::SingleSelection);
  stgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  stgList->setWordWrap(false);
  labDatumList->setBuddy(stgList);
  row->addWidget(stgList, 1);
  auto* panel = new QWidget(page);
  panel->setFixedWidth(128);
  auto* buttons = new QVBoxLayout(panel);
  buttons->setContentsMargins(6, 0, 0, 0);
  butShow = new QPushButton("View~Показать", panel);
  butShow->setObjectName("butShow");
  butCode = new QPushButton("Coding~Кодировать", panel);
  butCode->setObjectName("butCode");
  buttons->addWidget(butShow);
  buttons->addWidget(butCode);
  buttons->addStretch(1);
  row->addWidget(panel);
  layout->addLayout(row, 1);
  connect(butShow, &QPushButton::clicked, this, &TfPelorin::butShowClick);
  connect(butCode, &QPushButton::clicked, this, &TfPelorin::butCodeClick);
  return page;
}

QWidget* TfPelorin::BuildAddLcsTab() {
  auto* page = new QWidget;
  page->setObjectName("tabAddLcs");
  popRegions = new QMenu(this);
  popRegions->setObjectName("popRegions");
  auto* group = new QActionGroup(popRegions);
  for (const TRegionItem& item : kRegionItems) {
    if (item.tag == 0) {
      popRegions->addSeparator();
      continue;
    }
    QAction* action = popRegions->addAction(QString::fromUtf8(item.caption));
    action->setCheckable(true);
    action->setData(item.tag);
    action->setObjectName(QString("N%1").arg(item.tag, 3, 10, QChar('0')));
    group->addAction(action);
    connect(action, &QAction::triggered, this, &TfPelorin::N011Click);
  }
  return page;
}

void TfPelorin::FillCodingList() {
  if (!QFileInfo(Q(DatumsName)).isFile()) {
    stgList->setRowCount(0);
    ShowComposed(Tr("File ~Файл ~~Файл ") + Q(DatumsName) + Tr(" not found~ не найден~~ не знайдено"));
    return;
  }
  const int keptRow = stgList->currentRow();
  const int rows = DatumCount();
  stgList->setRowCount(rows);
  for (int row = 1; row <= rows; ++row) {
    // The number column is fixed: drawn like the header and never selected.
    auto* number = new QTableWidgetItem(QString::number(row));
    number->setFlags(Qt::ItemIsEnabled);
    number->setBackground(stgList->palette().button());
    stgList->setItem(row - 1, 0, number);
    stgList->setItem(row - 1, 1, new QTableWidgetItem(Q(Datum(row).Name)));
  }
  // Like the grid's own current row, a datum row stays selected whenever there is one.
  if (rows > 0) stgList->selectRow(keptRow >= 0 && keptRow < rows ? keptRow : 0);
}

QString TfPelorin::SelectedCodingDatum() const {
  const int row = stgList->currentRow();
  if (row < 0 || !stgList->item(row, 1)) return {};
  return stgList->item(row, 1)->text();
}

void TfPelorin::butShowClick() {
  const QString name = SelectedCodingDatum();
  std::vector<std::string> lines;
  if (name.isEmpty() || !DatumSectionViewLines(DatumsName, S(name), lines)) return;
  ShowSectionLines(this, lines);
}

void TfPelorin::butCodeClick() {
  const QString name = SelectedCodingDatum();
  if (name.isEmpty()) return;
  IMessageSink& sink = CurrentMessageSink();
  TDeferredMessages reloadMessages(sink);
  TCodingResult result;
  {
    ScopedMessageSink scope(&reloadMessages);
    result = CodeDatumSection(DatumsName, S(name));
  }
  const std::string message = CodingResultText(result, DatumsName);
  if (!message.empty()) sink.Show(message);
  reloadMessages.Release();
  if (result == TCodingResult::Coded) FillCodingList();
}

void TfPelorin::ShowDecodedDatum() {
  const QString name = SelectedCodingDatum();
  std::vector<std::string> lines;
  if (name.isEmpty() || !DecodedDatumSectionLines(DatumsName, S(name), lines) || lines.empty()) return;
  ShowSectionLines(this, lines);
}

QAction* TfPelorin::RegionItem(int tag) const {
  for (QAction* action : popRegions->actions())
    if (action->data().toInt() == tag && !action->isSeparator()) return action;
  return nullptr;
}

void TfPelorin::MarkRegionItem(int tag) {
  QAction* action = RegionItem(tag);
  if (!action) return;
  action->setChecked(true);
  popRegions->setDefaultAction(action);
}

void TfPelorin::ShowRegionMenu() {
  gpTrans->LoadMSKItemIndex(ININame);
  // Nothing stored (-1), or a value no item has, marks the default region.
  if (gpTrans->MSKItemIndex < 0 || gpTrans->MSKItemIndex >= kRegionCount) gpTrans->MSKItemIndex = kDefaultRegionIndex;
  MarkRegionItem(gpTrans->MSKItemIndex + 1);
  popRegions->popup(PageCtrl->mapToGlobal(kRegionMenuOrigin));
}

void TfPelorin::N011Click() {
  auto* action = qobject_cast<QAction*>(sender());
  if (!action) return;
  ChooseRegion(action->data().toInt());
}

void TfPelorin::ChooseRegion(int tag) {
  if (tag < 1 || tag > kRegionCount) return;
  const std::string& name = RegionalDatumNames()[static_cast<size_t>(tag - 1)];
  const int rowsBefore = DatumCount();
  if (FindOrCreateRegionalDatum(name) <= 0) {
    // The menu has already moved its mark; the stored region stays the marked one.
    MarkRegionItem(gpTrans->MSKItemIndex + 1);
    ShowComposed(Q(name) + " - " + Tr("Datum not created~Датум не создан~~Датум не створено"));
    return;
  }
  if (DatumCount() > rowsBefore) FillDatumLists();
  gpTrans->MSKItemIndex = tag - 1;
  MarkRegionItem(tag);
  gpTrans->SaveMSKItemIndex(ININame);
  PageCtrl->setCurrentIndex(tabSource);
}

}  // namespace pelorin
