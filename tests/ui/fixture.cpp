/*
 * Runs the real main window in a temporary program folder and drives it as a person would. The
 * constructor fills the folder, Start brings up the process-wide state and then the window, and
 * the free functions find controls by object name and operate them. Restart reuses the same
 * folder, so files written there carry over into the next window.
 */
#include "tests/ui/fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "services/startup.h"
#include "ui/conversion_side_tab.h"
#include "ui/helmert_tab.h"
#include "ui/radio_group.h"

namespace pelorin::test {

WindowFixture::WindowFixture() {
  for (const char* name : {"Datums.ini", "Geoids.ini", "WW15MGH.DAC"})
    QFile::copy(QString(PELORIN_BIN_DIR "/") + name, QPath(name));
}

// The window goes first, while the state that StartUp made is still there.
WindowFixture::~WindowFixture() {
  Close();
  ShutDown();
}

// For the source side "LatD" becomes "ediSLatD"; indices 0-2 are latitude, 3-5 longitude, 6
// altitude.
std::vector<QLineEdit*> CoordinateBoxes(const QWidget& window, bool source) {
  const QString side = source ? "S" : "D";
  std::vector<QLineEdit*> boxes;
  for (const char* part : {"LatD", "LatM", "LatS", "LongD", "LongM", "LongS", "Alt"})
    boxes.push_back(Control<QLineEdit>(window, "edi" + side + part));
  return boxes;
}

TConversionSideTab& ConversionSide(const QWidget& window, bool source) {
  return *Control<TConversionSideTab>(window, source ? "tabSourceSide" : "tabResultSide");
}

THelmertTab& HelmertTab(const QWidget& window) { return *Control<THelmertTab>(window, "tabHelmert"); }
QLineEdit* HelmertLineBox(const QWidget& results) { return Control<QLineEdit>(results, "ediHelm"); }
QTableView* ResidualGrid(const QWidget& results) { return Control<QTableView>(results, "stgResid"); }
TResidualPlotView* ResidualPlot(const QWidget& results) { return Control<TResidualPlotView>(results, "residualPlot"); }
QPushButton* ReportButton(const QWidget& results) { return Control<QPushButton>(results, "spbReport"); }

void WindowFixture::Start() {
  TStartupOptions options;
  options.programFolder = folder.path().toStdString();
  options.locale.userUkrainian = locale == "uk";
  options.locale.systemRussian = locale == "ru";
  // Captures this, so the fixture must outlive any use of these options.
  options.documentsFolder = [this] { return Path("Documents"); };
  StartUp(options);
  TWindowEnvironment environment;
  environment.fileDialogs = &dialogs;
  environment.openUrl = openUrl;
  window = std::make_unique<TfPelorin>(environment);
}

void WindowFixture::Close() {
  // Lets the destructor follow an explicit Close without closing twice.
  if (!window) return;
  window->close();
  window.reset();
}

std::string WindowFixture::Path(const std::string& name) const { return folder.path().toStdString() + "/" + name; }

void WindowFixture::WriteFile(const std::string& name, const std::string& bytes) const {
  // Binary mode keeps "\r\n" as given; the temporary stream closes at the end of the statement, so
  // the bytes can be read at once.
  std::ofstream(Path(name), std::ios::binary) << bytes;
}

std::string WindowFixture::ReadFile(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void TypeInto(QLineEdit* box, const QString& text) {
  box->selectAll();
  // Real key events follow, so textEdited fires, which setText would not do; an empty text just
  // leaves the box cleared.
  box->del();
  QTest::keyClicks(box, text);
}

void Choose(QComboBox* list, int position) {
  list->setCurrentIndex(position);
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by hand.
  emit list->activated(position);
}

void ClickItem(TRadioGroup* group, int position) { group->Button(position)->click(); }

void OnTextWindow(const std::function<void(TFormMemo&)>& act) {
  // The zero timer fires once an event loop runs, such as the modal window's own; act is copied
  // because the caller's object may be gone by then.
  QTimer::singleShot(0, [act] {
    if (TFormMemo* memo = TFormMemo::Current()) act(*memo);
  });
}

// Needs a started window and only names the two files; the caller writes the source.
void SetUpFileRun(WindowFixture& f, const std::string& source, const std::string& result) {
  TfPelorin& w = *f.window;
  Choose(Control<QComboBox>(w, "cbxSDatum"), 0);
  ClickItem(Control<TRadioGroup>(w, "rgpSType"), 1);
  TypeInto(Control<QLineEdit>(w, "ediSZone"), "5");
  Choose(Control<QComboBox>(w, "cbxDDatum"), 1);
  ClickItem(Control<TRadioGroup>(w, "rgpDType"), 1);
  TypeInto(Control<QLineEdit>(w, "ediDZone"), "35");
  Control<QRadioButton>(w, "rdbSFile")->setChecked(true);
  Control<QLineEdit>(w, "ediSFile")->setText(f.QPath(source));
  Control<QLineEdit>(w, "ediDFile")->setText(f.QPath(result));
}

std::string RunCliConvert(const std::string& args) {
  // The shell splits args, so paths with spaces need quotes; the catalogue comes from
  // PELORIN_BIN_DIR, not the fixture's folder.
  const std::string command =
      std::string(PELORIN_CLI) + " --data-dir " PELORIN_BIN_DIR " convert " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

QString ScreenshotFolder() {
  const QString out = qEnvironmentVariable("PELORIN_SCREENSHOTS");
  if (!out.isEmpty()) QDir().mkpath(out);
  return out;
}

bool WindowFixture::StartShownInLanguage(int choice) {
  StartInLanguage(choice);
  window->show();
  return QTest::qWaitForWindowExposed(window.get());
}

void WindowFixture::StartInLanguage(int choice) {
  QFile::copy(QString(PELORIN_BIN_DIR "/pelorin.lng"), QPath("pelorin.lng"));
  // Replaces any saved settings, and must come before Start; choice 2 gives "Language=2".
  WriteFile("pelorin.ini", "[Common parameters]\r\nLanguage=" + std::to_string(choice) + "\r\n");
  Start();
}

}  // namespace pelorin::test
