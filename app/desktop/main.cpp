// pelorin: the desktop program. Start-up in the system's order (language state, folders,
// catalogue, shared tables, reference datums, self-test), then the main window and the event loop;
// settings are saved when the window closes, then the process-wide objects are released.
#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "support/message_sink.h"
#include "support/paths.h"
#include "translation/startup.h"
#include "ui/estimation_runs.h"
#include "ui/main_window.h"
#include "ui/seams.h"
#include "ui/window_numbers.h"

using namespace pelorin;

namespace {

void PrintUsage() {
  std::printf(
      "Usage: pelorin [--quit-after-start] [Qt options]\n"
      "Opens the window that transforms survey coordinates between reference systems.\n\n"
      "  --quit-after-start  open the window, then close it as soon as it is shown (settings are\n"
      "                      saved as at any close); for checking an installation\n"
      "  --help              show this text\n\n"
      "Qt's own options (-platform NAME, -style NAME, ...) are passed to Qt. The data files are\n"
      "looked for beside the program, else in ../share/pelorin beside its folder.\n");
}

bool HasArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so it needs no display.
  if (HasArgument(argc, argv, "--help") || HasArgument(argc, argv, "-h")) {
    PrintUsage();
    return 0;
  }
  const bool quitAfterStart = HasArgument(argc, argv, "--quit-after-start");
  QApplication app(argc, argv);
  // Qt takes the locale from the environment; numbers in files must keep the "C" point.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("pelorin");
  QApplication::setApplicationDisplayName("Pelorin");
  QApplication::setDesktopFileName("org.morvane.Pelorin");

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
    // Closed through the window, as a user closes it: the close saves the settings.
    if (quitAfterStart) QTimer::singleShot(0, &window, &QWidget::close);
    status = QApplication::exec();
  }
  ShutDown();
  SetMessageSink(nullptr);
  return status;
}
