// The Helmert tab's estimations and the windows that show their results. Reading the common points
// of an estimation replaces the translator's one point store, which both kinds of results are shown
// from. So every reading clears both "results exist" flags, not only the flag of the kind being
// estimated: showing Helmert residuals against a newer store would put the wrong figures beside the
// point names.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

#include "services/estimation_report.h"
#include "services/estimation_results.h"
#include "services/residual_plot.h"
#include "ui/helmert_results_window.h"
#include "ui/helmert_tab.h"
#include "ui/side_picker.h"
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

int THelmertTab::EstimationMode() {
  int mode = 0;
  if (chbHelmert_->isChecked()) {
    helmertEnabled_ = false;
    mode = pointsFromBuffer_ ? modeHelmertList : modeHelmertFiles;
  }
  if (chbAffine_->isChecked()) {
    affineEnabled_ = false;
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

TfHelmRes& THelmertTab::CreateResultsWindow(TEstimationModel model) {
  const char* name = IsPlaneModel(model) ? "fAffineRes" : "fHelmRes";
  if (auto* existing = window()->findChild<TfHelmRes*>(name)) return *existing;
  auto* results = new TfHelmRes(dialogs_, window(), model);
  results->setWindowFlag(Qt::Dialog);
  UpdateShowButtons();
  return *results;
}

void THelmertTab::Run() {
  const int mode = EstimationMode();
  translator_.Mode = mode;
  // The model the tab chooses; its results window estimates again with it.
  translator_.Estimation = EstimationChoice();
  if (mode == 0) {
    Show("Define mode: Helmert coefficients | Affine transformation~Определите вид работы: Коэффициенты Хельмерта | "
         "Аффинное преобразование~~Вкажіть вид роботи: Коефіцієнти Гельмерта | Афінне перетворення");
    return;
  }
  if (ShowIfDatumRefused(translator_.Side(sideHelmSource).DatumNum) ||
      ShowIfDatumRefused(translator_.Side(sideHelmDest).DatumNum))
    return;
  const bool helmert = mode == modeHelmertFiles || mode == modeHelmertList;
  // A run reads the sides as they are set and changes none of them: sides that do not suit the
  // model are named, and the user sets them.
  const std::string misfit = helmert ? translator_.PlaneOnlyUseFault(sideHelmSource, sideHelmDest, false)
                                     : AffineSidesFault(translator_, pointsFromBuffer_);
  if (!misfit.empty()) {
    ShowComposed(Q(misfit));
    return;
  }
  if (!(pointsFromBuffer_ ? ReadBuffer() : ReadFiles())) return;
  if (mode == modeHelmertFiles || mode == modeHelmertList) RunHelmertDefinition();
  else RunAffineDefinition();
}

// Helmert coefficients: the 7-parameter set or a translation, as the command line fits them.
void THelmertTab::RunHelmertDefinition() {
  const TEstimationChoice& choice = translator_.Estimation;
  if (translator_.PointsCount < MinimumCommonPoints(choice)) {
    ShowComposed(Q(TooFewPointsText(choice)));
    return;
  }
  // Points read otherwise than the files hold them: the sides are named, not a failed estimation.
  if (choice.model == TEstimationModel::Helmert) {
    if (const std::string misfit = HelmertPointsFault(translator_); !misfit.empty()) {
      ShowComposed(Q(misfit));
      return;
    }
  }
  const int code = translator_.DefineEstimation();
  helmertEnabled_ = code == 0;
  UpdateShowButtons();
  if (!helmertEnabled_) {
    if (choice.model == TEstimationModel::Helmert) ShowComposed(Q(HelmertFailureText(code)));
    else Show(et::kModelNotDetermined);
    return;
  }
  ShowHelmertResults();
}

// The plane models: the affine, the similarity (scale 1 or not), each with its height part.
void THelmertTab::RunAffineDefinition() {
  const TEstimationChoice& choice = translator_.Estimation;
  if (translator_.PointsCount < MinimumCommonPoints(choice)) {
    ShowComposed(Q(TooFewPointsText(choice)));
    return;
  }
  affineEnabled_ = translator_.DefineEstimation() == 0;
  UpdateShowButtons();
  if (!affineEnabled_) {
    Show(et::kModelNotDetermined);
    return;
  }
  ShowAffineResults();
}

void THelmertTab::ShowHelmertResults() {
  if (!helmertEnabled_) {
    Show("Helmert coefficients not defined~Коэффициенты Хельмерта не определены~~Коефіцієнти Гельмерта не визначені");
    return;
  }
  TfHelmRes& results = CreateResultsWindow(IsPlaneModel(translator_.Estimation.model) ? TEstimationModel::Helmert
                                                                                      : translator_.Estimation.model);
  results.Execute(translator_);
  // A switch that failed leaves the translator without a valid set: the show button must not
  // present whatever the failed iteration left as results.
  helmertEnabled_ = results.HelmertEnabled();
  UpdateShowButtons();
}

void THelmertTab::ShowAffineResults() {
  if (!affineEnabled_) return;
  TfHelmRes& results = CreateResultsWindow(IsPlaneModel(translator_.Estimation.model) ? translator_.Estimation.model
                                                                                      : TEstimationModel::Affine);
  results.Execute(translator_);
  affineEnabled_ = results.HelmertEnabled();
  UpdateShowButtons();
}

}  // namespace pelorin
