// The window's typed point between two zones of one datum, against the command line and PROJ; a
// typed point outside its projection, refused with the reason; and a file run whose source fails
// part-way: the earlier result stays and the window says why.
#include "tests/ui/zone_and_read_fault_tests.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <cmath>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "support/text_file.h"
#include "tests/ui/fixture.h"
#include "ui/radio_group.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Row 1 (SK-42 Gauss-Kruger 6) on both sides, grid coordinates, zone boxes as given.
void SetUpGridToGrid(TfPelorin& w, const QString& sourceZone, const QString& destZone) {
  Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
  ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
  TypeInto(Control<QLineEdit>(w, "ediSZone"), sourceZone);
  Choose(Control<QComboBox>(w, "cbxDDatum"), 0);
  ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
  TypeInto(Control<QLineEdit>(w, "ediDZone"), destZone);
}

}  // namespace

class ZoneAndReadFaultTest : public QObject {
  Q_OBJECT
 private slots:
  // An easting without a zone in its millions lies in the source zone box's zone, whatever the
  // destination's box says.
  void typedGridPointMovesFromTheSourceZoneToTheDestinationZone() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    SetUpGridToGrid(w, "5", "6");
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
    Control<QLineEdit>(w, "ediSLatS")->setText("5540000");
    Control<QLineEdit>(w, "ediSLongS")->setText("700000");
    Control<QLineEdit>(w, "ediSAlt")->setText("100");
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(Control<QTabWidget>(w, "PageCtrl")->currentIndex(), int(TfPelorin::tabResult));

    f.WriteFile("p.txt", "1\t5540000\t700000\t100\n");
    const QStringList cli =
        QString::fromStdString(RunCliConvert(f.Path("p.txt") + " - --from 1 --from-type grid --from-zone 5 --to 1 "
                                                               "--to-type grid --to-zone 6"))
            .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QCOMPARE(cli.size(), 4);
    QCOMPARE(Control<QLineEdit>(w, "ediDLatS")->text().toDouble(), cli[1].toDouble());
    QCOMPARE(Control<QLineEdit>(w, "ediDLongS")->text().toDouble(), cli[2].toDouble());
    // cs2cs EPSG:28405 EPSG:28406 on 5540000 5700000.
    QVERIFY(std::fabs(Control<QLineEdit>(w, "ediDLatS")->text().toDouble() - 5541224.6103) < 0.002);
    QVERIFY(std::fabs(Control<QLineEdit>(w, "ediDLongS")->text().toDouble() - 6269478.0434) < 0.002);
  }

  // A typed grid point whose geodetic point lies outside its projection converts to nothing: the
  // result boxes stay empty and the one message names the row and the reason.
  void typedPointOutsideTheProjectionNamesTheReason() {
    const struct {
      int row;  // combo box index: 0 SK-42 Gauss-Kruger 6, 1 UTM (WGS 84)
      const char* zone;
      const char* northing;
      const char* easting;
      const char* message;
    } cases[] = {
        {1, "35", "5540000", "35500000",
         "Outside the projection of UTM (WGS 84) (beyond the reach of the transverse Mercator series), not converted: 1 "
         "point"},
        {1, "35", "5540944468", "500000",
         "Outside the projection of UTM (WGS 84) (latitude beyond 90°), not converted: 1 point"},
        {0, "5", "5540000", "-5500000",
         "Outside the projection of SK-42 Gauss-Kruger 6 (a negative zone in the easting), not converted: 1 point"},
    };
    for (const auto& c : cases) {
      WindowFixture f;
      f.Start();
      TfPelorin& w = *f.window;
      Choose(Control<QComboBox>(w, "cbxSDatum"), c.row);
      ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
      TypeInto(Control<QLineEdit>(w, "ediSZone"), c.zone);
      Choose(Control<QComboBox>(w, "cbxDDatum"), c.row);
      Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
      Control<QLineEdit>(w, "ediSLatS")->setText(c.northing);
      Control<QLineEdit>(w, "ediSLongS")->setText(c.easting);
      Control<QLineEdit>(w, "ediSAlt")->setText("0");
      Control<QPushButton>(w, "spbExec")->click();
      QCOMPARE(f.messages.shown, std::vector<std::string>{c.message});
      QVERIFY(Control<QLineEdit>(w, "ediDLatS")->text().isEmpty());
      QVERIFY(Control<QLineEdit>(w, "ediDLongS")->text().isEmpty());
    }
  }

  void fileRunOverASourceThatFailsKeepsTheEarlierResult() {
    WindowFixture f;
    f.Start();
    const std::string source = "P1 5540000 5500000 100\r\nP2 5540000 5500100 100\r\nP3 5541000 5500200 100\r\n";
    f.WriteFile("in.txt", source);
    f.WriteFile("out.txt", "old result\r\n");
    TfPelorin& w = *f.window;
    SetUpGridToGrid(w, "5", "6");
    Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
    Control<QLineEdit>(w, "ediSFile")->setText(f.QPath("in.txt"));
    Control<QLineEdit>(w, "ediDFile")->setText(f.QPath("out.txt"));
    const QStringList before = QDir(f.folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    f.messages.answers = {true};  // overwrite: yes

    TWriteFaults faults;
    faults.readFailsAfter = static_cast<int64_t>(source.find("P2 5540000 55") + 13);  // "P2 5540000 55"
    {
      const TScopedWriteFaults seam(faults);
      Control<QPushButton>(w, "spbExec")->click();
    }

    QCOMPARE(f.ReadFile("out.txt"), std::string("old result\r\n"));
    QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), before);
    QCOMPARE(f.messages.shown, std::vector<std::string>{"The file could not be read: " + f.Path("in.txt")});
  }

  // A row without an ellipsoid but with a plane correction (row 11 after the shipped ten) is taken
  // for a grid-to-grid conversion, where a point needs no zone; a choice that would put it into any
  // other conversion is refused with a message and put back, and a Helmert estimation refuses it.
  void aPlaneOnlyRowIsChosenForGridToGridOnly() {
    WindowFixture f;
    f.WriteFile("Datums.ini", f.ReadFile("Datums.ini") + "\r\n[Local plane]\r\nAffTransN=10\r\nAffTransE=-20.5\r\n");
    f.Start();
    TfPelorin& w = *f.window;
    const std::string refusal =
        "Datum 11 [Local plane] is a plane correction without an ellipsoid: it converts grid coordinates into grid "
        "coordinates only";
    SetUpGridToGrid(w, "", "");
    Choose(Control<QComboBox>(w, "cbxSDatum"), 10);
    QVERIFY(f.messages.shown.empty());
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
    Control<QLineEdit>(w, "ediSLatS")->setText("5540000");
    Control<QLineEdit>(w, "ediSLongS")->setText("300000");
    Control<QLineEdit>(w, "ediSAlt")->setText("100");
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(Control<QLineEdit>(w, "ediDLatS")->text().toDouble(), 5539990.0);
    QCOMPARE(Control<QLineEdit>(w, "ediDLongS")->text().toDouble(), 300020.5);

    ClickItem(Control<TRadioGroup>(w, "rgpDType"), 0);  // geographic
    QCOMPARE(f.messages.shown, std::vector<std::string>{refusal});
    QCOMPARE(Control<TRadioGroup>(w, "rgpDType")->ItemIndex(), 1);
    QCOMPARE(int(ConversionSide(w, false).findChild<QComboBox*>("cbxDDatum")->currentIndex()), 0);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 2);  // geocentric
    QCOMPARE(f.messages.shown.size(), size_t{2});
    QCOMPARE(Control<TRadioGroup>(w, "rgpSType")->ItemIndex(), 1);

    // The row on the destination side of a geographic source: refused, the old row back.
    Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 0);
    f.messages.shown.clear();
    Choose(Control<QComboBox>(w, "cbxDDatum"), 10);
    QCOMPARE(f.messages.shown, std::vector<std::string>{refusal});
    QCOMPARE(Control<QComboBox>(w, "cbxDDatum")->currentIndex(), 0);

    // The Helmert tab's source side: not for a Helmert estimation.
    f.messages.shown.clear();
    Control<QCheckBox>(w, "chbHelmert")->setChecked(true);
    Choose(Control<QComboBox>(w, "cbxSEll"), 10);
    QCOMPARE(f.messages.shown, std::vector<std::string>{refusal});
    QVERIFY(Control<QComboBox>(w, "cbxSEll")->currentIndex() != 10);
  }

  // A row without an ellipsoid has no zones, on the conversion tabs as on the Helmert tab: its zone
  // box stays empty and cannot be used, and a zone left in it from the row before stops nothing.
  void aPlaneOnlyRowHasNoZoneBoxOnEitherTab() {
    WindowFixture f;
    f.WriteFile("Datums.ini", f.ReadFile("Datums.ini") + "\r\n[Local plane]\r\nAffTransN=10\r\nAffTransE=-20.5\r\n");
    f.Start();
    TfPelorin& w = *f.window;
    SetUpGridToGrid(w, "5", "");
    auto* zone = Control<QLineEdit>(w, "ediSZone");
    QVERIFY(zone->isEnabled());
    Choose(Control<QComboBox>(w, "cbxSDatum"), 10);
    QVERIFY(!zone->isEnabled());
    QCOMPARE(zone->text(), QString());
    ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);  // the type's choice keeps it so
    QVERIFY(!zone->isEnabled());
    Control<QRadioButton>(w, "rdbSInput")->setChecked(true);
    Control<QLineEdit>(w, "ediSLatS")->setText("5540000");
    Control<QLineEdit>(w, "ediSLongS")->setText("300000");
    Control<QLineEdit>(w, "ediSAlt")->setText("100");
    Control<QPushButton>(w, "spbExec")->click();
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(Control<QLineEdit>(w, "ediDLatS")->text().toDouble(), 5539990.0);
    // Back on a projected row the zone box takes part again.
    Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
    QVERIFY(zone->isEnabled());

    Choose(Control<QComboBox>(w, "cbxSEllType"), 1);
    Choose(Control<QComboBox>(w, "cbxSEll"), 10);
    QVERIFY(!Control<QLineEdit>(w, "ediSEllZone")->isEnabled());
    Choose(Control<QComboBox>(w, "cbxSEllType"), 1);
    QVERIFY(!Control<QLineEdit>(w, "ediSEllZone")->isEnabled());
  }

  // An emptied zone box on a Helmert side leaves the side without a zone, as on the conversion
  // tabs: no central meridian is shown for a zone the points no longer get.
  void anEmptiedHelmertZoneBoxTakesTheZoneAway() {
    WindowFixture f;
    f.Start();
    TfPelorin& w = *f.window;
    Choose(Control<QComboBox>(w, "cbxSEll"), 1);  // UTM (WGS 84)
    Choose(Control<QComboBox>(w, "cbxSEllType"), 1);
    TypeInto(Control<QLineEdit>(w, "ediSEllZone"), "37");
    QCOMPARE(w.gpTrans->Side(sideHelmSource).Zone, 37);
    QVERIFY(!Control<QLabel>(w, "labSEllCM")->text().isEmpty());
    TypeInto(Control<QLineEdit>(w, "ediSEllZone"), "");
    QCOMPARE(w.gpTrans->Side(sideHelmSource).Zone, 0);
    QCOMPARE(Control<QLabel>(w, "labSEllCM")->text(), QString());
    TypeInto(Control<QLineEdit>(w, "ediSEllZone"), "0");  // no zone is shown as none, not as 0
    QCOMPARE(Control<QLineEdit>(w, "ediSEllZone")->text(), QString());
  }
};

int RunZoneAndReadFaultTests(int argc, char** argv) {
  ZoneAndReadFaultTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "zone_and_read_fault_tests.moc"
