// The Helmert tab's layout and handlers: each handler reads its control and passes the value to
// the translator's estimation side.
#include "ui/helmert_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "geodesy/datum.h"
#include "translation/point_entry.h"
#include "ui/form_translation.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"
#include "ui/window_parts.h"

namespace pelorin {

using namespace window_parts;

THelmertTab::THelmertTab(TPointTranslator& translator, IFileDialogs& dialogs, QWidget* parent)
    : QWidget(parent), translator_(translator), dialogs_(dialogs) {
  setObjectName("tabHelmert");
  hsrc_.side = sideHelmSource;
  hdst_.side = sideHelmDest;
  auto* layout = new QVBoxLayout(this);
  auto* sides = new QHBoxLayout;
  sides->addWidget(BuildEstimationGroup(hsrc_), 1);
  sides->addWidget(BuildEstimationGroup(hdst_), 1);
  layout->addLayout(sides, 1);
  auto* define = new QGroupBox("Define~Определить~~Визначити", this);
  auto* defineRow = new QHBoxLayout(define);
  chbHelmert_ = Named(new QCheckBox("Helmert coefficients~Коэффициенты Хельмерта~~Коефіцієнти Гельмерта", define),
                      "chbHelmert");
  spbShowHCoeffs_ = NewToolButton("spbShowHCoeffs", QStyle::SP_FileDialogInfoView,
                                  "Show the Helmert coefficients~Показать коэффициенты Хельмерта~~Показати коефіцієнти Гельмерта",
                                  define);
  chbAffine_ = Named(new QCheckBox("Affine transformation~Аффинное преобразование~~Афінне перетворення", define),
                     "chbAffine");
  spbShowACoeffs_ = NewToolButton("spbShowACoeffs", QStyle::SP_FileDialogInfoView,
                                  "Show the affine coefficients~Показать аффинные коэффициенты~~Показати афінні коефіцієнти",
                                  define);
  defineRow->addWidget(chbHelmert_);
  defineRow->addWidget(spbShowHCoeffs_);
  defineRow->addSpacing(24);
  defineRow->addWidget(chbAffine_);
  defineRow->addWidget(spbShowACoeffs_);
  defineRow->addStretch(1);
  layout->addWidget(define);

  ConnectEstimationSide(hsrc_);
  ConnectEstimationSide(hdst_);
  UpdateShowButtons();  // nothing estimated yet
  // The two kinds exclude each other.
  connect(chbHelmert_, &QCheckBox::toggled, this, [this] {
    if (chbHelmert_->isChecked()) chbAffine_->setChecked(false);
  });
  connect(chbAffine_, &QCheckBox::toggled, this, [this] {
    if (chbAffine_->isChecked()) chbHelmert_->setChecked(false);
  });
  connect(spbShowHCoeffs_, &QToolButton::clicked, this, [this] {
    if (helmertEnabled_) ShowHelmertResults();
  });
  connect(spbShowACoeffs_, &QToolButton::clicked, this, [this] {
    if (affineEnabled_) ShowAffineReport();
  });
}

QWidget* THelmertTab::BuildEstimationGroup(TEstimationSide& side) {
  const bool s = side.IsSource();
  auto* group = new QGroupBox(s ? "Source (local) datum~Исходный (местный) датум~~Вихідний (місцевий) датум"
                                : "Destination (global) datum~Целевой (глобальный) датум~~Цільовий (глобальний) датум");
  auto* grid = new QGridLayout(group);
  side.cbxEll = Named(new QComboBox(group), SideName("cbx", s, "Ell"));
  side.cbxEll->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  side.cbxEll->setMinimumContentsLength(16);
  side.spbShowEll =
      NewToolButton(SideName("spbShow", s, "Ell"), QStyle::SP_FileDialogDetailedView, kCatalogueHint, group);
  grid->addWidget(side.cbxEll, 0, 0, 1, 3);
  grid->addWidget(side.spbShowEll, 0, 3);
  auto* ellFromRegistry =
      NewToolButton(SideName("spb", s, "EllFromRegistry"), QStyle::SP_CustomBase, kRegistryHint, group);
  ellFromRegistry->setText("EPSG");
  grid->addWidget(ellFromRegistry, 0, 4);
  const TSide which = side.side;
  connect(ellFromRegistry, &QToolButton::clicked, this, [this, which] { emit RegistryRequested(which); });
  side.ediEllZone = SizedBox(Named(new QLineEdit(group), SideName("edi", s, "EllZone")), "0000", false);
  side.labEllCM = Named(new QLabel(group), SideName("lab", s, "EllCM"));
  auto* zoneRow = new QHBoxLayout;
  zoneRow->addWidget(side.ediEllZone);
  zoneRow->addWidget(new QLabel(kCentralMeridianCaption, group));
  zoneRow->addWidget(side.labEllCM, 1);
  grid->addWidget(NewLabel("Zone~Зона~~Зона", side.ediEllZone, group), 1, 0);
  grid->addLayout(zoneRow, 1, 1, 1, 3);
  side.ediEllFile = SizedBox(Named(new QLineEdit(group), SideName("edi", s, "EllFile")), "points.txt", true);
  side.spbEllFile = NewToolButton(SideName("spb", s, "EllFile"), QStyle::SP_CustomBase, kBrowseHint, group);
  side.spbShowEllFile = NewToolButton(SideName("spbShow", s, "EllFile"), QStyle::SP_FileDialogContentsView,
                                      s ? "View the file or type common points~Просмотр файла или ввод общих точек~~"
                                          "Перегляд файлу або введення спільних точок"
                                        : kViewHint,
                                      group);
  grid->addWidget(NewLabel("File~Файл~~Файл", side.ediEllFile, group), 2, 0);
  grid->addWidget(side.ediEllFile, 2, 1);
  grid->addWidget(side.spbEllFile, 2, 2);
  grid->addWidget(side.spbShowEllFile, 2, 3);
  side.cbxEllType = NewList(SideName("cbx", s, "EllType"), kTypeItems, group);
  side.cbxEllOrder = NewList(SideName("cbx", s, "EllOrder"), kOrderItems, group);
  side.cbxEllAngle = NewList(SideName("cbx", s, "EllAngle"), kAngleItems.mid(0, 2), group);
  side.cbxEllPlane = NewList(SideName("cbx", s, "EllPlane"), kUnitItems, group);
  side.cbxEllVertical = NewList(SideName("cbx", s, "EllVertical"), kUnitItems, group);
  const std::pair<const char*, QComboBox*> rows[] = {
      {"Coordinate type~Тип координат~~Тип координат", side.cbxEllType},
      {"Coordinate order~Порядок координат~~Порядок координат", side.cbxEllOrder},
      {"Angle~Угловые~~Кутові", side.cbxEllAngle},
      {"Horizontal~Плановые~~Планові", side.cbxEllPlane},
      {"Vertical~Высотные~~Висотні", side.cbxEllVertical}};
  int row = 3;
  for (const auto& [caption, list] : rows) {
    grid->addWidget(NewLabel(caption, list, group), row, 0);
    grid->addWidget(list, row++, 1, 1, 3);
  }
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row, 1);
  return group;
}

void THelmertTab::ConnectEstimationSide(TEstimationSide& side) {
  TEstimationSide* p = &side;
  connect(side.cbxEll, &QComboBox::activated, this, [this, p] {
    const int previous = Params(*p).DatumNum;
    EllChange(*p);
    if (ShowIfDatumRefused(Params(*p).DatumNum) || !chbHelmert_->isChecked()) return;
    // A Helmert estimation needs geocentric points: a row without an ellipsoid has none (the affine
    // estimation reads plane metres and may use it).
    const std::string planeOnly = PlaneOnlyRowMessage(Params(*p).DatumNum);
    if (planeOnly.empty()) return;
    ShowComposed(Q(planeOnly));
    p->cbxEll->setCurrentIndex(previous - 1);
    EllChange(*p);
  });
  connect(side.ediEllZone, &QLineEdit::textEdited, this, [this, p] { EllZoneChange(*p); });
  connect(side.cbxEllType, &QComboBox::activated, this, [this, p] { EllTypeChange(*p); });
  connect(side.cbxEllOrder, &QComboBox::activated, this,
          [this, p](int position) { Params(*p).SetCoordOrder(static_cast<uint8_t>(position + 1)); });
  connect(side.cbxEllAngle, &QComboBox::activated, this,
          [this, p](int position) { Params(*p).SetAngleFormat(position == posDegrees ? afDegrees : afDMS); });
  connect(side.cbxEllPlane, &QComboBox::activated, this, [this, p] { UnitChange(*p, p->cbxEllPlane, true); });
  connect(side.cbxEllVertical, &QComboBox::activated, this, [this, p] { UnitChange(*p, p->cbxEllVertical, false); });
  connect(side.spbShowEll, &QToolButton::clicked, this, &THelmertTab::CatalogueEditRequested);
  if (side.IsSource()) {
    connect(side.spbEllFile, &QToolButton::clicked, this, [this] {
      BrowseOpen(dialogs_, window(), hsrc_.ediEllFile);
      pointsFromBuffer_ = false;
    });
    connect(side.ediEllFile, &QLineEdit::textChanged, this, [this] { pointsFromBuffer_ = false; });
    connect(side.spbShowEllFile, &QToolButton::clicked, this, &THelmertTab::ViewSourceFile);
  } else {
    connect(side.spbEllFile, &QToolButton::clicked, this, [this] { BrowseOpen(dialogs_, window(), hdst_.ediEllFile); });
    connect(side.spbShowEllFile, &QToolButton::clicked, this,
            [this] { EditFileInTextWindow(window(), hdst_.ediEllFile->text(), memoFile); });
  }
}

// --- Start-up, catalogue, settings --------------------------------------------------------------

void THelmertTab::TranslateLists() {
  for (TEstimationSide* side : {&hsrc_, &hdst_})
    for (QComboBox* list :
         {side->cbxEllType, side->cbxEllOrder, side->cbxEllAngle, side->cbxEllPlane, side->cbxEllVertical})
      TranslateComboItems(list);
}

void THelmertTab::SetAccessibleNames(const QString& centralMeridian) {
  // The two sides hold the same controls: each name says its side.
  for (TEstimationSide* side : {&hsrc_, &hdst_}) {
    QWidget* group = side->cbxEll->parentWidget();
    const QString title = group->accessibleName();
    side->cbxEll->setAccessibleName(title);
    side->labEllCM->setAccessibleName(title + ": " + centralMeridian);
    for (QWidget* control : group->findChildren<QWidget*>())
      if (control != side->cbxEll && (control->focusPolicy() & Qt::TabFocus) && !control->accessibleName().isEmpty())
        control->setAccessibleName(title + ": " + control->accessibleName());
  }
}

void THelmertTab::SetDatumNames(const QStringList& names) {
  for (QComboBox* list : {hsrc_.cbxEll, hdst_.cbxEll}) {
    list->clear();
    list->addItems(names);
  }
}

void THelmertTab::SelectStoredDatum(TEstimationSide& side, int fallback) {
  const int datum = Params(side).DatumNum;
  const int rows = side.cbxEll->count();
  side.cbxEll->setCurrentIndex(datum >= 1 && datum <= rows ? datum - 1 : fallback);
  EllChange(side);
}

void THelmertTab::SelectStoredDatums() {
  SelectStoredDatum(hsrc_, 0);
  SelectStoredDatum(hdst_, 1);
}

void THelmertTab::RestoreSide(TEstimationSide& side) {
  TGeoPointParams& p = Params(side);
  side.cbxEllType->setCurrentIndex(CoordTypePosition(p.cType));
  side.cbxEllOrder->setCurrentIndex(p.cOrder - 1);
  p.zType = htEllipsoidal;
  side.cbxEllAngle->setCurrentIndex(p.fAngle - 1);
  side.cbxEllPlane->setCurrentIndex(p.XYUnits - 1);
  side.cbxEllVertical->setCurrentIndex(p.ZUnits - 1);
  EllTypeChange(side);
  EllChange(side);
}

void THelmertTab::Restore() {
  RestoreSide(hsrc_);
  RestoreSide(hdst_);
}

// --- Handlers -----------------------------------------------------------------------------------

void THelmertTab::EllChange(TEstimationSide& side) {
  TGeoPointParams& p = Params(side);
  p.SetDatumNumber(side.cbxEll->currentIndex() + 1);
  if (!p.Datum || p.Datum->Disabled) {
    side.ediEllZone->setEnabled(false);
    side.labEllCM->clear();
    return;
  }
  side.ediEllZone->setEnabled(p.cType == ctGrid);
  if (p.Zone > 0) {
    p.SetZone(p.Zone);
    side.ediEllZone->setText(QString::number(p.Zone));
  } else {
    side.ediEllZone->clear();
  }
  side.labEllCM->setText(CentralMeridianText(p));
}

void THelmertTab::EllZoneChange(TEstimationSide& side) {
  QString text = WithoutTrailingNonDigit(side.ediEllZone->text().trimmed());
  if (!text.isEmpty()) {
    Params(side).SetZone(LeadingInteger(S(text)));
    text = QString::number(Params(side).Zone);
  }
  side.ediEllZone->setText(text);
  side.labEllCM->setText(CentralMeridianText(Params(side)));
}

void THelmertTab::EllTypeChange(TEstimationSide& side) {
  const int position = side.cbxEllType->currentIndex();
  Params(side).SetCoordType(CoordTypeAt(position));
  const bool geographic = position == posGeographic, grid = position == posGrid;
  side.cbxEllAngle->setEnabled(geographic);
  side.cbxEllPlane->setEnabled(!geographic);
  side.cbxEllOrder->setEnabled(grid);
  side.ediEllZone->setEnabled(grid);
  ShowVerticalUnit(side);
}

// Geocentric Z is in the horizontal unit: the vertical list shows it and cannot be changed.
void THelmertTab::ShowVerticalUnit(TEstimationSide& side) {
  const bool geocentric = Params(side).cType == ctGeocentric;
  side.cbxEllVertical->setEnabled(!geocentric);
  side.cbxEllVertical->setCurrentIndex(geocentric ? side.cbxEllPlane->currentIndex() : Params(side).ZUnits - 1);
}

void THelmertTab::UnitChange(TEstimationSide& side, QComboBox* list, bool horizontal) {
  int position = list->currentIndex();
  if (position < posMetre || position > posSurveyFoot) {
    position = posMetre;
    list->setCurrentIndex(posMetre);
  }
  const auto units = static_cast<uint8_t>(position + 1);
  if (horizontal) Params(side).SetXYUnits(units);
  else Params(side).SetZUnits(units);
  ShowVerticalUnit(side);
}

void THelmertTab::ViewSourceFile() {
  std::vector<std::string> typed;
  if (EditFileInTextWindow(window(), hsrc_.ediEllFile->text(), memoCommonPoints, &typed))
    SetBufferPoints(std::move(typed));
}

// --- Flags ----------------------------------------------------------------------------------------

void THelmertTab::MarkHelmertDefined(bool enabled) {
  helmertEnabled_ = enabled;
  UpdateShowButtons();
}

void THelmertTab::ForgetResults() {
  helmertEnabled_ = false;
  affineEnabled_ = false;
}

void THelmertTab::SetBufferPoints(std::vector<std::string> lines) {
  bufferPoints_ = std::move(lines);
  pointsFromBuffer_ = true;
}

}  // namespace pelorin
