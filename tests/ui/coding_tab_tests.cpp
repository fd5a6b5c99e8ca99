#include "tests/ui/coding_tab_tests.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "geodesy/catalogue.h"
#include "tests/ui/fixture.h"
#include "support/languages.h"
#include "support/text_file.h"
#include "support/user_number_format.h"
#include "ui/region_tab.h"
#include "ui/text_window.h"

using namespace pelorin;
using namespace pelorin::test;

namespace {

const std::string kCodingFixture = PELORIN_SOURCE_DIR "/tests/data/coding/Datums.ini";
const std::string kTieFixture = PELORIN_SOURCE_DIR "/tests/data/tie_points/Datums.ini";

// What a text window opened by an action showed; the window is closed with OK.
struct TShownText {
  bool shown = false;
  QStringList lines;
  QString caption;
  bool readOnly = false;
  QSize size;
};

TShownText CaptureTextWindow(const std::function<void()>& open) {
  TShownText seen;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&seen] {
    TFormMemo* memo = TFormMemo::Current();
    if (!memo) return;
    seen.shown = true;
    seen.lines = memo->Lines();
    seen.caption = memo->windowTitle();
    seen.readOnly = memo->Memo->isReadOnly();
    seen.size = memo->size();
    memo->bibOK->click();
  });
  timer.start(0);
  open();
  return seen;
}

// The catalogue rows as the command line loads them from a file: every field of every row, and
// the exit code (1 when the loading stopped early).
QString CliDatums(const std::string& catalogue) {
  QProcess cli;
  cli.start(PELORIN_CLI, {"--catalogue", QString::fromStdString(catalogue), "datums"});
  cli.waitForFinished(60000);
  return QString::fromUtf8(cli.readAllStandardOutput()) + "exit " + QString::number(cli.exitCode());
}

void CopyCatalogue(WindowFixture& f, const std::string& source) {
  QFile::remove(f.QPath("Datums.ini"));
  QVERIFY(QFile::copy(QString::fromStdString(source), f.QPath("Datums.ini")));
}

// Window shortcuts need the active window. A bare X server without a window manager activates
// none; the offscreen platform, on which the test suite runs, always does.
bool ActivationImpossible(QWidget* window) {
  window->activateWindow();
  return !QTest::qWaitForWindowActive(window) && QGuiApplication::platformName() != "offscreen";
}

QTableWidget* Grid(WindowFixture& f) { return f.Find<QTableWidget>("stgList"); }

// Opens the Coding tab (which fills the list) and selects the row of a datum name.
bool SelectCodingDatum(WindowFixture& f, const QString& name) {
  Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabCoding);
  const auto found = Grid(f)->findItems(name, Qt::MatchExactly);
  for (QTableWidgetItem* item : found) {
    if (item->column() != 1) continue;
    Grid(f)->setCurrentCell(item->row(), 1);
    return true;
  }
  return false;
}

QStringList GridNames(WindowFixture& f) {
  QStringList names;
  for (int row = 0; row < Grid(f)->rowCount(); ++row) names << Grid(f)->item(row, 1)->text();
  return names;
}

QString SettingsText(WindowFixture& f) {
  QFile file(QString::fromStdString(f.window->ININame));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QAction* RegionAction(WindowFixture& f, int tag) {
  return f.Find<QAction>(QString("N%1").arg(tag, 3, 10, QChar('0')).toUtf8().constData());
}

void OpenRegionTab(WindowFixture& f) {
  Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabSource);
  Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabAddLcs);
}

// The region chosen in the open menu, as a click does it (the menu closes, then the item fires).
void ChooseRegionItem(WindowFixture& f, int tag) {
  f.Find<QMenu>("popRegions")->hide();
  RegionAction(f, tag)->trigger();
}

}  // namespace

class CodingTabTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { ResetLanguageState(); }

  void listShowsEveryCatalogueRowNumbered() {
    WindowFixture f;
    f.Start();
    Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabCoding);
    QCOMPARE(Grid(f)->rowCount(), DatumCount());
    for (int row = 1; row <= DatumCount(); ++row) {
      QCOMPARE(Grid(f)->item(row - 1, 0)->text(), QString::number(row));
      QCOMPARE(Grid(f)->item(row - 1, 1)->text(), QString::fromStdString(Datum(row).Name));
    }
    QCOMPARE(Grid(f)->currentRow(), 0);
    QVERIFY(f.messages.shown.empty());
  }

  void missingCatalogueLeavesTheListEmptyWithAMessage() {
    WindowFixture f;
    f.Start();
    QVERIFY(QFile::remove(f.QPath("Datums.ini")));
    Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabCoding);
    QCOMPARE(Grid(f)->rowCount(), 0);
    QCOMPARE(f.messages.shown, std::vector<std::string>{"File " + f.Path("Datums.ini") + " not found"});
    // View, Coding and the decoded view then do nothing.
    f.messages.shown.clear();
    f.Find<QPushButton>("butCode")->click();
    const TShownText view = CaptureTextWindow([&] { f.Find<QPushButton>("butShow")->click(); });
    QVERIFY(!view.shown);
    QVERIFY(f.messages.shown.empty() && f.messages.asked.empty());
  }

  void viewListsTheSectionWithoutCommentsAndBlankLines() {
    WindowFixture f;
    CopyCatalogue(f, kCodingFixture);
    f.Start();
    QVERIFY(SelectCodingDatum(f, "SK-42 zone 6"));
    const TShownText view = CaptureTextWindow([&] { f.Find<QPushButton>("butShow")->click(); });
    QVERIFY(view.shown);
    QCOMPARE(view.lines, QStringList({"[SK-42 zone 6]", "a=6378245", "f=298.3",
                                      "   Helmert=25 -141 -78.5 0 -0.35 -0.736 0", "EPSG=28406"}));
    QCOMPARE(view.caption, QString());
    QCOMPARE(view.size, QSize(600, 600));
    QVERIFY(view.readOnly);
  }

  // Every section coded from the tab, one after another: the file then loads into exactly the
  // rows it loaded into before, the window's list is unchanged, and Ctrl+D gives back the key
  // lines that View showed.
  void codingEverySectionKeepsTheCatalogueRows() {
    for (const std::string& fixture : {std::string(PELORIN_BIN_DIR "/Datums.ini"), kCodingFixture, kTieFixture}) {
      WindowFixture f;
      CopyCatalogue(f, fixture);
      f.Start();
      f.window->show();
      if (ActivationImpossible(f.window.get())) QSKIP("this display activates no window");
      QVERIFY(f.window->isActiveWindow());
      const QString rowsBefore = CliDatums(f.Path("Datums.ini"));
      f.messages.shown.clear();
      LoadDatumCatalogue();
      const std::vector<std::string> loadMessages = f.messages.shown;
      Control<QTabWidget>(*f.window, "PageCtrl")->setCurrentIndex(TfPelorin::tabCoding);
      const QStringList names = GridNames(f);
      QVERIFY(names.size() >= 5);
      f.messages.defaultAnswer = true;
      for (const QString& name : names) {
        QVERIFY(SelectCodingDatum(f, name));
        const TShownText view = CaptureTextWindow([&] { f.Find<QPushButton>("butShow")->click(); });
        f.messages.shown.clear();
        f.messages.asked.clear();
        f.Find<QPushButton>("butCode")->click();
        if (view.lines.size() == 1) {  // a section without lines
          QCOMPARE(f.messages.shown, std::vector<std::string>{"Datum is empty"});
          continue;
        }
        QCOMPARE(f.messages.asked, std::vector<std::string>{"Coding datum?"});
        // The reload's own warnings (tie-point residuals) follow the message.
        std::vector<std::string> expected{"Datum is coded"};
        expected.insert(expected.end(), loadMessages.begin(), loadMessages.end());
        QCOMPARE(f.messages.shown, expected);
        QVERIFY(SelectCodingDatum(f, name));
        if (ActivationImpossible(f.window.get())) QSKIP("this display activates no window");
        QVERIFY(f.window->isActiveWindow());
        const TShownText decoded = CaptureTextWindow([&] { QTest::keyClick(Grid(f), Qt::Key_D, Qt::ControlModifier); });
        QVERIFY2(decoded.shown, qPrintable(name));
        QCOMPARE(decoded.lines, view.lines.mid(1));
        QCOMPARE(decoded.size, QSize(600, 600));
      }
      QVERIFY(QString::fromStdString(f.ReadFile("Datums.ini")).count("Encrypted=") >= names.size() - 1);
      QCOMPARE(CliDatums(f.Path("Datums.ini")), rowsBefore);
      QCOMPARE(GridNames(f), names);
    }
  }

  // User data kept away from the program folder (dat.ini's documents mode; an installed program's
  // folder is another such case): coding changes the user's copy, never the shipped catalogue.
  void codingAShippedCatalogueChangesTheUsersCopyOnly() {
    WindowFixture f;
    f.WriteFile("dat.ini", "1\n");
    f.Start();
    const std::string shipped = f.ReadFile("Datums.ini");
    QVERIFY(SelectCodingDatum(f, QString::fromStdString(Datum(1).Name)));
    f.messages.answers = {true};
    f.Find<QPushButton>("butCode")->click();
    QCOMPARE(f.ReadFile("Datums.ini"), shipped);
    const std::string copy = f.ReadFile("Documents/Morvane/Datums.ini");
    QVERIFY(copy.find("Encrypted=") != std::string::npos);
    QVERIFY(copy.find("[" + Datum(2).Name + "]") != std::string::npos);  // the rest of the catalogue came along
  }

  void codingIsRefusedOrDeclinedWithoutTouchingTheFile() {
    WindowFixture f;
    CopyCatalogue(f, kCodingFixture);
    f.locale = "ru";
    f.Start();
    // The fixture's empty section (row 2, where the default sides stand) is refused: no ellipsoid.
    QVERIFY(!f.messages.shown.empty());
    QCOMPARE(f.messages.shown[0].rfind("Датум 2 [Empty] отклонён: нет эллипсоида", 0), size_t(0));
    f.messages.shown.clear();
    const std::string original = f.ReadFile("Datums.ini");
    QVERIFY(SelectCodingDatum(f, "UTM 35N"));
    f.messages.answers = {false};
    f.Find<QPushButton>("butCode")->click();
    QCOMPARE(f.messages.asked, std::vector<std::string>{"Выполнить кодирование?"});
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(f.ReadFile("Datums.ini"), original);

    QVERIFY(SelectCodingDatum(f, "Empty"));
    f.Find<QPushButton>("butCode")->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{"Датум пустой"});

    QVERIFY(SelectCodingDatum(f, "UTM 35N"));
    f.messages.answers = {true};
    f.Find<QPushButton>("butCode")->click();
    const std::string coded = f.ReadFile("Datums.ini");
    QVERIFY(coded != original);
    f.messages.shown.clear();
    f.messages.asked.clear();
    f.Find<QPushButton>("butCode")->click();
    QCOMPARE(f.messages.shown, std::vector<std::string>{"Датум уже закодирован"});
    QVERIFY(f.messages.asked.empty());
    QCOMPARE(f.ReadFile("Datums.ini"), coded);
    // View on a coded datum shows its header and its coded line.
    const TShownText view = CaptureTextWindow([&] { f.Find<QPushButton>("butShow")->click(); });
    QCOMPARE(view.lines.size(), 2);
    QCOMPARE(view.lines[0], QString("[UTM 35N]"));
    QVERIFY(view.lines[1].startsWith("Encrypted="));
  }

  void decodedViewShowsNothingForAPlainSection() {
    WindowFixture f;
    CopyCatalogue(f, kCodingFixture);
    f.Start();
    QVERIFY(SelectCodingDatum(f, "UTM 35N"));
    const TShownText decoded = CaptureTextWindow([&] { f.window->ShowDecodedDatum(); });
    QVERIFY(!decoded.shown);
  }

  void regionMenuHasItsItemsAndMarksTheSecondByDefault() {
    WindowFixture f;
    f.Start();
    QMenu* menu = f.Find<QMenu>("popRegions");
    QStringList captions;
    QList<int> tags;
    for (QAction* action : menu->actions()) {
      captions << (action->isSeparator() ? QString("-") : action->text());
      if (!action->isSeparator()) tags << action->data().toInt();
    }
    QCOMPARE(captions.size(), 28);
    QCOMPARE(captions[25], QString("-"));
    QCOMPARE(captions[0], QString("Autonomous Republic of Crimea (MSK-01)"));
    QCOMPARE(captions[27], QString("Sevastopol City (MSK-85)"));
    for (int k = 0; k < 27; ++k) QCOMPARE(tags[k], k + 1);

    OpenRegionTab(f);
    QVERIFY(menu->isVisible());
    QCOMPARE(f.window->windowTitle(), QString("LCS regions selection"));
    QVERIFY(RegionAction(f, 2)->isChecked());
    QCOMPARE(menu->defaultAction(), RegionAction(f, 2));
    QCOMPARE(RegionAction(f, 2)->text(), QString("Vinnytsia Oblast (MSK-05)"));
  }

  // The regions are named in the interface language, chosen or taken from the desktop.
  void regionsAreNamedInTheInterfaceLanguage() {
    struct TCase {
      int language;
      const char* locale;
      QStringList names;  // tags 1, 2, 26 and 27
    };
    const std::vector<TCase> cases = {
        {1,
         "",
         {"Autonomous Republic of Crimea (MSK-01)", "Vinnytsia Oblast (MSK-05)", "Kyiv City (MSK-80)",
          "Sevastopol City (MSK-85)"}},
        {2, "", {"АР Крым (МСК-01)", "Винницкая (МСК-05)", "г. Киев (МСК-80)", "г. Севастополь (МСК-85)"}},
        {4, "", {"АР Крим (МСК-01)", "Вінницька (МСК-05)", "м. Київ (МСК-80)", "м. Севастополь (МСК-85)"}},
        // Automatic, on a Ukrainian and on a Russian desktop.
        {0, "uk", {"АР Крим (МСК-01)", "Вінницька (МСК-05)", "м. Київ (МСК-80)", "м. Севастополь (МСК-85)"}},
        {0, "ru", {"АР Крым (МСК-01)", "Винницкая (МСК-05)", "г. Киев (МСК-80)", "г. Севастополь (МСК-85)"}},
    };
    for (const TCase& c : cases) {
      WindowFixture f;
      f.locale = c.locale;
      f.StartInLanguage(c.language);
      OpenRegionTab(f);
      const QStringList shown{RegionAction(f, 1)->text(), RegionAction(f, 2)->text(), RegionAction(f, 26)->text(),
                              RegionAction(f, 27)->text()};
      QCOMPARE(shown, c.names);
      f.Find<QMenu>("popRegions")->hide();
      f.Close();
      ResetLanguageState();
    }
  }

  // Choosing a region says what it did: the row it created, with the catalogue file; the row that
  // was there already; the section the file held already, read again. Each message is a report
  // titled by the tab, in the interface language.
  void choosingARegionConfirmsWhatItCreated() {
    WindowFixture f;
    f.Start();
    const int rows = DatumCount();
    OpenRegionTab(f);
    ChooseRegionItem(f, 27);
    const std::string file = "Catalogue file: " + f.Path("Datums.ini");
    const std::string choose = "Choose it in the datum lists of the Source data and Result data tabs.";
    const std::string created = "Row " + std::to_string(rows + 1) +
                                " \"MSK-85\" was created in the catalogue: Sevastopol City (MSK-85).\n" + file + "\n" +
                                choose;
    QCOMPARE(f.messages.shown, std::vector<std::string>{created});
    QCOMPARE(int(f.messages.kinds[0].kind), int(TMessageKind::Information));
    QCOMPARE(f.messages.kinds[0].title, std::string("Add LCS"));

    f.messages = {};
    OpenRegionTab(f);
    ChooseRegionItem(f, 27);
    QCOMPARE(f.messages.shown,
             std::vector<std::string>{"Nothing was created: Sevastopol City (MSK-85) is already in "
                                      "the catalogue, row " +
                                      std::to_string(rows + 1) + " \"MSK-85\".\n" + file + "\n" + choose});

    // The file gains the section of MSK-80 behind the window's back.
    std::vector<std::string> section;
    QVERIFY(AppendRegionalSection("MSK-80", section));
    std::string bytes = f.ReadFile("Datums.ini");
    for (const std::string& line : section) bytes += line + "\r\n";
    f.WriteFile("Datums.ini", bytes);
    f.messages = {};
    OpenRegionTab(f);
    ChooseRegionItem(f, 26);
    QCOMPARE(f.messages.shown,
             std::vector<std::string>{"Nothing was created: the catalogue file already held the section of Kyiv City "
                                      "(MSK-80); read again, the catalogue has it as row " +
                                      std::to_string(rows + 2) + " \"MSK-80\".\n" + file + "\n" + choose});
    QCOMPARE(f.ReadFile("Datums.ini"), bytes);
    QCOMPARE(FindDatum("MSK-80"), rows + 2);
    f.Close();

    WindowFixture ru;
    ru.StartInLanguage(2);
    OpenRegionTab(ru);
    ChooseRegionItem(ru, 1);
    QCOMPARE(ru.messages.kinds.size(), size_t{1});
    QCOMPARE(ru.messages.kinds[0].title, std::string("Добавить МСК"));
    QVERIFY2(
        QString::fromStdString(ru.messages.shown[0])
            .startsWith(
                QString("В каталоге создана строка %1 «MSK-01»: АР Крым (МСК-01).\nФайл каталога: ").arg(DatumCount())),
        ru.messages.shown[0].c_str());
  }

  // "м. Севастополь (МСК-85)" creates its section, refills the datum lists, stores 26 at once and
  // is marked at the next opening, also after a restart; choosing it again adds no row and
  // leaves the lists alone.
  void choosingARegionStoresAndMarksIt() {
    WindowFixture f;
    f.Start();
    auto* sourceDatums = f.Find<QComboBox>("cbxSDatum");
    const int rowsBefore = DatumCount();
    QSignalSpy refills(sourceDatums->model(), &QAbstractItemModel::rowsInserted);
    OpenRegionTab(f);
    ChooseRegionItem(f, 27);
    QCOMPARE(DatumCount(), rowsBefore + 1);
    QCOMPARE(FindDatum("MSK-85"), rowsBefore + 1);
    QCOMPARE(sourceDatums->count(), rowsBefore + 1);
    QVERIFY(refills.count() > 0);
    QCOMPARE(Control<QTabWidget>(*f.window, "PageCtrl")->currentIndex(), int(TfPelorin::tabSource));
    QCOMPARE(f.window->findChild<TRegionTab*>("tabAddLcs")->ChosenRegionIndex(), 26);
    QVERIFY(SettingsText(f).contains("MSKItemIndex=26"));
    QCOMPARE(f.messages.shown.size(), size_t{1});
    const std::string catalogue = f.ReadFile("Datums.ini");
    QVERIFY(catalogue.find("[MSK-85]") != std::string::npos);

    OpenRegionTab(f);
    QVERIFY(RegionAction(f, 27)->isChecked());
    QCOMPARE(f.Find<QMenu>("popRegions")->defaultAction(), RegionAction(f, 27));
    refills.clear();
    ChooseRegionItem(f, 27);
    QCOMPARE(refills.count(), 0);
    QCOMPARE(DatumCount(), rowsBefore + 1);
    QCOMPARE(f.ReadFile("Datums.ini"), catalogue);

    f.Restart();
    OpenRegionTab(f);
    QVERIFY(RegionAction(f, 27)->isChecked());
    QVERIFY(!RegionAction(f, 2)->isChecked());
  }

  void aRegionThatCannotBeCreatedChangesNothing() {
    WindowFixture f;
    f.Start();
    // The catalogue's place is taken by a folder: the section cannot be written.
    QVERIFY(QFile::remove(f.QPath("Datums.ini")));
    QVERIFY(QDir(f.folder.path()).mkdir("Datums.ini"));
    const int rowsBefore = DatumCount();
    OpenRegionTab(f);
    ChooseRegionItem(f, 27);
    // The message says why, as an error.
    QCOMPARE(f.messages.kinds.size(), size_t{1});
    QCOMPARE(int(f.messages.kinds[0].kind), int(TMessageKind::Error));
    QCOMPARE(f.messages.kinds[0].title, std::string("Add LCS"));
    const std::string cannot =
        "MSK-85 - Datum not created\nThe file could not be written: " + f.Path("Datums.ini") + ": ";
    QVERIFY2(f.messages.shown[0].rfind(cannot, 0) == 0 && f.messages.shown[0].size() > cannot.size(),
             f.messages.shown[0].c_str());
    QCOMPARE(DatumCount(), rowsBefore);
    QVERIFY(RegionAction(f, 2)->isChecked());
    QVERIFY(!SettingsText(f).contains("MSKItemIndex"));
    QCOMPARE(Control<QTabWidget>(*f.window, "PageCtrl")->currentIndex(), int(TfPelorin::tabAddLcs));
  }

  // The regional choice is the window's own key of the settings file: written with a point
  // whatever the user's separator, CR LF, every other section and key kept where and as it was;
  // read back as the INI reader reads integers; a write that fails leaves the file as it was.
  void regionChoiceIsTheWindowsOwnSectionOfTheSettingsFile() {
    QTemporaryDir folder;
    const std::string fresh = folder.filePath("fresh.ini").toStdString();
    const std::string kept = folder.filePath("kept.ini").toStdString();
    auto bytes = [](const std::string& path) {
      std::string b;
      ReadBinaryFile(path, b);
      return b;
    };
    auto put = [](const std::string& path, const std::string& b) {
      QFile file(QString::fromStdString(path));
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(b.data(), static_cast<qint64>(b.size()));
    };
    QCOMPARE(LoadChosenRegionIndex(fresh), -1);
    UserNumberFormat().decimalSeparator = ',';
    QVERIFY(SaveChosenRegionIndex(fresh, 26));
    QCOMPARE(CurrentDecimalSeparator(), ',');
    UserNumberFormat() = TNumberFormat{};
    QCOMPARE(bytes(fresh), std::string("[MSK parameters]\r\nMSKItemIndex=26\r\n\r\n"));
    QCOMPARE(LoadChosenRegionIndex(fresh), 26);

    put(kept, "; kept\n[Common parameters]\nLeft=7\nLanguage=4\n[msk PARAMETERS]\n; note\nmskitemindex=9\nOther=x\n\n"
              "[Download]\nGridEndpoint=\n");
    QCOMPARE(LoadChosenRegionIndex(kept), 9);
    QVERIFY(SaveChosenRegionIndex(kept, 3));
    QCOMPARE(bytes(kept), std::string("; kept\r\n[Common parameters]\r\nLeft=7\r\nLanguage=4\r\n[msk PARAMETERS]\r\n; "
                                      "note\r\nmskitemindex=3\r\nOther=x\r\n\r\n[Download]\r\nGridEndpoint=\r\n"));

    for (const auto& [stored, index] : std::vector<std::pair<std::string, int>>{
             {"0x1A", 26}, {" 12 ", 12}, {"twelve", -1}, {"", -1}, {"99999999999", INT32_MAX}}) {
      put(kept, "[MSK parameters]\r\nMSKItemIndex=" + stored + "\r\n");
      QCOMPARE(LoadChosenRegionIndex(kept), index);
    }

    const std::string before = bytes(kept);
    TWriteFaults renameFails;
    renameFails.renameFails = true;
    const TScopedWriteFaults seam(renameFails);
    QVERIFY(!SaveChosenRegionIndex(kept, 5));
    QCOMPARE(bytes(kept), before);
  }

  void clickingTheActiveTabOpensTheMenuAgain() {
    WindowFixture f;
    f.Start();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    OpenRegionTab(f);
    f.Find<QMenu>("popRegions")->hide();
    QTabBar* bar = Control<QTabWidget>(*f.window, "PageCtrl")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(TfPelorin::tabAddLcs).center());
    QVERIFY(f.Find<QMenu>("popRegions")->isVisible());
  }
};

int RunCodingTabTests(int argc, char** argv) {
  CodingTabTest t;
  return QTest::qExec(&t, argc, argv);
}

#include "coding_tab_tests.moc"
