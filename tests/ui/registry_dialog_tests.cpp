// The EPSG button beside a datum list: the search dialog filters the registry, greys what the
// catalogue cannot hold, and a chosen system joins the catalogue, every datum list, and the side
// whose button was pressed, where it converts.
#include "tests/ui/registry_dialog_tests.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/fixture.h"
#include "ui/radio_group.h"
#include "ui/registry_dialog.h"
#include "ui/seams.h"
#include "registry/registry.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

QTreeWidgetItem* ItemOfCode(QTreeWidget* list, const QString& code) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == code) return list->topLevelItem(i);
  return nullptr;
}

// The dialog's controls.
struct TRegistryControls {
  QLineEdit* search = nullptr;
  QTreeWidget* list = nullptr;
  QLabel* status = nullptr;
  QPushButton* add = nullptr;
  QTreeWidget* candidates = nullptr;
};

TRegistryControls ControlsOf(const QWidget& dialog) {
  return {Control<QLineEdit>(dialog, "ediRegistrySearch"), Control<QTreeWidget>(dialog, "lvwRegistry"),
          Control<QLabel>(dialog, "labRegistryStatus"), Control<QPushButton>(dialog, "btnRegistryAdd"),
          Control<QTreeWidget>(dialog, "lvwRegistryCandidates")};
}

// The columns of the operations list.
enum { ccCodes, ccName, ccAccuracy, ccArea, ccVerdict };

// The operation whose codes cell is `codes`, nullptr when none is listed.
QTreeWidgetItem* CandidateOfCodes(QTreeWidget* list, const QString& codes) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(ccCodes) == codes) return list->topLevelItem(i);
  return nullptr;
}

// The lines of the catalogue file's section `name` after its header, up to the next section.
std::vector<std::string> SectionLines(const std::string& file, const std::string& name) {
  std::vector<std::string> lines;
  const size_t at = file.find("[" + name + "]");
  if (at == std::string::npos) return lines;
  size_t from = file.find('\n', at);
  while (from != std::string::npos && from + 1 < file.size() && file[from + 1] != '[') {
    const size_t end = file.find('\n', from + 1);
    std::string line = file.substr(from + 1, end == std::string::npos ? std::string::npos : end - from - 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    from = end;
  }
  return lines;
}

// Types the text into the search box and highlights the row of `code` (found: true when it is listed).
bool HighlightSystem(const TRegistryControls& c, const QString& text, const QString& code) {
  c.search->clear();
  QTest::keyClicks(c.search, text);
  QTreeWidgetItem* item = ItemOfCode(c.list, code);
  if (item) c.list->setCurrentItem(item);
  return item;
}

// Presses the button of `side` and runs `act` on the EPSG dialog it opens; the dialog is cancelled
// after `act` when it is still open (a failed check included). False when no dialog opened.
bool OnRegistryDialog(TfPelorin& w, const char* button, const std::function<void(TRegistryDialog&)>& act) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TRegistryDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = true;
    act(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  Control<QToolButton>(w, button)->click();
  return seen;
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
    f.messages.answers = {true};  // Yes to the confirmation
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
      // S-JTSK (Ferro) / Krovak East North is greyed with its reason and cannot be chosen.
      QTest::keyClicks(search, "5221");
      QTreeWidgetItem* rd = ItemOfCode(list, "5221");
      QVERIFY(rd);
      QVERIFY(!(rd->flags() & Qt::ItemIsSelectable));
      QVERIFY(rd->text(3).contains("Krovak"));
      list->setCurrentItem(rd);
      QVERIFY(!add->isEnabled());
      // Words of the name find Lambert-93.
      search->clear();
      QTest::keyClicks(search, "rgf93 lambert-93");
      QTreeWidgetItem* lambert = ItemOfCode(list, "2154");
      QVERIFY(lambert);
      QVERIFY(lambert->flags() & Qt::ItemIsSelectable);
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
    QCOMPARE(f.messages.asked.size(), size_t{1});
    QCOMPARE(f.messages.shown.size(), size_t{1});
    QVERIFY2(QString::fromStdString(f.messages.shown.front()).startsWith("Added to the catalogue as row "),
             f.messages.shown.front().c_str());
    f.messages.shown.clear();
    f.messages.kinds.clear();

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

  // Systems of methods the catalogue lacks are greyed, those of the south-orientated transverse
  // Mercator are not; a system chosen in the window gets
  // the Helmert set of its datum, as catalogue add gives it (ED50 / UTM zone 31N: ED50's EPSG:1133,
  // not a set for a corner of ED50).
  void otherMethodsAreGreyedAndAChosenSystemGetsItsDatumsSet() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    f.messages.answers = {true};  // Yes to the confirmation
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
      // The zoned grid system and Switzerland's oblique Mercator (LV95) are greyed; the south-orientated
      // transverse Mercator of Lo29 is offered.
      for (const auto& [code, usable] :
           {std::pair<const char*, bool>{"32600", false}, {"2056", false}, {"2053", true}, {"22289", true}}) {
        search->clear();
        QTest::keyClicks(search, code);
        QTreeWidgetItem* item = ItemOfCode(list, code);
        QVERIFY2(item, code);
        QVERIFY2(bool(item->flags() & Qt::ItemIsSelectable) == usable, code);
      }
      search->clear();
      QTest::keyClicks(search, "23031");
      QTreeWidgetItem* utm = ItemOfCode(list, "23031");
      QVERIFY(utm);
      QVERIFY(utm->flags() & Qt::ItemIsSelectable);
      list->setCurrentItem(utm);
      add->click();
    });
    w.findChild<QToolButton*>("spbSFromRegistry")->click();
    QVERIFY(dialogSeen);
    QCOMPARE(f.messages.shown.size(), size_t{1});
    QCOMPARE(Control<QComboBox>(w, "cbxSDatum")->currentText(), QString("ED50 / UTM zone 31N"));
    const std::string file = f.ReadFile("Datums.ini");
    QVERIFY(file.find("[ED50 / UTM zone 31N]") != std::string::npos);
    QVERIFY(
        file.find("; Helmert to WGS 84: EPSG:1133 ED50 to WGS 84 (1), accuracy 10 m, covers 42 % of the area of use of "
                  "ED50 (EPSG:4230)") != std::string::npos);
  }

  // The system of the code typed, or of exactly the name typed, is the first row, however many names
  // hold the same words before it in the registry's order; the others follow in that order.
  void anExactCodeOrNameIsTheFirstRow_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("WGS 84") << "WGS 84"
                            << "4326"
                            << "2309";
    QTest::newRow("ed50, letter case aside") << "ed50"
                                             << "4230"
                                             << "2058";
    QTest::newRow("NTF (Paris)") << "ntf (paris)"
                                 << "4807"
                                 << "27561";
    QTest::newRow("code") << "EPSG:2154"
                          << "2154"
                          << "";
  }
  void anExactCodeOrNameIsTheFirstRow() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    QFETCH(QString, search);
    QFETCH(QString, first);
    QFETCH(QString, second);
    WindowFixture f;
    f.Start();
    TRegistryDialog dialog(f.window.get());
    const TRegistryControls c = ControlsOf(dialog);
    QTest::keyClicks(c.search, search);
    QVERIFY(c.list->topLevelItemCount() >= (second.isEmpty() ? 1 : 2));
    QCOMPARE(c.list->topLevelItem(0)->text(0), first);
    if (!second.isEmpty()) QCOMPARE(c.list->topLevelItem(1)->text(0), second);
  }

  // A system the catalogue cannot hold is greyed; highlighted (by the mouse or the arrow keys), its
  // whole reason shows in the status line and in the tooltip of each cell. A reason only its section
  // tells (the prime meridian of Paris) greys the row once it is highlighted.
  void theReasonOfARefusalIsShownWhole_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("method, English") << 1 << "S-JTSK"
                                     << "5221"
                                     << "the catalogue has no projection Krovak (North Orientated)";
    QTest::newRow("method, Ukrainian") << 4 << "S-JTSK"
                                       << "5221"
                                       << "у каталозі немає проекції Krovak (North Orientated)";
    QTest::newRow("method, Russian") << 2 << "S-JTSK"
                                     << "5221"
                                     << "в каталоге нет проекции Krovak (North Orientated)";
    QTest::newRow("prime meridian") << 1 << "NTF (Paris) / Lambert"
                                    << "27572"
                                    << "the prime meridian is not Greenwich";
  }
  void theReasonOfARefusalIsShownWhole() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    QFETCH(int, language);
    QFETCH(QString, search);
    QFETCH(QString, code);
    QFETCH(QString, reason);
    WindowFixture f;
    QVERIFY(f.StartShownInLanguage(language));
    TRegistryDialog dialog(f.window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const TRegistryControls c = ControlsOf(dialog);
    QTest::keyClicks(c.search, search);
    QTreeWidgetItem* item = ItemOfCode(c.list, code);
    QVERIFY(item);
    QVERIFY(c.list->indexOfTopLevelItem(item) >= 2);
    // Reached with the arrow keys from the top of the list, as a keyboard user does.
    c.list->setFocus();
    c.list->setCurrentItem(c.list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    for (int i = 0; c.list->currentItem() != item && i < c.list->topLevelItemCount(); ++i)
      QTest::keyClick(c.list, Qt::Key_Down);
    QCOMPARE(c.list->currentItem(), item);
    QVERIFY(!(item->flags() & Qt::ItemIsSelectable));
    QVERIFY(!c.add->isEnabled());
    QCOMPARE(dialog.ChosenCode(), std::string());
    const QString status = c.status->text();
    QVERIFY2(status.startsWith("EPSG:" + code + " " + item->text(1)), qPrintable(status));
    QVERIFY2(status.endsWith(reason), qPrintable(status));
    for (int column = 0; column < 4; ++column) QCOMPARE(item->toolTip(column), reason);
    // The status line wraps: all of it fits the label as laid out.
    QTest::qWait(50);
    QVERIFY(c.status->wordWrap());
    QVERIFY2(c.status->height() >= c.status->heightForWidth(c.status->width()),
             qPrintable(QString("%1 < %2").arg(c.status->height()).arg(c.status->heightForWidth(c.status->width()))));
    QVERIFY(c.status->width() <= dialog.width());
  }

  // The highlighted system's status line names the Helmert set its section takes (its EPSG code,
  // name and accuracy as the registry states it), or says why Add cannot take it.
  void theStatusLineNamesTheHelmertSetBeforeAdd_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("addable");
    QTest::newRow("ED50 / UTM zone 31N")
        << "23031"
        << "EPSG:23031 ED50 / UTM zone 31N: Transverse Mercator. Helmert set to WGS 84: EPSG:1133 ED50 to WGS 84 (1), "
           "accuracy 10\u00A0m"
        << true;
    QTest::newRow("WGS 84 / UTM zone 31N")
        << "32631"
        << "EPSG:32631 WGS 84 / UTM zone 31N: Transverse Mercator. Helmert set to WGS 84: none: the datum is WGS 84"
        << true;
    QTest::newRow("Pulkovo 1942, geographic")
        << "4284"
        << "EPSG:4284 Pulkovo 1942: geographic (latitude and longitude). Helmert set to WGS 84: EPSG:15865 Pulkovo 1942 to "
           "WGS 84 (16), accuracy 4.5\u00A0m"
        << true;
    // The sets and accuracies are those of proj.db's helmert_transformation table (codes 1133 and
    // 15865: 10 and 4.5). The shipped catalogue has a row named as the registry names EPSG:4326.
    QTest::newRow("name in the catalogue") << "4326"
                                           << "The catalogue already has a datum named \"WGS 84\"" << false;
  }
  void theStatusLineNamesTheHelmertSetBeforeAdd() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    QFETCH(QString, code);
    QFETCH(QString, status);
    QFETCH(bool, addable);
    WindowFixture f;
    f.Start();
    TRegistryDialog dialog(f.window.get());
    const TRegistryControls c = ControlsOf(dialog);
    QVERIFY(HighlightSystem(c, code, code));
    QCOMPARE(c.status->text(), status);
    QCOMPARE(c.add->isEnabled(), addable);
    QCOMPARE(QString::fromStdString(dialog.ChosenCode()), addable ? code : QString());
  }

  // The highlighted system's operations to WGS 84 stand under the systems, as the registry lists
  // them (catalogue candidates: the same codes in the same order), each with its accuracy and
  // area; those the catalogue cannot express are greyed with the reason, and the one catalogue
  // add takes without --via is picked. A system the catalogue cannot hold lists none.
  void theHighlightedSystemsOperationsAreListed_data() {
    QTest::addColumn<QString>("code");
    // The codes cell of the default pick ("" for none): a conversion alone names its own code.
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("accuracy");    // its accuracy cell
    QTest::addColumn<QString>("greyed");      // the codes cell of an operation the catalogue cannot express
    QTest::addColumn<QString>("greyReason");  // the start of its reason
    QTest::newRow("SK-42 zone 5") << "28405"
                                  << "EPSG:15865"
                                  << "4.5\u00A0m"
                                  << ""
                                  << "";
    QTest::newRow("DHDN zone 3, a grid greyed") << "31467"
                                                << "EPSG:1777"
                                                << "3\u00A0m"
                                                << "EPSG:15949"
                                                << "a shift grid (de_adv_BETA2007.tif)";
    QTest::newRow("OSGB 1936, a ballpark greyed") << "4277"
                                                  << "EPSG:1314"
                                                  << "2\u00A0m"
                                                  << "-"
                                                  << "a ballpark offset";
    QTest::newRow("WGS 84 / UTM 31N, no set") << "32631"
                                              << "EPSG:16031"
                                              << "0\u00A0m"
                                              << ""
                                              << "";
    QTest::newRow("S-JTSK (Ferro) / Krovak East North, refused") << "5221"
                                                                 << ""
                                                                 << ""
                                                                 << ""
                                                                 << "";
  }
  void theHighlightedSystemsOperationsAreListed() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    QFETCH(QString, code);
    QFETCH(QString, picked);
    QFETCH(QString, accuracy);
    QFETCH(QString, greyed);
    QFETCH(QString, greyReason);
    WindowFixture f;
    f.Start();
    TRegistryDialog dialog(f.window.get());
    const TRegistryControls c = ControlsOf(dialog);
    QVERIFY(HighlightSystem(c, code, code));
    if (picked.isEmpty()) {
      QCOMPARE(c.candidates->topLevelItemCount(), 0);
      return;
    }
    std::vector<registry::TRegistryCandidate> expected;
    std::string error;
    QVERIFY2(registry::RegistryCandidates(code.toStdString(), "", expected, error), error.c_str());
    QCOMPARE(c.candidates->topLevelItemCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < c.candidates->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = c.candidates->topLevelItem(i);
      const registry::TRegistryCandidate& e = expected[static_cast<size_t>(i)];
      QCOMPARE(item->text(ccName), QString::fromStdString(e.name));
      QCOMPARE(item->text(ccArea), QString::fromStdString(e.area));
      QCOMPARE(static_cast<bool>(item->flags() & Qt::ItemIsSelectable), e.refusal.empty());
      if (!e.refusal.empty()) QCOMPARE(item->toolTip(ccName), QString::fromStdString(e.refusal));
    }
    QTreeWidgetItem* current = c.candidates->currentItem();
    QVERIFY(current);
    QCOMPARE(current->text(ccCodes), picked);
    QCOMPARE(current->text(ccAccuracy), accuracy);
    QCOMPARE(current->text(ccVerdict), QString("yes, the default"));
    QCOMPARE(dialog.ChosenVia(), std::string());
    QCOMPARE(QString::fromStdString(dialog.ChosenCode()), code);
    if (greyed.isEmpty()) return;
    QTreeWidgetItem* grey = CandidateOfCodes(c.candidates, greyed);
    QVERIFY(grey);
    QVERIFY(!(grey->flags() & Qt::ItemIsSelectable));
    QVERIFY2(grey->text(ccVerdict).startsWith("no: " + greyReason), qPrintable(grey->text(ccVerdict)));
    // Highlighted (the arrow keys reach it), it says why and Add cannot take it.
    c.candidates->setCurrentItem(grey);
    QVERIFY(!c.add->isEnabled());
    QCOMPARE(dialog.ChosenCode(), std::string());
    QVERIFY2(c.status->text().startsWith(grey->text(ccName) + ": the catalogue cannot express it: " + greyReason),
             qPrintable(c.status->text()));
  }

  // Another operation picked: the status line names its Helmert set, Add asks naming it and writes
  // the section catalogue add --via writes (HelmertEPSG of that set); the default pick writes what
  // catalogue add writes without --via.
  void aPickedOperationGivesTheRowItsSet_data() {
    QTest::addColumn<QString>("pick");  // the codes cell picked; "" leaves the default
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("set");
    QTest::newRow("EPSG:5044 picked") << "EPSG:5044"
                                      << "5044"
                                      << "EPSG:5044 Pulkovo 1942 to WGS 84 (20), accuracy 3\u00A0m";
    QTest::newRow("EPSG:1290 picked") << "EPSG:1290"
                                      << "1290"
                                      << "EPSG:1290 Pulkovo 1942 to WGS 84 (6), accuracy 4\u00A0m";
    QTest::newRow("the default") << ""
                                 << ""
                                 << "EPSG:15865 Pulkovo 1942 to WGS 84 (16), accuracy 4.5\u00A0m";
  }
  void aPickedOperationGivesTheRowItsSet() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    QFETCH(QString, pick);
    QFETCH(QString, via);
    QFETCH(QString, set);
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    f.messages.answers = {true};
    QString status;
    std::string chosenVia = "(not read)";
    QVERIFY(OnRegistryDialog(w, "spbDFromRegistry", [&](TRegistryDialog& dialog) {
      const TRegistryControls c = ControlsOf(dialog);
      if (!HighlightSystem(c, "28405", "28405")) return;
      if (!pick.isEmpty()) {
        QTreeWidgetItem* item = CandidateOfCodes(c.candidates, pick);
        if (!item) return;
        c.candidates->setCurrentItem(item);
      }
      status = c.status->text();
      chosenVia = dialog.ChosenVia();
      c.add->click();
    }));
    QCOMPARE(QString::fromStdString(chosenVia), via);
    QVERIFY2(status.endsWith("Helmert set to WGS 84: " + set), qPrintable(status));
    QCOMPARE(f.messages.asked.size(), size_t{1});
    const QString asked = QString::fromStdString(f.messages.asked.front());
    QVERIFY2(asked.contains("Helmert set to WGS 84: " + set), qPrintable(asked));
    const std::string name = "Pulkovo 1942 / Gauss-Kruger zone 5";
    QCOMPARE(Control<QComboBox>(w, "cbxDDatum")->currentText(), QString::fromStdString(name));
    const std::vector<std::string> written = SectionLines(f.ReadFile("Datums.ini"), name);
    const registry::TRegistrySection expected =
        registry::SectionFromRegistry("28405", "", via.isEmpty() ? "" : "EPSG:" + via.toStdString());
    QVERIFY(expected.refusal.empty());
    QCOMPARE(written, expected.lines);
    const std::string epsg = "HelmertEPSG=" + (via.isEmpty() ? std::string("15865") : via.toStdString());
    QVERIFY(std::find(written.begin(), written.end(), epsg) != written.end());
  }

  // The Helmert set as the confirmation and the status line name it; a set without a stated accuracy
  // says so.
  void aHelmertSetIsNamedWithItsAccuracy() {
    QCOMPARE(RegistryHelmertText({"1133", "ED50 to WGS 84 (1)", 10}),
             QString("EPSG:1133 ED50 to WGS 84 (1), accuracy 10\u00A0m"));
    QCOMPARE(RegistryHelmertText({"15930", "NAD83(HARN) to WGS 84 (3)", 0.1}),
             QString("EPSG:15930 NAD83(HARN) to WGS 84 (3), accuracy 0.1\u00A0m"));
    QCOMPARE(RegistryHelmertText({"1234", "Some datum to WGS 84", -1}),
             QString("EPSG:1234 Some datum to WGS 84, accuracy unknown"));
    QCOMPARE(RegistryHelmertText({"", "", -1}), QString("none: the datum is WGS 84"));
  }

  // Add asks first, naming the system, its projection and area, the Helmert set with its accuracy
  // and the catalogue file. No adds nothing and leaves the dialog open for another choice; Yes adds
  // the section and then says what was added, as which row.
  void addAsksFirstAndNoAddsNothing_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
  }
  void addAsksFirstAndNoAddsNothing() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    QFETCH(bool, yes);
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    const std::string before = f.ReadFile("Datums.ini");
    const int rowsBefore = Control<QComboBox>(w, "cbxDDatum")->count();
    const QString datumBefore = Control<QComboBox>(w, "cbxDDatum")->currentText();
    f.messages.answers = {yes};
    bool openAfterAnswer = false;
    QVERIFY(OnRegistryDialog(w, "spbDFromRegistry", [&](TRegistryDialog& dialog) {
      const TRegistryControls c = ControlsOf(dialog);
      if (!HighlightSystem(c, "ED50 / UTM zone 31N", "23031")) return;
      c.add->click();
      openAfterAnswer = dialog.isVisible();
    }));
    QCOMPARE(f.messages.asked.size(), size_t{1});
    const QString asked = QString::fromStdString(f.messages.asked.front());
    for (const QString& part :
         {QString("Add this system to the catalogue?"), QString("EPSG:23031 ED50 / UTM zone 31N"),
          QString("Projection: Transverse Mercator"), QString("Area of use: Europe - between 0°E and 6°E"),
          QString("Helmert set to WGS 84: EPSG:1133 ED50 to WGS 84 (1), accuracy 10\u00A0m"),
          QString("Catalogue file: ") + f.QPath("Datums.ini")})
      QVERIFY2(asked.contains(part), qPrintable(asked));
    QCOMPARE(openAfterAnswer, !yes);
    if (!yes) {
      QCOMPARE(f.ReadFile("Datums.ini"), before);
      QVERIFY(f.messages.shown.empty());
      QCOMPARE(Control<QComboBox>(w, "cbxDDatum")->count(), rowsBefore);
      QCOMPARE(Control<QComboBox>(w, "cbxDDatum")->currentText(), datumBefore);
      return;
    }
    QVERIFY(f.ReadFile("Datums.ini").find("[ED50 / UTM zone 31N]") != std::string::npos);
    QCOMPARE(Control<QComboBox>(w, "cbxDDatum")->count(), rowsBefore + 1);
    QCOMPARE(Control<QComboBox>(w, "cbxDDatum")->currentText(), QString("ED50 / UTM zone 31N"));
    QCOMPARE(f.messages.kinds.size(), size_t{1});
    const RecordingMessageSink::TShown& added = f.messages.kinds.front();
    QCOMPARE(added.kind, TMessageKind::Information);
    QCOMPARE(QString::fromStdString(added.title), QString("Datum from the EPSG registry"));
    const QString text = QString::fromStdString(added.text);
    QVERIFY2(text.startsWith(QString("Added to the catalogue as row %1:").arg(rowsBefore + 1)), qPrintable(text));
    QVERIFY2(text.contains("EPSG:1133 ED50 to WGS 84 (1), accuracy 10\u00A0m"), qPrintable(text));
  }

  // The confirmation is a question box whose Yes and No speak the interface language; Yes answers
  // true, No (and Escape) false.
  void theQuestionBoxAnswersInTheInterfaceLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::addColumn<bool>("clickYes");
    QTest::newRow("English, Yes") << 1 << "&Yes"
                                  << "&No" << true;
    QTest::newRow("Russian, No") << 2 << "&Да"
                                 << "&Нет" << false;
    QTest::newRow("Ukrainian, Yes") << 4 << "&Так"
                                    << "&Ні" << true;
  }
  void theQuestionBoxAnswersInTheInterfaceLanguage() {
    QFETCH(int, language);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QFETCH(bool, clickYes);
    WindowFixture f;
    QVERIFY(f.StartShownInLanguage(language));
    QStringList texts;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* b : box->buttons()) texts << b->text();
      (clickYes ? box->button(QMessageBox::Yes) : box->button(QMessageBox::No))->click();
    });
    QCOMPARE(QtMessageSink().Ask("Add this system to the catalogue?"), clickYes);
    texts.sort();
    QStringList expected{yes, no};
    expected.sort();
    QCOMPARE(texts, expected);
  }

  // A row added from the registry with one zone of its own (its central meridian fixed) or with a
  // projection without zones shows no zone, and cannot take one, beside the central meridian that
  // is its own; a row of zones keeps the side's zone and shows that zone's meridian.
  void aNewRowsZoneBoxShowsOnlyAZoneItTakes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("takesZone");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("meridian");
    QTest::addColumn<QString>("why");
    QTest::newRow("ED50 / UTM zone 31N") << "23031" << false << ""
                                         << "3.0"
                                         << "The datum has one zone of its own";
    QTest::newRow("Lambert-93") << "2154" << false << ""
                                << "3.0"
                                << "The datum's projection has no zones";
    QTest::newRow("Antarctic polar stereographic") << "3031" << false << ""
                                                   << "0.0"
                                                   << "The datum's projection has no zones";
    // A geographic system gives UTM zones on its ellipsoid (zone 5: 153 W).
    QTest::newRow("Pulkovo 1942, zones") << "4284" << true << "5"
                                         << "-153.0"
                                         << "";
  }
  void aNewRowsZoneBoxShowsOnlyAZoneItTakes() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    QFETCH(QString, code);
    QFETCH(bool, takesZone);
    QFETCH(QString, zone);
    QFETCH(QString, meridian);
    QFETCH(QString, why);
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    // The side stands on SK-42 zone 5 (27 E) before.
    Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
    TypeInto(Control<QLineEdit>(w, "ediSZone"), "5");
    QCOMPARE(Control<QLabel>(w, "labSCM")->text().trimmed(), QString("27.0"));
    f.messages.answers = {true};
    QVERIFY(OnRegistryDialog(w, "spbSFromRegistry", [&](TRegistryDialog& dialog) {
      const TRegistryControls c = ControlsOf(dialog);
      if (HighlightSystem(c, code, code)) c.add->click();
    }));
    QCOMPARE(f.messages.shown.size(), size_t{1});
    auto* box = Control<QLineEdit>(w, "ediSZone");
    QCOMPARE(box->text(), zone);
    QCOMPARE(box->isEnabled(), takesZone);
    QVERIFY2(why.isEmpty() ? box->toolTip().isEmpty() : box->toolTip().startsWith(why), qPrintable(box->toolTip()));
    QCOMPARE(Control<QLabel>(w, "labSCM")->text().trimmed(), meridian);
    // The estimation side's box says the same of a row that takes no zone (its zone is its own).
    if (takesZone) return;
    Choose(Control<QComboBox>(w, "cbxSEll"), Control<QComboBox>(w, "cbxSDatum")->currentIndex());
    QCOMPARE(Control<QLabel>(w, "labSEllCM")->text().trimmed(), meridian);
    QVERIFY(Control<QLineEdit>(w, "ediSEllZone")->text().isEmpty());
    QVERIFY(!Control<QLineEdit>(w, "ediSEllZone")->isEnabled());
  }

  // A destination row with one zone of its own converts in it without a zone typed and says no
  // "zone 1" for the point; the zone the side had before comes back with a row that takes zones.
  void aRowWithItsOwnZoneConvertsWithoutAZoneAndKeepsTheSidesZone() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Choose(Control<QComboBox>(w, "cbxDDatum"), 0);
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
    ClickItem(Control<TRadioGroup>(w, "rgpDOrder"), 0);
    TypeInto(Control<QLineEdit>(w, "ediDZone"), "5");
    f.messages.answers = {true};
    QVERIFY(OnRegistryDialog(w, "spbDFromRegistry", [&](TRegistryDialog& dialog) {
      const TRegistryControls c = ControlsOf(dialog);
      if (HighlightSystem(c, "23031", "23031")) c.add->click();
    }));
    QCOMPARE(Control<QComboBox>(w, "cbxDDatum")->currentText(), QString("ED50 / UTM zone 31N"));
    f.messages.shown.clear();
    Choose(Control<QComboBox>(w, "cbxSDatum"), 6);
    QCOMPARE(Control<QComboBox>(w, "cbxSDatum")->currentText(), QString("WGS 84"));
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
    Choose(Control<QComboBox>(w, "cbxSAngle"), 0);
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
    const QStringList input{"46", "30", "0", "3", "0", "0", "0"};
    for (int i = 0; i < input.size(); ++i) CoordinateBoxes(w, true)[static_cast<size_t>(i)]->setText(input[i]);
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY2(f.messages.shown.empty(), f.messages.shown.empty() ? "" : f.messages.shown.front().c_str());
    // cct, on ED50's EPSG:1133 (translations -87 -98 -121 m) and UTM zone 31 on the International
    // ellipsoid: echo "3 46.5 0 0" | cct -d 4 +proj=pipeline +step +proj=unitconvert +xy_in=deg
    // +xy_out=rad +step +proj=cart +ellps=WGS84 +step +proj=helmert +x=87 +y=98 +z=121 +step +inv
    // +proj=cart +ellps=intl +step +proj=utm +zone=31 +ellps=intl  ->  500093.2759 5149809.3022
    QVERIFY(std::fabs(Control<QLineEdit>(w, "ediDLatS")->text().toDouble() - 5149809.3022) < 0.001);
    QVERIFY(std::fabs(Control<QLineEdit>(w, "ediDLongS")->text().toDouble() - 500093.2759) < 0.001);
    QCOMPARE(Control<QLabel>(w, "labDZoneUsed")->text(), QString());
    QCOMPARE(Control<QLineEdit>(w, "ediDZone")->text(), QString());
    Choose(Control<QComboBox>(w, "cbxDDatum"), 0);
    QCOMPARE(Control<QLineEdit>(w, "ediDZone")->text(), QString("5"));
    QVERIFY(Control<QLineEdit>(w, "ediDZone")->isEnabled());
  }
};

int RunRegistryDialogTests(int argc, char** argv) {
  RegistryDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "registry_dialog_tests.moc"
