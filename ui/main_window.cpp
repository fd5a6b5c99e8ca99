// The main window's construction: layout of the five tabs and the bottom panel, creation, show and
// close.
#include "ui/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "support/delimited_table.h"
#include "support/paths.h"
#include "net/missing_file.h"
#include "ui/coding_tab.h"
#include "ui/conversion_side_tab.h"
#include "ui/helmert_tab.h"
#include "ui/region_tab.h"
#include "ui/form_translation.h"
#include "ui/radio_group.h"
#include "ui/screen_fit.h"
#include "ui/seams.h"
#include "ui/texts.h"
#include "ui/ui_text.h"
#include "ui/window_parts.h"

namespace pelorin {
namespace {

using namespace window_parts;

constexpr QSize kLeastClientSize(600, 500);

// A row's position is the language number: cbxLangChange stores the current index in Language and
// FormShow selects the row by it. Reordering or inserting rows would change the meaning of a
// stored choice.
const QStringList kLanguageItems{"Automatic~Автоматически~~Автоматично", "English~Английский~~Англійська",
                                 "Russian~Русский", "Spanish~Испанский~Espanol", "Ukrainian~Українська"};

// The hidden boxes that carry a point to and from the clipboard are no text fields a person
// meets: screen readers get them as plain, unnamed-role objects.
QAccessibleInterface* HiddenHelperAccessible(const QString& className, QObject* object) {
  // Qt asks each installed factory in turn, so a null return leaves the object to the others. The
  // test for QLineEdit also backs the static cast below, since a line edit is a widget.
  if (className != QLatin1String("QLineEdit") || !object || !object->property(kHiddenHelper).toBool()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::NoRole);
}

}  // namespace

// The order matters. The settings path must be known before FormCreate reads from it, and the
// translator must exist before BuildWindow, which hands the tabs a reference to it.
TfPelorin::TfPelorin(const TWindowEnvironment& environment, QWidget* parent)
    : QMainWindow(parent), fileDialogs_(environment.fileDialogs), openUrl_(environment.openUrl) {
  setObjectName("fPelorin");
  ININame = environment.settingsFile.empty() ? JoinPath(UserDataFolder(), "pelorin.ini") : environment.settingsFile;
  gpTrans = std::make_unique<TPointTranslator>();
  // A function-local static is initialised once per process, so a second window does not install
  // the factory again. The comma expression only supplies a value to initialise it with.
  static const bool helperFactoryInstalled = (QAccessible::installFactory(HiddenHelperAccessible), true);
  (void)helperFactoryInstalled;
  // Controls first: FormCreate loads settings into, translates and fills widgets that BuildWindow
  // has created.
  BuildWindow();
  CreateWindowKeys();
  FormCreate();
}

// Defined here because the header only forward-declares TStringParams, and the unique_ptr needs
// the complete type to delete it.
TfPelorin::~TfPelorin() = default;

void TfPelorin::BuildWindow() {
  setWindowTitle("Coordinates transformation~Преобразование координат точек~~Перетворення координат точок");
  setAcceptDrops(true);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  pageCtrl_ = Named(new QTabWidget(central), "PageCtrl");
  src_ = new TConversionSideTab(sideSource, *gpTrans);
  pageCtrl_->addTab(src_, "Source data~Исходные данные~~Вихідні дані");
  dst_ = new TConversionSideTab(sideDest, *gpTrans);
  pageCtrl_->addTab(dst_, "Result data~Результат~~Результат");
  helmertTab_ = new THelmertTab(*gpTrans, *fileDialogs_);
  pageCtrl_->addTab(helmertTab_, "Helmert~Хельмерт~~Гельмерт");
  codingTab_ = new TCodingTab;
  pageCtrl_->addTab(codingTab_, "Coding~Кодирование~~Кодування");
  regionTab_ = new TRegionTab(ININame);
  pageCtrl_->addTab(regionTab_, "Add LCS~Добавить МСК~~Додати МСК");
  pageCtrl_->tabBar()->installEventFilter(this);
  layout->addWidget(pageCtrl_, 1);
  layout->addWidget(BuildBottomPanel());
  setCentralWidget(central);
  // A fixed window of its natural size, never below a 600 x 500 client area unless the screen is
  // smaller.
  central->setMinimumSize(kLeastClientSize);
  QMainWindow::layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConnectConversionSide(src_);
  ConnectConversionSide(dst_);
  connect(src_, &TConversionSideTab::ZoneFromPointChosen, dst_, &TConversionSideTab::TakeZoneFromPoint);
  connect(src_, &TConversionSideTab::ModeChosen, this, &TfPelorin::SourceModeChosen);
  connect(src_, &TConversionSideTab::BrowseRequested, this, &TfPelorin::BrowseSourceFile);
  connect(dst_, &TConversionSideTab::BrowseRequested, this, &TfPelorin::ChooseResultFile);
  connect(helmertTab_, &THelmertTab::CatalogueEditRequested, this, &TfPelorin::EditCatalogue);
  connect(helmertTab_, &THelmertTab::RegistryRequested, this, &TfPelorin::FromRegistryClick);
  connect(regionTab_, &TRegionTab::CatalogueRowAdded, this, &TfPelorin::FillDatumLists);
  connect(regionTab_, &TRegionTab::RegionDatumChosen, this, [this] { pageCtrl_->setCurrentIndex(tabSource); });
  connect(pageCtrl_, &QTabWidget::currentChanged, this, &TfPelorin::PageCtrlChange);
  connect(cbxLang_, &QComboBox::activated, this, &TfPelorin::cbxLangChange);
  connect(spbExec_, &QPushButton::clicked, this, &TfPelorin::spbExecClick);
  connect(bibExit_, &QPushButton::clicked, this, &QWidget::close);
}

void TfPelorin::CreateWindowKeys() {
  // Keys that act wherever the focus is, whichever tab is open.
  const std::pair<QKeySequence, void (TfPelorin::*)()> keys[] = {
      {QKeySequence(Qt::Key_F1), &TfPelorin::ShowHelp},                    // the program's help
      {QKeySequence(Qt::CTRL | Qt::Key_D), &TfPelorin::ShowDecodedDatum},  // the coded datum decoded
  };
  for (const auto& [sequence, action] : keys) {
    auto* shortcut = new QShortcut(sequence, this);
    connect(shortcut, &QShortcut::activated, this, action);
  }
  // Ctrl+PgDn and Ctrl+PgUp open the next and the previous tab, also from a grid or a list that
  // would take the keys for itself.
  for (const auto& [sequence, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                       std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
    auto* shortcut = new QShortcut(sequence, this);
    connect(shortcut, &QShortcut::activated, this, [this, step] {
      const int count = pageCtrl_->count();
      pageCtrl_->setCurrentIndex((pageCtrl_->currentIndex() + step + count) % count);
    });
  }
}

QWidget* TfPelorin::BuildBottomPanel() {
  auto* panel = Named(new QWidget, "panBottom");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  auto* langColumn = new QVBoxLayout;
  cbxLang_ = NewList("cbxLang", kLanguageItems, panel);
  labLang_ = NewLabel("Interface language~Язык интерфейса~~Мова інтерфейсу", cbxLang_, panel);
  langColumn->addWidget(labLang_);
  langColumn->addWidget(cbxLang_);
  row->addLayout(langColumn);
  row->addStretch(1);
  spbExec_ = Named(new QPushButton("E&xecute~&Выполнить~~Ви&конати", panel), "spbExec");
  spbExec_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  spbExec_->setDefault(true);
  bibExit_ = Named(new QPushButton("&Exit~Вы&ход~~&Вихід", panel), "bibExit");
  bibExit_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  row->addWidget(spbExec_, 0, Qt::AlignBottom);
  row->addWidget(bibExit_, 0, Qt::AlignBottom);
  return panel;
}

void TfPelorin::FormCreate() {
  downloadSettings_ = LoadDownloadSettings(ININame);
  LoadWindowSettings();
  ApplyLanguageChoice();
  TranslateForm(this);
  TranslateComboItems(cbxLang_);
  src_->TranslateLists();
  dst_->TranslateLists();
  helmertTab_->TranslateLists();
  Datums.reset();
  SetAccessibleNames();
  codingTab_->TranslateHeader();
  FormShow();
  // Sized and placed once the texts of the chosen language are in.
  FitIntoScreen(AvailableAreaAt(geometry().topLeft()));
}

// The layout's pending size changes applied now, so the size read next is the one shown.
void TfPelorin::SettleLayout() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QMainWindow::layout()->activate();
}

void TfPelorin::FitIntoScreen(const QRect& available) {
  const QMargins frame = FrameAllowance(this);
  const QSize room = ClientSizeWithin(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), available, frame);
  if (tabsArea_) tabsArea_->SetRoom(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  centralWidget()->setMinimumSize(kLeastClientSize);
  SettleLayout();
  const QSize natural = sizeHint();
  if (natural.width() > room.width() || natural.height() > room.height()) {
    if (!tabsArea_) {
      // The tabs move into a scroll area at the size the layout asks for them (measured here:
      // out of the layout, some pages ask for more room the more they are given); the bottom
      // panel stays in view below it.
      const QSize tabs = pageCtrl_->sizeHint().expandedTo(pageCtrl_->minimumSizeHint());
      tabsArea_ = Named(new TRoomScrollArea(centralWidget()), "scrTabs");
      tabsArea_->setFocusPolicy(Qt::NoFocus);  // the focused control scrolls into view by itself
      delete centralWidget()->layout()->replaceWidget(pageCtrl_, tabsArea_);
      pageCtrl_->setFixedSize(tabs);
      tabsArea_->setWidget(pageCtrl_);
      pageCtrl_->show();  // taken from its parent, the widget was hidden
      tabsArea_->show();
    }
    tabsArea_->SetRoom(room - (natural - tabsArea_->widget()->size()));
    centralWidget()->setMinimumSize(kLeastClientSize.boundedTo(room));
    SettleLayout();
    // What the rest of the window takes may change with the scroll bars: the tabs give way.
    for (int pass = 0; pass < 3 && (width() > room.width() || height() > room.height()); ++pass) {
      tabsArea_->SetRoom(tabsArea_->Room() -
                         QSize(std::max(0, width() - room.width()), std::max(0, height() - room.height())));
      SettleLayout();
    }
  }
  // Before the window manager has drawn the frame its height is a guess: a restored position is
  // kept as it was shown unless it lies off the screen, and the title bar is brought into view
  // once the frame is known (showEvent).
  QMargins placing = frame;
  if (!isVisible()) placing.setTop(0);
  setGeometry(QRect(ClientPositionWithin(geometry().topLeft(), size(), available, placing), size()));
}

void TfPelorin::SetAccessibleNames() {
  // A group reads its own caption (left alone, an inner group would take the caption of the group
  // around it).
  for (QGroupBox* group : findChildren<QGroupBox*>())
    if (group->accessibleName().isEmpty()) group->setAccessibleName(group->title().remove('&'));
  // Inputs with a label take the label's text; boxes without one take their hint.
  for (QLabel* label : findChildren<QLabel*>()) {
    // A name already present is kept, so the first label found for an input wins. Removing '&'
    // drops the shortcut mark, as in "E&xecute" becoming "Execute".
    QWidget* buddy = label->buddy();
    if (buddy && buddy->accessibleName().isEmpty()) buddy->setAccessibleName(label->text().remove('&').trimmed());
  }
  // Unlike the label pass, a hint replaces an existing name; a widget without a hint keeps what it
  // has.
  auto nameFromHint = [](QWidget* w) {
    if (!w->toolTip().isEmpty()) w->setAccessibleName(w->toolTip());
  };
  for (QToolButton* b : findChildren<QToolButton*>()) nameFromHint(b);
  // The source tab's caption serves all three tabs. They run after the general passes, so the
  // names they set, which tell the sides apart, are the ones that remain.
  const QString centralMeridian = src_->CentralMeridianCaption();
  src_->SetAccessibleNames(centralMeridian);
  dst_->SetAccessibleNames(centralMeridian);
  helmertTab_->SetAccessibleNames(centralMeridian);
}

void TfPelorin::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shownOnce_)  // the frame is known once the window manager has framed the window
    QTimer::singleShot(100, this, [this] {
      if (frameGeometry() != geometry()) FitIntoScreen(AvailableAreaAt(geometry().topLeft()));
    });
  shownOnce_ = true;
}

void TfPelorin::closeEvent(QCloseEvent* event) {
  if (runActive_) {
    // The run stops at its next progress report, leaving the old result and no temporary file;
    // the window closes once it has.
    closeAfterRun_ = true;
    event->ignore();
    return;
  }
  Datums.reset();
  if (!settingsSaved_) {
    SaveWindowSettings();
    settingsSaved_ = true;
  }
  event->accept();
}

QIcon ProgramIcon() {
  const QIcon icon(QString::fromStdString(JoinPath(ProgramFolder(), "pelorin.png")));
  // An icon made from a missing file is not null in Qt, so the list of sizes is tested to tell
  // whether the PNG was readable.
  return icon.availableSizes().isEmpty() ? QIcon::fromTheme("pelorin") : icon;
}

}  // namespace pelorin
