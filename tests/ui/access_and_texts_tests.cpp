// Zone boxes that name the zones a datum takes, radio buttons switched any way, spelling and the
// language file's old keys, heights above the geoid, the result's decimals, and the names a
// screen reader reads.
#include "tests/ui/access_and_texts_tests.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "support/languages.h"
#include "tests/ui/fixture.h"
#include "ui/radio_group.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Starts the window in a language: 1 English, 2 Russian, 4 Ukrainian (with the shipped file).
void StartIn(WindowFixture& f, int choice) {
  if (choice == 4) QVERIFY(QFile::copy(PELORIN_SOURCE_DIR "/data/pelorin.lng", f.QPath("pelorin.lng")));
  f.WriteFile("pelorin.ini", "[Common parameters]\r\nLanguage=" + std::to_string(choice) + "\r\n");
  f.Start();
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
    QTest::newRow("word, destination") << 1 << false << "x" << "'x' is not a valid zone number: the datum allows zones 1 to 60";
    QTest::newRow("past the last zone, source") << 1 << true << "61" << "'61' is not a valid zone number: the datum allows zones 1 to 60";
    QTest::newRow("zone 0, destination") << 1 << false << "0" << "'0' is not a valid zone number: the datum allows zones 1 to 60";
    QTest::newRow("Russian") << 2 << false << "x" << "'x' не является номером зоны: датум допускает зоны с 1 по 60";
    QTest::newRow("Ukrainian") << 4 << true << "5a" << "'5a' не є номером зони: датум допускає зони від 1 до 60";
  }
  void zoneBoxNamesTheZonesTheDatumAllows() {
    QFETCH(int, language);
    QFETCH(bool, source);
    QFETCH(QString, box);
    QFETCH(QString, message);
    WindowFixture f;
    StartIn(f, language);
    TfPelorin& w = *f.window;
    Choose(w.src.cbxDatum, 0);  // SK-42, 6-degree zones
    ClickItem(w.src.rgpType, 1);
    w.src.rdbTyped->setChecked(true);
    w.src.ediLatS->setText("5540000");
    w.src.ediLongS->setText("5500000");
    Choose(w.dst.cbxDatum, 1);  // UTM, 6-degree zones
    ClickItem(w.dst.rgpType, 1);
    (source ? w.src : w.dst).ediZone->setText(box);  // pasted: the box keeps what it holds
    w.spbExec->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{message.toStdString()});
    QVERIFY(w.dst.ediLatS->text().isEmpty());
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
    ClickItem(w.dst.rgpType, 0);
    QCOMPARE(w.dst.labLat->text(), QString("Latitude"));
    auto flip = [&](QAbstractButton* button) {
      if (how == "setChecked") {
        button->setChecked(true);
        return;
      }
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
      QVERIFY(a && a->actionInterface());
      a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    flip(w.dst.rgpType->Button(1));
    QVERIFY(w.dst.rgpType->Button(1)->isChecked());
    QCOMPARE(w.dst.labLat->text(), QString("X"));
    QCOMPARE(w.dst.labLong->text(), QString("Y"));
    QCOMPARE(int(w.gpTrans->dpParams.cType), 20);
    QVERIFY(w.dst.ediZone->isEnabled());
    flip(w.dst.rgpOrder->Button(1));
    QCOMPARE(int(w.gpTrans->DestCoordOrder()), 2);
    flip(w.dst.rgpType->Button(0));
    QCOMPARE(w.dst.labLat->text(), QString("Latitude"));
    QCOMPARE(int(w.gpTrans->dpParams.cType), 10);
    // The Helmert and affine boxes exclude each other however they are switched.
    flip(w.chbHelmert);
    flip(w.chbAffine);
    QVERIFY(w.chbAffine->isChecked() && !w.chbHelmert->isChecked());
  }
};

int RunAccessAndTextsTests(int argc, char** argv) {
  int status = 0;
  auto run = [&](QObject&& test) { status |= QTest::qExec(&test, argc, argv); };
  run(ZoneBoxMessageTest());
  run(RadioStateTest());
  return status;
}

#include "access_and_texts_tests.moc"
