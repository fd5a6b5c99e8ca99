// TfHelmRes, the results window of an estimation, Helmert or affine: the estimated parameters, each
// with the decimals the report writes and its unit, the lines that go into a catalogue (Helmert:
// the "Helmert=" line in its box; both: Copy lines), the residuals of every common point as north,
// east and up with the RMS rows, the point counts, switching a point off or on (a double click on
// its On/Off cell estimates again at once) and the report file.
//
// Beyond the classic grid: the residual rows can be sorted by any column (RMS rows stay below them),
// and a double click always switches the point it shows, whatever the order. Beside the grid, the
// residual plot shows the points on a plan with their residuals; a click on a point selects its row,
// and switching a point redraws the plot with the new estimation's residuals.
#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "services/estimation_report.h"
#include "services/residual_plot.h"

class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace pelorin {

class IFileDialogs;
class TPointTranslator;
class TResidualPlotView;
class TResidualSortModel;

class TfHelmRes : public QDialog {
  Q_OBJECT
 public:
  // The window of one model: object name fHelmRes for Helmert, fAffineRes for affine.
  TfHelmRes(IFileDialogs& fileDialogs, QWidget* parent = nullptr, TEstimationModel model = TEstimationModel::Helmert);
  ~TfHelmRes() override;

  TEstimationModel Model() const { return model_; }

  // Shows the translator's results modally; the translator's pSynchro flags and parameters stay as
  // the user leaves them.
  void Execute(TPointTranslator& translator);
  // The translator whose results the window shows when it is next shown (not owned); Execute sets
  // it too. Tests set it and show the window without blocking.
  void SetTranslator(TPointTranslator* translator) { gpTrans_ = translator; }

  // The counts the window shows and whether the set in the translator is a valid estimation (a
  // switch that made the estimation fail leaves it invalid).
  int OnCount() const { return onCount_; }
  int OffCount() const { return offCount_; }
  bool HelmertEnabled() const { return helmertEnabled_; }
  // The pixel width of the name column, measured for the longest name.
  int NameColumnWidth() const { return nameColumnWidth_; }
  // The lines Copy lines puts on the clipboard: the "Helmert=" line, or the affine keys.
  QStringList CatalogueLines() const { return catalogueLines_; }

  // Text of a grid cell in the store's numbering: row 0 the header, 1 … n the points, n + 2 … n + 4
  // RMS(On), RMS(Off), RMS(All); the order the user sorted the view in does not matter.
  QString CellText(int row, int column) const;
  // Whether point row `row` (1 … n) is drawn in red.
  bool RowDrawnRed(int row) const;

 public slots:
  // Double click on a grid cell (an index of the view, sorted or not).
  void stgResidDblClick(const QModelIndex& viewIndex);
  void spbReportClick();
  void spbCopyLinesClick();
  // Selects the grid row of point `point` (1 … n), whatever the order the grid is sorted in.
  void SelectPointRow(int point);

 protected:
  void showEvent(QShowEvent* event) override;
  // Space and Return on the grid's On/Off cell switch the point as a double click does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWindow();
  void BuildParameters(QWidget* top);
  void FormShow();
  void SetNameColumnWidth();
  void FillParameters();
  void ShowCounts();
  void FillGrid();
  void DrawPlot();
  // The model's estimation of the points switched on; true when it gave a set.
  bool Estimate();
  void SetPointRow(int point, const THelmertRow& cells, bool used);
  static void SetValueRow(QStandardItemModel& model, int row, const THelmertRow& cells);
  // The report file's starting place: beside the source point file when the points came from
  // files; else the program folder, or the user data folder when the program folder cannot be
  // written.
  QString ReportStartName() const;
  bool Affine() const { return model_ == TEstimationModel::Affine; }

  IFileDialogs& fileDialogs_;
  const TEstimationModel model_;
  TPointTranslator* gpTrans_ = nullptr;  // not owned
  int onCount_ = 0, offCount_ = 0;
  int nameColumnWidth_ = 0;
  bool helmertEnabled_ = false;
  QStringList catalogueLines_;

  // The controls are the window's own; tests find them by their object names (Label1,
  // labParameterName1 … 7, labParameter1 … 7, labParameterUnit1 … 7, ediHelm, labUsed, labOn,
  // labOff, stgResid, residualPlot, spbCopyLines, spbReport, spbExit).
  QLabel* label1_ = nullptr;
  std::vector<QLabel*> parameterNames_, parameterValues_, parameterUnits_;
  QLineEdit* ediHelm_ = nullptr;
  QLabel* labUsed_ = nullptr;
  QLabel* labOn_ = nullptr;
  QLabel* labOff_ = nullptr;
  QTableView* stgResid_ = nullptr;
  TResidualPlotView* residPlot_ = nullptr;
  QPushButton* spbCopyLines_ = nullptr;
  QPushButton* spbReport_ = nullptr;
  QPushButton* spbExit_ = nullptr;

  QStandardItemModel* items_ = nullptr;
  TResidualSortModel* sorted_ = nullptr;
  THelmertTable table_;        // what the grid shows: residuals as north, east, up
  THelmertTable reportTable_;  // the Helmert report's geocentric residuals of the same estimation
};

}  // namespace pelorin
