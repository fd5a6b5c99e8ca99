// The main window's control handlers: each reads its control and passes the value to the
// translator, then brings the dependent controls up to date.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <set>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "support/number_format.h"
#include "support/paths.h"
#include "support/text_file.h"
#include "support/user_number_format.h"
#include "translation/point_entry.h"
#include "ui/coding_tab.h"
#include "ui/estimation_runs.h"
#include "ui/main_window.h"
#include "ui/radio_group.h"
#include "ui/seams.h"
#include "ui/text_window.h"
#include "ui/texts.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"
#include "ui/window_numbers.h"

namespace pelorin {
namespace {

// Positions of the angle list give the angle formats 1..4; anything else is 1.
uint8_t AngleFormatOf(int position) {
  return position >= posDegrees && position <= posGon ? static_cast<uint8_t>(afDMS + position) : uint8_t{afDMS};
}

// The zone box's text without its last character when that is no digit.
QString WithoutTrailingNonDigit(QString text) {
  if (!text.isEmpty() && !text.back().isDigit()) text.chop(1);
  return text;
}

const char* UnitHint(int units) {
  switch (units) {
    case posFoot: return "Feet~Футы~~Фути";
    case posSurveyFoot: return "US Survey Feet~Амер. футы~~Амер. фути";
    default: return "Metres~Метры~~Метри";
  }
}

const char* AngleHint(int position) {
  switch (position) {
    case posRadians: return "Radians~Радианы~~Радіани";
    case posGon: return "Gons~Гоны~~Гони";
    default: return "Decimal degrees~Десятичные градусы~~Десяткові градуси";
  }
}

}  // namespace

void TfPelorin::ConnectConversionSide(TConversionSide& side) {
  const bool s = side.source;
  TConversionSide* p = &side;
  connect(side.cbxDatum, &QComboBox::activated, this, [this, p] {
    DatumChange(*p);
    ShowIfDatumRefused(Params(*p->access).DatumNum);
  });
  connect(side.ediZone, &QLineEdit::textEdited, this, s ? &TfPelorin::ediSZoneChange : &TfPelorin::ediDZoneChange);
  // Return in a coordinate box or a file box runs the conversion as the Execute button does.
  for (QLineEdit* box : side.CoordinateBoxes()) connect(box, &QLineEdit::returnPressed, spbExec, &QPushButton::click);
  connect(side.ediFile, &QLineEdit::returnPressed, spbExec, &QPushButton::click);
  connect(side.rgpType, &TRadioGroup::Click, this, [this, p] { TypeClick(*p); });
  connect(side.rgpOrder, &TRadioGroup::Click, this, s ? &TfPelorin::rgpSOrderClick : &TfPelorin::rgpDOrderClick);
  connect(side.rgpHeight, &TRadioGroup::Click, this, s ? &TfPelorin::rgpSHeightClick : &TfPelorin::rgpDHeightClick);
  connect(side.cbxAngle, &QComboBox::activated, this, [this, p] { AngleChange(*p); });
  connect(side.cbxPlane, &QComboBox::activated, this, [this, p] { UnitChange(p->cbxPlane, *p->access, true, p); });
  connect(side.cbxVertical, &QComboBox::activated, this,
          [this, p] { UnitChange(p->cbxVertical, *p->access, false, p); });
  connect(side.rdbFile, &QRadioButton::toggled, this, [this, s](bool on) {
    if (on) s ? rdbSFileClick() : rdbDFileClick();
  });
  connect(side.rdbTyped, &QRadioButton::toggled, this, [this, s](bool on) {
    if (on) s ? rdbSInputClick() : rdbDOutputClick();
  });
  connect(side.spbFile, &QToolButton::clicked, this, s ? &TfPelorin::spbSFileClick : &TfPelorin::spbDFileClick);
  connect(side.spbShowFile, &QToolButton::clicked, this,
          s ? &TfPelorin::spbShowSFileClick : &TfPelorin::spbShowDFileClick);
  connect(side.spbShowDatum, &QToolButton::clicked, this, &TfPelorin::spbShowSDatumClick);
  connect(side.butClip, &QPushButton::clicked, this, s ? &TfPelorin::butFromClipClick : &TfPelorin::butToClipClick);
  if (s) connect(side.ediData, &QLineEdit::textChanged, this, &TfPelorin::ediSDataChange);
}

void TfPelorin::ConnectEstimationSide(TEstimationSide& side) {
  TEstimationSide* p = &side;
  const TSideAccess& a = *side.access;
  connect(side.cbxEll, &QComboBox::activated, this, [this, p] {
    EllChange(*p);
    ShowIfDatumRefused(Params(*p->access).DatumNum);
  });
  connect(side.ediEllZone, &QLineEdit::textEdited, this, [this, p] { EllZoneChange(*p); });
  connect(side.cbxEllType, &QComboBox::activated, this, [this, p] { EllTypeChange(*p); });
  connect(side.cbxEllOrder, &QComboBox::activated, this,
          [this, &a](int position) { ((*gpTrans).*(a.order))(static_cast<uint8_t>(position + 1)); });
  connect(side.cbxEllAngle, &QComboBox::activated, this,
          [this, &a](int position) { ((*gpTrans).*(a.angle))(position == posDegrees ? afDegrees : afDMS); });
  connect(side.cbxEllPlane, &QComboBox::activated, this, [this, p] { UnitChange(p->cbxEllPlane, *p->access, true, nullptr); });
  connect(side.cbxEllVertical, &QComboBox::activated, this,
          [this, p] { UnitChange(p->cbxEllVertical, *p->access, false, nullptr); });
  connect(side.spbShowEll, &QToolButton::clicked, this, &TfPelorin::spbShowSDatumClick);
  if (side.source) {
    connect(side.spbEllFile, &QToolButton::clicked, this, &TfPelorin::spbSEllFileClick);
    connect(side.ediEllFile, &QLineEdit::textChanged, this, &TfPelorin::ediSEllFileChange);
    connect(side.spbShowEllFile, &QToolButton::clicked, this, &TfPelorin::spbShowSEllFileClick);
  } else {
    connect(side.spbEllFile, &QToolButton::clicked, this, &TfPelorin::spbDEllFileClick);
    connect(side.spbShowEllFile, &QToolButton::clicked, this, &TfPelorin::spbShowDEllFileClick);
  }
}

// --- Start of the window ----------------------------------------------------------------------

void TfPelorin::FormShow() {
  RestoreControls();
  PageCtrl->setTabText(tabAddLcs, Tr("Add LCS~Добавить МСК~~Додати МСК"));
  PageCtrl->setCurrentIndex(tabSource);
  PageCtrlChange();
  cbxLang->setCurrentIndex(Language);
  HelmertEnabled = false;
  AffineEnabled = false;
  helpFile_.clear();
  if (Language == langUkrainian) {
    const std::string ukrainianHelp = JoinPath(ProgramFolder(), "Pelorin_UA.html");
    if (FetchMissingFile(ukrainianHelp, TFetchSource::Download, downloadSettings_)) helpFile_ = Q(ukrainianHelp);
  }
  if (helpFile_.isEmpty() || !QFileInfo::exists(helpFile_)) helpFile_ = Q(JoinPath(ProgramFolder(), "Docs/Pelorin.html"));
}

void TfPelorin::RestoreSide(TConversionSide& side) {
  TGeoPointParams& p = Params(*side.access);
  // The type's click may set the destination order; the group shows the stored one.
  const int storedOrder = p.cOrder;
  side.rgpType->SetItemIndex(CoordTypePosition(p.cType));
  side.rgpOrder->SetItemIndex(storedOrder - 1);
  if (!p.Datum || !p.Datum->GeoidPresent) p.zType = htEllipsoidal;
  side.rgpHeight->SetItemIndex(p.zType - 1);
  side.cbxAngle->setCurrentIndex(p.fAngle - 1);
  side.cbxPlane->setCurrentIndex(p.XYUnits - 1);
  side.cbxVertical->setCurrentIndex(p.ZUnits - 1);
  TypeClick(side);
  DatumChange(side);
}

void TfPelorin::RestoreEstimationSide(TEstimationSide& side) {
  TGeoPointParams& p = Params(*side.access);
  side.cbxEllType->setCurrentIndex(CoordTypePosition(p.cType));
  side.cbxEllOrder->setCurrentIndex(p.cOrder - 1);
  p.zType = htEllipsoidal;
  side.cbxEllAngle->setCurrentIndex(p.fAngle - 1);
  side.cbxEllPlane->setCurrentIndex(p.XYUnits - 1);
  side.cbxEllVertical->setCurrentIndex(p.ZUnits - 1);
  EllTypeChange(side);
  EllChange(side);
}

void TfPelorin::RestoreControls() {
  FillDatumLists();
  RestoreSide(src);
  RestoreSide(dst);
  RestoreEstimationSide(hsrc);
  RestoreEstimationSide(hdst);
}

void TfPelorin::FillDatumLists() {
  QStringList names;
  for (const TEllipsoidParams& row : DatumRows()) names << Q(row.Name);
  const int rows = static_cast<int>(names.size());
  for (QComboBox* list : {src.cbxDatum, dst.cbxDatum, hsrc.cbxEll, hdst.cbxEll}) {
    list->clear();
    list->addItems(names);
  }
  auto conversionPosition = [rows](int datum) { return datum > rows ? 1 : datum - 1; };
  auto estimationPosition = [rows](int datum, int fallback) { return datum >= 1 && datum <= rows ? datum - 1 : fallback; };
  src.cbxDatum->setCurrentIndex(conversionPosition(gpTrans->SourceDatumNumber()));
  DatumChange(src);
  dst.cbxDatum->setCurrentIndex(conversionPosition(gpTrans->DestDatumNumber()));
  DatumChange(dst);
  hsrc.cbxEll->setCurrentIndex(estimationPosition(gpTrans->HelmSourceDatumNumber(), 0));
  EllChange(hsrc);
  hdst.cbxEll->setCurrentIndex(estimationPosition(gpTrans->HelmDestDatumNumber(), 1));
  EllChange(hdst);
  // Settings (or a reload) that leave a side on a refused row: said once per row.
  std::set<int> said;
  for (const TSideAccess* access : {src.access, dst.access, hsrc.access, hdst.access}) {
    const int row = Params(*access).DatumNum;
    if (said.insert(row).second) ShowIfDatumRefused(row);
  }
}

// --- Conversion sides -----------------------------------------------------------------------

QString TfPelorin::CentralMeridianText(const TSideAccess& access) const {
  const Extended cm = ((*gpTrans).*(access.centralMeridian))();
  if (cm == 0) return {};
  return WindowNumberText(FormatFixedWidth(cm, 6, 1));
}

void TfPelorin::SetZoneBoxAfterDatumChange(TConversionSide& side) {
  TGeoPointParams& p = Params(*side.access);
  if (p.Zone > 0 && !side.zoneFromPoint) {
    ((*gpTrans).*(side.access->zone))(p.Zone);
    side.ediZone->setText(QString::number(p.Zone));
  } else {
    side.ediZone->setText(side.zoneFromPoint ? "*" : "");
  }
}

void TfPelorin::DatumChange(TConversionSide& side) {
  ClearResult();
  ((*gpTrans).*(side.access->datum))(side.cbxDatum->currentIndex() + 1);
  const TGeoPointParams& p = Params(*side.access);
  if (p.Datum) {
    side.ediZone->setEnabled(p.cType == ctGrid);
    SetZoneBoxAfterDatumChange(side);
    side.labCM->setText(CentralMeridianText(*side.access));
  } else {
    side.ediZone->setEnabled(false);
    side.labCM->clear();
  }
  UpdateHeightControls();
}

void TfPelorin::UpdateHeightControls() {
  for (TConversionSide* side : {&src, &dst}) {
    const TGeoPointParams& p = Params(*side->access);
    if (p.Datum && p.Datum->GeoidPresent) {
      side->rgpHeight->setEnabled(true);
    } else {
      side->rgpHeight->SetItemIndex(0);
      side->rgpHeight->setEnabled(false);
    }
  }
}

void TfPelorin::ediSZoneChange() { ZoneChange(src); }
void TfPelorin::ediDZoneChange() { ZoneChange(dst); }

void TfPelorin::ZoneChange(TConversionSide& side) {
  ClearResult();
  QString text = side.ediZone->text().trimmed();
  if (text.startsWith('*')) {
    side.zoneFromPoint = true;
    if (side.source) {
      // A zone taken from each source point is kept on the destination side too.
      dst.zoneFromPoint = true;
      dst.ediZone->setText(text);
    }
    side.ediZone->setText(text);
    return;
  }
  side.zoneFromPoint = false;
  text = WithoutTrailingNonDigit(text);
  if (!text.isEmpty()) {
    ((*gpTrans).*(side.access->zone))(LeadingInteger(S(text)));
    const int zone = Params(*side.access).Zone;
    text = zone > 0 ? QString::number(zone) : QString();
  }
  // An empty box: no zone of the side's own, the points bring theirs.
  if (text.isEmpty()) ClearSideZone(side);
  side.labCM->setText(CentralMeridianText(*side.access));
  side.ediZone->setText(text);
}

void TfPelorin::SetCoordTypePosition(const TSideAccess& access, int position) {
  ((*gpTrans).*(access.type))(CoordTypeAt(position));
}

void TfPelorin::TypeClick(TConversionSide& side) {
  ClearResult();
  const int position = side.rgpType->ItemIndex();
  SetCoordTypePosition(*side.access, position);
  const bool geographic = position == posGeographic, grid = position == posGrid;
  side.cbxAngle->setEnabled(geographic);
  side.cbxPlane->setEnabled(!geographic);
  side.labLat->setText(geographic ? Tr(texts::kLatitude) : "X");
  side.labLong->setText(geographic ? Tr(texts::kLongitude) : "Y");
  side.labAlt->setText(geographic ? Tr(texts::kAltitude) : "Z");
  side.rgpOrder->setEnabled(grid);
  side.ediZone->setEnabled(grid);
  if (!side.source) {
    // A geographic destination stores order 3, which the order group cannot show; a grid
    // destination then starts on North-East instead of keeping that order unseen.
    if (grid && side.rgpOrder->ItemIndex() < 0) side.rgpOrder->SetItemIndex(posNorthEast);
    gpTrans->SetDestCoordOrder(grid ? static_cast<uint8_t>(side.rgpOrder->ItemIndex() + 1) : uint8_t{coFixed});
  }
  ArrangeEdits(side);
}

void TfPelorin::rgpSOrderClick() {
  ClearResult();
  gpTrans->SetSourceCoordOrder(static_cast<uint8_t>(src.rgpOrder->ItemIndex() + 1));
}
void TfPelorin::rgpDOrderClick() {
  ClearResult();
  gpTrans->SetDestCoordOrder(static_cast<uint8_t>(dst.rgpOrder->ItemIndex() + 1));
}
void TfPelorin::rgpSHeightClick() {
  ClearResult();
  gpTrans->SetSourceHMode(static_cast<uint8_t>(src.rgpHeight->ItemIndex() + 1));
}
void TfPelorin::rgpDHeightClick() {
  ClearResult();
  gpTrans->SetDestHMode(static_cast<uint8_t>(dst.rgpHeight->ItemIndex() + 1));
}

void TfPelorin::AngleChange(TConversionSide& side) {
  ClearResult();
  ((*gpTrans).*(side.access->angle))(AngleFormatOf(side.cbxAngle->currentIndex()));
  ArrangeEdits(side);
}

void TfPelorin::UnitChange(QComboBox* list, const TSideAccess& access, bool horizontal, TConversionSide* side) {
  int position = list->currentIndex();
  if (position < posMetre || position > posSurveyFoot) {
    position = posMetre;
    list->setCurrentIndex(posMetre);
  }
  ((*gpTrans).*(horizontal ? access.units : access.zunits))(static_cast<uint8_t>(position + 1));
  if (!side) return;
  ClearResult();
  ArrangeEdits(*side);
}

void TfPelorin::ArrangeEdits(TConversionSide& side) {
  const bool geographic = side.rgpType->ItemIndex() == posGeographic;
  const bool dms = geographic && side.cbxAngle->currentIndex() == posDms;
  for (QLineEdit* box : {side.ediLatD, side.ediLatM, side.ediLongD, side.ediLongM}) box->setVisible(dms);
  QString valueHint = dms ? Tr("Seconds~Секунды~~Секунди")
                          : Tr(geographic ? AngleHint(side.cbxAngle->currentIndex()) : UnitHint(side.cbxPlane->currentIndex()));
  side.ediLatD->setToolTip(Tr("Degrees~Градусы~~Градуси"));
  side.ediLongD->setToolTip(side.ediLatD->toolTip());
  side.ediLatM->setToolTip(Tr("Minutes~Минуты~~Хвилини"));
  side.ediLongM->setToolTip(side.ediLatM->toolTip());
  side.ediLatS->setToolTip(valueHint);
  side.ediLongS->setToolTip(valueHint);
  side.ediAlt->setToolTip(Tr(UnitHint(side.cbxVertical->currentIndex())));
  // Boxes without a label of their own are named by their label and their hint.
  for (QLineEdit* box : {side.ediLatD, side.ediLatM, side.ediLatS})
    box->setAccessibleName(side.labLat->text() + ", " + box->toolTip());
  for (QLineEdit* box : {side.ediLongD, side.ediLongM, side.ediLongS})
    box->setAccessibleName(side.labLong->text() + ", " + box->toolTip());
  side.ediAlt->setAccessibleName(side.labAlt->text() + ", " + side.ediAlt->toolTip());
  side.labLat->setBuddy(dms ? side.ediLatD : side.ediLatS);
  side.labLong->setBuddy(dms ? side.ediLongD : side.ediLongS);
  for (QLineEdit* box : side.CoordinateBoxes()) box->clear();
  side.ediData->clear();
}

// --- Source and destination modes -------------------------------------------------------------

void TfPelorin::UpdateModeControls(TConversionSide& side) {
  const bool file = side.rdbFile->isChecked();
  side.ediFile->setEnabled(file);
  side.spbFile->setEnabled(file);
  side.spbShowFile->setEnabled(file);
  for (QWidget* w : {static_cast<QWidget*>(side.labLat), static_cast<QWidget*>(side.labLong),
                     static_cast<QWidget*>(side.labAlt), static_cast<QWidget*>(side.ediData),
                     static_cast<QWidget*>(side.butClip)})
    w->setEnabled(!file);
  for (QLineEdit* box : side.CoordinateBoxes()) box->setEnabled(!file);
}

void TfPelorin::UpdateSourceModeControls() { UpdateModeControls(src); }
void TfPelorin::UpdateDestModeControls() { UpdateModeControls(dst); }

void TfPelorin::rdbSFileClick() {
  if (src.rdbTyped->isChecked()) Opened = true;
  UpdateSourceModeControls();
  dst.rdbFile->setChecked(true);
  UpdateDestModeControls();
}

void TfPelorin::rdbSInputClick() {
  if (src.rdbTyped->isChecked()) Opened = true;
  UpdateSourceModeControls();
  dst.rdbTyped->setChecked(true);
  UpdateDestModeControls();
}

// --- Clipboard ------------------------------------------------------------------------------

void TfPelorin::butFromClipClick() {
  src.ediData->clear();
  src.ediData->paste();
}

void TfPelorin::ediSDataChange() {
  const QString text = src.ediData->text();
  if (Opened && !text.trimmed().isEmpty()) SpreadPastedPoint(text);
}

// The pasted point fills the boxes of the source format as it reads, or a message says that it
// cannot and the boxes keep their texts.
void TfPelorin::SpreadPastedPoint(const QString& text) {
  const bool geographic = src.rgpType->ItemIndex() == posGeographic;
  const int angle = src.cbxAngle->currentIndex();
  const TPastedLayout layout = !geographic ? TPastedLayout::Plain
                               : angle == posDms ? TPastedLayout::Dms
                               : angle == posDegrees ? TPastedLayout::Degrees
                                            : TPastedLayout::Plain;
  std::vector<QLineEdit*> boxes = src.CoordinateBoxes();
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

void TfPelorin::butToClipClick() {
  if (dst.ediData->text().isEmpty()) {
    Show("No result to copy.~Нет результата для копирования.~~Немає результату для копіювання.");
    return;
  }
  dst.ediData->selectAll();
  QApplication::clipboard()->setText(dst.ediData->text());
}

// --- Files --------------------------------------------------------------------------------

bool TfPelorin::BrowseOpen(QLineEdit* box) {
  const QString name = fileDialogs_->OpenFileName(this, Tr(texts::kOpenTitle), box->text(), texts::kFileFilter, "txt");
  if (name.isEmpty()) return false;
  box->setText(name);
  return true;
}

void TfPelorin::spbSFileClick() { BrowseOpen(src.ediFile); }

void TfPelorin::spbDFileClick() { ChooseResultFile(); }

// The save dialog has asked before accepting an existing file; that answer stands for the next run,
// which replaces the file only when it went through (choosing a name deletes nothing).
bool TfPelorin::ChooseResultFile() {
  dfnDefined = false;
  const QString name = fileDialogs_->SaveFileName(this, Tr(texts::kSaveTitle), dst.ediFile->text(), texts::kFileFilter, "txt");
  if (name.isEmpty()) return false;
  dst.ediFile->setText(name);
  confirmedResultName = name;
  dfnDefined = true;
  return true;
}

void TfPelorin::spbShowSFileClick() { EditFileInTextWindow(src.ediFile->text(), memoFile); }
void TfPelorin::spbShowDFileClick() { EditFileInTextWindow(dst.ediFile->text(), memoFile); }

bool TfPelorin::EditFileInTextWindow(const QString& fileName, int tag) {
  const bool exists = QFileInfo(fileName).isFile();
  if (!exists && tag != memoCommonPoints) {
    ShowComposed(Tr(texts::kFilePrefix) + fileName + Tr(texts::kNotFound));
    return false;
  }
  TFormMemo memo(this);
  memo.PlaceCentred(600, 600, false);
  std::vector<std::string> lines;
  if (exists && ReadTextFileLines(S(fileName), lines)) {
    QStringList text;
    for (const std::string& line : lines) text << Q(line);
    memo.SetLines(text);
  }
  const QString caption = tag == memoCommonPoints ? Tr("Common points~Общие точки~~Спільні точки") : fileName;
  if (!memo.Execute(caption) || !(memo.Modified() || tag == memoCommonPoints)) return false;
  std::vector<std::string> edited;
  for (const QString& line : memo.Lines()) edited.push_back(S(line));
  if (tag == memoCommonPoints) {
    BufferPoints = std::move(edited);
    PointsFromBuffer = true;
    return true;
  }
  if (!WriteTextLinesAtomic(S(fileName), edited)) {
    ShowComposed(Tr(texts::kCannotWrite) + fileName);
    return false;
  }
  return true;
}

void TfPelorin::spbShowSDatumClick() {
  if (!EditFileInTextWindow(Q(DatumsName), memoFile)) return;
  LoadDatumCatalogue();
  const int rows = DatumCount();
  for (const TSideAccess* access : {src.access, dst.access, hsrc.access, hdst.access})
    ((*gpTrans).*(access->datum))(std::min(Params(*access).DatumNum, rows));
  FillDatumLists();
}

// --- Estimation sides -------------------------------------------------------------------------

void TfPelorin::EllChange(TEstimationSide& side) {
  ((*gpTrans).*(side.access->datum))(side.cbxEll->currentIndex() + 1);
  TGeoPointParams& p = Params(*side.access);
  if (!p.Datum || p.Datum->Disabled) {
    side.ediEllZone->setEnabled(false);
    side.labEllCM->clear();
    return;
  }
  side.ediEllZone->setEnabled(p.cType == ctGrid);
  if (p.Zone > 0) {
    ((*gpTrans).*(side.access->zone))(p.Zone);
    side.ediEllZone->setText(QString::number(p.Zone));
  } else {
    side.ediEllZone->clear();
  }
  side.labEllCM->setText(CentralMeridianText(*side.access));
}

void TfPelorin::EllZoneChange(TEstimationSide& side) {
  QString text = WithoutTrailingNonDigit(side.ediEllZone->text().trimmed());
  if (!text.isEmpty()) {
    ((*gpTrans).*(side.access->zone))(LeadingInteger(S(text)));
    text = QString::number(Params(*side.access).Zone);
  }
  side.ediEllZone->setText(text);
  side.labEllCM->setText(CentralMeridianText(*side.access));
}

void TfPelorin::EllTypeChange(TEstimationSide& side) {
  const int position = side.cbxEllType->currentIndex();
  SetCoordTypePosition(*side.access, position);
  const bool geographic = position == posGeographic, grid = position == posGrid;
  side.cbxEllAngle->setEnabled(geographic);
  side.cbxEllPlane->setEnabled(!geographic);
  side.cbxEllOrder->setEnabled(grid);
  side.ediEllZone->setEnabled(grid);
}

void TfPelorin::spbSEllFileClick() {
  BrowseOpen(hsrc.ediEllFile);
  PointsFromBuffer = false;
}

void TfPelorin::spbDEllFileClick() { BrowseOpen(hdst.ediEllFile); }
void TfPelorin::spbShowSEllFileClick() { EditFileInTextWindow(hsrc.ediEllFile->text(), memoCommonPoints); }
void TfPelorin::spbShowDEllFileClick() { EditFileInTextWindow(hdst.ediEllFile->text(), memoFile); }

void TfPelorin::chbHelmertClick() {
  if (chbHelmert->isChecked()) chbAffine->setChecked(false);
}

void TfPelorin::chbAffineClick() {
  if (chbAffine->isChecked()) chbHelmert->setChecked(false);
}

void TfPelorin::spbShowHCoeffsClick() {
  if (HelmertEnabled) ShowHelmertResults(*this);
}

void TfPelorin::spbShowACoeffsClick() {
  if (AffineEnabled) ShowAffineReport(*this);
}

// --- Tabs, language, keys, drop ------------------------------------------------------------

void TfPelorin::PageCtrlChange() {
  switch (PageCtrl->currentIndex()) {
    case tabHelmert:
      setWindowTitle(Tr("Define coefficients~Определение преобразований~~Визначення перетворень"));
      break;
    case tabCoding:
      setWindowTitle(Tr("Coding selected datum~Кодирование выбранного датума~~Кодування вибраного датуму"));
      codingTab_->Fill();
      break;
    case tabAddLcs:
      setWindowTitle(Tr("LCS regions selection~Выбор региона МСК~~Вибір регіону МСК"));
      ShowRegionMenu();
      break;
    default:
      setWindowTitle(Tr("Coordinates transformation~Преобразование координат точек~~Перетворення координат точок"));
  }
}

bool TfPelorin::eventFilter(QObject* watched, QEvent* event) {
  // A left click on the Add LCS tab while it is active brings the region menu up again.
  if (watched == PageCtrl->tabBar() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier &&
        PageCtrl->currentIndex() == tabAddLcs && PageCtrl->tabBar()->tabAt(mouse->position().toPoint()) == tabAddLcs)
      PageCtrlChange();
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfPelorin::cbxLangChange() { Language = cbxLang->currentIndex(); }

void TfPelorin::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() == 1 && urls.first().isLocalFile() && QFileInfo(urls.first().toLocalFile()).isFile())
    event->acceptProposedAction();
}

// A point file dropped on the window becomes the source file.
void TfPelorin::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  src.ediFile->setText(urls.first().toLocalFile());
  src.rdbFile->setChecked(true);
  PageCtrl->setCurrentIndex(tabSource);
  event->acceptProposedAction();
}

}  // namespace pelorin
