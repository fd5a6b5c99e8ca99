#include "tests/ui/window_tests.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "tests/ui/fixture.h"

using namespace pelorin;
using namespace pelorin::test;

class WindowLayoutTest : public QObject {
  Q_OBJECT
 private slots:
  void everyControlHasItsName() {
    WindowFixture f;
    f.Start();
    for (const char* name : {"cbxSDatum", "ediSZone", "labSCM", "spbShowSDatum", "rgpSType", "rgpSOrder", "rgpSHeight",
                             "cbxSAngle", "cbxSPlane", "cbxSVertical", "rdbSFile", "rdbSInput", "ediSFile", "spbSFile",
                             "spbShowSFile", "labSLat", "labSLong", "labSAlt", "ediSLatD", "ediSLatM", "ediSLatS",
                             "ediSLongD", "ediSLongM", "ediSLongS", "ediSAlt", "ediSData", "butFromClip", "cbxDDatum",
                             "ediDZone", "labDCM", "spbShowDDatum", "rgpDType", "rgpDOrder", "rgpDHeight", "cbxDAngle",
                             "cbxDPlane", "cbxDVertical", "rdbDFile", "rdbDOutput", "ediDFile", "spbDFile",
                             "spbShowDFile", "labDLat", "labDLong", "labDAlt", "ediDLatD", "ediDAlt", "ediDData",
                             "butToClip", "cbxSEll", "ediSEllZone", "labSEllCM", "spbShowSEll", "ediSEllFile",
                             "spbSEllFile", "spbShowSEllFile", "cbxSEllType", "cbxSEllOrder", "cbxSEllAngle",
                             "cbxSEllPlane", "cbxSEllVertical", "cbxDEll", "ediDEllZone", "labDEllCM", "spbShowDEll",
                             "ediDEllFile", "spbDEllFile", "spbShowDEllFile", "cbxDEllType", "cbxDEllOrder",
                             "cbxDEllAngle", "cbxDEllPlane", "cbxDEllVertical", "chbHelmert", "spbShowHCoeffs",
                             "chbAffine", "spbShowACoeffs", "cbxLang", "spbExec", "bibExit", "stgList", "butShow",
                             "butCode", "popRegions"})
      QVERIFY2(f.Find<QObject>(name) != nullptr, name);
  }
};

int RunWindowTests(int argc, char** argv) {
  int status = 0;
  {
    WindowLayoutTest t;
    status |= QTest::qExec(&t, argc, argv);
  }
  status |= RunScreenshots(argc, argv);
  return status;
}

#include "window_tests.moc"
