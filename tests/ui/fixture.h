// A started program in a temporary program folder with the shipped catalogue and geoid, the main window
// over it, and the seams answering for a person: recorded messages and scripted file dialogs.
#pragma once

// The controls tests find by name.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/message_sink.h"
#include "ui/conversion_side_tab.h"
#include "ui/helmert_tab.h"
#include "ui/main_window.h"
#include "ui/radio_group.h"
#include "ui/residual_plot_view.h"
#include "ui/seams.h"
#include "ui/text_window.h"

namespace pelorin::test {

class ScriptedFileDialogs : public IFileDialogs {
 public:
  QString OpenFileName(QWidget*, const QString& title, const QString&, const QString&, const QString&) override {
    titles << title;
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
  }
  QString SaveFileName(QWidget*, const QString& title, const QString&, const QString&, const QString&) override {
    titles << title;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
  }
  // A list to choose from (a file's layers): the next scripted position, -1 (cancel) when none is left.
  int ChooseItem(QWidget*, const QString& title, const QString&, const QStringList& items) override {
    titles << title;
    itemLists << items;
    return itemAnswers.empty() ? -1 : itemAnswers.takeFirst();
  }
  QStringList openAnswers, saveAnswers, titles;
  QList<int> itemAnswers;
  QList<QStringList> itemLists;
};

// Screenshots for looking at the windows on a real display: the folder PELORIN_SCREENSHOTS names
// (made when missing; empty when the variable is not set), and the languages they are taken in
// (the settings' language choice and the file-name code).
QString ScreenshotFolder();
inline constexpr std::pair<int, const char*> kScreenshotLanguages[] = {{1, "en"}, {2, "ru"}, {4, "uk"}};

class WindowFixture {
 public:
  WindowFixture();
  ~WindowFixture();

  // Start-up of the process-wide state, then the window (FormCreate and FormShow).
  void Start();
  // Closes the window (saving its settings) and releases it.
  void Close();
  void Restart() {
    Close();
    Start();
  }
  // Start() with the shipped language file and the interface language choice of the settings
  // (1 English, 2 Russian, 4 Ukrainian).
  void StartInLanguage(int choice);
  // StartInLanguage, then the window shown on the screen; false when it was never exposed.
  bool StartShownInLanguage(int choice);

  std::string Path(const std::string& name) const;
  QString QPath(const std::string& name) const { return QString::fromStdString(Path(name)); }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;

  template <typename T>
  T* Find(const char* name) const {
    return window->findChild<T*>(name);
  }

  QTemporaryDir folder;
  RecordingMessageSink messages;
  ScriptedFileDialogs dialogs;
  std::unique_ptr<TfPelorin> window;
  std::string locale;                        // "ru", "uk" or empty: the desktop's language for the next Start
  std::function<bool(const QUrl&)> openUrl;  // the desktop's handler of the help page, for the next Start

 private:
  ScopedMessageSink scope_{&messages};
};

// A control of the window found by its object name, as screen readers and the settings know it;
// a name the window does not have stops the test run with that name.
template <typename T>
T* Control(const QWidget& window, const QString& name) {
  T* control = window.findChild<T*>(name);
  if (!control) qFatal("The window has no %s named %s", T::staticMetaObject.className(), qPrintable(name));
  return control;
}
// The seven coordinate boxes of the source (or result) side: latitude degrees, minutes, seconds,
// longitude degrees, minutes, seconds, altitude.
std::vector<QLineEdit*> CoordinateBoxes(const QWidget& window, bool source);
// The tabs whose state a test reads through their methods.
TConversionSideTab& ConversionSide(const QWidget& window, bool source);
THelmertTab& HelmertTab(const QWidget& window);
// The Helmert results window's controls, found by their object names (the window keeps them private).
QLineEdit* HelmertLineBox(const QWidget& results);        // ediHelm
QTableView* ResidualGrid(const QWidget& results);         // stgResid
TResidualPlotView* ResidualPlot(const QWidget& results);  // residualPlot
QPushButton* ReportButton(const QWidget& results);        // spbReport

// What a person does with a control.
void TypeInto(QLineEdit* box, const QString& text);
void Choose(QComboBox* list, int position);
void ClickItem(TRadioGroup* group, int position);
// Runs `act` on the text window as soon as it is shown modally (then the caller opens it).
void OnTextWindow(const std::function<void(TFormMemo&)>& act);
// A file run from SK-42 Gauss-Kruger zone 5 grid points to UTM zone 35 grid points: source and
// result files in the fixture's folder, lines of names and northing, easting, height.
void SetUpFileRun(WindowFixture& f, const std::string& source, const std::string& result);

// pelorin-cli convert on a file, with arguments; the result file's bytes.
std::string RunCliConvert(const std::string& args);

}  // namespace pelorin::test
