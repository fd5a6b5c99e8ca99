// Screenshots of every tab in English, Russian and Ukrainian, for looking at the layout on a real
// display: runs only when PELORIN_SCREENSHOTS names a folder (and QT_QPA_PLATFORM is xcb).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>

#include "tests/ui/fixture.h"
#include "ui/radio_group.h"
#include "ui/seams.h"
#include "tests/ui/window_tests.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {
// Each recorded message shown as the window shows it, photographed and closed.
void ShootMessages(const RecordingMessageSink& recorded, const QString& out, const QString& name) {
  QtMessageSink boxes;
  int n = 0;
  for (const RecordingMessageSink::TShown& m : recorded.kinds) {
    const QString file = QString("%1/%2-%3.png").arg(out, name).arg(n++);
    QTimer::singleShot(400, [file] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        box->screen()->grabWindow(box->winId()).save(file);
        box->close();
      }
    });
    boxes.ShowMessage(m.kind, m.title, m.text);
  }
}

// Each recorded question shown as the window asks it, photographed and answered No.
void ShootQuestions(const RecordingMessageSink& recorded, const QString& out, const QString& name) {
  QtMessageSink boxes;
  int n = 0;
  for (const std::string& text : recorded.asked) {
    const QString file = QString("%1/%2-%3.png").arg(out, name).arg(n++);
    QTimer::singleShot(400, [file] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        box->screen()->grabWindow(box->winId()).save(file);
        box->close();
      }
    });
    boxes.Ask(text);
  }
}

// The row of `code` in the registry dialog's list made the highlighted one.
void HighlightRegistryRow(QWidget* dialog, const char* search, const QString& code) {
  auto* box = dialog->findChild<QLineEdit*>("ediRegistrySearch");
  box->clear();
  QTest::keyClicks(box, search);
  auto* list = dialog->findChild<QTreeWidget*>("lvwRegistry");
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == code) list->setCurrentItem(list->topLevelItem(i));
  QTest::qWait(300);
}
}  // namespace

class ScreenshotRun : public QObject {
  Q_OBJECT
 private slots:
  // The closing message of a file run that copied lines, the missing national grid and a typed
  // latitude beyond 90, with their icons and titles.
  void messagesInEveryLanguage() {
    const QString out = ScreenshotFolder();
    if (out.isEmpty()) QSKIP("PELORIN_SCREENSHOTS not set");
    for (const auto& [choice, code] : kScreenshotLanguages) {
      WindowFixture f;
      QVERIFY(f.StartShownInLanguage(choice));
      TfPelorin& w = *f.window;
      std::string lines;
      for (int i = 0; i < 30; ++i) lines += i % 2 ? "bad line\r\n" : "A 5540944.468 5500000 100\r\n";
      f.WriteFile("in.txt", lines);
      Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
      ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
      TypeInto(Control<QLineEdit>(w, "ediSZone"), "5");
      Choose(Control<QComboBox>(w, "cbxDDatum"), 1);
      ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
      TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
      Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
      Control<QLineEdit>(w, "ediSFile")->setText(f.QPath("in.txt"));
      Control<QLineEdit>(w, "ediDFile")->setText(f.QPath("out.txt"));
      Control<QPushButton>(w, "spbExec")->click();
      // A typed latitude beyond 90, then SK-42 to UCS-2000 without the national grid.
      Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
      ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
      Choose(Control<QComboBox>(w, "cbxSAngle"), 0);
      Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
      ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
      const QStringList beyond{"95", "0", "0", "30", "0", "0", "0"};
      for (int i = 0; i < beyond.size(); ++i) CoordinateBoxes(w, true)[static_cast<size_t>(i)]->setText(beyond[i]);
      Control<QPushButton>(w, "spbExec")->click();
      Choose(Control<QComboBox>(w, "cbxDDatum"), 3);
      TypeInto(Control<QLineEdit>(w, "ediDZone"), "6");
      CoordinateBoxes(w, true)[0]->setText("50");
      Control<QPushButton>(w, "spbExec")->click();
      ShootMessages(f.messages, out, QString(code) + "-message");
    }
  }

  // The Add LCS confirmations (a row created, then nothing created) and the text window over a
  // point file of 100 MB, shown by its two ends.
  void regionAndLargeFileInEveryLanguage() {
    const QString out = ScreenshotFolder();
    if (out.isEmpty()) QSKIP("PELORIN_SCREENSHOTS not set");
    for (const auto& [choice, code] : kScreenshotLanguages) {
      WindowFixture f;
      QVERIFY(f.StartShownInLanguage(choice));
      TfPelorin& w = *f.window;
      for (int twice = 0; twice < 2; ++twice) {
        Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(TfPelorin::tabSource);
        Control<QTabWidget>(w, "PageCtrl")->setCurrentIndex(TfPelorin::tabAddLcs);
        auto* menu = f.Find<QMenu>("popRegions");
        menu->hide();
        menu->findChild<QAction*>("N027")->trigger();
      }
      ShootMessages(f.messages, out, QString(code) + "-lcs");
      // A file of 100 MB: lines of a point file, each numbered.
      {
        QFile big(f.QPath("big.txt"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QByteArray block;
        int n = 0;
        while (big.size() < (qint64{100} << 20)) {
          block.clear();
          for (int k = 0; k < 10000; ++k, ++n)
            block += "P" + QByteArray::number(n + 1) + " 5591643.825 324153.019 " + QByteArray::number(n % 1000) +
                     ".125\r\n";
          big.write(block);
        }
      }
      Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
      Control<QLineEdit>(w, "ediSFile")->setText(f.QPath("big.txt"));
      const QString file = QString("%1/%2-large-file.png").arg(out, code);
      OnTextWindow([file](TFormMemo& m) {
        // Scrolled to the marked line between the two ends.
        for (QTextBlock block = m.Memo->document()->begin(); block.isValid(); block = block.next()) {
          if (!block.text().startsWith(QChar(0x2026))) continue;
          m.Memo->setTextCursor(QTextCursor(block));
          m.Memo->centerCursor();
          break;
        }
        QTest::qWait(300);
        m.screen()->grabWindow(m.winId()).save(file);
        m.bibOK->click();
      });
      Control<QToolButton>(w, "spbShowSFile")->click();
    }
  }

  void everyTabInEveryLanguage() {
    const QString out = ScreenshotFolder();
    if (out.isEmpty()) QSKIP("PELORIN_SCREENSHOTS not set");
    for (const auto& [choice, code] : kScreenshotLanguages) {
      WindowFixture f;
      QVERIFY(f.StartShownInLanguage(choice));
      for (int tab = 0; tab < Control<QTabWidget>(*f.window, "PageCtrl")->count(); ++tab) {
        if (tab == TfPelorin::tabAddLcs) continue;  // below, with its menu
        Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(tab);
        QTest::qWait(200);
        const QPixmap shot = f.window->screen()->grabWindow(f.window->winId());
        shot.save(QString("%1/%2-tab%3.png").arg(out, code).arg(tab));
      }
      // The Add LCS tab with its region menu open: the menu is a window of its own, so the shot is
      // taken of the screen over both.
      Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabAddLcs);
      QTest::qWait(300);
      auto* menu = f.Find<QMenu>("popRegions");
      const QRect area = f.window->frameGeometry().united(menu->geometry());
      f.window->screen()
          ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
          .save(QString("%1/%2-tab%3.png").arg(out, code).arg(int(TfPelorin::tabAddLcs)));
      menu->hide();
      Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabSource);
      qInfo() << code << f.window->size();
      // A point file's line pasted with From Clip into the typed boxes and converted: the Source
      // data and Result data tabs with the point and its grid result.
      {
        TfPelorin& w = *f.window;
        Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
        Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
        QApplication::clipboard()->setText("P12 50 27 1.5 30 31 22.7 100.5");
        Control<QPushButton>(w, "butFromClip")->click();
        QTest::qWait(200);
        w.screen()->grabWindow(w.winId()).save(QString("%1/%2-typed-source.png").arg(out, code));
        ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);  // grid, each point in its own zone
        Control<QPushButton>(w, "spbExec")->click();
        QTest::qWait(200);
        w.screen()->grabWindow(w.winId()).save(QString("%1/%2-typed-result.png").arg(out, code));
        ClickItem(Control<TRadioGroup>(w, "rgpDType"), 0);
      }
      // The Source data tab with a file read as a table.
      Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabSource);
      Control<QRadioButton>(*f.window, "rdbSFile")->setChecked(true);
      Choose(Control<QComboBox>(*f.window, "cbxSLayout"), 1);
      Choose(Control<QComboBox>(*f.window, "cbxSDelimiter"), 1);
      QTest::qWait(200);
      f.window->screen()->grabWindow(f.window->winId()).save(QString("%1/%2-table.png").arg(out, code));
      // The text window over a point file.
      f.WriteFile("points.txt", "P1 50 27 12.5 30 31 0.25 180\r\n");
      Control<QRadioButton>(*f.window, "rdbSFile")->setChecked(true);
      Control<QLineEdit>(*f.window, "ediSFile")->setText(f.QPath("points.txt"));
      const QString file = QString("%1/%2-text.png").arg(out, code);
      OnTextWindow([file](TFormMemo& m) {
        QTest::qWait(300);
        m.screen()->grabWindow(m.winId()).save(file);
        m.bibCancel->click();
      });
      Control<QToolButton>(*f.window, "spbShowSFile")->click();
      // The registry's search dialog over a list with greyed systems; a greyed one highlighted (its
      // reason whole in the status line); one that can be added highlighted and added (Yes to the
      // confirmation), then the confirmation, the message of what was added and the side's new row
      // with its zone box.
      const QString registryShot = QString("%1/%2-registry").arg(out, code);
      f.messages = RecordingMessageSink();
      f.messages.answers = {true};
      Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabSource);
      ClickItem(Control<TRadioGroup>(*f.window, "rgpSType"), 1);
      QTimer::singleShot(0, [registryShot] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        QTest::keyClicks(dialog->findChild<QLineEdit*>("ediRegistrySearch"), "pulkovo 1942 zone");
        QTest::qWait(300);
        dialog->screen()->grabWindow(dialog->winId()).save(registryShot + ".png");
        HighlightRegistryRow(dialog, "S-JTSK", "5221");
        dialog->screen()->grabWindow(dialog->winId()).save(registryShot + "-refused.png");
        // SK-42 zone 5 with its operations, another than the default picked.
        HighlightRegistryRow(dialog, "28405", "28405");
        auto* candidates = dialog->findChild<QTreeWidget*>("lvwRegistryCandidates");
        for (int i = 0; i < candidates->topLevelItemCount(); ++i)
          if (candidates->topLevelItem(i)->text(0) == "EPSG:5044")
            candidates->setCurrentItem(candidates->topLevelItem(i));
        QTest::qWait(300);
        dialog->screen()->grabWindow(dialog->winId()).save(registryShot + "-candidates.png");
        // DHDN zone 3: an operation through a shift grid, greyed with its reason.
        HighlightRegistryRow(dialog, "31467", "31467");
        dialog->screen()->grabWindow(dialog->winId()).save(registryShot + "-candidates-grid.png");
        HighlightRegistryRow(dialog, "ED50 / UTM zone 31N", "23031");
        dialog->screen()->grabWindow(dialog->winId()).save(registryShot + "-chosen.png");
        dialog->findChild<QPushButton*>("btnRegistryAdd")->click();
        if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
      });
      f.window->findChild<QToolButton*>("spbSFromRegistry")->click();
      QTest::qWait(200);
      f.window->screen()->grabWindow(f.window->winId()).save(registryShot + "-row.png");
      ShootQuestions(f.messages, out, QString(code) + "-registry-confirm");
      ShootMessages(f.messages, out, QString(code) + "-registry-added");
    }
  }
};

int RunScreenshots(int argc, char** argv) {
  ScreenshotRun t;
  return QTest::qExec(&t, argc, argv);
}

#include "screenshots.moc"
