// The conversion side's layout and handlers: each handler reads its control and passes the value
// to the translator's side, then brings the side's dependent controls up to date.
#include "ui/conversion_side_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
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

#include "geodesy/datum.h"
#include "support/number_format.h"
#include "support/text_numbers.h"
#include "support/user_number_format.h"
#include "ui/form_translation.h"
#include "ui/radio_group.h"
#include "ui/texts.h"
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

const char* UnitHint(int units) {
  switch (units) {
    case posFoot: return "Feet~Футы~~Фути";
    case posSurveyFoot: return "US Survey Feet~Амер. футы~~Амер. фути";
    default: return "Metres~Метры~~Метри";
  }
}

// The unit a datum's grid counts in, for the hint of the horizontal unit list: a unit of the list,
// else its metres.
QString GridUnitText(Extended metresPerUnit) {
  const uint8_t unit = LengthUnitOfFactor(metresPerUnit);
  if (unit) return Tr(UnitHint(unit - 1));
  return WindowNumberText(FormatFixedWidth(metresPerUnit, 0, 12)) + Tr(" m~ м~~ м");
}

const char* AngleHint(int position) {
  switch (position) {
    case posRadians: return "Radians~Радианы~~Радіани";
    case posGon: return "Gons~Гоны~~Гони";
    default: return "Decimal degrees~Десятичные градусы~~Десяткові градуси";
  }
}

}  // namespace

TConversionSideTab::TConversionSideTab(TSide side, TPointTranslator& translator, QWidget* parent)
    : QWidget(parent), side_(side), translator_(translator) {
  setObjectName(IsSource() ? "tabSourceSide" : "tabResultSide");
  Build();
  Connect();
}

void TConversionSideTab::Build() {
  const bool s = IsSource();
  auto* pageLayout = new QVBoxLayout(this);

  auto* datumGroup = new QGroupBox("Datum~Датум~~Датум", this);
  auto* datumGrid = new QGridLayout(datumGroup);
  cbxDatum_ = Named(new QComboBox(datumGroup), SideName("cbx", s, "Datum"));
  cbxDatum_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbxDatum_->setMinimumContentsLength(24);
  spbShowDatum_ = NewToolButton(SideName("spbShow", s, "Datum"), QStyle::SP_FileDialogDetailedView, kCatalogueHint,
                                datumGroup);
  datumGrid->addWidget(cbxDatum_, 0, 0, 1, 4);
  datumGrid->addWidget(spbShowDatum_, 0, 4);
  spbFromRegistry_ = NewToolButton(SideName("spb", s, "FromRegistry"), QStyle::SP_CustomBase, kRegistryHint, datumGroup);
  spbFromRegistry_->setText("EPSG");
  datumGrid->addWidget(spbFromRegistry_, 0, 5);
  ediZone_ = SizedBox(Named(new QLineEdit(datumGroup), SideName("edi", s, "Zone")), "0000", false);
  labZone_ = NewLabel("Zone~Зона~~Зона", ediZone_, datumGroup);
  labCMCaption_ = NewLabel(kCentralMeridianCaption, nullptr, datumGroup);
  labCM_ = Named(new QLabel(datumGroup), SideName("lab", s, "CM"));
  auto* zoneRow = new QHBoxLayout;
  zoneRow->addWidget(labZone_);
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
  pageLayout->addWidget(datumGroup);

  auto* formatGroup = new QGroupBox("Formatting~Форматирование~~Форматування", this);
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
  pageLayout->addWidget(formatGroup);

  auto* coordGroup = new QGroupBox(s ? "Source coordinate~Исходные координаты~~Вихідні координати"
                                     : "Destination coordinate~Координаты результата~~Координати результату",
                                   this);
  auto* coordGrid = new QGridLayout(coordGroup);
  rdbFile_ = Named(new QRadioButton("File~Файл~~Файл", coordGroup), SideName("rdb", s, "File"));
  ediFile_ = SizedBox(Named(new QLineEdit(coordGroup), SideName("edi", s, "File")), "/home/user/points.txt", true);
  spbFile_ = NewToolButton(SideName("spb", s, "File"), QStyle::SP_CustomBase, kBrowseHint, coordGroup);
  spbShowFile_ =
      NewToolButton(SideName("spbShow", s, "File"), QStyle::SP_FileDialogContentsView, kViewHint, coordGroup);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(ediFile_, 1);
  fileRow->addWidget(spbFile_);
  fileRow->addWidget(spbShowFile_);
  coordGrid->addWidget(rdbFile_, 0, 0);
  coordGrid->addLayout(fileRow, 0, 1, 1, 3);
  rdbTyped_ = Named(new QRadioButton(s ? "Input~Ввод~~Введення" : "Output~Вывод~~Виведення", coordGroup),
                    s ? "rdbSInput" : "rdbDOutput");
  coordGrid->addWidget(rdbTyped_, 1, 0);
  labLat_ = Named(new QLabel(texts::kLatitude, coordGroup), SideName("lab", s, "Lat"));
  labLong_ = Named(new QLabel(texts::kLongitude, coordGroup), SideName("lab", s, "Long"));
  labAlt_ = Named(new QLabel(texts::kAltitude, coordGroup), SideName("lab", s, "Alt"));
  coordGrid->addWidget(labLat_, 1, 1);
  coordGrid->addWidget(labLong_, 1, 2);
  coordGrid->addWidget(labAlt_, 1, 3);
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
  coordGrid->addWidget(butClip_, 2, 0);
  coordGrid->addLayout(makeValueRow(ediLatD_, ediLatM_, ediLatS_, "Lat"), 2, 1);
  coordGrid->addLayout(makeValueRow(ediLongD_, ediLongM_, ediLongS_, "Long"), 2, 2);
  ediAlt_ = Named(new QLineEdit(coordGroup), SideName("edi", s, "Alt"));
  SizedBox(ediAlt_, "-1000.000", true);
  coordGrid->addWidget(ediAlt_, 2, 3);
  labLat_->setBuddy(ediLatD_);
  labLong_->setBuddy(ediLongD_);
  labAlt_->setBuddy(ediAlt_);
  ediData_ = Named(new QLineEdit(coordGroup), SideName("edi", s, "Data"));
  ediData_->setVisible(false);
  ediData_->setFocusPolicy(Qt::NoFocus);  // a helper of the clipboard buttons, never typed into
  ediData_->setProperty(kHiddenHelper, true);
  coordGrid->setColumnStretch(1, 3);
  coordGrid->setColumnStretch(2, 3);
  coordGrid->setColumnStretch(3, 2);
  pageLayout->addWidget(coordGroup);
  pageLayout->addStretch(1);
  if (!s) {
    // The destination mode follows the source mode; the user cannot set it.
    rdbFile_->setEnabled(false);
    rdbTyped_->setEnabled(false);
    for (QLineEdit* box : CoordinateBoxes()) box->setReadOnly(true);
  }
}

void TConversionSideTab::Connect() {
  connect(spbFromRegistry_, &QToolButton::clicked, this, [this] { emit RegistryRequested(side_); });
  connect(cbxDatum_, &QComboBox::activated, this, [this] {
    const int previous = Params().DatumNum;
    const std::string fault = PlaneOnlyFault();
    DatumChange();
    if (!ShowIfDatumRefused(Params().DatumNum) && RefusePlaneOnlyUse(fault)) {
      cbxDatum_->setCurrentIndex(previous - 1);
      DatumChange();
    }
  });
  connect(ediZone_, &QLineEdit::textEdited, this, &TConversionSideTab::ZoneChange);
  for (QLineEdit* box : CoordinateBoxes())
    connect(box, &QLineEdit::returnPressed, this, &TConversionSideTab::RunRequested);
  connect(ediFile_, &QLineEdit::returnPressed, this, &TConversionSideTab::RunRequested);
  connect(rgpType_, &TRadioGroup::Click, this, [this] {
    const uint8_t previous = Params().cType;
    const std::string fault = PlaneOnlyFault();
    TypeClick();
    if (RefusePlaneOnlyUse(fault)) {
      rgpType_->SetItemIndex(CoordTypePosition(previous));
      TypeClick();
    }
  });
  connect(rgpOrder_, &TRadioGroup::Click, this, &TConversionSideTab::OrderClick);
  connect(rgpHeight_, &TRadioGroup::Click, this, &TConversionSideTab::HeightClick);
  connect(cbxAngle_, &QComboBox::activated, this, &TConversionSideTab::AngleChange);
  connect(cbxPlane_, &QComboBox::activated, this, [this] { UnitChange(cbxPlane_, true); });
  connect(cbxVertical_, &QComboBox::activated, this, [this] { UnitChange(cbxVertical_, false); });
  connect(rdbFile_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ModeClick(true);
  });
  connect(rdbTyped_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ModeClick(false);
  });
  connect(spbFile_, &QToolButton::clicked, this, &TConversionSideTab::BrowseRequested);
  connect(spbShowFile_, &QToolButton::clicked, this, &TConversionSideTab::ViewFileRequested);
  connect(spbShowDatum_, &QToolButton::clicked, this, &TConversionSideTab::CatalogueEditRequested);
  if (IsSource()) {
    connect(butClip_, &QPushButton::clicked, this, &TConversionSideTab::FromClipClick);
    connect(ediData_, &QLineEdit::textChanged, this, &TConversionSideTab::DataChange);
  } else {
    connect(butClip_, &QPushButton::clicked, this, &TConversionSideTab::ToClipClick);
  }
}

// --- Start-up, catalogue, settings ------------------------------------------------------------

void TConversionSideTab::TranslateLists() {
  for (QComboBox* list : {cbxAngle_, cbxPlane_, cbxVertical_}) TranslateComboItems(list);
}

void TConversionSideTab::SetAccessibleNames(const QString& centralMeridian) {
  cbxDatum_->setAccessibleName(cbxDatum_->parentWidget()->accessibleName());
  ediFile_->setAccessibleName(Tr(IsSource() ? texts::kOpenTitle : texts::kSaveTitle));
  labCM_->setAccessibleName(centralMeridian);
  ediData_->setAccessibleName(butClip_->text().remove('&'));
  if (labZoneUsed_)
    labZoneUsed_->setAccessibleName(Tr("Zone of the converted point~Зона пересчитанной точки~~Зона перерахованої точки"));
}

QString TConversionSideTab::CentralMeridianCaption() const { return labCMCaption_->text().remove('=').trimmed(); }

void TConversionSideTab::SetDatumNames(const QStringList& names) {
  cbxDatum_->clear();
  cbxDatum_->addItems(names);
}

void TConversionSideTab::SelectStoredDatum() {
  const int datum = Params().DatumNum;
  cbxDatum_->setCurrentIndex(datum > cbxDatum_->count() ? 1 : datum - 1);
  DatumChange();
}

void TConversionSideTab::Restore() {
  TGeoPointParams& p = Params();
  // The type's click may set the destination order; the group shows the stored one.
  const int storedOrder = p.cOrder;
  rgpType_->SetItemIndex(CoordTypePosition(p.cType));
  rgpOrder_->SetItemIndex(storedOrder - 1);
  if (!OrthometricPossible()) p.zType = htEllipsoidal;
  rgpHeight_->SetItemIndex(p.zType - 1);
  cbxAngle_->setCurrentIndex(p.fAngle - 1);
  cbxPlane_->setCurrentIndex(p.XYUnits - 1);
  cbxVertical_->setCurrentIndex(p.ZUnits - 1);
  TypeClick();
  DatumChange();
}

// Orthometric heights need the row's geoid model (one that loaded); geocentric X, Y and Z have no
// height type.
bool TConversionSideTab::OrthometricPossible() const {
  const TGeoPointParams& p = Params();
  return p.Datum && p.Datum->GeoidPresent && !p.Datum->Disabled && p.cType != ctGeocentric;
}

void TConversionSideTab::UpdateHeightControls() {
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
void TConversionSideTab::UpdateUnitControls() {
  const TGeoPointParams& p = Params();
  QString hint = Tr("Unit of the numbers of grid coordinates and of geocentric X, Y and Z~Единица чисел прямоугольных "
                    "координат и геоцентрических X, Y, Z~~Одиниця чисел прямокутних координат і геоцентричних X, Y, Z");
  if (p.Datum && p.Datum->GridUnit != 1)
    hint += Tr(". The grid of this datum counts in ~. Сетка этого датума считается в единицах: ~~. Сітка цього датуму "
               "рахується в одиницях: ") +
            GridUnitText(p.Datum->GridUnit) +
            Tr("; its numbers are converted into the unit chosen here~; её числа пересчитываются в выбранную здесь "
               "единицу~~; її числа перераховуються в обрану тут одиницю");
  cbxPlane_->setToolTip(hint);
  const bool geocentric = p.cType == ctGeocentric;
  cbxVertical_->setEnabled(!geocentric);
  cbxVertical_->setCurrentIndex(geocentric ? cbxPlane_->currentIndex() : p.ZUnits - 1);
}

// --- Datum, zone, formats ---------------------------------------------------------------------

void TConversionSideTab::SetZoneBoxAfterDatumChange() {
  TGeoPointParams& p = Params();
  if (p.Zone > 0 && !zoneFromPoint_) {
    p.SetZone(p.Zone);
    ediZone_->setText(QString::number(p.Zone));
  } else {
    ediZone_->setText(zoneFromPoint_ ? "*" : "");
  }
}

void TConversionSideTab::DatumChange() {
  emit SettingsChanged();
  Params().SetDatumNumber(cbxDatum_->currentIndex() + 1);
  const TGeoPointParams& p = Params();
  if (p.Datum) {
    ediZone_->setEnabled(p.cType == ctGrid);
    SetZoneBoxAfterDatumChange();
    labCM_->setText(CentralMeridianText(p));
  } else {
    ediZone_->setEnabled(false);
    labCM_->clear();
  }
  UpdateUnitControls();
  emit DatumChanged();
}

void TConversionSideTab::ZoneChange() {
  emit SettingsChanged();
  QString text = ediZone_->text().trimmed();
  if (text.startsWith('*')) {
    zoneFromPoint_ = true;
    // A zone taken from each source point is kept on the destination side too.
    if (IsSource()) emit ZoneFromPointChosen(text);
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

void TConversionSideTab::TakeZoneFromPoint(const QString& text) {
  zoneFromPoint_ = true;
  ediZone_->setText(text);
}

std::string TConversionSideTab::PlaneOnlyFault() const { return translator_.PlaneOnlyUseFault(sideSource, sideDest); }

bool TConversionSideTab::RefusePlaneOnlyUse(const std::string& before) {
  const std::string fault = PlaneOnlyFault();
  if (fault.empty() || fault == before) return false;
  ShowComposed(Q(fault));
  return true;
}

void TConversionSideTab::TypeClick() {
  emit SettingsChanged();
  const int position = rgpType_->ItemIndex();
  Params().SetCoordType(CoordTypeAt(position));
  const bool geographic = position == posGeographic, grid = position == posGrid;
  cbxAngle_->setEnabled(geographic);
  cbxPlane_->setEnabled(!geographic);
  labLat_->setText(geographic ? Tr(texts::kLatitude) : "X");
  labLong_->setText(geographic ? Tr(texts::kLongitude) : "Y");
  labAlt_->setText(geographic ? Tr(texts::kAltitude) : "Z");
  rgpOrder_->setEnabled(grid);
  ediZone_->setEnabled(grid);
  if (!IsSource()) {
    // A geographic destination stores order 3, which the order group cannot show; a grid
    // destination then starts on North-East instead of keeping that order unseen.
    if (grid && rgpOrder_->ItemIndex() < 0) rgpOrder_->SetItemIndex(posNorthEast);
    Params().SetCoordOrder(grid ? static_cast<uint8_t>(rgpOrder_->ItemIndex() + 1) : uint8_t{coFixed});
  }
  UpdateHeightControls();
  UpdateUnitControls();
  ArrangeEdits();
}

void TConversionSideTab::OrderClick() {
  emit SettingsChanged();
  Params().SetCoordOrder(static_cast<uint8_t>(rgpOrder_->ItemIndex() + 1));
}

void TConversionSideTab::HeightClick() {
  emit SettingsChanged();
  Params().SetHMode(static_cast<uint8_t>(rgpHeight_->ItemIndex() + 1));
}

void TConversionSideTab::AngleChange() {
  emit SettingsChanged();
  Params().SetAngleFormat(AngleFormatOf(cbxAngle_->currentIndex()));
  ArrangeEdits();
}

void TConversionSideTab::UnitChange(QComboBox* list, bool horizontal) {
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
  ArrangeEdits();
}

void TConversionSideTab::ArrangeEdits() {
  const bool geographic = rgpType_->ItemIndex() == posGeographic;
  const bool dms = geographic && cbxAngle_->currentIndex() == posDms;
  for (QLineEdit* box : {ediLatD_, ediLatM_, ediLongD_, ediLongM_}) box->setVisible(dms);
  QString valueHint = dms ? Tr("Seconds~Секунды~~Секунди")
                          : Tr(geographic ? AngleHint(cbxAngle_->currentIndex()) : UnitHint(cbxPlane_->currentIndex()));
  ediLatD_->setToolTip(Tr("Degrees~Градусы~~Градуси"));
  ediLongD_->setToolTip(ediLatD_->toolTip());
  ediLatM_->setToolTip(Tr("Minutes~Минуты~~Хвилини"));
  ediLongM_->setToolTip(ediLatM_->toolTip());
  ediLatS_->setToolTip(valueHint);
  ediLongS_->setToolTip(valueHint);
  // Geocentric Z is in the horizontal unit (the vertical list shows it then).
  const bool geocentric = rgpType_->ItemIndex() == posGeocentric;
  ediAlt_->setToolTip(Tr(UnitHint(geocentric ? cbxPlane_->currentIndex() : cbxVertical_->currentIndex())));
  // Boxes without a label of their own are named by their label and their hint.
  for (QLineEdit* box : {ediLatD_, ediLatM_, ediLatS_}) box->setAccessibleName(labLat_->text() + ", " + box->toolTip());
  for (QLineEdit* box : {ediLongD_, ediLongM_, ediLongS_})
    box->setAccessibleName(labLong_->text() + ", " + box->toolTip());
  ediAlt_->setAccessibleName(labAlt_->text() + ", " + ediAlt_->toolTip());
  labLat_->setBuddy(dms ? ediLatD_ : ediLatS_);
  labLong_->setBuddy(dms ? ediLongD_ : ediLongS_);
  for (QLineEdit* box : CoordinateBoxes()) box->clear();
  ediData_->clear();
}

// --- Point file or typed point ----------------------------------------------------------------

bool TConversionSideTab::FileMode() const { return rdbFile_->isChecked(); }

void TConversionSideTab::SetFileMode(bool file) { (file ? rdbFile_ : rdbTyped_)->setChecked(true); }

QString TConversionSideTab::FileName() const { return ediFile_->text(); }

void TConversionSideTab::SetFileName(const QString& name) { ediFile_->setText(name); }

void TConversionSideTab::FocusFile() { ediFile_->setFocus(); }

void TConversionSideTab::UpdateModeControls() {
  const bool file = rdbFile_->isChecked();
  ediFile_->setEnabled(file);
  spbFile_->setEnabled(file);
  spbShowFile_->setEnabled(file);
  for (QWidget* w : {static_cast<QWidget*>(labLat_), static_cast<QWidget*>(labLong_), static_cast<QWidget*>(labAlt_),
                     static_cast<QWidget*>(ediData_), static_cast<QWidget*>(butClip_)})
    w->setEnabled(!file);
  for (QLineEdit* box : CoordinateBoxes()) box->setEnabled(!file);
}

void TConversionSideTab::ModeClick(bool file) {
  if (!IsSource()) {
    UpdateModeControls();
    return;
  }
  if (rdbTyped_->isChecked()) opened_ = true;
  UpdateModeControls();
  emit ModeChosen(file);
}

// --- Zone ---------------------------------------------------------------------------------------

bool TConversionSideTab::ZoneBoxEmpty() const { return ediZone_->text().trimmed().isEmpty(); }

void TConversionSideTab::ClearZone() {
  if (TEllipsoid* datum = Params().Datum.get()) datum->SetCurrentZone(0);  // a zone the row fixes stays
  Params().SetZone(0);
}

// An empty box is no zone: the destination puts each point into its own zone, the source reads the
// zone from the easting's millions (a point without them is refused); "*" takes the zone from each
// point.
bool TConversionSideTab::ApplyZoneBox() {
  TEllipsoid* datum = Params().Datum.get();
  if (rgpType_->ItemIndex() != posGrid || !datum || zoneFromPoint_) return true;
  const QString text = ediZone_->text();
  if (text.trimmed().isEmpty()) {
    ClearZone();
    return true;
  }
  // A number outside the datum's zones (or other than the zone a row fixes) is refused like a word,
  // and the message names the zones the datum takes.
  int64_t zone = 0;
  const bool fixed = datum->FixZone();
  const int first = fixed ? datum->CurrentZone() : 1, last = fixed ? datum->CurrentZone() : datum->ZoneCount();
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
  datum->SetCurrentZone(static_cast<int>(zone));
  return true;
}

// --- Typed point --------------------------------------------------------------------------------

bool TConversionSideTab::Dms() const {
  return rgpType_->ItemIndex() == posGeographic && cbxAngle_->currentIndex() == posDms;
}

// The boxes in use, each holding one number of its part with the user's separator or a point; an
// empty box stands for 0 and shows it. The first box that holds anything else is named in a message
// and gets the focus.
bool TConversionSideTab::ReadTypedBoxes(TPointBoxes& boxes) {
  struct TBox {
    QLineEdit* box;
    TBoxPart part;
    std::string* number;
  };
  std::vector<TBox> inUse{{ediLatS_, TBoxPart::Value, &boxes.latS},
                          {ediLongS_, TBoxPart::Value, &boxes.longS},
                          {ediAlt_, TBoxPart::Value, &boxes.alt}};
  if (Dms())
    inUse = {{ediLatD_, TBoxPart::Degrees, &boxes.latD},   {ediLatM_, TBoxPart::Minutes, &boxes.latM},
             {ediLatS_, TBoxPart::Seconds, &boxes.latS},   {ediLongD_, TBoxPart::Degrees, &boxes.longD},
             {ediLongM_, TBoxPart::Minutes, &boxes.longM}, {ediLongS_, TBoxPart::Seconds, &boxes.longS},
             {ediAlt_, TBoxPart::Value, &boxes.alt}};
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
    const TBoxReading reading = ReadTypedBox(S(b.box->text().trimmed()), b.part, decimal, *b.number, laterPartsZero);
    if (reading == TBoxReading::Number) continue;
    const char* why =
        reading == TBoxReading::NotWhole
            ? " has a fraction, so the parts after it must be 0.~ имеет дробную часть, поэтому следующие части должны "
              "быть равны 0.~~ має дробову частину, тому наступні частини мають дорівнювати 0."
        : reading == TBoxReading::OutOfRange
            ? " must be at least 0 and less than 60.~ должно быть не меньше 0 и меньше 60.~~ має бути не менше 0 і менше 60."
            : " is not a number.~ не является числом.~~ не є числом.";
    emit RevealRequested();
    b.box->setFocus();
    b.box->selectAll();
    ShowComposed(b.box->accessibleName() + ": '" + b.box->text() + "'" + Tr(why));
    return false;
  }
  return true;
}

// The result boxes show the numbers of the result file's line, as many decimals as it prints
// (seconds to 6, degrees and gons to 8, radians to 11, metres to the millimetre), in the desktop's
// decimal separator; the hidden box that To Clip copies holds the same texts.
void TConversionSideTab::ShowResult() {
  const TGeoPointParams& d = Params();
  const QString numbers = Q(StripPointName(d.pText));
  const QStringList fields = numbers.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  const bool dms = d.cType == ctGeographic && d.fAngle == afDMS;
  const std::vector<QLineEdit*> boxes = dms ? CoordinateBoxes() : std::vector<QLineEdit*>{ediLatS_, ediLongS_, ediAlt_};
  if (fields.size() != static_cast<qsizetype>(boxes.size())) {  // a line the point reader could not split
    ediData_->clear();
    return;
  }
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(WindowNumberText(S(fields[static_cast<qsizetype>(i)])));
  ediData_->setText(WindowNumberText(S(fields.join('\t'))));
}

// A grid destination whose box names no zone (empty or "*") says which zone the point went into.
void TConversionSideTab::ShowZoneUsed(int zone) {
  const TEllipsoid* datum = Params().Datum.get();
  const bool ownZone = zoneFromPoint_ || ediZone_->text().trimmed().isEmpty();
  if (!datum || !labZoneUsed_ || rgpType_->ItemIndex() != posGrid || !ownZone || zone < 1) return;
  labZoneUsed_->setText(Tr("this point: zone ~эта точка: зона ~~ця точка: зона ") + QString::number(zone));
  labCM_->setText(WindowNumberText(FormatFixedWidth(datum->CentralMeridianOfZone(zone), 6, 1)));
}

void TConversionSideTab::ClearResult() {
  for (QLineEdit* box : CoordinateBoxes()) box->clear();
  ediData_->clear();
  if (labZoneUsed_ && !labZoneUsed_->text().isEmpty()) {
    labZoneUsed_->clear();
    labCM_->setText(CentralMeridianText(Params()));  // the point's zone is gone with it
  }
}

// --- Clipboard --------------------------------------------------------------------------------

void TConversionSideTab::FromClipClick() {
  ediData_->clear();
  ediData_->paste();
}

void TConversionSideTab::DataChange() {
  const QString text = ediData_->text();
  if (opened_ && !text.trimmed().isEmpty()) SpreadPastedPoint(text);
}

// The pasted point fills the boxes of the source format as it reads, or a message says that it
// cannot and the boxes keep their texts.
void TConversionSideTab::SpreadPastedPoint(const QString& text) {
  const bool geographic = rgpType_->ItemIndex() == posGeographic;
  const int angle = cbxAngle_->currentIndex();
  const TPastedLayout layout = !geographic ? TPastedLayout::Plain
                               : angle == posDms ? TPastedLayout::Dms
                               : angle == posDegrees ? TPastedLayout::Degrees
                                            : TPastedLayout::Plain;
  std::vector<QLineEdit*> boxes = CoordinateBoxes();
  TPointBoxes values{S(boxes[0]->text()), S(boxes[1]->text()), S(boxes[2]->text()), S(boxes[3]->text()),
                     S(boxes[4]->text()), S(boxes[5]->text()), S(boxes[6]->text())};
  const std::string pasted = S(text.trimmed());
  if (pasted.size() > kMaxPointText || !ReadPastedPoint(pasted, layout, CurrentDecimalSeparator(), values)) {
    ShowComposed(Tr("The clipboard holds no point of the source format: ~В буфере нет точки в исходном формате: "
                    "~~У буфері немає точки у вихідному форматі: ") +
                 text.left(80));
    return;
  }
  const std::string* spread[] = {&values.latD, &values.latM, &values.latS, &values.longD,
                                 &values.longM, &values.longS, &values.alt};
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(Q(*spread[i]));
}

void TConversionSideTab::ToClipClick() {
  if (ediData_->text().isEmpty()) {
    Show("No result to copy.~Нет результата для копирования.~~Немає результату для копіювання.");
    return;
  }
  ediData_->selectAll();
  QApplication::clipboard()->setText(ediData_->text());
}

}  // namespace pelorin
