// TfPelorin, the main window: one tab per part of the work (the conversion's source and result
// sides, the Helmert estimations, the catalogue's coding, the regional systems), the bottom panel
// with the language and the Execute button, and the runs that join the tabs.
//
// Every control carries a fixed object name (cbxSDatum, ediSZone, rgpSType, spbExec, ...), so tests,
// translations and screen readers find it; the controls themselves are the tabs' own. Handlers are
// thin: they read a control and call a translator side's setter or an engine function that the
// command line shares.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "units/records.h"
#include "net/missing_file.h"
#include "translation/point_translator.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QUrl;

namespace pelorin {

class IFileDialogs;
class TCodingTab;
class TConversionSideTab;
class THelmertTab;
class TRegionTab;
class TRoomScrollArea;
class TStringParams;
struct TPointAccuracy;

// Where the window keeps its files and what it asks of a person; the program passes the real
// ones, tests their own.
struct TWindowEnvironment {
  IFileDialogs* fileDialogs = nullptr;       // not owned
  std::string settingsFile;                  // empty: user data folder + "/pelorin.ini"
  std::function<bool(const QUrl&)> openUrl;  // opens the help page; empty: the desktop's handler
};

class TfPelorin : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfPelorin(const TWindowEnvironment& environment, QWidget* parent = nullptr);
  ~TfPelorin() override;

  enum Tab { tabSource = 0, tabResult = 1, tabHelmert = 2, tabCoding = 3, tabAddLcs = 4 };

  // --- Window fields ----------------------------------------------------------------------------
  int Language = 0;
  std::string ININame;
  std::unique_ptr<TPointTranslator> gpTrans;
  std::unique_ptr<TStringParams> Datums;

  IFileDialogs& FileDialogs() { return *fileDialogs_; }
  const TDownloadSettings& DownloadSettings() const { return downloadSettings_; }

  // --- Window operations ------------------------------------------------------------------------
  void LoadWindowSettings();
  void SaveWindowSettings();
  void RestoreControls();
  // Every datum list refilled from the catalogue, each side on its row.
  void FillDatumLists();
  void SidesAfterCatalogueReload();
  void ApplyLanguageChoice();
  // Opens the program's help with the desktop's viewer.
  void ShowHelp();
  // Runs the conversion of tabs 0, 1 and 4 (the Execute button there).
  void RunConversion();
  // Opens the result-file dialog; true when a name was chosen.
  bool ChooseResultFile();
  // Creates the Helmert results window once, at start-up, as a child of the window.
  void CreateHelmertResultsWindow();
  // The window sized for the screen area `available` and moved into it: a fixed size of its natural
  // size when that fits, else as large as the area allows with the tabs scrolling above the
  // language and the Execute and Exit buttons.
  void FitIntoScreen(const QRect& available);

 public slots:
  void FormShow();
  // The Coding tab's selected datum shown decoded (Ctrl+D).
  void ShowDecodedDatum();
  // The Add LCS tab's region menu opened, the stored region marked.
  void ShowRegionMenu();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Layout.
  void BuildWindow();
  void SettleLayout();
  // The window-wide keys (F1, Ctrl+D), all created here.
  void CreateWindowKeys();
  QWidget* BuildBottomPanel();
  void ConnectConversionSide(TConversionSideTab* side);
  void SetAccessibleNames();
  void FormCreate();

  // Handlers.
  void PageCtrlChange();
  void UpdateHeightControls();
  void SourceModeChosen(bool file);
  void BrowseSourceFile();
  // The catalogue in the text window, then reloaded: every side keeps its row as far as it exists.
  void EditCatalogue();
  // A side's EPSG button: a datum from the registry, added to the catalogue and chosen on that side.
  void FromRegistryClick(TSide side);
  void cbxLangChange();
  void spbExecClick();

  // Conversion runs.
  bool PrepareConversion();
  // The typed point's conversion; returns what it counted, for the run's notices.
  TRunNotes RunTypedConversion();
  void RunFileConversion();
  // Empties the result boxes: a result on screen belongs to the settings on screen.
  void ClearResult();
  // The Result data tab's path line for the sides as they are now.
  void UpdatePathLine();

  QTabWidget* pageCtrl_ = nullptr;
  TRoomScrollArea* tabsArea_ = nullptr;
  TConversionSideTab* src_ = nullptr;
  TConversionSideTab* dst_ = nullptr;
  THelmertTab* helmertTab_ = nullptr;
  TCodingTab* codingTab_ = nullptr;
  TRegionTab* regionTab_ = nullptr;
  QLabel* labLang_ = nullptr;
  QComboBox* cbxLang_ = nullptr;
  QPushButton* spbExec_ = nullptr;
  QPushButton* bibExit_ = nullptr;

  IFileDialogs* fileDialogs_;
  std::function<bool(const QUrl&)> openUrl_;
  TDownloadSettings downloadSettings_;
  bool dfnDefined_ = false;
  // The result file name whose overwriting the user confirmed in the save dialog.
  QString confirmedResultName_;
  bool shownOnce_ = false;
  bool settingsSaved_ = false;
  bool runActive_ = false;
  bool closeAfterRun_ = false;  // the window was closed during a file run: the run stops, then the window closes
  QString helpFile_;
};

// The typed point's accuracy as the Result data tab's line says it ("horizontal 4.5 m, heights
// 1 m"; "unknown" where a step states none); empty when it was not computed.
QString TypedPointAccuracyText(const TPointAccuracy& accuracy);

// The program's icon: the PNG beside the program, which Qt draws without its SVG support (a
// separate package on Debian), else the desktop theme's "pelorin".
QIcon ProgramIcon();

}  // namespace pelorin
