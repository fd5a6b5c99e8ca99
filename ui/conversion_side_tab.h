// The Source data and Result data tabs: one side of the conversion, its datum, zone, formats and
// the point in typed boxes or a file. The side's system is chosen in a TSidePicker (the controls
// the Helmert tab's sides share); the point boxes and the file are the tab's own. Tests,
// translations and the settings find the controls by their object names (cbxSDatum, ediDZone,
// rgpSType, ...). Its handlers read a control and pass the value to the translator's side; what
// concerns the other side or the window (the Execute button, the file dialogs, the catalogue) goes
// out as a signal.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "services/point_entry.h"
#include "translation/point_translator.h"
#include "translation/source_file_layout.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace pelorin {

class TSidePicker;

class TConversionSideTab : public QWidget {
  Q_OBJECT
 public:
  // `side` is sideSource or sideDest.
  TConversionSideTab(TSide side, TPointTranslator& translator, QWidget* parent = nullptr);

  bool IsSource() const { return side_ == sideSource; }

  // --- Start-up, catalogue, settings -----------------------------------------------------------
  void TranslateLists();
  // The names a screen reader gives the side's controls, once the texts are translated.
  void SetAccessibleNames(const QString& centralMeridian);
  // The central meridian caption as shown, without its "=".
  QString CentralMeridianCaption() const;
  void SetDatumNames(const QStringList& names);
  // Selects the translator's row (a row past the list: the second row) and applies it.
  void SelectStoredDatum();
  // The controls from the translator's side.
  void Restore();
  // The height group takes part only with a datum that has a geoid, and not on a geocentric side.
  void UpdateHeightControls();

  // --- Point file or typed point ---------------------------------------------------------------
  bool FileMode() const;
  void SetFileMode(bool file);
  void UpdateModeControls();
  QString FileName() const;
  void SetFileName(const QString& name);
  void FocusFile();
  // The source file's layout as the controls show it (point lines on the destination side).
  TSourceFileLayout FileLayout() const;
  void SetFileLayout(const TSourceFileLayout& layout);
  // The columns box gets the focus (a message named its text).
  void FocusColumns();

  // --- Zone ------------------------------------------------------------------------------------
  // "*" in the zone box: each point brings its zone.
  bool ZoneFromPoint() const;
  // The source's "*" kept on the destination.
  void TakeZoneFromPoint(const QString& text);
  bool ZoneBoxEmpty() const;
  // A grid side works in the zone of its box; false (after a message) when the box holds no zone
  // of the datum.
  bool ApplyZoneBox();
  // No zone of the side's own: the points bring theirs (a zone the row fixes stays).
  void ClearZone();

  // --- Typed point -----------------------------------------------------------------------------
  // Geographic in degrees, minutes and seconds.
  bool Dms() const;
  // The source boxes in use; false (after a message, the box focused) when one holds no number.
  bool ReadTypedBoxes(TPointBoxes& boxes);
  // The converted point's result line (its record's text) in the result boxes.
  void ShowResult(const TConvertedPoint& point);
  // The zone a grid destination put the point into when its box names none.
  void ShowZoneUsed(int zone);
  // Empties the result boxes: a result on screen belongs to the settings on screen.
  void ClearResult();
  // The conversion's path in its line under the destination's point (the path in one line, with
  // each step on a line of its own in the tooltip); the destination side only.
  void ShowPath(const QString& line, const QString& steps);
  QString PathText() const;
  // The typed point's accuracy in its line under the path (the destination side only).
  void ShowAccuracy(const QString& text);
  QString AccuracyText() const;
  // Whether a file run writes each point's accuracy (the destination side's check box).
  bool AccuracyColumn() const;
  void SetAccuracyColumn(bool on);
  // The pasted point into the source boxes as the side's type reads it (a point name before it
  // skipped), or a message saying why it is no point of the side.
  void SpreadPastedPoint(const QString& text);

 signals:
  // A setting of the side changed: a result on screen no longer belongs to it.
  void SettingsChanged();
  // A source coordinate box changed (typed, From Clip): the result on screen is another point's.
  void PointChanged();
  void DatumChanged();
  void ZoneFromPointChosen(const QString& text);
  // The source's file or typed mode was chosen.
  void ModeChosen(bool file);
  // Return in a coordinate box or the file box.
  void RunRequested();
  void BrowseRequested();
  void ViewFileRequested();
  void CatalogueEditRequested();
  void RegistryRequested(TSide side);
  // The side's tab is to be shown (a box of it is focused for a message).
  void RevealRequested();

 private:
  void Build();
  void BuildLayoutRow(QWidget* group, QGridLayout* grid, int row);
  void Connect();
  TGeoPointParams& Params() { return translator_.Side(side_); }
  const TGeoPointParams& Params() const { return translator_.Side(side_); }
  std::vector<QLineEdit*> CoordinateBoxes() const {
    return {ediLatD_, ediLatM_, ediLatS_, ediLongD_, ediLongM_, ediLongS_, ediAlt_};
  }

  // After a change of type, angle format or unit: the captions, hints and boxes of that format.
  void FormatChange();
  void ArrangeEdits();
  void ModeClick(bool file);
  void ToClipClick();
  void FromClipClick();
  void DataChange();

  TSide side_;
  TPointTranslator& translator_;
  TSidePicker* picker_ = nullptr;
  // Set once the source's mode was chosen with the typed boxes on; a paste spreads only then.
  bool opened_ = false;

  QRadioButton* rdbFile_ = nullptr;
  QRadioButton* rdbTyped_ = nullptr;  // rdbSInput / rdbDOutput
  QLineEdit* ediFile_ = nullptr;
  QToolButton* spbFile_ = nullptr;
  QToolButton* spbShowFile_ = nullptr;
  QLabel* labLat_ = nullptr;
  QLabel* labLong_ = nullptr;
  QLabel* labAlt_ = nullptr;
  QLineEdit* ediLatD_ = nullptr;
  QLineEdit* ediLatM_ = nullptr;
  QLineEdit* ediLatS_ = nullptr;
  QLineEdit* ediLongD_ = nullptr;
  QLineEdit* ediLongM_ = nullptr;
  QLineEdit* ediLongS_ = nullptr;
  QLineEdit* ediAlt_ = nullptr;
  QLineEdit* ediData_ = nullptr;
  QPushButton* butClip_ = nullptr;  // butFromClip / butToClip
  // The source file's layout (the source side only).
  QComboBox* cbxLayout_ = nullptr;
  QComboBox* cbxColumns_ = nullptr;
  QComboBox* cbxDelimiter_ = nullptr;
  QCheckBox* chbHeader_ = nullptr;
  QWidget* layoutRow_ = nullptr;
  // The conversion's path, the typed point's accuracy and the result file's accuracy column (the
  // destination side only).
  QLabel* labPath_ = nullptr;
  QLineEdit* ediPath_ = nullptr;
  QLabel* labAccuracy_ = nullptr;
  QLineEdit* ediAccuracy_ = nullptr;
  QCheckBox* chbAccuracy_ = nullptr;
};

}  // namespace pelorin
