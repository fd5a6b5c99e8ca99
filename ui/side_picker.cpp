// The side picker's controls and handlers: each handler reads its control, passes the value to the
// translator's side and brings the side's dependent controls up to date.
#include "ui/side_picker.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "geodesy/datum.h"
#include "support/number_format.h"
#include "support/text_numbers.h"
#include "services/point_entry.h"
#include "ui/form_translation.h"
#include "ui/radio_group.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"
#include "ui/window_numbers.h"
#include "ui/window_parts.h"

namespace pelorin {

using namespace window_parts;

namespace {

// Positions of the angle list give the angle formats 1..4; anything else is 1.
uint8_t AngleFormatOf(int position) {
  return position >= posDegrees && position <= posGon ? static_cast<uint8_t>(afDMS + position) : uint8_t{afDMS};
}

const char* UnitText(int position) {
  switch (position) {
    case posFoot: return "Feet~Футы~~Фути";
    case posSurveyFoot: return "US Survey Feet~Амер. футы~~Амер. фути";
    default: return "Metres~Метры~~Метри";
  }
}

// The unit a datum's grid counts in, for the hint of the horizontal unit list: a unit of the list,
// else its metres.
QString GridUnitText(Extended metresPerUnit) {
  const uint8_t unit = LengthUnitOfFactor(metresPerUnit);
  if (unit) return Tr(UnitText(unit - 1));
  return WindowNumberText(FormatFixedWidth(metresPerUnit, 0, 12)) + Tr(" m~ м~~ м");
}

}  // namespace

TSidePicker::TSidePicker(TLook look, TSide side, TPointTranslator& translator, QObject* parent)
    : QObject(parent), look_(look), side_(side), translator_(translator) {}

// --- Building -----------------------------------------------------------------------------------

QGroupBox* TSidePicker::BuildDatumGroup(QWidget* parent) {
  const bool s = Source();
  auto* datumGroup = new QGroupBox("Datum~Датум~~Датум", parent);
  auto* datumGrid = new QGridLayout(datumGroup);
  cbxDatum_ = Named(new QComboBox(datumGroup), SideName("cbx", s, "Datum"));
  cbxDatum_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbxDatum_->setMinimumContentsLength(24);
  spbShowDatum_ =
      NewToolButton(SideName("spbShow", s, "Datum"), QStyle::SP_FileDialogDetailedView, kCatalogueHint, datumGroup);
  datumGrid->addWidget(cbxDatum_, 0, 0, 1, 4);
  datumGrid->addWidget(spbShowDatum_, 0, 4);
  spbFromRegistry_ =
      NewToolButton(SideName("spb", s, "FromRegistry"), QStyle::SP_CustomBase, kRegistryHint, datumGroup);
  spbFromRegistry_->setText("EPSG");
  datumGrid->addWidget(spbFromRegistry_, 0, 5);
  ediZone_ = SizedBox(Named(new QLineEdit(datumGroup), SideName("edi", s, "Zone")), "0000", false);
  QLabel* labZone = NewLabel("Zone~Зона~~Зона", ediZone_, datumGroup);
  labCMCaption_ = NewLabel(kCentralMeridianCaption, nullptr, datumGroup);
  labCM_ = Named(new QLabel(datumGroup), SideName("lab", s, "CM"));
  auto* zoneRow = new QHBoxLayout;
  zoneRow->addWidget(labZone);
  zoneRow->addWidget(ediZone_);
  if (!s) {
    labZoneUsed_ = Named(new QLabel(datumGroup), "labDZoneUsed");
    zoneRow->addWidget(labZoneUsed_);
  }
  zoneRow->addSpacing(12);
  zoneRow->addWidget(labCMCaption_);
  zoneRow->addWidget(labCM_);
  zoneRow->addStretch(1);
  datumGrid->addLayout(zoneRow, 1, 0, 1, 4);
  return datumGroup;
}

QGroupBox* TSidePicker::BuildFormatGroup(QWidget* parent) {
  const bool s = Source();
  auto* formatGroup = new QGroupBox("Formatting~Форматирование~~Форматування", parent);
  auto* formatRow = new QHBoxLayout(formatGroup);
  rgpType_ = new TRadioGroup(SideName("rgp", s, "Type"), "Coordinate type~Тип координат~~Тип координат", kTypeItems,
                             formatGroup);
  rgpOrder_ = new TRadioGroup(SideName("rgp", s, "Order"), "Coordinate order~Порядок координат~~Порядок координат",
                              kOrderItems, formatGroup);
  rgpHeight_ =
      new TRadioGroup(SideName("rgp", s, "Height"), "Height type~Тип высот~~Тип висот", kHeightItems, formatGroup);
  auto* unitsGroup = new QGroupBox("Units~Единицы~~Одиниці", formatGroup);
  auto* unitsForm = new QFormLayout(unitsGroup);
  cbxAngle_ = NewList(SideName("cbx", s, "Angle"), kAngleItems, unitsGroup);
  cbxPlane_ = NewList(SideName("cbx", s, "Plane"), kUnitItems, unitsGroup);
  cbxVertical_ = NewList(SideName("cbx", s, "Vertical"), kUnitItems, unitsGroup);
  unitsForm->addRow(NewLabel("Angle~Угловые~~Кутові", cbxAngle_, unitsGroup), cbxAngle_);
  unitsForm->addRow(NewLabel("Horizontal~Плановые~~Планові", cbxPlane_, unitsGroup), cbxPlane_);
  unitsForm->addRow(NewLabel("Vertical~Высотные~~Висотні", cbxVertical_, unitsGroup), cbxVertical_);
  formatRow->addWidget(rgpType_);
  formatRow->addWidget(rgpOrder_);
  formatRow->addWidget(rgpHeight_);
  formatRow->addWidget(unitsGroup, 1);
  Connect();
  return formatGroup;
}

void TSidePicker::BuildDatumRows(QWidget* group, QGridLayout* grid) {
  const bool s = Source();
  cbxDatum_ = Named(new QComboBox(group), SideName("cbx", s, "Ell"));
  cbxDatum_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbxDatum_->setMinimumContentsLength(16);
  spbShowDatum_ =
      NewToolButton(SideName("spbShow", s, "Ell"), QStyle::SP_FileDialogDetailedView, kCatalogueHint, group);
  grid->addWidget(cbxDatum_, 0, 0, 1, 3);
  grid->addWidget(spbShowDatum_, 0, 3);
  spbFromRegistry_ = NewToolButton(SideName("spb", s, "EllFromRegistry"), QStyle::SP_CustomBase, kRegistryHint, group);
  spbFromRegistry_->setText("EPSG");
  grid->addWidget(spbFromRegistry_, 0, 4);
  ediZone_ = SizedBox(Named(new QLineEdit(group), SideName("edi", s, "EllZone")), "0000", false);
  labCM_ = Named(new QLabel(group), SideName("lab", s, "EllCM"));
  labCMCaption_ = new QLabel(kCentralMeridianCaption, group);
  auto* zoneRow = new QHBoxLayout;
  zoneRow->addWidget(ediZone_);
  zoneRow->addWidget(labCMCaption_);
  zoneRow->addWidget(labCM_, 1);
  grid->addWidget(NewLabel("Zone~Зона~~Зона", ediZone_, group), 1, 0);
  grid->addLayout(zoneRow, 1, 1, 1, 3);
}

int TSidePicker::BuildListRows(QWidget* group, QGridLayout* grid, int row) {
  const bool s = Source();
  cbxType_ = NewList(SideName("cbx", s, "EllType"), kTypeItems, group);
  cbxOrder_ = NewList(SideName("cbx", s, "EllOrder"), kOrderItems, group);
  // An estimation reads degrees, minutes and seconds or decimal degrees.
  cbxAngle_ = NewList(SideName("cbx", s, "EllAngle"), kAngleItems.mid(0, 2), group);
  cbxPlane_ = NewList(SideName("cbx", s, "EllPlane"), kUnitItems, group);
  cbxVertical_ = NewList(SideName("cbx", s, "EllVertical"), kUnitItems, group);
  const std::pair<const char*, QComboBox*> rows[] = {
      {"Coordinate type~Тип координат~~Тип координат", cbxType_},
      {"Coordinate order~Порядок координат~~Порядок координат", cbxOrder_},
      {"Angle~Угловые~~Кутові", cbxAngle_},
      {"Horizontal~Плановые~~Планові", cbxPlane_},
      {"Vertical~Высотные~~Висотні", cbxVertical_}};
  for (const auto& [caption, list] : rows) {
    grid->addWidget(NewLabel(caption, list, group), row, 0);
    grid->addWidget(list, row++, 1, 1, 3);
  }
  Connect();
  return row;
}

void TSidePicker::Connect() {
  connect(cbxDatum_, &QComboBox::activated, this, &TSidePicker::DatumActivated);
  connect(spbShowDatum_, &QToolButton::clicked, this, &TSidePicker::CatalogueEditRequested);
  connect(spbFromRegistry_, &QToolButton::clicked, this, [this] { emit RegistryRequested(side_); });
  connect(ediZone_, &QLineEdit::textEdited, this, &TSidePicker::ZoneChange);
  if (Conversion()) {
    connect(rgpType_, &TRadioGroup::Click, this, &TSidePicker::TypeActivated);
    connect(rgpOrder_, &TRadioGroup::Click, this, &TSidePicker::OrderChange);
    connect(rgpHeight_, &TRadioGroup::Click, this, &TSidePicker::HeightChange);
  } else {
    connect(cbxType_, &QComboBox::activated, this, &TSidePicker::TypeActivated);
    connect(cbxOrder_, &QComboBox::activated, this, &TSidePicker::OrderChange);
  }
  connect(cbxAngle_, &QComboBox::activated, this, &TSidePicker::AngleChange);
  connect(cbxPlane_, &QComboBox::activated, this, [this] { UnitChange(cbxPlane_, true); });
  connect(cbxVertical_, &QComboBox::activated, this, [this] { UnitChange(cbxVertical_, false); });
}

// --- What the controls show ---------------------------------------------------------------------

int TSidePicker::TypePosition() const { return rgpType_ ? rgpType_->ItemIndex() : cbxType_->currentIndex(); }

void TSidePicker::SetTypePosition(int position) {
  if (rgpType_) rgpType_->SetItemIndex(position);
  else cbxType_->setCurrentIndex(position);
}

int TSidePicker::OrderPosition() const { return rgpOrder_ ? rgpOrder_->ItemIndex() : cbxOrder_->currentIndex(); }

void TSidePicker::SetOrderPosition(int position) {
  if (rgpOrder_) rgpOrder_->SetItemIndex(position);
  else cbxOrder_->setCurrentIndex(position);
}

int TSidePicker::AnglePosition() const { return cbxAngle_->currentIndex(); }
int TSidePicker::PlanePosition() const { return cbxPlane_->currentIndex(); }
int TSidePicker::VerticalPosition() const { return cbxVertical_->currentIndex(); }

QString TSidePicker::CentralMeridianCaption() const { return labCMCaption_->text().remove('=').trimmed(); }

// --- Start-up, catalogue, settings --------------------------------------------------------------

void TSidePicker::TranslateLists() {
  for (QComboBox* list : {cbxType_, cbxOrder_, cbxAngle_, cbxPlane_, cbxVertical_})
    if (list) TranslateComboItems(list);
}

void TSidePicker::SetDatumNames(const QStringList& names) {
  cbxDatum_->clear();
  cbxDatum_->addItems(names);
}

void TSidePicker::SelectStoredDatum(int fallback) {
  const int datum = Params().DatumNum;
  cbxDatum_->setCurrentIndex(datum >= 1 && datum <= cbxDatum_->count() ? datum - 1 : fallback);
  DatumChange();
}

void TSidePicker::Restore() {
  ShowStoredFormats();
  DatumChange();
}

void TSidePicker::ShowStoredFormats() {
  TGeoPointParams& p = Params();
  // The type's handler may set the destination order; the order control shows the stored one.
  const int storedOrder = p.cOrder;
  SetTypePosition(CoordTypePosition(p.cType));
  SetOrderPosition(storedOrder - 1);
  if (!rgpHeight_ || !OrthometricPossible()) p.zType = htEllipsoidal;  // an estimation applies no geoid
  if (rgpHeight_) rgpHeight_->SetItemIndex(p.zType - 1);
  cbxAngle_->setCurrentIndex(p.fAngle - 1);
  cbxPlane_->setCurrentIndex(p.XYUnits - 1);
  cbxVertical_->setCurrentIndex(p.ZUnits - 1);
  TypeChange();
}

bool TSidePicker::UsableRow() const {
  const TGeoPointParams& p = Params();
  return p.Datum && !p.Datum->Disabled();
}

// Orthometric heights need the row's geoid model; geocentric X, Y and Z have no height type.
bool TSidePicker::OrthometricPossible() const {
  const TGeoPointParams& p = Params();
  return UsableRow() && p.Datum->GeoidPresent() && p.cType != ctGeocentric;
}

void TSidePicker::UpdateHeightControls() {
  if (!rgpHeight_) return;
  if (OrthometricPossible()) {
    rgpHeight_->setEnabled(true);
  } else {
    rgpHeight_->SetItemIndex(0);
    rgpHeight_->setEnabled(false);
  }
}

// The horizontal list names the unit of the side's numbers; a datum whose grid counts in another
// unit is converted into it, and its hint says which unit that is. Geocentric Z is in the horizontal
// unit, so the vertical list shows that unit and cannot be changed.
void TSidePicker::UpdateUnitControls() {
  const TGeoPointParams& p = Params();
  QString hint = Tr("Unit of the numbers of grid coordinates and of geocentric X, Y and Z~Единица чисел прямоугольных "
                    "координат и геоцентрических X, Y, Z~~Одиниця чисел прямокутних координат і геоцентричних X, Y, Z");
  if (p.Datum && p.Datum->GridUnit() != 1)
    hint += Tr(". The grid of this datum counts in ~. Сетка этого датума считается в единицах: ~~. Сітка цього датуму "
               "рахується в одиницях: ") +
            GridUnitText(p.Datum->GridUnit()) +
            Tr("; its numbers are converted into the unit chosen here~; её числа пересчитываются в выбранную здесь "
               "единицу~~; її числа перераховуються в обрану тут одиницю");
  cbxPlane_->setToolTip(hint);
  const bool geocentric = p.cType == ctGeocentric;
  cbxVertical_->setEnabled(!geocentric);
  cbxVertical_->setCurrentIndex(geocentric ? cbxPlane_->currentIndex() : p.ZUnits - 1);
}

// --- Datum --------------------------------------------------------------------------------------

void TSidePicker::DatumActivated() {
  const int previous = Params().DatumNum;
  const std::string before = planeOnlyFault ? planeOnlyFault() : std::string();
  DatumChange();
  if (ShowIfDatumRefused(Params().DatumNum) || !planeOnlyFault) return;
  const std::string fault = planeOnlyFault();
  if (fault.empty() || fault == before) return;
  ShowComposed(Q(fault));
  cbxDatum_->setCurrentIndex(previous - 1);
  DatumChange();
}

// A row without an ellipsoid has no zones: its zone box stays empty and cannot be used.
void TSidePicker::DatumChange() {
  emit SettingsChanged();
  Params().SetDatumNumber(cbxDatum_->currentIndex() + 1);
  if (UsableRow()) {
    ShowZone();
  } else {
    ediZone_->clear();
    labCM_->clear();
  }
  UpdateZoneBox();
  UpdateUnitControls();
  emit DatumChanged();
}

// A transverse Mercator row that fixes no zone takes the side's: its box shows and takes a zone.
// A row with one zone of its own (a system from the registry, around its central meridian) or a
// projection without zones shows none; the central meridian beside it is the row's own.
bool TSidePicker::ZoneChoosable() const {
  const TGeoPointParams& p = Params();
  return UsableRow() && p.Datum->projection() == prTransverseMercator && !p.Datum->FixZone();
}

// The side's zone in its box ("*" when each point brings its own), and its central meridian.
void TSidePicker::ShowZone() {
  TGeoPointParams& p = Params();
  if (!ZoneChoosable()) {
    ediZone_->clear();
  } else if (p.Zone > 0 && !zoneFromPoint_) {
    p.SetZone(p.Zone);
    ediZone_->setText(QString::number(p.Zone));
  } else {
    ediZone_->setText(zoneFromPoint_ ? "*" : "");
  }
  labCM_->setText(CentralMeridianText(p));
}

void TSidePicker::UpdateZoneBox() {
  ediZone_->setEnabled(ZoneChoosable() && Params().cType == ctGrid);
  QString why;
  if (UsableRow() && !ZoneChoosable())
    why = Params().Datum->FixZone()
              ? Tr("The datum has one zone of its own, around its central meridian~Датум имеет одну собственную зону "
                   "вокруг своего осевого меридиана~~Датум має одну власну зону навколо свого осьового меридіана")
              : Tr("The datum's projection has no zones~Проекция датума не имеет зон~~Проекція датуму не має зон");
  ediZone_->setToolTip(why);
}

// --- Zone ---------------------------------------------------------------------------------------

void TSidePicker::ZoneChange() {
  emit SettingsChanged();
  QString text = ediZone_->text().trimmed();
  if (Conversion() && text.startsWith('*')) {
    zoneFromPoint_ = true;
    // A zone taken from each source point is kept on the destination side too.
    if (side_ == sideSource) emit ZoneFromPointChosen(text);
    ediZone_->setText(text);
    return;
  }
  zoneFromPoint_ = false;
  text = WithoutTrailingNonDigit(text);
  if (!text.isEmpty()) {
    Params().SetZone(LeadingInteger(S(text)));
    const int zone = Params().Zone;
    text = zone > 0 ? QString::number(zone) : QString();
  }
  // An empty box: no zone of the side's own, the points bring theirs.
  if (text.isEmpty()) ClearZone();
  labCM_->setText(CentralMeridianText(Params()));
  ediZone_->setText(text);
}

void TSidePicker::TakeZoneFromPoint(const QString& text) {
  zoneFromPoint_ = true;
  if (ZoneChoosable()) ediZone_->setText(text);
}

bool TSidePicker::ZoneBoxEmpty() const { return ediZone_->text().trimmed().isEmpty(); }

void TSidePicker::ClearZone() {
  // A zone the row fixes stays; a row that takes no zone keeps the side's for the next one that does.
  if (ZoneChoosable()) Params().ClearZone();
}

// An empty box is no zone: the destination puts each point into its own zone, the source reads the
// zone from the easting's millions (a point without them is refused); "*" takes the zone from each
// point.
bool TSidePicker::ApplyZoneBox() {
  TEllipsoid* datum = Params().Datum.get();
  if (TypePosition() != posGrid || !ZoneChoosable() || zoneFromPoint_) return true;
  const QString text = ediZone_->text();
  if (text.trimmed().isEmpty()) {
    ClearZone();
    return true;
  }
  // A number outside the datum's zones is refused like a word, and the message names the zones the
  // datum takes.
  int64_t zone = 0;
  const int first = 1, last = datum->ZoneCount();
  if (!TryParseInteger(S(text.trimmed()), zone) || zone < first || zone > last) {
    const QString allowed =
        first == last ? Tr(" is not a valid zone number: the datum allows zone ~ не является номером зоны: датум "
                           "допускает только зону ~~ не є номером зони: датум допускає лише зону ") +
                            QString::number(first)
                      : Tr(" is not a valid zone number: the datum allows zones ~ не является номером зоны: датум "
                           "допускает зоны с ~~ не є номером зони: датум допускає зони від ") +
                            QString::number(first) + Tr(" to ~ по ~~ до ") + QString::number(last);
    ShowComposed("'" + text + "'" + allowed);
    return false;
  }
  Params().SetCurrentZone(static_cast<int>(zone));
  return true;
}

// A grid destination whose box names no zone (empty or "*") says which zone the point went into.
void TSidePicker::ShowZoneUsed(int zone) {
  const TEllipsoid* datum = Params().Datum.get();
  const bool ownZone = zoneFromPoint_ || ediZone_->text().trimmed().isEmpty();
  if (!ZoneChoosable() || !labZoneUsed_ || TypePosition() != posGrid || !ownZone || zone < 1) return;
  labZoneUsed_->setText(Tr("this point: zone ~эта точка: зона ~~ця точка: зона ") + QString::number(zone));
  labCM_->setText(WindowNumberText(FormatFixedWidth(datum->CentralMeridianOfZone(zone), 6, 1)));
}

void TSidePicker::ClearZoneUsed() {
  if (labZoneUsed_ && !labZoneUsed_->text().isEmpty()) {
    labZoneUsed_->clear();
    labCM_->setText(CentralMeridianText(Params()));  // the point's zone is gone with it
  }
}

// --- Formats ------------------------------------------------------------------------------------

void TSidePicker::TypeActivated() {
  const uint8_t previous = Params().cType;
  const std::string before = planeOnlyFault ? planeOnlyFault() : std::string();
  TypeChange();
  if (!planeOnlyFault) return;
  const std::string fault = planeOnlyFault();
  if (fault.empty() || fault == before) return;
  ShowComposed(Q(fault));
  SetTypePosition(CoordTypePosition(previous));
  TypeChange();
}

void TSidePicker::TypeChange() {
  emit SettingsChanged();
  const int position = TypePosition();
  Params().SetCoordType(CoordTypeAt(position));
  const bool geographic = position == posGeographic, grid = position == posGrid;
  cbxAngle_->setEnabled(geographic);
  cbxPlane_->setEnabled(!geographic);
  (rgpOrder_ ? static_cast<QWidget*>(rgpOrder_) : cbxOrder_)->setEnabled(grid);
  if (side_ == sideDest) {
    // A geographic destination stores order 3, which the order group cannot show; a grid
    // destination then starts on North-East instead of keeping that order unseen.
    if (grid && OrderPosition() < 0) SetOrderPosition(posNorthEast);
    Params().SetCoordOrder(grid ? static_cast<uint8_t>(OrderPosition() + 1) : uint8_t{coFixed});
  }
  UpdateZoneBox();
  UpdateHeightControls();
  UpdateUnitControls();
  emit FormatChanged();
}

void TSidePicker::OrderChange() {
  emit SettingsChanged();
  Params().SetCoordOrder(static_cast<uint8_t>(OrderPosition() + 1));
}

void TSidePicker::HeightChange() {
  emit SettingsChanged();
  Params().SetHMode(static_cast<uint8_t>(rgpHeight_->ItemIndex() + 1));
}

void TSidePicker::AngleChange() {
  emit SettingsChanged();
  Params().SetAngleFormat(AngleFormatOf(cbxAngle_->currentIndex()));
  emit FormatChanged();
}

void TSidePicker::UnitChange(QComboBox* list, bool horizontal) {
  int position = list->currentIndex();
  if (position < posMetre || position > posSurveyFoot) {
    position = posMetre;
    list->setCurrentIndex(posMetre);
  }
  const auto units = static_cast<uint8_t>(position + 1);
  if (horizontal) Params().SetXYUnits(units);
  else Params().SetZUnits(units);
  emit SettingsChanged();
  UpdateUnitControls();
  emit FormatChanged();
}

}  // namespace pelorin
