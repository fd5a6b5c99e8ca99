// The residual plot beside the results: in the Helmert results window (a click on a point selects
// its row, switching a point redraws) and beside the affine report.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QScreen>
#include <QTabWidget>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "support/message_sink.h"
#include "support/paths.h"
#include "tests/ui/estimation_tests.h"
#include "tests/ui/fixture.h"
#include "translation/point_translator.h"
#include "services/residual_plot.h"
#include "ui/helmert_results_window.h"
#include "ui/main_window.h"
#include "ui/residual_plot_view.h"
#include "ui/seams.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Runs the results windows with real mouse events and checks that the residual plot and the grid
// beside it stay in step. The first case fills a translator by hand, gives it to a results window
// and compares the drawn plot with one computed from the same translator. The other two go through
// the main window: they write point files, set the boxes and press the run button, and a probe
// built beforehand looks at the modal window that opens. The last case saves pictures and is
// skipped when no folder is set.
class NoDialogs : public IFileDialogs {
 public:
  // An empty name is what Qt's own file dialogs return on cancel, so code that asks for a file
  // here goes on as if the user had declined.
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

// The point of the view's current row, in the store's numbering.
QString CurrentName(const TfHelmRes& w) {
  // The name is read from column 0 of the current view row, so the result holds in a sorted grid
  // too. Without a current row it is empty.
  const QModelIndex current = ResidualGrid(w)->currentIndex();
  return current.isValid() ? current.siblingAtColumn(0).data().toString() : QString();
}

// Both estimation sides grid, north-east, metres, heights in metres: what the affine run reads.
void SetGridSides(TfPelorin& w) {
  for (const QString side : {"S", "D"})
    for (const auto& [list, position] :
         {std::pair{"EllType", 1}, {"EllOrder", 0}, {"EllPlane", 0}, {"EllVertical", 0}}) {
      // The names are joined from side and list, as in cbxSEllType, which makes eight boxes in
      // all.
      auto* box = Control<QComboBox>(w, "cbx" + side + list);
      box->setCurrentIndex(position);
      // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
      // emitted by hand to reach the slots connected to it.
      emit box->activated(position);
    }
}

// The row is counted from 0 as the view shows it, so after a sort it no longer follows the store's
// order. The events go to the viewport, since visualRect gives viewport coordinates and item views
// take their mouse input there.
void ClickOnCell(QTableView* grid, int viewRow, int column, bool twice) {
  const QPoint at = grid->visualRect(grid->model()->index(viewRow, column)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class ResidualPlotWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void helmertResultsShowThePlotAndAClickSelectsTheRow() {
    QTemporaryDir folder;
    SetupFolders(folder.path().toStdString(), [&] { return folder.path().toStdString(); });
    RecordingMessageSink messages;
    // Messages are recorded while this scope lives, and the last check of the case demands that
    // none were shown.
    ScopedMessageSink scope(&messages);
    NoDialogs dialogs;
    TfHelmRes w(dialogs);
    TPointTranslator t;
    const TCommonPoints points = MakeCommonPoints(7, 3);
    t.PointsCount = 7;
    for (int i = 1; i <= 7; ++i) {
      // The translator's arrays are filled from 1 and the vectors from 0: point 3 comes from
      // names[2].
      t.pNames[i] = points.names[static_cast<size_t>(i - 1)];
      t.sPoints[i] = points.source[static_cast<size_t>(i - 1)];
      t.dPoints[i] = points.dest[static_cast<size_t>(i - 1)];
      t.pSynchro[i] = true;
    }
    // The fit runs before the window gets the translator, so there are residuals to show; 0 is the
    // result for success.
    QCOMPARE(t.DefineHelmertCoeffs(), 0);
    w.SetTranslator(&t);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    auto* plot = w.findChild<TResidualPlotView*>("residualPlot");
    QVERIFY(plot);
    QVERIFY(plot->isVisible());
    QVERIFY(!plot->accessibleName().isEmpty());
    QVERIFY(plot->width() >= 240 && plot->height() >= 240);
    const QTableView* grid = ResidualGrid(w);
    // mapTo brings both left edges into window coordinates. A grid at x 10 that is 400 wide needs
    // the plot at 410 or further right.
    QVERIFY2(plot->mapTo(&w, QPoint(0, 0)).x() >= grid->mapTo(&w, QPoint(0, 0)).x() + grid->width(),
             "the plot stands beside the grid");
    QCOMPARE(plot->Plot().points.size(), size_t{7});
    // The names as the window draws them, in its own font, keep clear of one another.
    const std::vector<TViewRect> names = plot->NameRects();
    QCOMPARE(names.size(), size_t{7});
    // Starting j after i tests each pair once, 21 pairs for seven names. Rectangles that only
    // share an edge do not count as intersecting.
    for (size_t i = 0; i < names.size(); ++i)
      for (size_t j = i + 1; j < names.size(); ++j)
        QVERIFY2(!QRectF(names[i].left, names[i].top, names[i].width, names[i].height)
                      .intersects(QRectF(names[j].left, names[j].top, names[j].width, names[j].height)),
                 qPrintable(QString("%1 over %2").arg(i).arg(j)));
    // The window paints the engine's geometry of the translator's residuals.
    const TResidualPlot expected = ResidualPlotGeometry(HelmertPlotInput(t));
    for (size_t i = 0; i < 7; ++i) {
      // The casts give QCOMPARE two doubles, which it compares with a relative tolerance and not
      // bit by bit.
      QCOMPARE(double(plot->Plot().points[i].arrowX), double(expected.points[i].arrowX));
      QCOMPARE(double(plot->Plot().points[i].arrowY), double(expected.points[i].arrowY));
    }

    // A click on a point selects its row, in the store's order and in a sorted grid.
    for (int row : {5, 3}) {
      // PointPosition takes the store's number, counted from 1, and answers in the plot's own
      // coordinates. The next check makes sure the click lands inside the widget.
      const QPointF at = plot->PointPosition(row);
      QVERIFY(plot->rect().contains(at.toPoint()));
      QTest::mouseClick(plot, Qt::LeftButton, {}, at.toPoint());
      QCOMPARE(CurrentName(w), QString("P%1").arg(row));
      // Qt keeps the current index apart from the selection, so the selected row is checked on its
      // own.
      QVERIFY(ResidualGrid(w)->selectionModel()->isRowSelected(ResidualGrid(w)->currentIndex().row(), {}));
    }
    QHeaderView* header = ResidualGrid(w)->horizontalHeader();
    // The press lands 20 pixels into the section, clear of the edge where it would start a resize
    // instead of a sort.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 20, 5));
    QTest::mouseClick(plot, Qt::LeftButton, {}, plot->PointPosition(6).toPoint());
    QCOMPARE(CurrentName(w), QString("P6"));
    // Column -1 takes the sort away, so that view rows follow the store again; the clicks by row
    // number below depend on it.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    ResidualGrid(w)->sortByColumn(-1, Qt::AscendingOrder);
    // Far from every point a click selects nothing new.
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(2, plot->height() - 2));
    QCOMPARE(CurrentName(w), QString("P6"));

    // Switching the blunder off redraws: it is drawn apart and every arrow takes the new residuals.
    const QImage before = plot->grab().toImage();
    // A copy, not a reference: the redraw changes the view's plot, and the old arrows are needed
    // for the comparison.
    const TResidualPlot old = plot->Plot();
    QCOMPARE(ResidualGrid(w)->model()->index(2, 0).data().toString(), QString("P3"));
    // View row 2 is P3, which is pSynchro[3] in the translator but points[2] in the plot.
    ClickOnCell(ResidualGrid(w), 2, 4, true);
    QVERIFY(!t.pSynchro[3]);
    QVERIFY(!plot->Plot().points[2].on);
    QVERIFY(plot->Plot().points[0].on);
    // P1 stays on, yet its arrow must move, because the fit without P3 changes the residuals of
    // the points that remain.
    QVERIFY(std::abs(double(plot->Plot().points[0].arrowX - old.points[0].arrowX)) > 1e-6);
    QVERIFY(plot->grab().toImage() != before);
    QVERIFY(messages.shown.empty());
  }

  // The affine results window shows the plot beside its grid.
  void affineReportHasThePlot() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(TfPelorin::tabHelmert);
    SetGridSides(w);
    f.WriteFile("s.txt", "A 1000 2000 10\nB 1500 2100 11\nC 1200 2600 12\nD 1300 2300 12\n");
    // A and B move by 10, 5 and 0.5. C moves by 7 in the second coordinate and D by 0.4 in height,
    // so no single shift fits all four points.
    f.WriteFile("d.txt", "A 1010 2005 10.5\nB 1510 2105 11.5\nC 1210 2607 12.5\nD 1310 2305 12.4\n");
    Control<QLineEdit>(w, "ediSEllFile")->setText(f.QPath("s.txt"));
    Control<QLineEdit>(w, "ediDEllFile")->setText(f.QPath("d.txt"));
    Control<QCheckBox>(w, "chbAffine")->setChecked(true);
    // The callback only notes what it sees, and the checks follow the click: a failed QVERIFY
    // inside the lambda would leave the lambda, not the test. The starting values make a missing
    // plot fail.
    size_t drawn = 0;
    bool visible = false;
    ModalProbe probe([&](QWidget* modal) {
      if (auto* plot = modal->findChild<TResidualPlotView*>("residualPlot")) {
        drawn = plot->Plot().points.size();
        visible = plot->isVisible() && plot->width() >= 240;
      }
    });
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(probe.seen);
    QCOMPARE(drawn, size_t{4});
    QVERIFY(visible);
  }

  // Screenshots of the results windows with their plots in English, Russian and Ukrainian, for
  // looking at them on a real display: runs only when PELORIN_SCREENSHOTS names a folder (and
  // QT_QPA_PLATFORM is xcb).
  void screenshotsInEveryLanguage() {
    const QString out = ScreenshotFolder();
    if (out.isEmpty()) QSKIP("PELORIN_SCREENSHOTS not set");
    for (const auto& [choice, code] : kScreenshotLanguages) {
      WindowFixture f;
      QVERIFY(f.StartShownInLanguage(choice));
      TfPelorin& w = *f.window;
      Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(TfPelorin::tabHelmert);
      for (const QString side : {"S", "D"}) {
        // The Helmert run uses position 2 of this list; SetGridSides moves it to 1 before the
        // affine run.
        Control<QComboBox>(w, "cbx" + side + "EllType")->setCurrentIndex(2);
        emit Control<QComboBox>(w, "cbx" + side + "EllType")->activated(2);
      }
      const TCommonPoints points = MakeCommonPoints(9, 3);
      f.WriteFile("s.txt", PointFileText(points.names, points.source));
      f.WriteFile("d.txt", PointFileText(points.names, points.dest));
      Control<QLineEdit>(w, "ediSEllFile")->setText(f.QPath("s.txt"));
      Control<QLineEdit>(w, "ediDEllFile")->setText(f.QPath("d.txt"));
      Control<QCheckBox>(w, "chbHelmert")->setChecked(true);
      ModalProbe helmert([&](QWidget* modal) {
        auto* results = qobject_cast<TfHelmRes*>(modal);
        if (!results) return;
        // grabWindow copies what is on the screen, so the window needs time to be painted before
        // each picture.
        QTest::qWait(300);
        modal->screen()->grabWindow(modal->winId()).save(QString("%1/%2-helmert.png").arg(out, code));
        ClickOnCell(ResidualGrid(*results), 2, 4, true);  // P3, the blunder, off
        TResidualPlotView* plot = ResidualPlot(*results);
        QTest::mouseClick(plot, Qt::LeftButton, {}, plot->PointPosition(5).toPoint());
        QTest::qWait(300);
        modal->screen()->grabWindow(modal->winId()).save(QString("%1/%2-helmert-off.png").arg(out, code));
        qInfo() << code << modal->size();
      });
      Control<QPushButton>(w, "spbExec")->click();
      QVERIFY(helmert.seen);

      // The same two files are written again, so the paths already in the edit lines stay valid.
      // The shifts are near 10, 5 and 0.5, with departures of at most 0.012 that leave small
      // residuals to draw.
      f.WriteFile("s.txt", "A 1000 2000 10\nB 1500 2100 11\nC 1200 2600 12\nD 1300 2300 12\nE 900 2450 11\n");
      f.WriteFile("d.txt", "A 1010.004 2005 10.5\nB 1510 2104.991 11.512\nC 1210.006 2605.003 12.5\n"
                           "D 1309.996 2305.002 12.49\nE 909.998 2455.004 11.498\n");
      Control<QCheckBox>(w, "chbHelmert")->setChecked(false);
      Control<QCheckBox>(w, "chbAffine")->setChecked(true);
      SetGridSides(w);
      ModalProbe affine([&](QWidget* modal) {
        QTest::qWait(300);
        modal->screen()->grabWindow(modal->winId()).save(QString("%1/%2-affine.png").arg(out, code));
        // The first picture is taken of whatever modal window opens; only a results window has the
        // grid needed for the second.
        if (auto* results = qobject_cast<TfHelmRes*>(modal)) {
          ClickOnCell(ResidualGrid(*results), 1, 4, true);  // B off
          QTest::qWait(300);
          modal->screen()->grabWindow(modal->winId()).save(QString("%1/%2-affine-off.png").arg(out, code));
        }
      });
      Control<QPushButton>(w, "spbExec")->click();
      QVERIFY(affine.seen);

      // A site calibration: the similarity with an inclined height plane, its blunder flagged, then
      // switched off with the button.
      const TPlanePoints site = SitePoints(10, 4);
      f.WriteFile("s.txt", site.source);
      f.WriteFile("d.txt", site.dest);
      Choose(Control<QComboBox>(w, "cbxPlaneModel"), 1);
      Choose(Control<QComboBox>(w, "cbxPlaneHeights"), 2);
      ModalProbe similarity([&](QWidget* modal) {
        QTest::qWait(300);
        modal->screen()->grabWindow(modal->winId()).save(QString("%1/%2-similarity.png").arg(out, code));
        if (auto* button = modal->findChild<QPushButton*>("spbBlunderOff")) {
          button->click();
          QTest::qWait(300);
          modal->screen()->grabWindow(modal->winId()).save(QString("%1/%2-similarity-off.png").arg(out, code));
        }
        qInfo() << code << modal->size();
      });
      Control<QPushButton>(w, "spbExec")->click();
      QVERIFY(similarity.seen);
      // The main window gets time to repaint where the modal window covered it.
      QTest::qWait(100);
      w.screen()->grabWindow(w.winId()).save(QString("%1/%2-helmert-tab.png").arg(out, code));
    }
  }
};

// Returns the number of failed checks, 0 when the run passes. The widgets need a QApplication,
// which must exist before this call.
int pelorin::test::RunResidualPlotTests(int argc, char** argv) {
  ResidualPlotWindowTest t;
  return QTest::qExec(&t, argc, argv);
}

#include "residual_plot_tests.moc"
