#include "ui/helmert_results_window.h"

#include <QClipboard>
#include <QCollator>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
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

#include "services/estimation_results.h"
#include "support/paths.h"
#include "support/text_file.h"
#include "translation/point_translator.h"
#include "ui/form_translation.h"
#include "ui/residual_plot_view.h"
#include "ui/screen_fit.h"
#include "ui/seams.h"
#include "ui/texts.h"
#include "ui/ui_text.h"

namespace pelorin {

namespace {

constexpr int kOnOffColumn = 4;
constexpr int kSortRole = Qt::UserRole + 1;
constexpr int kParameters = 7;
const char* const kCannotDefine =
    "Cannot define Helmert coefficients~Коэффициенты Хельмерта не определены~~Коефіцієнти Гельмерта не визначені";
const char* const kCannotDefineAffine =
    "Cannot define the affine transformation~Аффинное преобразование не определено~~Афінне перетворення не визначене";
const char* const kCaption =
    "Helmert coefficients~Результаты расчета коэффициентов Хельмерта~~Результати розрахунку коефіцієнтів Гельмерта";
const char* const kAffineCaption =
    "Affine transformation~Результаты расчета аффинного преобразования~~Результати розрахунку афінного перетворення";
// Where each parameter stands in the grid of parameters: row, group of three columns.
constexpr std::pair<int, int> kHelmertPlaces[kParameters] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}};
constexpr std::pair<int, int> kAffinePlaces[kParameters] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};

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

TfHelmRes::TfHelmRes(IFileDialogs& fileDialogs, QWidget* parent, TEstimationModel model)
    : QDialog(parent), fileDialogs_(fileDialogs), model_(model) {
  setObjectName(Affine() ? "fAffineRes" : "fHelmRes");
  BuildWindow();
  TranslateForm(this);
}

TfHelmRes::~TfHelmRes() = default;

void TfHelmRes::BuildParameters(QWidget* top) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  const QFont fixed = FixedPitchFont("Courier New");
  for (int k = 0; k < kParameters; ++k) {
    const auto [row, group] = (Affine() ? kAffinePlaces : kHelmertPlaces)[k];
    auto* name = new QLabel(top);
    auto* value = new QLabel(top);
    auto* unit = new QLabel(top);
    name->setObjectName(QString("labParameterName%1").arg(k + 1));
    value->setObjectName(QString("labParameter%1").arg(k + 1));
    unit->setObjectName(QString("labParameterUnit%1").arg(k + 1));
    value->setFont(fixed);
    value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The unit right after the value; room before the next group.
    auto* cell = new QHBoxLayout;
    cell->setSpacing(4);
    cell->addWidget(value);
    cell->addWidget(unit);
    cell->addSpacing(24);
    cell->addStretch(1);
    grid->addWidget(name, row, 2 * group);
    grid->addLayout(cell, row, 2 * group + 1);
    parameterNames_.push_back(name);
    parameterValues_.push_back(value);
    parameterUnits_.push_back(unit);
  }
  grid->setColumnStretch(5, 1);
  static_cast<QBoxLayout*>(top->layout())->addLayout(grid);
}

void TfHelmRes::BuildWindow() {
  setWindowTitle(Affine() ? kAffineCaption : kCaption);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QWidget(this);
  top->setObjectName("panTop");
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  label1_ = new QLabel(Affine() ? "Affine transformation coefficients~Коэффициенты аффинного преобразования~~"
                                  "Коефіцієнти афінного перетворення"
                                : "Helmert coefficients~Коэффициенты Хельмерта~~Коефіцієнти Гельмерта",
                       top);
  label1_->setObjectName("Label1");
  QFont bold = label1_->font();
  bold.setBold(true);
  label1_->setFont(bold);
  topLayout->addWidget(label1_);
  BuildParameters(top);
  ediHelm_ = new QLineEdit(top);
  ediHelm_->setObjectName("ediHelm");
  ediHelm_->setAccessibleName(Tr("Helmert= line~Строка Helmert=~~Рядок Helmert="));
  ediHelm_->setReadOnly(true);  // still selectable and copyable: the line goes into a catalogue
  ediHelm_->setMinimumWidth(531);
  ediHelm_->setFont(FixedPitchFont("Arial"));
  ediHelm_->setToolTip(
      "Select and copy the line into a catalogue section~Выделите и скопируйте строку в раздел каталога~~"
      "Виділіть і скопіюйте рядок у розділ каталогу");
  // The affine keys are seven lines: Copy lines takes them to a catalogue.
  ediHelm_->setVisible(!Affine());
  auto* counts = new QHBoxLayout;
  auto* label9 = new QLabel("Points~Точек", top);
  label9->setObjectName("Label9");
  auto* label10 = new QLabel("Used:~Всего:", top);
  label10->setObjectName("Label10");
  auto* label11 = new QLabel("On:~Включено:", top);
  label11->setObjectName("Label11");
  auto* label12 = new QLabel("Off:~Исключено:", top);
  label12->setObjectName("Label12");
  labUsed_ = BoldCount(top, "labUsed");
  labOn_ = BoldCount(top, "labOn");
  labOff_ = BoldCount(top, "labOff");
  counts->addWidget(label9);
  counts->addSpacing(12);
  for (auto [caption, value] : {std::pair{label10, labUsed_}, {label11, labOn_}, {label12, labOff_}}) {
    counts->addWidget(caption);
    counts->addWidget(value);
  }
  counts->addStretch(1);
  spbCopyLines_ = new QPushButton("&Copy lines~&Копировать строки~~&Копіювати рядки", top);
  spbCopyLines_->setObjectName("spbCopyLines");
  spbCopyLines_->setToolTip(Affine() ? "Copy the AffTrans…, AffRotation… and AffScale… lines for a catalogue "
                                       "section~Копировать строки AffTrans…, AffRotation… и AffScale… для раздела "
                                       "каталога~~Копіювати рядки AffTrans…, AffRotation… і AffScale… для розділу "
                                       "каталогу"
                                     : "Copy the Helmert= line for a catalogue section~Копировать строку Helmert= для "
                                       "раздела каталога~~Копіювати рядок Helmert= для розділу каталогу");
  spbCopyLines_->setIcon(QIcon::fromTheme("edit-copy"));
  spbCopyLines_->setAutoDefault(false);
  connect(spbCopyLines_, &QPushButton::clicked, this, &TfHelmRes::spbCopyLinesClick);
  counts->addWidget(spbCopyLines_);
  topLayout->addWidget(ediHelm_);
  topLayout->addLayout(counts);
  layout->addWidget(top);

  items_ = new QStandardItemModel(0, 5, this);
  sorted_ = new TResidualSortModel(this);
  sorted_->setSourceModel(items_);
  sorted_->setSortRole(kSortRole);
  stgResid_ = new QTableView(this);
  stgResid_->setObjectName("stgResid");
  stgResid_->setAccessibleName(Tr("Residuals~Невязки~~Нев'язки"));
  stgResid_->setModel(sorted_);
  stgResid_->setFont(FixedPitchFont("Courier New"));
  // The header texts are padded to line up over the fixed-width numbers.
  stgResid_->horizontalHeader()->setFont(stgResid_->font());
  stgResid_->horizontalHeader()->setStretchLastSection(true);
  stgResid_->verticalHeader()->hide();
  stgResid_->horizontalHeader()->setDefaultSectionSize(100);
  stgResid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  stgResid_->horizontalHeader()->setSortIndicatorClearable(true);  // a third click brings back the store order
  stgResid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  stgResid_->horizontalHeader()->setToolTip(
      "Click to sort; the RMS rows stay below~Щелчок сортирует; строки СКО остаются внизу~~"
      "Клацання сортує; рядки СКВ лишаються внизу");
  stgResid_->setSortingEnabled(true);
  stgResid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab and Shift+Tab go on to the next control; the arrow keys move between the cells.
  stgResid_->setTabKeyNavigation(false);
  stgResid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  stgResid_->setShowGrid(true);
  stgResid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  stgResid_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  stgResid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(stgResid_->font()).height() + 6);
  connect(stgResid_, &QTableView::doubleClicked, this, &TfHelmRes::stgResidDblClick);
  stgResid_->installEventFilter(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName("residualSplitter");
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(stgResid_);
  residPlot_ = new TResidualPlotView(splitter);
  splitter->addWidget(residPlot_);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  connect(residPlot_, &TResidualPlotView::pointClicked, this, &TfHelmRes::SelectPointRow);
  layout->addWidget(splitter, 1);

  auto* bottom = new QHBoxLayout;
  spbReport_ = new QPushButton("&Report~&Отчет~~&Звіт", this);
  spbReport_->setObjectName("spbReport");
  spbReport_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  spbExit_ = new QPushButton("&Exit~Вы&ход~~&Вихід", this);
  spbExit_->setObjectName("spbExit");
  spbExit_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  spbReport_->setAutoDefault(false);
  spbExit_->setAutoDefault(false);
  bottom->addWidget(spbReport_);
  bottom->addStretch(1);
  bottom->addWidget(spbExit_);
  layout->addLayout(bottom);
  connect(spbReport_, &QPushButton::clicked, this, &TfHelmRes::spbReportClick);
  connect(spbExit_, &QPushButton::clicked, this, &QDialog::accept);

  resize(980, 640);
  FitOnScreenWhenShown(this);
}

void TfHelmRes::Execute(TPointTranslator& translator) {
  SetTranslator(&translator);
  exec();
}

void TfHelmRes::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && gpTrans_) FormShow();
  QDialog::showEvent(event);
}

void TfHelmRes::FormShow() {
  helmertEnabled_ = true;
  setWindowTitle(Tr(Affine() ? kAffineCaption : kCaption));
  onCount_ = offCount_ = 0;
  // Each showing starts in the store's order, the order the user typed the points in.
  stgResid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  sorted_->sort(-1);
  SetNameColumnWidth();
  FillParameters();
  ShowCounts();
  FillGrid();
  stgResid_->scrollToTop();
}

// Wide enough for the longest name and the RMS labels, measured with the grid's own font.
void TfHelmRes::SetNameColumnWidth() {
  const QFontMetrics metrics(stgResid_->font());
  int width = metrics.horizontalAdvance(Tr("RMS(Off)~СКО(Искл.)~~СКВ(Викл.)")) + 10;
  for (int32_t i = 1; i <= gpTrans_->PointsCount; ++i)
    width = std::max(width, metrics.horizontalAdvance(Q(gpTrans_->pNames[i])) + 5);
  nameColumnWidth_ = width + 10;
  stgResid_->setColumnWidth(0, nameColumnWidth_);
  // Every column stays in view beside the plot: the splitter gives the grid its columns' width.
  const int columns = nameColumnWidth_ + 4 * stgResid_->horizontalHeader()->defaultSectionSize();
  stgResid_->setMinimumWidth(columns + stgResid_->verticalScrollBar()->sizeHint().width() +
                             2 * stgResid_->frameWidth());
}

// The parameters as the report writes them, and the lines Copy lines takes.
void TfHelmRes::FillParameters() {
  std::vector<TEstimatedParameter> parameters;
  catalogueLines_.clear();
  if (Affine()) {
    parameters = AffineParameters(*gpTrans_);
    for (const std::string& line : AffineCatalogueLines(*gpTrans_)) catalogueLines_ << Q(line);
  } else {
    const std::string line = HelmertLine(gpTrans_->sHelmert);
    ediHelm_->setText(Q(line));
    ediHelm_->setCursorPosition(0);
    parameters = HelmertParameters(line);
    catalogueLines_ << Q(line);
  }
  for (int k = 0; k < kParameters; ++k) {
    const bool known = k < static_cast<int>(parameters.size());
    const TEstimatedParameter p = known ? parameters[static_cast<size_t>(k)] : TEstimatedParameter{};
    parameterNames_[static_cast<size_t>(k)]->setText(Q(p.name) + " =");
    parameterValues_[static_cast<size_t>(k)]->setText(Q(p.value));
    parameterUnits_[static_cast<size_t>(k)]->setText(Q(p.unit));
    parameterValues_[static_cast<size_t>(k)]->setAccessibleName(Q(p.name) + (p.unit.empty() ? "" : ", " + Q(p.unit)));
  }
}

void TfHelmRes::ShowCounts() {
  onCount_ = 0;
  for (int32_t i = 1; i <= gpTrans_->PointsCount; ++i)
    if (gpTrans_->pSynchro[i]) ++onCount_;
  offCount_ = gpTrans_->PointsCount - onCount_;
  labUsed_->setText(QString::number(gpTrans_->PointsCount));
  labOn_->setText(QString::number(onCount_));
  labOff_->setText(QString::number(offCount_));
}

void TfHelmRes::FillGrid() {
  table_ = LocalResidualTable(*gpTrans_, model_);
  if (!Affine()) reportTable_ = HelmertTable(*gpTrans_);
  const int n = static_cast<int>(table_.points.size());
  // One sort after the whole fill instead of one per changed cell.
  sorted_->setDynamicSortFilter(false);
  sorted_->pointCount = n;
  items_->setRowCount(n + 4);
  const QString sortHint = Tr("Click to sort; the RMS rows stay below~Щелчок сортирует; строки СКО остаются внизу~~"
                              "Клацання сортує; рядки СКВ лишаються внизу");
  const QString sign =
      Tr(Affine() ? "Destination minus estimated~Принимающий минус вычисленный~~Призначення мінус обчислене"
                  : "Estimated minus destination, in the point's own horizon~Вычисленный минус принимающий, в "
                    "горизонте точки~~Обчислене мінус призначення, у горизонті точки");
  for (int column = 0; column < 5; ++column) {
    auto* header = new QStandardItem(Q(table_.header[static_cast<size_t>(column)]));
    header->setToolTip(column >= 1 && column <= 3 ? sign + ". " + sortHint : sortHint);
    items_->setHorizontalHeaderItem(column, header);
  }
  for (int i = 1; i <= n; ++i) SetPointRow(i, table_.points[static_cast<size_t>(i - 1)], gpTrans_->pSynchro[i]);
  SetValueRow(*items_, n, THelmertRow{});
  SetValueRow(*items_, n + 1, table_.rmsOn);
  SetValueRow(*items_, n + 2, table_.rmsOff);
  SetValueRow(*items_, n + 3, table_.rmsAll);
  sorted_->setDynamicSortFilter(true);
  sorted_->invalidate();
  DrawPlot();
}

void TfHelmRes::DrawPlot() {
  if (Affine()) residPlot_->SetPlot(ResidualPlotGeometry(AffinePlotInput(*gpTrans_)), Q(AffinePlotTitle()));
  else residPlot_->SetPlot(ResidualPlotGeometry(HelmertPlotInput(*gpTrans_)), Q(HelmertPlotTitle()));
}

void TfHelmRes::SelectPointRow(int point) {
  if (!gpTrans_ || point < 1 || point > gpTrans_->PointsCount) return;
  const QModelIndex index = sorted_->mapFromSource(items_->index(point - 1, 0));
  if (!index.isValid()) return;
  stgResid_->setCurrentIndex(index);
  stgResid_->selectRow(index.row());
  stgResid_->scrollTo(index);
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
    items_->setItem(row, column, item);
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
  if (row == 0) return items_->headerData(column, Qt::Horizontal).toString();
  const QStandardItem* item = items_->item(row - 1, column);
  return item ? item->text() : QString();
}

bool TfHelmRes::RowDrawnRed(int row) const {
  const QStandardItem* item = items_->item(row - 1, 0);
  return item && item->foreground().color() == Qt::red;
}

bool TfHelmRes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == stgResid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QModelIndex current = stgResid_->currentIndex();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid() &&
        current.column() == kOnOffColumn) {
      stgResidDblClick(current);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TfHelmRes::Estimate() {
  return (Affine() ? gpTrans_->DefineAffineCoeffs() : gpTrans_->DefineHelmertCoeffs()) == 0;
}

void TfHelmRes::stgResidDblClick(const QModelIndex& viewIndex) {
  if (!gpTrans_ || !viewIndex.isValid() || viewIndex.column() != kOnOffColumn) return;
  const int point = sorted_->mapToSource(viewIndex).row() + 1;
  if (point < 1 || point > gpTrans_->PointsCount) return;
  const bool used = gpTrans_->pSynchro[point];
  if (used && onCount_ <= MinimumPointsOn(model_)) return;  // the model's fewest points stay in the estimation
  gpTrans_->pSynchro[point] = !used;
  ShowCounts();
  helmertEnabled_ = Estimate();
  if (helmertEnabled_) {
    FillParameters();
    FillGrid();
    return;
  }
  // The figures stay those of the last successful estimation; the point's own row tells its state.
  THelmertRow cells = table_.points[static_cast<size_t>(point - 1)];
  cells[kOnOffColumn] = HelmertOnOffText(!used);
  SetPointRow(point, cells, !used);
  residPlot_->SetPointOn(point, !used);
  Show(Affine() ? kCannotDefineAffine : kCannotDefine);
}

QString TfHelmRes::ReportStartName() const {
  const QString name = Affine() ? "AffineReport.txt" : "HelmertReport.txt";
  // Beside the point files, when the points came from files.
  if (gpTrans_ && !gpTrans_->strList && !gpTrans_->hpsFileName.empty()) {
    const QDir folder = QFileInfo(Q(gpTrans_->hpsFileName)).absoluteDir();
    if (folder.exists()) return folder.filePath(name);
  }
  const QString base = Q(ProgramFolderWritable() ? ProgramFolder() : UserDataFolder());
  return QDir(base).filePath(name);
}

void TfHelmRes::spbCopyLinesClick() {
  if (!catalogueLines_.isEmpty()) QGuiApplication::clipboard()->setText(catalogueLines_.join("\n"));
}

void TfHelmRes::spbReportClick() {
  if (!helmertEnabled_ || !gpTrans_) {
    Show(Affine() ? kCannotDefineAffine : kCannotDefine);
    return;
  }
  // The model's lines, then the lines that name the model, the datums, the files and the date.
  std::vector<std::string> lines =
      Affine() ? AffineReportLines(*gpTrans_) : HelmertReportLines(S(ediHelm_->text()), reportTable_);
  const std::vector<std::string> origin = EstimationReportOrigin(*gpTrans_, model_, {}, ReportDate());
  lines.insert(lines.end(), origin.begin(), origin.end());
  const QString name = fileDialogs_.SaveFileName(this, Tr("Report~Отчет~~Звіт"), ReportStartName(),
                                                 "Text files|*.txt|All files|*.*", "txt");
  if (name.isEmpty()) return;
  if (!WriteTextLinesAtomic(S(name), lines)) ShowComposed(Tr(texts::kCannotWrite) + name + Q(WriteFailureSuffix()));
}

}  // namespace pelorin
