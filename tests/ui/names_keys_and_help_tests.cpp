// What a run says about its file names before it starts, the
// keys that run and switch, and help that cannot be opened.
#include "tests/ui/names_keys_and_help_tests.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "support/languages.h"
#include "support/paths.h"
#include "tests/ui/estimation_tests.h"
#include "tests/ui/fixture.h"
#include "translation/point_translator.h"
#include "ui/helmert_results_window.h"

using namespace pelorin;
using namespace pelorin::test;

// Drives the main window and the Helmert results window through their controls and compares what
// they say, write and show with fixed expectations. QtTest runs the private slots, once for each
// row where a slot has a twin ending in _data. A test builds its own window over its own temporary
// folder, fills the controls by object name, then clicks or sends a key. Messages and questions go
// to a recording sink instead of the screen, so a test can compare their texts and also prove that
// nothing was asked. Files and stubs are put in place before the window starts.
class NamesKeysAndHelpTest : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls this after every test function and every data row, also when a check failed, so a
  // language chosen by one row does not carry over to the next.
  void cleanup() { ResetLanguageState(); }

  void fileRunNamesWhatIsWrongWithTheSourceName_data() {
    QTest::addColumn<QString>("source");   // relative to the test folder; "" leaves the box empty
    QTest::addColumn<QString>("message");  // "%1" is the box's text
    QTest::newRow("empty") << ""
                           << "Choose a source file";
    QTest::newRow("folder") << "sub"
                            << "%1 is a folder.";
    QTest::newRow("missing") << "absent.txt"
                             << "%1 not found.";
  }
  void fileRunNamesWhatIsWrongWithTheSourceName() {
    QFETCH(QString, source);
    QFETCH(QString, message);
    WindowFixture f;
    f.Start();
    // Made for every row, though only the "folder" row names it.
    QDir(f.folder.path()).mkdir("sub");
    TfPelorin& w = *f.window;
    // An empty source has to stay empty to test the empty box; sent through QPath it would become
    // a path in the test folder.
    const QString name = source.isEmpty() ? QString() : f.QPath(source.toStdString());
    Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
    Control<QLineEdit>(w, "ediSFile")->setText(name);
    Control<QLineEdit>(w, "ediDFile")->setText(f.QPath("out.txt"));
    Control<QPushButton>(w, "spbExec")->click();
    // Only texts with a placeholder go through arg, which warns when there is none to replace. The
    // "missing" row expects the full path of absent.txt followed by " not found."
    const QString expected = message.contains("%1") ? message.arg(name) : message;
    // Comparing the whole list also proves that exactly one message was shown.
    QCOMPARE(f.messages.shown, std::vector<std::string>{expected.toStdString()});
    QVERIFY(f.messages.asked.empty());
    QCOMPARE(Control<QTabWidget>(w, "PageCtrl")->currentIndex(), int(TfPelorin::tabSource));
    QVERIFY(!QFileInfo::exists(f.QPath("out.txt")));
  }

  // The same file as source and result is refused before any question about replacing it.
  void resultEqualToTheSourceIsRefusedWithoutAsking() {
    WindowFixture f;
    f.Start();
    const std::string source = "P1 5540000 5500000 100\r\n";
    f.WriteFile("in.txt", source);
    TfPelorin& w = *f.window;
    Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
    Control<QLineEdit>(w, "ediSFile")->setText(f.QPath("in.txt"));
    // Another spelling of in.txt, so comparing the two box texts alone would not reveal that they
    // name one file.
    Control<QLineEdit>(w, "ediDFile")->setText(f.QPath("sub/../in.txt"));
    // The folder must exist before the click, since on some systems a path through a missing
    // folder does not resolve even when ".." leaves it again.
    QDir(f.folder.path()).mkdir("sub");
    // A replace question, if one came, would be answered yes, so a wrongly asked run could go on
    // and show up in the checks of the questions and of the file's contents.
    f.messages.defaultAnswer = true;
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(f.messages.asked.empty());
    QCOMPARE(f.messages.shown, std::vector<std::string>{"The result file must differ from the source file."});
    QCOMPARE(f.ReadFile("in.txt"), source);
    QCOMPARE(Control<QTabWidget>(w, "PageCtrl")->currentIndex(), int(TfPelorin::tabResult));
  }

  // Return in a box of either conversion tab runs the conversion.
  void returnInACoordinateOrFileBoxRunsExecute_data() {
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("sourceTab");
    QTest::newRow("source coordinate box") << false << true;
    QTest::newRow("source file box") << true << true;
    QTest::newRow("result file box") << true << false;
  }
  void returnInACoordinateOrFileBoxRunsExecute() {
    QFETCH(bool, file);
    QFETCH(bool, sourceTab);
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    w.show();
    Choose(Control<QComboBox>(w, "cbxSDatum"), 0);  // SK-42 Gauss-Kruger zones 5 to 6
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
    TypeInto(Control<QLineEdit>(w, "ediSZone"), "5");
    Choose(Control<QComboBox>(w, "cbxDDatum"), 0);
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "6");
    QLineEdit* box = nullptr;
    if (file) {
      // In the easting 5500000 the leading 5 is the zone number, as is usual for Gauss-Kruger; the
      // easting typed below has no such prefix and relies on the zone box.
      f.WriteFile("in.txt", "P1 5540000 5500000 100\r\n");
      Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
      Control<QLineEdit>(w, "ediSFile")->setText(f.QPath("in.txt"));
      Control<QLineEdit>(w, "ediDFile")->setText(f.QPath("out.txt"));
      box = sourceTab ? Control<QLineEdit>(w, "ediSFile") : Control<QLineEdit>(w, "ediDFile");
    } else {
      Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
      Control<QLineEdit>(w, "ediSLatS")->setText("5540000");
      Control<QLineEdit>(w, "ediSLongS")->setText("700000");
      Control<QLineEdit>(w, "ediSAlt")->setText("100");
      box = Control<QLineEdit>(w, "ediSAlt");
    }
    // The page must be in front before the box gets the focus, since a widget on a hidden page
    // cannot hold it.
    Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(sourceTab ? TfPelorin::tabSource : TfPelorin::tabResult);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    if (file) {
      // Guards the call to front below: a failed QVERIFY leaves the function, so an empty list is
      // never read.
      QVERIFY(!f.messages.shown.empty());
      const std::string& closing = f.messages.shown.front();
      // Only the first line is compared. Without a line break find returns npos and substr takes
      // the whole text.
      QCOMPARE(closing.substr(0, closing.find('\n')), std::string("Transformation complete."));
      QVERIFY(QFileInfo::exists(f.QPath("out.txt")));
    } else {
      // Unlike a file run, a run on typed coordinates reports nothing: it turns to the result tab
      // and fills the boxes there.
      QVERIFY(f.messages.shown.empty());
      QCOMPARE(Control<QTabWidget>(w, "PageCtrl")->currentIndex(), int(TfPelorin::tabResult));
      QVERIFY(!Control<QLineEdit>(w, "ediDLatS")->text().isEmpty());
    }
  }

  // Execute and Exit each have a key of their own in every language.
  void executeAndExitHaveDifferentAccelerators_data() {
    QTest::addColumn<int>("choice");
    // The number is the value written to Language= in pelorin.ini.
    QTest::newRow("English") << 1;
    QTest::newRow("Russian") << 2;
    QTest::newRow("Ukrainian") << 4;
  }
  void executeAndExitHaveDifferentAccelerators() {
    QFETCH(int, choice);
    WindowFixture f;
    // The texts and the language choice must both be in the folder before Start.
    QVERIFY(QFile::copy(PELORIN_SOURCE_DIR "/data/pelorin.lng", f.QPath("pelorin.lng")));
    f.WriteFile("pelorin.ini", "[Common parameters]\r\nLanguage=" + std::to_string(choice) + "\r\n");
    f.Start();
    TfPelorin& w = *f.window;
    // mnemonic turns the letter after "&" into its Alt shortcut, "E&xit" giving Alt+X, and returns
    // an empty sequence when the text marks none.
    const QKeySequence execute = QKeySequence::mnemonic(Control<QPushButton>(w, "spbExec")->text());
    // Without this check an Execute button with no mnemonic would pass the comparison below, as
    // empty differs from any real key.
    QVERIFY2(!execute.isEmpty(), qPrintable(Control<QPushButton>(w, "spbExec")->text()));
    QVERIFY(execute != QKeySequence::mnemonic(Control<QPushButton>(w, "bibExit")->text()));
  }

  // Space and Return on the On/Off cell switch the point and leave the window open; elsewhere in
  // the row they switch nothing.
  void keysOnTheOnOffCellSwitchThePoint_data() {
    QTest::addColumn<int>("key");
    // Stored as int to match the column's type and turned back into Qt::Key where the key is sent.
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
  }
  void keysOnTheOnOffCellSwitchThePoint() {
    QFETCH(int, key);
    QTemporaryDir folder;
    SetupFolders(folder.path().toStdString(), [&folder] { return folder.path().toStdString(); });
    RecordingMessageSink messages;
    ScopedMessageSink scope{&messages};
    ScriptedFileDialogs dialogs;
    TPointTranslator t;
    const TCommonPoints points = MakeCommonPoints(6, 2);
    t.PointsCount = 6;
    for (int i = 1; i <= 6; ++i) {
      // The translator counts points from 1 and the vectors from 0, so point 1 takes names[0].
      t.pNames[i] = points.names[i - 1];
      t.sPoints[i] = points.source[i - 1];
      t.dPoints[i] = points.dest[i - 1];
      t.pSynchro[i] = true;
    }
    // The coefficients are computed with all six points on before the window gets the translator;
    // 0 means success.
    QCOMPARE(t.DefineHelmertCoeffs(), 0);
    // Declared after the translator it points to, so it is destroyed first.
    TfHelmRes w{dialogs};
    w.SetTranslator(&t);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Kept as the reference: the line must differ while P2 is off and return to exactly this text
    // once it is on again.
    const QString first = HelmertLineBox(w)->text();
    ResidualGrid(w)->setFocus();

    ResidualGrid(w)->setCurrentIndex(ResidualGrid(w)->model()->index(1, 0));  // P2's name
    QTest::keyClick(ResidualGrid(w), Qt::Key(key));
    QVERIFY(t.pSynchro[2]);
    QCOMPARE(w.OffCount(), 0);

    ResidualGrid(w)->setCurrentIndex(ResidualGrid(w)->model()->index(1, 4));  // P2's On/Off
    QTest::keyClick(ResidualGrid(w), Qt::Key(key));
    QVERIFY(!t.pSynchro[2]);
    QCOMPARE(w.OffCount(), 1);
    // CellText counts rows from 1 but columns from 0: its (2, 4) is the model's index(1, 4).
    QCOMPARE(w.CellText(2, 4), QString("   Off  "));
    QVERIFY(HelmertLineBox(w)->text() != first);
    QVERIFY(w.isVisible());

    // The cell is chosen again so that the second press does not depend on the grid keeping its
    // current cell after the switch.
    ResidualGrid(w)->setCurrentIndex(ResidualGrid(w)->model()->index(1, 4));
    QTest::keyClick(ResidualGrid(w), Qt::Key(key));
    QVERIFY(t.pSynchro[2]);
    QCOMPARE(HelmertLineBox(w)->text(), first);
    QVERIFY(w.isVisible());
    QVERIFY(messages.shown.empty());
  }

  // F1 opens the help page through the desktop; when the desktop cannot, the page's path is shown.
  void helpThatCannotBeOpenedShowsItsPath_data() {
    QTest::addColumn<bool>("opens");
    QTest::newRow("opened") << true;
    QTest::newRow("no browser") << false;
  }
  void helpThatCannotBeOpenedShowsItsPath() {
    QFETCH(bool, opens);
    WindowFixture f;
    QDir(f.folder.path()).mkdir("Docs");
    f.WriteFile("Docs/Pelorin.html", "<html></html>\n");
    QList<QUrl> asked;
    // Stands in for the desktop: it records the address and returns the row's answer, so no
    // browser starts.
    f.openUrl = [&](const QUrl& url) {
      asked << url;
      return opens;
    };
    f.Start();
    QShortcut* help = nullptr;
    // The shortcut is found by its key, not by an object name.
    for (QShortcut* s : f.window->findChildren<QShortcut*>())
      if (s->key() == QKeySequence(Qt::Key_F1)) help = s;
    QVERIFY(help);
    // Emitting the signal replaces the key press, which would need the window to be active.
    emit help->activated();
    const QString page = QFileInfo(f.QPath("Docs/Pelorin.html")).absoluteFilePath();
    QCOMPARE(asked, QList<QUrl>{QUrl::fromLocalFile(page)});
    if (opens) QVERIFY(f.messages.shown.empty());
    else
      QCOMPARE(f.messages.shown,
               std::vector<std::string>{"The help could not be opened. Open this page in a browser: " +
                                        QDir::toNativeSeparators(page).toStdString()});
  }
};

int RunNamesKeysAndHelpTests(int argc, char** argv) {
  NamesKeysAndHelpTest test;
  // qExec returns the number of failed tests, 0 when all pass, which main combines with the other
  // suites' results.
  return QTest::qExec(&test, argc, argv);
}

#include "names_keys_and_help_tests.moc"
