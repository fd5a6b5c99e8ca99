// The height groups where orthometric heights cannot be had (a row without a geoid, a geocentric
// side), the vertical unit of a geocentric side, and a row whose grid counts in US survey feet:
// its numbers in the unit the horizontal list names, as the command line gives them.
#include "tests/ui/height_and_unit_tests.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

#include "tests/ui/fixture.h"
#include "ui/radio_group.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

class HeightTypeTest : public QObject {
  Q_OBJECT
 private slots:
  // Geocentric X, Y and Z have no height type and share the horizontal unit.
  void aGeocentricSideHasNoHeightTypeAndItsZTheHorizontalUnit() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    auto* height = Control<TRadioGroup>(w, "rgpDHeight");
    auto* vertical = Control<QComboBox>(w, "cbxDVertical");
    Choose(Control<QComboBox>(w, "cbxDDatum"), 1);  // UTM (WGS 84), with the EGM96 geoid
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
    QVERIFY(height->isEnabled());
    ClickItem(height, 1);
    QCOMPARE(int(w.gpTrans->Side(sideDest).zType), int(htOrthometric));
    Choose(Control<QComboBox>(w, "cbxDPlane"), 2);      // US survey feet
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 2);  // ECEF
    QVERIFY(!height->isEnabled());
    QCOMPARE(height->ItemIndex(), 0);
    QCOMPARE(int(w.gpTrans->Side(sideDest).zType), int(htEllipsoidal));
    QVERIFY(!vertical->isEnabled());
    QCOMPARE(vertical->currentIndex(), 2);
    QCOMPARE(Control<QLineEdit>(w, "ediDAlt")->toolTip(), QString("US Survey Feet"));
    // Back on a grid the groups take part again, the heights in their own unit.
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
    QVERIFY(height->isEnabled() && vertical->isEnabled());
    QCOMPARE(vertical->currentIndex(), 0);
    QCOMPARE(Control<QLineEdit>(w, "ediDAlt")->toolTip(), QString("Metres"));
  }

  // A side that says orthometric on a row without a geoid (set by code, not by the group, which
  // offers no such choice) gives no result: the run names the row.
  void orthometricHeightsOnARowWithoutAGeoidAreRefused() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Choose(Control<QComboBox>(w, "cbxDDatum"), 0);  // SK-42 Gauss-Kruger 6: no geoid
    QVERIFY(!Control<TRadioGroup>(w, "rgpDHeight")->isEnabled());
    Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
    Choose(Control<QComboBox>(w, "cbxSAngle"), 1);
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
    Control<QLineEdit>(w, "ediSLatS")->setText("50.45");
    Control<QLineEdit>(w, "ediSLongS")->setText("30.52");
    Control<QLineEdit>(w, "ediSAlt")->setText("100");
    w.gpTrans->Side(sideDest).SetHMode(htOrthometric);
    Control<QPushButton>(w, "spbExec")->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{"SK-42 Gauss-Kruger 6 has no geoid model"});
    QVERIFY(Control<QLineEdit>(w, "ediDAlt")->text().isEmpty());
    // With the group's own choice the point converts.
    f.messages.shown.clear();
    w.gpTrans->Side(sideDest).SetHMode(htEllipsoidal);
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(Control<QLineEdit>(w, "ediDAlt")->text().toDouble(), 100.0);
  }
};

// NAD83 / Florida East (EPSG:2236) counts in US survey feet. cs2cs (tests/data/reference/
// feet_grids.csv) on 25.77 N, 80.19 W: 922732.8249 522916.3219 ftUS, 281249.5275 159385.2137 m.
class FeetGridTest : public QObject {
  Q_OBJECT
 private slots:
  void aRowInUsSurveyFeetGivesTheUnitTheListNames() {
    WindowFixture f;
    f.WriteFile(
        "Datums.ini",
        f.ReadFile("Datums.ini") +
            "\r\n[Florida East ftUS]\r\na=6378137\r\nf=298.257222101\r\nScale=3.28064034487416611463\r\n"
            "FalseEast=656166.667\r\nFalseNorth=0\r\nCentralMeridian=-81\r\nLatitudeOrigin=24.333333333333332\r\n"
            "AddZone=0\r\nHelmert=0 0 0 0 0 0 0\r\nGridUnit=usft\r\n");
    f.Start();
    TfPelorin& w = *f.window;
    const int row = Control<QComboBox>(w, "cbxSDatum")->count() - 1;
    Choose(Control<QComboBox>(w, "cbxSDatum"), row);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
    Choose(Control<QComboBox>(w, "cbxSAngle"), 1);
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
    Choose(Control<QComboBox>(w, "cbxDDatum"), row);
    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
    ClickItem(Control<TRadioGroup>(w, "rgpDOrder"), 1);  // East-North
    QVERIFY(Control<QComboBox>(w, "cbxDPlane")->toolTip().contains("The grid of this datum counts in US Survey Feet"));
    struct TCase {
      int unit;
      double east, north;
    };
    for (const TCase& c : {TCase{0, 281249.5275, 159385.2137}, TCase{2, 922732.8249, 522916.3219}}) {
      Choose(Control<QComboBox>(w, "cbxDPlane"), c.unit);
      Control<QLineEdit>(w, "ediSLatS")->setText("25.77");
      Control<QLineEdit>(w, "ediSLongS")->setText("-80.19");
      Control<QLineEdit>(w, "ediSAlt")->setText("0");
      Control<QPushButton>(w, "spbExec")->click();
      QVERIFY(f.messages.shown.empty());
      const double east = Control<QLineEdit>(w, "ediDLatS")->text().toDouble();
      const double north = Control<QLineEdit>(w, "ediDLongS")->text().toDouble();
      QVERIFY2(std::fabs(east - c.east) < 0.002 && std::fabs(north - c.north) < 0.002,
               qPrintable(QString::number(east, 'f', 3) + " " + QString::number(north, 'f', 3)));
    }
    // A metre row's hint names no grid unit of its own.
    Choose(Control<QComboBox>(w, "cbxDDatum"), 1);
    QVERIFY(!Control<QComboBox>(w, "cbxDPlane")->toolTip().contains("The grid of this datum"));
  }

  // The Helmert sides' horizontal lists name the row's grid unit as the conversion tabs' do.
  void theHelmertSidesNameTheRowsGridUnitToo() {
    WindowFixture f;
    f.WriteFile(
        "Datums.ini",
        f.ReadFile("Datums.ini") +
            "\r\n[Florida East ftUS]\r\na=6378137\r\nf=298.257222101\r\nScale=3.28064034487416611463\r\n"
            "FalseEast=656166.667\r\nFalseNorth=0\r\nCentralMeridian=-81\r\nLatitudeOrigin=24.333333333333332\r\n"
            "AddZone=0\r\nHelmert=0 0 0 0 0 0 0\r\nGridUnit=usft\r\n");
    f.Start();
    TfPelorin& w = *f.window;
    for (const QString side : {"S", "D"}) {
      auto* list = Control<QComboBox>(w, "cbx" + side + "Ell");
      Choose(list, list->count() - 1);
      QVERIFY(Control<QComboBox>(w, "cbx" + side + "EllPlane")
                  ->toolTip()
                  .contains("The grid of this datum counts in US Survey Feet"));
      Choose(list, 1);
      QVERIFY(!Control<QComboBox>(w, "cbx" + side + "EllPlane")->toolTip().contains("The grid of this datum"));
    }
  }
};

}  // namespace

int RunHeightAndUnitTests(int argc, char** argv) {
  int status = 0;
  auto run = [&](QObject&& test) { status |= QTest::qExec(&test, argc, argv); };
  run(HeightTypeTest());
  run(FeetGridTest());
  return status;
}

#include "height_and_unit_tests.moc"
