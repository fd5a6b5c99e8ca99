// The window tests under the offscreen platform with the "C" number point, as the program runs.
#include <QApplication>
#include <QTest>
#include <clocale>

#include "tests/ui/access_and_texts_tests.h"
#include "tests/ui/accuracy_tests.h"
#include "tests/ui/clipboard_point_tests.h"
#include "tests/ui/coding_tab_tests.h"
#include "tests/ui/names_keys_and_help_tests.h"
#include "tests/ui/registry_dialog_tests.h"
#include "tests/ui/screen_fit_tests.h"
#include "tests/ui/estimation_tests.h"
#include "tests/ui/gis_run_tests.h"
#include "tests/ui/height_and_unit_tests.h"
#include "tests/ui/keys_and_mnemonics_tests.h"
#include "tests/ui/table_layout_tests.h"
#include "tests/ui/window_tests.h"
#include "tests/ui/zone_and_read_fault_tests.h"

int main(int argc, char** argv) {
  // A 1366 x 768 screen unless told otherwise (the offscreen platform's own is 800 x 600, smaller
  // than the main window, which would then scroll).
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen:configfile=" PELORIN_SOURCE_DIR
                                                                    "/tests/ui/screens/1366x768.json"
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  // PELORIN_UI_TESTS=screen-fit runs only the screen-fit tests (the pelorin_ui_fit_* cases run
  // them on small and scaled screens).
  if (qEnvironmentVariable("PELORIN_UI_TESTS") == "screen-fit") return RunScreenFitTests(argc, argv);
  int status = RunWindowTests(argc, argv);
  status |= pelorin::test::RunEstimationTests(argc, argv);
  status |= RunCodingTabTests(argc, argv);
  status |= RunZoneAndReadFaultTests(argc, argv);
  status |= RunNamesKeysAndHelpTests(argc, argv);
  status |= RunAccessAndTextsTests(argc, argv);
  status |= RunRegistryDialogTests(argc, argv);
  status |= RunHeightAndUnitTests(argc, argv);
  status |= RunTableLayoutTests(argc, argv);
  status |= RunClipboardPointTests(argc, argv);
  status |= RunGisRunTests(argc, argv);
  status |= RunAccuracyTests(argc, argv);
  status |= RunKeysAndMnemonicsTests(argc, argv);
  status |= RunScreenFitTests(argc, argv);
  return status;
}
