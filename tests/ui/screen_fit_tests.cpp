// Every top-level window fits the screen it opens on, its buttons in view, and the main window
// opens where it was closed, or back on a screen when that place is off every screen.
//
// The screen areas below are the logical sizes Qt gives windows on common laptop screens: a
// 1366 x 768 screen at scale 1.25, 1.5 (with and without a 32-pixel panel) and 2.0 is 1093 x 614,
// 910 x 512 and 683 x 384, and 1024 x 768 at scale 1.0 is itself. The ctest cases
// pelorin_ui_fit_* run the real-screen test under offscreen screens of those sizes and scales.
#include <QApplication>
#include <QLabel>
#include <QGuiApplication>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "support/ini_file.h"
#include "support/languages.h"
#include "tests/ui/estimation_tests.h"
#include "tests/ui/fixture.h"
#include "translation/point_translator.h"
#include "tests/ui/screen_fit_tests.h"
#include "ui/helmert_results_window.h"
#include "ui/registry_dialog.h"
#include "ui/screen_fit.h"
#include "ui/text_window.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

// The window's frame (the real one, or the allowance before the window manager draws one) lies
// in `area`.
bool FramedWithin(const QWidget& window, const QRect& area) {
  return area.contains(window.geometry().marginsAdded(FrameAllowance(&window)));
}

// Each named control lies whole inside its window's client area and, inside a scroll area, in its
// viewport: a person sees it without scrolling.
void CheckInView(const QWidget& window, const QStringList& names) {
  for (const QString& name : names) {
    const QWidget* control = window.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QVERIFY2(control->isVisibleTo(&window), qPrintable(name));
    const QRect where(control->mapTo(&window, QPoint()), control->size());
    QVERIFY2(window.rect().contains(where), qPrintable(QString("%1 at %2,%3 %4x%5 outside %6x%7")
                                                           .arg(name)
                                                           .arg(where.x())
                                                           .arg(where.y())
                                                           .arg(where.width())
                                                           .arg(where.height())
                                                           .arg(window.width())
                                                           .arg(window.height())));
    for (const QWidget* up = control->parentWidget(); up && up != &window; up = up->parentWidget())
      if (const auto* area = qobject_cast<const QScrollArea*>(up))
        QVERIFY2(false, qPrintable(name + " scrolls inside " + area->objectName()));
  }
}

// The coordinate boxes lie in view, or in the scrolled tabs whose every part the scroll bars reach.
void CheckReachable(TfPelorin& window, const QStringList& names) {
  QApplication::processEvents();
  auto* area = window.findChild<QScrollArea*>("scrTabs");
  if (!area || !area->isVisible()) {  // the whole window in view
    for (const QString& name : names) {
      const QWidget* box = window.findChild<QWidget*>(name);
      QVERIFY2(box && window.rect().contains(QRect(box->mapTo(&window, QPoint()), box->size())), qPrintable(name));
    }
    return;
  }
  // The scroll bars reach every part of the tabs.
  QVERIFY2(area->viewport()->width() + area->horizontalScrollBar()->maximum() >= area->widget()->width(),
           qPrintable(QString("%1 + %2 < %3")
                          .arg(area->viewport()->width())
                          .arg(area->horizontalScrollBar()->maximum())
                          .arg(area->widget()->width())));
  QVERIFY2(area->viewport()->height() + area->verticalScrollBar()->maximum() >= area->widget()->height(),
           qPrintable(QString("%1 + %2 < %3")
                          .arg(area->viewport()->height())
                          .arg(area->verticalScrollBar()->maximum())
                          .arg(area->widget()->height())));
  for (const QString& name : names)
    QVERIFY2(area->widget()->isAncestorOf(window.findChild<QWidget*>(name)), qPrintable(name));
}

const QStringList kMainButtons{"spbExec", "bibExit", "cbxLang"};
const QStringList kCoordinateBoxes{"ediSLatD", "ediSLongS", "ediSAlt", "ediSFile"};

void ShowAndWait(QWidget& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
}

}  // namespace

class ScreenFitTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { ResetLanguageState(); }

  void everyWindowFitsASmallScreen_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("language");
    const std::pair<const char*, QRect> screens[] = {
        {"1366x768 at 1.5", QRect(0, 0, 910, 512)},   {"1366x768 at 1.5, panel", QRect(0, 32, 910, 480)},
        {"1366x768 at 1.25", QRect(0, 0, 1093, 614)}, {"1366x768 at 2.0", QRect(0, 0, 683, 384)},
        {"1024x768 at 1.0", QRect(0, 0, 1024, 768)},  {"second screen at 1.5", QRect(1366, 0, 910, 512)},
    };
    for (const auto& [name, area] : screens)
      for (const auto& [choice, code] : kScreenshotLanguages)
        QTest::newRow(qPrintable(QString("%1 %2").arg(name, code))) << area << choice;
  }
  void everyWindowFitsASmallScreen() {
    QFETCH(QRect, area);
    QFETCH(int, language);
    WindowFixture f;
    f.StartInLanguage(language);
    TfPelorin& w = *f.window;
    ShowAndWait(w);
    w.FitIntoScreen(area);
    QTest::qWait(20);
    QVERIFY2(FramedWithin(w, area), qPrintable(QString("%1x%2").arg(w.width()).arg(w.height())));
    // Still a fixed size: the window neither grows nor shrinks by hand.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    CheckInView(w, kMainButtons);
    CheckReachable(w, kCoordinateBoxes);

    TfHelmRes results(f.dialogs, &w);
    ShowAndWait(results);
    FitWindowInto(&results, area);
    QTest::qWait(20);
    QVERIFY(FramedWithin(results, area));
    CheckInView(results, {"spbReport", "spbExit", "ediHelm", "spbCopyLines", "labParameter7", "spbBlunderOff"});

    TfHelmRes affine(f.dialogs, &w, TEstimationModel::Affine);
    ShowAndWait(affine);
    FitWindowInto(&affine, area);
    QTest::qWait(20);
    QVERIFY(FramedWithin(affine, area));
    CheckInView(affine, {"spbReport", "spbExit", "spbCopyLines", "labParameter9", "spbBlunderOff"});

    TFormMemo memo(&w);
    memo.PlaceCentred(980, 600, false);  // the largest text window the program opens
    ShowAndWait(memo);
    FitWindowInto(&memo, area);
    QTest::qWait(20);
    QVERIFY(FramedWithin(memo, area));
    CheckInView(memo, {"bibOK", "bibCancel"});

    TRegistryDialog registry(&w);
    ShowAndWait(registry);
    FitWindowInto(&registry, area);
    QTest::qWait(20);
    QVERIFY(FramedWithin(registry, area));
    CheckInView(registry, {"btnRegistryAdd", "ediRegistrySearch"});
  }

  // On a screen where it fits, the main window keeps its natural size and nothing scrolls.
  void aWindowThatFitsKeepsItsNaturalSize() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    ShowAndWait(w);
    w.FitIntoScreen(QRect(0, 0, 1920, 1080));
    QTest::qWait(20);
    const QSize natural = w.size();
    auto* area = w.findChild<QScrollArea*>("scrTabs");
    QVERIFY(!area || (!area->horizontalScrollBar()->isVisible() && !area->verticalScrollBar()->isVisible()));
    w.FitIntoScreen(QRect(0, 0, 683, 384));
    QVERIFY2(
        w.width() < natural.width() && w.height() < natural.height(),
        qPrintable(
            QString("%1x%2 natural %3x%4").arg(w.width()).arg(w.height()).arg(natural.width()).arg(natural.height())));
    w.FitIntoScreen(QRect(0, 0, 1920, 1080));
    QCOMPARE(w.size(), natural);
  }

  // The windows as they open on the screen the test runs on (the pelorin_ui_fit_* cases give it a
  // small or scaled one).
  void windowsFitTheScreenTheyOpenOn() {
    WindowFixture f;
    f.StartInLanguage(2);  // Russian: the longest texts
    TfPelorin& w = *f.window;
    ShowAndWait(w);
    const QRect area = w.screen()->availableGeometry();
    QVERIFY2(FramedWithin(w, area),
             qPrintable(QString("%1x%2 on %3x%4").arg(w.width()).arg(w.height()).arg(area.width()).arg(area.height())));
    CheckInView(w, kMainButtons);

    TfHelmRes results(f.dialogs, &w);
    ShowAndWait(results);
    QVERIFY(FramedWithin(results, area));
    CheckInView(results, {"spbReport", "spbExit", "spbBlunderOff"});

    TfHelmRes affine(f.dialogs, &w, TEstimationModel::Affine);
    ShowAndWait(affine);
    QVERIFY(FramedWithin(affine, area));
    CheckInView(affine, {"spbReport", "spbExit", "spbCopyLines", "spbBlunderOff"});

    // Filled with a fit whose every line is there: the affine with an inclined height plane (nine
    // parameters) and a flagged point, and the Helmert set with its blunder; on a screen of 1366 x 768
    // at 1.5 or larger, no text cut short (the three groups of parameters take some 900 pixels).
    for (const TEstimationModel model : {TEstimationModel::Affine, TEstimationModel::Helmert}) {
      TPointTranslator t;
      if (model == TEstimationModel::Affine) {
        FillPlanePoints(t, SitePoints(9, 4));
        t.Estimation.vertical = TVerticalModel::Plane;
      } else {
        const TCommonPoints points = MakeCommonPoints(9, 3);
        t.PointsCount = 9;
        for (int i = 1; i <= 9; ++i) {
          t.pNames[i] = points.names[static_cast<size_t>(i - 1)];
          t.sPoints[i] = points.source[static_cast<size_t>(i - 1)];
          t.dPoints[i] = points.dest[static_cast<size_t>(i - 1)];
          t.pSynchro[i] = true;
        }
      }
      t.Estimation.model = model;
      QCOMPARE(t.DefineEstimation(), 0);
      QVERIFY(t.Fit.blunder > 0);
      TfHelmRes filled(f.dialogs, &w, model);
      filled.SetTranslator(&t);
      ShowAndWait(filled);
      QTest::qWait(20);
      QVERIFY(FramedWithin(filled, area));
      CheckInView(filled, {"spbReport", "spbExit", "spbCopyLines", "spbBlunderOff", "labBlunder", "labSigma0",
                           "labCorrelation", model == TEstimationModel::Affine ? "labParameterSigma9" : "ediHelm"});
      if (area.width() < 900) continue;
      for (QLabel* label : filled.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisible() || label->wordWrap()) continue;
        QVERIFY2(label->width() >= label->minimumSizeHint().width(),
                 qPrintable(QString("%1 \"%2\" %3 < %4")
                                .arg(label->objectName(), label->text())
                                .arg(label->width())
                                .arg(label->minimumSizeHint().width())));
      }
    }

    TFormMemo memo(&w);
    memo.PlaceCentred(980, 600, false);
    ShowAndWait(memo);
    QVERIFY(FramedWithin(memo, area));
    CheckInView(memo, {"bibOK", "bibCancel"});

    TRegistryDialog registry(&w);
    ShowAndWait(registry);
    QVERIFY(FramedWithin(registry, area));
    CheckInView(registry, {"btnRegistryAdd"});
  }

  // The saved position is the one shown: closed at a place, the window opens at that place again.
  void positionSurvivesRestarts() {
    WindowFixture f;
    f.Start();
    ShowAndWait(*f.window);
    // A place on this screen where the window fits whole, away from the edges.
    const QRect screenArea = f.window->screen()->availableGeometry();
    if (f.window->width() + 80 > screenArea.width() || f.window->height() + 80 > screenArea.height())
      QSKIP("the window fills this screen: it has no place of its own to keep");
    f.window->setGeometry(QRect(screenArea.topLeft() + QPoint(40, 40), f.window->size()));
    QTest::qWait(20);
    const QPoint shown = f.window->geometry().topLeft();
    for (int start = 0; start < 3; ++start) {
      f.Restart();
      ShowAndWait(*f.window);
      QCOMPARE(f.window->geometry().topLeft(), shown);
    }
    TIniFile ini;
    ini.Load(f.Path("pelorin.ini"));
    QCOMPARE(ini.ReadInteger("Common parameters", "Left", -1), int64_t(shown.x()));
    QCOMPARE(ini.ReadInteger("Common parameters", "Top", -1), int64_t(shown.y()));
  }

  // A position no screen shows (a monitor removed, a screen made smaller) opens on a screen, title
  // bar included.
  void aPositionOffEveryScreenIsBroughtBack_data() {
    QTest::addColumn<QPoint>("stored");
    QTest::newRow("far right and below") << QPoint(5000, 4000);
    QTest::newRow("above and left") << QPoint(-3000, -2000);
    QTest::newRow("title bar above the screen") << QPoint(200, 0);
    QTest::newRow("right half off the screen") << QPoint(1000, 100);
  }
  void aPositionOffEveryScreenIsBroughtBack() {
    QFETCH(QPoint, stored);
    WindowFixture f;
    f.WriteFile("pelorin.ini",
                QString("[Common parameters]\r\nLeft=%1\r\nTop=%2\r\n").arg(stored.x()).arg(stored.y()).toStdString());
    f.Start();
    TfPelorin& w = *f.window;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(area.contains(w.geometry()));
    ShowAndWait(w);
    QTest::qWait(200);  // the title bar is brought into view once the frame is known
    QVERIFY2(FramedWithin(w, area), qPrintable(QString("at %1,%2").arg(w.geometry().x()).arg(w.geometry().y())));
  }
};

int RunScreenFitTests(int argc, char** argv) {
  ScreenFitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_tests.moc"
