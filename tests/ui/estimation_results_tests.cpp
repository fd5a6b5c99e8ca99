// The Helmert results window on a translator whose results the test sets or estimates: the grid
// and its RMS rows, switching points, sorting, the report file, the "Helmert=" line on the clipboard.
#include <QClipboard>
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
#include "support/paths.h"
#include "tests/ui/estimation_tests.h"
#include "tests/ui/fixture.h"
#include "translation/point_translator.h"
#include "ui/helmert_results_window.h"
#include "ui/seams.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

class RecordingSaveDialog : public IFileDialogs {
 public:
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString& start, const QString& filter,
                       const QString& suffix) override {
    starts << start;
    filters << filter + " " + suffix;
    return answer;
  }
  QString answer;
  QStringList starts, filters;
};

// Five points with residuals set by hand (no estimation): the figures below were worked out
// independently of the window's formatting.
void FillByHand(TPointTranslator& t) {
  const char* names[] = {"A", "B10", "B2", "C", "D"};
  const T3D residuals[] = {
      {0.03L, -0.01L, 0.0014L}, {-0.03L, 0.02L, -0.0026L}, {0.03L, 0, 0.1L}, {-0.03L, 0.004L, -0.05L}, {0, -0.012L, 0}};
  t.PointsCount = 5;
  for (int i = 1; i <= 5; ++i) {
    t.pNames[i] = names[i - 1];
    t.hrPoints[i] = residuals[i - 1];
    t.pSynchro[i] = true;
  }
  t.sHelmert = {1.5L, -2, 0.25L, 1e-6L, 0, -1e-6L, 1e-6L};
}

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
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void DoubleClick(QTableView* grid, int viewRow, int column) {
  const QModelIndex cell = grid->model()->index(viewRow, column);
  const QPoint at = grid->visualRect(cell).center();
  // An item view takes a double click for the cell it saw pressed first.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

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
    QCOMPARE(RowText(w, 0), QString("Point   DX, m   DY, m   DZ, m  On/Off"));
    QCOMPARE(RowText(w, 2), QString("B10    -0.030     0.020    -0.003   On   "));
    QCOMPARE(RowText(w, 6), QString());
    QCOMPARE(RowText(w, 7), QString("RMS(On)     0.027     0.011     0.050"));
    QCOMPARE(RowText(w, 8), QString("RMS(Off)"));  // no point excluded: no values
    QCOMPARE(RowText(w, 9), QString("RMS(All)     0.027     0.011     0.050"));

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
                                 "RMS(All)\t     0.027     0.011     0.050\r\n";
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
