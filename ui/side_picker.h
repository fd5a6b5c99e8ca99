// The controls that choose one side's coordinate system: the datum list with its catalogue and EPSG
// buttons, the zone box and central meridian, the coordinate type, order and height type, and the
// angle, horizontal and vertical unit lists. The Source data and Result data tabs and the two sides
// of the Helmert tab all use it, so a rule of a side (which rows it takes, when the height type or
// the zone can be chosen, what the unit hint says) is written once.
//
// Two looks, each with the object names its tab always had: the conversion look (cbxSDatum,
// ediSZone, rgpSType, cbxSPlane, ...) puts the controls into a Datum group and a Formatting group
// with radio groups; the estimation look (cbxSEll, ediSEllZone, cbxSEllType, ...) puts them as
// captioned rows into the side's grid, without a height type (an estimation applies no geoid) and
// with two angle formats. The picker creates its controls in the order the keyboard walks them;
// the tab creates its own controls between its calls where they belong in that order.
//
// Each handler reads its control and passes the value to the translator's side through the setters
// the command line's options use (SetDatumNumber, SetCoordType, SetZone, ...).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "translation/point_translator.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace pelorin {

class TRadioGroup;

class TSidePicker : public QObject {
  Q_OBJECT
 public:
  enum class TLook { Conversion, Estimation };

  TSidePicker(TLook look, TSide side, TPointTranslator& translator, QObject* parent);

  // --- Building ----------------------------------------------------------------------------------
  // Conversion look: the Datum group (list, catalogue and EPSG buttons, zone row) and the
  // Formatting group (type, order, height type, units), created in this order.
  QGroupBox* BuildDatumGroup(QWidget* parent);
  QGroupBox* BuildFormatGroup(QWidget* parent);
  // Estimation look: rows 0 and 1 of the side's grid (the list with its buttons, the zone row),
  // then, from `row`, one captioned row per list; returns the row after the last.
  void BuildDatumRows(QWidget* group, QGridLayout* grid);
  int BuildListRows(QWidget* group, QGridLayout* grid, int row);

  // Why the conversion or estimation the side takes part in cannot use a plane correction without
  // an ellipsoid; empty when it can (or when the tab has nothing to check). A choice of datum or
  // type that makes this say something new is refused with its text and put back; a fault that was
  // there before the choice (from the settings) lets other choices through, and the run says why it
  // does not start.
  std::function<std::string()> planeOnlyFault;

  // --- Start-up, catalogue, settings -------------------------------------------------------------
  void TranslateLists();
  void SetDatumNames(const QStringList& names);
  // Selects the translator's row, or the row at `fallback` (a list position) when the stored row is
  // not in the list, and applies it.
  void SelectStoredDatum(int fallback);
  // The controls from the translator's side.
  void Restore();
  // The type, order, height type and unit controls from the translator's side (its row unchanged).
  void ShowStoredFormats();
  // The height group takes part only with a usable row that has a geoid, and not on a geocentric
  // side; elsewhere it stands on Ellipsoidal.
  void UpdateHeightControls();
  // The horizontal list's hint names the row's grid unit when it is not the metre; the vertical list
  // stands on the horizontal unit on a geocentric side.
  void UpdateUnitControls();

  // --- Zone --------------------------------------------------------------------------------------
  // "*" in the zone box (conversion look): each point brings its zone.
  bool ZoneFromPoint() const { return zoneFromPoint_; }
  void TakeZoneFromPoint(const QString& text);
  bool ZoneBoxEmpty() const;
  // A grid side works in the zone of its box; false (after a message) when the box holds no zone
  // of the datum. A row without an ellipsoid needs no zone.
  bool ApplyZoneBox();
  // No zone of the side's own: the points bring theirs (a zone the row fixes stays).
  void ClearZone();
  // The zone a grid destination put the point into when its box names none; cleared with the result.
  void ShowZoneUsed(int zone);
  void ClearZoneUsed();

  // --- What the controls show --------------------------------------------------------------------
  int TypePosition() const;
  int AnglePosition() const;
  int PlanePosition() const;
  int VerticalPosition() const;
  QComboBox* DatumList() const { return cbxDatum_; }
  QLabel* CentralMeridianLabel() const { return labCM_; }
  QLabel* ZoneUsedLabel() const { return labZoneUsed_; }
  // The central meridian caption as shown, without its "=".
  QString CentralMeridianCaption() const;

 signals:
  // A setting of the side changed: a result on screen no longer belongs to it.
  void SettingsChanged();
  void DatumChanged();
  // The type, angle format or a unit changed: the tab lays out its coordinate boxes again.
  void FormatChanged();
  // "*" typed into the source's zone box.
  void ZoneFromPointChosen(const QString& text);
  void CatalogueEditRequested();
  void RegistryRequested(TSide side);

 private:
  bool Conversion() const { return look_ == TLook::Conversion; }
  bool Source() const { return side_ == sideSource || side_ == sideHelmSource; }
  TGeoPointParams& Params() { return translator_.Side(side_); }
  const TGeoPointParams& Params() const { return translator_.Side(side_); }
  // A row with an ellipsoid: one without (a plane correction only) has no zones and no geoid.
  bool UsableRow() const;
  // The zone box takes part: a transverse Mercator row that fixes no zone of its own.
  bool ZoneChoosable() const;
  bool OrthometricPossible() const;
  void SetTypePosition(int position);
  int OrderPosition() const;
  void SetOrderPosition(int position);
  void Connect();
  void DatumActivated();
  void DatumChange();
  void ShowZone();
  void UpdateZoneBox();
  void ZoneChange();
  void TypeActivated();
  void TypeChange();
  void OrderChange();
  void HeightChange();
  void AngleChange();
  void UnitChange(QComboBox* list, bool horizontal);

  TLook look_;
  TSide side_;
  TPointTranslator& translator_;
  bool zoneFromPoint_ = false;

  QComboBox* cbxDatum_ = nullptr;
  QToolButton* spbShowDatum_ = nullptr;
  QToolButton* spbFromRegistry_ = nullptr;
  QLineEdit* ediZone_ = nullptr;
  QLabel* labCMCaption_ = nullptr;
  QLabel* labCM_ = nullptr;
  QLabel* labZoneUsed_ = nullptr;  // conversion look, destination only
  // The conversion look's radio groups, or the estimation look's lists.
  TRadioGroup* rgpType_ = nullptr;
  TRadioGroup* rgpOrder_ = nullptr;
  TRadioGroup* rgpHeight_ = nullptr;
  QComboBox* cbxType_ = nullptr;
  QComboBox* cbxOrder_ = nullptr;
  QComboBox* cbxAngle_ = nullptr;
  QComboBox* cbxPlane_ = nullptr;
  QComboBox* cbxVertical_ = nullptr;
};

}  // namespace pelorin
