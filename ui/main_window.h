// TfPelorin, the main window: the four coordinate-system sides of the one point translator as
// controls, the conversion runs, the estimation tab and the catalogue tabs.
//
// Every control carries a fixed object name (cbxSDatum, ediSZone, rgpSType, ...), so tests,
// translations and the runs of other tabs find it. Handlers are thin: they read a control and call
// a translator setter or an engine function that the command line shares.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "units/records.h"
#include "net/missing_file.h"
#include "translation/point_entry.h"
#include "translation/point_translator.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QUrl;
class QGroupBox;

namespace pelorin {

class IFileDialogs;
class TCodingTab;
class TRegionTab;
class TRadioGroup;
class TStringParams;

// Controls of a conversion side (tab 0 source, tab 1 destination).
struct TConversionSide {
  bool source = true;
  const TSideAccess* access = nullptr;  // the translator's operations for this side
  QComboBox* cbxDatum = nullptr;
  QLineEdit* ediZone = nullptr;
  QLabel* labZone = nullptr;
  QLabel* labCMCaption = nullptr;
  QLabel* labCM = nullptr;
  QLabel* labZoneUsed = nullptr;  // destination only: the zone a point went into when the box named none
  QToolButton* spbShowDatum = nullptr;
  TRadioGroup* rgpType = nullptr;
  TRadioGroup* rgpOrder = nullptr;
  TRadioGroup* rgpHeight = nullptr;
  QComboBox* cbxAngle = nullptr;
  QComboBox* cbxPlane = nullptr;
  QComboBox* cbxVertical = nullptr;
  QRadioButton* rdbFile = nullptr;
  QRadioButton* rdbTyped = nullptr;  // rdbSInput / rdbDOutput
  QLineEdit* ediFile = nullptr;
  QToolButton* spbFile = nullptr;
  QToolButton* spbShowFile = nullptr;
  QLabel* labLat = nullptr;
  QLabel* labLong = nullptr;
  QLabel* labAlt = nullptr;
  QLineEdit* ediLatD = nullptr;
  QLineEdit* ediLatM = nullptr;
  QLineEdit* ediLatS = nullptr;
  QLineEdit* ediLongD = nullptr;
  QLineEdit* ediLongM = nullptr;
  QLineEdit* ediLongS = nullptr;
  QLineEdit* ediAlt = nullptr;
  QLineEdit* ediData = nullptr;
  QPushButton* butClip = nullptr;  // butFromClip / butToClip
  bool zoneFromPoint = false;      // sZoneFromPoint / dZoneFromPoint
  std::vector<QLineEdit*> CoordinateBoxes() const {
    return {ediLatD, ediLatM, ediLatS, ediLongD, ediLongM, ediLongS, ediAlt};
  }
};

// Controls of an estimation side (tab 2).
struct TEstimationSide {
  bool source = true;
  const TSideAccess* access = nullptr;
  QComboBox* cbxEll = nullptr;
  QLineEdit* ediEllZone = nullptr;
  QLabel* labEllCM = nullptr;
  QToolButton* spbShowEll = nullptr;
  QLineEdit* ediEllFile = nullptr;
  QToolButton* spbEllFile = nullptr;
  QToolButton* spbShowEllFile = nullptr;
  QComboBox* cbxEllType = nullptr;
  QComboBox* cbxEllOrder = nullptr;
  QComboBox* cbxEllAngle = nullptr;
  QComboBox* cbxEllPlane = nullptr;
  QComboBox* cbxEllVertical = nullptr;
};

// Where the window keeps its files and what it asks of a person; the program passes the real
// ones, tests their own.
struct TWindowEnvironment {
  IFileDialogs* fileDialogs = nullptr;  // not owned
  std::string settingsFile;             // empty: user data folder + "/pelorin.ini"
  std::function<bool(const QUrl&)> openUrl;  // opens the help page; empty: the desktop's handler
};

class TfPelorin : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfPelorin(const TWindowEnvironment& environment, QWidget* parent = nullptr);
  ~TfPelorin() override;

  enum Tab { tabSource = 0, tabResult = 1, tabHelmert = 2, tabCoding = 3, tabAddLcs = 4 };

  // --- Window fields (the runs of the other tabs read and write them) -------------------------
  int Language = 0;
  std::string ININame;
  std::unique_ptr<TPointTranslator> gpTrans;
  bool Opened = false;
  bool dfnDefined = false;
  bool HelmertEnabled = false;
  bool AffineEnabled = false;
  std::string DatumsName;
  std::unique_ptr<TStringParams> Datums;
  std::vector<std::string> BufferPoints;
  bool PointsFromBuffer = false;
  // The result file name whose overwriting the user confirmed in the save dialog.
  QString confirmedResultName;

  // --- Controls ---------------------------------------------------------------------------------
  QTabWidget* PageCtrl = nullptr;
  TConversionSide src, dst;
  TEstimationSide hsrc, hdst;
  QCheckBox* chbHelmert = nullptr;
  QCheckBox* chbAffine = nullptr;
  QToolButton* spbShowHCoeffs = nullptr;
  QToolButton* spbShowACoeffs = nullptr;
  QLabel* labLang = nullptr;
  QComboBox* cbxLang = nullptr;
  QPushButton* spbExec = nullptr;
  QPushButton* bibExit = nullptr;

  IFileDialogs& FileDialogs() { return *fileDialogs_; }
  const TDownloadSettings& DownloadSettings() const { return downloadSettings_; }

  // --- Window operations ------------------------------------------------------------------------
  void LoadWindowSettings();
  void SaveWindowSettings();
  void RestoreControls();
  void FillDatumLists();
  void UpdateHeightControls();
  void UpdateSourceModeControls();
  void UpdateDestModeControls();
  void ArrangeSourceEdits() { ArrangeEdits(src); }
  void ArrangeDestEdits() { ArrangeEdits(dst); }
  void SpreadPastedPoint(const QString& text);
  bool EditFileInTextWindow(const QString& fileName, int tag);
  void ApplyLanguageChoice();
  // Opens the program's help with the desktop's viewer.
  void ShowHelp();
  // Runs the conversion of tabs 0, 1 and 4 (the Execute button there).
  void RunConversion();
  // Opens the result-file dialog; true when a name was chosen.
  bool ChooseResultFile();

 public slots:
  // --- Handlers -------------------------------------------------------------------------------
  void FormShow();
  void PageCtrlChange();
  void cbxSDatumChange() { DatumChange(src); }
  void cbxDDatumChange() { DatumChange(dst); }
  void ediSZoneChange();
  void ediDZoneChange();
  void rgpSTypeClick() { TypeClick(src); }
  void rgpDTypeClick() { TypeClick(dst); }
  void rgpSOrderClick();
  void rgpDOrderClick();
  void rgpSHeightClick();
  void rgpDHeightClick();
  void cbxSAngleChange() { AngleChange(src); }
  void cbxDAngleChange() { AngleChange(dst); }
  void rdbSFileClick();
  void rdbSInputClick();
  void rdbDFileClick() { UpdateDestModeControls(); }
  void rdbDOutputClick() { UpdateDestModeControls(); }
  void spbSFileClick();
  void spbDFileClick();
  void spbShowSFileClick();
  void spbShowDFileClick();
  void spbShowSDatumClick();
  // A side's EPSG button: a datum from the registry, added to the catalogue and chosen on that side.
  void FromRegistryClick(const TSideAccess* access);
  void butFromClipClick();
  void butToClipClick();
  void ediSDataChange();
  void cbxSEllChange() { EllChange(hsrc); }
  void cbxDEllChange() { EllChange(hdst); }
  void cbxSEllTypeChange() { EllTypeChange(hsrc); }
  void cbxDEllTypeChange() { EllTypeChange(hdst); }
  void spbSEllFileClick();
  void spbDEllFileClick();
  void ediSEllFileChange() { PointsFromBuffer = false; }
  void spbShowSEllFileClick();
  void spbShowDEllFileClick();
  void chbHelmertClick();
  void chbAffineClick();
  void spbShowHCoeffsClick();
  void spbShowACoeffsClick();
  void cbxLangChange();
  void bibExitClick() { close(); }
  void spbExecClick();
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
  // The window-wide keys (F1, Ctrl+D), all created here.
  void CreateWindowKeys();
  QWidget* BuildConversionTab(TConversionSide& side);
  QWidget* BuildHelmertTab();
  QWidget* BuildEstimationGroup(TEstimationSide& side);
  QWidget* BuildBottomPanel();
  void ConnectConversionSide(TConversionSide& side);
  void ConnectEstimationSide(TEstimationSide& side);
  void SetAccessibleNames();
  void FormCreate();

  // Shared handler bodies.
  void DatumChange(TConversionSide& side);
  void ZoneChange(TConversionSide& side);
  // Type lists and groups: position 0, 1, 2 are the types 10, 20, 30.
  void SetCoordTypePosition(const TSideAccess& access, int position);
  void TypeClick(TConversionSide& side);
  void AngleChange(TConversionSide& side);
  void UnitChange(QComboBox* list, const TSideAccess& access, bool horizontal, TConversionSide* side);
  void ArrangeEdits(TConversionSide& side);
  void UpdateModeControls(TConversionSide& side);
  void EllChange(TEstimationSide& side);
  void EllZoneChange(TEstimationSide& side);
  void EllTypeChange(TEstimationSide& side);
  void ShowEllFile(TEstimationSide& side);
  void RestoreSide(TConversionSide& side);
  void RestoreEstimationSide(TEstimationSide& side);
  void SetZoneBoxAfterDatumChange(TConversionSide& side);
  QString CentralMeridianText(const TSideAccess& access) const;
  bool BrowseOpen(QLineEdit* box);
  void EditCatalogue();

  // Creates the regional datum of the tag chosen in the region menu, stores the choice (coding_tab.cpp).
  void ChooseRegion(int tag);

  // Conversion runs.
  bool PrepareConversion();
  bool ApplyZoneBox(TConversionSide& side);
  void ClearSideZone(TConversionSide& side);
  bool ReadTypedBoxes(TPointBoxes& boxes);
  void RunTypedConversion();
  void RunFileConversion();
  void ShowTypedResult();
  void ShowZoneUsed();
  // Empties the result boxes: a result on screen belongs to the settings on screen.
  void ClearResult();

  TGeoPointParams& Params(const TSideAccess& a) { return (*gpTrans).*(a.params); }
  const TGeoPointParams& Params(const TSideAccess& a) const { return (*gpTrans).*(a.params); }

  TCodingTab* codingTab_ = nullptr;
  TRegionTab* regionTab_ = nullptr;
  IFileDialogs* fileDialogs_;
  std::function<bool(const QUrl&)> openUrl_;
  TDownloadSettings downloadSettings_;
  bool shownOnce_ = false;
  bool settingsSaved_ = false;
  bool runActive_ = false;
  QString helpFile_;
};

// The program's icon: the PNG beside the program, which Qt draws without its SVG support (a
// separate package on Debian), else the desktop theme's "pelorin".
QIcon ProgramIcon();

}  // namespace pelorin
