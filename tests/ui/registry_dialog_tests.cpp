// The EPSG button beside a datum list: the search dialog filters the registry, greys what the
// catalogue cannot hold, and a chosen system joins the catalogue, every datum list, and the side
// whose button was pressed, where it converts.
#include "tests/ui/registry_dialog_tests.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

#include "tests/ui/fixture.h"
#include "ui/radio_group.h"
#include "ui/registry_dialog.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

QTreeWidgetItem* ItemOfCode(QTreeWidget* list, const QString& code) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == code) return list->topLevelItem(i);
  return nullptr;
}

}  // namespace

class RegistryDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void chosenSystemJoinsEveryListIsSelectedOnItsSideAndConverts() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    const int rowsBefore = Control<QComboBox>(w, "cbxSDatum")->count();
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TRegistryDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      dialogSeen = true;
      // A failed check leaves the lambda early: the dialog is then cancelled, not left open.
      struct TCloser {
        QDialog* dialog;
        ~TCloser() {
          if (dialog->isVisible()) dialog->reject();
        }
      } closer{dialog};
      auto* search = dialog->findChild<QLineEdit*>("ediRegistrySearch");
      auto* list = dialog->findChild<QTreeWidget*>("lvwRegistry");
      auto* add = dialog->findChild<QPushButton*>("btnRegistryAdd");
      QVERIFY(search && list && add);
      // RD New is greyed with its reason and cannot be chosen.
      QTest::keyClicks(search, "28992");
      QTreeWidgetItem* rd = ItemOfCode(list, "28992");
      QVERIFY(rd);
      QVERIFY(!(rd->flags() & Qt::ItemIsEnabled));
      QVERIFY(rd->text(3).contains("9809"));
      list->setCurrentItem(rd);
      QVERIFY(!add->isEnabled());
      // Words of the name find Lambert-93.
      search->clear();
      QTest::keyClicks(search, "rgf93 lambert-93");
      QTreeWidgetItem* lambert = ItemOfCode(list, "2154");
      QVERIFY(lambert);
      QVERIFY(lambert->flags() & Qt::ItemIsEnabled);
      list->setCurrentItem(lambert);
      QVERIFY(add->isEnabled());
      add->click();
    });
    auto* button = w.findChild<QToolButton*>("spbDFromRegistry");
    QVERIFY(button);
    for (const char* name : {"spbSFromRegistry", "spbSEllFromRegistry", "spbDEllFromRegistry"})
      QVERIFY2(w.findChild<QToolButton*>(name), name);
    button->click();
    QVERIFY(dialogSeen);
    QVERIFY2(f.messages.shown.empty(), f.messages.shown.empty() ? "" : f.messages.shown.front().c_str());

    QCOMPARE(Control<QComboBox>(w, "cbxDDatum")->currentText(), QString("RGF93 v1 / Lambert-93"));
    QCOMPARE(Control<QComboBox>(w, "cbxDDatum")->count(), rowsBefore + 1);
    QCOMPARE(Control<QComboBox>(w, "cbxSDatum")->count(), rowsBefore + 1);
    QCOMPARE(Control<QComboBox>(w, "cbxSEll")->count(), rowsBefore + 1);
    QVERIFY(f.ReadFile("Datums.ini").find("[RGF93 v1 / Lambert-93]") != std::string::npos);

    // The projection's origin (46°30' N, 3° E) on WGS 84 lands on the false origin: RGF93 is
    // WGS 84 to the metre, and its registry set to WGS 84 is zero.
    Choose(Control<QComboBox>(w, "cbxSDatum"), 6);
    QCOMPARE(Control<QComboBox>(w, "cbxSDatum")->currentText(), QString("WGS 84"));
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
    Choose(Control<QComboBox>(w, "cbxSAngle"), 0);
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
    ClickItem(Control<TRadioGroup>(w, "rgpDOrder"), 0);
    const QStringList input{"46", "30", "0", "3", "0", "0", "0"};
    for (int i = 0; i < input.size(); ++i) CoordinateBoxes(w, true)[static_cast<size_t>(i)]->setText(input[i]);
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY2(f.messages.shown.empty(), f.messages.shown.empty() ? "" : f.messages.shown.front().c_str());
    QVERIFY(std::fabs(Control<QLineEdit>(w, "ediDLatS")->text().toDouble() - 6600000.0) < 0.001);
    QVERIFY(std::fabs(Control<QLineEdit>(w, "ediDLongS")->text().toDouble() - 700000.0) < 0.001);
  }

  // Systems of the transverse Mercator's other forms are greyed; a system chosen in the window gets
  // the Helmert set of its datum, as catalogue add gives it (ED50 / UTM zone 31N: ED50's EPSG:1133,
  // not a set for a corner of ED50).
  void otherMethodsAreGreyedAndAChosenSystemGetsItsDatumsSet() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TRegistryDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      dialogSeen = true;
      struct TCloser {
        QDialog* dialog;
        ~TCloser() {
          if (dialog->isVisible()) dialog->reject();
        }
      } closer{dialog};
      auto* search = dialog->findChild<QLineEdit*>("ediRegistrySearch");
      auto* list = dialog->findChild<QTreeWidget*>("lvwRegistry");
      auto* add = dialog->findChild<QPushButton*>("btnRegistryAdd");
      QVERIFY(search && list && add);
      for (const char* code : {"2053", "22289", "32600"}) {
        search->clear();
        QTest::keyClicks(search, code);
        QTreeWidgetItem* item = ItemOfCode(list, code);
        QVERIFY2(item, code);
        QVERIFY2(!(item->flags() & Qt::ItemIsEnabled), code);
      }
      search->clear();
      QTest::keyClicks(search, "23031");
      QTreeWidgetItem* utm = ItemOfCode(list, "23031");
      QVERIFY(utm);
      QVERIFY(utm->flags() & Qt::ItemIsEnabled);
      list->setCurrentItem(utm);
      add->click();
    });
    w.findChild<QToolButton*>("spbSFromRegistry")->click();
    QVERIFY(dialogSeen);
    QVERIFY2(f.messages.shown.empty(), f.messages.shown.empty() ? "" : f.messages.shown.front().c_str());
    QCOMPARE(Control<QComboBox>(w, "cbxSDatum")->currentText(), QString("ED50 / UTM zone 31N"));
    const std::string file = f.ReadFile("Datums.ini");
    QVERIFY(file.find("[ED50 / UTM zone 31N]") != std::string::npos);
    QVERIFY(
        file.find("; Helmert to WGS 84: EPSG:1133 ED50 to WGS 84 (1), accuracy 10 m, covers 42 % of the area of use of "
                  "ED50 (EPSG:4230)") != std::string::npos);
  }
};

int RunRegistryDialogTests(int argc, char** argv) {
  RegistryDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "registry_dialog_tests.moc"
