// The window through a working day: what a run says about its file names before it starts, the
// keys that run and switch, and help that cannot be opened.
#include "tests/ui/day_tests.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/languages.h"
#include "tests/ui/fixture.h"

using namespace pelorin;
using namespace pelorin::test;

// Drives the main window through a WindowFixture built anew in every test, so no window, folder or
// recorded message passes from one case to the next. Tests with a matching _data slot run once for
// each row. The language state lives outside the fixture and is therefore put back separately.
class DayTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this after every test function and data row, failed ones included, so a language
  // picked through pelorin.ini cannot leak into the next case.
  void cleanup() { ResetLanguageState(); }

  void fileRunNamesWhatIsWrongWithTheSourceName_data() {
    QTest::addColumn<QString>("source");  // relative to the test folder; "" leaves the box empty
    QTest::addColumn<QString>("message");  // "%1" is the box's text
    QTest::newRow("empty") << "" << "Choose a source file";
    QTest::newRow("folder") << "sub" << "%1 is a folder.";
    QTest::newRow("missing") << "absent.txt" << "%1 not found.";
  }
  void fileRunNamesWhatIsWrongWithTheSourceName() {
    QFETCH(QString, source);
    QFETCH(QString, message);
    WindowFixture f;
    f.Start();
    QDir(f.folder.path()).mkdir("sub");
    TfPelorin& w = *f.window;
    // The empty row bypasses QPath, so the box stays blank instead of holding a path into the test
    // folder.
    const QString name = source.isEmpty() ? QString() : f.QPath(source.toStdString());
    w.src.rdbFile->setChecked(true);
    w.src.ediFile->setText(name);
    w.dst.ediFile->setText(f.QPath("out.txt"));
    w.spbExec->click();
    // Only messages with a place marker go through arg(). For the "missing" row the expected text
    // is the full path of absent.txt followed by " not found."
    const QString expected = message.contains("%1") ? message.arg(name) : message;
    QCOMPARE(f.messages.shown, std::vector<std::string>{expected.toStdString()});
    QVERIFY(f.messages.asked.empty());
    QCOMPARE(w.PageCtrl->currentIndex(), int(TfPelorin::tabSource));
    QVERIFY(!QFileInfo::exists(f.QPath("out.txt")));
  }

  // The same file as source and result is refused before any question about replacing it.
  void resultEqualToTheSourceIsRefusedWithoutAsking() {
    WindowFixture f;
    f.Start();
    const std::string source = "P1 5540000 5500000 100\r\n";
    f.WriteFile("in.txt", source);
    TfPelorin& w = *f.window;
    w.src.rdbFile->setChecked(true);
    w.src.ediFile->setText(f.QPath("in.txt"));
    // The path is spelled differently but leads to the same file, so comparing the two texts would
    // not notice it. The folder "sub" is made before the click so that the path can be resolved.
    w.dst.ediFile->setText(f.QPath("sub/../in.txt"));
    QDir(f.folder.path()).mkdir("sub");
    // Any question would be answered with yes, so a run that asked first could go on to overwrite
    // in.txt and fail the checks below.
    f.messages.defaultAnswer = true;
    w.spbExec->click();
    QVERIFY(f.messages.asked.empty());
    QCOMPARE(f.messages.shown,
             std::vector<std::string>{"The result file must differ from the source file."});
    QCOMPARE(f.ReadFile("in.txt"), source);
    QCOMPARE(w.PageCtrl->currentIndex(), int(TfPelorin::tabResult));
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
    Choose(w.src.cbxDatum, 0);  // SK-42 Gauss-Kruger zones 5 to 6
    ClickItem(w.src.rgpType, 1);
    TypeInto(w.src.ediZone, "5");
    Choose(w.dst.cbxDatum, 0);
    ClickItem(w.dst.rgpType, 1);
    TypeInto(w.dst.ediZone, "6");
    QLineEdit* box = nullptr;
    if (file) {
      f.WriteFile("in.txt", "P1 5540000 5500000 100\r\n");
      w.src.rdbFile->setChecked(true);
      w.src.ediFile->setText(f.QPath("in.txt"));
      w.dst.ediFile->setText(f.QPath("out.txt"));
      box = sourceTab ? w.src.ediFile : w.dst.ediFile;
    } else {
      w.src.rdbTyped->setChecked(true);
      w.src.ediLatS->setText("5540000");
      w.src.ediLongS->setText("700000");
      w.src.ediAlt->setText("100");
      box = w.src.ediAlt;
    }
    // The page that holds the box has to be the current one, because a widget on a hidden page
    // does not take the focus.
    w.PageCtrl->setCurrentIndex(sourceTab ? TfPelorin::tabSource : TfPelorin::tabResult);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    // The two kinds of run end differently: a file run reports completion in a message, while a
    // typed point fills the result boxes silently and brings up the result tab.
    if (file) {
      QVERIFY(!f.messages.shown.empty());
      QCOMPARE(f.messages.shown.front(), std::string("Transformation complete."));
      QVERIFY(QFileInfo::exists(f.QPath("out.txt")));
    } else {
      QVERIFY(f.messages.shown.empty());
      QCOMPARE(w.PageCtrl->currentIndex(), int(TfPelorin::tabResult));
      QVERIFY(!w.dst.ediLatS->text().isEmpty());
    }
  }

  // Execute and Exit each have a key of their own in every language.
  void executeAndExitHaveDifferentAccelerators_data() {
    QTest::addColumn<int>("choice");
    QTest::newRow("English") << 1;
    QTest::newRow("Russian") << 2;
    QTest::newRow("Ukrainian") << 4;
  }
  void executeAndExitHaveDifferentAccelerators() {
    QFETCH(int, choice);
    WindowFixture f;
    // The language file and the ini file are both in place before Start(), so the window comes up
    // in the chosen language.
    QVERIFY(QFile::copy(PELORIN_SOURCE_DIR "/data/pelorin.lng", f.QPath("pelorin.lng")));
    f.WriteFile("pelorin.ini", "[Common parameters]\r\nLanguage=" + std::to_string(choice) + "\r\n");
    f.Start();
    TfPelorin& w = *f.window;
    const QKeySequence execute = QKeySequence::mnemonic(w.spbExec->text());
    // An execute text without any mnemonic would also differ from Exit's key, so the comparison
    // below proves something only once this holds.
    QVERIFY2(!execute.isEmpty(), qPrintable(w.spbExec->text()));
    QVERIFY(execute != QKeySequence::mnemonic(w.bibExit->text()));
  }
};

// Returns the qExec result, which is 0 when every test passed.
int RunDayTests(int argc, char** argv) {
  DayTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "day_tests.moc"
