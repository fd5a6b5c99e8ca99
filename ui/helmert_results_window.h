// TfHelmRes, the results window of an estimation, of a geocentric model (Helmert, translation) or
// a plane model (affine, similarity, with its height part): the estimated parameters, each with its
// standard deviation and unit, sigma0 with the degrees of freedom and the largest correlation, the
// lines that go into a catalogue (the "Helmert=" line in its box; Copy lines), the residuals of every
// common point as north, east and up with the RMS rows and each point's w, the probable blunder,
// the point counts, switching a point off or on (a double click on its On/Off cell estimates again
// at once, with the same model) and the report file, which holds the same lines as the command
// line's report of the same points and model.
//
// The blunder test: a point whose w exceeds the critical value is flagged (its w marked "*", its row
// coloured, a ring round it in the plot); the largest flagged point in use is named, and a button
// switches it off and estimates again.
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

class QGridLayout;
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
  // The window of one kind of model: object name fHelmRes for the geocentric models (Helmert,
  // translation), fAffineRes for the plane models (affine, similarity). `model` is the model it
  // shows until a translator's estimation says another of its kind.
  TfHelmRes(IFileDialogs& fileDialogs, QWidget* parent = nullptr, TEstimationModel model = TEstimationModel::Helmert);
  ~TfHelmRes() override;

  // The model (with its height part and critical value) the window shows and estimates again with.
  TEstimationModel Model() const { return choice_.model; }
  const TEstimationChoice& Choice() const { return choice_; }

  // Shows the translator's results modally; the translator's pSynchro flags and parameters stay as
  // the user leaves them.
  void Execute(TPointTranslator& translator);
  // The translator whose results the window shows when it is next shown (not owned); Execute sets
  // it too. Tests set it and show the window without blocking. The model shown is that of the
  // translator's last fit (Fit), else its Estimation, when it is of the window's kind.
  void SetTranslator(TPointTranslator* translator) { gpTrans_ = translator; }

  // The counts the window shows and whether the set in the translator is a valid estimation (a
  // switch that made the estimation fail leaves it invalid).
  int OnCount() const { return onCount_; }
  int OffCount() const { return offCount_; }
  bool HelmertEnabled() const { return helmertEnabled_; }
  // The pixel width of the name column, measured for the longest name.
  int NameColumnWidth() const { return nameColumnWidth_; }
  // The lines Copy lines puts on the clipboard: the "Helmert=" line, or a plane model's catalogue keys.
  QStringList CatalogueLines() const { return catalogueLines_; }

  // Text of a grid cell in the store's numbering: row 0 the header, 1 … n the points, n + 2 … n + 4
  // RMS(On), RMS(Off), RMS(All); columns 0 … 4 name, north, east, up, On/Off, 5 the point's w ("*"
  // after it when flagged). The order the user sorted the view in does not matter.
  QString CellText(int row, int column) const;
  // Whether point row `row` (1 … n) is drawn in red (switched off), and whether it is coloured as
  // flagged by the blunder test.
  bool RowDrawnRed(int row) const;
  bool RowFlagged(int row) const;

 public slots:
  // Double click on a grid cell (an index of the view, sorted or not).
  void stgResidDblClick(const QModelIndex& viewIndex);
  void spbReportClick();
  void spbCopyLinesClick();
  // Switches the probable blunder off and estimates again.
  void spbBlunderOffClick();
  // Selects the grid row of point `point` (1 … n), whatever the order the grid is sorted in.
  void SelectPointRow(int point);

 protected:
  void showEvent(QShowEvent* event) override;
  // Space and Return on the grid's On/Off cell switch the point as a double click does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A point's blunder test as the grid shows it.
  struct TPointTest {
    QString text;      // w with two decimals, "*" after it when flagged; "-" untested
    double size = -1;  // sort key
    bool flagged = false;
  };

  void BuildWindow();
  void BuildParameters(QWidget* top);
  void FormShow();
  void TakeChoice();
  void SetNameColumnWidth();
  void FillParameters();
  void PlaceParameter(int slot, int row, int group);
  void ShowFit();
  void ShowCounts();
  void FillGrid();
  void DrawPlot();
  // Switches point `point` (1 … n) and estimates again; nothing when it would leave fewer points on
  // than the model takes.
  void SwitchPoint(int point);
  // The model's estimation of the points switched on; true when it gave a set.
  bool Estimate();
  const char* FailureText() const;
  void SetPointRow(int point, const THelmertRow& cells, bool used, const TPointTest& test);
  static void SetValueRow(QStandardItemModel& model, int row, const THelmertRow& cells);
  // The report file's starting place: beside the source point file when the points came from
  // files; else the program folder, or the user data folder when the program folder cannot be
  // written.
  QString ReportStartName() const;
  bool Plane() const { return plane_; }

  IFileDialogs& fileDialogs_;
  const bool plane_;
  TEstimationChoice choice_;
  TPointTranslator* gpTrans_ = nullptr;  // not owned
  int onCount_ = 0, offCount_ = 0;
  int nameColumnWidth_ = 0;
  bool helmertEnabled_ = false;
  QStringList catalogueLines_;

  // The controls are the window's own; tests find them by their object names (Label1,
  // labParameterName1 … 9, labParameter1 … 9, labParameterSigma1 … 9, labParameterUnit1 … 9 (the
  // fit's parameters in the report's order), labSigma0, labCorrelation, ediHelm, labUsed, labOn,
  // labOff, labBlunder, spbBlunderOff, stgResid, residualPlot, spbCopyLines, spbReport, spbExit).
  QLabel* label1_ = nullptr;
  QGridLayout* parameterGrid_ = nullptr;
  std::vector<QLabel*> parameterNames_, parameterValues_, parameterSigmas_, parameterUnits_;
  QLabel* labSigma0_ = nullptr;
  QLabel* labCorrelation_ = nullptr;
  QLineEdit* ediHelm_ = nullptr;
  QLabel* labUsed_ = nullptr;
  QLabel* labOn_ = nullptr;
  QLabel* labOff_ = nullptr;
  QLabel* labBlunder_ = nullptr;
  QPushButton* spbBlunderOff_ = nullptr;
  QTableView* stgResid_ = nullptr;
  TResidualPlotView* residPlot_ = nullptr;
  QPushButton* spbCopyLines_ = nullptr;
  QPushButton* spbReport_ = nullptr;
  QPushButton* spbExit_ = nullptr;

  QStandardItemModel* items_ = nullptr;
  TResidualSortModel* sorted_ = nullptr;
  THelmertTable table_;            // what the grid shows: residuals as north, east, up
  std::vector<TPointTest> tests_;  // the grid's w column, store order
  THelmertTable reportTable_;      // the Helmert report's geocentric residuals of the same estimation
};

}  // namespace pelorin
