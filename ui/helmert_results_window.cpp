/*
 * Shows one fit in a modal dialog: its parameters, its statistics, a sortable table of residuals
 * beside a plot, and a text report. Execute keeps the translator and opens the dialog; the show
 * event then runs FormShow, which takes over the model and fills the controls from the translator.
 * Switching a point flips its flag in the translator's pSynchro, estimates again and, on success,
 * refills the figures from the new fit; on failure the old figures stay and helmertEnabled_ turns
 * false, which the caller reads once the dialog closes. Points count from 1 in the translator and
 * stand at row point - 1 of the item model, while the view shows them through a sorting proxy, so
 * a view row must be mapped before it names a point.
 */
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
#include <QPalette>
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
#include "support/number_format.h"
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

// The column that takes part in switching: a double click, Space or Enter elsewhere in the table
// switches nothing. It is also the index of the on/off text in a THelmertRow.
constexpr int kOnOffColumn = 4;
constexpr int kTestColumn = 5;  // the point's w
// The rows of the residual tables fill columns 0 to 4; the last column, w, is filled from the
// fit's point statistics instead.
constexpr int kColumns = 6;
constexpr int kTestColumnWidth = 84;
// The sort keys are stored apart from the displayed text, so that padded numbers sort by value and
// not as strings.
constexpr int kSortRole = Qt::UserRole + 1;
constexpr int kParameterSlots = 9;  // the most a fit has: the affine with an inclined height plane
const char* const kCannotDefine = estimation_texts::kCannotDefine;
const char* const kCannotDefineAffine =
    "Cannot define the affine transformation~Аффинное преобразование не определено~~Афінне перетворення не визначене";
const char* const kCaption =
    "Helmert coefficients~Результаты расчета коэффициентов Хельмерта~~Результати розрахунку коефіцієнтів Гельмерта";
const char* const kAffineCaption =
    "Affine transformation~Результаты расчета аффинного преобразования~~Результати розрахунку афінного перетворення";
// RowFlagged recognises a flagged row by this very colour, so no other use of the background may
// share it.
const QColor kFlaggedRow(0xff, 0xe0, 0xb2);

// Where each parameter of a fit stands in the grid of parameters: row, group of columns. The
// geocentric shifts, rotations and scale by rows; the plane part in the first two groups (shifts,
// rotations, scales), the height part in the third.
struct TPlace {
  // Compared with the untranslated parameter name, not with the caption shown in the window.
  const char* name;
  int row, group;
};
// Some names share a cell, such as DX and DN at row 0, group 0, because they belong to different
// models. Should two such names meet in one fit, FillParameters gives the cell to the first and
// finds another for the second.
constexpr TPlace kPlaces[] = {
    {"DX", 0, 0},        {"DY", 0, 1},     {"DZ", 0, 2},     {"RX", 1, 0},     {"RY", 1, 1},       {"RZ", 1, 2},
    {"Scale", 2, 0},     {"DN", 0, 0},     {"DE", 0, 1},     {"DH", 0, 2},     {"Rotation", 1, 0}, {"RotationX", 1, 0},
    {"RotationY", 1, 1}, {"SlopeN", 1, 2}, {"ScaleX", 2, 0}, {"ScaleY", 2, 1}, {"SlopeE", 2, 2}};

// The parameters' names as the window shows them: the report's, the words among them translated.
constexpr std::pair<const char*, const char*> kShownNames[] = {{"Scale", "Scale~Масштаб~~Масштаб"},
                                                               {"Rotation", "Rotation~Поворот~~Поворот"},
                                                               {"RotationX", "RotationX~Поворот X~~Поворот X"},
                                                               {"RotationY", "RotationY~Поворот Y~~Поворот Y"},
                                                               {"ScaleX", "ScaleX~Масштаб X~~Масштаб X"},
                                                               {"ScaleY", "ScaleY~Масштаб Y~~Масштаб Y"},
                                                               {"SlopeN", "SlopeN~Уклон N~~Ухил N"},
                                                               {"SlopeE", "SlopeE~Уклон E~~Ухил E"}};

// A name without an entry in kShownNames, such as "DX", is shown as it is.
QString ShownName(const std::string& name) {
  for (const auto& [key, text] : kShownNames)
    if (name == key) return Tr(text);
  return Q(name);
}

// The style hint steers Qt to a similar face where the family is not installed: a typewriter face
// for Courier New, whose equal widths keep the padded figures in line, and a sans serif one for
// other families.
QFont FixedPitchFont(const QString& family) {
  QFont font(family);
  font.setFixedPitch(true);
  font.setStyleHint(family == "Courier New" ? QFont::TypeWriter : QFont::SansSerif);
  return font;
}

// The minimum width keeps the captions that follow in the row from moving when a short count gains
// or loses a digit.
QLabel* BoldCount(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setMinimumWidth(40);
  return label;
}

// NaN stands for a figure the fit could not give and is shown as a dash.
QString DashOr(Extended value, int decimals) {
  return std::isnan(value) ? QString("-") : Q(FormatFixed(value, decimals));
}

}  // namespace

// Sorts the point rows by the clicked column while the blank and RMS rows stay below them in their
// own order. Residual columns sort by size (the worst point first when descending), names in
// natural order ("P2" before "P10"); equal keys keep the store order.
class TResidualSortModel : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  // The source rows below this number are points, the rest are the blank and RMS rows. FillGrid
  // sets it together with the row count while dynamic sorting is off; a stale value would sort RMS
  // rows among the points.
  int pointCount = 0;

 protected:
  // Both indexes are of the source model, so row() is the store order and not the order on screen.
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    const bool leftPoint = left.row() < pointCount, rightPoint = right.row() < pointCount;
    if (!leftPoint || !rightPoint) {
      // Points all rank as -1, ahead of the other rows, which rank by their own row. With 5
      // points, a point against row 6 compares -1 with 6. The proxy turns the comparison round for
      // a descending sort, so the test is turned round as well, and the RMS rows stay at the
      // bottom in both directions.
      const int l = leftPoint ? -1 : left.row(), r = rightPoint ? -1 : right.row();
      return sortOrder() == Qt::AscendingOrder ? l < r : l > r;
    }
    const QVariant a = left.data(kSortRole), b = right.data(kSortRole);
    if (left.column() == 0) return collator_.compare(a.toString(), b.toString()) < 0;
    return a.toDouble() < b.toDouble();
  }

 private:
  // Built once and kept, since a sort calls lessThan many times and setting up a collator for each
  // comparison would be slow.
  QCollator collator_ = [] {
    QCollator c;
    c.setNumericMode(true);
    c.setCaseSensitivity(Qt::CaseSensitive);
    return c;
  }();
};

// Whether the window is of the plane kind is settled here for its whole life; TakeChoice may later
// change the model within that kind only. The object name is how the Helmert tab finds an existing
// window again. TranslateForm comes last because BuildWindow puts in raw texts with their "~"
// parts.
TfHelmRes::TfHelmRes(IFileDialogs& fileDialogs, QWidget* parent, TEstimationModel model)
    : QDialog(parent), fileDialogs_(fileDialogs), plane_(IsPlaneModel(model)) {
  choice_.model = model;
  setObjectName(Plane() ? "fAffineRes" : "fHelmRes");
  BuildWindow();
  TranslateForm(this);
}

TfHelmRes::~TfHelmRes() = default;

// Makes the nine slots of four labels each (name, value, deviation, unit) once; FillParameters
// later changes their texts and moves them, but creates none. The widget passed in must already
// have a box layout.
void TfHelmRes::BuildParameters(QWidget* top) {
  parameterGrid_ = new QGridLayout;
  parameterGrid_->setHorizontalSpacing(6);
  parameterGrid_->setVerticalSpacing(2);
  const QFont fixed = FixedPitchFont("Courier New");
  for (int k = 0; k < kParameterSlots; ++k) {
    auto* name = new QLabel(top);
    auto* value = new QLabel(top);
    auto* sigma = new QLabel(top);
    auto* unit = new QLabel(top);
    name->setObjectName(QString("labParameterName%1").arg(k + 1));
    value->setObjectName(QString("labParameter%1").arg(k + 1));
    sigma->setObjectName(QString("labParameterSigma%1").arg(k + 1));
    unit->setObjectName(QString("labParameterUnit%1").arg(k + 1));
    // A fixed-pitch font lets the digits of figures in one column line up, and selectable text
    // lets the user copy a single figure.
    for (QLabel* figure : {value, sigma}) {
      figure->setFont(fixed);
      figure->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    sigma->setToolTip(
        "Standard deviation: the parameter is known to about this much~СКО: параметр известен примерно с такой "
        "точностью~~СКВ: параметр відомий приблизно з такою точністю");
    // Room after the unit, before the next group.
    unit->setContentsMargins(0, 0, 18, 0);
    // The four lists grow together and share the slot as index. They must hold the slot's labels
    // before PlaceParameter is called, which reads them from the lists.
    parameterNames_.push_back(name);
    parameterValues_.push_back(value);
    parameterSigmas_.push_back(sigma);
    parameterUnits_.push_back(unit);
    // A first place, row by row: slot 4 goes to row 1, group 1. FillParameters settles the final
    // one.
    PlaceParameter(k, k / 3, k % 3);
  }
  // Three groups of four labels take columns 0 to 11; the empty column 12 absorbs spare width, so
  // the groups stay together at the left.
  parameterGrid_->setColumnStretch(12, 1);
  static_cast<QBoxLayout*>(top->layout())->addLayout(parameterGrid_);
}

// Moves a slot's four labels to side by side cells of a group; group 2, for example, takes columns
// 8 to 11. Each label is taken out of the grid first, so that a move does not leave it in its old
// cell as well.
void TfHelmRes::PlaceParameter(int slot, int row, int group) {
  const auto k = static_cast<size_t>(slot);
  QLabel* const labels[] = {parameterNames_[k], parameterValues_[k], parameterSigmas_[k], parameterUnits_[k]};
  for (int column = 0; column < 4; ++column) {
    parameterGrid_->removeWidget(labels[column]);
    parameterGrid_->addWidget(labels[column], row, 4 * group + column);
  }
}

// Builds the controls and connects them without reading the translator, which is not set yet;
// whatever depends on a fit is filled in by FormShow.
void TfHelmRes::BuildWindow() {
  setWindowTitle(Plane() ? kAffineCaption : kCaption);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QWidget(this);
  top->setObjectName("panTop");
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  label1_ = new QLabel(Plane() ? "Affine transformation coefficients~Коэффициенты аффинного преобразования~~"
                                 "Коефіцієнти афінного перетворення"
                               : "Helmert coefficients~Коэффициенты Хельмерта~~Коефіцієнти Гельмерта",
                       top);
  label1_->setObjectName("Label1");
  label1_->setWordWrap(true);
  QFont bold = label1_->font();
  bold.setBold(true);
  label1_->setFont(bold);
  topLayout->addWidget(label1_);
  BuildParameters(top);
  auto* statistics = new QHBoxLayout;
  labSigma0_ = new QLabel(top);
  labSigma0_->setObjectName("labSigma0");
  labSigma0_->setToolTip(
      "Sigma0, the a-posteriori standard deviation of unit weight: how far a coordinate typically lies from the "
      "fit~Sigma0, СКО единицы веса a posteriori: насколько обычно координата отстоит от модели~~Sigma0, СКВ "
      "одиниці ваги a posteriori: наскільки зазвичай координата відстоїть від моделі");
  labCorrelation_ = new QLabel(top);
  labCorrelation_->setObjectName("labCorrelation");
  labCorrelation_->setToolTip(
      "The two parameters the points can tell apart least (close to 1: hardly at all)~Два параметра, которые "
      "точки различают хуже всего (близко к 1: почти не различают)~~Два параметри, які точки розрізняють "
      "найгірше (близько до 1: майже не розрізняють)");
  for (QLabel* l : {labSigma0_, labCorrelation_}) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statistics->addWidget(labSigma0_);
  statistics->addSpacing(24);
  statistics->addWidget(labCorrelation_);
  statistics->addStretch(1);
  topLayout->addLayout(statistics);
  ediHelm_ = new QLineEdit(top);
  ediHelm_->setObjectName("ediHelm");
  // Translated on the spot: accessible names are not among the texts that TranslateForm is
  // described as handling.
  ediHelm_->setAccessibleName(Tr("Helmert= line~Строка Helmert=~~Рядок Helmert="));
  ediHelm_->setReadOnly(true);  // still selectable and copyable: the line goes into a catalogue
  ediHelm_->setMinimumWidth(531);
  ediHelm_->setFont(FixedPitchFont("Arial"));
  ediHelm_->setToolTip(
      "Select and copy the line into a catalogue section~Выделите и скопируйте строку в раздел каталога~~"
      "Виділіть і скопіюйте рядок у розділ каталогу");
  // A plane model's keys are several lines: Copy lines takes them to a catalogue.
  ediHelm_->setVisible(!Plane());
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
  spbCopyLines_->setToolTip(
      Plane() ? "Copy the catalogue keys (AffTrans…, AffRotation…, AffScale…, AffSlope…) for a catalogue "
                "section~Копировать ключи каталога (AffTrans…, AffRotation…, AffScale…, AffSlope…) для раздела "
                "каталога~~Копіювати ключі каталогу (AffTrans…, AffRotation…, AffScale…, AffSlope…) для розділу "
                "каталогу"
              : "Copy the Helmert= line for a catalogue section~Копировать строку Helmert= для "
                "раздела каталога~~Копіювати рядок Helmert= для розділу каталогу");
  spbCopyLines_->setIcon(QIcon::fromTheme("edit-copy"));
  // In a dialog, push buttons are auto-default, and Enter presses one of them. With this off,
  // Enter in the table cannot set off a button; the window's other buttons are treated the same
  // way.
  spbCopyLines_->setAutoDefault(false);
  connect(spbCopyLines_, &QPushButton::clicked, this, &TfHelmRes::spbCopyLinesClick);
  counts->addWidget(spbCopyLines_);
  auto* blunder = new QHBoxLayout;
  labBlunder_ = new QLabel(top);
  labBlunder_->setObjectName("labBlunder");
  labBlunder_->setWordWrap(true);
  labBlunder_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  spbBlunderOff_ = new QPushButton(
      "Switch &off the blunder and estimate again~&Исключить грубую ошибку и пересчитать~~Ви&мкнути грубу "
      "помилку й перерахувати",
      top);
  spbBlunderOff_->setObjectName("spbBlunderOff");
  spbBlunderOff_->setAutoDefault(false);
  // Stays disabled until ShowFit finds a probable blunder that may be switched off.
  spbBlunderOff_->setEnabled(false);
  connect(spbBlunderOff_, &QPushButton::clicked, this, &TfHelmRes::spbBlunderOffClick);
  blunder->addWidget(labBlunder_, 1);
  blunder->addWidget(spbBlunderOff_);
  topLayout->addWidget(ediHelm_);
  topLayout->addLayout(counts);
  topLayout->addLayout(blunder);
  layout->addWidget(top);

  // Rows come with FillGrid. This model keeps the store order throughout; sorting happens in the
  // proxy alone, which is why row + 1 is always the point's number here.
  items_ = new QStandardItemModel(0, kColumns, this);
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
  // Section -1 means no sorting. It has to be set before sorting is enabled, because enabling it
  // sorts at once by the section the header indicates.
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
  // The row height follows the table's own font, with 6 pixels to spare, instead of the style's
  // default.
  stgResid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(stgResid_->font()).height() + 6);
  connect(stgResid_, &QTableView::doubleClicked, this, &TfHelmRes::stgResidDblClick);
  // Lets eventFilter see Space and Enter before the table handles them, so that a point can be
  // switched from the keyboard.
  stgResid_->installEventFilter(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName("residualSplitter");
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(stgResid_);
  residPlot_ = new TResidualPlotView(splitter);
  splitter->addWidget(residPlot_);
  // The plot takes the extra width when the window grows; the grid has no need of it, as
  // SetNameColumnWidth sets its minimum to the width of its columns.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  // A click in the plot only selects the point's row; it does not switch the point.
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

  resize(980, 660);
  FitOnScreenWhenShown(this);
}

// Blocks until the dialog is closed. Showing it triggers FormShow through showEvent, so the
// translator has to be set first. The pointer is kept after the return, and the translator must
// live as long as the window may use it.
void TfHelmRes::Execute(TPointTranslator& translator) {
  SetTranslator(&translator);
  exec();
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Refilling then would throw away the user's sorting and scroll position, so only a
// showing by the program fills the window.
void TfHelmRes::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && gpTrans_) FormShow();
  QDialog::showEvent(event);
}

// The model of the translator's last fit (or, before any, the one it is set to fit), when it is of
// the window's kind; else the window keeps its model and takes the height part and critical value.
// The translator is set to fit it again.
void TfHelmRes::TakeChoice() {
  const TEstimationChoice from = gpTrans_->Fit.fitted ? gpTrans_->Fit.choice : gpTrans_->Estimation;
  // Example: a window last set to the affine is opened after a Helmert fit. The kinds differ, so
  // it keeps the affine and takes only the other settings from that fit.
  const TEstimationModel model = IsPlaneModel(from.model) == plane_ ? from.model : choice_.model;
  choice_ = from;
  choice_.model = model;
  gpTrans_->Estimation = choice_;
}

// The order matters: TakeChoice settles the model that the title and the fill methods use, and
// ShowCounts must come before ShowFit, which compares onCount_ with the model's fewest points.
void TfHelmRes::FormShow() {
  // The Helmert tab opens the window only while its flag says that a set exists, so the showing
  // starts with a valid one; SwitchPoint updates this afterwards.
  helmertEnabled_ = true;
  TakeChoice();
  setWindowTitle(Tr(Plane() ? kAffineCaption : kCaption));
  label1_->setText(Q(EstimationModelTitle(choice_)));
  onCount_ = offCount_ = 0;
  // Each showing starts in the store's order, the order the user typed the points in.
  stgResid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Sorting by column -1 puts the proxy back into the source model's order.
  sorted_->sort(-1);
  SetNameColumnWidth();
  FillParameters();
  ShowCounts();
  FillGrid();
  ShowFit();
  stgResid_->scrollToTop();
}

// Wide enough for the longest name and the RMS labels, measured with the grid's own font.
void TfHelmRes::SetNameColumnWidth() {
  const QFontMetrics metrics(stgResid_->font());
  // The longest RMS label is the lower bound, so the column is wide enough even with short point
  // names or none.
  int width = metrics.horizontalAdvance(Tr("RMS(Off)~СКО(Искл.)~~СКВ(Викл.)")) + 10;
  // pNames is read from 1 to PointsCount, like the translator's other point arrays.
  for (int32_t i = 1; i <= gpTrans_->PointsCount; ++i)
    width = std::max(width, metrics.horizontalAdvance(Q(gpTrans_->pNames[i])) + 5);
  nameColumnWidth_ = width + 10;
  stgResid_->setColumnWidth(0, nameColumnWidth_);
  stgResid_->setColumnWidth(kTestColumn, kTestColumnWidth);
  // Every column stays in view beside the plot: the splitter gives the grid its columns' width.
  const int columns = nameColumnWidth_ + 4 * stgResid_->horizontalHeader()->defaultSectionSize() + kTestColumnWidth;
  // The scroll bar and both frame edges are added, so that they do not cover the last column. A
  // name column of 120 pixels, for example, needs 120 + 4 * 100 + 84 = 604 before them.
  stgResid_->setMinimumWidth(columns + stgResid_->verticalScrollBar()->sizeHint().width() +
                             2 * stgResid_->frameWidth());
}

// The fit's parameters with their standard deviations and units (a geocentric model's values with
// the decimals of its "Helmert=" line), and the lines Copy lines takes. Without statistics (a
// translator whose results were set by hand) the catalogue values stand alone.
void TfHelmRes::FillParameters() {
  // The key is the untranslated name that kPlaces is searched for; the name beside it is the text
  // shown, which may be translated.
  struct TShown {
    std::string key;
    QString name, value, sigma, unit;
  };
  std::vector<TShown> shown;
  std::vector<TEstimatedParameter> lineParameters;
  // The method runs again after each successful switch, and without this the lines of earlier fits
  // would pile up in what Copy lines takes.
  catalogueLines_.clear();
  if (Plane()) {
    for (const std::string& line : PlaneCatalogueKeyLines(*gpTrans_, choice_)) catalogueLines_ << Q(line);
  } else {
    const std::string line = HelmertLine(gpTrans_->sHelmert);
    ediHelm_->setText(Q(line));
    // Shows the line from its start; after setText the cursor stands at the end, and a long line
    // would show its tail.
    ediHelm_->setCursorPosition(0);
    lineParameters = HelmertParameters(line);
    catalogueLines_ << Q(line);
  }
  const TEstimationFit& fit = gpTrans_->Fit;
  if (fit.fitted) {
    for (size_t k = 0; k < fit.parameters.size(); ++k) {
      const TFitParameter& p = fit.parameters[k];
      // The line's values are paired with the fit's parameters by position, so both must come in
      // the same order. A parameter past the end of the line's list, and any of a plane model,
      // gets four decimals from the fit itself, or a dash for NaN.
      const QString value = !Plane() && k < lineParameters.size() ? Q(lineParameters[k].value) : DashOr(p.value, 4);
      shown.push_back({p.name, ShownName(p.name), value, QString::fromUtf8("\u00b1 ") + DashOr(p.sigma, 4),
                       Q(ParameterUnitText(p.unit))});
    }
  } else {
    // With no fit there is no deviation to show, so that label stays empty.
    for (const TEstimatedParameter& p : Plane() ? AffineParameters(*gpTrans_) : lineParameters)
      shown.push_back({p.name, Q(p.name), Q(p.value), QString(), Q(p.unit)});
  }
  // Each parameter at its place; the slots left over take the free places.
  bool taken[3][3] = {};
  // One entry for each slot; row -1 marks a slot that has no place yet.
  std::vector<std::pair<int, int>> places;
  for (int k = 0; k < kParameterSlots; ++k) {
    std::pair<int, int> place{-1, -1};
    if (k < static_cast<int>(shown.size()))
      for (const TPlace& p : kPlaces)
        if (shown[static_cast<size_t>(k)].key == p.name && !taken[p.row][p.group]) place = {p.row, p.group};
    // A parameter that kPlaces does not name, or whose cell is taken, gets the cell of its own
    // number if that is free: slot 5 would go to row 1, group 2. Otherwise it waits for the next
    // pass.
    if (place.first < 0 && k < static_cast<int>(shown.size()) && !taken[k / 3][k % 3]) place = {k / 3, k % 3};
    if (place.first >= 0) taken[place.first][place.second] = true;
    places.push_back(place);
  }
  // Runs after all the named places are given out, so that an empty slot cannot take a cell a
  // parameter needs. Nine slots share nine cells, so each finds one; the inner loop ends as soon
  // as the place is set. Cell 7, for example, is row 2, group 1.
  for (auto& place : places)
    for (int cell = 0; place.first < 0 && cell < 9; ++cell)
      if (!taken[cell / 3][cell % 3]) {
        place = {cell / 3, cell % 3};
        taken[cell / 3][cell % 3] = true;
      }
  // Slots beyond the fit's parameters are written too, with empty texts, so that nothing stays
  // from an earlier model with more parameters.
  for (int k = 0; k < kParameterSlots; ++k) {
    const auto slot = static_cast<size_t>(k);
    const TShown p = slot < shown.size() ? shown[slot] : TShown{};
    PlaceParameter(k, places[slot].first, places[slot].second);
    parameterNames_[slot]->setText(slot < shown.size() ? p.name + " =" : QString());
    parameterValues_[slot]->setText(p.value);
    parameterSigmas_[slot]->setText(p.sigma);
    parameterUnits_[slot]->setText(p.unit);
    // A screen reader would otherwise read a bare number; the name and the unit come from the
    // neighbouring labels.
    parameterValues_[slot]->setAccessibleName(p.name + (p.unit.isEmpty() ? "" : ", " + p.unit));
  }
}

// Sigma0 and the degrees of freedom, the largest correlation and the blunder test's verdict, with
// the button that switches the probable blunder off.
void TfHelmRes::ShowFit() {
  // Relies on onCount_ and choice_ being up to date, so ShowCounts and TakeChoice run before it.
  const TEstimationFit& fit = gpTrans_->Fit;
  if (!fit.fitted) {
    // Without statistics, texts of an earlier showing must not stand beside the new parameters.
    for (QLabel* l : {labSigma0_, labCorrelation_, labBlunder_}) l->clear();
    spbBlunderOff_->setEnabled(false);
    return;
  }
  labSigma0_->setText(QString::fromUtf8("\u03c30 = ") + Q(Sigma0Text(fit)) +
                      Tr(", degrees of freedom: ~, степеней свободы: ~~, ступенів свободи: ") +
                      QString::number(fit.dof));
  // The two parameters by the names the window gives them.
  const auto count = static_cast<int>(fit.parameters.size());
  // Indexes outside the parameter list mean that there is no pair to name, and a dash is shown
  // instead.
  const bool correlated =
      fit.correlatedA >= 0 && fit.correlatedB >= 0 && fit.correlatedA < count && fit.correlatedB < count;
  labCorrelation_->setText(Tr("Largest correlation: ~Наибольшая корреляция: ~~Найбільша кореляція: ") +
                           (correlated ? ShownName(fit.parameters[static_cast<size_t>(fit.correlatedA)].name) + ", " +
                                             ShownName(fit.parameters[static_cast<size_t>(fit.correlatedB)].name) +
                                             " " + DashOr(fit.maxCorrelation, 4)
                                       : QString("-")));
  labBlunder_->setText(Q(BlunderVerdictText(*gpTrans_)));
  QFont font = labBlunder_->font();
  font.setBold(fit.blunder > 0);
  labBlunder_->setFont(font);
  QPalette palette = labBlunder_->palette();
  // The label is reused from fit to fit, so both branches set a colour: dark red for a blunder,
  // and the palette's ordinary text colour to undo the red once no blunder is left.
  palette.setColor(QPalette::WindowText, fit.blunder > 0 ? QColor(0xb2, 0x18, 0x2b) : palette.color(QPalette::Text));
  labBlunder_->setPalette(palette);
  labBlunder_->setToolTip(Tr("A point whose w exceeds ~Точка с w больше ~~Точку з w більше ") +
                          Q(FormatFixed(choice_.criticalValue, 2)) +
                          Tr(" is flagged (*)~ отмечена (*)~~ позначено (*)"));
  const int fewest = MinimumPointsOn(choice_);
  // The same limit as in SwitchPoint, so the button does not offer a switch that would be refused.
  // If the model needs 3 points, it is enabled from 4 points on.
  spbBlunderOff_->setEnabled(fit.blunder > 0 && onCount_ > fewest);
  // The tooltip explains the one case that would puzzle the user: a blunder is named, yet the
  // button is disabled.
  spbBlunderOff_->setToolTip(fit.blunder > 0 && onCount_ <= fewest
                                 ? Tr("At least ~Не меньше ~~Не менше ") + QString::number(fewest) +
                                       Tr(" points stay on for this model~ точек остаются включёнными для этой "
                                          "модели~~ точок лишаються ввімкненими для цієї моделі")
                                 : QString());
}

// Counts afresh from the translator's flags instead of adjusting the old numbers, so it has to run
// after each change of pSynchro.
void TfHelmRes::ShowCounts() {
  onCount_ = 0;
  for (int32_t i = 1; i <= gpTrans_->PointsCount; ++i)
    if (gpTrans_->pSynchro[i]) ++onCount_;
  offCount_ = gpTrans_->PointsCount - onCount_;
  labUsed_->setText(QString::number(gpTrans_->PointsCount));
  labOn_->setText(QString::number(onCount_));
  labOff_->setText(QString::number(offCount_));
}

// Rebuilds all rows, headers and the plot from the translator's present results. table_ and tests_
// are kept as members because SwitchPoint redraws a single row from them when an estimation fails.
void TfHelmRes::FillGrid() {
  table_ = LocalResidualTable(*gpTrans_, choice_.model);
  // The report of a Helmert model is written from this table, not from the one on screen, whose
  // residuals are in each point's own horizon.
  if (!Plane()) reportTable_ = HelmertTable(*gpTrans_);
  const int n = static_cast<int>(table_.points.size());
  const TEstimationFit& fit = gpTrans_->Fit;
  // One entry per table row even without statistics, so that the loop over the rows can index it
  // freely; the loop below fills in what the fit has.
  tests_.assign(static_cast<size_t>(n), TPointTest{});
  for (int i = 0; fit.fitted && i < n && i < static_cast<int>(fit.points.size()); ++i) {
    const TFitPoint& p = fit.points[static_cast<size_t>(i)];
    TPointTest& test = tests_[static_cast<size_t>(i)];
    test.flagged = p.flagged;
    // A point without w gets -1, which sorts it below points whose w is zero or more.
    test.size = std::isnan(p.wPoint) ? -1.0 : static_cast<double>(p.wPoint);
    // Each text is built for the same width: a number in 7 places with 2 decimals, then two
    // characters for the mark. 3.456 flagged gives "   3.46 *", and the dash stands where the last
    // digit would.
    test.text =
        std::isnan(p.wPoint) ? QString("      -  ") : Q(FormatFixedWidth(p.wPoint, 7, 2)) + (p.flagged ? " *" : "  ");
  }
  // One sort after the whole fill instead of one per changed cell.
  sorted_->setDynamicSortFilter(false);
  sorted_->pointCount = n;
  // Four rows follow the points: a blank one, then the RMS of the points on, of those off and of
  // all. With 5 points these are rows 5 to 8.
  items_->setRowCount(n + 4);
  const QString sortHint = Tr("Click to sort; the RMS rows stay below~Щелчок сортирует; строки СКО остаются внизу~~"
                              "Клацання сортує; рядки СКВ лишаються внизу");
  const QString sign =
      Tr(Plane() ? "Destination minus estimated~Принимающий минус вычисленный~~Призначення мінус обчислене"
                 : "Estimated minus destination, in the point's own horizon~Вычисленный минус принимающий, в "
                   "горизонте точки~~Обчислене мінус призначення, у горизонті точки");
  const QString testHint =
      Tr("w: the residual over the standard deviation it should have (sigma0 of the fit without the point); "
         "* and a coloured row: w above ~w: невязка, делённая на её ожидаемое СКО (sigma0 модели без этой "
         "точки); * и цветная строка: w больше ~~w: нев'язка, поділена на її очікуване СКВ (sigma0 моделі без "
         "цієї точки); * і кольоровий рядок: w більше ") +
      Q(FormatFixed(choice_.criticalValue, 2));
  for (int column = 0; column < kColumns; ++column) {
    auto* header =
        new QStandardItem(column == kTestColumn ? QString("      w") : Q(table_.header[static_cast<size_t>(column)]));
    // Only the three residual columns tell which way the difference is taken, as the sign differs
    // between the plane and the other models.
    header->setToolTip(column >= 1 && column <= 3 ? sign + ". " + sortHint
                       : column == kTestColumn    ? testHint + ". " + sortHint
                                                  : sortHint);
    items_->setHorizontalHeaderItem(column, header);
  }
  for (int i = 1; i <= n; ++i)
    SetPointRow(i, table_.points[static_cast<size_t>(i - 1)], gpTrans_->pSynchro[i],
                tests_[static_cast<size_t>(i - 1)]);
  SetValueRow(*items_, n, THelmertRow{});
  SetValueRow(*items_, n + 1, table_.rmsOn);
  SetValueRow(*items_, n + 2, table_.rmsOff);
  SetValueRow(*items_, n + 3, table_.rmsAll);
  sorted_->setDynamicSortFilter(true);
  // Applies the sorting the user has chosen to the new values, so that a switch does not lose it.
  sorted_->invalidate();
  DrawPlot();
}

// Redraws the plot completely from the present fit. After a failed estimation SwitchPoint changes
// just the one point in it.
void TfHelmRes::DrawPlot() {
  residPlot_->SetPlot(EstimationPlot(*gpTrans_, choice_.model), Q(EstimationPlotTitle(choice_.model)));
}

// The point's number leads to its source row and from there to the row on screen: point 3 is
// source row 2, wherever the sorting shows it. Numbers outside the store are ignored.
void TfHelmRes::SelectPointRow(int point) {
  if (!gpTrans_ || point < 1 || point > gpTrans_->PointsCount) return;
  const QModelIndex index = sorted_->mapFromSource(items_->index(point - 1, 0));
  if (!index.isValid()) return;
  stgResid_->setCurrentIndex(index);
  stgResid_->selectRow(index.row());
  stgResid_->scrollTo(index);
}

void TfHelmRes::SetPointRow(int point, const THelmertRow& cells, bool used, const TPointTest& test) {
  const int row = point - 1;
  // The ink tells whether the point is on, the background whether it is flagged, so both can be
  // seen at once. RowDrawnRed reads the state back from the red.
  const QBrush ink(used ? Qt::black : Qt::red);
  for (int column = 0; column < kColumns; ++column) {
    auto* item = new QStandardItem(column == kTestColumn ? test.text : Q(cells[static_cast<size_t>(column)]));
    item->setForeground(ink);
    if (test.flagged) item->setBackground(kFlaggedRow);
    item->setEditable(false);
    // Names are keyed as text, the on/off state as 1 or 0, and w by its size. Residuals are keyed
    // without their sign, so -0.052 counts as larger than 0.031; a cell that holds no number gets
    // 0.
    if (column == 0) item->setData(item->text(), kSortRole);
    else if (column == kOnOffColumn) item->setData(used ? 1.0 : 0.0, kSortRole);
    else if (column == kTestColumn) item->setData(test.size, kSortRole);
    else item->setData(std::fabs(item->text().trimmed().toDouble()), kSortRole);
    items_->setItem(row, column, item);
  }
}

// Needs no sort keys: lessThan places these rows by their position alone. The w column stays
// blank, as there is no w for a group of points.
void TfHelmRes::SetValueRow(QStandardItemModel& model, int row, const THelmertRow& cells) {
  for (int column = 0; column < kColumns; ++column) {
    auto* item = new QStandardItem(column < 5 ? Q(cells[static_cast<size_t>(column)]) : QString());
    item->setEditable(false);
    model.setItem(row, column, item);
  }
}

// Row 0 is the header and row 1 the first point. The source model is read, so the answer does not
// depend on how the view is sorted.
QString TfHelmRes::CellText(int row, int column) const {
  if (row == 0) return items_->headerData(column, Qt::Horizontal).toString();
  const QStandardItem* item = items_->item(row - 1, column);
  return item ? item->text() : QString();
}

// The first cell stands for the whole row, since SetPointRow gives all cells of a row the same
// ink.
bool TfHelmRes::RowDrawnRed(int row) const {
  const QStandardItem* item = items_->item(row - 1, 0);
  return item && item->foreground().color() == Qt::red;
}

// A cell that was given no background has a brush of style NoBrush, so the style is tested before
// the colour.
bool TfHelmRes::RowFlagged(int row) const {
  const QStandardItem* item = items_->item(row - 1, 0);
  return item && item->background().style() != Qt::NoBrush && item->background().color() == kFlaggedRow;
}

// Space, Return and Enter on an on/off cell act like a double click. Returning true ends the event
// there; other keys and cells go on to the usual handling.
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

// The window's model, whatever the translator was set to fit since.
bool TfHelmRes::Estimate() {
  gpTrans_->Estimation = choice_;
  // Code 0 is success; with any other code SwitchPoint keeps the earlier figures on screen.
  return gpTrans_->DefineEstimation() == 0;
}

// The models other than the full Helmert set and the affine share one general text.
const char* TfHelmRes::FailureText() const {
  switch (choice_.model) {
    case TEstimationModel::Helmert: return kCannotDefine;
    case TEstimationModel::Affine: return kCannotDefineAffine;
    default: return estimation_texts::kModelNotDetermined;
  }
}

void TfHelmRes::stgResidDblClick(const QModelIndex& viewIndex) {
  if (!gpTrans_ || !viewIndex.isValid() || viewIndex.column() != kOnOffColumn) return;
  // The view row is mapped back, as the table may be sorted: the top row may hold source row 6,
  // which is point 7. On a blank or RMS row the number exceeds PointsCount, and SwitchPoint
  // ignores it.
  SwitchPoint(sorted_->mapToSource(viewIndex).row() + 1);
}

void TfHelmRes::spbBlunderOffClick() {
  if (!gpTrans_ || !helmertEnabled_ || !gpTrans_->Fit.fitted) return;
  // Copied before SwitchPoint, whose new estimation replaces the fit and may name another blunder
  // or none.
  const int point = gpTrans_->Fit.blunder;
  // A point that is already off must not get through, because SwitchPoint toggles and would switch
  // it on again.
  if (point < 1 || point > gpTrans_->PointsCount || !gpTrans_->pSynchro[point]) return;
  SwitchPoint(point);
  // Done after the switch, because a refill replaces the items and may move the row to another
  // place in the sorting.
  SelectPointRow(point);
}

// Toggles the point and estimates at once. When the estimation fails the point stays as switched;
// the user can switch it back or change another, and each switch tries again.
void TfHelmRes::SwitchPoint(int point) {
  if (point < 1 || point > gpTrans_->PointsCount) return;
  const bool used = gpTrans_->pSynchro[point];
  // Applies to switching off only; a point can be switched on whatever the count.
  if (used && onCount_ <= MinimumPointsOn(choice_)) return;  // the model's fewest points stay in the estimation
  // Set before ShowCounts and Estimate, so that both work with the point's new state.
  gpTrans_->pSynchro[point] = !used;
  ShowCounts();
  helmertEnabled_ = Estimate();
  if (helmertEnabled_) {
    FillParameters();
    FillGrid();
    ShowFit();
    return;
  }
  // The figures stay those of the last successful estimation; the point's own row tells its state.
  // No set: no blunder to switch off.
  spbBlunderOff_->setEnabled(false);
  // A copy: table_ itself keeps the rows of the last successful estimation.
  THelmertRow cells = table_.points[static_cast<size_t>(point - 1)];
  cells[kOnOffColumn] = HelmertOnOffText(!used);
  // The residuals and the w test are the old ones; the on/off text, its sort key and the ink are
  // new.
  SetPointRow(point, cells, !used, tests_[static_cast<size_t>(point - 1)]);
  residPlot_->SetPointOn(point, !used);
  // The message comes last, when the row and the plot already show the point's new state.
  Show(FailureText());
}

QString TfHelmRes::ReportStartName() const {
  const QString name = Plane() ? "AffineReport.txt" : "HelmertReport.txt";
  // Beside the point files, when the points came from files.
  if (gpTrans_ && !gpTrans_->strList && !gpTrans_->hpsFileName.empty()) {
    const QDir folder = QFileInfo(Q(gpTrans_->hpsFileName)).absoluteDir();
    // If the folder no longer exists, the name falls through to the program's folder or, where
    // that cannot be written to, the user's data folder.
    if (folder.exists()) return folder.filePath(name);
  }
  const QString base = Q(ProgramFolderWritable() ? ProgramFolder() : UserDataFolder());
  return QDir(base).filePath(name);
}

void TfHelmRes::spbCopyLinesClick() {
  // Without lines the clipboard keeps what it had. The lines of a plane model are joined by line
  // breaks, with none after the last.
  if (!catalogueLines_.isEmpty()) QGuiApplication::clipboard()->setText(catalogueLines_.join("\n"));
}

void TfHelmRes::spbReportClick() {
  // After a failed switch the tables on screen are those of an earlier set of points, so no report
  // is written from them.
  if (!helmertEnabled_ || !gpTrans_) {
    Show(FailureText());
    return;
  }
  // As the command line writes it: the model's lines, then the lines that name the model, the
  // datums, the files and the date, then the fit's precision and the blunder test.
  gpTrans_->Estimation = choice_;
  // A Helmert report takes the line from its box and the table kept by FillGrid, so it holds the
  // figures of the last successful fill.
  std::vector<std::string> lines =
      Plane() ? AffineReportLines(*gpTrans_) : HelmertReportLines(S(ediHelm_->text()), reportTable_);
  for (const std::string& line : EstimationReportOrigin(*gpTrans_, choice_.model, {}, ReportDate()))
    lines.push_back(line);
  for (const std::string& line : EstimationFitLines(*gpTrans_)) lines.push_back(line);
  const QString name = fileDialogs_.SaveFileName(this, Tr("Report~Отчет~~Звіт"), ReportStartName(),
                                                 "Text files|*.txt|All files|*.*", "txt");
  // An empty name means that the user cancelled the dialog.
  if (name.isEmpty()) return;
  if (!WriteTextLinesAtomic(S(name), lines)) ShowComposed(Tr(texts::kCannotWrite) + name + Q(WriteFailureSuffix()));
}

}  // namespace pelorin
