// From Clip on the Source data tab reads what the side's coordinate type expects: angles on a
// geographic side, a grid pair with an optional height, X Y Z on a geocentric side, a point name
// before the numbers skipped; anything else is refused with the reason and changes no box. And a
// result on the Result data tab belongs to the point on the Source data tab: any edit of that
// point empties it, so that To Clip never copies another point's result.
#include "tests/ui/clipboard_point_tests.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>

#include "tests/ui/fixture.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

QStringList BoxTexts(const TfPelorin& w, bool source) {
  QStringList texts;
  for (QLineEdit* box : CoordinateBoxes(w, source)) texts << box->text();
  return texts;
}

void SetBoxes(const TfPelorin& w, const QStringList& texts) {
  const std::vector<QLineEdit*> boxes = CoordinateBoxes(w, true);
  for (int i = 0; i < texts.size(); ++i) boxes[static_cast<size_t>(i)]->setText(texts[i]);
}

void FromClip(const TfPelorin& w, const QString& text) {
  QApplication::clipboard()->setText(text);
  Control<QPushButton>(w, "butFromClip")->click();
}

}  // namespace

class ClipboardPointTest : public QObject {
  Q_OBJECT
 private slots:
  // The source side's type (0 geographic, 1 grid, 2 geocentric) and angle format (0 DMS, 1
  // degrees, 2 radians, 3 gons); the boxes after the paste (they held a to g before), or the
  // message of a refusal, the boxes unchanged.
  void copiedTextIsReadAsTheSideExpects_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("message");
    const QStringList unchanged{"a", "b", "c", "d", "e", "f", "g"};
    const QString notALatitude = "5591643.825 is not a latitude (at most 90 degrees).";
    // Grid: the pair in the order of the side's boxes, an optional height, a name skipped.
    QTest::newRow("grid pair") << 1 << 0 << "5591643.825 324153.019"
                               << QStringList{"a", "b", "5591643.825", "d", "e", "324153.019", ""} << "";
    QTest::newRow("grid line of a point file")
        << 1 << 0 << "P12 5591643.825 324153.019 100.5"
        << QStringList{"a", "b", "5591643.825", "d", "e", "324153.019", "100.5"} << "";
    QTest::newRow("grid cells with a name") << 1 << 0 << "12A\t5591643.825\t324153.019"
                                            << QStringList{"a", "b", "5591643.825", "d", "e", "324153.019", ""} << "";
    QTest::newRow("angles on a grid side")
        << 1 << 0 << QString::fromUtf8("50°27'01.5\"N 30°31'22.7\"E") << unchanged
        << QString::fromUtf8(
               "The clipboard holds no grid point (two coordinates and an optional height): 50°27'01.5\"N "
               "30°31'22.7\"E");
    QTest::newRow("one grid number")
        << 1 << 0 << "P12 5591643.825" << unchanged
        << "The clipboard holds no grid point (two coordinates and an optional height): P12 5591643.825";
    // Geocentric: X, Y and Z.
    QTest::newRow("geocentric") << 2 << 0 << "P1 3500000.1 2100000.2 4800000.3"
                                << QStringList{"a", "b", "3500000.1", "d", "e", "2100000.2", "4800000.3"} << "";
    QTest::newRow("geocentric without Z")
        << 2 << 0 << "3500000.1 2100000.2" << unchanged << "A geocentric point needs X, Y and Z: 3500000.1 2100000.2";
    // Geographic: angles, within their ranges; a name skipped.
    QTest::newRow("grid pair on a DMS side") << 0 << 0 << "5591643.825 324153.019" << unchanged << notALatitude;
    QTest::newRow("grid line on a DMS side")
        << 0 << 0 << "P12 5591643.825 324153.019 100.5" << unchanged << notALatitude;
    QTest::newRow("grid pair on a degree side") << 0 << 1 << "5591643.825 324153.019" << unchanged << notALatitude;
    QTest::newRow("DMS line with a name")
        << 0 << 0 << "P12 50 27 1.5 30 31 22.7 100" << QStringList{"50", "27", "1.5", "30", "31", "22.7", "100"} << "";
    QTest::newRow("lettered first angle")
        << 0 << 0 << "N50 27 1.5 E30 31 22.7" << QStringList{"50", "27", "1.5", "30", "31", "22.7", ""} << "";
    QTest::newRow("name or lettered angle")
        << 0 << 0 << "N1 50 27 1 30 31 22" << unchanged
        << "The first word may be a point name or a lettered angle, which give different points: N1 50 27 1 30 31 22";
    QTest::newRow("name that is no angle")
        << 0 << 0 << "N1 50 27 1.5 30 31 22.7" << QStringList{"50", "27", "1.5", "30", "31", "22.7", ""} << "";
    QTest::newRow("latitude beyond 90") << 0 << 1 << "90.5N 30.5E" << unchanged
                                        << "90.5N is not a latitude (at most 90 degrees).";
    QTest::newRow("latitude 90") << 0 << 1 << "90 30.5" << QStringList{"a", "b", "90", "d", "e", "30.5", ""} << "";
    QTest::newRow("longitude beyond 360")
        << 0 << 1 << "50.5 360.5" << unchanged << "360.5 is not a longitude (at most 360 degrees).";
    QTest::newRow("degrees with a name") << 0 << 1 << "P7 50.45 30.52 12"
                                         << QStringList{"a", "b", "50.45", "d", "e", "30.52", "12"} << "";
    QTest::newRow("radians beyond 90 degrees")
        << 0 << 2 << "1.571 0.5" << unchanged << "1.571 is not a latitude (at most 90 degrees).";
    QTest::newRow("radians") << 0 << 2 << "1.57 0.5" << QStringList{"a", "b", "1.57", "d", "e", "0.5", ""} << "";
    QTest::newRow("gons beyond 100") << 0 << 3 << "100.1 30" << unchanged
                                     << "100.1 is not a latitude (at most 90 degrees).";
    QTest::newRow("gons") << 0 << 3 << "99.9 30" << QStringList{"a", "b", "99.9", "d", "e", "30", ""} << "";
  }
  void copiedTextIsReadAsTheSideExpects() {
    QFETCH(int, type);
    QFETCH(int, angle);
    QFETCH(QString, text);
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), type);
    if (type == 0) Choose(Control<QComboBox>(w, "cbxSAngle"), angle);
    Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
    SetBoxes(w, {"a", "b", "c", "d", "e", "f", "g"});
    FromClip(w, text);
    QCOMPARE(BoxTexts(w, true), boxes);
    if (message.isEmpty()) QCOMPARE(f.messages.shown, std::vector<std::string>{});
    else QCOMPARE(f.messages.shown, std::vector<std::string>{message.toStdString()});
  }

  // Geographic DMS source on SK-42, UTM result without a zone of its own (each point takes its
  // own, and the tab says which); each edit of the source point, typed or pasted, empties the
  // result boxes and the zone line, and To Clip then copies nothing.
  void editingTheSourcePointEmptiesTheResult() {
    const std::vector<std::pair<const char*, std::function<void(TfPelorin&)>>> edits{
        {"latitude seconds typed", [](TfPelorin& w) { TypeInto(Control<QLineEdit>(w, "ediSLatS"), "1"); }},
        {"longitude degrees typed", [](TfPelorin& w) { TypeInto(Control<QLineEdit>(w, "ediSLongD"), "31"); }},
        {"altitude emptied", [](TfPelorin& w) { TypeInto(Control<QLineEdit>(w, "ediSAlt"), ""); }},
        {"one character added", [](TfPelorin& w) { QTest::keyClicks(Control<QLineEdit>(w, "ediSLatM"), "1"); }},
        {"From Clip", [](TfPelorin& w) { FromClip(w, "P2 51 0 0 30 31 0 100"); }},
    };
    for (const auto& [what, edit] : edits) {
      WindowFixture f;
      f.Start();
      TfPelorin& w = *f.window;
      Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
      ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
      Choose(Control<QComboBox>(w, "cbxSAngle"), 0);
      Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
      Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
      Choose(Control<QComboBox>(w, "cbxDDatum"), 1);
      ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
      TypeInto(Control<QLineEdit>(w, "ediDZone"), "");
      SetBoxes(w, {"50", "27", "0", "30", "31", "0", "100"});
      Control<QPushButton>(w, "spbExec")->click();
      QVERIFY2(f.messages.shown.empty(), what);
      QVERIFY2(!Control<QLineEdit>(w, "ediDData")->text().isEmpty(), what);
      QVERIFY2(!Control<QLabel>(w, "labDZoneUsed")->text().isEmpty(), what);
      edit(w);
      QVERIFY2(f.messages.shown.empty(), what);
      QVERIFY2(BoxTexts(w, false).join("").isEmpty(), what);
      QVERIFY2(Control<QLineEdit>(w, "ediDData")->text().isEmpty(), what);
      QVERIFY2(Control<QLabel>(w, "labDZoneUsed")->text().isEmpty(), what);
      QApplication::clipboard()->setText("before");
      Control<QPushButton>(w, "butToClip")->click();
      QVERIFY2(QApplication::clipboard()->text() == "before", what);
      QVERIFY2(f.messages.shown == std::vector<std::string>{"No result to copy."}, what);
    }
  }

  // A refused paste changes no box, nor does a paste of the point in the boxes: the result still
  // belongs to the point on screen.
  void refusedPasteKeepsTheResult() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
    Choose(Control<QComboBox>(w, "cbxSAngle"), 0);
    Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
    Choose(Control<QComboBox>(w, "cbxDDatum"), 1);
    SetBoxes(w, {"50", "27", "0", "30", "31", "0", "100"});
    Control<QPushButton>(w, "spbExec")->click();
    const QString result = Control<QLineEdit>(w, "ediDData")->text();
    QVERIFY(!result.isEmpty());
    FromClip(w, "5591643.825 324153.019");
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(Control<QLineEdit>(w, "ediDData")->text(), result);
    FromClip(w, "P1 50 27 0 30 31 0 100");
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(Control<QLineEdit>(w, "ediDData")->text(), result);
  }
};

int RunClipboardPointTests(int argc, char** argv) {
  ClipboardPointTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "clipboard_point_tests.moc"
