// The accuracy of each point through the window, against the command line's.
#include "tests/ui/accuracy_tests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/ui/fixture.h"
#include "ui/radio_group.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

const char* const kSides = " --from 1 --from-type grid --from-zone 5 --to 2 --to-type grid --to-zone 35";

// SK-42 geographic degrees typed, to UTM zone `zone` grid points.
void SetUpTypedSk42ToUtm(TfPelorin& w, const QString& zone) {
  Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
  ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
  Choose(Control<QComboBox>(w, "cbxSAngle"), 1);
  Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
  Choose(Control<QComboBox>(w, "cbxDDatum"), 1);
  ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
  TypeInto(Control<QLineEdit>(w, "ediDZone"), zone);
}

void TypePoint(TfPelorin& w, const QString& lat, const QString& lon) {
  CoordinateBoxes(w, true)[2]->setText(lat);
  CoordinateBoxes(w, true)[5]->setText(lon);
  CoordinateBoxes(w, true)[6]->setText("100");
}

}  // namespace

class PointAccuracyWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Checked, a file run writes each point's accuracy as convert --accuracy does (point lines and a
  // table, at one thread and at two); unchecked, the lines are as before. The box belongs to file
  // runs and is kept in the settings file.
  void theCheckBoxAddsTheAccuracyToFileRuns() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    auto* box = Control<QCheckBox>(w, "chbDAccuracy");
    QVERIFY(!box->isChecked());
    f.WriteFile("in.txt", "A 5540944.468 5500000 100 FENCE post A\r\nbad line\r\nB 5600000 5400000.5 12.25\r\n");
    SetUpFileRun(f, "in.txt", "out.txt");
    QVERIFY(box->isEnabled());
    box->setChecked(true);
    Control<QPushButton>(w, "spbExec")->click();
    const std::string out = f.ReadFile("out.txt");
    QVERIFY2(out.find("      122.591\t\t     4.500000\tFENCE post A\r\n") != std::string::npos, out.c_str());
    for (const char* threads : {"1", "2"}) {
      const std::string name = std::string("cli") + threads + ".txt";
      RunCliConvert(f.Path("in.txt") + " " + f.Path(name) + " --accuracy --threads " + threads + kSides);
      QCOMPARE(QString::fromStdString(out), QString::fromStdString(f.ReadFile(name)));
    }
    // A table gets its acc column after the named ones.
    f.WriteFile("in.csv", "A,5540944.468,5500000,100,fence\r\n");
    Control<QLineEdit>(w, "ediSFile")->setText(f.QPath("in.csv"));
    Control<QLineEdit>(w, "ediDFile")->setText(f.QPath("out.csv"));
    Choose(Control<QComboBox>(w, "cbxSLayout"), 1);
    Control<QComboBox>(w, "cbxSColumns")->setCurrentText("PNEZD");
    Choose(Control<QComboBox>(w, "cbxSDelimiter"), 0);
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(QString::fromStdString(f.ReadFile("out.csv")),
             QString("A,5538605.268,499873.983,122.591,4.500000,fence\r\n"));
    RunCliConvert(f.Path("in.csv") + " " + f.Path("cli.csv") + " --columns PNEZD --accuracy" + kSides);
    QCOMPARE(QString::fromStdString(f.ReadFile("out.csv")), QString::fromStdString(f.ReadFile("cli.csv")));
    // Kept for the next start; unchecked, the lines have no accuracy.
    f.Restart();
    TfPelorin& again = *f.window;
    QVERIFY(Control<QCheckBox>(again, "chbDAccuracy")->isChecked());
    QVERIFY(f.ReadFile("pelorin.ini").find("AccuracyColumn=1\r\n") != std::string::npos);
    Control<QCheckBox>(again, "chbDAccuracy")->setChecked(false);
    SetUpFileRun(f, "in.txt", "plain.txt");
    Choose(Control<QComboBox>(again, "cbxSLayout"), 0);
    Control<QPushButton>(again, "spbExec")->click();
    RunCliConvert(f.Path("in.txt") + " " + f.Path("cli.txt") + kSides);
    QCOMPARE(QString::fromStdString(f.ReadFile("plain.txt")), QString::fromStdString(f.ReadFile("cli.txt")));
    // A typed point is no file run: the box waits.
    Control<QRadioButton>(again, "rdbSInput")->setChecked(true);
    QVERIFY(!Control<QCheckBox>(again, "chbDAccuracy")->isEnabled());
  }

  // A typed point's accuracy stands in its line under the path, as the accuracy field gives it;
  // unknown beyond the transverse Mercator series' reach, with why; heights through the geoid
  // bring the geoid's. A changed setting empties the line with the result.
  void aTypedPointShowsItsAccuracy() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    auto* line = Control<QLineEdit>(w, "ediDAccuracy");
    QVERIFY(line->isReadOnly());
    SetUpTypedSk42ToUtm(w, "35");
    TypePoint(w, "50", "27.5");
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(line->text(), QString("horizontal 4.5\u00A0m"));
    // 100° E is 73° from zone 35's central meridian.
    TypePoint(w, "50", "100");
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(line->text(),
             QString("horizontal unknown; unknown where a step of the conversion states no accuracy at this point"));
    Choose(Control<QComboBox>(w, "cbxDDatum"), 0);
    QVERIFY(line->text().isEmpty());
    // WGS 84 degrees to UTM heights above EGM96 (Geoids.ini: 1 m).
    f.messages.shown.clear();
    Choose(Control<QComboBox>(w, "cbxSDatum"), 6);
    QCOMPARE(Control<QComboBox>(w, "cbxSDatum")->currentText(), QString("WGS 84"));
    Choose(Control<QComboBox>(w, "cbxDDatum"), 1);
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
    ClickItem(Control<TRadioGroup>(w, "rgpDHeight"), 1);
    TypePoint(w, "50", "27.5");
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY2(f.messages.shown.empty(), f.messages.shown.empty() ? "" : f.messages.shown.front().c_str());
    QCOMPARE(line->text(), QString("horizontal 0\u00A0m, heights 1\u00A0m"));
  }
};

int RunAccuracyTests(int argc, char** argv) {
  PointAccuracyWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "accuracy_tests.moc"
