// Zone boxes that name the zones a datum takes, radio buttons switched any way, spelling and the
// language file's old keys, heights above the geoid, the result's decimals, and the names a
// screen reader reads.
#include "tests/ui/access_and_texts_tests.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "support/languages.h"
#include "support/paths.h"
#include "support/user_number_format.h"
#include "tests/ui/fixture.h"
#include "ui/helmert_results_window.h"
#include "ui/radio_group.h"
#include "ui/window_numbers.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Starts the window in a language: 1 English, 2 Russian, 4 Ukrainian (with the shipped file).
void StartIn(WindowFixture& f, int choice) {
  if (choice == 4) QVERIFY(QFile::copy(PELORIN_SOURCE_DIR "/data/pelorin.lng", f.QPath("pelorin.lng")));
  f.WriteFile("pelorin.ini", "[Common parameters]\r\nLanguage=" + std::to_string(choice) + "\r\n");
  f.Start();
}

// WGS 84 geographic in decimal degrees on the source side, a typed point: 50.45 N, 30.52 E, 100 m
// above the ellipsoid.
void TypeWgs84Point(TfPelorin& w) {
  Choose(Control<QComboBox>(w, "cbxSDatum"), 6);  // WGS 84
  ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
  Choose(Control<QComboBox>(w, "cbxSAngle"), 1);
  ClickItem(Control<TRadioGroup>(w, "rgpSHeight"), 0);
  Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
  Control<QLineEdit>(w, "ediSLatS")->setText("50.45");
  Control<QLineEdit>(w, "ediSLongS")->setText("30.52");
  Control<QLineEdit>(w, "ediSAlt")->setText("100");
}

// The command line's fields for the same point.
QStringList CliFields(WindowFixture& f, const std::string& args) {
  f.WriteFile("cli_point.txt", "1\t50.45 30.52 100\n");
  return QString::fromStdString(RunCliConvert(f.Path("cli_point.txt") + " - --from 7 --from-angle deg " + args))
      .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)
      .mid(1);
}

}  // namespace

class ZoneBoxMessageTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { ResetLanguageState(); }

  // A zone box that holds neither nothing nor a zone of the datum stops the run and names the
  // datum's zones, in the window's language.
  void zoneBoxNamesTheZonesTheDatumAllows_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("source");  // the source box, else the destination's
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::newRow("word, destination") << 1 << false << "x"
                                       << "'x' is not a valid zone number: the datum allows zones 1 to 60";
    QTest::newRow("past the last zone, source") << 1 << true << "61"
                                                << "'61' is not a valid zone number: the datum allows zones 1 to 60";
    QTest::newRow("zone 0, destination") << 1 << false << "0"
                                         << "'0' is not a valid zone number: the datum allows zones 1 to 60";
    QTest::newRow("Russian") << 2 << false << "x"
                             << "'x' не является номером зоны: датум допускает зоны с 1 по 60";
    QTest::newRow("Ukrainian") << 4 << true << "5a"
                               << "'5a' не є номером зони: датум допускає зони від 1 до 60";
  }
  void zoneBoxNamesTheZonesTheDatumAllows() {
    QFETCH(int, language);
    QFETCH(bool, source);
    QFETCH(QString, box);
    QFETCH(QString, message);
    WindowFixture f;
    StartIn(f, language);
    TfPelorin& w = *f.window;
    Choose(Control<QComboBox>(w, "cbxSDatum"), 0);  // SK-42, 6-degree zones
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
    Control<QLineEdit>(w, "ediSLatS")->setText("5540000");
    Control<QLineEdit>(w, "ediSLongS")->setText("5500000");
    Choose(Control<QComboBox>(w, "cbxDDatum"), 1);  // UTM, 6-degree zones
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
    Control<QLineEdit>(w, source ? "ediSZone" : "ediDZone")->setText(box);  // pasted: the box keeps what it holds
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{message.toStdString()});
    QVERIFY(Control<QLineEdit>(w, "ediDLatS")->text().isEmpty());
  }
};

// Every way of switching a radio button updates the window as a click does.
class RadioStateTest : public QObject {
  Q_OBJECT
 private slots:
  void switchingARadioButtonUpdatesTheWindow_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("setChecked") << "setChecked";
    QTest::newRow("accessible Toggle") << "toggle";
  }
  void switchingARadioButtonUpdatesTheWindow() {
    QFETCH(QString, how);
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 0);
    QCOMPARE(Control<QLabel>(w, "labDLat")->text(), QString("Latitude"));
    auto flip = [&](QAbstractButton* button) {
      if (how == "setChecked") {
        button->setChecked(true);
        return;
      }
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
      QVERIFY(a && a->actionInterface());
      a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    flip(Control<TRadioGroup>(w, "rgpDType")->Button(1));
    QVERIFY(Control<TRadioGroup>(w, "rgpDType")->Button(1)->isChecked());
    QCOMPARE(Control<QLabel>(w, "labDLat")->text(), QString("X"));
    QCOMPARE(Control<QLabel>(w, "labDLong")->text(), QString("Y"));
    QCOMPARE(int(w.gpTrans->Side(sideDest).cType), 20);
    QVERIFY(Control<QLineEdit>(w, "ediDZone")->isEnabled());
    flip(Control<TRadioGroup>(w, "rgpDOrder")->Button(1));
    QCOMPARE(int(w.gpTrans->Side(sideDest).cOrder), 2);
    flip(Control<TRadioGroup>(w, "rgpDType")->Button(0));
    QCOMPARE(Control<QLabel>(w, "labDLat")->text(), QString("Latitude"));
    QCOMPARE(int(w.gpTrans->Side(sideDest).cType), 10);
    // The Helmert and affine boxes exclude each other however they are switched.
    flip(Control<QCheckBox>(w, "chbHelmert"));
    flip(Control<QCheckBox>(w, "chbAffine"));
    QVERIFY(Control<QCheckBox>(w, "chbAffine")->isChecked() && !Control<QCheckBox>(w, "chbHelmert")->isChecked());
  }
};

// Captions, labels and units as a user reads them, spelt one way across the tabs.
class SpellingTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { ResetLanguageState(); }

  void textsOnScreenAreSpeltOneWay_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");  // caption, longitude label, metres, run message, its path line
    QTest::newRow("English") << 1
                             << QStringList{"Coordinates transformation", "Longitude", "Metres",
                                            "Transformation complete.", "Path from SK-42 Gauss-Kruger 6 (row 1) to "};
    QTest::newRow("Russian") << 2
                             << QStringList{"Преобразование координат точек", "Долгота", "Метры",
                                            "Трансформация выполнена.", "Путь из SK-42 Gauss-Kruger 6 (строка 1) в "};
    QTest::newRow("Ukrainian") << 4
                               << QStringList{"Перетворення координат точок", "Довгота", "Метри",
                                              "Трансформація виконана.", "Шлях з SK-42 Gauss-Kruger 6 (рядок 1) до "};
  }
  void textsOnScreenAreSpeltOneWay() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    WindowFixture f;
    StartIn(f, language);
    TfPelorin& w = *f.window;
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
    QCOMPARE(w.windowTitle(), texts[0]);
    QCOMPARE(Control<QLabel>(w, "labSLong")->text(), texts[1]);
    for (QComboBox* units : {Control<QComboBox>(w, "cbxSPlane"), Control<QComboBox>(w, "cbxDVertical"),
                             Control<QComboBox>(w, "cbxSEllPlane"), Control<QComboBox>(w, "cbxDEllVertical")})
      QCOMPARE(units->itemText(0), texts[2]);
    f.WriteFile("in.txt", "A 5540944.468 5500000 100\r\n");
    Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
    TypeInto(Control<QLineEdit>(w, "ediSZone"), "5");
    Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
    Control<QLineEdit>(w, "ediSFile")->setText(f.QPath("in.txt"));
    Control<QLineEdit>(w, "ediDFile")->setText(f.QPath("out.txt"));
    Control<QPushButton>(w, "spbExec")->click();
    // The closing message, then the path the points took, in the window's language.
    QCOMPARE(f.messages.shown.size(), size_t(1));
    const std::string& closing = f.messages.shown[0];
    QCOMPARE(closing.substr(0, closing.find('\n')), texts[3].toStdString());
    QVERIFY2(closing.find("\n" + texts[4].toStdString()) != std::string::npos, closing.c_str());
  }
};

// WGS 84 rows name the EGM96 geoid: heights above it can be chosen, and a typed run gives the
// command line's numbers.
class GeoidHeightTest : public QObject {
  Q_OBJECT
 private slots:
  void orthometricHeightOnUtmIsTheCommandLinesAndEgm96s() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    TypeWgs84Point(w);
    Choose(Control<QComboBox>(w, "cbxDDatum"), 1);  // UTM (WGS 84)
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
    ClickItem(Control<TRadioGroup>(w, "rgpDOrder"), 0);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
    QVERIFY(Control<TRadioGroup>(w, "rgpSHeight")->isEnabled() && Control<TRadioGroup>(w, "rgpDHeight")->isEnabled());
    ClickItem(Control<TRadioGroup>(w, "rgpDHeight"), 0);
    Control<QPushButton>(w, "spbExec")->click();
    const double ellipsoidal = Control<QLineEdit>(w, "ediDAlt")->text().toDouble();
    QCOMPARE(ellipsoidal, 100.0);
    ClickItem(Control<TRadioGroup>(w, "rgpDHeight"), 1);
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(f.messages.shown.empty());
    const QStringList boxes{Control<QLineEdit>(w, "ediDLatS")->text(), Control<QLineEdit>(w, "ediDLongS")->text(),
                            Control<QLineEdit>(w, "ediDAlt")->text()};
    QCOMPARE(boxes, CliFields(f, "--to 2 --to-type grid --to-zone 35 --to-height orth"));
    // cs2cs EPSG:4979 EPSG:32635+5773 on 50.45 30.52 100: 749875.9556 5594587.5450 74.8483, the
    // EGM96 undulation there 25.1517 m (cct vgridshift egm96_15.gtx). The geoid file holds whole
    // centimetres.
    QVERIFY(std::fabs(boxes[0].toDouble() - 5594587.5450) < 0.002);
    QVERIFY(std::fabs(boxes[1].toDouble() - 749875.9556) < 0.002);
    QVERIFY2(std::fabs(ellipsoidal - boxes[2].toDouble() - 25.1517) < 0.01, qPrintable(boxes[2]));
  }
};

// Result boxes show the result file's decimals in the desktop's separator, and To Clip copies them.
class ResultDecimalsTest : public QObject {
  Q_OBJECT
 private slots:
  void resultBoxesShowTheFilesDecimals_data() {
    QTest::addColumn<int>("datum");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("cli");
    QTest::newRow("grid") << 1 << 1 << 0 << "--to 2 --to-type grid --to-zone 35";
    QTest::newRow("degrees") << 0 << 0 << 1 << "--to 1 --to-angle deg";
    QTest::newRow("dms") << 0 << 0 << 0 << "--to 1 --to-angle dms";
    QTest::newRow("ecef") << 0 << 2 << 0 << "--to 1 --to-type ecef";
  }
  void resultBoxesShowTheFilesDecimals() {
    QFETCH(int, datum);
    QFETCH(int, type);
    QFETCH(int, angle);
    QFETCH(QString, cli);
    const TNumberFormat saved = UserNumberFormat();
    ApplyDesktopNumberFormat(QLocale(QLocale::Russian, QLocale::Russia));
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    TypeWgs84Point(w);
    Control<QLineEdit>(w, "ediSLatS")->setText("50,45");
    Control<QLineEdit>(w, "ediSLongS")->setText("30,52");
    Choose(Control<QComboBox>(w, "cbxDDatum"), datum);
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), type);
    if (type == 1) TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
    if (type == 0) Choose(Control<QComboBox>(w, "cbxDAngle"), angle);
    Control<QPushButton>(w, "spbExec")->click();
    Control<QPushButton>(w, "butToClip")->click();
    UserNumberFormat() = saved;
    QVERIFY(f.messages.shown.empty());
    QStringList expected = CliFields(f, cli.toStdString());
    for (QString& field : expected) field.replace('.', ',');
    QStringList shown;
    if (type == 0 && angle == 0)
      for (QLineEdit* box : CoordinateBoxes(w, false)) shown << box->text();
    else
      shown << Control<QLineEdit>(w, "ediDLatS")->text() << Control<QLineEdit>(w, "ediDLongS")->text()
            << Control<QLineEdit>(w, "ediDAlt")->text();
    QCOMPARE(shown, expected);
    QCOMPARE(QApplication::clipboard()->text().split('\t'), shown);
  }
};

// What a screen reader reads: every control the keyboard reaches on a tab has a name of its own,
// groups their own captions, and the hidden clipboard helpers stay out of the way.
class AccessibleNamesTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { ResetLanguageState(); }

  void controlsTheKeyboardReachesHaveNamesOfTheirOwn_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 1;
    QTest::newRow("Ukrainian") << 4;
  }
  void controlsTheKeyboardReachesHaveNamesOfTheirOwn() {
    QFETCH(int, language);
    WindowFixture f;
    StartIn(f, language);
    TfPelorin& w = *f.window;
    w.show();
    for (int tab = 0; tab < Control<QTabWidget>(w, "PageCtrl")->count(); ++tab) {
      Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(tab);
      QHash<QString, QString> owner;  // name -> object name
      for (QWidget* control : w.findChildren<QWidget*>()) {
        // The tab bar reads as its tabs, each a page tab named by its caption.
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(&w) || control->focusProxy() ||
            qobject_cast<QTabBar*>(control))
          continue;
        QString name = control->accessibleName();
        if (name.isEmpty()) name = QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        const QString what = control->objectName() + " on tab " + QString::number(tab);
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(what));
        QVERIFY2(!owner.contains(name), qPrintable(what + " shares '" + name + "' with " + owner.value(name)));
        owner.insert(name, control->objectName());
      }
    }
    // The groups of Formatting say what they hold; the central meridian's value says what it is.
    QStringList groups;
    for (QWidget* group :
         {static_cast<QWidget*>(Control<TRadioGroup>(w, "rgpSType")),
          static_cast<QWidget*>(Control<TRadioGroup>(w, "rgpSOrder")),
          static_cast<QWidget*>(Control<TRadioGroup>(w, "rgpSHeight")),
          Control<QComboBox>(w, "cbxSPlane")->parentWidget(), Control<TRadioGroup>(w, "rgpSType")->parentWidget()})
      groups << QAccessible::queryAccessibleInterface(group)->text(QAccessible::Name);
    QCOMPARE(QSet<QString>(groups.begin(), groups.end()).size(), groups.size());
    if (language == 1) {
      QCOMPARE(groups, (QStringList{"Coordinate type", "Coordinate order", "Height type", "Units", "Formatting"}));
      QCOMPARE(QAccessible::queryAccessibleInterface(Control<QLabel>(w, "labSCM"))->text(QAccessible::Name),
               QString("Central meridian"));
      QCOMPARE(Control<QToolButton>(w, "spbShowHCoeffs")->accessibleName(), QString("Show the Helmert coefficients"));
    }
    for (QLineEdit* helper : {Control<QLineEdit>(w, "ediSData"), Control<QLineEdit>(w, "ediDData")}) {
      QCOMPARE(helper->focusPolicy(), Qt::NoFocus);
      QVERIFY(QAccessible::queryAccessibleInterface(helper)->role() != QAccessible::EditableText);
    }
  }

  void resultsWindowNamesItsLineAndItsTable() {
    ScriptedFileDialogs dialogs;
    TfHelmRes results{dialogs};
    QCOMPARE(HelmertLineBox(results)->accessibleName(), QString("Helmert= line"));
    QCOMPARE(ResidualGrid(results)->accessibleName(), QString("Residuals"));
  }
};

int RunAccessAndTextsTests(int argc, char** argv) {
  int status = 0;
  auto run = [&](QObject&& test) { status |= QTest::qExec(&test, argc, argv); };
  run(ZoneBoxMessageTest());
  run(RadioStateTest());
  run(SpellingTest());
  run(GeoidHeightTest());
  run(ResultDecimalsTest());
  run(AccessibleNamesTest());
  return status;
}

#include "access_and_texts_tests.moc"
