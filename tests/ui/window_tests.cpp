// The main window driven as a person drives it, with the message sink and the file dialogs
// answering: the control rules, typed and file conversions against the command line, the text
// window, the settings file and the interface languages.
#include "tests/ui/window_tests.h"

#include <QAccessible>
#include <functional>
#include <QFile>
#include <QRegularExpression>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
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
#include <QTimer>
#include <QToolButton>

#include "support/ini_file.h"
#include "support/languages.h"
#include "tests/ui/fixture.h"
#include "support/user_number_format.h"
#include "ui/radio_group.h"
#include "ui/window_numbers.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {
// Typed-input mode with a geographic DMS source on SK-42 (row 1) and a grid UTM destination.
void SetUpSk42ToUtm(TfPelorin& w) {
  Choose(w.src.cbxDatum, 0);
  ClickItem(w.src.rgpType, 0);
  Choose(w.src.cbxAngle, 0);
  w.src.rdbTyped->setChecked(true);
  Choose(w.dst.cbxDatum, 1);
  ClickItem(w.dst.rgpType, 1);
  ClickItem(w.dst.rgpOrder, 0);
}

// Source and destination both grid: file lines of names and northing, easting, height.
void SetUpFileRun(WindowFixture& f, const std::string& source, const std::string& result) {
  TfPelorin& w = *f.window;
  Choose(w.src.cbxDatum, 0);
  ClickItem(w.src.rgpType, 1);
  TypeInto(w.src.ediZone, "5");
  Choose(w.dst.cbxDatum, 1);
  ClickItem(w.dst.rgpType, 1);
  TypeInto(w.dst.ediZone, "35");
  w.src.rdbFile->setChecked(true);
  w.src.ediFile->setText(f.QPath(source));
  w.dst.ediFile->setText(f.QPath(result));
}

std::string ManyPointLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "P" + std::to_string(i) + " " + std::to_string(5540000 + i) + " 5500000 100\r\n";
  return text;
}
}  // namespace

class WindowControlsTest : public QObject {
  Q_OBJECT
 private slots:
  void everyControlHasItsNameAndEveryInputAName() {
    WindowFixture f;
    f.Start();
    f.window->show();
    for (const char* name : {"cbxSDatum", "ediSZone", "labSCM", "spbShowSDatum", "rgpSType", "rgpSOrder", "rgpSHeight",
                             "cbxSAngle", "cbxSPlane", "cbxSVertical", "rdbSFile", "rdbSInput", "ediSFile", "spbSFile",
                             "spbShowSFile", "labSLat", "labSLong", "labSAlt", "ediSLatD", "ediSLatM", "ediSLatS",
                             "ediSLongD", "ediSLongM", "ediSLongS", "ediSAlt", "ediSData", "butFromClip", "cbxDDatum",
                             "ediDZone", "labDCM", "spbShowDDatum", "rgpDType", "rgpDOrder", "rgpDHeight", "cbxDAngle",
                             "cbxDPlane", "cbxDVertical", "rdbDFile", "rdbDOutput", "ediDFile", "spbDFile",
                             "spbShowDFile", "labDLat", "labDLong", "labDAlt", "ediDLatD", "ediDAlt", "ediDData",
                             "butToClip", "cbxSEll", "ediSEllZone", "labSEllCM", "spbShowSEll", "ediSEllFile",
                             "spbSEllFile", "spbShowSEllFile", "cbxSEllType", "cbxSEllOrder", "cbxSEllAngle",
                             "cbxSEllPlane", "cbxSEllVertical", "cbxDEll", "ediDEllZone", "labDEllCM", "spbShowDEll",
                             "ediDEllFile", "spbDEllFile", "spbShowDEllFile", "cbxDEllType", "cbxDEllOrder",
                             "cbxDEllAngle", "cbxDEllPlane", "cbxDEllVertical", "chbHelmert", "spbShowHCoeffs",
                             "chbAffine", "spbShowACoeffs", "cbxLang", "spbExec", "bibExit", "stgList", "butShow",
                             "butCode", "popRegions"})
      QVERIFY2(f.Find<QObject>(name) != nullptr, name);
    for (QWidget* w : f.window->findChildren<QWidget*>()) {
      const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QToolButton*>(w);
      if (!input || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
      QVERIFY2(!QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty(),
               qPrintable(w->objectName()));
    }
    QVERIFY(f.window->width() >= 600 && f.window->height() >= 500);
    QCOMPARE(f.window->minimumSize(), f.window->maximumSize());
  }

  // The icon is drawn from the PNG beside the program: Debian's Qt reads no SVG without an extra package.
  void programIconIsDrawn() {
    WindowFixture f;
    QVERIFY(QFile::copy(PELORIN_BIN_DIR "/pelorin.png", QString::fromStdString(f.Path("pelorin.png"))));
    f.Start();
    const QIcon icon = ProgramIcon();
    QVERIFY(!icon.pixmap(32, 32).isNull());
    QCOMPARE(icon.pixmap(32, 32).toImage().pixelColor(16, 16).alpha(), 255);
  }

  void keyboardOrderFollowsTheReadingOrder() {
    WindowFixture f;
    f.Start();
    QStringList chain;
    QWidget* w = f.window->src.cbxDatum;
    for (int i = 0; i < 200 && (i == 0 || w != f.window->src.cbxDatum); ++i, w = w->nextInFocusChain())
      if (!w->objectName().isEmpty()) chain << w->objectName();
    const QStringList reading{"cbxSDatum", "spbShowSDatum", "ediSZone", "rgpSType_0", "rgpSOrder_0", "rgpSHeight_0",
                              "cbxSAngle", "cbxSPlane", "cbxSVertical", "rdbSFile", "ediSFile", "spbSFile",
                              "rdbSInput", "butFromClip", "ediSLatD", "ediSLatS", "ediSLongD", "ediSAlt"};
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
    Choose(w.src.cbxDatum, 0);
    ClickItem(w.src.rgpType, 1);
    Choose(w.dst.cbxDatum, 0);
    ClickItem(w.dst.rgpType, 1);
    TypeInto(w.src.ediZone, "*");
    QCOMPARE(w.dst.ediZone->text(), QString("*"));
    QVERIFY(w.src.zoneFromPoint && w.dst.zoneFromPoint);
    TypeInto(w.dst.ediZone, "7");
    QVERIFY(w.src.zoneFromPoint && !w.dst.zoneFromPoint);
    QCOMPARE(w.gpTrans->DestZone(), 7);
    QCOMPARE(w.dst.labCM->text().trimmed(), QString("39.0"));
  }

  void zoneTheDatumRefusesReverts() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Choose(w.src.cbxDatum, 0);
    ClickItem(w.src.rgpType, 1);
    TypeInto(w.src.ediZone, "6x");
    QCOMPARE(w.src.ediZone->text(), QString("6"));
    QCOMPARE(w.src.labCM->text(), QString("  33.0"));
    w.src.ediZone->setText("70");  // pasted: 6-degree zones end at 60
    emit w.src.ediZone->textEdited("70");
    QCOMPARE(w.src.ediZone->text(), QString("6"));
    QCOMPARE(w.gpTrans->SourceZone(), 6);
  }

  void typeGroupsSetOrderUnitsAndLabels() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    ClickItem(w.dst.rgpType, 1);
    // The geographic start stored order 3; as a grid the destination is North-East.
    QCOMPARE(w.dst.rgpOrder->ItemIndex(), 0);
    QCOMPARE(int(w.gpTrans->DestCoordOrder()), 1);
    ClickItem(w.dst.rgpOrder, 1);
    QCOMPARE(int(w.gpTrans->DestCoordOrder()), 2);
    ClickItem(w.dst.rgpType, 0);
    QCOMPARE(int(w.gpTrans->DestCoordOrder()), 3);
    QVERIFY(!w.dst.rgpOrder->isEnabled() && !w.dst.cbxPlane->isEnabled() && w.dst.cbxAngle->isEnabled());
    QCOMPARE(w.dst.labLat->text(), QString("Latitude"));
    ClickItem(w.src.rgpType, 1);
    ClickItem(w.src.rgpOrder, 1);
    ClickItem(w.src.rgpType, 2);
    QCOMPARE(int(w.gpTrans->SourceCoordOrder()), 2);
    QCOMPARE(w.src.labLat->text(), QString("X"));
    // Without a geoid the height group stands on Ellipsoidal and is disabled.
    ClickItem(w.src.rgpHeight, 1);
    Choose(w.src.cbxDatum, 0);  // SK-42 names no geoid
    QVERIFY(!w.src.rgpHeight->isEnabled());
    QCOMPARE(w.src.rgpHeight->ItemIndex(), 0);
  }

  void dmsBoxesShowOnlyForDegreesMinutesSeconds() {
    WindowFixture f;
    f.Start();
    f.window->show();
    TfPelorin& w = *f.window;
    ClickItem(w.src.rgpType, 0);
    Choose(w.src.cbxAngle, 0);
    QVERIFY(w.src.ediLatD->isVisible() && w.src.ediLongM->isVisible());
    const int narrowSeconds = w.src.ediLatS->width();
    Choose(w.src.cbxAngle, 1);
    QTest::qWait(0);
    QVERIFY(!w.src.ediLatD->isVisible() && !w.src.ediLongM->isVisible());
    QCOMPARE(w.src.ediLatS->toolTip(), QString("Decimal degrees"));
    QVERIFY(w.src.ediLatS->width() > narrowSeconds);
    ClickItem(w.src.rgpType, 1);
    Choose(w.src.cbxPlane, 2);
    QCOMPARE(w.src.ediLatS->toolTip(), QString("US Survey Feet"));
  }

  void pastedTextsSpreadOverTheBoxes_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("boxes");
    const QString dms = QString::fromUtf8("50°27'01.5\"N 30°31'22.7\"E");
    QTest::newRow("DMS") << 0 << 0 << "50 27 12.5 30 31 0.25 180"
                         << QStringList{"50", "27", "12.5", "30", "31", "0.25", "180"};
    QTest::newRow("DMS signs") << 0 << 0 << dms << QStringList{"50", "27", "01.5", "30", "31", "22.7", ""};
    QTest::newRow("primes, south and west") << 0 << 0 << QString::fromUtf8("50°27′01.5″S 30°31′22.7″W 12")
                                            << QStringList{"-50", "27", "01.5", "-30", "31", "22.7", "12"};
    QTest::newRow("DMS signs into decimal degrees")
        << 0 << 1 << dms << QStringList{"", "", "50.4504166666667", "", "", "30.5229722222222", ""};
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
    ClickItem(w.src.rgpType, type);
    Choose(w.src.cbxAngle, angle);
    w.src.rdbFile->setChecked(true);
    w.src.rdbTyped->setChecked(true);  // the typed mode has been entered: pasting spreads
    QApplication::clipboard()->setText(text);
    w.src.butClip->click();
    QStringList shown;
    for (QLineEdit* box : w.src.CoordinateBoxes()) shown << box->text();
    QCOMPARE(shown, boxes);
    QVERIFY(f.messages.shown.empty());
  }

  void pastedTextThatIsNoPointChangesNoBox() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    ClickItem(w.src.rgpType, 0);
    Choose(w.src.cbxAngle, 0);
    w.src.rdbTyped->setChecked(true);
    const QStringList typed{"50", "27", "0", "30", "31", "0", "100"};
    for (int i = 0; i < typed.size(); ++i) w.src.CoordinateBoxes()[static_cast<size_t>(i)]->setText(typed[i]);
    QApplication::clipboard()->setText("P1 50 27 1.5 E30");
    w.src.butClip->click();
    QStringList shown;
    for (QLineEdit* box : w.src.CoordinateBoxes()) shown << box->text();
    QCOMPARE(shown, typed);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY(f.messages.shown[0].find("P1 50 27 1.5 E30") != std::string::npos);
  }
};

class ConversionRunTest : public QObject {
  Q_OBJECT
 private slots:
  void typedDmsPointEqualsTheCommandLine() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    TypeInto(w.dst.ediZone, "35");
    const QStringList input{"50", "27", "12.5", "30", "31", "0.25", "180"};
    for (int i = 0; i < input.size(); ++i) w.src.CoordinateBoxes()[static_cast<size_t>(i)]->setText(input[i]);
    w.spbExec->click();
    QCOMPARE(w.PageCtrl->currentIndex(), int(TfPelorin::tabResult));
    f.WriteFile("p.txt", "1\t50 27 12.5\t30 31 0.25\t180\n");
    const QStringList cli = QString::fromStdString(RunCliConvert(f.Path("p.txt") + " - --from 1 --from-type geo "
                                                                 "--from-angle dms --to 2 --to-type grid --to-zone 35"))
                                .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QCOMPARE(cli.size(), 4);
    QCOMPARE(w.dst.ediLatS->text().toDouble(), cli[1].toDouble());
    QCOMPARE(w.dst.ediLongS->text().toDouble(), cli[2].toDouble());
    QCOMPARE(w.dst.ediAlt->text().toDouble(), cli[3].toDouble());
    QCOMPARE(w.dst.ediData->text().split('\t', Qt::SkipEmptyParts).first().trimmed(), cli[1]);
    QVERIFY(f.messages.shown.empty());
  }

  void typedDmsResultKeepsTheSignInTheDegreeBox() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Choose(w.src.cbxDatum, 1);
    ClickItem(w.src.rgpType, 0);
    Choose(w.dst.cbxDatum, 1);
    ClickItem(w.dst.rgpType, 0);
    Choose(w.dst.cbxAngle, 0);
    const QStringList input{"-0", "30", "0", "-10", "15", "30.5", "0"};
    for (int i = 0; i < input.size(); ++i) w.src.CoordinateBoxes()[static_cast<size_t>(i)]->setText(input[i]);
    w.spbExec->click();
    QCOMPARE(w.dst.ediLatD->text(), QString("-0"));
    QCOMPARE(w.dst.ediLatM->text(), QString("30"));
    QCOMPARE(w.dst.ediLongD->text(), QString("-10"));
    QCOMPARE(w.dst.ediLongS->text(), QString("30.500000"));
  }

  void emptyBoxesConvertTheZeroPoint() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    TypeInto(w.dst.ediZone, "31");
    w.spbExec->click();
    for (QLineEdit* box : w.src.CoordinateBoxes()) QCOMPARE(box->text(), QString("0"));
    QVERIFY(!w.dst.ediLatS->text().isEmpty());
  }

  void zoneBoxWithoutANumberStopsTheRun() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    w.dst.ediZone->setText("x");
    w.spbExec->click();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY(f.messages.shown[0].find("'x'") != std::string::npos);
    QCOMPARE(w.PageCtrl->currentIndex(), int(TfPelorin::tabSource));
    QVERIFY(w.dst.ediLatS->text().isEmpty());
  }

  void fileRunWritesTheBytesOfTheCommandLine() {
    WindowFixture f;
    f.Start();
    f.WriteFile("in.txt", "; survey\r\nA 5540944.468 5500000 100\r\n\r\nB 5600000 5400000.5 12.25\r\nbad line\r\n");
    SetUpFileRun(f, "in.txt", "out.txt");
    f.window->spbExec->click();
    const std::string cli = RunCliConvert(f.Path("in.txt") + " " + f.Path("cli.txt") +
                                          " --from 1 --from-type grid --from-zone 5 --to 2 --to-type grid --to-zone 35");
    QVERIFY(!f.ReadFile("out.txt").empty());
    QCOMPARE(QString::fromStdString(f.ReadFile("out.txt")), QString::fromStdString(f.ReadFile("cli.txt")));
    QCOMPARE(f.messages.shown.size(), size_t(2));
    QCOMPARE(f.messages.shown[0], std::string("Transformation complete."));
    QVERIFY(f.messages.shown[1].find("Source data format error.") == 0);
    QVERIFY(f.messages.shown[1].find(": 1") != std::string::npos);
  }

  // Far from the zones' central meridians on both sides: the closing message says so once per
  // side, naming the row and the widest distance.
  void fileRunSaysOnceWhatItMet() {
    WindowFixture f;
    f.Start();
    f.WriteFile("in.txt", "A 5540944.468 5500000 100\r\nB 5540944.468 5900000 100\r\nC 5540944.468 5910000 100\r\n");
    SetUpFileRun(f, "in.txt", "out.txt");
    f.window->spbExec->click();
    QCOMPARE(f.messages.shown.size(), size_t(2));
    QCOMPARE(f.messages.shown[0], std::string("Transformation complete."));
    const std::string& notice = f.messages.shown[1];
    QVERIFY2(notice.find("2 points more than 4° from the central meridian of SK-42 Gauss-Kruger 6 (up to 5.7") == 0,
             notice.c_str());
    QVERIFY2(notice.find("\n2 points more than 4° from the central meridian of UTM (WGS 84) (up to 5.7") !=
                 std::string::npos,
             notice.c_str());
  }

  void typedPointSaysWhatItMet() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    TypeInto(w.dst.ediZone, "31");
    const QStringList input{"50", "0", "0", "27", "0", "0", "0"};
    for (int i = 0; i < input.size(); ++i) w.src.CoordinateBoxes()[static_cast<size_t>(i)]->setText(input[i]);
    w.spbExec->click();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY2(f.messages.shown[0].find("1 points more than 4° from the central meridian of UTM (WGS 84) (up to 24.0") == 0,
             f.messages.shown[0].c_str());
    w.spbExec->click();  // a second run says it again, with its own count
    QCOMPARE(f.messages.shown.size(), size_t(2));
    QCOMPARE(f.messages.shown[1], f.messages.shown[0]);
  }

  void commentsOnlyGiveAnEmptyResult() {
    WindowFixture f;
    f.Start();
    f.WriteFile("in.txt", "; nothing\r\n\r\n;\r\n");
    SetUpFileRun(f, "in.txt", "out.txt");
    f.window->spbExec->click();
    QVERIFY(QFile::exists(f.QPath("out.txt")));
    QCOMPARE(f.ReadFile("out.txt"), std::string());
    QCOMPARE(f.messages.shown, std::vector<std::string>{"Transformation complete."});
  }

  void missingSourceAndRefusedOverwrite() {
    WindowFixture f;
    f.Start();
    SetUpFileRun(f, "absent.txt", "out.txt");
    f.window->spbExec->click();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.window->PageCtrl->currentIndex(), int(TfPelorin::tabSource));
    f.WriteFile("in.txt", "A 5540944.468 5500000 100\r\n");
    f.WriteFile("out.txt", "keep me");
    f.window->src.ediFile->setText(f.QPath("in.txt"));
    f.messages.answers = {false};
    f.window->spbExec->click();
    QCOMPARE(f.messages.asked.size(), size_t(1));
    QCOMPARE(f.ReadFile("out.txt"), std::string("keep me"));
    QCOMPARE(f.window->PageCtrl->currentIndex(), int(TfPelorin::tabResult));
  }

  // Choosing the result file deletes nothing; the name confirmed in the save dialog is not asked
  // about again in the next run, which replaces the file; the run after that asks.
  void browsedResultFileIsKeptUntilTheRunReplacesIt() {
    WindowFixture f;
    f.Start();
    f.WriteFile("in.txt", "A 5540944.468 5500000 100\r\n");
    f.WriteFile("out.txt", "old result");
    SetUpFileRun(f, "in.txt", "other.txt");
    f.dialogs.saveAnswers = {f.QPath("out.txt")};
    f.window->dst.spbFile->click();
    QCOMPARE(f.window->dst.ediFile->text(), f.QPath("out.txt"));
    QCOMPARE(f.ReadFile("out.txt"), std::string("old result"));
    QCOMPARE(f.dialogs.titles, QStringList{"Result data file name"});
    f.window->spbExec->click();
    QVERIFY(f.messages.asked.empty());
    QVERIFY(f.ReadFile("out.txt").rfind("A\t", 0) == 0);

    // The dialog's answer covered that run only: the next one asks, and No keeps the first result.
    const std::string first = f.ReadFile("out.txt");
    f.WriteFile("in.txt", "B 5540944.468 5500000 100\r\n");
    f.messages.answers = {false};
    f.window->spbExec->click();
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
    QTimer::singleShot(0, [&] {
      if (auto* progress = f.window->findChild<QProgressDialog*>("ConversionProgress")) progress->cancel();
    });
    f.window->spbExec->click();
    QCOMPARE(f.ReadFile("out.txt"), std::string("old result"));
    QCOMPARE(f.messages.shown, std::vector<std::string>{"Operation canceled"});
    QVERIFY(f.window->spbExec->isEnabled());
  }

  // Windows show numbers with the desktop locale's separators, the copied result too; files keep
  // the point.
  void resultBoxesUseTheDesktopNumberFormat() {
    const TNumberFormat saved = UserNumberFormat();
    ApplyDesktopNumberFormat(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(QString::fromStdString(FormatNumber(1234567.25L, 2)), QString("1 234 567,25"));
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    TypeInto(w.dst.ediZone, "35");
    w.src.ediLatD->setText("50");
    w.src.ediLongD->setText("30");
    w.spbExec->click();
    UserNumberFormat() = saved;
    QVERIFY2(w.dst.ediLatS->text().contains(',') && !w.dst.ediLatS->text().contains('.'),
             qPrintable(w.dst.ediLatS->text()));
    QVERIFY(w.dst.ediData->text().contains(',') && !w.dst.ediData->text().contains('.'));
  }

  void droppedFileBecomesTheSource() {
    WindowFixture f;
    f.Start();
    f.WriteFile("dropped.txt", "A 1 2 3\r\n");
    f.window->PageCtrl->setCurrentIndex(TfPelorin::tabHelmert);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(f.QPath("dropped.txt"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &drop);
    QCOMPARE(f.window->src.ediFile->text(), f.QPath("dropped.txt"));
    QVERIFY(f.window->src.rdbFile->isChecked() && f.window->dst.rdbFile->isChecked());
    QCOMPARE(f.window->PageCtrl->currentIndex(), int(TfPelorin::tabSource));
  }

  void executeOnTheCodingTabDoesNothing() {
    WindowFixture f;
    f.Start();
    SetUpSk42ToUtm(*f.window);
    f.window->PageCtrl->setCurrentIndex(TfPelorin::tabCoding);
    f.window->spbExec->click();
    QVERIFY(f.window->src.ediLatS->text().isEmpty());
    QCOMPARE(f.window->PageCtrl->currentIndex(), int(TfPelorin::tabCoding));
  }
};

namespace {
QStringList BoxTexts(const TConversionSide& side) {
  QStringList texts;
  for (QLineEdit* box : side.CoordinateBoxes()) texts << box->text();
  return texts;
}

bool ResultIsEmpty(const TfPelorin& w) {
  return BoxTexts(w.dst).join("").isEmpty() && w.dst.ediData->text().isEmpty();
}

void TypeBoxes(TConversionSide& side, const QStringList& texts) {
  const std::vector<QLineEdit*> boxes = side.CoordinateBoxes();
  for (int i = 0; i < texts.size(); ++i) boxes[static_cast<size_t>(i)]->setText(texts[i]);
}

// The point of the CLI's one output line for a point line, after its name.
QStringList CliPoint(WindowFixture& f, const std::string& line, const std::string& args) {
  f.WriteFile("cli_point.txt", "1\t" + line + "\n");
  return QString::fromStdString(RunCliConvert(f.Path("cli_point.txt") + " - " + args))
      .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)
      .mid(1);
}

QStringList ResultPoint(const TfPelorin& w) {
  return w.dst.ediData->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

// Source geographic on SK-42 in the angle format, destination UTM in zone 35; a sound point typed
// and converted, so that a result stands in the boxes.
void ConvertASoundPoint(TfPelorin& w, int type, int angle) {
  SetUpSk42ToUtm(w);
  ClickItem(w.src.rgpType, type);
  if (type == 0) Choose(w.src.cbxAngle, angle);
  if (type == 1) TypeInto(w.src.ediZone, "5");
  TypeInto(w.dst.ediZone, "35");
  if (type == 1) TypeBoxes(w.src, {"", "", "5540944.468", "", "", "5500000", "100"});
  else if (angle == 0) TypeBoxes(w.src, {"50", "27", "0", "30", "31", "0", "100"});
  else TypeBoxes(w.src, {"", "", "50.45", "", "", "30.52", "100"});
  w.spbExec->click();
}
}  // namespace

class TypedPointTest : public QObject {
  Q_OBJECT
 private slots:
  void boxThatIsNotOneNumberIsNamedAndEmptiesTheResult_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("a word in the altitude") << 0 << 0 << "ediSAlt" << "abc" << "Altitude, Metres: 'abc' is not a number.";
    QTest::newRow("letter O") << 0 << 1 << "ediSLatS" << "3O" << "Latitude, Decimal degrees: '3O' is not a number.";
    QTest::newRow("two numbers") << 0 << 1 << "ediSLongS" << "3 0"
                                 << "Longitude, Decimal degrees: '3 0' is not a number.";
    QTest::newRow("comma in a point format") << 1 << 0 << "ediSLatS" << "5540944,468"
                                             << "X, Metres: '5540944,468' is not a number.";
    QTest::newRow("two separators") << 1 << 0 << "ediSLongS" << "5500000.0.1"
                                    << "Y, Metres: '5500000.0.1' is not a number.";
    QTest::newRow("fraction of degrees") << 0 << 0 << "ediSLatD" << "50.5"
                                         << "Latitude, Degrees: '50.5' is not a whole number.";
    QTest::newRow("sixty minutes") << 0 << 0 << "ediSLongM" << "60"
                                   << "Longitude, Minutes: '60' must be at least 0 and less than 60.";
    QTest::newRow("negative seconds") << 0 << 0 << "ediSLatS" << "-1"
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
    ConvertASoundPoint(w, type, angle);
    QVERIFY(!w.dst.ediData->text().isEmpty());
    QVERIFY(f.messages.shown.empty());
    f.Find<QLineEdit>(box.toLatin1().constData())->setText(text);
    w.spbExec->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{message.toStdString()});
    QVERIFY2(ResultIsEmpty(w), qPrintable(BoxTexts(w.dst).join('|')));
    QCOMPARE(w.PageCtrl->currentIndex(), int(TfPelorin::tabSource));
    QApplication::clipboard()->setText("before");
    w.dst.butClip->click();
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));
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
    Choose(w.src.cbxAngle, 1);
    TypeInto(w.dst.ediZone, "35");
    TypeBoxes(w.src, {"", "", "5,045E1", "", "", "30.52", QString::fromUtf8("\u22120,5")});
    w.spbExec->click();
    UserNumberFormat() = saved;
    QVERIFY(f.messages.shown.empty());
    QStringList cli = CliPoint(f, "50.45 30.52 -0.5", "--from 1 --from-angle deg --to 2 --to-type grid --to-zone 35");
    for (QString& field : cli) field.replace('.', ',');  // the result as the desktop writes numbers
    QCOMPARE(ResultPoint(w), cli);
  }

  void settingChangeOnEitherSideEmptiesTheResult() {
    const std::vector<std::pair<const char*, std::function<void(TfPelorin&)>>> changes{
        {"source datum", [](TfPelorin& w) { Choose(w.src.cbxDatum, 2); }},
        {"result datum", [](TfPelorin& w) { Choose(w.dst.cbxDatum, 3); }},
        {"result zone", [](TfPelorin& w) { TypeInto(w.dst.ediZone, "36"); }},
        {"result zone emptied", [](TfPelorin& w) { TypeInto(w.dst.ediZone, ""); }},
        {"source type", [](TfPelorin& w) { ClickItem(w.src.rgpType, 2); }},
        {"result type", [](TfPelorin& w) { ClickItem(w.dst.rgpType, 0); }},
        {"result order", [](TfPelorin& w) { ClickItem(w.dst.rgpOrder, 1); }},
        {"source height", [](TfPelorin& w) { emit w.src.rgpHeight->Click(); }},
        {"result height", [](TfPelorin& w) { emit w.dst.rgpHeight->Click(); }},
        {"source angle", [](TfPelorin& w) { Choose(w.src.cbxAngle, 1); }},
        {"result horizontal units", [](TfPelorin& w) { Choose(w.dst.cbxPlane, 1); }},
        {"source vertical units", [](TfPelorin& w) { Choose(w.src.cbxVertical, 2); }},
        {"result vertical units", [](TfPelorin& w) { Choose(w.dst.cbxVertical, 1); }},
    };
    for (const auto& [what, change] : changes) {
      WindowFixture f;
      f.Start();
      TfPelorin& w = *f.window;
      ConvertASoundPoint(w, 0, 0);
      QVERIFY2(!w.dst.ediData->text().isEmpty(), what);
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
    TypeInto(w.dst.ediZone, "35");
    TypeInto(w.dst.ediZone, zoneBox);
    const std::pair<const char*, int> points[] = {{"39", 37}, {"27", 35}, {"39", 37}};
    for (const auto& [longitude, zone] : points) {
      TypeBoxes(w.src, {"50", "0", "0", longitude, "0", "0", "100"});
      w.spbExec->click();
      QVERIFY(f.messages.shown.empty());
      const std::string line = std::string("50 0 0 ") + longitude + " 0 0 100";
      QCOMPARE(ResultPoint(w), CliPoint(f, line, "--from 1 --to 2 --to-type grid --to-zone " + std::to_string(zone)));
      QCOMPARE(w.dst.labZoneUsed->text(), QString("this point: zone %1").arg(zone));
      QCOMPARE(w.dst.labCM->text().trimmed(), QString("%1.0").arg(zone * 6 - 183));
      QCOMPARE(w.dst.ediZone->text(), zoneBox);
    }
    ClickItem(w.dst.rgpOrder, 1);
    QVERIFY(w.dst.labZoneUsed->text().isEmpty());
    if (zoneBox.isEmpty()) QVERIFY(w.dst.labCM->text().isEmpty());
  }

  // An empty source zone box reads the zone from the easting's millions; a point without them is
  // refused.
  void sourceWithoutAZoneReadsTheEastingsMillions() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpSk42ToUtm(w);
    ClickItem(w.src.rgpType, 1);
    TypeInto(w.src.ediZone, "");
    TypeInto(w.dst.ediZone, "35");
    TypeBoxes(w.src, {"", "", "5540944.468", "", "", "5500000", "100"});
    w.spbExec->click();
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(ResultPoint(w), CliPoint(f, "5540944.468 5500000 100",
                                      "--from 1 --from-type grid --from-zone 5 --to 2 --to-type grid --to-zone 35"));
    QVERIFY(w.src.ediZone->text().isEmpty());
    TypeBoxes(w.src, {"", "", "5540944.468", "", "", "500000", "100"});
    w.spbExec->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{"Source zone not defined"});
    QVERIFY(ResultIsEmpty(w));
  }
};

class TextWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void viewingAMissingFileSaysSo() {
    WindowFixture f;
    f.Start();
    f.window->src.rdbFile->setChecked(true);
    f.window->src.ediFile->setText(f.QPath("none.txt"));
    f.window->src.spbShowFile->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{"File " + f.Path("none.txt") + " not found."});
  }

  void okSavesTheEditAndCancelLeavesTheFile() {
    WindowFixture f;
    f.Start();
    f.WriteFile("in.txt", "A 1 2 3\r\n");
    f.window->src.rdbFile->setChecked(true);
    f.window->src.ediFile->setText(f.QPath("in.txt"));
    OnTextWindow([](TFormMemo& m) {
      m.Memo->appendPlainText("B 4 5 6");
      m.bibCancel->click();
    });
    f.window->src.spbShowFile->click();
    QCOMPARE(f.ReadFile("in.txt"), std::string("A 1 2 3\r\n"));
    OnTextWindow([](TFormMemo& m) {
      QVERIFY(m.bibCancel->isEnabled());
      m.Memo->appendPlainText("B 4 5 6");
      QTest::keyClick(m.Memo, Qt::Key_Return, Qt::ControlModifier);  // Ctrl+Enter confirms
    });
    f.window->src.spbShowFile->click();
    QCOMPARE(f.ReadFile("in.txt"), std::string("A 1 2 3\r\nB 4 5 6\r\n"));
  }

  void typedCommonPointsReplaceTheFilesUntilAFileIsChosen() {
    WindowFixture f;
    f.Start();
    f.Find<QLineEdit>("ediSEllFile")->setText(f.QPath("none.txt"));
    OnTextWindow([](TFormMemo& m) {
      m.Memo->setPlainText("P1 1 2 3 4 5 6");
      m.bibOK->click();
    });
    f.Find<QToolButton>("spbShowSEllFile")->click();
    QVERIFY(f.window->PointsFromBuffer);
    QCOMPARE(f.window->BufferPoints, std::vector<std::string>{"P1 1 2 3 4 5 6"});
    QVERIFY(QFile::exists(f.QPath("none.txt")) == false);
    TypeInto(f.Find<QLineEdit>("ediSEllFile"), "a.txt");
    QVERIFY(!f.window->PointsFromBuffer);
  }

  void editedCatalogueIsReloadedAndDatumNumbersLimited() {
    WindowFixture f;
    f.Start();
    Choose(f.window->src.cbxDatum, 5);
    f.WriteFile("Datums.ini", "[Only]\r\na=6378137\r\nf=298.257223563\r\n");
    OnTextWindow([](TFormMemo& m) {
      m.Memo->appendPlainText("[Second]\na=6378245\nf=298.3");
      m.bibOK->click();
    });
    f.window->src.spbShowDatum->click();
    QCOMPARE(f.window->src.cbxDatum->count(), 2);
    QCOMPARE(f.window->gpTrans->SourceDatumNumber(), 2);
    QCOMPARE(f.window->src.cbxDatum->currentText(), QString("Second"));
  }
};

class SettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void defaultsWithoutASettingsFile() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    QCOMPARE(w.src.cbxDatum->currentIndex(), 1);
    QCOMPARE(w.src.rgpType->ItemIndex(), 0);
    QCOMPARE(w.src.cbxAngle->currentIndex(), 0);
    QCOMPARE(w.hsrc.cbxEll->currentIndex(), 0);
    QCOMPARE(w.hsrc.ediEllZone->text(), QString("5"));
    QCOMPARE(w.hdst.ediEllZone->text(), QString("35"));
    QVERIFY(w.src.rdbTyped->isChecked() && w.dst.rdbTyped->isChecked());
    QCOMPARE(w.cbxLang->currentIndex(), 0);
    QCOMPARE(w.pos(), QPoint(100, 100));
  }

  void everyChoiceSurvivesARestart() {
    WindowFixture f;
    f.WriteFile("pelorin.ini", "[Download]\r\nGridEndpoint=\r\n\r\n[MSK parameters]\r\nMSKItemIndex=4\r\n");
    f.Start();
    TfPelorin& w = *f.window;
    Choose(w.src.cbxDatum, 2);
    ClickItem(w.src.rgpType, 1);
    ClickItem(w.src.rgpOrder, 1);
    TypeInto(w.src.ediZone, "12");
    Choose(w.src.cbxPlane, 1);
    Choose(w.src.cbxVertical, 2);
    Choose(w.dst.cbxDatum, 6);
    ClickItem(w.dst.rgpType, 0);
    Choose(w.dst.cbxAngle, 3);
    Choose(w.hsrc.cbxEll, 3);
    Choose(w.hsrc.cbxEllType, 2);
    Choose(w.hdst.cbxEllAngle, 1);
    Choose(w.hdst.cbxEllVertical, 1);
    w.src.rdbFile->setChecked(true);
    w.src.ediFile->setText("/data/points.txt");
    Choose(w.cbxLang, 2);
    w.move(140, 120);
    f.Close();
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
    QCOMPARE(v.src.cbxDatum->currentIndex(), 2);
    QCOMPARE(v.src.rgpType->ItemIndex(), 1);
    QCOMPARE(v.src.rgpOrder->ItemIndex(), 1);
    QCOMPARE(v.src.ediZone->text(), QString("12"));
    QCOMPARE(v.src.cbxPlane->currentIndex(), 1);
    QCOMPARE(v.src.cbxVertical->currentIndex(), 2);
    QCOMPARE(v.dst.cbxDatum->currentIndex(), 6);
    QCOMPARE(v.dst.cbxAngle->currentIndex(), 3);
    QCOMPARE(v.hsrc.cbxEll->currentIndex(), 3);
    QCOMPARE(v.hsrc.cbxEllType->currentIndex(), 2);
    QCOMPARE(v.hdst.cbxEllAngle->currentIndex(), 1);
    QCOMPARE(v.hdst.cbxEllVertical->currentIndex(), 1);
    QVERIFY(v.src.rdbFile->isChecked() && v.dst.rdbFile->isChecked());
    QCOMPARE(v.src.ediFile->text(), QString("/data/points.txt"));
    QCOMPARE(v.cbxLang->currentIndex(), 2);
    QCOMPARE(v.pos(), QPoint(140, 120));
    QCOMPARE(v.PageCtrl->tabText(0), QString("Исходные данные"));
  }

  void storedDatumNumbersBeyondTheCatalogue() {
    WindowFixture f;
    f.WriteFile("pelorin.ini",
                "[Source parameters]\r\nDatumNumber=99\r\n\r\n[Helmert source parameters]\r\nDatumNumber=0\r\n");
    f.Start();
    QCOMPARE(f.window->src.cbxDatum->currentIndex(), 1);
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
    const std::string why = "Datum 2 [Typo] is refused: line 7: FalseNorth=10,000,000 (the value of FalseNorth";
    auto saidWhy = [&] {
      for (const std::string& m : f.messages.shown)
        if (m.rfind(why, 0) == 0) return true;
      return false;
    };
    QVERIFY(saidWhy());
    for (QComboBox* list : {w.src.cbxDatum, w.dst.cbxDatum, w.hsrc.cbxEll, w.hdst.cbxEll}) {
      QCOMPARE(list->count(), 3);
      QCOMPARE(list->itemText(1), QString("Typo"));
    }
    QCOMPARE(w.src.cbxDatum->currentText(), QString("Three"));
    QCOMPARE(w.dst.cbxDatum->currentIndex(), 1);
    f.messages.shown.clear();
    w.spbExec->click();
    QVERIFY(saidWhy());
    QCOMPARE(w.PageCtrl->currentIndex(), int(TfPelorin::tabSource));
    QVERIFY(w.dst.ediLatS->text().isEmpty());
    f.messages.shown.clear();
    Choose(w.dst.cbxDatum, 0);
    QVERIFY(f.messages.shown.empty());
    Choose(w.hsrc.cbxEll, 1);
    QVERIFY(saidWhy());
  }
};

class LanguageTest : public QObject {
  Q_OBJECT
 private slots:
  void eachChoiceOnASampleOfCaptions_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("languageFile");
    QTest::addColumn<QStringList>("captions");  // tab 4, exit button, a radio item, a list item
    QTest::addColumn<int>("savedChoice");
    const QStringList english{"Add LCS", "&Exit", "Geographic", "Degrees Minutes Seconds"};
    const QStringList russian{"Добавить МСК", "Выход", "Геодезические", "Градусы Минуты Секунды"};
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
    f.locale = locale.toStdString();
    if (languageFile) QVERIFY(QFile::copy(PELORIN_SOURCE_DIR "/data/pelorin.lng", f.QPath("pelorin.lng")));
    f.WriteFile("pelorin.ini", "[Common parameters]\r\nLanguage=" + std::to_string(choice) + "\r\n");
    f.Start();
    TfPelorin& w = *f.window;
    QCOMPARE((QStringList{w.PageCtrl->tabText(4), w.bibExit->text(), w.src.rgpType->Button(0)->text(),
                          w.src.cbxAngle->itemText(0)}),
             captions);
    QCOMPARE(w.cbxLang->currentIndex(), savedChoice);
    f.Close();
    TIniFile ini;
    ini.Load(f.Path("pelorin.ini"));
    QCOMPARE(ini.ReadInteger("Common parameters", "Language", -1), int64_t(savedChoice));
  }

  void anotherChoiceWaitsForTheNextStart() {
    WindowFixture f;
    f.WriteFile("pelorin.ini", "[Common parameters]\r\nLanguage=1\r\n");
    f.Start();
    Choose(f.window->cbxLang, 2);
    QCOMPARE(f.window->PageCtrl->tabText(0), QString("Source data"));
    f.Restart();
    QCOMPARE(f.window->PageCtrl->tabText(0), QString("Исходные данные"));
  }
};

int RunWindowTests(int argc, char** argv) {
  int status = 0;
  auto run = [&](QObject&& test) { status |= QTest::qExec(&test, argc, argv); };
  run(WindowControlsTest());
  run(ConversionRunTest());
  run(TypedPointTest());
  run(TextWindowTest());
  run(SettingsTest());
  run(LanguageTest());
  status |= RunScreenshots(argc, argv);
  return status;
}

#include "window_tests.moc"
