// The window's file run on GIS files: the result the command line writes, the file dialogs'
// formats, and the layer list of a file with several point layers.
#include "tests/ui/gis_run_tests.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "gis/gis_files.h"
#include "tests/ui/fixture.h"
#include "ui/gis_file_filters.h"
#include "ui/seams.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

// A point of SK-42 Gauss-Kruger zone 5 (EPSG:28405, the catalogue's row 1) with two attributes.
std::string Sk42Layer(const std::string& name, double north) {
  // The coordinates run easting, northing, height: 5500000 is the zone number 5 followed by the
  // 500000 false easting, so the point lies on the zone's central meridian, 27° E. The name is
  // pasted in unescaped, so it must hold no quote or backslash.
  return "{\"type\":\"FeatureCollection\",\"crs\":{\"type\":\"name\",\"properties\":{\"name\":"
         "\"urn:ogc:def:crs:EPSG::28405\"}},\"features\":[{\"type\":\"Feature\",\"properties\":{\"name\":\"" +
         name + "\",\"code\":7},\"geometry\":{\"type\":\"Point\",\"coordinates\":[5500000," + std::to_string(north) +
         ",100]}}]}\n";
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The modal window that opens next, photographed into `file` and closed.
void ShootNextModal(const QString& file) {
  // Call this before the modal opens: the modal's own event loop then fires the timer while the
  // caller is blocked. If no modal is up after 400 ms, nothing is saved or closed. The path is
  // captured by value because this function has returned by then.
  QTimer::singleShot(400, [file] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      box->screen()->grabWindow(box->winId()).save(file);
      box->close();
    }
  });
}

}  // namespace

class GisRunTest : public QObject {
  Q_OBJECT
 private slots:
  // Converts one GeoPackage twice, through the window and through the command line, and compares
  // the files written.
  void geoPackageIntoShapefileWritesWhatTheCommandLineWrites() {
    if (!gis::GisBuilt()) QSKIP("built without GDAL");
    WindowFixture f;
    f.Start();
    f.WriteFile("in.geojson", Sk42Layer("Київ", 5540944.468));
    // Row 1 with zone 5 is the input's own system, so this step changes the file format and keeps
    // the coordinates' system.
    RunCliConvert(f.Path("in.geojson") + " " + f.Path("in.gpkg") + " --to 1 --to-type grid --to-zone 5");
    QVERIFY(QFileInfo::exists(f.QPath("in.gpkg")));
    SetUpFileRun(f, "in.gpkg", "out.shp");
    Control<QPushButton>(*f.window, "spbExec")->click();
    // Checked first because the lines below index element 0; a failed QCOMPARE leaves the
    // function.
    QCOMPARE(f.messages.shown.size(), size_t(1));
    const std::string& report = f.messages.shown[0];
    // 32635 is UTM zone 35 north on WGS 84 (32600 + 35), whose central meridian, 35 × 6 − 183 =
    // 27° E, is also that of the source zone.
    QVERIFY2(Has(report, "system EPSG:28405") && Has(report, "system EPSG:32635") &&
                 Has(report, "1 features converted (1 points), 0 features unreadable"),
             report.c_str());
    QVERIFY(f.messages.kinds[0].kind == TMessageKind::Information);
    for (const char* ending : {".shp", ".shx", ".dbf", ".prj", ".cpg"})
      QVERIFY2(QFileInfo::exists(f.QPath(std::string("out") + ending)), ending);
    RunCliConvert(f.Path("in.gpkg") + " " + f.Path("cli.shp") + " --from 1 --to 2 --to-type grid --to-zone 35");
    // The strings carry their own length, so zero bytes in the binary files do not cut the
    // comparison short. The .shx is checked for existence only.
    for (const char* ending : {".shp", ".dbf", ".prj", ".cpg"})
      QCOMPARE(QString::fromStdString(f.ReadFile(std::string("out") + ending)),
               QString::fromStdString(f.ReadFile(std::string("cli") + ending)));
    // The window's sides are as its controls show them: degrees and east-first order were the run's.
    QCOMPARE(int(f.window->gpTrans->spParams.fAngle), int(afDMS));
    QCOMPARE(int(f.window->gpTrans->dpParams.cOrder), int(coNorthEast));
  }

  // Runs the same window twice: the first run cancels the layer question, the second picks a
  // layer.
  void aFileWithSeveralPointLayersAsksWhichOne() {
    if (!gis::GisBuilt()) QSKIP("built without GDAL");
    WindowFixture f;
    f.Start();
    f.WriteFile("a.geojson", Sk42Layer("first", 5540944.468));
    f.WriteFile("b.geojson", Sk42Layer("second", 5541944.468));
    // The second command adds layer b to the file the first one created; with && a failure of
    // either gives a nonzero status.
    const std::string make = "ogr2ogr -f GPKG " + f.Path("two.gpkg") + " " + f.Path("a.geojson") + " -nln a && " +
                             "ogr2ogr -update -append " + f.Path("two.gpkg") + " " + f.Path("b.geojson") + " -nln b";
    QCOMPARE(std::system(make.c_str()), 0);
    SetUpFileRun(f, "two.gpkg", "out.geojson");
    // An answer of -1 cancels the choice, after which no output file may exist.
    f.dialogs.itemAnswers = {-1};
    Control<QPushButton>(*f.window, "spbExec")->click();
    QCOMPARE(f.dialogs.itemLists.size(), qsizetype(1));
    QCOMPARE(f.dialogs.itemLists[0], (QStringList{"a", "b"}));
    QVERIFY(!QFileInfo::exists(f.QPath("out.geojson")));
    // Answers count from zero, so 1 picks b, the layer holding the point named "second".
    f.dialogs.itemAnswers = {1};
    Control<QPushButton>(*f.window, "spbExec")->click();
    QVERIFY(QFileInfo::exists(f.QPath("out.geojson")));
    const std::string result = f.ReadFile("out.geojson");
    QVERIFY2(Has(result, "\"second\"") && !Has(result, "\"first\""), result.c_str());
    QVERIFY2(Has(f.messages.shown.back(), "layer b"), f.messages.shown.back().c_str());
  }

  // For looking at on a real display (PELORIN_SCREENSHOTS): the layer list and the closing message
  // of a GIS run in English, Russian and Ukrainian.
  void screenshotsOfTheLayerListAndTheReport() {
    const QString out = ScreenshotFolder();
    if (out.isEmpty()) QSKIP("PELORIN_SCREENSHOTS not set");
    if (!gis::GisBuilt()) QSKIP("built without GDAL");
    for (const auto& [choice, code] : kScreenshotLanguages) {
      WindowFixture f;
      QVERIFY(f.StartShownInLanguage(choice));
      QtFileDialogs dialogs;
      // Armed before ChooseItem, which blocks until the timer closes its list.
      ShootNextModal(QString("%1/gis-layers-%2.png").arg(out, code));
      dialogs.ChooseItem(f.window.get(), Tr("Layer~Слой~~Шар"),
                         Tr("The file holds several point layers. Convert the layer:~Файл содержит несколько слоёв "
                            "точек. Преобразовать слой:~~Файл містить кілька шарів точок. Перетворити шар:"),
                         {"survey_points", "boundary_marks", "control"});
      f.WriteFile("in.geojson", Sk42Layer("Київ", 5540944.468));
      RunCliConvert(f.Path("in.geojson") + " " + f.Path("in.gpkg") + " --to 1 --to-type grid --to-zone 5");
      SetUpFileRun(f, "in.gpkg", "out.shp");
      Control<QPushButton>(*f.window, "spbExec")->click();
      // The fixture only recorded the run's messages; here they are shown again in real boxes to
      // be photographed.
      QtMessageSink boxes;
      int n = 0;
      for (const RecordingMessageSink::TShown& m : f.messages.kinds) {
        ShootNextModal(QString("%1/gis-report-%2-%3.png").arg(out, code).arg(n++));
        boxes.ShowMessage(m.kind, m.title, m.text);
      }
    }
  }

  void fileDialogsOfferTheGisFormats() {
    const QString filter = ConversionFileFilter();
    QVERIFY(filter.startsWith("Text Files|*.txt|"));
    QVERIFY(filter.endsWith("|All Files|*.*"));
    // The bars on both sides make the search match a whole entry, which must be present with GDAL
    // and absent without it.
    QCOMPARE(filter.contains("|GeoPackage|*.gpkg|"), gis::GisBuilt());
    QCOMPARE(filter.contains("|Shapefile|*.shp|"), gis::GisBuilt());
    QCOMPARE(filter.contains("|GeoJSON|*.geojson;*.json|"), gis::GisBuilt());
    QCOMPARE(filter.contains("|*.gpkg;*.shp;*.geojson;*.json;*.fgb;*.kml;*.gpx;*.dxf;*.gml|GeoPackage|"),
             gis::GisBuilt());
  }
};

int RunGisRunTests(int argc, char** argv) {
  GisRunTest test;
  // Returns the number of failed tests, so 0 means success.
  return QTest::qExec(&test, argc, argv);
}

#include "gis_run_tests.moc"
