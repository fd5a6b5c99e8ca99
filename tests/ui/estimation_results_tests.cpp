// The Helmert results window on a translator whose results the test sets or estimates: the grid
// and its RMS rows, switching points, sorting, the report file, the "Helmert=" line on the clipboard.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "support/languages.h"
#include "support/message_sink.h"
#include "services/estimation_report.h"
#include "support/paths.h"
#include "tests/ui/estimation_tests.h"
#include "tests/ui/fixture.h"
#include "translation/point_translator.h"
#include "ui/helmert_results_window.h"
#include "ui/seams.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Takes the place of the file dialog: it notes where a save would start and with which filter,
// then returns the answer set by the test. Until a test sets one, the answer is a null string, so
// the requests can be checked without a report being written to a chosen path.
class RecordingSaveDialog : public IFileDialogs {
 public:
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString& start, const QString& filter,
                       const QString& suffix) override {
    starts << start;
    // Filter and suffix are joined by a space into one entry, which is why the expected text ends
    // in "*.* txt".
    filters << filter + " " + suffix;
    return answer;
  }
  QString answer;
  QStringList starts, filters;
};

// Five points with geocentric residuals set by hand (no estimation): the figures below were worked
// out independently of the window's formatting. The points stand on the equator (WGS 84, the source
// side has no datum) at longitude 0, where north is Z, east Y and up X, or at longitude 90, where
// north is Z, east -X and up Y.
void FillByHand(TPointTranslator& t) {
  const char* names[] = {"A", "B10", "B2", "C", "D"};
  const T3D residuals[] = {
      {0.03L, -0.01L, 0.0014L}, {-0.03L, 0.02L, -0.0026L}, {0.03L, 0, 0.1L}, {-0.03L, 0.004L, -0.05L}, {0, -0.012L, 0}};
  const bool east[] = {false, true, false, true, false};  // at longitude 90
  t.PointsCount = 5;
  for (int i = 1; i <= 5; ++i) {
    t.pNames[i] = names[i - 1];
    t.hrPoints[i] = residuals[i - 1];
    t.pSynchro[i] = true;
    t.sPoints[i] = east[i - 1] ? T3D{0, 6378137.0L + i, 0} : T3D{6378137.0L + i, 0, 0};
  }
  for (TSide side : {sideHelmSource, sideHelmDest}) t.Side(side).SetCodes({.type = ctGeocentric, .xyUnits = luMetre});
  t.sHelmert = {1.5L, -2, 0.25L, 1e-6L, 0, -1e-6L, 1e-6L};
}

// Loads the coordinates but computes nothing. The caller runs DefineHelmertCoeffs() before showing
// the window, since coefficients and residuals come from there.
void FillEstimated(TPointTranslator& t, int count, int blunder) {
  const TCommonPoints points = MakeCommonPoints(count, blunder);
  t.PointsCount = count;
  for (int i = 1; i <= count; ++i) {
    t.pNames[i] = points.names[i - 1];
    t.sPoints[i] = points.source[i - 1];
    t.dPoints[i] = points.dest[i - 1];
    t.pSynchro[i] = true;
  }
}

std::string ReadBytes(const QString& path) {
  // Binary mode keeps the CR LF line ends as written, so the report can be compared byte for byte.
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// viewRow counts the rows as displayed, from 0 and without the header. CellText() counts the
// header as row 0, so in an unsorted grid view row 1 is CellText row 2.
void DoubleClick(QTableView* grid, int viewRow, int column) {
  const QModelIndex cell = grid->model()->index(viewRow, column);
  const QPoint at = grid->visualRect(cell).center();
  // An item view takes a double click for the cell it saw pressed first.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

QPushButton* spbCopy(const QWidget& w) { return Control<QPushButton>(w, "spbCopyLines"); }

QString RowText(const TfHelmRes& w, int row) {
  QString text;
  for (int column = 0; column < 5; ++column) text += w.CellText(row, column);
  return text;
}

struct Harness {
  Harness() {
    SetupFolders(folder.path().toStdString(), [this] { return folder.path().toStdString(); });
  }
  void Show(TPointTranslator& t) {
    window.SetTranslator(&t);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }
  QTemporaryDir folder;
  RecordingMessageSink messages;
  ScopedMessageSink scope{&messages};
  RecordingSaveDialog dialogs;
  TfHelmRes window{dialogs};
};

}  // namespace

class ResultsWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { ResetLanguageState(); }

  // The report is offered in the program folder, or in the user's data folder when the program
  // folder takes no files (an installed program).
  void reportStartsInAFolderThatTakesFiles() {
    Harness h;
    TPointTranslator t;
    FillByHand(t);
    h.Show(t);
    QTemporaryDir userData;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", userData.path().toUtf8());
    SetupFolders(h.folder.path().toStdString(), nullptr, [](const std::string&) { return false; });
    QTest::mouseClick(ReportButton(h.window), Qt::LeftButton);
    SetupFolders(h.folder.path().toStdString(), nullptr);
    QTest::mouseClick(ReportButton(h.window), Qt::LeftButton);
    qputenv("XDG_DATA_HOME", before);
    QCOMPARE(h.dialogs.starts, (QStringList{userData.path() + "/Morvane/Pelorin/HelmertReport.txt",
                                            h.folder.filePath("HelmertReport.txt")}));
  }

  // With points read from files the report is offered beside the source point file; pasted points
  // keep the program folder.
  void reportStartsBesideThePointFiles() {
    Harness h;
    TPointTranslator t;
    FillByHand(t);
    QDir(h.folder.path()).mkpath("survey");
    t.hpsFileName = h.folder.filePath("survey/s.txt").toStdString();
    t.hpdFileName = h.folder.filePath("elsewhere/d.txt").toStdString();
    h.Show(t);
    QTest::mouseClick(ReportButton(h.window), Qt::LeftButton);
    const std::vector<std::string> pasted{"A 1 2 3 4 5 6"};
    t.strList = &pasted;
    QTest::mouseClick(ReportButton(h.window), Qt::LeftButton);
    QCOMPARE(h.dialogs.starts,
             (QStringList{h.folder.filePath("survey/HelmertReport.txt"), h.folder.filePath("HelmertReport.txt")}));
  }

  void gridAndReportBytes() {
    Harness h;
    TPointTranslator t;
    FillByHand(t);
    h.Show(t);
    TfHelmRes& w = h.window;
    QCOMPARE(HelmertLineBox(w)->text(),
             QString("Helmert=1.5000 -2.0000 0.2500 0.2062648 0.0000000 -0.2062648 1.0000000"));
    QCOMPARE(Control<QLabel>(w, "labUsed")->text(), QString("5"));
    QCOMPARE(Control<QLabel>(w, "labOff")->text(), QString("0"));
    // The parameters with the report's decimals and their units.
    const QStringList parameters{"DX = 1.5000 m",         "DY = -2.0000 m",        "DZ = 0.2500 m",
                                 "RX = 0.2062648 arcsec", "RY = 0.0000000 arcsec", "RZ = -0.2062648 arcsec",
                                 "Scale = 1.0000000 ppm"};
    for (int k = 1; k <= 7; ++k)
      QCOMPARE(Control<QLabel>(w, QString("labParameterName%1").arg(k))->text() + " " +
                   Control<QLabel>(w, QString("labParameter%1").arg(k))->text() + " " +
                   Control<QLabel>(w, QString("labParameterUnit%1").arg(k))->text(),
               parameters[k - 1]);
    // The residuals in each point's horizon: north, east, up.
    QCOMPARE(RowText(w, 0), QString("Point  North, m   East, m     Up, m  On/Off"));
    QCOMPARE(RowText(w, 1), QString("A     0.001    -0.010     0.030   On   "));
    QCOMPARE(RowText(w, 2), QString("B10    -0.003     0.030     0.020   On   "));
    QCOMPARE(RowText(w, 3), QString("B2     0.100     0.000     0.030   On   "));
    QCOMPARE(RowText(w, 4), QString("C    -0.050     0.030     0.004   On   "));
    QCOMPARE(RowText(w, 5), QString("D     0.000    -0.012     0.000   On   "));
    QCOMPARE(RowText(w, 6), QString());
    QCOMPARE(RowText(w, 7), QString("RMS(On)     0.050     0.020     0.021"));
    QCOMPARE(RowText(w, 8), QString("RMS(Off)"));  // no point excluded: no values
    QCOMPARE(RowText(w, 9), QString("RMS(All)     0.050     0.020     0.021"));

    h.dialogs.answer = h.folder.filePath("chosen.txt");
    QTest::mouseClick(ReportButton(w), Qt::LeftButton);
    QCOMPARE(h.dialogs.starts, QStringList{h.folder.filePath("HelmertReport.txt")});
    QCOMPARE(h.dialogs.filters, QStringList{"Text files|*.txt|All files|*.* txt"});
    const std::string rule(48, '=');
    const std::string expected = "Helmert coefficients\r\n" + rule + "\r\n" +
                                 "Helmert=1.5000 -2.0000 0.2500 0.2062648 0.0000000 -0.2062648 1.0000000\r\n" + rule +
                                 "\r\n" +
                                 "Point\t    DX, m    DY, m    DZ, m  On/Off\r\n"
                                 "\r\n"
                                 "A     0.030    -0.010     0.001   On   \r\n"
                                 "B10    -0.030     0.020    -0.003   On   \r\n"
                                 "B2     0.030     0.000     0.100   On   \r\n"
                                 "C    -0.030     0.004    -0.050   On   \r\n"
                                 "D     0.000    -0.012     0.000   On   \r\n" +
                                 rule + "\r\n" +
                                 "RMS(On)\t     0.027     0.011     0.050\r\n"
                                 "\r\n"
                                 "RMS(All)\t     0.027     0.011     0.050\r\n"
                                 // The report keeps its geocentric residuals; its last lines say what it is.
                                 "\r\n"
                                 "Model: 7-parameter Helmert (coordinate frame) on geocentric points\r\n"
                                 "Source datum: no datum (geocentric X Y Z, metres)\r\n"
                                 "Destination datum: no datum (geocentric X Y Z, metres)\r\n"
                                 "Source points: \r\n"
                                 "Destination points: \r\n"
                                 "Date: " +
                                 ReportDate() + "\r\n";
    QCOMPARE(ReadBytes(h.dialogs.answer), expected);
    QVERIFY(h.messages.shown.empty());
  }

  void failedReportWriteIsReported() {
    Harness h;
    TPointTranslator t;
    FillByHand(t);
    h.Show(t);
    h.dialogs.answer = h.folder.filePath("missing-folder/report.txt");
    QTest::mouseClick(ReportButton(h.window), Qt::LeftButton);
    QCOMPARE(h.messages.shown,
             std::vector<std::string>{"The file could not be written: " + h.dialogs.answer.toStdString() +
                                      ": No such file or directory"});
  }

  // Double clicks act only on a point's On/Off cell; excluding stops at four used points.
  void switchingPointsAndTheFourPointFloor() {
    Harness h;
    TPointTranslator t;
    FillEstimated(t, 6, 2);
    QCOMPARE(t.DefineHelmertCoeffs(), 0);
    h.Show(t);
    TfHelmRes& w = h.window;
    const QString first = HelmertLineBox(w)->text();
    for (auto [row, column] : {std::pair{1, 0}, {1, 3}, {6, 1}, {8, 4}, {10, 4}})
      DoubleClick(ResidualGrid(w), row, column);
    QCOMPARE(HelmertLineBox(w)->text(), first);
    QCOMPARE(w.OffCount(), 0);

    DoubleClick(ResidualGrid(w), 1, 4);  // P2, the blunder
    QVERIFY(!t.pSynchro[2]);
    QVERIFY(w.RowDrawnRed(2));
    QVERIFY(!w.RowDrawnRed(1));
    QCOMPARE(w.CellText(2, 4), QString("   Off  "));
    QCOMPARE(Control<QLabel>(w, "labOff")->text(), QString("1"));
    QVERIFY(HelmertLineBox(w)->text() != first);
    // The excluded point shows its residual against the fit of the points that are on, and
    // RMS(Off) is that residual's size.
    QVERIFY(w.CellText(9, 1).trimmed().toDouble() > 0.3);
    QCOMPARE(w.CellText(9, 1).trimmed().toDouble(), std::abs(w.CellText(2, 1).trimmed().toDouble()));
    QVERIFY(w.CellText(8, 1).trimmed().toDouble() < 0.05);

    DoubleClick(ResidualGrid(w), 0, 4);  // P1: five to four
    QCOMPARE(w.OnCount(), 4);
    const QString atFloor = HelmertLineBox(w)->text();
    DoubleClick(ResidualGrid(w), 2, 4);  // P3 would leave three
    QVERIFY(t.pSynchro[3]);
    QCOMPARE(w.OnCount(), 4);
    QCOMPARE(HelmertLineBox(w)->text(), atFloor);
    DoubleClick(ResidualGrid(w), 1, 4);  // an excluded point can always come back
    QVERIFY(t.pSynchro[2]);
    QCOMPARE(w.OnCount(), 5);
    QVERIFY(h.messages.shown.empty());
  }

  // Sorting by a residual column puts the worst point first; the double click still switches the
  // point it shows, and the RMS rows stay at the bottom in their order.
  void sortedGridSwitchesThePointItShows() {
    Harness h;
    TPointTranslator t;
    FillEstimated(t, 7, 5);
    QCOMPARE(t.DefineHelmertCoeffs(), 0);
    h.Show(t);
    TfHelmRes& w = h.window;
    QHeaderView* header = ResidualGrid(w)->horizontalHeader();
    const QPoint dxHeader(header->sectionViewportPosition(1) + 20, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, dxHeader);
    if (header->sortIndicatorOrder() == Qt::AscendingOrder)
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, dxHeader);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QAbstractItemModel* view = ResidualGrid(w)->model();
    QCOMPARE(view->index(0, 0).data().toString(), QString("P5"));
    for (int i = 0; i < 4; ++i) QCOMPARE(view->index(7 + i, 0).data().toString(), w.CellText(8 + i, 0));
    DoubleClick(ResidualGrid(w), 0, 4);
    QVERIFY(!t.pSynchro[5]);
    for (int i = 1; i <= 7; ++i) QCOMPARE(bool(t.pSynchro[i]), i != 5);
    QCOMPARE(view->index(7 + 1, 0).data().toString(), QString("RMS(On)"));

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 20, 5));
    QCOMPARE(view->index(0, 0).data().toString(), QString("P1"));
    QCOMPARE(view->index(7, 0).data().toString(), QString());
  }

  // A switch whose estimation fails keeps the figures, and Report refuses until a switch succeeds.
  void failedEstimationAfterASwitch() {
    Harness h;
    TPointTranslator t;
    FillEstimated(t, 6, 0);
    t.dPoints[6] = {1e18L, 1e18L, 1e18L};  // no set reaches this
    t.pSynchro[6] = false;
    QCOMPARE(t.DefineHelmertCoeffs(), 0);
    h.Show(t);
    TfHelmRes& w = h.window;
    const QString line = HelmertLineBox(w)->text();
    const QString residual = w.CellText(1, 1);
    DoubleClick(ResidualGrid(w), 5, 4);
    QCOMPARE(h.messages.shown, std::vector<std::string>{"Cannot define Helmert coefficients"});
    QVERIFY(!w.HelmertEnabled());
    QVERIFY(t.pSynchro[6]);
    QCOMPARE(HelmertLineBox(w)->text(), line);
    QCOMPARE(w.CellText(1, 1), residual);
    QCOMPARE(w.CellText(6, 4), QString("   On   "));
    h.dialogs.answer = h.folder.filePath("r.txt");
    QTest::mouseClick(ReportButton(w), Qt::LeftButton);
    QVERIFY(h.dialogs.starts.isEmpty());
    QCOMPARE(h.messages.shown.size(), size_t{2});
    QCOMPARE(h.messages.shown.back(), std::string("Cannot define Helmert coefficients"));

    DoubleClick(ResidualGrid(w), 5, 4);
    QVERIFY(w.HelmertEnabled());
    QCOMPARE(HelmertLineBox(w)->text(), line);
    QTest::mouseClick(ReportButton(w), Qt::LeftButton);
    QCOMPARE(h.dialogs.starts.size(), 1);
  }

  // The affine results window: the residuals as north, east and height, a point switched off
  // leaves the fit (at least three stay on), Copy lines gives the catalogue keys, and the report
  // marks the point switched off.
  void affineWindowSwitchesPointsAndCopiesTheKeys() {
    Harness h;
    TfHelmRes w(h.dialogs, nullptr, TEstimationModel::Affine);
    TPointTranslator t;
    t.Mode = modeAffineFiles;
    // Shift 10 m north, 5 m east, 0.5 m up; E carries a blunder of 0.7 m north, -0.4 m east, 0.3 m up.
    const Extended source[5][3] = {
        {1000, 2000, 10}, {1500, 2100, 11}, {1200, 2600, 12}, {1300, 2300, 12}, {900, 2450, 11}};
    const Extended error[5][3] = {
        {0.004L, 0, 0}, {0, -0.009L, 0.012L}, {0.006L, 0.003L, 0}, {-0.004L, 0.002L, -0.01L}, {0.7L, -0.4L, 0.3L}};
    t.PointsCount = 5;
    for (int i = 1; i <= 5; ++i) {
      const auto& a = source[i - 1];
      const auto& e = error[i - 1];
      t.pNames[i] = std::string(1, static_cast<char>('A' + i - 1));
      t.pSynchro[i] = true;
      t.sPoints[i] = {a[0], a[1], a[2]};
      t.dPoints[i] = {a[0] + 10 + e[0], a[1] + 5 + e[1], a[2] + 0.5L + e[2]};
    }
    for (TSide side : {sideHelmSource, sideHelmDest}) t.Side(side).SetCodes({.type = ctGrid, .xyUnits = luMetre});
    t.hpsFileName = h.folder.filePath("s.txt").toStdString();
    QCOMPARE(t.DefineAffineCoeffs(), 0);
    w.SetTranslator(&t);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.objectName(), QString("fAffineRes"));
    QCOMPARE(w.windowTitle(), QString("Affine transformation"));
    QCOMPARE(Control<QLabel>(w, "labParameterName1")->text(), QString("DN ="));
    QCOMPARE(RowText(w, 0), QString("Point  North, m   East, m     Up, m  On/Off"));
    // Each row: the report's residual cells (northing, easting, height) and On.
    const std::vector<std::string> report = AffineReportLines(t);
    for (int i = 1; i <= 5; ++i) {
      const std::string& line = report[static_cast<size_t>(11 + i)];
      QCOMPARE(RowText(w, i), QString::fromStdString(line.substr(0, 1) + line.substr(2)) + "   On   ");
    }
    const QString withBlunder = Control<QLabel>(w, "labParameter1")->text();

    DoubleClick(ResidualGrid(w), 4, 4);  // E off
    QVERIFY(!t.pSynchro[5]);
    QVERIFY(w.RowDrawnRed(5));
    QVERIFY(w.HelmertEnabled());
    const QString without = Control<QLabel>(w, "labParameter1")->text();
    QVERIFY2(without != withBlunder, qPrintable(without));
    QVERIFY2(std::fabs(without.toDouble() - 10) < 0.01, qPrintable(without));
    // E's residual against the fit of the others shows its blunder; RMS(Off) is its size.
    QVERIFY2(w.CellText(5, 1).trimmed().toDouble() > 0.6, qPrintable(w.CellText(5, 1)));
    QCOMPARE(w.CellText(8, 1).trimmed().toDouble(), std::fabs(w.CellText(5, 1).trimmed().toDouble()));
    QVERIFY(!ResidualPlot(w)->Plot().points[4].on);
    DoubleClick(ResidualGrid(w), 0, 4);  // A: four to three
    QCOMPARE(w.OnCount(), 3);
    DoubleClick(ResidualGrid(w), 1, 4);  // B would leave two
    QVERIFY(t.pSynchro[2]);
    QCOMPARE(w.OnCount(), 3);
    DoubleClick(ResidualGrid(w), 0, 4);  // A back
    QCOMPARE(w.OnCount(), 4);

    spbCopy(w)->click();
    QStringList keys;
    for (const std::string& line : PlaneCatalogueKeyLines(t, w.Choice())) keys << QString::fromStdString(line);
    QCOMPARE(keys.size(), 7);
    QVERIFY2(keys[0].startsWith("AffTransN=10.0") && keys[6].startsWith("AffScaleY="), qPrintable(keys.join(" ")));
    QCOMPARE(QGuiApplication::clipboard()->text(), keys.join("\n"));

    h.dialogs.answer = h.folder.filePath("affine.txt");
    QTest::mouseClick(ReportButton(w), Qt::LeftButton);
    QCOMPARE(h.dialogs.starts, QStringList{h.folder.filePath("AffineReport.txt")});
    const QStringList written = QString::fromStdString(ReadBytes(h.dialogs.answer)).split("\r\n");
    QCOMPARE(written[0], QString("Coefficients: "));
    QVERIFY2(written[16].startsWith("E\t") && written[16].endsWith("   Off  "), qPrintable(written[16]));
    QVERIFY2(!written[12].endsWith("Off  "), qPrintable(written[12]));
    QVERIFY(
        written.contains("Model: Affine plane transformation (each axis its own rotation and scale), height shift"));
    QVERIFY(written.contains("Source points: " + h.folder.filePath("s.txt")));
    QVERIFY(h.messages.shown.empty());
  }

  void helmertLineCanBeCopied() {
    Harness h;
    TPointTranslator t;
    FillByHand(t);
    h.Show(t);
    HelmertLineBox(h.window)->setFocus();
    QTest::keyClick(HelmertLineBox(h.window), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(HelmertLineBox(h.window), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), HelmertLineBox(h.window)->text());
  }

  void longNameWidensTheNameColumn() {
    Harness h;
    TPointTranslator t;
    FillByHand(t);
    h.Show(t);
    const int narrow = ResidualGrid(h.window)->columnWidth(0);
    h.window.hide();
    t.pNames[3] = "Benchmark-with-a-long-name-17";
    h.Show(t);
    QVERIFY(ResidualGrid(h.window)->columnWidth(0) > narrow + 50);
    QCOMPARE(h.window.NameColumnWidth(), ResidualGrid(h.window)->columnWidth(0));
  }

  void russianTexts() {
    LanguageState().RussianInterface = true;
    Harness h;
    TPointTranslator t;
    FillByHand(t);
    t.pSynchro[2] = false;
    h.Show(t);
    QCOMPARE(h.window.CellText(0, 0), QString("Точка"));
    QCOMPARE(h.window.CellText(2, 4), QString("  Выкл. "));
    QCOMPARE(h.window.CellText(8, 0), QString("СКО(Искл.)"));
    QCOMPARE(ReportButton(h.window)->text(), QString("&Отчет"));
    QCOMPARE(h.window.windowTitle(), QString("Результаты расчета коэффициентов Хельмерта"));
  }
};

int pelorin::test::RunResultsWindowTests(int argc, char** argv) {
  ResultsWindowTest t;
  return QTest::qExec(&t, argc, argv);
}

#include "estimation_results_tests.moc"
