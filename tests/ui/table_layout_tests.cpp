// The Source data tab's file layout: a table run through the window writes the command line's bytes
// at every thread count, its closing message says what it kept; the layout survives a restart; an
// old settings file keeps point lines; columns that do not fit the sides stop the run.
#include "tests/ui/table_layout_tests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "tests/ui/fixture.h"
#include "ui/radio_group.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

void ChooseTable(TfPelorin& w, const QString& columns, int delimiter, bool header) {
  Choose(Control<QComboBox>(w, "cbxSLayout"), 1);
  Control<QComboBox>(w, "cbxSColumns")->setCurrentText(columns);
  Choose(Control<QComboBox>(w, "cbxSDelimiter"), delimiter);
  Control<QCheckBox>(w, "chbSHeader")->setChecked(header);
}

const char* const kSides = " --from 1 --from-type grid --from-zone 5 --to 2 --to-type grid --to-zone 35";

}  // namespace

class TableLayoutTest : public QObject {
  Q_OBJECT
 private slots:
  // A semicolon table with a header, a kept column, decimal commas, a quoted note and a row that
  // is no point: the window writes the command line's bytes and names what it kept.
  void tableRunWritesTheBytesOfTheCommandLine() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    const std::string table = "Name;N;E;Code;Z;Note\r\nA;5540944,468;5500000;17;100;\"fence; post\"\r\n"
                              "B;5600000;5400000.5;x;12.25\r\nC;north;5400000;;1\r\n";
    f.WriteFile("in.csv", table);
    SetUpFileRun(f, "in.csv", "out.csv");
    ChooseTable(w, "name,n,e,-,z", 1, true);
    QVERIFY(Control<QComboBox>(w, "cbxSColumns")->isEnabled());
    Control<QPushButton>(w, "spbExec")->click();
    for (const char* threads : {"1", "2"})
      RunCliConvert(f.Path("in.csv") + " " + f.Path("cli" + std::string(threads) + ".csv") +
                    " --columns name,n,e,-,z --delimiter ';' --header --threads " + threads + kSides);
    const std::string out = f.ReadFile("out.csv");
    QVERIFY2(out.find("A;5538605,268;499873,983;17;122,591;\"fence; post\"\r\n") != std::string::npos, out.c_str());
    QVERIFY(out.ends_with("C;north;5400000;;1\r\n"));
    QCOMPARE(QString::fromStdString(out), QString::fromStdString(f.ReadFile("cli1.csv")));
    QCOMPARE(QString::fromStdString(out), QString::fromStdString(f.ReadFile("cli2.csv")));
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY2(f.messages.shown[0].starts_with("Transformation complete: 1 line copied unchanged.\nConverted: 2 "
                                             "points\nUnreadable (source data format error): 1 line"),
             f.messages.shown[0].c_str());
    QVERIFY(f.messages.shown[0].ends_with("\nKept as they stood: the header line, the point names, column 4, every "
                                          "cell after column 5."));
  }

  // Point lines stay point lines while the layout says so, whatever the table controls hold.
  void pointLinesIgnoreTheTableControls() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    f.WriteFile("in.txt", "A 5540944.468 5500000 100\r\n");
    SetUpFileRun(f, "in.txt", "out.txt");
    ChooseTable(w, "ENZ", 2, true);
    Choose(Control<QComboBox>(w, "cbxSLayout"), 0);
    QVERIFY(!Control<QComboBox>(w, "cbxSColumns")->isEnabled());
    QVERIFY(!Control<QCheckBox>(w, "chbSHeader")->isEnabled());
    Control<QPushButton>(w, "spbExec")->click();
    RunCliConvert(f.Path("in.txt") + " " + f.Path("cli.txt") + kSides);
    QCOMPARE(QString::fromStdString(f.ReadFile("out.txt")), QString::fromStdString(f.ReadFile("cli.txt")));
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].substr(0, f.messages.shown[0].find('\n')), std::string("Transformation complete."));
  }

  // The layout is kept in [Source file layout] and read again on start; the file the window wrote
  // gives the command line the same table.
  void layoutSurvivesARestartAndServesTheCommandLine() {
    WindowFixture f;
    f.WriteFile("pelorin.ini", "[Source parameters]\r\nDatumNumber=1\r\n");  // a file of older versions
    f.Start();
    TfPelorin& w = *f.window;
    QCOMPARE(Control<QComboBox>(w, "cbxSLayout")->currentIndex(), 0);
    SetUpFileRun(f, "in.txt", "out.txt");
    ChooseTable(w, "PENZ", 2, true);
    f.Restart();
    TfPelorin& again = *f.window;
    QCOMPARE(Control<QComboBox>(again, "cbxSLayout")->currentIndex(), 1);
    QCOMPARE(Control<QComboBox>(again, "cbxSColumns")->currentText(), QString("PENZ"));
    QCOMPARE(Control<QComboBox>(again, "cbxSDelimiter")->currentIndex(), 2);
    QVERIFY(Control<QCheckBox>(again, "chbSHeader")->isChecked());
    QVERIFY(Control<QComboBox>(again, "cbxSColumns")->isEnabled());
    const std::string ini = f.ReadFile("pelorin.ini");
    QVERIFY2(ini.find("[Source file layout]\r\nLayout=1\r\nColumns=PENZ\r\nDelimiter=3\r\nHeader=1\r\n") !=
                 std::string::npos,
             ini.c_str());
    f.WriteFile("in.txt", "Name\tE\tN\tZ\r\nA\t5500000\t5540944.468\t100\r\n");
    RunCliConvert(f.Path("in.txt") + " " + f.Path("cli.txt") + " --settings " + f.Path("pelorin.ini"));
    QCOMPARE(QString::fromStdString(f.ReadFile("cli.txt")),
             QString("Name\tE\tN\tZ\r\nA\t499873.983\t5538605.268\t122.591\r\n"));
  }

  // Columns that are no layout, or geocentric columns on a grid side: a message, the columns box
  // focused, no result file.
  void columnsThatDoNotFitStopTheRun() {
    struct Case {
      QString columns;
      std::string message;
    };
    const Case cases[] = {{"name,n,q", "The columns are no table layout: name,n,q."},
                          {"x,y,z", "The columns do not fit the sides: x,y,z. x and y are geocentric columns"}};
    for (const Case& c : cases) {
      WindowFixture f;
      f.Start();
      TfPelorin& w = *f.window;
      w.show();
      f.WriteFile("in.csv", "A,5540944.468,5500000,100\r\n");
      SetUpFileRun(f, "in.csv", "out.csv");
      ChooseTable(w, c.columns, 0, false);
      Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(TfPelorin::tabResult);
      Control<QPushButton>(w, "spbExec")->click();
      QCOMPARE(f.messages.shown.size(), size_t(1));
      QVERIFY2(f.messages.shown[0].starts_with(c.message), f.messages.shown[0].c_str());
      QCOMPARE(Control<QTabWidget>(w, "PageCtrl")->currentIndex(), int(TfPelorin::tabSource));
      QVERIFY(f.ReadFile("out.csv").empty());
    }
  }
};

int RunTableLayoutTests(int argc, char** argv) {
  TableLayoutTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "table_layout_tests.moc"
