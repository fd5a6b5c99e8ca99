// Screenshots of every tab in English, Russian and Ukrainian, for looking at the layout on a real
// display: runs only when PELORIN_SCREENSHOTS names a folder (and QT_QPA_PLATFORM is xcb).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include "tests/ui/fixture.h"
#include "tests/ui/window_tests.h"

using namespace pelorin;
using namespace pelorin::test;

class ScreenshotRun : public QObject {
  Q_OBJECT
 private slots:
  void everyTabInEveryLanguage() {
    const QString out = qEnvironmentVariable("PELORIN_SCREENSHOTS");
    if (out.isEmpty()) QSKIP("PELORIN_SCREENSHOTS not set");
    QDir().mkpath(out);
    const std::pair<int, const char*> languages[] = {{1, "en"}, {2, "ru"}, {4, "uk"}};
    for (const auto& [choice, code] : languages) {
      WindowFixture f;
      QFile::copy(QString(PELORIN_BIN_DIR "/pelorin.lng"), f.QPath("pelorin.lng"));
      f.WriteFile("pelorin.ini", "[Common parameters]\r\nLanguage=" + std::to_string(choice) + "\r\n");
      f.Start();
      f.window->show();
      QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
      for (int tab = 0; tab < f.window->PageCtrl->count(); ++tab) {
        if (tab == TfPelorin::tabAddLcs) continue;  // its menu pops up modally
        f.window->PageCtrl->setCurrentIndex(tab);
        QTest::qWait(200);
        const QPixmap shot = f.window->screen()->grabWindow(f.window->winId());
        shot.save(QString("%1/%2-tab%3.png").arg(out, code).arg(tab));
      }
      qInfo() << code << f.window->size();
    }
  }
};

int RunScreenshots(int argc, char** argv) {
  ScreenshotRun t;
  return QTest::qExec(&t, argc, argv);
}

#include "screenshots.moc"
