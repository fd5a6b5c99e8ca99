// pelorin: the desktop program. Start-up in the system's order (language state, folders,
// catalogue, shared tables, reference datums, self-test), then the main window and the event loop;
// settings are saved when the window closes, then the process-wide objects are released.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QLocale>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <unistd.h>

#include "support/interrupted_writes.h"
#include "support/message_sink.h"
#include "support/paths.h"
#include "services/startup.h"
#include "ui/main_window.h"
#include "ui/seams.h"
#include "ui/window_numbers.h"

using namespace pelorin;

namespace {

void PrintUsage() {
  std::printf("Usage: pelorin [--quit-after-start] [Qt options]\n"
              "Opens the window that transforms survey coordinates between reference systems.\n\n"
              "  --quit-after-start  open the window, then close it as soon as it is shown (settings are\n"
              "                      saved as at any close); for checking an installation\n"
              "  --help              show this text\n"
              "  --version           print the version: pelorin VERSION\n\n"
              "Qt's own options (-platform NAME, -style NAME, ...) are passed to Qt. The data files are\n"
              "looked for beside the program, else in ../share/pelorin beside its folder.\n");
}

bool HasArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return true;
  return false;
}
// Milliseconds since the process started, from its start time in /proc (clock ticks since boot);
// -1 where that cannot be read.
double MillisecondsSinceProcessStart() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buffer[1024] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = '\0';
  // The second field, the command name in brackets, may hold blanks: count fields after it.
  const char* p = std::strrchr(buffer, ')');
  if (!p) return -1;
  unsigned long long start = 0;
  // Field 22 is the start time: the 20th after the bracket.
  for (int field = 3; field <= 22 && p; ++field) {
    p = std::strchr(p + 1, ' ');
    if (p && field == 22) start = std::strtoull(p + 1, nullptr, 10);
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  timespec boot{};
  if (!p || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1;
  return (boot.tv_sec + boot.tv_nsec / 1e9 - static_cast<double>(start) / ticks) * 1e3;
}

// PELORIN_STARTUP_TIMES=1 prints the time from the start of main to the end of each start-up step
// to standard error; "exit" also ends the program after the first paint (bench/startup_timing.sh).
class TStartupTimes : public QObject {
 public:
  TStartupTimes() {
    const char* v = std::getenv("PELORIN_STARTUP_TIMES");
    on_ = v && *v && std::strcmp(v, "0") != 0;
    exitAfterPaint_ = on_ && std::strcmp(v, "exit") == 0;
    clock_.start();
    // The loading of the program and its libraries before main: since the kernel started the
    // process (to its clock tick, 10 ms on most systems).
    if (on_) {
      const double ms = MillisecondsSinceProcessStart();
      if (ms >= 0) std::fprintf(stderr, "startup %-16s %8.1f ms before main\n", "libraries", ms);
    }
  }
  bool on() const { return on_; }
  // Wall-clock time since main began, the step's own share, and the processor time of the process
  // so far (on a busy machine the wall clock also counts the waits for a free core).
  void Step(const char* name) {
    if (!on_) return;
    const qint64 now = clock_.nsecsElapsed();
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::fprintf(stderr, "startup %-16s %8.1f ms (+%6.1f ms)  processor %7.1f ms\n", name, now / 1e6,
                 (now - last_) / 1e6, cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6);
    last_ = now;
  }
  // Watches every widget for the first paint of the window.
  void WatchFirstPaint(QApplication& app) {
    if (on_) app.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      QTimer::singleShot(0, this, [this] {
        Step("first paint");
        qApp->removeEventFilter(this);
        if (exitAfterPaint_) QApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QElapsedTimer clock_;
  qint64 last_ = 0;
  bool on_ = false, exitAfterPaint_ = false, painted_ = false;
};

// The platform's style with each standard icon made once: the window puts the same few icons on
// many buttons, and every request would otherwise search the icon theme and decode the pictures
// again (a tenth of the start-up's processor time).
class TStandardIconCache : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (option) return QProxyStyle::standardIcon(which, option, widget);
    auto found = icons_.constFind(which);
    if (found != icons_.cend()) return *found;
    return *icons_.insert(which, QProxyStyle::standardIcon(which, option, widget));
  }

 private:
  mutable QHash<int, QIcon> icons_;
};

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so it needs no display.
  if (HasArgument(argc, argv, "--help") || HasArgument(argc, argv, "-h")) {
    PrintUsage();
    return 0;
  }
  if (HasArgument(argc, argv, "--version")) {
    std::printf("pelorin %s\n", PELORIN_VERSION);
    return 0;
  }
  const bool quitAfterStart = HasArgument(argc, argv, "--quit-after-start");
  // A signal that ends the program mid-write leaves no temporary file, the old file in place.
  InstallInterruptCleanup();
  TStartupTimes times;
  QApplication app(argc, argv);
  times.Step("Qt application");
  // Qt takes the locale from the environment; numbers in files must keep the "C" point.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("pelorin");
  QApplication::setApplicationDisplayName("Pelorin");
  QApplication::setApplicationVersion(PELORIN_VERSION);
  QApplication::setDesktopFileName("org.morvane.Pelorin");
  QApplication::setStyle(new TStandardIconCache);

  QtMessageSink messages;
  SetMessageSink(&messages);
  ApplyDesktopNumberFormat(QLocale());

  TStartupOptions options;
  options.locale = DetectLocaleLanguagesFromEnvironment();
  options.documentsFolder = [] {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  };
  if (times.on()) options.stepDone = [&times](const char* step) { times.Step(step); };
  const TStartupResult startup = StartUp(options);
  if (!startup.selfTestPassed) {  // the failure has been shown
    ShutDown();
    SetMessageSink(nullptr);
    return 1;
  }

  QApplication::setWindowIcon(ProgramIcon());
  times.Step("icon");

  int status = 0;
  {
    QtFileDialogs dialogs;
    TWindowEnvironment environment;
    environment.fileDialogs = &dialogs;
    TfPelorin window(environment);
    times.Step("main window");
    window.CreateHelmertResultsWindow();
    times.Step("results window");
    times.WatchFirstPaint(app);
    window.show();
    // Closed through the window, as a user closes it: the close saves the settings.
    if (quitAfterStart) QTimer::singleShot(0, &window, &QWidget::close);
    times.Step("show");
    status = QApplication::exec();
  }
  ShutDown();
  SetMessageSink(nullptr);
  return status;
}
