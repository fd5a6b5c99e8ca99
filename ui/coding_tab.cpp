// The Coding tab: the catalogue's datums listed, a section viewed, coded or shown decoded. The work
// on the catalogue file is the engine's (the command line's catalogue commands run the same
// functions).
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "geodesy/catalogue.h"
#include "services/catalogue_coding.h"
#include "ui/coding_tab.h"
#include "ui/main_window.h"
#include "ui/seams.h"
#include "ui/text_window.h"
#include "ui/ui_text.h"

namespace pelorin {
namespace {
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
  // Tab and Shift+Tab go on to the next control; the arrow keys move between the rows.
  stgList_->setTabKeyNavigation(false);
  stgList_->setWordWrap(false);
  labDatumList_->setBuddy(stgList_);
  row->addWidget(stgList_, 1);
  auto* panel = new QWidget(this);
  panel->setFixedWidth(128);
  auto* buttons = new QVBoxLayout(panel);
  buttons->setContentsMargins(6, 0, 0, 0);
  butShow_ = new QPushButton("&View~&Показать~~&Показати", panel);
  butShow_->setObjectName("butShow");
  // Alt+К is Execute's in Ukrainian, so Coding takes Alt+Д there.
  butCode_ = new QPushButton("&Coding~&Кодировать~~Ко&дування", panel);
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
  const std::string catalogue = CatalogueFilePath();
  if (!QFileInfo(Q(catalogue)).isFile()) {
    stgList_->setRowCount(0);
    ShowComposed(Tr("File ~Файл ~~Файл ") + Q(catalogue) + Tr(" not found~ не найден~~ не знайдено"));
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
  if (name.isEmpty() || !DatumSectionViewLines(CatalogueFilePath(), S(name), lines)) return;
  ShowSectionLines(window(), lines);
}

void TCodingTab::CodeClick() {
  const QString name = SelectedDatum();
  if (name.isEmpty()) return;
  // An installed catalogue is coded in the user's own copy (see CatalogueWriteTarget).
  const std::string catalogue = CatalogueFilePath();
  IMessageSink& sink = CurrentMessageSink();
  TDeferredMessages reloadMessages(sink);
  TCodingResult result;
  {
    ScopedMessageSink scope(&reloadMessages);
    result = CodeDatumSection(catalogue, S(name));
  }
  const std::string message = CodingResultText(result, CatalogueFilePath());
  if (!message.empty()) sink.Show(message);
  reloadMessages.Release();
  if (result == TCodingResult::Coded) Fill();
}

void TCodingTab::ShowDecodedDatum() {
  const QString name = SelectedDatum();
  std::vector<std::string> lines;
  if (name.isEmpty() || !DecodedDatumSectionLines(CatalogueFilePath(), S(name), lines) || lines.empty()) return;
  ShowSectionLines(window(), lines);
}

void TfPelorin::ShowDecodedDatum() { codingTab_->ShowDecodedDatum(); }

}  // namespace pelorin
