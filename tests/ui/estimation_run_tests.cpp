// Execute on the Helmert tab through the real main window: the refusal messages in their
// order, the results window against the command line, the affine report.
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "geodesy/datum.h"
#include "tests/common/run_cli.h"
#include "tests/ui/estimation_tests.h"
#include "tests/ui/fixture.h"
#include "services/estimation_report.h"
#include "translation/point_translator.h"
#include "ui/helmert_results_window.h"
#include "ui/text_window.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

const std::string kDefineMode = "Define mode: Helmert coefficients | Affine transformation";

// setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user. It is
// emitted by hand here so that handlers connected to it run as well.
void ChooseListItem(QComboBox* list, int position) {
  list->setCurrentIndex(position);
  emit list->activated(position);
}

// Both estimation sides geocentric in metres, point files named, the Helmert tab active.
void PrepareGeocentricFiles(WindowFixture& f, const TCommonPoints& points) {
  // Expects a started fixture. It ticks no mode box, so a caller still chooses Helmert before
  // clicking Execute, and it may first clear or replace a file name to provoke a refusal.
  TfPelorin& w = *f.window;
  Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(TfPelorin::tabHelmert);
  // The letter completes the control names: "S" gives cbxSEllType for the source side and "D"
  // gives cbxDEllType for the destination.
  for (const QString side : {"S", "D"}) {
    ChooseListItem(Control<QComboBox>(w, "cbx" + side + "EllType"), 2);
    ChooseListItem(Control<QComboBox>(w, "cbx" + side + "EllPlane"), 0);
    ChooseListItem(Control<QComboBox>(w, "cbx" + side + "EllVertical"), 0);
  }
  f.WriteFile("s.txt", PointFileText(points.names, points.source));
  f.WriteFile("d.txt", PointFileText(points.names, points.dest));
  Control<QLineEdit>(w, "ediSEllFile")->setText(f.QPath("s.txt"));
  Control<QLineEdit>(w, "ediDEllFile")->setText(f.QPath("d.txt"));
}

std::vector<std::string> CliEstimate(WindowFixture& f, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--data-dir",    f.Path(""),    "estimate", "helmert",   f.Path("s.txt"),
                                   f.Path("d.txt"), "--from-type", "ecef",     "--to-type", "ecef"};
  args.insert(args.end(), extra.begin(), extra.end());
  const CliResult r = RunCli(args);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(r.out.substr(start, end - start));
  return lines;
}

// Returns the first line that starts with the prefix, or an empty string when there is none, which
// then fails the comparison with the window's text.
std::string Line(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const auto& l : lines)
    if (l.rfind(prefix, 0) == 0) return l;
  return {};
}

// Two RMS rows ("label<tab>a b c") of the same label whose three values have the same root sum
// of squares, within the rounding of 3-decimal cells.
bool SameLength(const QString& window, const std::string& cli) {
  const QStringList a = window.split('\t'), b = QString::fromStdString(cli).split('\t');
  if (a.size() != 2 || b.size() != 2 || a[0] != b[0]) return false;
  auto length = [](const QString& cells) {
    double sum = 0;
    int n = 0;
    for (const QString& cell : cells.split(' ', Qt::SkipEmptyParts)) sum += cell.toDouble() * cell.toDouble(), ++n;
    return n == 3 ? std::sqrt(sum) : -1.0;
  };
  const double la = length(a[1]), lb = length(b[1]);
  return la > 0.01 && std::fabs(la - lb) < 0.0015;
}

// Both estimation sides set through their lists: type (0 geographic, 1 grid, 2 geocentric), plane
// unit and height unit (0 metres, 1 feet).
void SetSides(TfPelorin& w, int type, int plane, int heights) {
  for (const QString side : {"S", "D"}) {
    ChooseListItem(Control<QComboBox>(w, "cbx" + side + "EllType"), type);
    ChooseListItem(Control<QComboBox>(w, "cbx" + side + "EllPlane"), plane);
    ChooseListItem(Control<QComboBox>(w, "cbx" + side + "EllVertical"), heights);
  }
}

TSideCodes Codes(const TfPelorin& w, TSide side) { return w.gpTrans->Side(side).Codes(); }

bool SameCodes(const TSideCodes& a, const TSideCodes& b) {
  return a.type == b.type && a.order == b.order && a.angle == b.angle && a.xyUnits == b.xyUnits &&
         a.zUnits == b.zUnits && a.height == b.height;
}

}  // namespace

class EstimationRunTest : public QObject {
  Q_OBJECT
 private slots:
  void neitherModeAsksForOne() {
    WindowFixture f;
    f.Start();
    Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabHelmert);
    Control<QPushButton>(*f.window, "spbExec")->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{kDefineMode});
  }

  // The refusals, each stopping the run before an estimation.
  void refusalsInTheirOrder() {
    struct Case {
      const char* what;
      int points;
      bool nameSource, nameDest;
      std::string expected;
    };
    // Each case departs from a good setup in a single respect, so exactly one message is expected.
    const Case cases[] = {
        {"no source name", 6, false, true, "Define source file name"},
        {"no destination name", 6, true, false, "Define destination file name"},
        {"three points", 3, true, true, "Points count < 4"},
    };
    for (const Case& c : cases) {
      // A fresh fixture for each case keeps the messages of one refusal out of the next
      // comparison.
      WindowFixture f;
      f.Start();
      PrepareGeocentricFiles(f, MakeCommonPoints(c.points, 0));
      if (!c.nameSource) f.Find<QLineEdit>("ediSEllFile")->clear();
      if (!c.nameDest) f.Find<QLineEdit>("ediDEllFile")->clear();
      f.Find<QCheckBox>("chbHelmert")->setChecked(true);
      Control<QPushButton>(*f.window, "spbExec")->click();
      // The comparison carries the case's description, since a plain failure inside the loop would
      // not tell which case it was.
      QVERIFY2(f.messages.shown == std::vector<std::string>{c.expected}, c.what);
      QVERIFY2(!HelmertTab(*f.window).HelmertEnabled(), c.what);
    }
  }

  void missingFileIsNamed() {
    WindowFixture f;
    f.Start();
    PrepareGeocentricFiles(f, MakeCommonPoints(6, 0));
    // Replaces the good name that the preparation set. The source file stays valid, so the message
    // can concern only the destination.
    f.Find<QLineEdit>("ediDEllFile")->setText(f.QPath("absent.txt"));
    f.Find<QCheckBox>("chbHelmert")->setChecked(true);
    Control<QPushButton>(*f.window, "spbExec")->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{"File " + f.Path("absent.txt") + " not found"});
  }

  // Rejected records ask with the counts; No stops the run.
  void errorCountsAreConfirmed() {
    WindowFixture f;
    f.Start();
    const TCommonPoints points = MakeCommonPoints(6, 0);
    PrepareGeocentricFiles(f, points);
    // The extra line is the one rejected record. The comment line at the head of the file counts
    // neither as a point nor as an error, which leaves 6 points and 1 error.
    f.WriteFile("s.txt", PointFileText(points.names, points.source) + "broken record\n");
    f.Find<QCheckBox>("chbHelmert")->setChecked(true);
    f.messages.answers = {false};
    Control<QPushButton>(*f.window, "spbExec")->click();
    QCOMPARE(f.messages.asked,
             std::vector<std::string>{"File " + f.Path("s.txt") + ". Points count: 6 Errors count: 1. Continue?"});
    // After No the run ends without a further message, so a refusal by the user is not reported as
    // a failure.
    QVERIFY(f.messages.shown.empty());
    QVERIFY(!HelmertTab(*f.window).HelmertEnabled());
  }

  void bufferedPointsWithoutZoneEstimateNothing() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(TfPelorin::tabHelmert);
    // A Gauss-Krüger datum that has no current zone yet.
    w.gpTrans->Side(sideHelmSource).Zone = 0;
    w.gpTrans->Side(sideHelmSource).SetDatumNumber(0);
    ChooseListItem(Control<QComboBox>(w, "cbxSEll"), 0);
    ChooseListItem(Control<QComboBox>(w, "cbxSEllType"), 1);
    QCOMPARE(w.gpTrans->Side(sideHelmSource).CurrentZone(), 0);
    HelmertTab(w).SetBufferPoints(
        {"A 5540000 500000 100 5540000 500000 100", "B 5541000 501000 100 5541000 501000 100"});
    Control<QCheckBox>(w, "chbHelmert")->setChecked(true);
    f.messages.answers = {false};
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(f.messages.shown,
             std::vector<std::string>{"Points from buffer. Points without a zone (none in the easting's millions, none "
                                      "given for the side), refused: 2"});
    QCOMPARE(f.messages.asked.size(), size_t{1});
    QVERIFY(!HelmertTab(w).HelmertEnabled());
  }

  // UTM points of zone 37 (no zone in their eastings) with the zone boxes empty: every point is
  // refused and counted, none is read in a zone nobody gave; with 37 in the boxes they fit one
  // another exactly.
  void gridPointsWithoutAZoneAreRefusedUntilTheZoneIsGiven() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(TfPelorin::tabHelmert);
    // cs2cs +proj=longlat +datum=WGS84 +to +proj=utm +zone=37 +datum=WGS84 of 50.1N 38.5E, 50.3N 39.2E,
    // 49.8N 39.8E, 49.6N 38.9E, 50.6N 39.5E (northing, easting, height).
    const std::string points = "P1 5549868.9574 464240.9241 100\nP2 5572006.0687 514244.0197 100\n"
                               "P3 5516701.1682 557570.8435 100\nP4 5494163.2185 492774.0083 100\n"
                               "P5 5605464.2201 535385.5152 100\n";
    f.WriteFile("s.txt", points);
    f.WriteFile("d.txt", points);
    for (const QString side : {"S", "D"}) {
      ChooseListItem(Control<QComboBox>(w, "cbx" + side + "Ell"), 1);  // UTM (WGS 84)
      ChooseListItem(Control<QComboBox>(w, "cbx" + side + "EllType"), 1);
      TypeInto(Control<QLineEdit>(w, "edi" + side + "EllZone"), "");
    }
    Control<QLineEdit>(w, "ediSEllFile")->setText(f.QPath("s.txt"));
    Control<QLineEdit>(w, "ediDEllFile")->setText(f.QPath("d.txt"));
    f.Find<QCheckBox>("chbHelmert")->setChecked(true);
    f.messages.answers = {false};
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{"File " + f.Path("s.txt") +
                                                        ". Points without a zone (none in the easting's "
                                                        "millions, none given for the side), refused: 5"});
    QCOMPARE(f.messages.asked,
             std::vector<std::string>{"File " + f.Path("s.txt") + ". Points count: 0 Errors count: 5. Continue?"});
    QVERIFY(!HelmertTab(w).HelmertEnabled());

    f.messages.shown.clear();
    f.messages.asked.clear();
    for (const QString side : {"S", "D"}) TypeInto(Control<QLineEdit>(w, "edi" + side + "EllZone"), "37");
    ModalProbe probe([](QWidget*) {});
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(f.messages.shown.empty());
    QVERIFY(f.messages.asked.empty());
    QVERIFY(HelmertTab(w).HelmertEnabled());
    QCOMPARE(w.gpTrans->PointsCount, 5);
    QVERIFY(std::fabs(static_cast<double>(w.gpTrans->sHelmert.DX)) < 1e-4);
  }

  // Four copies of one point: no set can be told from them.
  void degenerateSetIsRefused() {
    WindowFixture f;
    f.Start();
    TCommonPoints points = MakeCommonPoints(4, 0);
    for (size_t i = 1; i < 4; ++i) {
      points.source[i] = points.source[0];
      points.dest[i] = points.dest[0];
    }
    PrepareGeocentricFiles(f, points);
    f.Find<QCheckBox>("chbHelmert")->setChecked(true);
    ModalProbe probe([](QWidget*) {});
    Control<QPushButton>(*f.window, "spbExec")->click();
    QCOMPARE(f.messages.shown,
             std::vector<std::string>{"Helmert coefficients not defined: the common points do not determine the "
                                      "seven parameters (points that coincide or lie on one line)"});
    QVERIFY(!HelmertTab(*f.window).HelmertEnabled());
    QVERIFY2(!probe.seen, "no results window for a refused set");
  }

  // The window's "Helmert=" line and RMS rows are the command line's, before and after a point is
  // switched off by a double click on its On/Off cell.
  void resultsWindowMatchesTheCommandLine() {
    WindowFixture f;
    f.Start();
    f.window->CreateHelmertResultsWindow();
    PrepareGeocentricFiles(f, MakeCommonPoints(7, 3));
    f.Find<QCheckBox>("chbHelmert")->setChecked(true);
    QString before, after, rmsOnBefore, rmsOn, rmsOff;
    bool red = false;
    ModalProbe probe([&](QWidget* modal) {
      auto* results = qobject_cast<TfHelmRes*>(modal);
      if (!results) return;
      before = HelmertLineBox(*results)->text();
      f.dialogs.saveAnswers << f.QPath("window-report.txt");
      ReportButton(*results)->click();
      rmsOnBefore = results->CellText(9, 0) + "\t" + results->CellText(9, 1) + " " + results->CellText(9, 2) + " " +
                    results->CellText(9, 3);
      QTableView* grid = ResidualGrid(*results);
      const QModelIndex cell = grid->model()->index(2, 4);  // point 3, unsorted
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
      after = HelmertLineBox(*results)->text();
      red = results->RowDrawnRed(3);
      rmsOn = results->CellText(9, 0) + "\t" + results->CellText(9, 1) + " " + results->CellText(9, 2) + " " +
              results->CellText(9, 3);
      rmsOff = results->CellText(10, 0) + "\t" + results->CellText(10, 1) + " " + results->CellText(10, 2) + " " +
               results->CellText(10, 3);
    });
    Control<QPushButton>(*f.window, "spbExec")->click();
    QVERIFY(probe.seen);
    QVERIFY(f.messages.shown.empty());
    const auto cli = CliEstimate(f, {});
    const auto cliOff = CliEstimate(f, {"--off", "P3"});
    CliEstimate(f, {"--report", f.Path("cli-report.txt")});
    QVERIFY(!f.ReadFile("window-report.txt").empty());
    // The window's report is the command line's, byte for byte, the fit's precision and the
    // blunder test included.
    const std::string windowReport = f.ReadFile("window-report.txt"), cliReport = f.ReadFile("cli-report.txt");
    QCOMPARE(windowReport, cliReport);
    QVERIFY(windowReport.find("\r\nPoints used: ") != std::string::npos);
    QVERIFY(windowReport.find("\r\nProbable blunder: P3 (w = ") != std::string::npos);
    QCOMPARE(before.toStdString(), Line(cli, "Helmert="));
    QCOMPARE(after.toStdString(), Line(cliOff, "Helmert="));
    // The window's RMS rows are north, east and up, the command line's geocentric X, Y and Z: a
    // rotation keeps the sum of the squares of the three (to the rounding of the printed cells).
    QVERIFY2(SameLength(rmsOnBefore, Line(cli, "RMS(On)")), qPrintable(rmsOnBefore));
    QVERIFY2(SameLength(rmsOn, Line(cliOff, "RMS(On)")), qPrintable(rmsOn));
    QVERIFY2(SameLength(rmsOff, Line(cliOff, "RMS(Off)")), qPrintable(rmsOff));
    QVERIFY(before != after);
    QVERIFY(red);
    QVERIFY(HelmertTab(*f.window).HelmertEnabled());
    QVERIFY2(!f.window->gpTrans->pSynchro[3], "the switch stays as the user left it");
  }

  // A switch that failed in the results window leaves no set to show: the show button refuses
  // afterwards instead of presenting what the failed iteration left.
  void failedSwitchDisablesTheShowButton() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    w.CreateHelmertResultsWindow();
    TPointTranslator& t = *w.gpTrans;
    const TCommonPoints points = MakeCommonPoints(6, 0);
    t.PointsCount = 6;
    for (int i = 1; i <= 6; ++i) {
      t.pNames[i] = points.names[static_cast<size_t>(i - 1)];
      t.sPoints[i] = points.source[static_cast<size_t>(i - 1)];
      t.dPoints[i] = points.dest[static_cast<size_t>(i - 1)];
      t.pSynchro[i] = i != 6;
    }
    t.dPoints[6] = {1e18L, 1e18L, 1e18L};  // no set reaches this point
    QCOMPARE(t.DefineHelmertCoeffs(), 0);
    HelmertTab(w).MarkHelmertDefined(true);  // as a successful run leaves it
    Control<QToolButton>(w, "spbShowHCoeffs")->setEnabled(true);
    ModalProbe probe([](QWidget* modal) {
      auto* results = qobject_cast<TfHelmRes*>(modal);
      if (!results) return;
      QTableView* grid = ResidualGrid(*results);
      const QPoint at = grid->visualRect(grid->model()->index(5, 4)).center();
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    });
    Control<QToolButton>(w, "spbShowHCoeffs")->click();
    QVERIFY(probe.seen);
    QCOMPARE(f.messages.shown, std::vector<std::string>{"Cannot define Helmert coefficients"});
    QVERIFY(!HelmertTab(w).HelmertEnabled());
    QVERIFY(!Control<QToolButton>(w, "spbShowHCoeffs")->isEnabled());
  }

  // An affine run reads the sides as they are set and changes none of them: sides that do not say
  // grid, north-east, metres are named and the run stops; set so, the results window shows the fit.
  void affineRunKeepsTheSidesAndNamesWhatDoesNotFit() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(TfPelorin::tabHelmert);
    SetSides(w, 0, 0, 1);  // geographic, heights in feet
    f.WriteFile("s.txt", "A 1000 2000 10\nB 1500 2100 11\nC 1200 2600 12\nD 1300 2300 12\n");
    f.WriteFile("d.txt", "A 1010 2005 10.5\nB 1510 2105 11.5\nC 1210 2605 12.5\nD 1310 2305 12.5\n");
    Control<QLineEdit>(w, "ediSEllFile")->setText(f.QPath("s.txt"));
    Control<QLineEdit>(w, "ediDEllFile")->setText(f.QPath("d.txt"));
    Control<QCheckBox>(w, "chbAffine")->setChecked(true);
    const TSideCodes source = Codes(w, sideHelmSource), dest = Codes(w, sideHelmDest);
    {
      ModalProbe probe([](QWidget*) {});
      Control<QPushButton>(w, "spbExec")->click();
      QVERIFY2(!probe.seen, "no results for sides that do not fit");
    }
    QCOMPARE(f.messages.shown,
             std::vector<std::string>{
                 "The affine transformation reads plane coordinates: grid, north-east, metres, heights in metres. The "
                 "source side is set to: geographic, heights in feet. The destination side is set to: geographic, "
                 "heights in feet. Set the sides so, or choose Helmert coefficients."});
    QVERIFY(!HelmertTab(w).AffineEnabled());
    QVERIFY(SameCodes(Codes(w, sideHelmSource), source));
    QVERIFY(SameCodes(Codes(w, sideHelmDest), dest));
    for (const QString side : {"S", "D"}) {
      QCOMPARE(Control<QComboBox>(w, "cbx" + side + "EllType")->currentIndex(), 0);
      QCOMPARE(Control<QComboBox>(w, "cbx" + side + "EllVertical")->currentIndex(), 1);
    }

    // Grid, north-east, metres: the fit, in its own results window; the sides stay so, and so
    // they are saved.
    f.messages.shown.clear();
    SetSides(w, 1, 0, 0);
    const TSideCodes grid = Codes(w, sideHelmSource);
    QStringList parameters, lines;
    QString title;
    ModalProbe probe([&](QWidget* modal) {
      auto* results = qobject_cast<TfHelmRes*>(modal);
      if (!results) return;
      title = results->objectName();
      for (int k = 1; k <= 7; ++k)
        parameters << Control<QLabel>(*results, QString("labParameterName%1").arg(k))->text() + " " +
                          Control<QLabel>(*results, QString("labParameter%1").arg(k))->text() + " " +
                          Control<QLabel>(*results, QString("labParameterUnit%1").arg(k))->text();
      lines = results->CatalogueLines();
      QVERIFY(!HelmertLineBox(*results)->isVisible());
    });
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(probe.seen);
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(title, QString("fAffineRes"));
    QVERIFY(HelmertTab(w).AffineEnabled());
    QVERIFY(Control<QToolButton>(w, "spbShowACoeffs")->isEnabled());
    // The fit's parameters in the report's order and units: shifts in metres, rotations in
    // arc-seconds, scales in ppm, the height shift last.
    QCOMPARE(parameters.mid(0, 2), (QStringList{"DN = 10.0000 m", "DE = 5.0000 m"}));
    QCOMPARE(parameters[6], QString("DH = 0.5000 m"));
    QVERIFY2(QRegularExpression("^RotationX = -?0\\.0000 arcsec$").match(parameters[2]).hasMatch(),
             qPrintable(parameters[2]));
    QVERIFY2(QRegularExpression("^ScaleY = -?0\\.0000 ppm$").match(parameters[5]).hasMatch(),
             qPrintable(parameters[5]));
    // Copy lines takes the catalogue keys of the report's closing lines, in full precision.
    QStringList reported;
    for (const std::string& line : PlaneCatalogueKeyLines(*w.gpTrans, w.gpTrans->Fit.choice))
      reported << QString::fromStdString(line);
    QCOMPARE(lines, reported);
    QCOMPARE(lines.mid(0, 3), (QStringList{"AffTransN=10.000000", "AffTransE=5.000000", "AffTransH=0.500000"}));
    QVERIFY(SameCodes(Codes(w, sideHelmSource), grid));
    f.Restart();
    QVERIFY(SameCodes(Codes(*f.window, sideHelmSource), grid));
    QVERIFY2(!HelmertTab(*f.window).HelmertEnabled(), "the new point store has no Helmert results");
  }

  // A Helmert run after an affine run reads the geocentric files the sides say: the affine run that
  // stopped for those sides left them as they were.
  void helmertAfterAnAffineRunReadsTheSidesAsSet() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    PrepareGeocentricFiles(f, MakeCommonPoints(7, 0));
    Control<QCheckBox>(w, "chbAffine")->setChecked(true);
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(f.messages.shown.size(), size_t{1});
    QVERIFY2(f.messages.shown[0].find("The source side is set to: geocentric") != std::string::npos,
             f.messages.shown[0].c_str());
    f.messages.shown.clear();
    Control<QCheckBox>(w, "chbAffine")->setChecked(false);
    Control<QCheckBox>(w, "chbHelmert")->setChecked(true);
    ModalProbe probe([](QWidget*) {});
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(probe.seen);
    QVERIFY(f.messages.shown.empty());
    QVERIFY(HelmertTab(w).HelmertEnabled());
    QCOMPARE(w.gpTrans->Side(sideHelmSource).cType, uint8_t{ctGeocentric});
  }

  // Files that hold latitude and longitude on a side that reads geocentric X, Y, Z: the message
  // names the side and how it reads, instead of a failed estimation.
  void helmertOnPointsTheSidesMisreadNamesTheSide() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    PrepareGeocentricFiles(f, MakeCommonPoints(6, 0));
    f.WriteFile("d.txt", "P1 50.1 30.2 100\nP2 50.3 30.9 110\nP3 49.8 31.4 120\nP4 49.6 30.6 130\n"
                         "P5 50.6 31.1 140\nP6 50.0 30.0 150\n");
    f.Find<QCheckBox>("chbHelmert")->setChecked(true);
    ModalProbe probe([](QWidget*) {});
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(!probe.seen);
    QCOMPARE(f.messages.shown.size(), size_t{1});
    const std::string& said = f.messages.shown[0];
    QVERIFY2(said.rfind("Point P1 of the destination side lies 63", 0) == 0, said.c_str());
    QVERIFY2(said.find("km from the surface of the ellipsoid") != std::string::npos, said.c_str());
    QVERIFY2(said.find("reads its points as geocentric X Y Z, metres.") != std::string::npos, said.c_str());
    QVERIFY(!HelmertTab(w).HelmertEnabled());
  }
};

int pelorin::test::RunEstimationRunTests(int argc, char** argv) {
  EstimationRunTest t;
  return QTest::qExec(&t, argc, argv);
}

#include "estimation_run_tests.moc"
