// The window through a working day: what a run says about its file names before it starts, the
// keys that run and switch, and help that cannot be opened.
#include "tests/ui/day_tests.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/languages.h"
#include "tests/ui/fixture.h"

using namespace pelorin;
using namespace pelorin::test;

class DayTest : public QObject {
  Q_OBJECT
 private slots:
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
    const QString name = source.isEmpty() ? QString() : f.QPath(source.toStdString());
    w.src.rdbFile->setChecked(true);
    w.src.ediFile->setText(name);
    w.dst.ediFile->setText(f.QPath("out.txt"));
    w.spbExec->click();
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
    w.dst.ediFile->setText(f.QPath("sub/../in.txt"));
    QDir(f.folder.path()).mkdir("sub");
    f.messages.defaultAnswer = true;
    w.spbExec->click();
    QVERIFY(f.messages.asked.empty());
    QCOMPARE(f.messages.shown,
             std::vector<std::string>{"The result file must differ from the source file."});
    QCOMPARE(f.ReadFile("in.txt"), source);
    QCOMPARE(w.PageCtrl->currentIndex(), int(TfPelorin::tabResult));
  }
};

int RunDayTests(int argc, char** argv) {
  DayTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "day_tests.moc"
