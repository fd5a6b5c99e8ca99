// Reading the common points of an estimation replaces the translator's one point store, which both
// kinds of results are shown from. So every reading clears both "results exist" flags, not only the
// flag of the kind being estimated: showing Helmert residuals against a newer store would put the
// wrong figures beside the point names.
#include "ui/estimation_runs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "translation/estimation_report.h"
#include "translation/residual_plot.h"
#include "ui/helmert_results_window.h"
#include "ui/main_window.h"
#include "ui/residual_plot_view.h"
#include "ui/text_window.h"
#include "ui/texts.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"

namespace pelorin {
namespace {

namespace et = estimation_texts;

void UpdateShowButtons(TfPelorin& w) {
  w.spbShowHCoeffs->setEnabled(w.HelmertEnabled);
  w.spbShowACoeffs->setEnabled(w.AffineEnabled);
}

void StoreReplaced(TfPelorin& w) {
  w.HelmertEnabled = false;
  w.AffineEnabled = false;
  UpdateShowButtons(w);
}

// Both estimation sides grid, north-east, metres, and their lists showing it.
void SetAffineSides(TfPelorin& w) {
  SetAffineEstimationSides(*w.gpTrans);
  for (TEstimationSide* side : {&w.hsrc, &w.hdst}) {
    side->cbxEllType->setCurrentIndex(posGrid);
    emit side->cbxEllType->activated(posGrid);  // the enabling of the side's other lists
    side->cbxEllOrder->setCurrentIndex(posNorthEast);
    side->cbxEllPlane->setCurrentIndex(posMetre);
    side->cbxEllVertical->setCurrentIndex(posMetre);
  }
}

int EstimationMode(TfPelorin& w) {
  int mode = 0;
  if (w.chbHelmert->isChecked()) {
    w.HelmertEnabled = false;
    mode = w.PointsFromBuffer ? modeHelmertList : modeHelmertFiles;
  }
  if (w.chbAffine->isChecked()) {
    w.AffineEnabled = false;
    SetAffineSides(w);
    mode = w.PointsFromBuffer ? modeAffineList : modeAffineFiles;
  }
  UpdateShowButtons(w);
  return mode;
}

bool ConfirmErrors(const QString& prefix, int32_t points, int32_t errors) {
  if (errors <= 0) return true;
  return AskComposed(Q(ContinueDespiteErrorsQuestion(S(prefix), points, errors)));
}

bool ReadBuffer(TfPelorin& w) {
  TPointTranslator& t = *w.gpTrans;
  t.SetHelmFromStringList(&w.BufferPoints);
  StoreReplaced(w);
  if (t.Error == errNoZone) {
    ShowComposed(Tr(et::kFromBuffer) + Tr(et::kBufferZoneNotDefined));
    return false;
  }
  return ConfirmErrors(Tr(et::kFromBuffer), t.PointsCount, t.sErrCount);
}

// An estimation file named in its box and present; otherwise the message for an empty box, or
// "File … not found".
bool FileNamed(const QString& name, const char* undefinedMessage) {
  if (name.isEmpty()) {
    Show(undefinedMessage);
    return false;
  }
  if (QFileInfo(name).isDir()) {
    ShowComposed(Tr(et::kFile) + name + Tr(texts::kIsFolder));
    return false;
  }
  if (!QFileInfo(name).isFile()) {
    ShowComposed(Tr(et::kFile) + name + Tr(et::kNotFound));
    return false;
  }
  return true;
}

bool ReadPointFile(TfPelorin& w, const QString& name, bool destination) {
  TPointTranslator& t = *w.gpTrans;
  if (destination) t.SetHelmDPointsFileName(S(name));
  else t.SetHelmSPointsFileName(S(name));
  StoreReplaced(w);
  if (t.Error == errNoZone) {
    ShowComposed(Tr(et::kFile) + name + Tr(et::kZoneNotDefined));
    return false;
  }
  return ConfirmErrors(Tr(et::kFile) + name, t.PointsCount, destination ? t.dErrCount : t.sErrCount);
}

bool ReadFiles(TfPelorin& w) {
  w.gpTrans->SetHelmFromStringList(nullptr);
  const QString source = w.hsrc.ediEllFile->text();
  if (!FileNamed(source, "Define source file name~Укажите имя файла точек исходного датума~~Вкажіть ім'я файла точок "
                         "вихідного датуму"))
    return false;
  if (!ReadPointFile(w, source, false)) return false;
  const QString destination = w.hdst.ediEllFile->text();
  if (!FileNamed(destination, "Define destination file name~Укажите имя файла точек принимающего датума~~Вкажіть ім'я "
                              "файлу точок для датуму призначення"))
    return false;
  return ReadPointFile(w, destination, true);
}

}  // namespace

TfHelmRes& CreateHelmertResultsWindow(TfPelorin& window) {
  if (auto* existing = window.findChild<TfHelmRes*>("fHelmRes")) return *existing;
  auto* results = new TfHelmRes(window.FileDialogs(), &window);
  results->setWindowFlag(Qt::Dialog);
  UpdateShowButtons(window);
  return *results;
}

void RunEstimation(TfPelorin& w) {
  const int mode = EstimationMode(w);
  w.gpTrans->Mode = mode;
  if (mode == 0) {
    Show("Define mode: Helmert coefficients | Affine transformation~Определите вид работы: Коэффициенты Хельмерта | "
         "Аффинное преобразование~~Вкажіть вид роботи: Коефіцієнти Гельмерта | Афінне перетворення");
    return;
  }
  if (ShowIfDatumRefused(w.gpTrans->HelmSourceDatumNumber()) || ShowIfDatumRefused(w.gpTrans->HelmDestDatumNumber()))
    return;
  if (!(w.PointsFromBuffer ? ReadBuffer(w) : ReadFiles(w))) return;
  if (mode == modeHelmertFiles || mode == modeHelmertList) RunHelmertDefinition(w);
  else RunAffineDefinition(w);
}

void RunHelmertDefinition(TfPelorin& w) {
  if (w.gpTrans->PointsCount < 4) {
    Show(et::kTooFewForHelmert);
    return;
  }
  w.HelmertEnabled = w.gpTrans->DefineHelmertCoeffs() == 0;
  UpdateShowButtons(w);
  ShowHelmertResults(w);
}

void RunAffineDefinition(TfPelorin& w) {
  if (w.gpTrans->PointsCount < 1) {
    Show(et::kNoAffinePoints);
    return;
  }
  w.gpTrans->DefineAffineCoeffs();
  w.AffineEnabled = true;
  UpdateShowButtons(w);
  ShowAffineReport(w);
}

void ShowHelmertResults(TfPelorin& w) {
  if (!w.HelmertEnabled) {
    Show("Helmert coefficients not defined~Коэффициенты Хельмерта не определены~~Коефіцієнти Гельмерта не визначені");
    return;
  }
  TfHelmRes& results = CreateHelmertResultsWindow(w);
  results.Execute(*w.gpTrans);
  // A switch that failed leaves the translator without a valid set: the show button must not
  // present whatever the failed iteration left as results.
  w.HelmertEnabled = results.HelmertEnabled;
  UpdateShowButtons(w);
}

void ShowAffineReport(TfPelorin& w) {
  if (!w.AffineEnabled) return;
  TFormMemo memo(&w);
  QFont font("Courier New");
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  memo.Memo->setFont(font);
  memo.PlaceCentred(980, 600, false);
  QStringList lines;
  for (const std::string& line : AffineReportLines(*w.gpTrans)) lines << Q(line);
  AddResidualPlotBeside(memo, memo.Memo, ResidualPlotGeometry(AffinePlotInput(*w.gpTrans)), Q(AffinePlotTitle()));
  memo.SetLines(lines);
  memo.SetReadOnly(true);
  memo.Execute(QString());
}

}  // namespace pelorin
