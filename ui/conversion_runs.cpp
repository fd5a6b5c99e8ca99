// The Execute button: a typed point or a whole point file through the translator, after fetching
// the national shift grid when the datum pair needs it.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "geodesy/datum.h"
#include "support/number_format.h"
#include "support/paths.h"
#include "support/text_file.h"
#include "support/user_number_format.h"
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
#include "ui/window_codes.h"
#include "ui/window_numbers.h"

namespace pelorin {
namespace {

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
  ClearResult();
  // A zone box that holds no zone number stops the run.
  if (!ApplyZoneBox(src) || !ApplyZoneBox(dst)) return;
  if (src.rdbTyped->isChecked()) {
    gpTrans->RunNotes = {};
    RunTypedConversion();
    ShowRunNotices(gpTrans->RunNotes, *gpTrans);
  } else {
    RunFileConversion();
  }
  // A side whose box names no zone stays without one for the next run.
  for (TConversionSide* side : {&src, &dst})
    if (side->ediZone->text().trimmed().isEmpty()) ClearSideZone(*side);
}

void TfPelorin::ClearSideZone(TConversionSide& side) {
  if (TEllipsoid* datum = Params(*side.access).Datum.get()) datum->SetCurrentZone(0);  // a zone the row fixes stays
  ((*gpTrans).*(side.access->zone))(0);
}

// A grid side works in the zone of its box. An empty box is no zone: the destination puts each point
// into its own zone, the source reads the zone from the easting's millions (a point without them
// is refused); "*" takes the zone from each point.
bool TfPelorin::ApplyZoneBox(TConversionSide& side) {
  TEllipsoid* datum = Params(*side.access).Datum.get();
  if (side.rgpType->ItemIndex() != posGrid || !datum || side.zoneFromPoint) return true;
  const QString text = side.ediZone->text();
  if (text.trimmed().isEmpty()) {
    ClearSideZone(side);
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

void TfPelorin::ClearResult() {
  for (QLineEdit* box : dst.CoordinateBoxes()) box->clear();
  dst.ediData->clear();
  if (dst.labZoneUsed && !dst.labZoneUsed->text().isEmpty()) {
    dst.labZoneUsed->clear();
    dst.labCM->setText(CentralMeridianText(*dst.access));  // the point's zone is gone with it
  }
}

// The boxes in use, each holding one number of its part with the user's separator or a point; an
// empty box stands for 0 and shows it. The first box that holds anything else is named in a message
// and gets the focus.
bool TfPelorin::ReadTypedBoxes(TPointBoxes& boxes) {
  const bool dms = src.rgpType->ItemIndex() == posGeographic && src.cbxAngle->currentIndex() == posDms;
  struct TBox {
    QLineEdit* box;
    TBoxPart part;
    std::string* number;
  };
  std::vector<TBox> inUse{{src.ediLatS, TBoxPart::Value, &boxes.latS},
                          {src.ediLongS, TBoxPart::Value, &boxes.longS},
                          {src.ediAlt, TBoxPart::Value, &boxes.alt}};
  if (dms)
    inUse = {{src.ediLatD, TBoxPart::Degrees, &boxes.latD},   {src.ediLatM, TBoxPart::Minutes, &boxes.latM},
             {src.ediLatS, TBoxPart::Seconds, &boxes.latS},   {src.ediLongD, TBoxPart::Degrees, &boxes.longD},
             {src.ediLongM, TBoxPart::Minutes, &boxes.longM}, {src.ediLongS, TBoxPart::Seconds, &boxes.longS},
             {src.ediAlt, TBoxPart::Value, &boxes.alt}};
  for (const TBox& b : inUse)
    if (b.box->text().trimmed().isEmpty()) b.box->setText("0");
  for (const TBox& b : inUse) {
    const TBoxReading reading = ReadTypedBox(S(b.box->text().trimmed()), b.part, CurrentDecimalSeparator(), *b.number);
    if (reading == TBoxReading::Number) continue;
    const char* why =
        reading == TBoxReading::NotWhole ? " is not a whole number.~ не является целым числом.~~ не є цілим числом."
        : reading == TBoxReading::OutOfRange
            ? " must be at least 0 and less than 60.~ должно быть не меньше 0 и меньше 60.~~ має бути не менше 0 і менше 60."
            : " is not a number.~ не является числом.~~ не є числом.";
    PageCtrl->setCurrentIndex(tabSource);
    b.box->setFocus();
    b.box->selectAll();
    ShowComposed(b.box->accessibleName() + ": '" + b.box->text() + "'" + Tr(why));
    return false;
  }
  return true;
}

// The typed point through the translator; a point it cannot convert leaves the result boxes empty
// and says why.
void TfPelorin::RunTypedConversion() {
  TPointBoxes boxes;
  if (!ReadTypedBoxes(boxes)) return;
  const bool dms = src.rgpType->ItemIndex() == posGeographic && src.cbxAngle->currentIndex() == posDms;
  const std::string line = TypedInputLine(dms, boxes);
  if (line.size() > kMaxPointText) {
    Show(texts::kFormatError);
    return;
  }
  gpTrans->SetSourcePointText(line);
  switch (gpTrans->Error) {
    case errNone:
      break;
    case errNoZone:
      Show(texts::kZoneNotDefined);
      return;
    case errNoModel:  // the run's notices name the model
      return;
    case errNoResult:
      Show("The point has no result in the destination system.~Точка не имеет результата в системе "
           "результата.~~Точка не має результату в системі результату.");
      return;
    default:
      Show(texts::kFormatError);
      return;
  }
  ShowTypedResult();
  ShowZoneUsed();
  PageCtrl->setCurrentIndex(tabResult);
}

// The result boxes show the numbers of the result file's line, as many decimals as it prints
// (seconds to 6, degrees to 8, metres to the millimetre), in the desktop's decimal separator; the
// hidden box that To Clip copies holds the same texts.
void TfPelorin::ShowTypedResult() {
  const QString numbers = Q(StripPointName(gpTrans->GetDestPointText()));
  const QStringList fields = numbers.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  const TGeoPointParams& d = gpTrans->dpParams;
  const bool dms = d.cType == ctGeographic && d.fAngle == afDMS;
  const std::vector<QLineEdit*> boxes =
      dms ? dst.CoordinateBoxes() : std::vector<QLineEdit*>{dst.ediLatS, dst.ediLongS, dst.ediAlt};
  if (fields.size() != static_cast<qsizetype>(boxes.size())) {  // a line the point reader could not split
    dst.ediData->clear();
    return;
  }
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(WindowNumberText(S(fields[static_cast<qsizetype>(i)])));
  dst.ediData->setText(WindowNumberText(S(fields.join('\t'))));
}

// A grid destination whose box names no zone (empty or "*") says which zone the point went into:
// the translator's destination zone after the point.
void TfPelorin::ShowZoneUsed() {
  const TEllipsoid* datum = gpTrans->DestDatum();
  const bool ownZone = dst.zoneFromPoint || dst.ediZone->text().trimmed().isEmpty();
  const int zone = gpTrans->dZoneUsed;
  if (!datum || dst.rgpType->ItemIndex() != posGrid || !ownZone || zone < 1) return;
  dst.labZoneUsed->setText(Tr("this point: zone ~эта точка: зона ~~ця точка: зона ") + QString::number(zone));
  dst.labCM->setText(WindowNumberText(FormatFixedWidth(datum->CentralMeridianOfZone(zone), 6, 1)));
}

void TfPelorin::RunFileConversion() {
  const QString sourceName = src.ediFile->text();
  if (!QFileInfo(sourceName).isFile()) {
    if (sourceName.trimmed().isEmpty()) Show("Choose a source file~Выберите исходный файл~~Виберіть вихідний файл");
    else if (QFileInfo(sourceName).isDir()) ShowComposed(sourceName + Tr(texts::kIsFolder));
    else ShowComposed(sourceName + Tr(texts::kNotFound));
    PageCtrl->setCurrentIndex(tabSource);
    src.ediFile->setFocus();
    return;
  }
  // Writing the result over the source would lose the points that are still to be read.
  const auto isSource = [&](const QString& name) {
    return QFileInfo(name).canonicalFilePath() == QFileInfo(sourceName).canonicalFilePath();
  };
  const char* sameFile = "The result file must differ from the source file.~Файл результата должен отличаться от "
                         "исходного.~~Файл результату має відрізнятися від вихідного.";
  QString resultName = dst.ediFile->text();
  if (!resultName.trimmed().isEmpty() && isSource(resultName)) {
    Show(sameFile);
    PageCtrl->setCurrentIndex(tabResult);
    dst.ediFile->setFocus();
    return;
  }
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
  if (isSource(resultName)) {
    Show(sameFile);
    return;
  }
  // The save dialog's consent covers this run; the next one asks again, as for a typed name.
  confirmedResultName.clear();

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
