// The estimation models in the window: the Helmert tab's choice of the model (run, saved and read
// back), the results window's precision and blunder test against the command line's report of the
// same points and model, the button that switches the probable blunder off, and the fewest points
// each model keeps on.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <random>
#include <sstream>

#include "support/ini_file.h"
#include "support/message_sink.h"
#include "support/number_format.h"
#include "support/paths.h"
#include "tests/common/run_cli.h"
#include "tests/ui/estimation_tests.h"
#include "tests/ui/fixture.h"
#include "translation/point_translator.h"
#include "ui/helmert_results_window.h"
#include "ui/helmert_tab.h"
#include "ui/residual_plot_view.h"
#include "ui/seams.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

void ChooseListItem(QComboBox* list, int position) {
  list->setCurrentIndex(position);
  emit list->activated(position);
}

// Both estimation sides set through their lists: type (1 grid, 2 geocentric), metres.
void SetSides(TfPelorin& w, int type) {
  for (const QString side : {"S", "D"}) {
    ChooseListItem(Control<QComboBox>(w, "cbx" + side + "EllType"), type);
    ChooseListItem(Control<QComboBox>(w, "cbx" + side + "EllPlane"), 0);
    ChooseListItem(Control<QComboBox>(w, "cbx" + side + "EllVertical"), 0);
  }
}

// The point files named on the Helmert tab, the tab active.
void NameFiles(WindowFixture& f, const std::string& source, const std::string& dest) {
  TfPelorin& w = *f.window;
  Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(TfPelorin::tabHelmert);
  f.WriteFile("s.txt", source);
  f.WriteFile("d.txt", dest);
  Control<QLineEdit>(w, "ediSEllFile")->setText(f.QPath("s.txt"));
  Control<QLineEdit>(w, "ediDEllFile")->setText(f.QPath("d.txt"));
}

CliResult CliEstimate(WindowFixture& f, const std::vector<std::string>& model, const std::string& type,
                      const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--data-dir", f.Path(""), "estimate"};
  args.insert(args.end(), model.begin(), model.end());
  args.insert(args.end(), {f.Path("s.txt"), f.Path("d.txt"), "--from-type", type, "--to-type", type});
  args.insert(args.end(), extra.begin(), extra.end());
  return RunCli(args);
}

// A parameter as the results window shows it: name, value, standard deviation, unit.
struct TShownParameter {
  QString name, value, sigma, unit;
};
std::vector<TShownParameter> ShownParameters(const QWidget& results) {
  std::vector<TShownParameter> out;
  for (int k = 1; k <= 9; ++k) {
    QString name = Control<QLabel>(results, QString("labParameterName%1").arg(k))->text();
    if (name.isEmpty()) continue;
    name.chop(2);  // " ="
    out.push_back({name, Control<QLabel>(results, QString("labParameter%1").arg(k))->text(),
                   Control<QLabel>(results, QString("labParameterSigma%1").arg(k))->text(),
                   Control<QLabel>(results, QString("labParameterUnit%1").arg(k))->text()});
  }
  return out;
}

// The parameter table of a report: the lines after "Parameter  Value  Sigma  Unit" up to the
// largest correlation, as name, value, sigma ("± " before it, as the window shows it) and unit.
std::vector<TShownParameter> ReportedParameters(const std::string& report) {
  std::vector<TShownParameter> out;
  std::istringstream lines(report);
  bool inTable = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Largest correlation", 0) == 0) break;
    if (inTable) {
      std::istringstream cells(line);
      std::string name, value, sigma, unit;
      cells >> name >> value >> sigma >> unit;
      out.push_back({QString::fromStdString(name), QString::fromStdString(value),
                     QString::fromUtf8("\u00b1 ") + QString::fromStdString(sigma), QString::fromStdString(unit)});
    }
    if (line.rfind("Parameter", 0) == 0) inTable = true;
  }
  return out;
}

bool SameParameters(const std::vector<TShownParameter>& a, const std::vector<TShownParameter>& b, QString& why) {
  if (a.size() != b.size()) {
    why = QString("%1 parameters against %2").arg(a.size()).arg(b.size());
    return false;
  }
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k].name != b[k].name || a[k].value != b[k].value || a[k].sigma != b[k].sigma || a[k].unit != b[k].unit) {
      why = a[k].name + " " + a[k].value + " " + a[k].sigma + " " + a[k].unit + " against " + b[k].name + " " +
            b[k].value + " " + b[k].sigma + " " + b[k].unit;
      return false;
    }
  return true;
}

void DoubleClick(QTableView* grid, int viewRow, int column) {
  const QPoint at = grid->visualRect(grid->model()->index(viewRow, column)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

class NoDialogs : public IFileDialogs {
 public:
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace

class EstimationModelTest : public QObject {
  Q_OBJECT
 private slots:
  // A site calibration in the window: the similarity with an inclined height plane names the
  // blunder, colours its row and rings it in the plot; the button switches it off and estimates
  // again with the same model, and the parameters, their standard deviations and the whole report
  // are the command line's for `estimate similarity --vertical plane --off P4`.
  void similarityWithAHeightPlaneSwitchesTheBlunderOff() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    const TPlanePoints points = SitePoints(10, 4);
    NameFiles(f, points.source, points.dest);
    SetSides(w, 1);
    ChooseListItem(Control<QComboBox>(w, "cbxPlaneModel"), 1);    // similarity
    ChooseListItem(Control<QComboBox>(w, "cbxPlaneHeights"), 2);  // inclined plane
    QVERIFY2(Control<QCheckBox>(w, "chbAffine")->isChecked(), "choosing a plane model chooses its kind");
    QVERIFY(!Control<QCheckBox>(w, "chbHelmert")->isChecked());
    f.dialogs.saveAnswers << f.QPath("window-before.txt") << f.QPath("window-report.txt");
    QString blunderBefore, blunderAfter, title;
    bool flaggedRow = false, ringed = false, onAfter = true, buttonBefore = false, flaggedOffRow = false;
    TEstimationChoice shown;
    std::vector<TShownParameter> parameters;
    ModalProbe probe([&](QWidget* modal) {
      auto* results = qobject_cast<TfHelmRes*>(modal);
      if (!results) return;
      title = results->objectName();
      shown = results->Choice();
      blunderBefore = Control<QLabel>(*results, "labBlunder")->text();
      flaggedRow = results->RowFlagged(4) && !results->RowFlagged(3);
      for (const TResidualPlotPoint& p : ResidualPlot(*results)->Plot().points)
        if (p.flagged) ringed = p.row == 4;
      auto* button = Control<QPushButton>(*results, "spbBlunderOff");
      buttonBefore = button->isEnabled();
      ReportButton(*results)->click();
      // Meanwhile the tab could be set to another model: the window estimates with its own.
      w.gpTrans->Estimation.model = TEstimationModel::Helmert;
      button->click();
      onAfter = w.gpTrans->pSynchro[4];
      flaggedOffRow = results->RowDrawnRed(4);
      blunderAfter = Control<QLabel>(*results, "labBlunder")->text();
      parameters = ShownParameters(*results);
      ReportButton(*results)->click();
    });
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(probe.seen);
    QVERIFY2(f.messages.shown.empty(), f.messages.shown.empty() ? "" : f.messages.shown[0].c_str());
    QCOMPARE(title, QString("fAffineRes"));
    QVERIFY(shown.model == TEstimationModel::Similarity && shown.vertical == TVerticalModel::Plane);
    QVERIFY2(blunderBefore.startsWith("Probable blunder: P4 (w = "), qPrintable(blunderBefore));
    QVERIFY(flaggedRow);
    QVERIFY2(ringed, "the blunder is ringed in the plot, and only it");
    QVERIFY(buttonBefore);
    QVERIFY2(!onAfter, "the button switched the blunder off");
    QVERIFY(flaggedOffRow);
    QVERIFY2(!blunderAfter.startsWith("Probable blunder: P4"), qPrintable(blunderAfter));
    QVERIFY(w.gpTrans->Fit.fitted && w.gpTrans->Fit.choice.model == TEstimationModel::Similarity &&
            w.gpTrans->Fit.choice.vertical == TVerticalModel::Plane);

    const CliResult before =
        CliEstimate(f, {"similarity"}, "grid", {"--vertical", "plane", "--report", f.Path("cli-before.txt")});
    const CliResult after = CliEstimate(f, {"similarity"}, "grid",
                                        {"--vertical", "plane", "--off", "P4", "--report", f.Path("cli-report.txt")});
    QCOMPARE(before.exitCode, 0);
    QCOMPARE(after.exitCode, 0);
    QVERIFY2(before.out.find("Probable blunder: P4") != std::string::npos, before.out.c_str());
    const std::vector<TShownParameter> reported = ReportedParameters(after.out);
    QCOMPARE(reported.size(), size_t{7});  // DN DE Rotation Scale DH SlopeN SlopeE
    QString why;
    QVERIFY2(SameParameters(parameters, reported, why), qPrintable(why));
    // The window's report is the command line's, before the switch and after it, byte for byte.
    QCOMPARE(f.ReadFile("window-before.txt"), f.ReadFile("cli-before.txt"));
    QCOMPARE(f.ReadFile("window-report.txt"), f.ReadFile("cli-report.txt"));
    QVERIFY(f.ReadFile("window-report.txt").find("switched off: 1 (P4)") != std::string::npos);
  }

  // A translation from the tab: three shifts from two points (the Helmert floor of 4 is not its),
  // in the Helmert results window, whose report is the command line's.
  void translationRunsFromFewPoints() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    const TCommonPoints points = MakeCommonPoints(2, 0);
    NameFiles(f, PointFileText(points.names, points.source), PointFileText(points.names, points.dest));
    SetSides(w, 2);
    ChooseListItem(Control<QComboBox>(w, "cbxHelmertModel"), 1);
    QVERIFY(Control<QCheckBox>(w, "chbHelmert")->isChecked());
    f.dialogs.saveAnswers << f.QPath("window-report.txt");
    std::vector<TShownParameter> parameters;
    TEstimationModel model = TEstimationModel::Helmert;
    ModalProbe probe([&](QWidget* modal) {
      auto* results = qobject_cast<TfHelmRes*>(modal);
      if (!results) return;
      model = results->Model();
      parameters = ShownParameters(*results);
      ReportButton(*results)->click();
    });
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(probe.seen);
    QVERIFY(f.messages.shown.empty());
    QVERIFY(model == TEstimationModel::Translation);
    QCOMPARE(parameters.size(), size_t{3});
    const CliResult cli = CliEstimate(f, {"translation"}, "ecef", {"--report", f.Path("cli-report.txt")});
    QCOMPARE(cli.exitCode, 0);
    QString why;
    QVERIFY2(SameParameters(parameters, ReportedParameters(cli.out), why), qPrintable(why));
    QCOMPARE(f.ReadFile("window-report.txt"), f.ReadFile("cli-report.txt"));
  }

  // The points a model needs before it runs, in the command line's words.
  void tooFewPointsForTheModel_data() {
    QTest::addColumn<int>("kind");  // 0 Helmert coefficients, 1 affine transformation
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("heights");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("message");
    QTest::newRow("helmert") << 0 << 0 << 1 << 3 << "Points count < 4";
    QTest::newRow("similarity") << 1 << 1 << 1 << 1 << "Points count < 2";
    QTest::newRow("inclined plane") << 1 << 0 << 2 << 2 << "Points count < 3";
  }
  void tooFewPointsForTheModel() {
    QFETCH(int, kind);
    QFETCH(int, model);
    QFETCH(int, heights);
    QFETCH(int, points);
    QFETCH(QString, message);
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    if (kind == 0) {
      const TCommonPoints common = MakeCommonPoints(points, 0);
      NameFiles(f, PointFileText(common.names, common.source), PointFileText(common.names, common.dest));
      SetSides(w, 2);
      ChooseListItem(Control<QComboBox>(w, "cbxHelmertModel"), model);
    } else {
      const TPlanePoints plane = SitePoints(points, 0);
      NameFiles(f, plane.source, plane.dest);
      SetSides(w, 1);
      ChooseListItem(Control<QComboBox>(w, "cbxPlaneModel"), model);
      ChooseListItem(Control<QComboBox>(w, "cbxPlaneHeights"), heights);
    }
    ModalProbe probe([](QWidget*) {});
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(!probe.seen);
    QCOMPARE(f.messages.shown, std::vector<std::string>{message.toStdString()});
  }

  // Each model keeps its fewest points on in the results window, and estimates again with itself
  // whatever the translator was set to since.
  void eachModelKeepsItsFewestPointsOn_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("fewest");
    QTest::newRow("similarity, inclined plane")
        << int(TEstimationModel::Similarity) << int(TVerticalModel::Plane) << 5 << 3;
    QTest::newRow("similarity, height shift")
        << int(TEstimationModel::Similarity) << int(TVerticalModel::Shift) << 5 << 2;
    QTest::newRow("scale 1, no heights") << int(TEstimationModel::SimilarityFixedScale) << int(TVerticalModel::None)
                                         << 4 << 2;
    QTest::newRow("affine") << int(TEstimationModel::Affine) << int(TVerticalModel::Shift) << 5 << 3;
    QTest::newRow("translation") << int(TEstimationModel::Translation) << int(TVerticalModel::Shift) << 4 << 1;
  }
  void eachModelKeepsItsFewestPointsOn() {
    QFETCH(int, model);
    QFETCH(int, vertical);
    QFETCH(int, points);
    QFETCH(int, fewest);
    QTemporaryDir folder;
    SetupFolders(folder.path().toStdString(), [&] { return folder.path().toStdString(); });
    RecordingMessageSink messages;
    ScopedMessageSink scope(&messages);
    NoDialogs dialogs;
    TEstimationChoice choice;
    choice.model = static_cast<TEstimationModel>(model);
    choice.vertical = static_cast<TVerticalModel>(vertical);
    TPointTranslator t;
    t.PointsCount = points;
    if (IsPlaneModel(choice.model)) {
      FillPlanePoints(t, SitePoints(points, 0));
    } else {
      const TCommonPoints common = MakeCommonPoints(points, 0);
      for (int i = 1; i <= points; ++i) {
        t.pNames[i] = common.names[static_cast<size_t>(i - 1)];
        t.sPoints[i] = common.source[static_cast<size_t>(i - 1)];
        t.dPoints[i] = common.dest[static_cast<size_t>(i - 1)];
        t.pSynchro[i] = true;
      }
    }
    t.Estimation = choice;
    QCOMPARE(t.DefineEstimation(), 0);
    TfHelmRes window(dialogs, nullptr, choice.model);
    window.SetTranslator(&t);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.Model() == choice.model);
    t.Estimation = TEstimationChoice{};  // the tab set to the 7-parameter Helmert meanwhile
    for (int row = 0; row < points; ++row) {
      DoubleClick(ResidualGrid(window), row, 4);
      QVERIFY(window.HelmertEnabled());
      QVERIFY(t.Fit.fitted && t.Fit.choice.model == choice.model && t.Fit.choice.vertical == choice.vertical);
    }
    QCOMPARE(window.OnCount(), fewest);
    QVERIFY(messages.shown.empty());
  }

  // The model choice is kept in the settings file and read back at the next start; a run uses it.
  void modelChoiceSurvivesARestart() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(TfPelorin::tabHelmert);
    ChooseListItem(Control<QComboBox>(w, "cbxHelmertModel"), 1);
    ChooseListItem(Control<QComboBox>(w, "cbxPlaneModel"), 2);
    ChooseListItem(Control<QComboBox>(w, "cbxPlaneHeights"), 0);
    Control<QDoubleSpinBox>(w, "spnCriticalValue")->setValue(2.58);
    QVERIFY(Control<QCheckBox>(w, "chbAffine")->isChecked());
    f.Restart();
    TfPelorin& v = *f.window;
    QCOMPARE(Control<QComboBox>(v, "cbxHelmertModel")->currentIndex(), 1);
    QCOMPARE(Control<QComboBox>(v, "cbxPlaneModel")->currentIndex(), 2);
    QCOMPARE(Control<QComboBox>(v, "cbxPlaneHeights")->currentIndex(), 0);
    QCOMPARE(Control<QDoubleSpinBox>(v, "spnCriticalValue")->value(), 2.58);
    QVERIFY(Control<QCheckBox>(v, "chbAffine")->isChecked() && !Control<QCheckBox>(v, "chbHelmert")->isChecked());
    TIniFile ini;
    ini.Load(f.Path("pelorin.ini"));
    QCOMPARE(ini.ReadString("Estimation", "PlaneModel", ""), std::string("3"));
    QCOMPARE(ini.ReadString("Estimation", "CriticalValue", ""), std::string("2.58"));
    QCOMPARE(ini.ReadString("Estimation", "Affine", ""), std::string("1"));
    const TEstimationChoice choice = HelmertTab(v).EstimationChoice();
    QVERIFY(choice.model == TEstimationModel::SimilarityFixedScale && choice.vertical == TVerticalModel::None);
    QCOMPARE(double(choice.criticalValue), 2.58);

    // The restored choice is what a run fits.
    const TPlanePoints points = SitePoints(6, 0);
    NameFiles(f, points.source, points.dest);
    SetSides(v, 1);
    ModalProbe probe([](QWidget*) {});
    Control<QPushButton>(v, "spbExec")->click();
    QVERIFY(probe.seen);
    QVERIFY(v.gpTrans->Fit.choice.model == TEstimationModel::SimilarityFixedScale);
    QCOMPARE(double(v.gpTrans->Fit.choice.criticalValue), 2.58);
  }

  // Settings files of every age read: without the section nothing is checked and the defaults
  // stand; the Affine box alone means the affine with a height shift; values that are none of
  // their keys' give the defaults.
  void settingsOfEveryAgeRead_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("helmert");
    QTest::addColumn<bool>("affine");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<double>("critical");
    QTest::newRow("no section") << "" << false << false << int(TEstimationModel::Helmert) << int(TVerticalModel::Shift)
                                << 3.29;
    QTest::newRow("the affine box") << "[Estimation]\r\nAffine=1\r\n"
                                    << false << true << int(TEstimationModel::Affine) << int(TVerticalModel::Shift)
                                    << 3.29;
    QTest::newRow("translation") << "[Estimation]\r\nHelmert=1\r\nHelmertModel=2\r\nHeights=3\r\n"
                                 << true << false << int(TEstimationModel::Translation) << int(TVerticalModel::Plane)
                                 << 3.29;
    QTest::newRow("values out of reach")
        << "[Estimation]\r\nAffine=1\r\nPlaneModel=9\r\nHeights=x\r\nCriticalValue=0.2\r\n"
        << false << true << int(TEstimationModel::Affine) << int(TVerticalModel::Shift) << 3.29;
    QTest::newRow("both boxes") << "[Estimation]\r\nHelmert=1\r\nAffine=1\r\nPlaneModel=2\r\nCriticalValue=4.5\r\n"
                                << true << false << int(TEstimationModel::Helmert) << int(TVerticalModel::Shift) << 4.5;
  }
  void settingsOfEveryAgeRead() {
    QFETCH(QString, section);
    QFETCH(bool, helmert);
    QFETCH(bool, affine);
    QFETCH(int, model);
    QFETCH(int, vertical);
    QFETCH(double, critical);
    WindowFixture f;
    f.WriteFile("pelorin.ini", "[Common parameters]\r\nLeft=100\r\nTop=100\r\n" + section.toStdString());
    f.Start();
    TfPelorin& w = *f.window;
    QCOMPARE(Control<QCheckBox>(w, "chbHelmert")->isChecked(), helmert);
    QCOMPARE(Control<QCheckBox>(w, "chbAffine")->isChecked(), affine);
    const TEstimationChoice choice = HelmertTab(w).EstimationChoice();
    QCOMPARE(int(choice.model), model);
    QCOMPARE(int(choice.vertical), vertical);
    QCOMPARE(double(choice.criticalValue), critical);
  }
};

int pelorin::test::RunEstimationModelTests(int argc, char** argv) {
  EstimationModelTest t;
  return QTest::qExec(&t, argc, argv);
}

#include "estimation_model_tests.moc"
