// Screenshots of every tab in English, Russian and Ukrainian, for looking at the layout on a real
// display: runs only when PELORIN_SCREENSHOTS names a folder (and QT_QPA_PLATFORM is xcb).
#include <QComboBox>
#include <QDir>
#include <QWidget>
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
      if (qEnvironmentVariableIsSet("PELORIN_SIZES")) {
        auto* a = f.window->src.cbxAngle;
        qInfo() << "before show" << a->minimumSizeHint() << a->sizeAdjustPolicy() << a->minimumContentsLength() << a->count() << a->itemText(0) << a->itemText(1) << a->itemText(2) << a->itemText(3) << f.window->dst.cbxAngle->minimumSizeHint();
      }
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
      if (qEnvironmentVariableIsSet("PELORIN_SIZES"))
        for (QWidget* w : f.window->findChildren<QWidget*>())
          if (w->sizeHint().width() > 500 || w->minimumSizeHint().width() > 500)
            qInfo() << w->metaObject()->className() << w->objectName() << w->sizeHint() << w->minimumSizeHint();
    }
  }
};

int RunScreenshots(int argc, char** argv) {
  ScreenshotRun t;
  return QTest::qExec(&t, argc, argv);
}

#include "screenshots.moc"
