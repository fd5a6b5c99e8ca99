// The main window's own handlers: the start, what joins the tabs (the sides' results and modes,
// the catalogue, the files), the tab change, the language and the dropped file.
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <set>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "support/paths.h"
#include "ui/gis_file_filters.h"
#include "ui/coding_tab.h"
#include "ui/conversion_side_tab.h"
#include "ui/helmert_tab.h"
#include "ui/main_window.h"
#include "ui/region_tab.h"
#include "ui/seams.h"
#include "ui/texts.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"
#include "ui/window_parts.h"

namespace pelorin {
namespace {
// Where the region menu opens, relative to the page control.
const QPoint kRegionMenuOrigin(240, 25);
}  // namespace

void TfPelorin::ConnectConversionSide(TConversionSideTab* side) {
  connect(side, &TConversionSideTab::SettingsChanged, this, &TfPelorin::ClearResult);
  connect(side, &TConversionSideTab::PointChanged, this, &TfPelorin::ClearResult);
  connect(side, &TConversionSideTab::DatumChanged, this, &TfPelorin::UpdateHeightControls);
  connect(side, &TConversionSideTab::SettingsChanged, this, &TfPelorin::UpdatePathLine);
  connect(side, &TConversionSideTab::DatumChanged, this, &TfPelorin::UpdatePathLine);
  // Return in a coordinate box or a file box runs the conversion as the Execute button does.
  connect(side, &TConversionSideTab::RunRequested, spbExec_, &QPushButton::click);
  connect(side, &TConversionSideTab::ViewFileRequested, this,
          [this, side] { window_parts::EditFileInTextWindow(this, side->FileName(), memoFile); });
  connect(side, &TConversionSideTab::CatalogueEditRequested, this, &TfPelorin::EditCatalogue);
  connect(side, &TConversionSideTab::RegistryRequested, this, &TfPelorin::FromRegistryClick);
  connect(side, &TConversionSideTab::RevealRequested, this, [this, side] { pageCtrl_->setCurrentWidget(side); });
}

// --- Start of the window ----------------------------------------------------------------------

void TfPelorin::FormShow() {
  RestoreControls();
  pageCtrl_->setTabText(tabAddLcs, Tr("Add LCS~Добавить МСК~~Додати МСК"));
  pageCtrl_->setCurrentIndex(tabSource);
  PageCtrlChange();
  cbxLang_->setCurrentIndex(Language);
  helmertTab_->ForgetResults();
  helpFile_.clear();
  if (Language == langUkrainian) {
    const std::string ukrainianHelp = JoinPath(ProgramFolder(), "Pelorin_UA.html");
    if (FetchMissingFile(ukrainianHelp, TFetchSource::Download, downloadSettings_)) helpFile_ = Q(ukrainianHelp);
  }
  if (helpFile_.isEmpty() || !QFileInfo::exists(helpFile_))
    helpFile_ = Q(JoinPath(ProgramFolder(), "Docs/Pelorin.html"));
}

void TfPelorin::RestoreControls() {
  FillDatumLists();
  src_->Restore();
  dst_->Restore();
  helmertTab_->Restore();
}

// After a catalogue reload every side takes its row again (its values may have changed), or the
// last row when the catalogue has fewer; the lists are then refilled.
void TfPelorin::SidesAfterCatalogueReload() {
  const int rows = DatumCount();
  for (TSide side : {sideSource, sideDest, sideHelmSource, sideHelmDest}) {
    TGeoPointParams& params = gpTrans->Side(side);
    params.SetDatumNumber(std::min(params.DatumNum, rows));
  }
  FillDatumLists();
}

void TfPelorin::FillDatumLists() {
  QStringList names;
  for (const TEllipsoidParams& row : DatumRows()) names << Q(row.Name);
  src_->SetDatumNames(names);
  dst_->SetDatumNames(names);
  helmertTab_->SetDatumNames(names);
  src_->SelectStoredDatum();
  dst_->SelectStoredDatum();
  helmertTab_->SelectStoredDatums();
  UpdatePathLine();
  // Settings (or a reload) that leave a side on a refused row: said once per row.
  std::set<int> said;
  for (TSide side : {sideSource, sideDest, sideHelmSource, sideHelmDest}) {
    const int row = gpTrans->Side(side).DatumNum;
    if (said.insert(row).second) ShowIfDatumRefused(row);
  }
}

// --- What joins the conversion sides ------------------------------------------------------------

void TfPelorin::UpdateHeightControls() {
  src_->UpdateHeightControls();
  dst_->UpdateHeightControls();
}

void TfPelorin::ClearResult() { dst_->ClearResult(); }

// The destination mode follows the source mode.
void TfPelorin::SourceModeChosen(bool file) {
  dst_->SetFileMode(file);
  dst_->UpdateModeControls();
}

// --- Files --------------------------------------------------------------------------------

void TfPelorin::BrowseSourceFile() {
  const QString name =
      fileDialogs_->OpenFileName(this, Tr(texts::kOpenTitle), src_->FileName(), ConversionFileFilter(), "txt");
  if (!name.isEmpty()) src_->SetFileName(name);
}

// The save dialog has asked before accepting an existing file; that answer stands for the next run,
// which replaces the file only when it went through (choosing a name deletes nothing).
bool TfPelorin::ChooseResultFile() {
  dfnDefined_ = false;
  const QString name =
      fileDialogs_->SaveFileName(this, Tr(texts::kSaveTitle), dst_->FileName(), ConversionFileFilter(), "txt");
  if (name.isEmpty()) return false;
  dst_->SetFileName(name);
  confirmedResultName_ = name;
  dfnDefined_ = true;
  return true;
}

// An edited installed catalogue is saved as the user's own copy (see CatalogueWriteTarget).
void TfPelorin::EditCatalogue() {
  if (!window_parts::EditFileInTextWindow(this, Q(CatalogueFilePath()), memoFile)) return;
  LoadDatumCatalogue();
  SidesAfterCatalogueReload();
}

void TfPelorin::CreateHelmertResultsWindow() { helmertTab_->CreateResultsWindow(); }

// --- Tabs, language, keys, drop ------------------------------------------------------------

void TfPelorin::PageCtrlChange() {
  switch (pageCtrl_->currentIndex()) {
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
  if (watched == pageCtrl_->tabBar() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier &&
        pageCtrl_->currentIndex() == tabAddLcs && pageCtrl_->tabBar()->tabAt(mouse->position().toPoint()) == tabAddLcs)
      PageCtrlChange();
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfPelorin::ShowRegionMenu() { regionTab_->OpenMenu(pageCtrl_->mapToGlobal(kRegionMenuOrigin)); }

void TfPelorin::cbxLangChange() { Language = cbxLang_->currentIndex(); }

void TfPelorin::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() == 1 && urls.first().isLocalFile() && QFileInfo(urls.first().toLocalFile()).isFile())
    event->acceptProposedAction();
}

// A point file dropped on the window becomes the source file.
void TfPelorin::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  src_->SetFileName(urls.first().toLocalFile());
  src_->SetFileMode(true);
  pageCtrl_->setCurrentIndex(tabSource);
  event->acceptProposedAction();
}

}  // namespace pelorin
