// The Helmert tab: the two estimation sides (source, local; destination, global; each chooses its
// system in a TSidePicker, as the conversion tabs do), the choice of the model as the command line
// has it (Helmert coefficients: the 7-parameter set or a translation; affine transformation: the
// affine, the similarity or the similarity with scale 1, with the height part of the plane
// models), the blunder test's critical value, and the buttons that show the results of each kind.
// Its controls are its own; tests and translations find them by their object names (cbxSEll,
// ediDEllFile, chbHelmert, cbxHelmertModel, chbAffine, cbxPlaneModel, cbxPlaneHeights,
// spnCriticalValue, ...). The tab keeps whether results of each kind exist and where the common
// points come from; the model choice is kept in the settings file.
#pragma once

#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

#include "services/estimation_report.h"
#include "translation/point_translator.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QString;
class QToolButton;

namespace pelorin {

class IFileDialogs;
class TIniFile;
class TSidePicker;
class TfHelmRes;

class THelmertTab : public QWidget {
  Q_OBJECT
 public:
  // `dialogs` answers the file boxes; the results windows open over the tab's window.
  THelmertTab(TPointTranslator& translator, IFileDialogs& dialogs, QWidget* parent = nullptr);

  // --- Start-up, catalogue, settings -----------------------------------------------------------
  void TranslateLists();
  // The names a screen reader gives the sides' controls: each says its side.
  void SetAccessibleNames(const QString& centralMeridian);
  void SetDatumNames(const QStringList& names);
  // Selects the translator's rows (a row outside the list: the first row on the source side, the
  // second on the destination side) and applies them.
  void SelectStoredDatums();
  // The controls from the translator's estimation sides.
  void Restore();
  // The model choice from the settings file's [Estimation] section (a key that is absent or holds
  // none of its values gives its default: nothing checked, the 7-parameter Helmert, the affine
  // with a height shift, 3.29), and into it.
  void LoadSettings(const TIniFile& ini);
  void SaveSettings(TIniFile& ini) const;
  // The model the controls choose: the checked kind's model (Helmert's when neither is checked),
  // the plane models' height part and the critical value.
  TEstimationChoice EstimationChoice() const;

  // --- Estimations ----------------------------------------------------------------------------
  // The Execute button on this tab: the chosen estimation from the files or the typed points.
  void Run();
  // Creates the results window of a model once, as a child of the tab's window.
  TfHelmRes& CreateResultsWindow(TEstimationModel model = TEstimationModel::Helmert);
  // The Helmert results window over the translator (when Helmert coefficients exist).
  void ShowHelmertResults();
  // The affine results window over the translator (when affine coefficients exist).
  void ShowAffineResults();

  // Whether the translator holds Helmert (affine) coefficients of the current point store.
  bool HelmertEnabled() const { return helmertEnabled_; }
  bool AffineEnabled() const { return affineEnabled_; }
  // Marks the Helmert coefficients as (not) defined; the show buttons follow.
  void MarkHelmertDefined(bool enabled);
  // Both kinds of results forgotten (at start), the buttons left as they are.
  void ForgetResults();
  // The common points typed in the text window stand in for the files until a file is chosen.
  bool PointsFromBuffer() const { return pointsFromBuffer_; }
  const std::vector<std::string>& BufferPoints() const { return bufferPoints_; }
  void SetBufferPoints(std::vector<std::string> lines);

 signals:
  void CatalogueEditRequested();
  void RegistryRequested(TSide side);

 private:
  // One estimation side: its system in a side picker, and its file of common points.
  struct TEstimationSide {
    TSide side = sideHelmSource;
    TSidePicker* picker = nullptr;
    QLineEdit* ediEllFile = nullptr;
    QToolButton* spbEllFile = nullptr;
    QToolButton* spbShowEllFile = nullptr;
    bool IsSource() const { return side == sideHelmSource; }
  };

  QWidget* BuildEstimationGroup(TEstimationSide& side);
  void ConnectEstimationSide(TEstimationSide& side);
  void ViewSourceFile();

  // Estimation runs (estimation_runs.cpp).
  void UpdateShowButtons();
  void StoreReplaced();
  int EstimationMode();
  bool ReadBuffer();
  bool ReadPointFile(const QString& name, bool destination);
  bool ReadFiles();
  void RunHelmertDefinition();
  void RunAffineDefinition();

  TPointTranslator& translator_;
  IFileDialogs& dialogs_;
  TEstimationSide hsrc_, hdst_;
  QCheckBox* chbHelmert_ = nullptr;
  QComboBox* cbxHelmertModel_ = nullptr;
  QCheckBox* chbAffine_ = nullptr;
  QComboBox* cbxPlaneModel_ = nullptr;
  QComboBox* cbxPlaneHeights_ = nullptr;
  QDoubleSpinBox* spnCriticalValue_ = nullptr;
  QToolButton* spbShowHCoeffs_ = nullptr;
  QToolButton* spbShowACoeffs_ = nullptr;
  bool helmertEnabled_ = false;
  bool affineEnabled_ = false;
  bool pointsFromBuffer_ = false;
  std::vector<std::string> bufferPoints_;
};

}  // namespace pelorin
