// The Helmert tab's layout and handlers: each handler reads its control and passes the value to
// the translator's estimation side.
#include "ui/helmert_tab.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "geodesy/datum.h"
#include "services/point_entry.h"
#include "support/ini_file.h"
#include "support/number_format.h"
#include "support/text_numbers.h"
#include "ui/form_translation.h"
#include "ui/side_picker.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"
#include "ui/window_parts.h"

namespace pelorin {

using namespace window_parts;

namespace {

// The models of each kind in the order of their lists, and the plane models' height parts.
constexpr TEstimationModel kHelmertModels[] = {TEstimationModel::Helmert, TEstimationModel::Translation};
// The order is part of the settings format: SaveSettings writes a row number, not a name, so
// inserting or reordering entries here changes what files already written select.
constexpr TEstimationModel kPlaneModels[] = {TEstimationModel::Affine, TEstimationModel::Similarity,
                                             TEstimationModel::SimilarityFixedScale};
constexpr TVerticalModel kHeightParts[] = {TVerticalModel::None, TVerticalModel::Shift, TVerticalModel::Plane};

// Row i is the caption of kHelmertModels[i]; the two lists are tied by position alone, so a change
// to one needs the same change in the other. The same holds for the plane models and the height
// parts below.
const QStringList kHelmertModelItems{"7 parameters~7 параметров~~7 параметрів",
                                     "Translation (3 shifts)~Сдвиг (3 параметра)~~Зсув (3 параметри)"};
const QStringList kPlaneModelItems{"Affine (6 parameters)~Аффинное (6 параметров)~~Афінне (6 параметрів)",
                                   "Similarity (4 parameters)~Подобие (4 параметра)~~Подібність (4 параметри)",
                                   "Similarity, scale 1 (3 parameters)~Подобие, масштаб 1 (3 параметра)~~"
                                   "Подібність, масштаб 1 (3 параметри)"};
const QStringList kHeightPartItems{"Not fitted~Не уравниваются~~Не врівноважуються",
                                   "Height shift~Сдвиг высот~~Зсув висот",
                                   "Inclined plane~Наклонная плоскость~~Похила площина"};

const char* const kSection = "Estimation";

// Linear search that deduces the array length. A value that is not in the list gives 0, the same
// answer as the first entry, so a caller cannot tell the two apart; TVerticalModel::Shift in
// kHeightParts gives 1.
template <typename T, size_t N>
int IndexOf(const T (&list)[N], T value) {
  for (size_t i = 0; i < N; ++i)
    if (list[i] == value) return static_cast<int>(i);
  return 0;
}

// A 1-based list position from the settings file; the default for a value that is none of them.
int StoredPosition(const TIniFile& ini, const char* key, int count, int def) {
  // `def` is 0-based like the list rows while the file counts from 1, hence def + 1 going in and v
  // - 1 coming out: with def 1, an absent key reads as 2 and returns 1.
  const int64_t v = ini.ReadInteger(kSection, key, def + 1);
  // The range is checked on the 64-bit value before the cast, so a huge number cannot wrap into a
  // valid row. With count 3, stored 1 to 3 give rows 0 to 2, and 0 or 4 gives `def`.
  return v >= 1 && v <= count ? static_cast<int>(v - 1) : def;
}

}  // namespace

// Builds in a fixed order: the sides and their pickers, the two group boxes that the pickers help
// fill, the model controls, and last the connections, which need the finished controls. The
// translator and the dialogs are held by reference and must outlive the tab.
THelmertTab::THelmertTab(TPointTranslator& translator, IFileDialogs& dialogs, QWidget* parent)
    : QWidget(parent), translator_(translator), dialogs_(dialogs) {
  setObjectName("tabHelmert");
  hsrc_.side = sideHelmSource;
  // Both structs start out as the source side, so this assignment is what makes IsSource() false
  // for the destination; it has to come before the picker, the group box and the connections,
  // which all depend on it.
  hdst_.side = sideHelmDest;
  for (TEstimationSide* side : {&hsrc_, &hdst_}) {
    side->picker = new TSidePicker(TSidePicker::TLook::Estimation, side->side, translator, this);
    // A Helmert estimation needs geocentric points: a row without an ellipsoid has none (the affine
    // estimation reads plane metres and may use it).
    side->picker->planeOnlyFault = [this] {
      // The box is read at each call, so the answer follows the current choice. chbHelmert_ is
      // created further down, so the function may be called only after that point. With the box
      // unchecked the translator is not asked.
      return chbHelmert_->isChecked() ? translator_.PlaneOnlyUseFault(sideHelmSource, sideHelmDest, false)
                                      : std::string();
    };
  }
  auto* layout = new QVBoxLayout(this);
  auto* sides = new QHBoxLayout;
  sides->addWidget(BuildEstimationGroup(hsrc_), 1);
  sides->addWidget(BuildEstimationGroup(hdst_), 1);
  // The stretch of 1 gives spare height to the two side groups, which share the width equally; the
  // Define box added later has no stretch.
  layout->addLayout(sides, 1);
  auto* define = new QGroupBox("Define~Определить~~Визначити", this);
  auto* defineRow = new QHBoxLayout(define);
  // Check boxes rather than radio buttons: the handlers below let both be off at once, a state
  // LoadSettings can also restore.
  chbHelmert_ = Named(new QCheckBox("&Helmert coefficients~&Коэффициенты Хельмерта~~Коефіцієнти Ге&льмерта", define),
                      "chbHelmert");
  chbHelmert_->setToolTip(
      "Geocentric points; the result is a Helmert= line~Геоцентрические точки; результат: строка Helmert=~~"
      "Геоцентричні точки; результат: рядок Helmert=");
  cbxHelmertModel_ = NewList("cbxHelmertModel", kHelmertModelItems, define);
  cbxHelmertModel_->setToolTip(
      "7 parameters: 3 shifts, 3 rotations (coordinate frame) and a scale, from 4 points; translation: the 3 "
      "shifts only, from 1 point~7 параметров: 3 сдвига, 3 поворота (поворот системы координат) и масштаб, от 4 "
      "точек; сдвиг: только 3 смещения, от 1 точки~~7 параметрів: 3 зсуви, 3 повороти (поворот системи "
      "координат) і масштаб, від 4 точок; зсув: лише 3 зміщення, від 1 точки");
  spbShowHCoeffs_ = NewToolButton(
      "spbShowHCoeffs", QStyle::SP_FileDialogInfoView,
      "Show the Helmert coefficients~Показать коэффициенты Хельмерта~~Показати коефіцієнти Гельмерта", define);
  chbAffine_ = Named(new QCheckBox("&Affine transformation~&Аффинное преобразование~~&Афінне перетворення", define),
                     "chbAffine");
  chbAffine_->setToolTip(
      "Plane points in metres, north-east; the result is catalogue keys AffTrans…~Плоские точки в метрах, "
      "север-восток; результат: ключи каталога AffTrans…~~Плоскі точки в метрах, північ-схід; результат: ключі "
      "каталогу AffTrans…");
  cbxPlaneModel_ = NewList("cbxPlaneModel", kPlaneModelItems, define);
  cbxPlaneModel_->setToolTip(
      "Affine: 2 shifts, each axis its own rotation and scale (3 points or more); similarity: 2 shifts, a "
      "rotation and a scale (2 points or more); with scale 1: 2 shifts and a rotation~Аффинное: 2 сдвига, у каждой "
      "оси свой поворот и масштаб (от 3 точек); подобие: 2 сдвига, поворот и масштаб (от 2 точек); с масштабом 1: "
      "2 сдвига и поворот~~Афінне: 2 зсуви, у кожної осі свій поворот і масштаб (від 3 точок); подібність: 2 "
      "зсуви, поворот і масштаб (від 2 точок); з масштабом 1: 2 зсуви і поворот");
  cbxPlaneHeights_ = NewList("cbxPlaneHeights", kHeightPartItems, define);
  // The default height part is the second row, not the first, so it is selected explicitly.
  // LoadSettings falls back to the same part; keep the two in step.
  cbxPlaneHeights_->setCurrentIndex(IndexOf(kHeightParts, TVerticalModel::Shift));
  cbxPlaneHeights_->setToolTip(
      "The heights beside a plane model: not fitted, one height shift (1 point or more), or an inclined plane "
      "with slopes to north and east (3 points or more)~Высоты при плоской модели: не уравниваются, один сдвиг "
      "высот (от 1 точки) или наклонная плоскость с уклонами на север и восток (от 3 точек)~~Висоти при плоскій "
      "моделі: не врівноважуються, один зсув висот (від 1 точки) або похила площина з ухилами на північ і схід "
      "(від 3 точок)");
  auto* heightsLabel = NewLabel("Hei&ghts:~Вы&соты:~~Ви&соти:", cbxPlaneHeights_, define);
  heightsLabel->setObjectName("labPlaneHeights");
  spbShowACoeffs_ =
      NewToolButton("spbShowACoeffs", QStyle::SP_FileDialogInfoView,
                    "Show the affine coefficients~Показать аффинные коэффициенты~~Показати афінні коефіцієнти", define);
  spnCriticalValue_ = Named(new QDoubleSpinBox(define), "spnCriticalValue");
  // These limits also decide which stored critical values LoadSettings accepts. They are set
  // before the value because the spin box forces a value into the range it has at that moment.
  spnCriticalValue_->setRange(1, 10);
  spnCriticalValue_->setDecimals(2);
  spnCriticalValue_->setSingleStep(0.01);
  spnCriticalValue_->setValue(static_cast<double>(kDefaultCriticalValue));
  spnCriticalValue_->setToolTip(
      "The blunder test flags a point whose w (its residual over the standard deviation it should have) exceeds "
      "this; 3.29: a good point exceeds it once in a thousand~Проверка на грубые ошибки отмечает точку, у которой "
      "w (невязка, делённая на её ожидаемое СКО) больше этого значения; 3,29: хорошая точка превышает его раз на "
      "тысячу~~Перевірка на грубі помилки позначає точку, у якої w (нев'язка, поділена на її очікуване СКВ) "
      "більша за це значення; 3,29: добра точка перевищує його раз на тисячу");
  auto* criticalLabel = NewLabel("Critical &w:~&Порог w:~~&Поріг w:", spnCriticalValue_, define);
  criticalLabel->setObjectName("labCriticalValue");
  // Column 0 the kinds, 1 to 3 their models (the height part beside the plane models), 4 the show
  // buttons; the critical value below them.
  auto* defineGrid = new QGridLayout;
  // This grid sits inside the group box's own row layout, which already supplies the margins.
  defineGrid->setContentsMargins(0, 0, 0, 0);
  defineGrid->addWidget(chbHelmert_, 0, 0);
  // Spans columns 1 to 3, so the Helmert list is as wide as the plane model list, the heights
  // label and the height list together in the row below.
  defineGrid->addWidget(cbxHelmertModel_, 0, 1, 1, 3);
  defineGrid->addWidget(spbShowHCoeffs_, 0, 4);
  defineGrid->addWidget(chbAffine_, 1, 0);
  defineGrid->addWidget(cbxPlaneModel_, 1, 1);
  defineGrid->addWidget(heightsLabel, 1, 2);
  defineGrid->addWidget(cbxPlaneHeights_, 1, 3);
  defineGrid->addWidget(spbShowACoeffs_, 1, 4);
  defineGrid->addWidget(criticalLabel, 2, 0);
  defineGrid->addWidget(spnCriticalValue_, 2, 1, Qt::AlignLeft);
  // Column 5 holds no control; it takes up the spare width and keeps the others packed to the
  // left.
  defineGrid->setColumnStretch(5, 1);
  defineRow->addLayout(defineGrid, 1);
  layout->addWidget(define);

  // Needs the file box and buttons that BuildEstimationGroup has put into each side.
  ConnectEstimationSide(hsrc_);
  ConnectEstimationSide(hdst_);
  UpdateShowButtons();  // nothing estimated yet
  // The two kinds exclude each other.
  connect(chbHelmert_, &QCheckBox::toggled, this, [this] {
    // Acts only when the box becomes checked. Checking Helmert unchecks affine, whose own handler
    // then finds its box off and does nothing, so the two handlers cannot chase each other, and
    // unchecking one leaves the other alone.
    if (chbHelmert_->isChecked()) chbAffine_->setChecked(false);
  });
  connect(chbAffine_, &QCheckBox::toggled, this, [this] {
    if (chbAffine_->isChecked()) chbHelmert_->setChecked(false);
  });
  // Choosing a model chooses its kind.
  connect(cbxHelmertModel_, &QComboBox::activated, this, [this] { chbHelmert_->setChecked(true); });
  // QComboBox::activated comes from a user's choice and not from setCurrentIndex, so LoadSettings
  // can fill the lists without checking a kind as a side effect.
  for (QComboBox* list : {cbxPlaneModel_, cbxPlaneHeights_})
    connect(list, &QComboBox::activated, this, [this] { chbAffine_->setChecked(true); });
  // The flag is tested again at the click because ForgetResults clears it without updating the
  // buttons, so a button's look alone does not prove that results exist.
  connect(spbShowHCoeffs_, &QToolButton::clicked, this, [this] {
    if (helmertEnabled_) ShowHelmertResults();
  });
  connect(spbShowACoeffs_, &QToolButton::clicked, this, [this] {
    if (affineEnabled_) ShowAffineResults();
  });
}

// Fills one side's group from the picker's rows and the tab's own file row. The file row has the
// fixed grid row 2, so the picker's datum rows must end above it, and its list rows start at 3.
QWidget* THelmertTab::BuildEstimationGroup(TEstimationSide& side) {
  const bool s = side.IsSource();
  auto* group = new QGroupBox(s ? "Source (local) datum~Исходный (местный) датум~~Вихідний (місцевий) датум"
                                : "Destination (global) datum~Целевой (глобальный) датум~~Цільовий (глобальний) датум");
  auto* grid = new QGridLayout(group);
  side.picker->BuildDatumRows(group, grid);
  // SideName puts the side's letter into the object name, as in ediDEllFile for the destination,
  // so the two sides' controls can be found separately.
  side.ediEllFile = SizedBox(Named(new QLineEdit(group), SideName("edi", s, "EllFile")), "points.txt", true);
  // Both file boxes are on the tab at once: each browse button has a mnemonic of its own.
  side.spbEllFile = NewBrowseButton(SideName("spb", s, "EllFile"), s ? kBrowseText : kSecondBrowseText, group);
  // Typed common points can be entered from the source side alone, so its hint differs from the
  // destination's; ConnectEstimationSide wires the two buttons to different handlers to match.
  side.spbShowEllFile = NewToolButton(SideName("spbShow", s, "EllFile"), QStyle::SP_FileDialogContentsView,
                                      s ? "View the file or type common points~Просмотр файла или ввод общих точек~~"
                                          "Перегляд файлу або введення спільних точок"
                                        : kViewHint,
                                      group);
  grid->addWidget(NewLabel("File~Файл~~Файл", side.ediEllFile, group), 2, 0);
  grid->addWidget(side.ediEllFile, 2, 1);
  grid->addWidget(side.spbEllFile, 2, 2);
  grid->addWidget(side.spbShowEllFile, 2, 3);
  const int row = side.picker->BuildListRows(group, grid, 3);
  grid->setColumnStretch(1, 1);
  // The row number BuildListRows hands back takes the spare height, so the stretch follows however
  // many rows the picker has added.
  grid->setRowStretch(row, 1);
  return group;
}

// Passes the pickers' requests on as the tab's own signals, so the main window connects to the tab
// and needs no access to the pickers. The file controls are wired differently per side, because
// the typed points belong to the source side.
void THelmertTab::ConnectEstimationSide(TEstimationSide& side) {
  connect(side.picker, &TSidePicker::CatalogueEditRequested, this, &THelmertTab::CatalogueEditRequested);
  connect(side.picker, &TSidePicker::RegistryRequested, this, &THelmertTab::RegistryRequested);
  if (side.IsSource()) {
    connect(side.spbEllFile, &QToolButton::clicked, this, [this] {
      BrowseOpen(dialogs_, window(), hsrc_.ediEllFile);
      pointsFromBuffer_ = false;
    });
    // textChanged fires for text set by the program as well as for typing, so a new path from
    // either switches the points back to the files. The typed lines stay in bufferPoints_; just
    // the flag changes.
    connect(side.ediEllFile, &QLineEdit::textChanged, this, [this] { pointsFromBuffer_ = false; });
    connect(side.spbShowEllFile, &QToolButton::clicked, this, &THelmertTab::ViewSourceFile);
  } else {
    connect(side.spbEllFile, &QToolButton::clicked, this, [this] { BrowseOpen(dialogs_, window(), hdst_.ediEllFile); });
    // The destination has no typed points: its file opens as memoFile with no vector to receive
    // lines, and pointsFromBuffer_ is not touched. The path is read at the click, so it is the one
    // then in the box.
    connect(side.spbShowEllFile, &QToolButton::clicked, this,
            [this] { EditFileInTextWindow(window(), hdst_.ediEllFile->text(), memoFile); });
  }
}

// --- Start-up, catalogue, settings --------------------------------------------------------------

void THelmertTab::TranslateLists() {
  for (TEstimationSide* side : {&hsrc_, &hdst_}) side->picker->TranslateLists();
  for (QComboBox* list : {cbxHelmertModel_, cbxPlaneModel_, cbxPlaneHeights_}) TranslateComboItems(list);
  // These two lists have no label, so the main window's pass that copies label texts into
  // accessible names cannot name them. The height list and the critical value have labels and get
  // theirs there.
  cbxHelmertModel_->setAccessibleName(
      Tr("Helmert coefficients: model~Коэффициенты Хельмерта: модель~~Коефіцієнти Гельмерта: модель"));
  cbxPlaneModel_->setAccessibleName(
      Tr("Affine transformation: model~Аффинное преобразование: модель~~Афінне перетворення: модель"));
}

// Reads and checks every key before changing a control, so a bad value ends as a default and never
// reaches a list or the spin box.
void THelmertTab::LoadSettings(const TIniFile& ini) {
  TEstimationChoice choice;
  const bool helmert = ini.ReadBool(kSection, "Helmert", false);
  // Helmert wins when the file has both kinds set, so at most one box is checked below and the
  // handlers that make them exclusive have no conflict to settle.
  const bool plane = !helmert && ini.ReadBool(kSection, "Affine", false);
  const int helmertModel = StoredPosition(ini, "HelmertModel", static_cast<int>(std::size(kHelmertModels)), 0);
  const int planeModel = StoredPosition(ini, "PlaneModel", static_cast<int>(std::size(kPlaneModels)), 0);
  const int heights = StoredPosition(ini, "Heights", static_cast<int>(std::size(kHeightParts)),
                                     IndexOf(kHeightParts, TVerticalModel::Shift));
  long double critical = 0;
  // Text that is no number, or a number outside the box's range, leaves the default already in
  // `choice`: with the range 1 to 10, 12 is dropped while 10 itself is kept.
  if (TryParseNumber(ini.ReadString(kSection, "CriticalValue", ""), critical) &&
      critical >= spnCriticalValue_->minimum() && critical <= spnCriticalValue_->maximum())
    choice.criticalValue = critical;
  cbxHelmertModel_->setCurrentIndex(helmertModel);
  cbxPlaneModel_->setCurrentIndex(planeModel);
  cbxPlaneHeights_->setCurrentIndex(heights);
  // The box rounds to its two decimals, so a stored 2.5758 becomes 2.58, and that is what the next
  // save writes.
  spnCriticalValue_->setValue(static_cast<double>(choice.criticalValue));
  chbHelmert_->setChecked(helmert);
  chbAffine_->setChecked(plane);
}

// Both kinds' models are written whichever box is checked, so the choice in the unchecked kind
// survives a restart.
void THelmertTab::SaveSettings(TIniFile& ini) const {
  ini.WriteBool(kSection, "Helmert", chbHelmert_->isChecked());
  ini.WriteBool(kSection, "Affine", chbAffine_->isChecked());
  // Rows are stored from 1, as StoredPosition expects. A list with no selection has index -1 and
  // writes 0, which reads back as the default.
  ini.WriteInteger(kSection, "HelmertModel", cbxHelmertModel_->currentIndex() + 1);
  ini.WriteInteger(kSection, "PlaneModel", cbxPlaneModel_->currentIndex() + 1);
  ini.WriteInteger(kSection, "Heights", cbxPlaneHeights_->currentIndex() + 1);
  ini.WriteString(kSection, "CriticalValue", FormatFixed(spnCriticalValue_->value(), 2));
}

TEstimationChoice THelmertTab::EstimationChoice() const {
  TEstimationChoice choice;
  // A combo box without a selection reports -1; the clamp turns that into the first row and keeps
  // each index inside its array.
  const int helmert = std::clamp(cbxHelmertModel_->currentIndex(), 0, static_cast<int>(std::size(kHelmertModels)) - 1);
  const int plane = std::clamp(cbxPlaneModel_->currentIndex(), 0, static_cast<int>(std::size(kPlaneModels)) - 1);
  const int heights = std::clamp(cbxPlaneHeights_->currentIndex(), 0, static_cast<int>(std::size(kHeightParts)) - 1);
  // Testing the affine box is enough: the boxes exclude each other, and with neither checked the
  // Helmert list decides.
  choice.model = chbAffine_->isChecked() ? kPlaneModels[plane] : kHelmertModels[helmert];
  // Filled in for a Helmert model too, so a reader has to look at the model before giving the
  // height part a meaning.
  choice.vertical = kHeightParts[heights];
  // The value as the box shows it, to its two decimals.
  choice.criticalValue = std::round(spnCriticalValue_->value() * 100) / 100.0L;
  return choice;
}

// Must run after the main window has given the groups and controls their plain names, because it
// builds on them and skips controls that have none. It adds the prefix anew at each call, so a
// second call on the same names would double it.
void THelmertTab::SetAccessibleNames(const QString& centralMeridian) {
  // The two sides hold the same controls: each name says its side.
  for (TEstimationSide* side : {&hsrc_, &hdst_}) {
    QComboBox* datum = side->picker->DatumList();
    // Relies on the datum list being a direct child of the side's group box, whose caption serves
    // as the prefix.
    QWidget* group = datum->parentWidget();
    const QString title = group->accessibleName();
    datum->setAccessibleName(title);
    side->picker->CentralMeridianLabel()->setAccessibleName(title + ": " + centralMeridian);
    // The search is recursive and so reaches nested controls. Those that take Tab focus and
    // already have a name get the prefix: "File" on the source side becomes "Source (local) datum:
    // File". The datum list keeps the bare caption set above.
    for (QWidget* control : group->findChildren<QWidget*>())
      if (control != datum && (control->focusPolicy() & Qt::TabFocus) && !control->accessibleName().isEmpty())
        control->setAccessibleName(title + ": " + control->accessibleName());
  }
}

void THelmertTab::SetDatumNames(const QStringList& names) {
  for (TEstimationSide* side : {&hsrc_, &hdst_}) side->picker->SetDatumNames(names);
}

// A row outside the list: the first row on the source side, the second on the destination side.
void THelmertTab::SelectStoredDatums() {
  hsrc_.picker->SelectStoredDatum(0);
  hdst_.picker->SelectStoredDatum(1);
}

void THelmertTab::Restore() {
  hsrc_.picker->Restore();
  hdst_.picker->Restore();
}

void THelmertTab::ViewSourceFile() {
  // Collected in a local vector and handed on only when the window reports true; otherwise the
  // earlier typed points and the flag stay as they were.
  std::vector<std::string> typed;
  if (EditFileInTextWindow(window(), hsrc_.ediEllFile->text(), memoCommonPoints, &typed))
    SetBufferPoints(std::move(typed));
}

// --- Flags ----------------------------------------------------------------------------------------

void THelmertTab::MarkHelmertDefined(bool enabled) {
  // Set before the buttons are updated, so that they can follow the new state. The affine flag is
  // left alone.
  helmertEnabled_ = enabled;
  UpdateShowButtons();
}

void THelmertTab::ForgetResults() {
  helmertEnabled_ = false;
  affineEnabled_ = false;
}

void THelmertTab::SetBufferPoints(std::vector<std::string> lines) {
  // Replaces earlier typed points rather than adding to them. Even an empty vector makes the
  // buffer the source of points, until the source file box changes.
  bufferPoints_ = std::move(lines);
  pointsFromBuffer_ = true;
}

}  // namespace pelorin
