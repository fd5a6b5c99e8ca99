// The Coding tab (the catalogue's datums listed, a section viewed, coded or shown decoded) and the
// Add LCS tab (a regional system chosen from the region menu). The work on the catalogue file is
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
#include "ui/coding_tab.h"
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

TCodingTab::TCodingTab(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  labDatumList_ = new QLabel("Datum list~Список датумов", this);
  labDatumList_->setObjectName("labDatumList");
  layout->addWidget(labDatumList_);
  auto* row = new QHBoxLayout;
  stgList_ = new QTableWidget(0, 2, this);
  stgList_->setObjectName("stgList");
  stgList_->verticalHeader()->setVisible(false);
  stgList_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  stgList_->verticalHeader()->setDefaultSectionSize(stgList_->fontMetrics().height() + 8);
  stgList_->setColumnWidth(0, 42);
  stgList_->horizontalHeader()->setStretchLastSection(true);
  stgList_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  // The header texts carry their own leading blanks.
  stgList_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  stgList_->horizontalHeader()->setHighlightSections(false);
  // The buttons act on one datum, so one row is selected at a time.
  stgList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  stgList_->setSelectionMode(QAbstractItemView::SingleSelection);
  stgList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  stgList_->setWordWrap(false);
  labDatumList_->setBuddy(stgList_);
  row->addWidget(stgList_, 1);
  auto* panel = new QWidget(this);
  panel->setFixedWidth(128);
  auto* buttons = new QVBoxLayout(panel);
  buttons->setContentsMargins(6, 0, 0, 0);
  butShow_ = new QPushButton("View~Показать", panel);
  butShow_->setObjectName("butShow");
  butCode_ = new QPushButton("Coding~Кодировать", panel);
  butCode_->setObjectName("butCode");
  buttons->addWidget(butShow_);
  buttons->addWidget(butCode_);
  buttons->addStretch(1);
  row->addWidget(panel);
  layout->addLayout(row, 1);
  connect(butShow_, &QPushButton::clicked, this, &TCodingTab::ViewClick);
  connect(butCode_, &QPushButton::clicked, this, &TCodingTab::CodeClick);
}

void TCodingTab::TranslateHeader() {
  // The name column fills the grid.
  stgList_->setHorizontalHeaderLabels({"   №", Tr("          Datum name~          Имя датума~~        Назва датуму")});
}

void TCodingTab::Fill() {
  if (!QFileInfo(Q(catalogue_)).isFile()) {
    stgList_->setRowCount(0);
    ShowComposed(Tr("File ~Файл ~~Файл ") + Q(catalogue_) + Tr(" not found~ не найден~~ не знайдено"));
    return;
  }
  const int keptRow = stgList_->currentRow();
  const int rows = DatumCount();
  stgList_->setRowCount(rows);
  for (int row = 1; row <= rows; ++row) {
    // The number column is fixed: drawn like the header and never selected.
    auto* number = new QTableWidgetItem(QString::number(row));
    number->setFlags(Qt::ItemIsEnabled);
    number->setBackground(stgList_->palette().button());
    stgList_->setItem(row - 1, 0, number);
    stgList_->setItem(row - 1, 1, new QTableWidgetItem(Q(Datum(row).Name)));
  }
  // Like the grid's own current row, a datum row stays selected whenever there is one.
  if (rows > 0) stgList_->selectRow(keptRow >= 0 && keptRow < rows ? keptRow : 0);
}

QString TCodingTab::SelectedDatum() const {
  const int row = stgList_->currentRow();
  if (row < 0 || !stgList_->item(row, 1)) return {};
  return stgList_->item(row, 1)->text();
}

void TCodingTab::ViewClick() {
  const QString name = SelectedDatum();
  std::vector<std::string> lines;
  if (name.isEmpty() || !DatumSectionViewLines(catalogue_, S(name), lines)) return;
  ShowSectionLines(window(), lines);
}

void TCodingTab::CodeClick() {
  const QString name = SelectedDatum();
  if (name.isEmpty()) return;
  IMessageSink& sink = CurrentMessageSink();
  TDeferredMessages reloadMessages(sink);
  TCodingResult result;
  {
    ScopedMessageSink scope(&reloadMessages);
    result = CodeDatumSection(catalogue_, S(name));
  }
  const std::string message = CodingResultText(result, catalogue_);
  if (!message.empty()) sink.Show(message);
  reloadMessages.Release();
  if (result == TCodingResult::Coded) Fill();
}

void TCodingTab::ShowDecodedDatum() {
  const QString name = SelectedDatum();
  std::vector<std::string> lines;
  if (name.isEmpty() || !DecodedDatumSectionLines(catalogue_, S(name), lines) || lines.empty()) return;
  ShowSectionLines(window(), lines);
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

void TfPelorin::ShowDecodedDatum() { codingTab_->ShowDecodedDatum(); }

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
