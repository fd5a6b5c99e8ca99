// The conversion side's layout and handlers: each handler reads its control and passes the value
// to the translator's side, then brings the side's dependent controls up to date.
#include "ui/conversion_side_tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "geodesy/datum.h"
#include "support/number_format.h"
#include "support/text_numbers.h"
#include "support/user_number_format.h"
#include "translation/prepared_conversion.h"
#include "ui/form_translation.h"
#include "ui/radio_group.h"
#include "ui/side_picker.h"
#include "ui/texts.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"
#include "ui/window_numbers.h"
#include "ui/window_parts.h"

namespace pelorin {

using namespace window_parts;

namespace {

// Each text packs its translations into one string separated by "~" and "~~", so a caller passes
// it through Tr before showing it. Any position other than the two feet ones falls to metres,
// which also covers a list with nothing selected.
const char* UnitHint(int units) {
  switch (units) {
    case posFoot: return "Feet~Футы~~Фути";
    case posSurveyFoot: return "US Survey Feet~Амер. футы~~Амер. фути";
    default: return "Metres~Метры~~Метри";
  }
}

// Covers only the forms in which one box holds the whole angle. Degrees, minutes and seconds never
// come here from ArrangeEdits, which gives those boxes hints of their own; passed in, posDms would
// fall to the decimal degrees text.
const char* AngleHint(int position) {
  switch (position) {
    case posRadians: return "Radians~Радианы~~Радіани";
    case posGon: return "Gons~Гоны~~Гони";
    default: return "Decimal degrees~Десятичные градусы~~Десяткові градуси";
  }
}

}  // namespace

// The order matters: Build asks the picker for its two groups, so the picker must exist first, and
// Connect needs the widgets that Build makes. Connecting last also means that filling the lists
// and setting their first values runs none of the handlers.
TConversionSideTab::TConversionSideTab(TSide side, TPointTranslator& translator, QWidget* parent)
    : QWidget(parent), side_(side), translator_(translator) {
  setObjectName(IsSource() ? "tabSourceSide" : "tabResultSide");
  picker_ = new TSidePicker(TSidePicker::TLook::Conversion, side, translator, this);
  // A plane correction without an ellipsoid converts grid coordinates into grid coordinates only.
  picker_->planeOnlyFault = [this] { return translator_.PlaneOnlyUseFault(sideSource, sideDest); };
  Build();
  Connect();
}

// Some widgets exist on one side only: the layout row on the source, the accuracy check box and
// the path and accuracy boxes on the destination. Methods that serve both sides test those
// pointers before use, so a new one-sided widget needs the same test. Grid row 0 holds the file,
// row 1 the side's own options, and rows 2 and 3 the labels and boxes of the typed point.
void TConversionSideTab::Build() {
  const bool s = IsSource();
  auto* pageLayout = new QVBoxLayout(this);

  pageLayout->addWidget(picker_->BuildDatumGroup(this));
  pageLayout->addWidget(picker_->BuildFormatGroup(this));

  auto* coordGroup = new QGroupBox(s ? "Source coordinate~Исходные координаты~~Вихідні координати"
                                     : "Destination coordinate~Координаты результата~~Координати результату",
                                   this);
  auto* coordGrid = new QGridLayout(coordGroup);
  rdbFile_ = Named(new QRadioButton("File~Файл~~Файл", coordGroup), SideName("rdb", s, "File"));
  ediFile_ = SizedBox(Named(new QLineEdit(coordGroup), SideName("edi", s, "File")), "/home/user/points.txt", true);
  spbFile_ = NewBrowseButton(SideName("spb", s, "File"), kBrowseText, coordGroup);
  spbShowFile_ =
      NewToolButton(SideName("spbShow", s, "File"), QStyle::SP_FileDialogContentsView, kViewHint, coordGroup);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(ediFile_, 1);
  fileRow->addWidget(spbFile_);
  fileRow->addWidget(spbShowFile_);
  coordGrid->addWidget(rdbFile_, 0, 0);
  coordGrid->addLayout(fileRow, 0, 1, 1, 3);
  // The source file's layout: point lines, or a table with its columns, delimiter and header; on
  // the destination, whether the result file gets each point's accuracy.
  const int typedRow = 2;
  if (s) {
    BuildLayoutRow(coordGroup, coordGrid, 1);
  } else {
    chbAccuracy_ = Named(new QCheckBox("Accuracy of each point in the result file~Точность каждой точки в файле "
                                       "результата~~Точність кожної точки у файлі результату",
                                       coordGroup),
                         "chbDAccuracy");
    chbAccuracy_->setToolTip(
        "Each converted point gets its accuracy in metres after its numbers (before its remark), or in a column "
        "after the named ones of a table whose columns name no acc; \"unknown\" where a step states none, and the "
        "heights' own after it where they go through a geoid~Каждая пересчитанная точка получает свою точность в "
        "метрах после чисел (перед примечанием) или в столбце после названных в таблице, столбцы которой не "
        "называют acc; \"unknown\", где шаг её не указывает, и точность высот после неё, если они идут через "
        "геоид~~Кожна перерахована точка отримує свою точність у метрах після чисел (перед приміткою) або у "
        "стовпці після названих у таблиці, стовпці якої не називають acc; \"unknown\", де крок її не вказує, і "
        "точність висот після неї, якщо вони йдуть через геоїд");
    coordGrid->addWidget(chbAccuracy_, 1, 1, 1, 3);
  }
  rdbTyped_ = Named(new QRadioButton(s ? "Input~Ввод~~Введення" : "Output~Вывод~~Виведення", coordGroup),
                    s ? "rdbSInput" : "rdbDOutput");
  coordGrid->addWidget(rdbTyped_, typedRow, 0);
  labLat_ = Named(new QLabel(texts::kLatitude, coordGroup), SideName("lab", s, "Lat"));
  labLong_ = Named(new QLabel(texts::kLongitude, coordGroup), SideName("lab", s, "Long"));
  labAlt_ = Named(new QLabel(texts::kAltitude, coordGroup), SideName("lab", s, "Alt"));
  coordGrid->addWidget(labLat_, typedRow, 1);
  coordGrid->addWidget(labLong_, typedRow, 2);
  coordGrid->addWidget(labAlt_, typedRow, 3);
  // The pointers are taken by reference, so the call fills the members themselves. The third box
  // takes the spare width because it holds the whole value whenever the degrees and minutes boxes
  // are hidden. The temporary QByteArray behind each name lives until the end of its statement,
  // long enough for SideName to read it.
  auto makeValueRow = [&](QLineEdit*& d, QLineEdit*& m, QLineEdit*& sec, const char* what) {
    auto* row = new QHBoxLayout;
    d = Named(new QLineEdit(coordGroup), SideName("edi", s, (QByteArray(what) + "D").constData()));
    m = Named(new QLineEdit(coordGroup), SideName("edi", s, (QByteArray(what) + "M").constData()));
    sec = Named(new QLineEdit(coordGroup), SideName("edi", s, (QByteArray(what) + "S").constData()));
    SizedBox(d, "-180", false);
    SizedBox(m, "60", false);
    SizedBox(sec, "-5540944.4680", true);
    row->addWidget(d);
    row->addWidget(m);
    row->addWidget(sec, 1);
    return row;
  };
  // Created before the boxes: the keyboard reaches it first, as the eye does.
  butClip_ = Named(new QPushButton(s ? "From Clip~Из буфера~~З буфера" : "To Clip~В буфер~~До буфера", coordGroup),
                   s ? "butFromClip" : "butToClip");
  coordGrid->addWidget(butClip_, typedRow + 1, 0);
  coordGrid->addLayout(makeValueRow(ediLatD_, ediLatM_, ediLatS_, "Lat"), typedRow + 1, 1);
  coordGrid->addLayout(makeValueRow(ediLongD_, ediLongM_, ediLongS_, "Long"), typedRow + 1, 2);
  ediAlt_ = Named(new QLineEdit(coordGroup), SideName("edi", s, "Alt"));
  SizedBox(ediAlt_, "-1000.000", true);
  coordGrid->addWidget(ediAlt_, typedRow + 1, 3);
  labLat_->setBuddy(ediLatD_);
  labLong_->setBuddy(ediLongD_);
  labAlt_->setBuddy(ediAlt_);
  // On the source side From Clip pastes into this box and its change signal starts the reading of
  // the point; on the destination side ShowResult leaves here the text that To Clip copies.
  ediData_ = Named(new QLineEdit(coordGroup), SideName("edi", s, "Data"));
  ediData_->setVisible(false);
  ediData_->setFocusPolicy(Qt::NoFocus);  // a helper of the clipboard buttons, never typed into
  ediData_->setProperty(kHiddenHelper, true);
  coordGrid->setColumnStretch(1, 3);
  coordGrid->setColumnStretch(2, 3);
  coordGrid->setColumnStretch(3, 2);
  pageLayout->addWidget(coordGroup);
  if (!s) {
    // The path the points take and how far to trust it, read-only: it can be read to its end and
    // copied, the tooltip gives it step by step. Under it the typed point's own accuracy, as a file
    // run's accuracy field gives it. The two boxes stand one above the other.
    auto* trustRows = new QGridLayout;
    ediPath_ = SizedBox(Named(new QLineEdit(this), "ediDPath"), "0000000000", true);
    ediPath_->setReadOnly(true);
    labPath_ = Named(NewLabel("Path:~Путь:~~Шлях:", ediPath_, this), "labDPath");
    ediAccuracy_ = SizedBox(Named(new QLineEdit(this), "ediDAccuracy"), "0000000000", true);
    ediAccuracy_->setReadOnly(true);
    labAccuracy_ =
        Named(NewLabel("Point accuracy:~Точность точки:~~Точність точки:", ediAccuracy_, this), "labDAccuracy");
    trustRows->addWidget(labPath_, 0, 0);
    trustRows->addWidget(ediPath_, 0, 1);
    trustRows->addWidget(labAccuracy_, 1, 0);
    trustRows->addWidget(ediAccuracy_, 1, 1);
    trustRows->setColumnStretch(1, 1);
    pageLayout->addLayout(trustRows);
  }
  pageLayout->addStretch(1);
  if (!s) {
    // The destination mode follows the source mode; the user cannot set it.
    rdbFile_->setEnabled(false);
    rdbTyped_->setEnabled(false);
    for (QLineEdit* box : CoordinateBoxes()) box->setReadOnly(true);
  }
}

void TConversionSideTab::BuildLayoutRow(QWidget* group, QGridLayout* grid, int row) {
  // In a row of its own under the file box. The row's natural width does not enter the grid (whose
  // column stretches would widen the window for it); its minimum does (set once the texts are
  // translated).
  layoutRow_ = Named(new QWidget(group), "wdgSLayoutRow");
  layoutRow_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  QWidget* const parent = layoutRow_;
  // The order of the entries is part of the code: index 1 means a table in FileLayout,
  // SetFileLayout and UpdateModeControls.
  cbxLayout_ = NewList("cbxSLayout", {"Point lines~Строки точек~~Рядки точок", "Table~Таблица~~Таблиця"}, parent);
  cbxLayout_->setToolTip(
      "Point lines: a name, then the numbers; a table: cells between delimiters, in the columns named "
      "beside~Строки точек: имя, затем числа; таблица: ячейки между разделителями, в столбцах, указанных "
      "рядом~~Рядки точок: назва, потім числа; таблиця: клітинки між роздільниками, у стовпцях, указаних поруч");
  cbxColumns_ = Named(new QComboBox(parent), "cbxSColumns");
  cbxColumns_->setEditable(true);
  // The box is editable for comma-separated columns of the user's own. NoInsert keeps such a text
  // from being added to the presets when Enter is pressed.
  cbxColumns_->setInsertPolicy(QComboBox::NoInsert);
  cbxColumns_->addItems({"PNEZD", "PENZD", "PNEZ", "PENZ", "NEZ", "ENZ"});
  cbxColumns_->setMinimumContentsLength(10);
  // The width follows the minimum of ten characters set above and not the longest entry, so the
  // list does not widen the row; longer column texts scroll inside the box.
  cbxColumns_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbxColumns_->setToolTip(
      "A preset (P name, N E Z coordinates, D the cells after them) or columns comma-separated: name, n, e, z (x, "
      "y, z geocentric), - a column kept, acc and vacc the result's accuracy~Набор (P имя, N E Z координаты, D "
      "ячейки после них) или столбцы через запятую: name, n, e, z (x, y, z геоцентрические), - столбец без "
      "изменений, acc и vacc точность результата~~Набір (P назва, N E Z координати, D клітинки після них) або "
      "стовпці через кому: name, n, e, z (x, y, z геоцентричні), - стовпець без змін, acc і vacc точність "
      "результату");
  // The entries must stay in the order of kDelimiters in FileLayout, which turns the index into a
  // delimiter, and of DelimiterCode, which SetFileLayout uses for the way back.
  cbxDelimiter_ = NewList("cbxSDelimiter",
                          {"Comma ,~Запятая ,~~Кома ,", "Semicolon ;~Точка с запятой ;~~Крапка з комою ;",
                           "Tab~Табуляция~~Табуляція", "Blanks~Пробелы~~Пропуски"},
                          parent);
  chbHeader_ = Named(new QCheckBox("Header line~Строка заголовка~~Рядок заголовка", parent), "chbSHeader");
  chbHeader_->setToolTip(
      "The first line names the columns: it is written first, its coordinate names following the result's "
      "type~Первая строка называет столбцы: она пишется первой, названия координат по типу "
      "результата~~Перший рядок називає стовпці: його записано першим, назви координат за типом результату");
  auto* cells = new QHBoxLayout(layoutRow_);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->addWidget(NewLabel("Layout~Формат~~Формат", cbxLayout_, layoutRow_));
  cells->addWidget(cbxLayout_);
  cells->addSpacing(8);
  cells->addWidget(NewLabel("Columns~Столбцы~~Стовпці", cbxColumns_, layoutRow_));
  cells->addWidget(cbxColumns_, 1);
  cells->addSpacing(8);
  cells->addWidget(NewLabel("Delimiter~Разделитель~~Роздільник", cbxDelimiter_, layoutRow_));
  cells->addWidget(cbxDelimiter_);
  cells->addSpacing(8);
  cells->addWidget(chbHeader_);
  grid->addWidget(layoutRow_, row, 1, 1, 3);
}

// On the destination side, which has no layout row, the result is a default TSourceFileLayout. The
// column text is only trimmed here, not checked, so it may name columns that make no sense.
TSourceFileLayout TConversionSideTab::FileLayout() const {
  TSourceFileLayout layout;
  if (!cbxLayout_) return layout;
  layout.table = cbxLayout_->currentIndex() == 1;
  layout.columns = S(cbxColumns_->currentText().trimmed());
  constexpr TTableDelimiter kDelimiters[] = {TTableDelimiter::Comma, TTableDelimiter::Semicolon, TTableDelimiter::Tab,
                                             TTableDelimiter::Blank};
  // The clamp keeps the index inside the array when the list has no selection: -1 becomes 0 and
  // gives Comma, while 2 gives Tab.
  layout.delimiter = kDelimiters[std::clamp(cbxDelimiter_->currentIndex(), 0, 3)];
  layout.header = chbHeader_->isChecked();
  return layout;
}

// The inverse of FileLayout; on the destination side it does nothing.
void TConversionSideTab::SetFileLayout(const TSourceFileLayout& layout) {
  if (!cbxLayout_) return;
  cbxLayout_->setCurrentIndex(layout.table ? 1 : 0);
  cbxColumns_->setCurrentText(Q(layout.columns));
  // The codes count from 1 and the list rows from 0, hence the subtraction: code 1 selects the
  // first row.
  cbxDelimiter_->setCurrentIndex(DelimiterCode(layout.delimiter) - 1);
  chbHeader_->setChecked(layout.header);
  // Called outright because setCurrentIndex sends no signal when the index stays the same, and the
  // column controls must match the layout in that case too.
  UpdateModeControls();
}

// Both sides pass the picker's signals on, so the window needs to know only this tab.
// FormatChanged is the exception: it is handled here, since the labels and boxes depend on the
// format.
void TConversionSideTab::Connect() {
  connect(picker_, &TSidePicker::SettingsChanged, this, &TConversionSideTab::SettingsChanged);
  connect(picker_, &TSidePicker::DatumChanged, this, &TConversionSideTab::DatumChanged);
  connect(picker_, &TSidePicker::FormatChanged, this, &TConversionSideTab::FormatChange);
  connect(picker_, &TSidePicker::ZoneFromPointChosen, this, &TConversionSideTab::ZoneFromPointChosen);
  connect(picker_, &TSidePicker::CatalogueEditRequested, this, &TConversionSideTab::CatalogueEditRequested);
  connect(picker_, &TSidePicker::RegistryRequested, this, &TConversionSideTab::RegistryRequested);
  for (QLineEdit* box : CoordinateBoxes())
    connect(box, &QLineEdit::returnPressed, this, &TConversionSideTab::RunRequested);
  connect(ediFile_, &QLineEdit::returnPressed, this, &TConversionSideTab::RunRequested);
  // A switch of mode toggles both radio buttons, one off and one on. Acting only on the one that
  // goes on makes ModeClick run once per switch. The toggled signal also comes from setChecked, so
  // a mode set by code takes the same path as a click.
  connect(rdbFile_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ModeClick(true);
  });
  connect(rdbTyped_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ModeClick(false);
  });
  connect(spbFile_, &QToolButton::clicked, this, &TConversionSideTab::BrowseRequested);
  connect(spbShowFile_, &QToolButton::clicked, this, &TConversionSideTab::ViewFileRequested);
  if (IsSource()) {
    connect(cbxLayout_, &QComboBox::currentIndexChanged, this, [this] { UpdateModeControls(); });
    connect(butClip_, &QPushButton::clicked, this, &TConversionSideTab::FromClipClick);
    // Connected on the source side only. On the destination ShowResult writes to the same helper
    // box, and that text must not be read back as a pasted point.
    connect(ediData_, &QLineEdit::textChanged, this, &TConversionSideTab::DataChange);
    // Typed, pasted or set by From Clip: another point, whose result is not on screen yet.
    for (QLineEdit* box : CoordinateBoxes())
      connect(box, &QLineEdit::textChanged, this, &TConversionSideTab::PointChanged);
  } else {
    connect(butClip_, &QPushButton::clicked, this, &TConversionSideTab::ToClipClick);
  }
}

// --- Start-up, catalogue, settings ------------------------------------------------------------

void TConversionSideTab::TranslateLists() {
  picker_->TranslateLists();
  for (QComboBox* list : {cbxLayout_, cbxDelimiter_})
    if (list) TranslateComboItems(list);
  // The row's Ignored policy makes the grid disregard its size hints, so without an explicit
  // minimum it could be squeezed until the controls overlap. The minimum is measured after the
  // lists are translated because the width of the entries depends on the language.
  if (layoutRow_) layoutRow_->setMinimumWidth(layoutRow_->layout()->minimumSize().width());
}

// Several names are copied from other widgets as they read at this moment, so the texts of those
// widgets must already be translated; after a change of language the names have to be set again.
void TConversionSideTab::SetAccessibleNames(const QString& centralMeridian) {
  QComboBox* datum = picker_->DatumList();
  datum->setAccessibleName(datum->parentWidget()->accessibleName());
  ediFile_->setAccessibleName(Tr(IsSource() ? texts::kOpenTitle : texts::kSaveTitle));
  picker_->CentralMeridianLabel()->setAccessibleName(centralMeridian);
  // The helper box has no label, so it borrows the caption of its button. The ampersand that marks
  // the keyboard shortcut is removed from the copy, and the button keeps its own.
  ediData_->setAccessibleName(butClip_->text().remove('&'));
  if (QLabel* zoneUsed = picker_->ZoneUsedLabel())
    zoneUsed->setAccessibleName(Tr("Zone of the converted point~Зона пересчитанной точки~~Зона перерахованої точки"));
}

QString TConversionSideTab::CentralMeridianCaption() const { return picker_->CentralMeridianCaption(); }

void TConversionSideTab::SetDatumNames(const QStringList& names) { picker_->SetDatumNames(names); }

// A row outside the list: the second row, on either side.
void TConversionSideTab::SelectStoredDatum() { picker_->SelectStoredDatum(1); }

void TConversionSideTab::Restore() { picker_->Restore(); }

void TConversionSideTab::UpdateHeightControls() { picker_->UpdateHeightControls(); }

// --- Formats ------------------------------------------------------------------------------------

void TConversionSideTab::FormatChange() {
  // Grid and geocentric points share the labels X, Y and Z; only geographic ones get latitude,
  // longitude and altitude.
  const bool geographic = picker_->TypePosition() == posGeographic;
  labLat_->setText(geographic ? Tr(texts::kLatitude) : "X");
  labLong_->setText(geographic ? Tr(texts::kLongitude) : "Y");
  labAlt_->setText(geographic ? Tr(texts::kAltitude) : "Z");
  // Must come after the labels are set, because ArrangeEdits builds the accessible names of the
  // boxes from the label texts.
  ArrangeEdits();
}

// Fits the boxes to the chosen type, angle form and units, and then empties them. A call therefore
// discards the typed point or the shown result, even if the format turns out to be the same as
// before.
void TConversionSideTab::ArrangeEdits() {
  const bool geographic = picker_->TypePosition() == posGeographic;
  const bool dms = geographic && picker_->AnglePosition() == posDms;
  // Only the degrees and minutes boxes come and go. The boxes named for seconds stay visible in
  // every form and hold the entire latitude, longitude, X or Y when the form is not degrees,
  // minutes and seconds.
  for (QLineEdit* box : {ediLatD_, ediLatM_, ediLongD_, ediLongM_}) box->setVisible(dms);
  QString valueHint = dms ? Tr("Seconds~Секунды~~Секунди")
                          : Tr(geographic ? AngleHint(picker_->AnglePosition()) : UnitHint(picker_->PlanePosition()));
  // The hints have to be in place before the accessible names further down, which join each label
  // with its box's hint, for example "X, Metres" for a grid in metres.
  ediLatD_->setToolTip(Tr("Degrees~Градусы~~Градуси"));
  ediLongD_->setToolTip(ediLatD_->toolTip());
  ediLatM_->setToolTip(Tr("Minutes~Минуты~~Хвилини"));
  ediLongM_->setToolTip(ediLatM_->toolTip());
  ediLatS_->setToolTip(valueHint);
  ediLongS_->setToolTip(valueHint);
  // Geocentric Z is in the horizontal unit (the vertical list shows it then).
  const bool geocentric = picker_->TypePosition() == posGeocentric;
  ediAlt_->setToolTip(Tr(UnitHint(geocentric ? picker_->PlanePosition() : picker_->VerticalPosition())));
  // Boxes without a label of their own are named by their label and their hint.
  for (QLineEdit* box : {ediLatD_, ediLatM_, ediLatS_}) box->setAccessibleName(labLat_->text() + ", " + box->toolTip());
  for (QLineEdit* box : {ediLongD_, ediLongM_, ediLongS_})
    box->setAccessibleName(labLong_->text() + ", " + box->toolTip());
  ediAlt_->setAccessibleName(labAlt_->text() + ", " + ediAlt_->toolTip());
  // The label's shortcut must lead to the first visible box: degrees in the three-part form,
  // otherwise the single value box, since a hidden buddy could not take the focus.
  labLat_->setBuddy(dms ? ediLatD_ : ediLatS_);
  labLong_->setBuddy(dms ? ediLongD_ : ediLongS_);
  // The old texts were written for the former form or unit, and the same digits would now mean
  // another point. On the source side, each box that held something reports PointChanged as it
  // empties.
  for (QLineEdit* box : CoordinateBoxes()) box->clear();
  ediData_->clear();
}

// --- Point file or typed point ----------------------------------------------------------------

bool TConversionSideTab::FileMode() const { return rdbFile_->isChecked(); }

// The two radio buttons share a parent and exclude each other, so checking one releases the other.
// If the wanted mode is already set, no signal follows and ModeClick does not run.
void TConversionSideTab::SetFileMode(bool file) { (file ? rdbFile_ : rdbTyped_)->setChecked(true); }

QString TConversionSideTab::FileName() const { return ediFile_->text(); }

void TConversionSideTab::SetFileName(const QString& name) { ediFile_->setText(name); }

void TConversionSideTab::FocusFile() { ediFile_->setFocus(); }

void TConversionSideTab::FocusColumns() {
  if (cbxColumns_) cbxColumns_->setFocus();
}

// Derives every enabled state afresh from the file button and the layout list, so it can be called
// at any time and as often as needed. File mode greys the typed point with its clipboard button,
// typed mode greys the file controls.
void TConversionSideTab::UpdateModeControls() {
  const bool file = rdbFile_->isChecked();
  ediFile_->setEnabled(file);
  spbFile_->setEnabled(file);
  spbShowFile_->setEnabled(file);
  if (chbAccuracy_) chbAccuracy_->setEnabled(file);
  if (cbxLayout_) {
    cbxLayout_->setEnabled(file);
    // The column controls need both conditions. In file mode with point lines the layout list
    // stays usable while columns, delimiter and header are grey; in typed mode all four are grey.
    const bool table = file && cbxLayout_->currentIndex() == 1;
    for (QWidget* w :
         {static_cast<QWidget*>(cbxColumns_), static_cast<QWidget*>(cbxDelimiter_), static_cast<QWidget*>(chbHeader_)})
      w->setEnabled(table);
  }
  for (QWidget* w : {static_cast<QWidget*>(labLat_), static_cast<QWidget*>(labLong_), static_cast<QWidget*>(labAlt_),
                     static_cast<QWidget*>(ediData_), static_cast<QWidget*>(butClip_)})
    w->setEnabled(!file);
  for (QLineEdit* box : CoordinateBoxes()) box->setEnabled(!file);
}

void TConversionSideTab::ModeClick(bool file) {
  // The destination only refreshes its controls. It emits no ModeChosen, so a mode set on it to
  // follow the source does not come back as a choice of the user.
  if (!IsSource()) {
    UpdateModeControls();
    return;
  }
  // Lets DataChange act on pasted text; until typed input has been chosen once, a change of the
  // helper box is ignored.
  if (rdbTyped_->isChecked()) opened_ = true;
  UpdateModeControls();
  // Emitted last, so that whoever listens finds this side's controls already in their new state.
  emit ModeChosen(file);
}

// --- Zone ---------------------------------------------------------------------------------------

bool TConversionSideTab::ZoneFromPoint() const { return picker_->ZoneFromPoint(); }

void TConversionSideTab::TakeZoneFromPoint(const QString& text) { picker_->TakeZoneFromPoint(text); }

bool TConversionSideTab::ZoneBoxEmpty() const { return picker_->ZoneBoxEmpty(); }

void TConversionSideTab::ClearZone() { picker_->ClearZone(); }

bool TConversionSideTab::ApplyZoneBox() { return picker_->ApplyZoneBox(); }

// --- Typed point --------------------------------------------------------------------------------

bool TConversionSideTab::Dms() const {
  // Both tests are needed: the angle position has a meaning only while the type is geographic, and
  // the angle list may still stand at degrees, minutes and seconds when a grid is chosen.
  return picker_->TypePosition() == posGeographic && picker_->AnglePosition() == posDms;
}

// The boxes in use, each holding one number of its part with the user's separator or a point; an
// empty box stands for 0 and shows it. The first box that holds anything else is named in a message
// and gets the focus.
bool TConversionSideTab::ReadTypedBoxes(TPointBoxes& boxes) {
  // Ties a box to the kind of number it may hold and to the caller's string that receives it.
  struct TBox {
    QLineEdit* box;
    TBoxPart part;
    std::string* number;
  };
  // Outside the three-part form the whole latitude and longitude travel in latS and longS. The
  // degrees and minutes strings are then left as the caller passed them.
  std::vector<TBox> inUse{{ediLatS_, TBoxPart::Value, &boxes.latS},
                          {ediLongS_, TBoxPart::Value, &boxes.longS},
                          {ediAlt_, TBoxPart::Value, &boxes.alt}};
  // The order is relied on below: minutes and seconds must directly follow their degrees, because
  // the check for fractions looks at the next entries in the list.
  if (Dms())
    inUse = {{ediLatD_, TBoxPart::Degrees, &boxes.latD},   {ediLatM_, TBoxPart::Minutes, &boxes.latM},
             {ediLatS_, TBoxPart::Seconds, &boxes.latS},   {ediLongD_, TBoxPart::Degrees, &boxes.longD},
             {ediLongM_, TBoxPart::Minutes, &boxes.longM}, {ediLongS_, TBoxPart::Seconds, &boxes.longS},
             {ediAlt_, TBoxPart::Value, &boxes.alt}};
  // All empty boxes are filled before any is read, so the test of the later parts finds a real 0
  // in them.
  for (const TBox& b : inUse)
    if (b.box->text().trimmed().isEmpty()) b.box->setText("0");
  const char decimal = CurrentDecimalSeparator();
  for (size_t i = 0; i < inUse.size(); ++i) {
    const TBox& b = inUse[i];
    // Degrees or minutes with a fraction stand for the parts after them, which must then be 0.
    const size_t later = b.part == TBoxPart::Degrees ? 2 : b.part == TBoxPart::Minutes ? 1 : 0;
    bool laterPartsZero = true;
    for (size_t k = i + 1; k <= i + later && k < inUse.size(); ++k)
      laterPartsZero = laterPartsZero && TypedBoxIsZero(S(inUse[k].box->text()), decimal);
    // The reading stops at the first box that fails, when the boxes before it have already been
    // read into the caller's strings. After a false return the caller must therefore not use the
    // point.
    const TBoxReading reading = ReadTypedBox(S(b.box->text().trimmed()), b.part, decimal, *b.number, laterPartsZero);
    if (reading == TBoxReading::Number) continue;
    const char* why =
        reading == TBoxReading::NotWhole
            ? " has a fraction, so the parts after it must be 0.~ имеет дробную часть, поэтому следующие части должны "
              "быть равны 0.~~ має дробову частину, тому наступні частини мають дорівнювати 0."
        : reading == TBoxReading::OutOfRange
            ? " must be at least 0 and less than 60.~ должно быть не меньше 0 и меньше 60.~~ має бути не менше 0 і менше 60."
            : " is not a number.~ не является числом.~~ не є числом.";
    // Sent before the focus is set so that a listener can bring this page into view first; a box
    // on a hidden page could not take the focus at once.
    emit RevealRequested();
    b.box->setFocus();
    b.box->selectAll();
    // The pieces are already translated, so the sentence goes to ShowComposed and not through Tr
    // again. With a grid in metres and "12a" in the first box the English text reads: X, Metres:
    // '12a' is not a number.
    ShowComposed(b.box->accessibleName() + ": '" + b.box->text() + "'" + Tr(why));
    return false;
  }
  return true;
}

// The result boxes show the numbers of the result file's line, as many decimals as it prints
// (seconds to 6, degrees and gons to 8, radians to 11, metres to the millimetre), in the desktop's
// decimal separator; the hidden box that To Clip copies holds the same texts.
void TConversionSideTab::ShowResult(const TConvertedPoint& point) {
  const TGeoPointParams& d = Params();
  // The name is removed before the split; otherwise its words would count as fields and shift the
  // numbers into the wrong boxes.
  const QString numbers = Q(StripPointName(point.text));
  const QStringList fields = numbers.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  const bool dms = d.cType == ctGeographic && d.fAngle == afDMS;
  // The number of boxes is the number of fields expected: seven for degrees, minutes and seconds
  // (three for each angle and one height), three for any other form, where the value boxes are the
  // visible ones.
  const std::vector<QLineEdit*> boxes = dms ? CoordinateBoxes() : std::vector<QLineEdit*>{ediLatS_, ediLongS_, ediAlt_};
  if (fields.size() != static_cast<qsizetype>(boxes.size())) {  // a line the point reader could not split
    // With the helper box empty, To Clip reports that there is no result instead of copying a line
    // that could not be split.
    ediData_->clear();
    return;
  }
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(WindowNumberText(S(fields[static_cast<qsizetype>(i)])));
  // Tabs between the numbers let a spreadsheet put each one in a cell of its own.
  ediData_->setText(WindowNumberText(S(fields.join('\t'))));
}

void TConversionSideTab::ShowZoneUsed(int zone) { picker_->ShowZoneUsed(zone); }

// Removes what belongs to the converted point: the numbers, the text for the clipboard, the
// accuracy and the zone used. The path line is not touched here.
void TConversionSideTab::ClearResult() {
  for (QLineEdit* box : CoordinateBoxes()) box->clear();
  ediData_->clear();
  if (ediAccuracy_) ediAccuracy_->clear();
  picker_->ClearZoneUsed();
}

bool TConversionSideTab::AccuracyColumn() const { return chbAccuracy_ && chbAccuracy_->isChecked(); }

void TConversionSideTab::SetAccuracyColumn(bool on) {
  if (chbAccuracy_) chbAccuracy_->setChecked(on);
}

void TConversionSideTab::ShowAccuracy(const QString& text) {
  if (!ediAccuracy_) return;
  ediAccuracy_->setText(text);
  // Setting a text leaves the cursor at its end, and a text longer than the box would then show
  // its tail. Moving the cursor to 0 shows the beginning; the tooltip carries the full text.
  ediAccuracy_->setCursorPosition(0);
  ediAccuracy_->setToolTip(text);
}

QString TConversionSideTab::AccuracyText() const { return ediAccuracy_ ? ediAccuracy_->text() : QString(); }

void TConversionSideTab::ShowPath(const QString& line, const QString& steps) {
  if (!ediPath_) return;
  ediPath_->setText(line);
  ediPath_->setCursorPosition(0);
  ediPath_->setToolTip(steps);
  // The steps are repeated as a description because a screen reader user does not hover over the
  // box to get the tooltip.
  ediPath_->setAccessibleDescription(steps);
}

QString TConversionSideTab::PathText() const { return ediPath_ ? ediPath_->text() : QString(); }

// --- Clipboard --------------------------------------------------------------------------------

void TConversionSideTab::FromClipClick() {
  // Clearing first keeps the paste from being inserted into the old text. It also makes pasting
  // the same point twice work: the text goes from empty to the point again, so the change signal
  // comes each time.
  ediData_->clear();
  ediData_->paste();
}

void TConversionSideTab::DataChange() {
  const QString text = ediData_->text();
  // The clearing in FromClipClick and ArrangeEdits arrives here as an empty text and is passed
  // over, so only pasted content is spread.
  if (opened_ && !text.trimmed().isEmpty()) SpreadPastedPoint(text);
}

// The pasted point fills the boxes of the source side as its type reads it (angles, a grid pair
// with an optional height, X Y Z), a point name before it skipped, or a message says why it is no
// point of the side and the boxes keep their texts.
void TConversionSideTab::SpreadPastedPoint(const QString& text) {
  const int type = picker_->TypePosition();
  const int angle = picker_->AnglePosition();
  const TPastedSide side = type == posGeographic ? TPastedSide::Geographic
                           : type == posGrid     ? TPastedSide::Grid
                                                 : TPastedSide::Geocentric;
  // Only geographic angles in degrees have a layout of their own. Radians and gons are read as
  // plain numbers, with unitDegrees telling the reader their size.
  const TPastedLayout layout = side != TPastedSide::Geographic ? TPastedLayout::Plain
                               : angle == posDms               ? TPastedLayout::Dms
                               : angle == posDegrees           ? TPastedLayout::Degrees
                                                               : TPastedLayout::Plain;
  // The number of degrees in one unit of the side's angle. A radian is 180 / pi, about 57.2958,
  // with pi taken from acos(-1); a gon is 0.9, so 100 gons make 90 degrees. Degrees, and types
  // without angles, get 1.
  const long double unitDegrees = angle == posRadians ? 180 / std::acos(-1.0L) : angle == posGon ? 0.9L : 1;
  std::vector<QLineEdit*> boxes = CoordinateBoxes();
  // Starting from the present texts means that a part the reader does not set goes back into its
  // box unchanged. The indexes follow CoordinateBoxes: degrees, minutes and seconds of latitude,
  // the same of longitude, then height.
  TPointBoxes values{S(boxes[0]->text()), S(boxes[1]->text()), S(boxes[2]->text()), S(boxes[3]->text()),
                     S(boxes[4]->text()), S(boxes[5]->text()), S(boxes[6]->text())};
  const std::string pasted = S(text.trimmed());
  // An empty string means success. Text over the length limit is refused before it is parsed, and
  // the message quotes only its first 80 bytes, so a large clipboard cannot fill the message
  // window.
  const std::string why =
      pasted.size() > kMaxPointText
          ? TranslateText("The clipboard holds no point of the source format: ~В буфере нет точки в исходном формате: "
                          "~~У буфері немає точки у вихідному форматі: ") +
                pasted.substr(0, 80)
          : ReadClipboardPoint(pasted, side, layout, unitDegrees, CurrentDecimalSeparator(), values);
  if (!why.empty()) {
    ShowComposed(Q(why));
    return;
  }
  // Must match the order and number of CoordinateBoxes, since the loop below takes its bound from
  // the boxes; a box added there needs an entry here and in the values above.
  const std::string* spread[] = {&values.latD,  &values.latM,  &values.latS, &values.longD,
                                 &values.longM, &values.longS, &values.alt};
  // Reached only when the whole point was read, so a refused paste never leaves the boxes half
  // filled. Every box whose text really changes sends its own PointChanged, so one paste can
  // report several.
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(Q(*spread[i]));
}

// Copies the helper box and not the visible ones, so the clipboard gets the complete point in one
// line. The box is empty before the first result, after ClearResult and after a change of format,
// and the user is then told that there is nothing to copy.
void TConversionSideTab::ToClipClick() {
  if (ediData_->text().isEmpty()) {
    Show("No result to copy.~Нет результата для копирования.~~Немає результату для копіювання.");
    return;
  }
  ediData_->selectAll();
  QApplication::clipboard()->setText(ediData_->text());
}

}  // namespace pelorin
