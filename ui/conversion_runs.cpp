// The Execute button: a typed point or a whole point file through the translator, after fetching
// the national shift grid when the datum pair needs it.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "geodesy/datum.h"
#include "support/paths.h"
#include "support/text_file.h"
#include "translation/datum_pair.h"
#include "translation/file_conversion.h"
#include "translation/parallel_file_run.h"
#include "translation/point_entry.h"
#include "translation/run_notes.h"
#include "ui/estimation_runs.h"
#include "ui/main_window.h"
#include "ui/radio_group.h"
#include "ui/texts.h"
#include "ui/ui_text.h"
#include "ui/window_numbers.h"

namespace pelorin {
namespace {

constexpr int kGridPosition = 1;

QString Count(int64_t n) { return QString::number(n); }

// What a run met that its result lines do not show (models that did not load, points outside a
// grid or geoid, points far from the central meridian, rows without a Helmert set), said once.
void ShowRunNotices(const TRunNotes& notes, const TPointTranslator& translator) {
  const std::string text = RunNoticeText(notes, translator);
  if (!text.empty()) ShowComposed(Q(text));
}

}  // namespace

void TfPelorin::spbExecClick() {
  if (runActive_) return;
  switch (PageCtrl->currentIndex()) {
    case tabCoding:
      return;
    case tabHelmert:
      RunEstimation(*this);
      return;
    default:
      RunConversion();
  }
}

bool TfPelorin::PrepareConversion() {
  if (ShowIfDatumRefused(gpTrans->SourceDatumNumber()) || ShowIfDatumRefused(gpTrans->DestDatumNumber())) return false;
  const std::string grid = JoinPath(ProgramFolder(), "UkrGrid.gzu");
  if (!FileExists(grid) && GridNeeded(gpTrans->SourceDatum(), gpTrans->DestDatum()))
    FetchMissingFile(grid, TFetchSource::Grid, downloadSettings_);  // a failed fetch goes on without the grid
  PrepareDatumPair(*gpTrans);
  gpTrans->Mode = modeConversion;
  gpTrans->sZoneFromPoint = src.zoneFromPoint;
  gpTrans->dZoneFromPoint = dst.zoneFromPoint;
  return true;
}

void TfPelorin::RunConversion() {
  if (!PrepareConversion()) return;
  if (src.rdbTyped->isChecked()) {
    // An invalid zone box stops the run, without the zone boxes' completion below.
    gpTrans->RunNotes = {};
    if (!RunTypedConversion()) return;
    FillEmptyZoneBoxes();
    if (gpTrans->Error == errNoZone) Show(texts::kZoneNotDefined);
    ShowRunNotices(gpTrans->RunNotes, *gpTrans);
  } else {
    RunFileConversion();
    FillEmptyZoneBoxes();
  }
}

// A grid side with a zone of its own box: the datum works in that zone.
bool TfPelorin::ApplyTypedZone(TConversionSide& side) {
  TEllipsoid* datum = Params(*side.access).Datum.get();
  if (side.rgpType->ItemIndex() != kGridPosition || !datum || side.zoneFromPoint) return true;
  int64_t zone = 0;
  const QString text = side.ediZone->text();
  if (!TryParseInteger(S(text.trimmed()), zone) || zone < INT32_MIN || zone > INT32_MAX) {
    ShowComposed("'" + text + "'" + Tr(" is not a valid zone number.~ не является номером зоны.~~ не є номером зони."));
    return false;
  }
  datum->SetCurrentZone(static_cast<int>(zone));
  return true;
}

bool TfPelorin::RunTypedConversion() {
  const bool dms = src.rgpType->ItemIndex() == 0 && src.cbxAngle->currentIndex() == 0;
  std::vector<QLineEdit*> inUse = dms ? src.CoordinateBoxes() : std::vector<QLineEdit*>{src.ediLatS, src.ediLongS, src.ediAlt};
  for (QLineEdit* box : inUse)
    if (box->text().trimmed().isEmpty()) box->setText("0");
  const TPointBoxes boxes{S(src.ediLatD->text()),  S(src.ediLatM->text()),  S(src.ediLatS->text()),
                          S(src.ediLongD->text()), S(src.ediLongM->text()), S(src.ediLongS->text()),
                          S(src.ediAlt->text())};
  std::string line = TypedInputLine(dms, boxes);
  if (line.size() > kMaxPointText) line.resize(kMaxPointText);
  if (!ApplyTypedZone(src) || !ApplyTypedZone(dst)) return false;
  gpTrans->SetSourcePointText(line);
  dst.ediData->setText(Q(StripPointName(gpTrans->GetDestPointText())));
  ShowTypedResult();
  PageCtrl->setCurrentIndex(tabResult);
  return true;
}

void TfPelorin::ShowTypedResult() {
  const TGeoPoint p = gpTrans->GetDestPoint();
  const TGeoPointParams& d = gpTrans->dpParams;
  if (d.cType == 10 && d.fAngle == 1) {
    auto showDms = [](const TDMSFormat& value, QLineEdit* deg, QLineEdit* min, QLineEdit* sec) {
      const TDMSFormat a = RoundedDms(value, 6);
      const bool negative = a.D < 0 || a.M < 0 || a.S < 0;
      deg->setText((negative ? "-" : "") + QString::number(std::abs(static_cast<int64_t>(a.D))));
      min->setText(QString::number(std::abs(static_cast<int64_t>(a.M))));
      sec->setText(WindowNumber(RoundDecimals(std::fabs(a.S), 6)));
    };
    showDms(p.dmsP.B, dst.ediLatD, dst.ediLatM, dst.ediLatS);
    showDms(p.dmsP.L, dst.ediLongD, dst.ediLongM, dst.ediLongS);
    dst.ediAlt->setText(WindowNumber(RoundDecimals(p.dmsP.H, 3)));
    return;
  }
  const int decimals = d.cType == 10 ? 8 : 3;
  dst.ediLatS->setText(WindowNumber(RoundDecimals(p.P3.X, decimals)));
  dst.ediLongS->setText(WindowNumber(RoundDecimals(p.P3.Y, decimals)));
  dst.ediAlt->setText(WindowNumber(RoundDecimals(p.P3.Z, 3)));
}

void TfPelorin::FillEmptyZoneBoxes() {
  for (TConversionSide* side : {&dst, &src}) {
    if (!side->ediZone->text().isEmpty()) continue;
    side->ediZone->setText(QString::number(Params(*side->access).Zone));
    side->ediZone->setEnabled(side->rgpType->ItemIndex() == kGridPosition);
  }
}

void TfPelorin::RunFileConversion() {
  const QString sourceName = src.ediFile->text();
  if (!QFileInfo(sourceName).isFile()) {
    ShowComposed(sourceName + Tr(texts::kNotFound));
    PageCtrl->setCurrentIndex(tabSource);
    src.ediFile->setFocus();
    return;
  }
  QString resultName = dst.ediFile->text();
  if (QFileInfo::exists(resultName) && resultName != confirmedResultName &&
      !AskComposed(resultName + Tr(texts::kExistsContinue))) {
    PageCtrl->setCurrentIndex(tabResult);
    dst.ediFile->setFocus();
    return;
  }
  if (!resultName.trimmed().isEmpty()) dfnDefined = true;
  else ChooseResultFile();
  if (!dfnDefined) return;
  resultName = dst.ediFile->text();
  // Writing the result over the source would lose the points that are still to be read.
  if (QFileInfo(resultName).canonicalFilePath() == QFileInfo(sourceName).canonicalFilePath()) {
    ShowComposed(Tr("The result file must differ from the source file.~Файл результата должен отличаться от "
                    "исходного.~~Файл результату має відрізнятися від вихідного."));
    return;
  }

  // Long runs show their progress and can be cancelled; the old result stays until a run completes.
  const int64_t sourceSize = std::max<int64_t>(1, QFileInfo(sourceName).size());
  QProgressDialog progress(Tr("Converting ~Преобразование ~~Перетворення ") + QFileInfo(sourceName).fileName(),
                           Tr("&Cancel~Отмена"), 0, 1000, this);
  progress.setObjectName("ConversionProgress");
  progress.setWindowTitle(windowTitle());
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  progress.setAutoReset(false);
  progress.setValue(0);
  runActive_ = true;
  spbExec->setEnabled(false);
  TParallelRunOptions run;  // one worker per core
  run.progress = [&](int64_t bytesRead) {
    progress.setValue(static_cast<int>(std::min<int64_t>(1000, bytesRead * 1000 / sourceSize)));
    QApplication::processEvents();
    return !progress.wasCanceled();
  };
  const TFileConversionResult result = ConvertPointFileParallel(*gpTrans, S(sourceName), S(resultName), "\r\n", run);
  runActive_ = false;
  spbExec->setEnabled(true);
  progress.close();

  if (result.cancelled) {
    Show("Operation canceled~Операция отменена");
  } else if (!result.sourceRead) {
    ShowComposed(Tr(texts::kCannotRead) + sourceName);
  } else if (!result.resultWritten) {
    ShowComposed(Tr(texts::kCannotWrite) + resultName);
  } else {
    Show(texts::kTransformationComplete);
    if (result.unreadable > 0)
      ShowComposed(Tr(texts::kFormatError) + " " +
                   Tr("Unreadable lines: ~Нечитаемых строк: ~~Рядків, що не читаються: ") + Count(result.unreadable));
    if (result.noZone > 0)
      ShowComposed(Tr(texts::kZoneNotDefined) + ". " + Tr("Points: ~Точек: ~~Точок: ") + Count(result.noZone));
    ShowRunNotices(result.notes, *gpTrans);
  }
}

}  // namespace pelorin
