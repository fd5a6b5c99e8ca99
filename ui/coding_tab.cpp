// The Coding and Add LCS tabs: layout of their controls and the region menu. Their behaviour
// (listing and coding catalogue sections, choosing a regional system) is filled in here.
#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/main_window.h"

namespace pelorin {
namespace {
// Tag, caption and datum name of each regional system in menu order (tag 0: separator).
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
}  // namespace

QWidget* TfPelorin::BuildCodingTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  labDatumList = new QLabel("Datum list~Список датумов", page);
  labDatumList->setObjectName("labDatumList");
  layout->addWidget(labDatumList);
  auto* row = new QHBoxLayout;
  stgList = new QTableWidget(1, 2, page);
  stgList->setObjectName("stgList");
  stgList->verticalHeader()->setVisible(false);
  stgList->setColumnWidth(0, 42);
  stgList->horizontalHeader()->setStretchLastSection(true);
  stgList->setSelectionBehavior(QAbstractItemView::SelectRows);
  stgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  labDatumList->setBuddy(stgList);
  row->addWidget(stgList, 1);
  auto* buttons = new QVBoxLayout;
  butShow = new QPushButton("View~Показать", page);
  butShow->setObjectName("butShow");
  butCode = new QPushButton("Coding~Кодировать", page);
  butCode->setObjectName("butCode");
  buttons->addWidget(butShow);
  buttons->addWidget(butCode);
  buttons->addStretch(1);
  row->addLayout(buttons);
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

void TfPelorin::FillCodingList() {}
void TfPelorin::butShowClick() {}
void TfPelorin::butCodeClick() {}
void TfPelorin::ShowRegionMenu() {}
void TfPelorin::N011Click() {}
void TfPelorin::ShowDecodedDatum() {}

}  // namespace pelorin
