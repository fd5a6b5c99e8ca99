// pelorin: the desktop program. Start-up in the system's order (language state, folders,
// catalogue, shared tables, reference datums, self-test), then the main window and the event loop;
// settings are saved when the window closes, then the process-wide objects are released.
#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QStandardPaths>
#include <clocale>

#include "support/message_sink.h"
#include "support/paths.h"
#include "translation/startup.h"
#include "ui/estimation_runs.h"
#include "ui/main_window.h"
#include "ui/seams.h"
#include "ui/window_numbers.h"

using namespace pelorin;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt takes the locale from the environment; numbers in files must keep the "C" point.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("pelorin");
  QApplication::setApplicationDisplayName("Pelorin");
  QApplication::setDesktopFileName("pelorin");

  QtMessageSink messages;
  SetMessageSink(&messages);
  ApplyDesktopNumberFormat(QLocale());

  TStartupOptions options;
  options.locale = DetectLocaleLanguagesFromEnvironment();
  options.documentsFolder = [] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(); };
  const TStartupResult startup = StartUp(options);
  if (!startup.selfTestPassed) {  // the failure has been shown
    ShutDown();
    SetMessageSink(nullptr);
    return 1;
  }

  QApplication::setWindowIcon(ProgramIcon());

  int status = 0;
  {
    QtFileDialogs dialogs;
    TWindowEnvironment environment;
    environment.fileDialogs = &dialogs;
    TfPelorin window(environment);
    CreateHelmertResultsWindow(window);
    window.show();
    status = QApplication::exec();
  }
  ShutDown();
  SetMessageSink(nullptr);
  return status;
}
