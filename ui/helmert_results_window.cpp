#include "ui/helmert_results_window.h"

#include <QCollator>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "support/paths.h"
#include "support/text_file.h"
#include "translation/point_translator.h"
#include "ui/form_translation.h"
#include "ui/residual_plot_view.h"
#include "ui/seams.h"
#include "ui/texts.h"
#include "ui/ui_text.h"

namespace pelorin {

namespace {

constexpr int kOnOffColumn = 4;
constexpr int kSortRole = Qt::UserRole + 1;
constexpr int kMinUsedPoints = 4;
const char* const kCannotDefine =
    "Cannot define Helmert coefficients~Коэффициенты Хельмерта не определены~~Коефіцієнти Гельмерта не визначені";
const char* const kCaption =
    "Helmert coefficients~Результаты расчета коэффициентов Хельмерта~~Результати розрахунку коефіцієнтів Гельмерта";

QFont FixedPitchFont(const QString& family) {
  QFont font(family);
  font.setFixedPitch(true);
  font.setStyleHint(family == "Courier New" ? QFont::TypeWriter : QFont::SansSerif);
  return font;
}

QLabel* BoldCount(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setMinimumWidth(40);
  return label;
}

}  // namespace

// Sorts the point rows by the clicked column while the blank and RMS rows stay below them in their
// own order. Residual columns sort by size (the worst point first when descending), names in
// natural order ("P2" before "P10"); equal keys keep the store order.
class TResidualSortModel : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  int pointCount = 0;

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    const bool leftPoint = left.row() < pointCount, rightPoint = right.row() < pointCount;
    if (!leftPoint || !rightPoint) {
      const int l = leftPoint ? -1 : left.row(), r = rightPoint ? -1 : right.row();
      return sortOrder() == Qt::AscendingOrder ? l < r : l > r;
    }
    const QVariant a = left.data(kSortRole), b = right.data(kSortRole);
    if (left.column() == 0) return collator_.compare(a.toString(), b.toString()) < 0;
    return a.toDouble() < b.toDouble();
  }

 private:
  QCollator collator_ = [] {
    QCollator c;
    c.setNumericMode(true);
    c.setCaseSensitivity(Qt::CaseSensitive);
    return c;
  }();
};

TfHelmRes::TfHelmRes(IFileDialogs& fileDialogs, QWidget* parent) : QDialog(parent), fileDialogs_(fileDialogs) {
  setObjectName("fHelmRes");
  BuildWindow();
  TranslateForm(this);
}

TfHelmRes::~TfHelmRes() = default;

void TfHelmRes::BuildWindow() {
  setWindowTitle(kCaption);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QWidget(this);
  top->setObjectName("panTop");
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  Label1 = new QLabel("Helmert coefficients~Коэффициенты Хельмерта~~Коефіцієнти Гельмерта", top);
  Label1->setObjectName("Label1");
  Label2 = new QLabel("DX, m   DY, m   DZ, m   RX, arcsec   RY, arcsec   RZ, arcsec   Scale, ppm~"
                      "DX, м   DY, м   DZ, м   RX, угл. сек   RY, угл. сек   RZ, угл. сек   Масштаб, ppm~~"
                      "DX, м   DY, м   DZ, м   RX, кут. сек   RY, кут. сек   RZ, кут. сек   Масштаб, ppm",
                      top);
  Label2->setObjectName("Label2");
  ediHelm = new QLineEdit(top);
  ediHelm->setObjectName("ediHelm");
  ediHelm->setAccessibleName(Tr("Helmert= line~Строка Helmert=~~Рядок Helmert="));
  ediHelm->setReadOnly(true);  // still selectable and copyable: the line goes into a catalogue
  ediHelm->setMinimumWidth(531);
  ediHelm->setFont(FixedPitchFont("Arial"));
  ediHelm->setToolTip("Select and copy the line into a catalogue section~Выделите и скопируйте строку в раздел каталога~~"
                      "Виділіть і скопіюйте рядок у розділ каталогу");
  auto* counts = new QHBoxLayout;
  auto* label9 = new QLabel("Points~Точек", top);
  label9->setObjectName("Label9");
  auto* label10 = new QLabel("Used:~Всего:", top);
  label10->setObjectName("Label10");
  auto* label11 = new QLabel("On:~Включено:", top);
  label11->setObjectName("Label11");
  auto* label12 = new QLabel("Off:~Исключено:", top);
  label12->setObjectName("Label12");
  labUsed = BoldCount(top, "labUsed");
  labOn = BoldCount(top, "labOn");
  labOff = BoldCount(top, "labOff");
  counts->addWidget(label9);
  counts->addSpacing(12);
  for (auto [caption, value] : {std::pair{label10, labUsed}, {label11, labOn}, {label12, labOff}}) {
    counts->addWidget(caption);
    counts->addWidget(value);
  }
  counts->addStretch(1);
  topLayout->addWidget(Label1);
  topLayout->addWidget(Label2);
  topLayout->addWidget(ediHelm);
  topLayout->addLayout(counts);
  layout->addWidget(top);

  model_ = new QStandardItemModel(0, 5, this);
  sorted_ = new TResidualSortModel(this);
  sorted_->setSourceModel(model_);
  sorted_->setSortRole(kSortRole);
  stgResid = new QTableView(this);
  stgResid->setObjectName("stgResid");
  stgResid->setAccessibleName(Tr("Residuals~Невязки~~Нев'язки"));
  stgResid->setModel(sorted_);
  stgResid->setFont(FixedPitchFont("Courier New"));
  // The header texts are padded to line up over the fixed-width numbers.
  stgResid->horizontalHeader()->setFont(stgResid->font());
  stgResid->horizontalHeader()->setStretchLastSection(true);
  stgResid->verticalHeader()->hide();
  stgResid->horizontalHeader()->setDefaultSectionSize(100);
  stgResid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  stgResid->horizontalHeader()->setSortIndicatorClearable(true);  // a third click brings back the store order
  stgResid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  stgResid->horizontalHeader()->setToolTip(
      "Click to sort; the RMS rows stay below~Щелчок сортирует; строки СКО остаются внизу~~"
      "Клацання сортує; рядки СКВ лишаються внизу");
  stgResid->setSortingEnabled(true);
  stgResid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  stgResid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  stgResid->setShowGrid(true);
  stgResid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  stgResid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  stgResid->verticalHeader()->setDefaultSectionSize(QFontMetrics(stgResid->font()).height() + 6);
  connect(stgResid, &QTableView::doubleClicked, this, &TfHelmRes::stgResidDblClick);
  stgResid->installEventFilter(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName("residualSplitter");
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(stgResid);
  ResidPlot = new TResidualPlotView(splitter);
  splitter->addWidget(ResidPlot);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  connect(ResidPlot, &TResidualPlotView::pointClicked, this, &TfHelmRes::SelectPointRow);
  layout->addWidget(splitter, 1);

  auto* bottom = new QHBoxLayout;
  spbReport = new QPushButton("Report~Отчет", this);
  spbReport->setObjectName("spbReport");
  spbReport->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  spbExit = new QPushButton("Exit~Выход", this);
  spbExit->setObjectName("spbExit");
  spbExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  spbReport->setAutoDefault(false);
  spbExit->setAutoDefault(false);
  bottom->addWidget(spbReport);
  bottom->addStretch(1);
  bottom->addWidget(spbExit);
  layout->addLayout(bottom);
  connect(spbReport, &QPushButton::clicked, this, &TfHelmRes::spbReportClick);
  connect(spbExit, &QPushButton::clicked, this, &QDialog::accept);

  resize(980, 640);
}

void TfHelmRes::Execute(TPointTranslator& translator) {
  gpTrans = &translator;
  exec();
}

void TfHelmRes::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && gpTrans) FormShow();
  QDialog::showEvent(event);
}

void TfHelmRes::FormShow() {
  HelmertEnabled = true;
  setWindowTitle(Tr(kCaption));
  OnCount = OffCount = 0;
  // Each showing starts in the store's order, the order the user typed the points in.
  stgResid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  sorted_->sort(-1);
  SetNameColumnWidth();
  FillHelmertLine();
  ShowCounts();
  FillGrid();
  stgResid->scrollToTop();
}

// Wide enough for the longest name and the RMS labels, measured with the grid's own font.
void TfHelmRes::SetNameColumnWidth() {
  const QFontMetrics metrics(stgResid->font());
  int width = metrics.horizontalAdvance(Tr("RMS(Off)~СКО(Искл.)~~СКВ(Викл.)")) + 10;
  for (int32_t i = 1; i <= gpTrans->PointsCount; ++i)
    width = std::max(width, metrics.horizontalAdvance(Q(gpTrans->pNames[i])) + 5);
  maxIDSize = width + 10;
  stgResid->setColumnWidth(0, maxIDSize);
  // Every column stays in view beside the plot: the splitter gives the grid its columns' width.
  const int columns = maxIDSize + 4 * stgResid->horizontalHeader()->defaultSectionSize();
  stgResid->setMinimumWidth(columns + stgResid->verticalScrollBar()->sizeHint().width() + 2 * stgResid->frameWidth());
}

void TfHelmRes::FillHelmertLine() {
  ediHelm->setText(Q(HelmertLine(gpTrans->sHelmert)));
  ediHelm->setCursorPosition(0);
}

void TfHelmRes::ShowCounts() {
  OnCount = 0;
  for (int32_t i = 1; i <= gpTrans->PointsCount; ++i)
    if (gpTrans->pSynchro[i]) ++OnCount;
  OffCount = gpTrans->PointsCount - OnCount;
  labUsed->setText(QString::number(gpTrans->PointsCount));
  labOn->setText(QString::number(OnCount));
  labOff->setText(QString::number(OffCount));
}

void TfHelmRes::FillGrid() {
  table_ = HelmertTable(*gpTrans);
  const int n = static_cast<int>(table_.points.size());
  RMSAll = table_.stats.rmsAll;
  RMSOn = table_.stats.rmsOn;
  RMSOff = table_.stats.rmsOff;
  // One sort after the whole fill instead of one per changed cell.
  sorted_->setDynamicSortFilter(false);
  sorted_->pointCount = n;
  model_->setRowCount(n + 4);
  for (int column = 0; column < 5; ++column)
    model_->setHorizontalHeaderItem(column, new QStandardItem(Q(table_.header[static_cast<size_t>(column)])));
  for (int i = 1; i <= n; ++i) SetPointRow(i, table_.points[static_cast<size_t>(i - 1)], gpTrans->pSynchro[i]);
  SetValueRow(*model_, n, THelmertRow{});
  SetValueRow(*model_, n + 1, table_.rmsOn);
  SetValueRow(*model_, n + 2, table_.rmsOff);
  SetValueRow(*model_, n + 3, table_.rmsAll);
  sorted_->setDynamicSortFilter(true);
  sorted_->invalidate();
  DrawPlot();
}

void TfHelmRes::DrawPlot() {
  ResidPlot->SetPlot(ResidualPlotGeometry(HelmertPlotInput(*gpTrans)), Q(HelmertPlotTitle()));
}

void TfHelmRes::SelectPointRow(int point) {
  if (!gpTrans || point < 1 || point > gpTrans->PointsCount) return;
  const QModelIndex index = sorted_->mapFromSource(model_->index(point - 1, 0));
  if (!index.isValid()) return;
  stgResid->setCurrentIndex(index);
  stgResid->selectRow(index.row());
  stgResid->scrollTo(index);
}

void TfHelmRes::SetPointRow(int point, const THelmertRow& cells, bool used) {
  const int row = point - 1;
  const QBrush ink(used ? Qt::black : Qt::red);
  for (int column = 0; column < 5; ++column) {
    auto* item = new QStandardItem(Q(cells[static_cast<size_t>(column)]));
    item->setForeground(ink);
    item->setEditable(false);
    if (column == 0) item->setData(item->text(), kSortRole);
    else if (column == kOnOffColumn) item->setData(used ? 1.0 : 0.0, kSortRole);
    else item->setData(std::fabs(item->text().trimmed().toDouble()), kSortRole);
    model_->setItem(row, column, item);
  }
}

void TfHelmRes::SetValueRow(QStandardItemModel& model, int row, const THelmertRow& cells) {
  for (int column = 0; column < 5; ++column) {
    auto* item = new QStandardItem(Q(cells[static_cast<size_t>(column)]));
    item->setEditable(false);
    model.setItem(row, column, item);
  }
}

QString TfHelmRes::CellText(int row, int column) const {
  if (row == 0) return model_->headerData(column, Qt::Horizontal).toString();
  const QStandardItem* item = model_->item(row - 1, column);
  return item ? item->text() : QString();
}

bool TfHelmRes::RowDrawnRed(int row) const {
  const QStandardItem* item = model_->item(row - 1, 0);
  return item && item->foreground().color() == Qt::red;
}

bool TfHelmRes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == stgResid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QModelIndex current = stgResid->currentIndex();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid() &&
        current.column() == kOnOffColumn) {
      stgResidDblClick(current);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfHelmRes::stgResidDblClick(const QModelIndex& viewIndex) {
  if (!gpTrans || !viewIndex.isValid() || viewIndex.column() != kOnOffColumn) return;
  const int point = sorted_->mapToSource(viewIndex).row() + 1;
  if (point < 1 || point > gpTrans->PointsCount) return;
  const bool used = gpTrans->pSynchro[point];
  if (used && OnCount <= kMinUsedPoints) return;  // at least 4 points stay in the estimation
  gpTrans->pSynchro[point] = !used;
  ShowCounts();
  HelmertEnabled = gpTrans->DefineHelmertCoeffs() == 0;
  if (HelmertEnabled) {
    FillHelmertLine();
    FillGrid();
    return;
  }
  // The figures stay those of the last successful estimation; the point's own row tells its state.
  THelmertRow cells = table_.points[static_cast<size_t>(point - 1)];
  cells[kOnOffColumn] = HelmertOnOffText(!used);
  SetPointRow(point, cells, !used);
  ResidPlot->SetPointOn(point, !used);
  Show(kCannotDefine);
}

QString TfHelmRes::ReportStartName() {
  const QString base = Q(ProgramFolderWritable() ? ProgramFolder() : UserDataFolder());
  return QDir(base).filePath("HelmertReport.txt");
}

void TfHelmRes::spbReportClick() {
  if (!HelmertEnabled || !gpTrans) {
    Show(kCannotDefine);
    return;
  }
  const std::vector<std::string> lines = HelmertReportLines(S(ediHelm->text()), table_);
  const QString name = fileDialogs_.SaveFileName(this, Tr("Report~Отчет~~Звіт"), ReportStartName(),
                                                 "Text files|*.txt|All files|*.*", "txt");
  if (name.isEmpty()) return;
  if (!WriteTextLinesAtomic(S(name), lines)) ShowComposed(Tr(texts::kCannotWrite) + name + Q(WriteFailureSuffix()));
}

}  // namespace pelorin
