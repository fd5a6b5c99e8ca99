// The Helmert tab's estimations and the windows that show their results. Reading the common points
// of an estimation replaces the translator's one point store, which both kinds of results are shown
// from. So every reading clears both "results exist" flags, not only the flag of the kind being
// estimated: showing Helmert residuals against a newer store would put the wrong figures beside the
// point names.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "services/estimation_report.h"
#include "services/residual_plot.h"
#include "ui/helmert_results_window.h"
#include "ui/helmert_tab.h"
#include "ui/side_picker.h"
#include "ui/residual_plot_view.h"
#include "ui/text_window.h"
#include "ui/texts.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"

namespace pelorin {
namespace {

namespace et = estimation_texts;

bool ConfirmErrors(const QString& prefix, int32_t points, int32_t errors) {
  if (errors <= 0) return true;
  return AskComposed(Q(ContinueDespiteErrorsQuestion(S(prefix), points, errors)));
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

}  // namespace

void THelmertTab::UpdateShowButtons() {
  spbShowHCoeffs_->setEnabled(helmertEnabled_);
  spbShowACoeffs_->setEnabled(affineEnabled_);
}

void THelmertTab::StoreReplaced() {
  helmertEnabled_ = false;
  affineEnabled_ = false;
  UpdateShowButtons();
}

// Both estimation sides grid, north-east, metres, and their lists showing it.
void THelmertTab::SetAffineSides() {
  SetAffineEstimationSides(translator_);
  for (TEstimationSide* side : {&hsrc_, &hdst_}) side->picker->ShowStoredFormats();
}

int THelmertTab::EstimationMode() {
  int mode = 0;
  if (chbHelmert_->isChecked()) {
    helmertEnabled_ = false;
    mode = pointsFromBuffer_ ? modeHelmertList : modeHelmertFiles;
  }
  if (chbAffine_->isChecked()) {
    affineEnabled_ = false;
    SetAffineSides();
    mode = pointsFromBuffer_ ? modeAffineList : modeAffineFiles;
  }
  UpdateShowButtons();
  return mode;
}

bool THelmertTab::ReadBuffer() {
  TPointTranslator& t = translator_;
  t.SetHelmFromStringList(&bufferPoints_);
  StoreReplaced();
  // Points refused for want of a zone are said apart, then asked about with the other errors.
  const std::string noZone = NoZonePointsText(TranslateText(et::kFromBuffer), t.sNoZoneCount);
  if (!noZone.empty()) ShowComposed(Q(noZone));
  return ConfirmErrors(Tr(et::kFromBuffer), t.PointsCount, t.sErrCount);
}

bool THelmertTab::ReadPointFile(const QString& name, bool destination) {
  TPointTranslator& t = translator_;
  if (destination) t.SetHelmDPointsFileName(S(name));
  else t.SetHelmSPointsFileName(S(name));
  StoreReplaced();
  const std::string noZone =
      NoZonePointsText(TranslateText(et::kFile) + S(name), destination ? t.dNoZoneCount : t.sNoZoneCount);
  if (!noZone.empty()) ShowComposed(Q(noZone));
  return ConfirmErrors(Tr(et::kFile) + name, t.PointsCount, destination ? t.dErrCount : t.sErrCount);
}

bool THelmertTab::ReadFiles() {
  translator_.SetHelmFromStringList(nullptr);
  const QString source = hsrc_.ediEllFile->text();
  if (!FileNamed(source, "Define source file name~Укажите имя файла точек исходного датума~~Вкажіть ім'я файла точок "
                         "вихідного датуму"))
    return false;
  if (!ReadPointFile(source, false)) return false;
  const QString destination = hdst_.ediEllFile->text();
  if (!FileNamed(destination, "Define destination file name~Укажите имя файла точек принимающего датума~~Вкажіть ім'я "
                              "файлу точок для датуму призначення"))
    return false;
  return ReadPointFile(destination, true);
}

TfHelmRes& THelmertTab::CreateResultsWindow() {
  if (auto* existing = window()->findChild<TfHelmRes*>("fHelmRes")) return *existing;
  auto* results = new TfHelmRes(dialogs_, window());
  results->setWindowFlag(Qt::Dialog);
  UpdateShowButtons();
  return *results;
}

void THelmertTab::Run() {
  const int mode = EstimationMode();
  translator_.Mode = mode;
  if (mode == 0) {
    Show("Define mode: Helmert coefficients | Affine transformation~Определите вид работы: Коэффициенты Хельмерта | "
         "Аффинное преобразование~~Вкажіть вид роботи: Коефіцієнти Гельмерта | Афінне перетворення");
    return;
  }
  if (ShowIfDatumRefused(translator_.Side(sideHelmSource).DatumNum) ||
      ShowIfDatumRefused(translator_.Side(sideHelmDest).DatumNum))
    return;
  if (mode == modeHelmertFiles || mode == modeHelmertList) {
    const std::string planeOnly = translator_.PlaneOnlyUseFault(sideHelmSource, sideHelmDest, false);
    if (!planeOnly.empty()) {
      ShowComposed(Q(planeOnly));
      return;
    }
  }
  if (!(pointsFromBuffer_ ? ReadBuffer() : ReadFiles())) return;
  if (mode == modeHelmertFiles || mode == modeHelmertList) RunHelmertDefinition();
  else RunAffineDefinition();
}

void THelmertTab::RunHelmertDefinition() {
  if (translator_.PointsCount < 4) {
    Show(et::kTooFewForHelmert);
    return;
  }
  helmertEnabled_ = translator_.DefineHelmertCoeffs() == 0;
  UpdateShowButtons();
  ShowHelmertResults();
}

void THelmertTab::RunAffineDefinition() {
  if (translator_.PointsCount < 1) {
    Show(et::kNoAffinePoints);
    return;
  }
  translator_.DefineAffineCoeffs();
  affineEnabled_ = true;
  UpdateShowButtons();
  ShowAffineReport();
}

void THelmertTab::ShowHelmertResults() {
  if (!helmertEnabled_) {
    Show("Helmert coefficients not defined~Коэффициенты Хельмерта не определены~~Коефіцієнти Гельмерта не визначені");
    return;
  }
  TfHelmRes& results = CreateResultsWindow();
  results.Execute(translator_);
  // A switch that failed leaves the translator without a valid set: the show button must not
  // present whatever the failed iteration left as results.
  helmertEnabled_ = results.HelmertEnabled();
  UpdateShowButtons();
}

void THelmertTab::ShowAffineReport() {
  if (!affineEnabled_) return;
  TFormMemo memo(window());
  QFont font("Courier New");
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  memo.Memo->setFont(font);
  memo.PlaceCentred(980, 600, false);
  QStringList lines;
  for (const std::string& line : AffineReportLines(translator_)) lines << Q(line);
  AddResidualPlotBeside(memo, memo.Memo, ResidualPlotGeometry(AffinePlotInput(translator_)), Q(AffinePlotTitle()));
  memo.SetLines(lines);
  memo.SetReadOnly(true);
  memo.Execute(QString());
}

}  // namespace pelorin
