// The main window driven as a person drives it, with the message sink and the file dialogs
// answering: the control rules, typed and file conversions against the command line, the text
// window, the settings file and the interface languages.
#include "tests/ui/window_tests.h"

#include <QAccessible>
#include <functional>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLocale>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include "support/ini_file.h"
#include "support/languages.h"
#include "support/paths.h"
#include "tests/ui/fixture.h"
#include "support/user_number_format.h"
#include "ui/radio_group.h"
#include "ui/window_numbers.h"
#include "ui/window_parts.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {
// The path of a file run from SK-42 grid zone 5 to UTM zone 35 (SetUpFileRun), as the closing
// message names it: the shipped row's Helmert set and its stated accuracy.
const std::string kSk42ToUtmPath =
    "Path from SK-42 Gauss-Kruger 6 (row 1) to UTM (WGS 84) (row 2): inverse transverse Mercator of SK-42 "
    "Gauss-Kruger 6, zone 5, exact; Helmert set of SK-42 Gauss-Kruger 6 to WGS 84: EPSG:15865 Pulkovo 1942 to WGS 84 "
    "(16), accuracy 4.5 m; transverse Mercator of UTM (WGS 84), zone 35, exact; accuracy of the path 4.5 m";

// Typed-input mode with a geographic DMS source on SK-42 (row 1) and a grid UTM destination.
void SetUpSk42ToUtm(TfPelorin& w) {
  // The list indexes count from 0, so index 0 is catalogue row 1 and index 1 is row 2. Neither
  // zone box is touched here: a test that needs a fixed destination zone types it into ediDZone
  // after this call.
  Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
  ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
  Choose(Control<QComboBox>(w, "cbxSAngle"), 0);
  Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
  Choose(Control<QComboBox>(w, "cbxDDatum"), 1);
  ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
  ClickItem(Control<TRadioGroup>(w, "rgpDOrder"), 0);
}

// The temporary files of a result file that are left in the folder: ".NAME.tmp…".
QStringList TemporaryFilesOf(const WindowFixture& f, const std::string& name) {
  // The name begins with a dot, so on Linux the file counts as hidden. Without QDir::Hidden the
  // list would be empty even with a file left over, and the comparisons with an empty QStringList
  // would prove nothing.
  return QDir(f.QPath("")).entryList({QString::fromStdString("." + name + ".tmp*")}, QDir::Files | QDir::Hidden);
}

// The index goes into both the name and the northing: for 20000 the text runs from P0 at 5540000
// to P19999 at 5559999, with no two lines alike. The tests that interrupt a run need this bulk,
// because the run must still be going when their timer fires.
std::string ManyPointLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "P" + std::to_string(i) + " " + std::to_string(5540000 + i) + " 5500000 100\r\n";
  // A count of 0 gives an empty text, and each line carries its own CR LF, so the last line is
  // complete too.
  return text;
}
}  // namespace

// Checks the controls without running a conversion: their names, the focus order, and how one
// choice changes the zone, units, labels and boxes next to it. Each test builds its own
// WindowFixture, so nothing typed in one reaches the next; the clipboard is the exception, since
// the whole application shares it. Qt Test calls the private slots in the order they are declared
// and feeds a slot from the rows of the one with the same name and _data at its end.
class WindowControlsTest : public QObject {
  Q_OBJECT
 private slots:
  void everyControlHasItsNameAndEveryInputAName() {
    WindowFixture f;
    f.Start();
    f.window->show();
    for (const char* name :
         {"cbxSDatum",       "ediSZone",        "labSCM",         "spbShowSDatum", "rgpSType",       "rgpSOrder",
          "rgpSHeight",      "cbxSAngle",       "cbxSPlane",      "cbxSVertical",  "rdbSFile",       "rdbSInput",
          "ediSFile",        "spbSFile",        "spbShowSFile",   "labSLat",       "labSLong",       "labSAlt",
          "ediSLatD",        "ediSLatM",        "ediSLatS",       "ediSLongD",     "ediSLongM",      "ediSLongS",
          "ediSAlt",         "ediSData",        "butFromClip",    "cbxDDatum",     "ediDZone",       "labDCM",
          "spbShowDDatum",   "rgpDType",        "rgpDOrder",      "rgpDHeight",    "cbxDAngle",      "cbxDPlane",
          "cbxDVertical",    "rdbDFile",        "rdbDOutput",     "ediDFile",      "spbDFile",       "spbShowDFile",
          "labDLat",         "labDLong",        "labDAlt",        "ediDLatD",      "ediDAlt",        "ediDData",
          "butToClip",       "cbxSEll",         "ediSEllZone",    "labSEllCM",     "spbShowSEll",    "ediSEllFile",
          "spbSEllFile",     "spbShowSEllFile", "cbxSEllType",    "cbxSEllOrder",  "cbxSEllAngle",   "cbxSEllPlane",
          "cbxSEllVertical", "cbxDEll",         "ediDEllZone",    "labDEllCM",     "spbShowDEll",    "ediDEllFile",
          "spbDEllFile",     "spbShowDEllFile", "cbxDEllType",    "cbxDEllOrder",  "cbxDEllAngle",   "cbxDEllPlane",
          "cbxDEllVertical", "chbHelmert",      "spbShowHCoeffs", "chbAffine",     "spbShowACoeffs", "cbxLang",
          "spbExec",         "bibExit",         "stgList",        "butShow",       "butCode",        "popRegions"})
      QVERIFY2(f.Find<QObject>(name) != nullptr, name);
    // The list above proves that the names exist; this loop goes the other way, over whatever
    // widgets the window holds, so an input added later is checked without being listed. Unnamed
    // widgets and those with the qt_ prefix, which Qt gives to its own inner parts, are passed
    // over.
    for (QWidget* w : f.window->findChildren<QWidget*>()) {
      const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QToolButton*>(w);
      if (!input || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
      // The accessible name is what a screen reader announces. The object name is given as the
      // failure text, so a failing run tells which control lacks one.
      QVERIFY2(!QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty(),
               qPrintable(w->objectName()));
    }
    QVERIFY(f.window->width() >= 600 && f.window->height() >= 500);
    // Equal smallest and largest sizes mean that the user cannot resize the window.
    QCOMPARE(f.window->minimumSize(), f.window->maximumSize());
  }

  // The icon is drawn from the PNG beside the program: Debian's Qt reads no SVG without an extra package.
  void programIconIsDrawn() {
    WindowFixture f;
    // The picture is copied before Start, so it already lies in the fixture's folder when the
    // window is built.
    QVERIFY(QFile::copy(PELORIN_BIN_DIR "/pelorin.png", QString::fromStdString(f.Path("pelorin.png"))));
    f.Start();
    const QIcon icon = ProgramIcon();
    QVERIFY(!icon.pixmap(32, 32).isNull());
    // A pixmap that is not null may still be fully transparent. The middle pixel of the 32 by 32
    // picture must be opaque, which shows that something was really drawn.
    QCOMPARE(icon.pixmap(32, 32).toImage().pixelColor(16, 16).alpha(), 255);
  }

  // Follows Qt's focus chain once round from the source datum list and writes down the named
  // widgets it passes. The expected names must then appear in that record in rising positions.
  void keyboardOrderFollowsTheReadingOrder() {
    WindowFixture f;
    f.Start();
    QStringList chain;
    QWidget* w = Control<QComboBox>(*f.window, "cbxSDatum");
    // The walk starts on the widget that also ends it, so the first step is let through by i == 0.
    // The limit of 200 steps stops the loop if the chain never comes back to cbxSDatum.
    for (int i = 0; i < 200 && (i == 0 || w != Control<QComboBox>(*f.window, "cbxSDatum"));
         ++i, w = w->nextInFocusChain())
      if (!w->objectName().isEmpty()) chain << w->objectName();
    // This is an order, not a complete list: other widgets may stand between two of these names
    // without failing the test.
    const QStringList reading{"cbxSDatum", "spbShowSDatum", "ediSZone",     "rgpSType_0", "rgpSOrder_0", "rgpSHeight_0",
                              "cbxSAngle", "cbxSPlane",     "cbxSVertical", "rdbSFile",   "ediSFile",    "spbSFile",
                              "rdbSInput", "butFromClip",   "ediSLatD",     "ediSLatS",   "ediSLongD",   "ediSAlt"};
    // indexOf gives -1 for a name that is not in the chain. Because last also starts at -1 and the
    // test is strictly greater, a missing first name fails just as a misplaced one does.
    qsizetype last = -1;
    for (const QString& name : reading) {
      const qsizetype at = chain.indexOf(name);
      QVERIFY2(at > last, qPrintable(name));
      last = at;
    }
  }

  void starZoneFollowsThePointsOnBothSides() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
    Choose(Control<QComboBox>(w, "cbxDDatum"), 0);
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
    // Both sides are grids on row 1 at this moment, and the star typed on the source is expected
    // to appear in the destination box by itself.
    TypeInto(Control<QLineEdit>(w, "ediSZone"), "*");
    QCOMPARE(Control<QLineEdit>(w, "ediDZone")->text(), QString("*"));
    QVERIFY(ConversionSide(w, true).ZoneFromPoint() && ConversionSide(w, false).ZoneFromPoint());
    // A number typed on the destination ends the star there and leaves it on the source. Zone 7 of
    // the six-degree zones of row 1 has its central meridian at 7 * 6 - 3 = 39.
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "7");
    QVERIFY(ConversionSide(w, true).ZoneFromPoint() && !ConversionSide(w, false).ZoneFromPoint());
    QCOMPARE(w.gpTrans->Side(sideDest).Zone, 7);
    QCOMPARE(Control<QLabel>(w, "labDCM")->text().trimmed(), QString("39.0"));
  }

  void zoneTheDatumRefusesReverts() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
    // The 6 is a valid zone and the x is not, so the box falls back to the last text it accepted.
    // The label follows that text: 6 * 6 - 3 = 33.
    TypeInto(Control<QLineEdit>(w, "ediSZone"), "6x");
    QCOMPARE(Control<QLineEdit>(w, "ediSZone")->text(), QString("6"));
    QCOMPARE(Control<QLabel>(w, "labSCM")->text(), QString("  33.0"));
    Control<QLineEdit>(w, "ediSZone")->setText("70");  // pasted: 6-degree zones end at 60
    // setText does not emit textEdited, the signal that user input gives, so it is sent by hand to
    // make the window treat the 70 as an edit.
    emit Control<QLineEdit>(w, "ediSZone")->textEdited("70");
    QCOMPARE(Control<QLineEdit>(w, "ediSZone")->text(), QString("6"));
    // The box and the conversion's own side must agree. A refused number that vanished from the
    // box but stayed in gpTrans would convert in a zone the user does not see.
    QCOMPARE(w.gpTrans->Side(sideSource).Zone, 6);
  }

  void typeGroupsSetOrderUnitsAndLabels() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
    // The geographic start stored order 3; as a grid the destination is North-East.
    QCOMPARE(Control<TRadioGroup>(w, "rgpDOrder")->ItemIndex(), 0);
    // For a grid the stored order is the item index plus 1: item 0 gives 1 here and item 1 gives 2
    // below. A geographic side stores 3, whatever the order group shows.
    QCOMPARE(int(w.gpTrans->Side(sideDest).cOrder), 1);
    ClickItem(Control<TRadioGroup>(w, "rgpDOrder"), 1);
    QCOMPARE(int(w.gpTrans->Side(sideDest).cOrder), 2);
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 0);
    QCOMPARE(int(w.gpTrans->Side(sideDest).cOrder), 3);
    // A geographic side has no choice of axis order and no plane units, so those controls are
    // disabled and the angle format is enabled.
    QVERIFY(!Control<TRadioGroup>(w, "rgpDOrder")->isEnabled() && !Control<QComboBox>(w, "cbxDPlane")->isEnabled() &&
            Control<QComboBox>(w, "cbxDAngle")->isEnabled());
    QCOMPARE(Control<QLabel>(w, "labDLat")->text(), QString("Latitude"));
    // The source is first a grid with order 2 and then becomes type 2. Unlike the change to
    // geographic, this one keeps the stored order, and the first coordinate is labelled X.
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
    ClickItem(Control<TRadioGroup>(w, "rgpSOrder"), 1);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 2);
    QCOMPARE(int(w.gpTrans->Side(sideSource).cOrder), 2);
    QCOMPARE(Control<QLabel>(w, "labSLat")->text(), QString("X"));
    // Without a geoid the height group stands on Ellipsoidal and is disabled.
    ClickItem(Control<TRadioGroup>(w, "rgpSHeight"), 1);
    Choose(Control<QComboBox>(w, "cbxSDatum"), 0);  // SK-42 names no geoid
    QVERIFY(!Control<TRadioGroup>(w, "rgpSHeight")->isEnabled());
    QCOMPARE(Control<TRadioGroup>(w, "rgpSHeight")->ItemIndex(), 0);
  }

  void dmsBoxesShowOnlyForDegreesMinutesSeconds() {
    WindowFixture f;
    f.Start();
    // isVisible is true for a child only while its window is shown, so without this call the first
    // visibility check would fail.
    f.window->show();
    TfPelorin& w = *f.window;
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
    Choose(Control<QComboBox>(w, "cbxSAngle"), 0);
    QVERIFY(Control<QLineEdit>(w, "ediSLatD")->isVisible() && Control<QLineEdit>(w, "ediSLongM")->isVisible());
    // The width is taken while the degree and minute boxes are on screen. In decimal degrees the
    // seconds box holds the whole number and must become wider than this.
    const int narrowSeconds = Control<QLineEdit>(w, "ediSLatS")->width();
    Choose(Control<QComboBox>(w, "cbxSAngle"), 1);
    // Lets the pending layout events run; the width read below would otherwise still be the old
    // one.
    QTest::qWait(0);
    QVERIFY(!Control<QLineEdit>(w, "ediSLatD")->isVisible() && !Control<QLineEdit>(w, "ediSLongM")->isVisible());
    QCOMPARE(Control<QLineEdit>(w, "ediSLatS")->toolTip(), QString("Decimal degrees"));
    QVERIFY(Control<QLineEdit>(w, "ediSLatS")->width() > narrowSeconds);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
    // The same box serves the grid coordinate, so its tooltip must now follow the plane units
    // instead of the angle format.
    Choose(Control<QComboBox>(w, "cbxSPlane"), 2);
    QCOMPARE(Control<QLineEdit>(w, "ediSLatS")->toolTip(), QString("US Survey Feet"));
  }

  // The expected texts stand in the order of CoordinateBoxes: degrees, minutes and seconds of
  // latitude, the same three of longitude, then altitude. In formats with one number per
  // coordinate the degree and minute boxes stay empty and the number goes into the seconds box.
  void pastedTextsSpreadOverTheBoxes_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("boxes");
    // As decimal degrees this is 50 + 27/60 + 1.5/3600 = 50.4504166666667 and 30 + 31/60 +
    // 22.7/3600 = 30.5229722222222, which the row for decimal degrees expects.
    const QString dms = QString::fromUtf8("50°27'01.5\"N 30°31'22.7\"E");
    QTest::newRow("DMS") << 0 << 0 << "50 27 12.5 30 31 0.25 180"
                         << QStringList{"50", "27", "12.5", "30", "31", "0.25", "180"};
    QTest::newRow("DMS signs") << 0 << 0 << dms << QStringList{"50", "27", "01.5", "30", "31", "22.7", ""};
    QTest::newRow("primes, south and west") << 0 << 0 << QString::fromUtf8("50°27′01.5″S 30°31′22.7″W 12")
                                            << QStringList{"-50", "27", "01.5", "-30", "31", "22.7", "12"};
    QTest::newRow("DMS signs into decimal degrees")
        << 0 << 1 << dms << QStringList{"", "", "50.4504166666667", "", "", "30.5229722222222", ""};
    // In this row semicolons part the numbers, so the commas are decimal marks. In the next row
    // the points are the decimal marks, and the comma parts the numbers.
    QTest::newRow("decimal comma") << 1 << 0 << "12,5;34,7" << QStringList{"", "", "12.5", "", "", "34.7", ""};
    QTest::newRow("comma separator") << 1 << 0 << "12.5,34.7" << QStringList{"", "", "12.5", "", "", "34.7", ""};
  }
  void pastedTextsSpreadOverTheBoxes() {
    QFETCH(int, type);
    QFETCH(int, angle);
    QFETCH(QString, text);
    QFETCH(QStringList, boxes);
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), type);
    Choose(Control<QComboBox>(w, "cbxSAngle"), angle);
    // Typed input is the mode of a first start, and checking a radio button that is already
    // checked emits no signal. Going to the file mode first makes the next line a real change of
    // mode.
    Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);  // the typed mode has been entered: pasting spreads
    QApplication::clipboard()->setText(text);
    Control<QPushButton>(w, "butFromClip")->click();
    QStringList shown;
    for (QLineEdit* box : CoordinateBoxes(w, true)) shown << box->text();
    QCOMPARE(shown, boxes);
    QVERIFY(f.messages.shown.empty());
  }

  void pastedTextThatIsNoPointChangesNoBox() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
    Choose(Control<QComboBox>(w, "cbxSAngle"), 0);
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
    // All seven boxes are filled beforehand, so a paste that writes some of them before it notices
    // the error would be seen.
    const QStringList typed{"50", "27", "0", "30", "31", "0", "100"};
    for (int i = 0; i < typed.size(); ++i) CoordinateBoxes(w, true)[static_cast<size_t>(i)]->setText(typed[i]);
    // The text has a name and a full latitude, but what follows gives no longitude. It must be
    // refused as a whole, not used as far as it goes.
    QApplication::clipboard()->setText("P1 50 27 1.5 E30");
    Control<QPushButton>(w, "butFromClip")->click();
    QStringList shown;
    for (QLineEdit* box : CoordinateBoxes(w, true)) shown << box->text();
    QCOMPARE(shown, typed);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    // The message must quote the pasted text, so that the user sees what was on the clipboard.
    QVERIFY(f.messages.shown[0].find("P1 50 27 1.5 E30") != std::string::npos);
  }
};

// Runs conversions with the Execute button, typed points as well as files, and holds many of the
// results against RunCliConvert, so that the window and the command line cannot drift apart. The
// fixture's messages and dialogs record what would be shown and give prepared answers, so
// overwrite questions and save dialogs never wait for a person. Options on the command lines here
// must match what SetUpSk42ToUtm or SetUpFileRun puts on screen.
class ConversionRunTest : public QObject {
  Q_OBJECT
 private slots:
  void typedDmsPointEqualsTheCommandLine() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
    const QStringList input{"50", "27", "12.5", "30", "31", "0.25", "180"};
    // The zone is typed before the boxes are filled and the run follows at once, because a change
    // of settings empties a result that stands in the window.
    for (int i = 0; i < input.size(); ++i) CoordinateBoxes(w, true)[static_cast<size_t>(i)]->setText(input[i]);
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(Control<QTabWidget>(w, "PageCtrl")->currentIndex(), int(TfPelorin::tabResult));
    f.WriteFile("p.txt", "1\t50 27 12.5\t30 31 0.25\t180\n");
    const QStringList cli =
        QString::fromStdString(RunCliConvert(f.Path("p.txt") + " - --from 1 --from-type geo "
                                                               "--from-angle dms --to 2 --to-type grid --to-zone 35"))
            .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // The line begins with the point name 1, so the four fields are the name, two plane
    // coordinates and the height, and the point starts at cli[1].
    QCOMPARE(cli.size(), 4);
    // The boxes are compared as numbers, since their text may be laid out differently from the
    // command line's. The first field of ediDData is compared as text below, so its digits must be
    // the same too.
    QCOMPARE(Control<QLineEdit>(w, "ediDLatS")->text().toDouble(), cli[1].toDouble());
    QCOMPARE(Control<QLineEdit>(w, "ediDLongS")->text().toDouble(), cli[2].toDouble());
    QCOMPARE(Control<QLineEdit>(w, "ediDAlt")->text().toDouble(), cli[3].toDouble());
    QCOMPARE(Control<QLineEdit>(w, "ediDData")->text().split('\t', Qt::SkipEmptyParts).first().trimmed(), cli[1]);
    QVERIFY(f.messages.shown.empty());
  }

  void typedDmsResultKeepsTheSignInTheDegreeBox() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Choose(Control<QComboBox>(w, "cbxSDatum"), 1);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
    Choose(Control<QComboBox>(w, "cbxDDatum"), 1);
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 0);
    Choose(Control<QComboBox>(w, "cbxDAngle"), 0);
    // Both sides stand on row 2 and are geographic, so the point should come back as typed. Minus
    // zero degrees is the hard case: -0 30 0 is half a degree south, and a degree box showing 0
    // would turn it into half a degree north.
    const QStringList input{"-0", "30", "0", "-10", "15", "30.5", "0"};
    for (int i = 0; i < input.size(); ++i) CoordinateBoxes(w, true)[static_cast<size_t>(i)]->setText(input[i]);
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(Control<QLineEdit>(w, "ediDLatD")->text(), QString("-0"));
    QCOMPARE(Control<QLineEdit>(w, "ediDLatM")->text(), QString("30"));
    QCOMPARE(Control<QLineEdit>(w, "ediDLongD")->text(), QString("-10"));
    // Seconds are shown with six decimals, so the typed 30.5 comes back as 30.500000.
    QCOMPARE(Control<QLineEdit>(w, "ediDLongS")->text(), QString("30.500000"));
  }

  void emptyBoxesConvertTheZeroPoint() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    // Zone 31 has its central meridian at 31 * 6 - 183 = 3, so the zero point with longitude 0
    // lies close to it and gives an ordinary result.
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "31");
    Control<QPushButton>(w, "spbExec")->click();
    // The run writes the zeros it used back into the empty boxes, so the user sees which point was
    // converted.
    for (QLineEdit* box : CoordinateBoxes(w, true)) QCOMPARE(box->text(), QString("0"));
    QVERIFY(!Control<QLineEdit>(w, "ediDLatS")->text().isEmpty());
  }

  void zoneBoxWithoutANumberStopsTheRun() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    // setText emits no textEdited, so the live check that would revert a bad zone does not step in
    // and the x is still there when the run starts.
    Control<QLineEdit>(w, "ediDZone")->setText("x");
    Control<QPushButton>(w, "spbExec")->click();
    // A failing QCOMPARE or QVERIFY returns from the test function. Checking the size first
    // therefore also keeps the index below from reading past the end of the list.
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY(f.messages.shown[0].find("'x'") != std::string::npos);
    QCOMPARE(Control<QTabWidget>(w, "PageCtrl")->currentIndex(), int(TfPelorin::tabSource));
    QVERIFY(Control<QLineEdit>(w, "ediDLatS")->text().isEmpty());
  }

  void fileRunWritesTheBytesOfTheCommandLine() {
    WindowFixture f;
    f.Start();
    f.WriteFile("in.txt", "; survey\r\nA 5540944.468 5500000 100\r\n\r\nB 5600000 5400000.5 12.25\r\nbad line\r\n");
    SetUpFileRun(f, "in.txt", "out.txt");
    Control<QPushButton>(*f.window, "spbExec")->click();
    const std::string cli =
        RunCliConvert(f.Path("in.txt") + " " + f.Path("cli.txt") +
                      " --from 1 --from-type grid --from-zone 5 --to 2 --to-type grid --to-zone 35");
    // A result that is missing or empty on both sides would pass the comparison below, so the
    // window's file must first be shown to hold something.
    QVERIFY(!f.ReadFile("out.txt").empty());
    QCOMPARE(QString::fromStdString(f.ReadFile("out.txt")), QString::fromStdString(f.ReadFile("cli.txt")));
    // One closing message: its first line says that lines were copied, then the counts and the
    // copied line by its number in the file (comment and empty lines counted).
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0], std::string("Transformation complete: 1 line copied unchanged.\nConverted: 2 "
                                              "points\nUnreadable (source data format error): 1 line (line 5)\n") +
                                      kSk42ToUtmPath);
    // A run that had to copy a line unchanged closes with a warning, even though the other points
    // were converted.
    QVERIFY(f.messages.kinds[0].kind == TMessageKind::Warning);
    QCOMPARE(f.messages.kinds[0].title, std::string("Point file conversion"));
  }

  // The Result data tab names the path of the sides on screen in a line of its own, step by step
  // in its tooltip, as convert --explain does; it follows a change of either side, and after a run
  // it is the path the closing message names.
  void resultTabShowsThePathOfTheSides() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    // The same box is read before the run, after it and after the change of datum, so the pointer
    // is fetched once.
    auto* path = Control<QLineEdit>(w, "ediDPath");
    QVERIFY(path->isReadOnly());
    QVERIFY2(path->text().startsWith("Path from "), qPrintable(path->text()));
    f.WriteFile("in.txt", "A 5540944.468 5500000 100\r\n");
    SetUpFileRun(f, "in.txt", "out.txt");
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(path->text().toStdString(), kSk42ToUtmPath);
    const QString steps = path->toolTip();
    QVERIFY2(steps.startsWith("Path from SK-42 Gauss-Kruger 6 (row 1) to UTM (WGS 84) (row 2):\n1. inverse transverse "
                              "Mercator of SK-42 Gauss-Kruger 6, zone 5, exact (series within 0.1 mm"),
             qPrintable(steps));
    QVERIFY2(
        steps.contains("\n2. Helmert set of SK-42 Gauss-Kruger 6 to WGS 84: EPSG:15865 Pulkovo 1942 to WGS 84 (16), "
                       "accuracy 4.5 m\n"),
        qPrintable(steps));
    // The two projections count as exact and add nothing, so the root sum of squares has one term:
    // the square root of 4.5 * 4.5 is 4.5.
    QVERIFY2(steps.endsWith("\naccuracy of the path 4.5 m (root sum of squares of the stated accuracies)"),
             qPrintable(steps));
    // SK-42 on both sides: the set there and back cancels.
    Choose(Control<QComboBox>(w, "cbxDDatum"), 2);
    QVERIFY2(path->text().startsWith("Path from SK-42 Gauss-Kruger 6 (row 1) to SK-42 Gauss-Kruger 3 (row 3): "),
             qPrintable(path->text()));
    // A set that cancels also takes its 4.5 m out of the sum, so the path's accuracy is 0 m.
    QVERIFY2(path->text().contains("the same set there and back: cancels") &&
                 path->text().endsWith("; accuracy of the path 0 m"),
             qPrintable(path->text()));
  }

  // Far from the zones' central meridians on both sides: the closing message says so once per
  // side, naming the row and the widest distance. B and C lie at 89.5 N, 75 and 76 deg east of
  // zone 5's central meridian (GeographicLib: TransverseMercatorProj -k 1 -e 6378245 1/298.3 -l 27).
  void fileRunSaysOnceWhatItMet() {
    WindowFixture f;
    f.Start();
    // Zone 5 of the source has its meridian at 5 * 6 - 3 = 27 and UTM zone 35 at 35 * 6 - 183 =
    // 27. Both sides thus measure from the same meridian, and the same two points are far away on
    // each.
    f.WriteFile("in.txt",
                "A 5540944.468 5500000 100\r\nB 9987682.657 5553945.516 100\r\nC 9988626.346 5554189.580 100\r\n");
    SetUpFileRun(f, "in.txt", "out.txt");
    Control<QPushButton>(*f.window, "spbExec")->click();
    // The closing message comes first and the notice second. A itself lies near the meridian and
    // must not be counted in the notice.
    QCOMPARE(f.messages.shown.size(), size_t(2));
    QCOMPARE(f.messages.shown[0], std::string("Transformation complete.\n") + kSk42ToUtmPath);
    // The widest distance is that of C, 76 and not the 75 of B. The expected text stops after
    // 76.0, so digits that follow are left open; the shift between the two datums moves them a
    // little.
    const std::string& notice = f.messages.shown[1];
    // The window says the count in its own words: a label, then "2 points".
    QVERIFY2(notice.find("More than 70° from the central meridian of SK-42 Gauss-Kruger 6 (up to 76.0") == 0,
             notice.c_str());
    QVERIFY2(notice.find("\nMore than 70° from the central meridian of UTM (WGS 84) (up to 76.0") != std::string::npos,
             notice.c_str());
    QVERIFY2(notice.find("(0.1 mm at 71°, 1 mm at 73°, up to 4 mm beyond): 2 points\n") != std::string::npos,
             notice.c_str());
  }

  // Numbers after the ones the source reads are kept after the result and said in the closing
  // message; a UTF-16 file without
  // a byte-order mark reads as the text it holds. The result is the command line's.
  void fileRunSaysLinesWithMoreNumbersAndReadsUtf16() {
    WindowFixture f;
    f.Start();
    const std::string text = "A 5540944.468 5500000 100 7\r\nB 5600000 5400000.5 12.25\r\n";
    std::string utf16;
    // A zero byte after each character makes little-endian UTF-16 out of the text. This works
    // because the text is plain ASCII; other characters would need a real conversion.
    for (const char c : text) utf16 += std::string{c, '\0'};
    f.WriteFile("in.txt", utf16);
    SetUpFileRun(f, "in.txt", "out.txt");
    Control<QPushButton>(*f.window, "spbExec")->click();
    // The command line gets the same text in single bytes. Equal results show that the encoding of
    // the source changes neither the numbers nor the bytes of the result.
    f.WriteFile("plain.txt", text);
    RunCliConvert(f.Path("plain.txt") + " " + f.Path("cli.txt") +
                  " --from 1 --from-type grid --from-zone 5 --to 2 --to-type grid --to-zone 35");
    QVERIFY(!f.ReadFile("out.txt").empty());
    QCOMPARE(QString::fromStdString(f.ReadFile("out.txt")), QString::fromStdString(f.ReadFile("cli.txt")));
    QCOMPARE(f.messages.shown, (std::vector<std::string>{std::string("Transformation complete.\n") + kSk42ToUtmPath,
                                                         "More numbers than the side reads, kept after the result: "
                                                         "1 line"}));
    // The source reads three numbers after the name, so the 7 is left over. It must stand behind
    // the result as the last field, set off by a tab.
    QVERIFY2(f.ReadFile("out.txt").find("\t7\r\n") != std::string::npos, f.ReadFile("out.txt").c_str());
  }

  // A file run keeps what follows a point's numbers (a description, a code) after the result's
  // fields, as the command line does; the numbers are those of the line without it.
  void fileRunKeepsDescriptions() {
    WindowFixture f;
    f.Start();
    // The literal is broken off after \x98 because a hexadecimal escape takes in as many hex
    // digits as follow: joined to the text, the 30 would become part of the escape.
    f.WriteFile("in.txt", "A 5540944.468 5500000 100 FENCE post A\r\nB 5600000 5400000.5 12.25 \xC3\x98"
                          "30, "
                          "\xD0\xB4\xD1\x83\xD0\xB1 B-7\r\nC 5600000 5400000.5 12.25\r\n");
    SetUpFileRun(f, "in.txt", "out.txt");
    Control<QPushButton>(*f.window, "spbExec")->click();
    QCOMPARE(f.messages.shown, (std::vector<std::string>{std::string("Transformation complete.\n") + kSk42ToUtmPath}));
    // Line A without its description. Its converted form must be the exact beginning of the line
    // with the description, which shows that the words did not disturb the numbers.
    f.WriteFile("plain.txt", "A 5540944.468 5500000 100\r\n");
    RunCliConvert(f.Path("in.txt") + " " + f.Path("cli.txt") +
                  " --from 1 --from-type grid --from-zone 5 --to 2 --to-type grid --to-zone 35");
    RunCliConvert(f.Path("plain.txt") + " " + f.Path("plain_out.txt") +
                  " --from 1 --from-type grid --from-zone 5 --to 2 --to-type grid --to-zone 35");
    const std::string out = f.ReadFile("out.txt");
    QCOMPARE(QString::fromStdString(out), QString::fromStdString(f.ReadFile("cli.txt")));
    std::string plainA = f.ReadFile("plain_out.txt");
    QVERIFY(plainA.size() > 2);
    plainA.resize(plainA.size() - 2);  // its CR LF
    QVERIFY2(out.starts_with(plainA + "\tFENCE post A\r\n"), out.c_str());
    // B and C are one point, B with a remark.
    const size_t c = out.find("\r\nC\t");
    QVERIFY(c != std::string::npos && out.ends_with("\r\n"));
    // c stands on the CR before line C, so c + 3 skips CR, LF and the name and begins at the tab.
    // Taking 2 off the size leaves out the last CR LF, and what remains are the fields of C to be
    // looked for behind the name B.
    const std::string fieldsOfC = out.substr(c + 3, out.size() - 2 - (c + 3));
    QVERIFY2(out.find("\r\nB" + fieldsOfC +
                      "\t\xC3\x98"
                      "30, \xD0\xB4\xD1\x83\xD0\xB1 B-7\r\n") != std::string::npos,
             out.c_str());
  }

  void typedPointSaysWhatItMet() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "23");  // central meridian 45 W, 72 deg from the point
    const QStringList input{"50", "0", "0", "27", "0", "0", "0"};
    for (int i = 0; i < input.size(); ++i) CoordinateBoxes(w, true)[static_cast<size_t>(i)]->setText(input[i]);
    Control<QPushButton>(w, "spbExec")->click();
    // The notice is the single message of a typed run: unlike a file run, it has no closing
    // message.
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY2(f.messages.shown[0].find("More than 70° from the central meridian of UTM (WGS 84) (up to 72.0") == 0,
             f.messages.shown[0].c_str());
    Control<QPushButton>(w, "spbExec")->click();  // a second run says it again, with its own count
    QCOMPARE(f.messages.shown.size(), size_t(2));
    QCOMPARE(f.messages.shown[1], f.messages.shown[0]);
  }

  // A latitude beyond 90 degrees is refused with the reason, as an error about the typed point.
  void typedLatitudeBeyond90SaysWhy() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
    const QStringList input{"95", "0", "0", "30", "0", "0", "0"};
    for (int i = 0; i < input.size(); ++i) CoordinateBoxes(w, true)[static_cast<size_t>(i)]->setText(input[i]);
    Control<QPushButton>(w, "spbExec")->click();
    // One message, not two: the reason replaces a bare format error instead of following it.
    QCOMPARE(f.messages.kinds.size(), size_t(1));
    QCOMPARE(f.messages.kinds[0].text, std::string("Source data format error. The latitude 95° is beyond 90 degrees: "
                                                   "no point lies there."));
    QVERIFY(f.messages.kinds[0].kind == TMessageKind::Error);
    QCOMPARE(f.messages.kinds[0].title, std::string("Typed point"));
    // The boxes stay empty, so no number on screen can be taken for the result of the refused
    // point.
    QVERIFY(Control<QLineEdit>(w, "ediDLatS")->text().isEmpty());
  }

  // SK-42 to UCS-2000 goes through the national grid: without it and without a download address
  // one warning says where the grid was looked for, which key is empty and what to do.
  void missingNationalGridSaysWhereAndWhatToDo() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    // Replaces the UTM row that the helper has just chosen with row 4. The zone is typed
    // afterwards because it belongs to the new datum.
    Choose(Control<QComboBox>(w, "cbxDDatum"), 3);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "6");
    const QStringList input{"50", "0", "0", "33", "0", "0", "0"};
    for (int i = 0; i < input.size(); ++i) CoordinateBoxes(w, true)[static_cast<size_t>(i)]->setText(input[i]);
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(!f.messages.kinds.empty());
    const RecordingMessageSink::TShown& m = f.messages.kinds[0];
    QVERIFY(m.kind == TMessageKind::Warning);
    QCOMPARE(m.title, std::string("National shift grid"));
    // The path ends with a separator, and the search below cuts it off, so the message may name
    // the folder with or without one. NativePath gives the folder the form that the message shows.
    const std::string folder = NativePath(f.Path(""));
    QVERIFY2(m.text.starts_with("The national shift grid UkrGrid.gzu is missing: it was looked for in "),
             m.text.c_str());
    QVERIFY2(m.text.find(folder.substr(0, folder.size() - 1)) != std::string::npos, m.text.c_str());
    QVERIFY2(m.text.find("GridEndpoint of the section [Download]") != std::string::npos, m.text.c_str());
    QVERIFY2(m.text.find("Put UkrGrid.gzu into ") != std::string::npos, m.text.c_str());
    for (const RecordingMessageSink::TShown& other : f.messages.kinds)
      QVERIFY2(other.text.find(" not loaded") == std::string::npos, "the short message is not said as well");
  }

  void commentsOnlyGiveAnEmptyResult() {
    WindowFixture f;
    f.Start();
    f.WriteFile("in.txt", "; nothing\r\n\r\n;\r\n");
    SetUpFileRun(f, "in.txt", "out.txt");
    Control<QPushButton>(*f.window, "spbExec")->click();
    // ReadFile gives an empty text for a file that is not there as well, so the existence is
    // checked by itself. Comments and empty lines are neither converted nor copied, which leaves a
    // result of zero bytes.
    QVERIFY(QFile::exists(f.QPath("out.txt")));
    QCOMPARE(f.ReadFile("out.txt"), std::string());
    QCOMPARE(f.messages.shown, std::vector<std::string>{std::string("Transformation complete.\n") + kSk42ToUtmPath});
  }

  void missingSourceAndRefusedOverwrite() {
    WindowFixture f;
    f.Start();
    // The first run fails on the source file and must end on the Source data tab. The second run,
    // in the same window, stops at the result file and must end on the tab where its name can be
    // changed.
    SetUpFileRun(f, "absent.txt", "out.txt");
    Control<QPushButton>(*f.window, "spbExec")->click();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(Control<QTabWidget>(*f.window, "PageCtrl")->currentIndex(), int(TfPelorin::tabSource));
    f.WriteFile("in.txt", "A 5540944.468 5500000 100\r\n");
    f.WriteFile("out.txt", "keep me");
    Control<QLineEdit>(*f.window, "ediSFile")->setText(f.QPath("in.txt"));
    // The prepared answer is the No to the question about overwriting.
    f.messages.answers = {false};
    Control<QPushButton>(*f.window, "spbExec")->click();
    QCOMPARE(f.messages.asked.size(), size_t(1));
    QCOMPARE(f.ReadFile("out.txt"), std::string("keep me"));
    QCOMPARE(Control<QTabWidget>(*f.window, "PageCtrl")->currentIndex(), int(TfPelorin::tabResult));
  }

  // Choosing the result file deletes nothing; the name confirmed in the save dialog is not asked
  // about again in the next run, which replaces the file; the run after that asks.
  void browsedResultFileIsKeptUntilTheRunReplacesIt() {
    WindowFixture f;
    f.Start();
    f.WriteFile("in.txt", "A 5540944.468 5500000 100\r\n");
    f.WriteFile("out.txt", "old result");
    SetUpFileRun(f, "in.txt", "other.txt");
    // The path that the save dialog will return, as if the user had picked the existing file and
    // confirmed it there.
    f.dialogs.saveAnswers = {f.QPath("out.txt")};
    Control<QToolButton>(*f.window, "spbDFile")->click();
    QCOMPARE(Control<QLineEdit>(*f.window, "ediDFile")->text(), f.QPath("out.txt"));
    QCOMPARE(f.ReadFile("out.txt"), std::string("old result"));
    QCOMPARE(f.dialogs.titles, QStringList{"Result data file name"});
    Control<QPushButton>(*f.window, "spbExec")->click();
    QVERIFY(f.messages.asked.empty());
    // rfind with position 0 looks at the start of the text alone, so this asks whether the result
    // begins with the converted line of A.
    QVERIFY(f.ReadFile("out.txt").rfind("A\t", 0) == 0);

    // The dialog's answer covered that run only: the next one asks, and No keeps the first result.
    const std::string first = f.ReadFile("out.txt");
    // The point gets another name, so a result written by mistake would differ from the first one.
    // With the same input a silent overwrite would go unseen.
    f.WriteFile("in.txt", "B 5540944.468 5500000 100\r\n");
    f.messages.answers = {false};
    Control<QPushButton>(*f.window, "spbExec")->click();
    QCOMPARE(f.messages.asked, std::vector<std::string>{f.Path("out.txt") + " exists. Continue?"});
    QCOMPARE(f.ReadFile("out.txt"), first);
  }

  void cancelledRunLeavesTheOldResult() {
    WindowFixture f;
    f.Start();
    f.WriteFile("in.txt", ManyPointLines(20000));
    f.WriteFile("out.txt", "old result");
    SetUpFileRun(f, "in.txt", "out.txt");
    f.messages.answers = {true};  // overwrite: yes
    // click() returns when the run is over, so the cancel has to be queued beforehand. The timer
    // fires while the run handles events, and by then the progress dialog must exist under this
    // name; if it were not found, the run would finish and the checks below would fail.
    QTimer::singleShot(0, [&] {
      if (auto* progress = f.window->findChild<QProgressDialog*>("ConversionProgress")) progress->cancel();
    });
    Control<QPushButton>(*f.window, "spbExec")->click();
    QCOMPARE(f.ReadFile("out.txt"), std::string("old result"));
    // The old result is intact and no temporary file is left: a cancelled run must both spare the
    // target and clear away its own half-written output.
    QCOMPARE(TemporaryFilesOf(f, "out.txt"), QStringList());
    QCOMPARE(f.messages.shown, std::vector<std::string>{"Operation cancelled"});
    // The button must be usable again, or one cancelled run would block the next until a restart.
    QVERIFY(Control<QPushButton>(*f.window, "spbExec")->isEnabled());
  }

  // Closing the window during a file run stops the run as Cancel does, without a message: the old
  // result stays, no temporary file is left, and the window closes once the run has stopped.
  void closingTheWindowDuringARunStopsItAndLeavesTheOldResult() {
    WindowFixture f;
    f.Start();
    // Without this the window would never be visible, and the check that it closes would pass by
    // itself.
    f.window->show();
    f.WriteFile("in.txt", ManyPointLines(20000));
    f.WriteFile("out.txt", "old result");
    SetUpFileRun(f, "in.txt", "out.txt");
    f.messages.answers = {true};  // overwrite: yes
    QTimer::singleShot(0, [&] { f.window->close(); });
    Control<QPushButton>(*f.window, "spbExec")->click();
    // The close request arrives in the middle of the run, and the window goes away a little later.
    // QTRY_VERIFY keeps handling events until the condition holds or its time runs out.
    QTRY_VERIFY(!f.window->isVisible());
    QCOMPARE(f.ReadFile("out.txt"), std::string("old result"));
    QCOMPARE(TemporaryFilesOf(f, "out.txt"), QStringList());
    QCOMPARE(f.messages.shown, std::vector<std::string>());
  }

  // Windows show numbers with the desktop locale's separators, the copied result too; files keep
  // the point.
  void resultBoxesUseTheDesktopNumberFormat() {
    // The number format is shared by the whole program, not held by the window. It is saved here,
    // so that the later tests, which expect decimal points, find it unchanged.
    const TNumberFormat saved = UserNumberFormat();
    ApplyDesktopNumberFormat(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(QString::fromStdString(FormatNumber(1234567.25L, 2)), QString("1 234 567,25"));
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
    // Just the degrees are typed. The other boxes stay empty and count as 0, which gives the point
    // 50 N, 30 E.
    Control<QLineEdit>(w, "ediSLatD")->setText("50");
    Control<QLineEdit>(w, "ediSLongD")->setText("30");
    Control<QPushButton>(w, "spbExec")->click();
    // Put back straight after the run and before the checks on the boxes: a check that fails
    // leaves the function at once, and the comma would stay for the tests that follow. The texts
    // already in the boxes do not change.
    UserNumberFormat() = saved;
    QVERIFY2(Control<QLineEdit>(w, "ediDLatS")->text().contains(',') &&
                 !Control<QLineEdit>(w, "ediDLatS")->text().contains('.'),
             qPrintable(Control<QLineEdit>(w, "ediDLatS")->text()));
    QVERIFY(Control<QLineEdit>(w, "ediDData")->text().contains(',') &&
            !Control<QLineEdit>(w, "ediDData")->text().contains('.'));
  }

  void droppedFileBecomesTheSource() {
    WindowFixture f;
    f.Start();
    f.WriteFile("dropped.txt", "A 1 2 3\r\n");
    // Starts on another tab, so the last check shows that the drop itself brings the Source data
    // tab to the front.
    Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabHelmert);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(f.QPath("dropped.txt"))});
    // The two events are built by hand and sent in the order of a real drag. A window that does
    // not accept the enter event would never be given the drop, so its acceptance is checked in
    // between.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &drop);
    QCOMPARE(Control<QLineEdit>(*f.window, "ediSFile")->text(), f.QPath("dropped.txt"));
    // A dropped file switches the destination to a file as well, since one file run needs both
    // ends.
    QVERIFY(Control<QRadioButton>(*f.window, "rdbSFile")->isChecked() &&
            Control<QRadioButton>(*f.window, "rdbDFile")->isChecked());
    QCOMPARE(Control<QTabWidget>(*f.window, "PageCtrl")->currentIndex(), int(TfPelorin::tabSource));
  }

  void executeOnTheCodingTabDoesNothing() {
    WindowFixture f;
    f.Start();
    SetUpSk42ToUtm(*f.window);
    Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabCoding);
    Control<QPushButton>(*f.window, "spbExec")->click();
    // A typed run would have written 0 into the empty source boxes, as
    // emptyBoxesConvertTheZeroPoint shows. A box that is still empty means that no run began.
    QVERIFY(Control<QLineEdit>(*f.window, "ediSLatS")->text().isEmpty());
    QCOMPARE(Control<QTabWidget>(*f.window, "PageCtrl")->currentIndex(), int(TfPelorin::tabCoding));
  }
};

namespace {
// The texts come in the order of CoordinateBoxes, the same order in which TypeBoxes fills them, so
// a list can be written and compared without naming the boxes.
QStringList BoxTexts(const TfPelorin& w, bool source) {
  QStringList texts;
  for (QLineEdit* box : CoordinateBoxes(w, source)) texts << box->text();
  return texts;
}

// The joined text is empty when no box holds anything. The line in ediDData is asked as well,
// because it is what gets copied and an old result there would outlive the boxes.
bool ResultIsEmpty(const TfPelorin& w) {
  return BoxTexts(w, false).join("").isEmpty() && Control<QLineEdit>(w, "ediDData")->text().isEmpty();
}

// Fills the boxes from the front; a shorter list leaves the rest as they are, and a longer one
// would run past the end of the vector. setText sends no textEdited, so nothing reacts until
// Execute reads the boxes.
void TypeBoxes(const TfPelorin& w, bool source, const QStringList& texts) {
  const std::vector<QLineEdit*> boxes = CoordinateBoxes(w, source);
  for (int i = 0; i < texts.size(); ++i) boxes[static_cast<size_t>(i)]->setText(texts[i]);
}

// The point of the CLI's one output line for a point line, after its name.
QStringList CliPoint(WindowFixture& f, const std::string& line, const std::string& args) {
  // The line is given the name 1, and mid(1) drops that name again, which leaves the bare
  // coordinates. The file is written anew on each call, so one test may ask for several points.
  f.WriteFile("cli_point.txt", "1\t" + line + "\n");
  return QString::fromStdString(RunCliConvert(f.Path("cli_point.txt") + " - " + args))
      .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)
      .mid(1);
}

// Splits at any run of white space, as CliPoint does, so that the two lists can be compared field
// by field as text.
QStringList ResultPoint(const TfPelorin& w) {
  return Control<QLineEdit>(w, "ediDData")->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

// Source geographic on SK-42 in the angle format, destination UTM in zone 35; a sound point typed
// and converted, so that a result stands in the boxes.
void ConvertASoundPoint(TfPelorin& w, int type, int angle) {
  // The callers use type 0 with an angle format, or type 1, where the angle is ignored and source
  // zone 5 is set. The helper's own datum and type choices come first, and the arguments then
  // override the source type.
  SetUpSk42ToUtm(w);
  ClickItem(Control<TRadioGroup>(w, "rgpSType"), type);
  if (type == 0) Choose(Control<QComboBox>(w, "cbxSAngle"), angle);
  if (type == 1) TypeInto(Control<QLineEdit>(w, "ediSZone"), "5");
  TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
  // In a grid, as in decimal degrees, the number belongs in the seconds box and the degree and
  // minute boxes stay empty.
  if (type == 1) TypeBoxes(w, true, {"", "", "5540944.468", "", "", "5500000", "100"});
  else if (angle == 0) TypeBoxes(w, true, {"50", "27", "0", "30", "31", "0", "100"});
  else TypeBoxes(w, true, {"", "", "50.45", "", "", "30.52", "100"});
  Control<QPushButton>(w, "spbExec")->click();
}
}  // namespace

// Tests what a typed point may look like and when a result may stay on screen. The rule behind
// them is that the result is either the command line's point for the present boxes and settings or
// nothing at all. ConvertASoundPoint puts a real result there first; ResultIsEmpty and CliPoint
// then tell which of the two cases holds.
class TypedPointTest : public QObject {
  Q_OBJECT
 private slots:
  // Each row spoils one box of a sound point. The message is expected to name the coordinate, the
  // unit or part, and the text as typed, so the user can find the box among seven.
  void boxThatIsNotOneNumberIsNamedAndEmptiesTheResult_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("a word in the altitude") << 0 << 0 << "ediSAlt"
                                            << "abc"
                                            << "Altitude, Metres: 'abc' is not a number.";
    QTest::newRow("letter O") << 0 << 1 << "ediSLatS"
                              << "3O"
                              << "Latitude, Decimal degrees: '3O' is not a number.";
    QTest::newRow("two numbers") << 0 << 1 << "ediSLongS"
                                 << "3 0"
                                 << "Longitude, Decimal degrees: '3 0' is not a number.";
    // This test runs with the point as decimal mark, where a comma makes the text no number. Under
    // the Russian format, tested further down, the same kind of text is accepted.
    QTest::newRow("comma in a point format") << 1 << 0 << "ediSLatS"
                                             << "5540944,468"
                                             << "X, Metres: '5540944,468' is not a number.";
    QTest::newRow("two separators") << 1 << 0 << "ediSLongS"
                                    << "5500000.0.1"
                                    << "Y, Metres: '5500000.0.1' is not a number.";
    // The sound point has left 27 in the minutes box, and 50.5 degrees with 27 minutes could be
    // read in two ways. The same fraction with zero minutes is accepted, as
    // fractionWithZeroPartsAfterItIsTheAngleAsWritten shows.
    QTest::newRow("fraction of degrees")
        << 0 << 0 << "ediSLatD"
        << "50.5"
        << "Latitude, Degrees: '50.5' has a fraction, so the parts after it must be 0.";
    // The range is closed at 0 and open at 60: 60 minutes must be written as one more degree.
    QTest::newRow("sixty minutes") << 0 << 0 << "ediSLongM"
                                   << "60"
                                   << "Longitude, Minutes: '60' must be at least 0 and less than 60.";
    QTest::newRow("negative seconds") << 0 << 0 << "ediSLatS"
                                      << "-1"
                                      << "Latitude, Seconds: '-1' must be at least 0 and less than 60.";
  }
  void boxThatIsNotOneNumberIsNamedAndEmptiesTheResult() {
    QFETCH(int, type);
    QFETCH(int, angle);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    // A good result has to stand there before the box is spoiled; on a fresh window the check for
    // an empty result would pass without anything being cleared.
    ConvertASoundPoint(w, type, angle);
    QVERIFY(!Control<QLineEdit>(w, "ediDData")->text().isEmpty());
    QVERIFY(f.messages.shown.empty());
    f.Find<QLineEdit>(box.toLatin1().constData())->setText(text);
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{message.toStdString()});
    QVERIFY2(ResultIsEmpty(w), qPrintable(BoxTexts(w, false).join('|')));
    QCOMPARE(Control<QTabWidget>(w, "PageCtrl")->currentIndex(), int(TfPelorin::tabSource));
    // A known text is put on the clipboard, so that it can be seen whether the copy button
    // overwrites it when there is no result.
    QApplication::clipboard()->setText("before");
    Control<QPushButton>(w, "butToClip")->click();
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));
    // The message about the box is still in the list, so the newest one is read from the end.
    QCOMPARE(f.messages.shown.back(), std::string("No result to copy."));
  }

  // The desktop's decimal comma and the point both write one number, also with an exponent; U+2212
  // is a minus.
  void boxesInTheUsersNumberFormatGiveThePointOfTheCommandLine() {
    const TNumberFormat saved = UserNumberFormat();
    ApplyDesktopNumberFormat(QLocale(QLocale::Russian, QLocale::Russia));
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    Choose(Control<QComboBox>(w, "cbxSAngle"), 1);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
    // Three ways to write a number in one point: 5,045E1 is 50.45 with a comma and an exponent,
    // 30.52 uses the point, and the altitude is -0.5 with U+2212 as its sign.
    TypeBoxes(w, true, {"", "", "5,045E1", "", "", "30.52", QString::fromUtf8("\u22120,5")});
    Control<QPushButton>(w, "spbExec")->click();
    UserNumberFormat() = saved;
    QVERIFY(f.messages.shown.empty());
    // The same point in plain notation. The command line writes decimal points whatever the
    // desktop uses, so its fields are turned to commas before the comparison.
    QStringList cli = CliPoint(f, "50.45 30.52 -0.5", "--from 1 --from-angle deg --to 2 --to-type grid --to-zone 35");
    for (QString& field : cli) field.replace('.', ',');  // the result as the desktop writes numbers
    QCOMPARE(ResultPoint(w), cli);
  }

  // Degrees, or degrees and decimal minutes, with the parts after them 0 (an empty box is 0) are the
  // angle as written, D + M/60 + S/3600: the point of the same angle in whole parts on the command line.
  void fractionWithZeroPartsAfterItIsTheAngleAsWritten() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
    // 50.5 degrees with zero parts is 50 30 0, and 31.2 minutes is 31 minutes and 0.2 * 60 = 12
    // seconds. The command line below gets just those whole parts.
    TypeBoxes(w, true, {"50.5", "0", "", "30", "31.2", "0", "100"});
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(ResultPoint(w), CliPoint(f, "50 30 0 30 31 12 100", "--from 1 --to 2 --to-type grid --to-zone 35"));
  }

  // A result in radians shows the file line's 11 decimals, as the command line writes them.
  void typedResultInRadiansKeepsElevenDecimals() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 0);
    Choose(Control<QComboBox>(w, "cbxDAngle"), 2);
    TypeBoxes(w, true, {"50", "27", "1.5", "30", "31", "22.7", "100"});
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(f.messages.shown.empty());
    const QStringList cli = CliPoint(f, "50 27 1.5 30 31 22.7 100", "--from 1 --to 2 --to-angle rad");
    QCOMPARE(ResultPoint(w), cli);
    // The length less the position of the point less 1 is the number of decimals. It is counted on
    // the command line's text, which the line before has found equal to the window's.
    QCOMPARE(cli[0].size() - cli[0].indexOf('.') - 1, 11);
  }

  void settingChangeOnEitherSideEmptiesTheResult() {
    // Each entry is a setting that takes part in the conversion, on one side or the other. The
    // height entries send the group's Click signal themselves: SK-42 names no geoid, so its height
    // group is disabled and cannot be used like the others.
    const std::vector<std::pair<const char*, std::function<void(TfPelorin&)>>> changes{
        {"source datum", [](TfPelorin& w) { Choose(Control<QComboBox>(w, "cbxSDatum"), 2); }},
        {"result datum", [](TfPelorin& w) { Choose(Control<QComboBox>(w, "cbxDDatum"), 3); }},
        {"result zone", [](TfPelorin& w) { TypeInto(Control<QLineEdit>(w, "ediDZone"), "36"); }},
        {"result zone emptied", [](TfPelorin& w) { TypeInto(Control<QLineEdit>(w, "ediDZone"), ""); }},
        {"source type", [](TfPelorin& w) { ClickItem(Control<TRadioGroup>(w, "rgpSType"), 2); }},
        {"result type", [](TfPelorin& w) { ClickItem(Control<TRadioGroup>(w, "rgpDType"), 0); }},
        {"result order", [](TfPelorin& w) { ClickItem(Control<TRadioGroup>(w, "rgpDOrder"), 1); }},
        {"source height", [](TfPelorin& w) { emit Control<TRadioGroup>(w, "rgpSHeight")->Click(); }},
        {"result height", [](TfPelorin& w) { emit Control<TRadioGroup>(w, "rgpDHeight")->Click(); }},
        {"source angle", [](TfPelorin& w) { Choose(Control<QComboBox>(w, "cbxSAngle"), 1); }},
        {"result horizontal units", [](TfPelorin& w) { Choose(Control<QComboBox>(w, "cbxDPlane"), 1); }},
        {"source vertical units", [](TfPelorin& w) { Choose(Control<QComboBox>(w, "cbxSVertical"), 2); }},
        {"result vertical units", [](TfPelorin& w) { Choose(Control<QComboBox>(w, "cbxDVertical"), 1); }},
    };
    // A new window for each change, because the first change already empties the result and would
    // hide whether the next one does so too.
    for (const auto& [what, change] : changes) {
      WindowFixture f;
      f.Start();
      TfPelorin& w = *f.window;
      ConvertASoundPoint(w, 0, 0);
      QVERIFY2(!Control<QLineEdit>(w, "ediDData")->text().isEmpty(), what);
      change(w);
      QVERIFY2(ResultIsEmpty(w), what);
    }
  }

  // An empty result zone box, like "*", puts each typed point into its own zone and says which.
  void resultWithoutAZoneTakesEachPointsOwnZone_data() {
    QTest::addColumn<QString>("zoneBox");
    QTest::newRow("empty") << "";
    QTest::newRow("star") << "*";
  }
  void resultWithoutAZoneTakesEachPointsOwnZone() {
    QFETCH(QString, zoneBox);
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
    // The box first holds 35 and is then overwritten, so the empty case is a zone that was taken
    // away and not one that was never typed. No trace of 35 may remain in the first point's
    // result.
    TypeInto(Control<QLineEdit>(w, "ediDZone"), zoneBox);
    // Six-degree zones numbered from 180 W: longitude 39 lies between 36 and 42, which is zone 37,
    // and 27 lies in zone 35. Returning to 39 shows that the zone is worked out for each point and
    // not kept from the one before.
    const std::pair<const char*, int> points[] = {{"39", 37}, {"27", 35}, {"39", 37}};
    for (const auto& [longitude, zone] : points) {
      TypeBoxes(w, true, {"50", "0", "0", longitude, "0", "0", "100"});
      Control<QPushButton>(w, "spbExec")->click();
      QVERIFY(f.messages.shown.empty());
      const std::string line = std::string("50 0 0 ") + longitude + " 0 0 100";
      // The command line is told the expected zone outright, so agreement proves the zone that the
      // window chose, not just the label beside it.
      QCOMPARE(ResultPoint(w), CliPoint(f, line, "--from 1 --to 2 --to-type grid --to-zone " + std::to_string(zone)));
      QCOMPARE(Control<QLabel>(w, "labDZoneUsed")->text(), QString("this point: zone %1").arg(zone));
      // The central meridian is that of the zone in use: 37 * 6 - 183 = 39 and 35 * 6 - 183 = 27.
      QCOMPARE(Control<QLabel>(w, "labDCM")->text().trimmed(), QString("%1.0").arg(zone * 6 - 183));
      // The zone found is shown next to the box and not written into it; a number there would fix
      // the zone for the next point.
      QCOMPARE(Control<QLineEdit>(w, "ediDZone")->text(), zoneBox);
    }
    // A change of order empties the result, and the remark about its zone has to go with it.
    ClickItem(Control<TRadioGroup>(w, "rgpDOrder"), 1);
    QVERIFY(Control<QLabel>(w, "labDZoneUsed")->text().isEmpty());
    if (zoneBox.isEmpty()) QVERIFY(Control<QLabel>(w, "labDCM")->text().isEmpty());
  }

  // An empty source zone box reads the zone from the easting's millions; a point without them is
  // refused.
  void sourceWithoutAZoneReadsTheEastingsMillions() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
    TypeInto(Control<QLineEdit>(w, "ediSZone"), "");
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
    // 5500000 divided by a million gives 5, the zone that the command line is given outright. The
    // later 500000 has no millions, so no zone can be read from it.
    TypeBoxes(w, true, {"", "", "5540944.468", "", "", "5500000", "100"});
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(ResultPoint(w), CliPoint(f, "5540944.468 5500000 100",
                                      "--from 1 --from-type grid --from-zone 5 --to 2 --to-type grid --to-zone 35"));
    QVERIFY(Control<QLineEdit>(w, "ediSZone")->text().isEmpty());
    TypeBoxes(w, true, {"", "", "5540944.468", "", "", "500000", "100"});
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{"Source zone not defined"});
    // The first point's result was still on screen, and the refusal must remove it.
    QVERIFY(ResultIsEmpty(w));
  }
};

// Opens the text window from the tool buttons beside the file and datum boxes. Each test that
// edits hands its actions to OnTextWindow before the click, because the click comes back after the
// text window has closed; afterwards the test looks at the file or the main window.
class TextWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void viewingAMissingFileSaysSo() {
    WindowFixture f;
    f.Start();
    Control<QRadioButton>(*f.window, "rdbSFile")->setChecked(true);
    Control<QLineEdit>(*f.window, "ediSFile")->setText(f.QPath("none.txt"));
    Control<QToolButton>(*f.window, "spbShowSFile")->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{"File " + f.Path("none.txt") + " not found."});
  }

  void okSavesTheEditAndCancelLeavesTheFile() {
    WindowFixture f;
    f.Start();
    f.WriteFile("in.txt", "A 1 2 3\r\n");
    Control<QRadioButton>(*f.window, "rdbSFile")->setChecked(true);
    Control<QLineEdit>(*f.window, "ediSFile")->setText(f.QPath("in.txt"));
    // The same edit is made twice, first dropped with Cancel and then confirmed, so the difference
    // in the file comes from the way the window was closed.
    OnTextWindow([](TFormMemo& m) {
      m.Memo->appendPlainText("B 4 5 6");
      m.bibCancel->click();
    });
    Control<QToolButton>(*f.window, "spbShowSFile")->click();
    QCOMPARE(f.ReadFile("in.txt"), std::string("A 1 2 3\r\n"));
    OnTextWindow([](TFormMemo& m) {
      QVERIFY(m.bibCancel->isEnabled());
      m.Memo->appendPlainText("B 4 5 6");
      QTest::keyClick(m.Memo, Qt::Key_Return, Qt::ControlModifier);  // Ctrl+Enter confirms
    });
    Control<QToolButton>(*f.window, "spbShowSFile")->click();
    // The added line is saved with CR LF, as the line already in the file has it.
    QCOMPARE(f.ReadFile("in.txt"), std::string("A 1 2 3\r\nB 4 5 6\r\n"));
  }

  void typedCommonPointsReplaceTheFilesUntilAFileIsChosen() {
    WindowFixture f;
    f.Start();
    // The named file does not exist. The text window opens all the same for common points, and OK
    // keeps what was typed in memory without creating the file.
    f.Find<QLineEdit>("ediSEllFile")->setText(f.QPath("none.txt"));
    OnTextWindow([](TFormMemo& m) {
      m.Memo->setPlainText("P1 1 2 3 4 5 6");
      m.bibOK->click();
    });
    f.Find<QToolButton>("spbShowSEllFile")->click();
    QVERIFY(HelmertTab(*f.window).PointsFromBuffer());
    QCOMPARE(HelmertTab(*f.window).BufferPoints(), std::vector<std::string>{"P1 1 2 3 4 5 6"});
    QVERIFY(QFile::exists(f.QPath("none.txt")) == false);
    // Typing a file name takes the points from the files again; the typed points no longer count.
    TypeInto(f.Find<QLineEdit>("ediSEllFile"), "a.txt");
    QVERIFY(!HelmertTab(*f.window).PointsFromBuffer());
  }

  // The catalogue editor writes back only what was edited: a comment in Windows-1251, one with a
  // no-break space, LF line ends, a blank last line and the lines around the edit stay byte for
  // byte; a line begun with Shift+Enter is a line of its own.
  void editingTheCatalogueKeepsItsCommentsByteForByte() {
    WindowFixture f;
    f.Start();
    // The first comment is not valid UTF-8, and Qt's plain text turns a no-break space into an
    // ordinary one. Saving the whole text again from the editor would damage both lines, so
    // unchanged lines have to keep their original bytes.
    const std::string comments = "; \xCA\xE0\xF2\xE0\xEB\xEE\xE3 (Windows-1251)\n; no-break\xC2\xA0space\n";
    f.WriteFile("Datums.ini", comments + "[Only]\n; the ellipsoid\na=6378137\nf=298.257223563\n\n");
    OnTextWindow([](TFormMemo& m) {
      // Blocks are counted from 0: two comments, the section, its comment, then a=6378137 as block
      // 4.
      QTextCursor cursor(m.Memo->document()->findBlockByNumber(4));  // a=6378137
      cursor.movePosition(QTextCursor::EndOfBlock);
      m.Memo->setTextCursor(cursor);
      QTest::keyClick(m.Memo, Qt::Key_Return, Qt::ShiftModifier);
      QTest::keyClicks(m.Memo, "; typed");
      // The line typed with Shift+Enter is now block 5, which moves f from 5 to 6. By default Qt
      // puts a line separator inside the same block there, and this index would then miss its
      // line.
      QTextCursor value(m.Memo->document()->findBlockByNumber(6));  // f=298.257223563
      // KeepAnchor selects the line to its end, so insertText replaces it instead of adding to it.
      value.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      value.insertText("f=298.257222101");
      m.bibOK->click();
    });
    Control<QToolButton>(*f.window, "spbShowSDatum")->click();
    QCOMPARE(f.ReadFile("Datums.ini"), comments + "[Only]\n; the ellipsoid\na=6378137\n; typed\nf=298.257222101\n\n");
    // The new value is in use without a restart: OK both saves the catalogue and loads it again.
    QCOMPARE(static_cast<double>(Datum(1).inverse_f), 298.257222101);
    // Opened and confirmed without a change, it is not written at all.
    const QDateTime written = QFileInfo(f.QPath("Datums.ini")).lastModified();
    OnTextWindow([](TFormMemo& m) {
      // The text is changed and changed back, so the editor was used but the content is the same.
      // An equal modification time afterwards shows that no write took place.
      m.Memo->appendPlainText("x");
      m.Memo->undo();
      m.bibOK->click();
    });
    Control<QToolButton>(*f.window, "spbShowSDatum")->click();
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(QFileInfo(f.QPath("Datums.ini")).lastModified(), written);
  }

  // A file larger than the window shows whole is shown by its first and last lines, read-only,
  // with a note that says how many lines are shown and how much between them is not; nothing is
  // written, whatever is typed. A file of the limit's size is shown whole and can be edited.
  void aLargeFileIsShownByItsEnds() {
    WindowFixture f;
    f.Start();
    // Keeps the limits as they were and puts them back in its destructor. FileViewLimits is shared
    // by the program, and a failing check leaves the function early, so a plain assignment at the
    // end could be skipped.
    struct TRestore {
      window_parts::TFileViewLimits kept = window_parts::FileViewLimits();
      ~TRestore() { window_parts::FileViewLimits() = kept; }
    } restore;
    // 200 lines of 36 bytes: a head of 300 bytes holds 8 whole lines, a tail of 400 bytes 11.
    std::string bytes;
    QStringList all;
    for (int i = 1; i <= 200; ++i) {
      all << QString("P%1 5591643.825 324153.019 100.50").arg(i, 3, 10, QChar('0'));
      bytes += all.back().toStdString() + "\r\n";
    }
    QCOMPARE(bytes.size(), size_t{7200});
    f.WriteFile("big.txt", bytes);
    Control<QRadioButton>(*f.window, "rdbSFile")->setChecked(true);
    Control<QLineEdit>(*f.window, "ediSFile")->setText(f.QPath("big.txt"));
    // The limit for a whole view is one byte below the file's 7200, so the file is just too large.
    // The head takes 8 lines, as 8 * 36 = 288 fits into 300, and the tail 11, as 11 * 36 = 396
    // fits into 400.
    window_parts::FileViewLimits() = {7199, 300, 400};
    QStringList shown;
    QString note, caption;
    bool readOnly = false, cancelEnabled = true;
    // The values are copied out and checked after the click: the text window is closed by then,
    // and a failing check inside the lambda would leave the lambda alone, not the test.
    OnTextWindow([&](TFormMemo& m) {
      shown = m.Lines();
      readOnly = m.Memo->isReadOnly();
      cancelEnabled = m.bibCancel->isEnabled();
      auto* label = m.findChild<QLabel*>("labNote");
      note = label && !label->isHidden() ? label->text() : QString();
      caption = m.windowTitle();
      QTest::keyClicks(m.Memo, "typed");
      QTest::keyClick(m.Memo, Qt::Key_Return, Qt::ControlModifier);
    });
    Control<QToolButton>(*f.window, "spbShowSFile")->click();
    QVERIFY(readOnly);
    QVERIFY(!cancelEnabled);
    QCOMPARE(caption, f.QPath("big.txt"));
    // Eight lines of the head, one marked line for the gap and eleven of the tail make 20. The
    // tail begins at index 200 - 11 = 189 of the full list.
    QCOMPARE(shown.size(), qsizetype{8 + 1 + 11});
    QCOMPARE(shown.mid(0, 8), all.mid(0, 8));
    QCOMPARE(shown.mid(9), all.mid(189));
    // Between them: the 181 lines of 36 bytes the window leaves out, said in the marked line and
    // in the note.
    const QString between = window_parts::SizeText(181 * 36);
    QCOMPARE(shown[8], QString("… %1 not shown …").arg(between));
    QCOMPARE(note, window_parts::FileEndsNote("big.txt", 7200, 8, 11, 181 * 36));
    QVERIFY2(note.startsWith("The file big.txt (7,200 bytes) is too large to show whole. Shown are its first lines "
                             "(8) and its last lines (11); 6,516 bytes between them are not shown."),
             qPrintable(note));
    // Text was typed and the window confirmed with Ctrl+Enter. Had the shortened view been saved,
    // the middle of the file would be lost.
    QCOMPARE(f.ReadFile("big.txt"), bytes);
    QVERIFY(f.messages.shown.empty());

    // The limit now equals the file's size, which must still count as small enough: the comparison
    // includes the limit itself.
    window_parts::FileViewLimits().wholeBytes = 7200;
    OnTextWindow([&](TFormMemo& m) {
      shown = m.Lines();
      readOnly = m.Memo->isReadOnly();
      note = m.findChild<QLabel*>("labNote")->isHidden() ? QString() : QString("shown");
      m.bibCancel->click();
    });
    Control<QToolButton>(*f.window, "spbShowSFile")->click();
    QCOMPARE(shown, all);
    QVERIFY(!readOnly);
    QVERIFY(note.isEmpty());
  }

  void editedCatalogueIsReloadedAndDatumNumbersLimited() {
    WindowFixture f;
    f.Start();
    // Row 6 is chosen while the longer catalogue is loaded. After the edit there are two rows, so
    // the number must come down to 2, the last row that exists.
    Choose(Control<QComboBox>(*f.window, "cbxSDatum"), 5);
    // Written after Start, so the window still holds the catalogue it began with. The text window
    // opens this file, and confirming it brings in both the row on disk and the one added in the
    // editor.
    f.WriteFile("Datums.ini", "[Only]\r\na=6378137\r\nf=298.257223563\r\n");
    OnTextWindow([](TFormMemo& m) {
      m.Memo->appendPlainText("[Second]\na=6378245\nf=298.3");
      m.bibOK->click();
    });
    Control<QToolButton>(*f.window, "spbShowSDatum")->click();
    QCOMPARE(Control<QComboBox>(*f.window, "cbxSDatum")->count(), 2);
    // The list on screen and the side used for converting must move together; if they differed,
    // the window would convert with a datum it does not show.
    QCOMPARE(f.window->gpTrans->Side(sideSource).DatumNum, 2);
    QCOMPARE(Control<QComboBox>(*f.window, "cbxSDatum")->currentText(), QString("Second"));
  }
};

// Follows settings through pelorin.ini in the fixture's folder. The window reads the file as it
// starts and writes it as it closes, so a test places its own file before Start and reads what was
// saved after Close.
class SettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void defaultsWithoutASettingsFile() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    // Index 1 is catalogue row 2, while the common points begin at index 0, row 1. The same two
    // rows are the fallback for stored numbers out of range.
    QCOMPARE(Control<QComboBox>(w, "cbxSDatum")->currentIndex(), 1);
    QCOMPARE(Control<TRadioGroup>(w, "rgpSType")->ItemIndex(), 0);
    QCOMPARE(Control<QComboBox>(w, "cbxSAngle")->currentIndex(), 0);
    QCOMPARE(Control<QComboBox>(w, "cbxSEll")->currentIndex(), 0);
    // No zone is assumed for common points: the boxes start empty.
    QCOMPARE(Control<QLineEdit>(w, "ediSEllZone")->text(), QString());
    QCOMPARE(Control<QLineEdit>(w, "ediDEllZone")->text(), QString());
    QVERIFY(Control<QRadioButton>(w, "rdbSInput")->isChecked() && Control<QRadioButton>(w, "rdbDOutput")->isChecked());
    QCOMPARE(Control<QComboBox>(w, "cbxLang")->currentIndex(), 0);
    QCOMPARE(w.pos(), QPoint(100, 100));
  }

  void everyChoiceSurvivesARestart() {
    WindowFixture f;
    // A section and a key that the test does not set through a control are put in first. Saving
    // must leave them in place, which the checks on MSKItemIndex and Download confirm after Close.
    f.WriteFile("pelorin.ini", "[Download]\r\nGridEndpoint=\r\n\r\n[MSK parameters]\r\nMSKItemIndex=4\r\n");
    f.Start();
    TfPelorin& w = *f.window;
    Choose(Control<QComboBox>(w, "cbxSDatum"), 2);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
    ClickItem(Control<TRadioGroup>(w, "rgpSOrder"), 1);
    TypeInto(Control<QLineEdit>(w, "ediSZone"), "12");
    Choose(Control<QComboBox>(w, "cbxSPlane"), 1);
    Choose(Control<QComboBox>(w, "cbxSVertical"), 2);
    Choose(Control<QComboBox>(w, "cbxDDatum"), 6);
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 0);
    Choose(Control<QComboBox>(w, "cbxDAngle"), 3);
    Choose(Control<QComboBox>(w, "cbxSEll"), 3);
    Choose(Control<QComboBox>(w, "cbxSEllType"), 2);
    Choose(Control<QComboBox>(w, "cbxDEllAngle"), 1);
    Choose(Control<QComboBox>(w, "cbxDEllVertical"), 1);
    Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
    Control<QLineEdit>(w, "ediSFile")->setText("/data/points.txt");
    Choose(Control<QComboBox>(w, "cbxLang"), 2);
    w.move(140, 120);
    f.Close();
    // The file is read directly before the window starts again, so a value that is saved wrongly
    // and misread in the same way cannot pass. The default of -1 stands for a missing key and
    // equals none of the expected values.
    TIniFile ini;
    ini.Load(f.Path("pelorin.ini"));
    QCOMPARE(ini.ReadInteger("MSK parameters", "MSKItemIndex", -1), int64_t(4));
    QCOMPARE(ini.ReadInteger("Common parameters", "Language", -1), int64_t(2));
    QCOMPARE(ini.ReadInteger("Source parameters", "Zone", -1), int64_t(12));
    QCOMPARE(ini.ReadInteger("Common parameters", "Left", -1), int64_t(140));
    QCOMPARE(ini.ReadInteger("Common parameters", "Top", -1), int64_t(120));
    QVERIFY(ini.SectionExists("Download"));
    f.Start();
    TfPelorin& v = *f.window;
    QCOMPARE(Control<QComboBox>(v, "cbxSDatum")->currentIndex(), 2);
    QCOMPARE(Control<TRadioGroup>(v, "rgpSType")->ItemIndex(), 1);
    QCOMPARE(Control<TRadioGroup>(v, "rgpSOrder")->ItemIndex(), 1);
    QCOMPARE(Control<QLineEdit>(v, "ediSZone")->text(), QString("12"));
    QCOMPARE(Control<QComboBox>(v, "cbxSPlane")->currentIndex(), 1);
    QCOMPARE(Control<QComboBox>(v, "cbxSVertical")->currentIndex(), 2);
    QCOMPARE(Control<QComboBox>(v, "cbxDDatum")->currentIndex(), 6);
    QCOMPARE(Control<QComboBox>(v, "cbxDAngle")->currentIndex(), 3);
    QCOMPARE(Control<QComboBox>(v, "cbxSEll")->currentIndex(), 3);
    QCOMPARE(Control<QComboBox>(v, "cbxSEllType")->currentIndex(), 2);
    QCOMPARE(Control<QComboBox>(v, "cbxDEllAngle")->currentIndex(), 1);
    QCOMPARE(Control<QComboBox>(v, "cbxDEllVertical")->currentIndex(), 1);
    // Just the source was switched to a file, yet both sides come back as files, because the two
    // radio pairs move together.
    QVERIFY(Control<QRadioButton>(v, "rdbSFile")->isChecked() && Control<QRadioButton>(v, "rdbDFile")->isChecked());
    QCOMPARE(Control<QLineEdit>(v, "ediSFile")->text(), QString("/data/points.txt"));
    QCOMPARE(Control<QComboBox>(v, "cbxLang")->currentIndex(), 2);
    QCOMPARE(v.pos(), QPoint(140, 120));
    QCOMPARE(Control<QTabWidget>(v, "PageCtrl")->tabText(0), QString("Исходные данные"));
  }

  void storedDatumNumbersBeyondTheCatalogue() {
    WindowFixture f;
    f.WriteFile("pelorin.ini",
                "[Source parameters]\r\nDatumNumber=99\r\n\r\n[Helmert source parameters]\r\nDatumNumber=0\r\n");
    // Stored datum numbers count from 1. Neither 99 nor 0 names a row, and each list falls back to
    // its own default: index 1 for the source, index 0 for the common points.
    f.Start();
    QCOMPARE(Control<QComboBox>(*f.window, "cbxSDatum")->currentIndex(), 1);
    QCOMPARE(f.Find<QComboBox>("cbxSEll")->currentIndex(), 0);
  }

  // Row 2 is refused: row 3 keeps its place in every list, and settings, a choice or Execute on
  // row 2 say why; nothing is converted with it.
  void aRefusedRowKeepsItsPlaceAndSaysWhy() {
    WindowFixture f;
    f.WriteFile("Datums.ini", "[One]\r\na=6378245\r\nf=298.3\r\n[Typo]\r\na=6378245\r\nf=298.3\r\n"
                              "FalseNorth=10,000,000\r\n[Three]\r\na=6378137\r\nf=298.257223563\r\n");
    f.WriteFile("pelorin.ini", "[Source parameters]\r\nDatumNumber=3\r\n\r\n[Destination parameters]\r\n"
                               "DatumNumber=2\r\n");
    f.Start();
    TfPelorin& w = *f.window;
    // FalseNorth is the seventh line of the file written above, counted from 1 over all sections.
    // The text stops at an open bracket, so the wording of the reason after it is left free.
    const std::string why = "Datum 2 [Typo] is refused: line 7: FalseNorth=10,000,000 (the value of FalseNorth";
    // Looks through the messages as they stand at the time of the call. The list is therefore
    // cleared before each step whose own message is wanted.
    auto saidWhy = [&] {
      for (const std::string& m : f.messages.shown)
        if (m.rfind(why, 0) == 0) return true;
      return false;
    };
    // The stored destination names row 2, so the reason is already given while the window starts.
    QVERIFY(saidWhy());
    for (QComboBox* list : {Control<QComboBox>(w, "cbxSDatum"), Control<QComboBox>(w, "cbxDDatum"),
                            Control<QComboBox>(w, "cbxSEll"), Control<QComboBox>(w, "cbxDEll")}) {
      QCOMPARE(list->count(), 3);
      QCOMPARE(list->itemText(1), QString("Typo"));
    }
    // The stored number 3 still means the third section. If the refused row were dropped from the
    // lists, the number would point past the end or at another datum.
    QCOMPARE(Control<QComboBox>(w, "cbxSDatum")->currentText(), QString("Three"));
    QCOMPARE(Control<QComboBox>(w, "cbxDDatum")->currentIndex(), 1);
    f.messages.shown.clear();
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(saidWhy());
    QCOMPARE(Control<QTabWidget>(w, "PageCtrl")->currentIndex(), int(TfPelorin::tabSource));
    QVERIFY(Control<QLineEdit>(w, "ediDLatS")->text().isEmpty());
    f.messages.shown.clear();
    // Leaving the refused row for a good one is silent; choosing it in another list gives the
    // reason once more.
    Choose(Control<QComboBox>(w, "cbxDDatum"), 0);
    QVERIFY(f.messages.shown.empty());
    Choose(Control<QComboBox>(w, "cbxSEll"), 1);
    QVERIFY(saidWhy());
  }
};

// Checks which language the window comes up in, given the stored choice, the system's locale and
// whether pelorin.lng is present, and that a new choice takes effect on the next start. The
// captions are fixed at the start, so locale, settings and language file all have to be in place
// before it.
class LanguageTest : public QObject {
  Q_OBJECT
 private slots:
  // savedChoice is what the list shows and the file holds afterwards, and it may differ from the
  // language seen. Choice 3 turns into 0, while choice 4 without the language file shows Russian
  // and stays 4, so Ukrainian returns once the file is there.
  void eachChoiceOnASampleOfCaptions_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("languageFile");
    QTest::addColumn<QStringList>("captions");  // tab 4, exit button, a radio item, a list item
    QTest::addColumn<int>("savedChoice");
    const QStringList english{"Add LCS", "&Exit", "Geographic", "Degrees Minutes Seconds"};
    const QStringList russian{"Добавить МСК", "Вы&ход", "Геодезические", "Градусы Минуты Секунды"};
    const QStringList ukrainian{"Додати МСК", "&Вихід", "Геодезичні", "Градуси Хвилини Секунди"};
    QTest::newRow("English") << 1 << "ru" << false << english << 1;
    QTest::newRow("Russian") << 2 << "" << false << russian << 2;
    QTest::newRow("Spanish becomes Automatic") << 3 << "" << false << english << 0;
    QTest::newRow("Automatic, Russian system") << 0 << "ru" << false << russian << 0;
    QTest::newRow("Automatic, Ukrainian user with the language file") << 0 << "uk" << true << ukrainian << 0;
    QTest::newRow("Automatic, Ukrainian user without it") << 0 << "uk" << false << russian << 0;
    QTest::newRow("Automatic, Russian system with the language file") << 0 << "ru" << true << russian << 0;
    QTest::newRow("Ukrainian with the language file") << 4 << "" << true << ukrainian << 4;
    QTest::newRow("Ukrainian without it") << 4 << "" << false << russian << 4;
  }
  void eachChoiceOnASampleOfCaptions() {
    QFETCH(int, choice);
    QFETCH(QString, locale);
    QFETCH(bool, languageFile);
    QFETCH(QStringList, captions);
    QFETCH(int, savedChoice);
    WindowFixture f;
    // The locale matters for choice 0. The row with choice 1 and locale ru shows that a fixed
    // choice wins over it.
    f.locale = locale.toStdString();
    if (languageFile) QVERIFY(QFile::copy(PELORIN_SOURCE_DIR "/data/pelorin.lng", f.QPath("pelorin.lng")));
    f.WriteFile("pelorin.ini", "[Common parameters]\r\nLanguage=" + std::to_string(choice) + "\r\n");
    f.Start();
    TfPelorin& w = *f.window;
    // The list is wrapped in its own brackets because the preprocessor does not see braces as
    // grouping: the commas inside would split it into several macro arguments.
    QCOMPARE((QStringList{Control<QTabWidget>(w, "PageCtrl")->tabText(4), Control<QPushButton>(w, "bibExit")->text(),
                          Control<TRadioGroup>(w, "rgpSType")->Button(0)->text(),
                          Control<QComboBox>(w, "cbxSAngle")->itemText(0)}),
             captions);
    QCOMPARE(Control<QComboBox>(w, "cbxLang")->currentIndex(), savedChoice);
    // Closing writes the settings, so the file read below holds the number as the window settled
    // it and not the one the test wrote.
    f.Close();
    TIniFile ini;
    ini.Load(f.Path("pelorin.ini"));
    QCOMPARE(ini.ReadInteger("Common parameters", "Language", -1), int64_t(savedChoice));
  }

  void anotherChoiceWaitsForTheNextStart() {
    WindowFixture f;
    f.WriteFile("pelorin.ini", "[Common parameters]\r\nLanguage=1\r\n");
    f.Start();
    Choose(Control<QComboBox>(*f.window, "cbxLang"), 2);
    // The captions stay English after the choice; the same tab is read again after Restart, when
    // the new language applies.
    QCOMPARE(Control<QTabWidget>(*f.window, "PageCtrl")->tabText(0), QString("Source data"));
    f.Restart();
    QCOMPARE(Control<QTabWidget>(*f.window, "PageCtrl")->tabText(0), QString("Исходные данные"));
  }
};

int RunWindowTests(int argc, char** argv) {
  // The results are joined with OR, so one failing class makes the return value nonzero and the
  // classes after it still run. The value is not a count of failures.
  int status = 0;
  // Each class is a temporary that lives until its call of run ends. All of them get the same
  // arguments, so an option given to the program applies to every class.
  auto run = [&](QObject&& test) { status |= QTest::qExec(&test, argc, argv); };
  run(WindowControlsTest());
  run(ConversionRunTest());
  run(TypedPointTest());
  run(TextWindowTest());
  run(SettingsTest());
  run(LanguageTest());
  // The screenshots come last and use the same arguments; without PELORIN_SCREENSHOTS its tests
  // are skipped and add nothing to the status.
  status |= RunScreenshots(argc, argv);
  return status;
}

#include "window_tests.moc"
