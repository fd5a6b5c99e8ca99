// Keys of the windows: Tab and Shift+Tab leave the grids, Ctrl+PgUp/PgDn switch the main window's
// tabs from anywhere, the buttons carry mnemonics of their own in English, Russian and Ukrainian,
// Return in the EPSG search box adds a system and Escape closes every dialog.
#include "tests/ui/keys_and_mnemonics_tests.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <map>

#include "support/languages.h"
#include "support/paths.h"
#include "tests/ui/estimation_tests.h"
#include "tests/ui/fixture.h"
#include "translation/point_translator.h"
#include "ui/helmert_results_window.h"
#include "ui/registry_dialog.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

// A translator holding an estimation from six common points, as the Helmert tab leaves it.
void FillEstimation(TPointTranslator& t) {
  const TCommonPoints points = MakeCommonPoints(6, 2);
  t.PointsCount = 6;
  for (int i = 1; i <= 6; ++i) {
    t.pNames[i] = points.names[static_cast<size_t>(i - 1)];
    t.sPoints[i] = points.source[static_cast<size_t>(i - 1)];
    t.dPoints[i] = points.dest[static_cast<size_t>(i - 1)];
    t.pSynchro[i] = true;
  }
}

// The Alt key a control answers to by its text: a button's, a label's with a buddy, a group's title.
QKeySequence MnemonicOf(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return QKeySequence::mnemonic(b->text());
  if (auto* l = qobject_cast<const QLabel*>(w); l && l->buddy()) return QKeySequence::mnemonic(l->text());
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return QKeySequence::mnemonic(g->title());
  return {};
}

// Every mnemonic of the controls shown at once in `window`, and the names of the controls of each.
std::map<QString, QStringList> ShownMnemonics(const QWidget& window) {
  std::map<QString, QStringList> keys;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;  // a disabled control takes its key when it is enabled
    const QKeySequence key = MnemonicOf(w);
    if (!key.isEmpty()) keys[key.toString()] << w->objectName();
  }
  return keys;
}

// Checks that each named control has a mnemonic and that no two shown controls share one.
void CheckMnemonics(const QWidget& window, const QStringList& named) {
  const std::map<QString, QStringList> keys = ShownMnemonics(window);
  for (const auto& [key, owners] : keys) QVERIFY2(owners.size() == 1, qPrintable(key + ": " + owners.join(", ")));
  for (const QString& name : named) {
    const QWidget* w = window.findChild<QWidget*>(name);
    QVERIFY2(w && w->isVisible(), qPrintable(name));
    QVERIFY2(!MnemonicOf(w).isEmpty(), qPrintable(name + " has no mnemonic"));
  }
  QStringList list;
  for (const auto& [key, owners] : keys) list << key + " " + owners.join("");
  qInfo().noquote() << window.objectName() << list.join(", ");
}

// Presses Escape in the modal window that opens next, where its focus is, and records whether it
// closed; a window Escape leaves open is closed after a while so that the test goes on.
struct TEscapeResult {
  bool seen = false;
  bool closed = false;
};
void PressEscapeOnNextModal(TEscapeResult& result) {
  QTimer::singleShot(0, [&result] {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (!modal) return;
    result.seen = true;
    QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal.data();
    QTest::keyClick(target, Qt::Key_Escape);
    result.closed = !modal || !modal->isVisible();
    if (modal && modal->isVisible()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal.data())) dialog->done(QDialog::Accepted);
      else modal->close();
    }
  });
}

// Shows a window and makes it the active one, as on a desktop (a bare X display has no window
// manager to do that).
bool ShownActive(QWidget& w) {
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return false;
  w.activateWindow();
  return QTest::qWaitForWindowActive(&w);
}

}  // namespace

class KeysAndMnemonicsTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { ResetLanguageState(); }

  // Tab and Shift+Tab move the focus out of the residual table to the next or the previous control.
  void tabLeavesTheResidualTable_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
  }
  void tabLeavesTheResidualTable() {
    QFETCH(int, key);
    QTemporaryDir folder;
    SetupFolders(folder.path().toStdString(), [&folder] { return folder.path().toStdString(); });
    RecordingMessageSink messages;
    ScopedMessageSink scope{&messages};
    ScriptedFileDialogs dialogs;
    TPointTranslator t;
    FillEstimation(t);
    QCOMPARE(t.DefineHelmertCoeffs(), 0);
    TfHelmRes w{dialogs};
    w.SetTranslator(&t);
    QVERIFY(ShownActive(w));
    QTableView* grid = ResidualGrid(w);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QCOMPARE(QApplication::focusWidget(), grid);
    const QModelIndex before = grid->currentIndex();
    QTest::keyClick(grid, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY2(QApplication::focusWidget() != grid, "the focus stayed in the residual table");
    QCOMPARE(grid->currentIndex(), before);
    // The arrow keys still walk the cells.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->currentIndex().column(), 2);
    w.close();
  }

  // Tab and Shift+Tab move the focus out of the Coding tab's datum list.
  void tabLeavesTheCodingGrid_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
  }
  void tabLeavesTheCodingGrid() {
    QFETCH(int, key);
    WindowFixture f;
    f.StartInLanguage(1);
    QVERIFY(ShownActive(*f.window));
    Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabCoding);
    auto* grid = Control<QTableWidget>(*f.window, "stgList");
    QVERIFY(grid->rowCount() > 2);
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY2(QApplication::focusWidget() != grid, "the focus stayed in the datum list");
    QCOMPARE(grid->currentRow(), 1);
  }

  // Ctrl+PgDn and Ctrl+PgUp open the next and the previous tab wherever the focus is, also in the
  // datum list that takes PgUp and PgDn for itself; Ctrl+Tab switches tabs from the list too.
  void ctrlPageKeysSwitchTabsFromAnywhere_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("Ctrl+PgDn in the datum list")
        << int(TfPelorin::tabCoding) << "stgList" << int(Qt::Key_PageDown) << ctrl << int(TfPelorin::tabAddLcs);
    QTest::newRow("Ctrl+PgUp in the datum list")
        << int(TfPelorin::tabCoding) << "stgList" << int(Qt::Key_PageUp) << ctrl << int(TfPelorin::tabHelmert);
    QTest::newRow("Ctrl+Tab in the datum list")
        << int(TfPelorin::tabCoding) << "stgList" << int(Qt::Key_Tab) << ctrl << int(TfPelorin::tabAddLcs);
    QTest::newRow("Ctrl+PgDn in a coordinate box")
        << int(TfPelorin::tabSource) << "ediSLatD" << int(Qt::Key_PageDown) << ctrl << int(TfPelorin::tabResult);
    QTest::newRow("Ctrl+Tab in a coordinate box")
        << int(TfPelorin::tabSource) << "ediSLatD" << int(Qt::Key_Tab) << ctrl << int(TfPelorin::tabResult);
    QTest::newRow("Ctrl+PgDn in a datum list box")
        << int(TfPelorin::tabResult) << "cbxDDatum" << int(Qt::Key_PageDown) << ctrl << int(TfPelorin::tabHelmert);
    QTest::newRow("Ctrl+PgUp on Execute")
        << int(TfPelorin::tabHelmert) << "spbExec" << int(Qt::Key_PageUp) << ctrl << int(TfPelorin::tabResult);
  }
  void ctrlPageKeysSwitchTabsFromAnywhere() {
    QFETCH(int, tab);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    WindowFixture f;
    f.StartInLanguage(1);
    QVERIFY(ShownActive(*f.window));
    auto* tabs = Control<QTabWidget>(*f.window, "PageCtrl");
    tabs->setCurrentIndex(tab);
    auto* target = Control<QWidget>(*f.window, focus);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(tabs->currentIndex(), expected);
  }

  // Each button of the table has a mnemonic in English, Russian and Ukrainian, and no two controls
  // shown at once share one: each tab of the main window with the bottom panel, the Helmert results
  // window, the text window.
  void everyButtonHasAMnemonicOfItsOwn_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("tab");  // -1 the Helmert results window, -2 the text window
    QTest::addColumn<QStringList>("named");
    const QStringList bottom{"spbExec", "bibExit"};
    for (const auto& [choice, code] : kScreenshotLanguages) {
      auto row = [&](const char* what) -> QTestData& {
        return QTest::newRow(qPrintable(QString("%1 %2").arg(code, what)));
      };
      row("Source data") << choice << int(TfPelorin::tabSource) << (QStringList{"spbSFile"} + bottom);
      row("Result data") << choice << int(TfPelorin::tabResult) << (QStringList{"spbDFile"} + bottom);
      row("Helmert") << choice << int(TfPelorin::tabHelmert)
                     << (QStringList{"spbSEllFile", "spbDEllFile", "chbHelmert", "chbAffine", "labPlaneHeights",
                                     "labCriticalValue"} +
                         bottom);
      row("Coding") << choice << int(TfPelorin::tabCoding) << (QStringList{"butShow", "butCode"} + bottom);
      row("Add LCS") << choice << int(TfPelorin::tabAddLcs) << bottom;
      row("Helmert results") << choice << -1 << QStringList{"spbReport", "spbExit", "spbCopyLines", "spbBlunderOff"};
      row("text window") << choice << -2 << QStringList{"bibOK"};
    }
  }
  void everyButtonHasAMnemonicOfItsOwn() {
    QFETCH(int, choice);
    QFETCH(int, tab);
    QFETCH(QStringList, named);
    WindowFixture f;
    QVERIFY(f.StartShownInLanguage(choice));
    if (tab >= 0) {
      Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(tab);
      CheckMnemonics(*f.window, named);
      return;
    }
    if (tab == -1) {
      TPointTranslator t;
      FillEstimation(t);
      QCOMPARE(t.DefineHelmertCoeffs(), 0);
      TfHelmRes results{f.dialogs, f.window.get()};
      results.SetTranslator(&t);
      results.show();
      QVERIFY(QTest::qWaitForWindowExposed(&results));
      CheckMnemonics(results, named);
      results.close();
      return;
    }
    TFormMemo memo(f.window.get());
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    CheckMnemonics(memo, named);
  }

  // Return in the search box adds the highlighted system; with none highlighted, the first one the
  // catalogue can hold; with none it can hold, the dialog stays open.
  void returnInTheSearchBoxAddsASystem_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("highlightSecond");
    QTest::newRow("highlighted") << "NAD83(NSRS2007) / Alaska zone" << true;
    QTest::newRow("first usable match") << "pulkovo 1942 zone" << false;
    QTest::newRow("code typed") << "2154" << false;
    QTest::newRow("nothing usable") << "5221" << false;
  }
  void returnInTheSearchBoxAddsASystem() {
#ifndef PELORIN_HAS_REGISTRY
    QSKIP("built without the EPSG registry (PELORIN_REGISTRY=OFF)");
#endif
    QFETCH(QString, search);
    QFETCH(bool, highlightSecond);
    WindowFixture f;
    QVERIFY(f.StartShownInLanguage(1));
    f.messages.defaultAnswer = true;  // Yes to the confirmation of what is added
    TRegistryDialog dialog(f.window.get());
    QVERIFY(ShownActive(dialog));
    auto* box = Control<QLineEdit>(dialog, "ediRegistrySearch");
    auto* list = Control<QTreeWidget>(dialog, "lvwRegistry");
    box->setFocus();
    QTest::keyClicks(box, search);
    // The usable systems in the order listed.
    QStringList usable;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->flags() & Qt::ItemIsSelectable) usable << list->topLevelItem(i)->text(0);
    QString expected = usable.value(0);
    if (highlightSecond) {
      QVERIFY(usable.size() >= 2);
      // The first listed system must be one the catalogue cannot hold for "first usable" to mean anything.
      QVERIFY(!(list->topLevelItem(0)->flags() & Qt::ItemIsSelectable));
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == usable[1]) list->setCurrentItem(list->topLevelItem(i));
      expected = usable[1];
    }
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    if (expected.isEmpty()) {
      QVERIFY2(dialog.isVisible(), "Return with nothing to add closed the dialog");
      QCOMPARE(dialog.ChosenCode(), std::string());
      dialog.reject();
      return;
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(dialog.ChosenCode()), expected);
  }

  // Escape, wherever the focus is in it, closes the window without taking what it shows: the EPSG
  // dialog, the text window (editable or read-only), the Helmert results window, a message, a
  // question (answered No).
  void escapeClosesEveryDialog_data() {
    QTest::addColumn<QString>("dialog");
    for (const char* name : {"EPSG", "text window", "read-only text window", "Helmert results", "message", "question"})
      QTest::newRow(name) << QString(name);
  }
  void escapeClosesEveryDialog() {
    QFETCH(QString, dialog);
    WindowFixture f;
    QVERIFY(f.StartShownInLanguage(1));
    TEscapeResult escape;
    if (dialog == "EPSG") {
      TRegistryDialog d(f.window.get());
      PressEscapeOnNextModal(escape);
      QCOMPARE(d.exec(), int(QDialog::Rejected));
    } else if (dialog.contains("text window")) {
      TFormMemo memo(f.window.get());
      memo.SetLines({"P1 1 2 3"});
      memo.SetReadOnly(dialog.startsWith("read-only"));
      PressEscapeOnNextModal(escape);
      QVERIFY(!memo.Execute("points.txt"));
    } else if (dialog == "Helmert results") {
      TPointTranslator t;
      FillEstimation(t);
      QCOMPARE(t.DefineHelmertCoeffs(), 0);
      TfHelmRes results{f.dialogs, f.window.get()};
      results.SetTranslator(&t);
      // Escape with the focus in the residual table.
      QTimer::singleShot(0, [&results] { ResidualGrid(results)->setFocus(); });
      PressEscapeOnNextModal(escape);
      results.exec();
    } else if (dialog == "message") {
      PressEscapeOnNextModal(escape);
      QtMessageSink().Show("Datum is coded");
    } else {
      PressEscapeOnNextModal(escape);
      QVERIFY(!QtMessageSink().Ask("Coding datum?"));
    }
    QVERIFY(escape.seen);
    QVERIFY2(escape.closed, "Escape left the window open");
  }
};

int RunKeysAndMnemonicsTests(int argc, char** argv) {
  KeysAndMnemonicsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "keys_and_mnemonics_tests.moc"
