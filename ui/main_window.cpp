// The main window's construction: layout of the five tabs and the bottom panel, creation, show and
// close.
#include "ui/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QToolButton>
#include <QVBoxLayout>

#include "support/delimited_table.h"
#include "support/paths.h"
#include "net/missing_file.h"
#include "ui/coding_tab.h"
#include "ui/region_tab.h"
#include "ui/form_translation.h"
#include "ui/radio_group.h"
#include "ui/seams.h"
#include "ui/texts.h"
#include "ui/ui_text.h"

namespace pelorin {
namespace {

const QStringList kTypeItems{"Geographic~Геодезические~~Геодезичні", "Grid~Прямоугольные~~Прямокутні",
                             "ECEF~Геоцентрические~~Геоцентричні"};
const QStringList kOrderItems{"North-East~Север-Восток~~Північ-Схід", "East-North~Восток-Север~~Схід-Північ"};
const QStringList kHeightItems{"Ellipsoidal~Эллипсоидальные~~Еліпсоїдальні",
                               "Orthometric~Ортометрические~~Ортометричні"};
const QStringList kAngleItems{"Degrees Minutes Seconds~Градусы Минуты Секунды~~Градуси Хвилини Секунди",
                              "Decimal degrees~Десятичные градусы~~Десяткові градуси", "Radians~Радианы~~Радіани",
                              "Gon~Гоны~~Гони"};
const QStringList kUnitItems{"Metres~Метры~~Метри", "Feet~Футы~~Фути", "US Survey feet"};
const QStringList kEllUnitItems{"Metres~Метры~~Метри", "Feet~Футы~~Фути", "US Survey feet"};
const QStringList kLanguageItems{"Automatic~Автоматически~~Автоматично", "English~Английский~~Англійська",
                                 "Russian~Русский", "Spanish~Испанский~Espanol", "Ukrainian~Українська"};

const char* const kBrowseHint = "Browse~Обзор~~Огляд";
const char* const kViewHint = "View and edit the file~Просмотр и правка файла~~Перегляд і редагування файлу";
const char* const kCatalogueHint =
    "Edit the datum catalogue~Правка каталога датумов~~Редагування каталогу датумів";
const char* const kRegistryHint =
    "Add a datum from the EPSG registry~Добавить датум из реестра EPSG~~Додати датум з реєстру EPSG";

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QComboBox* NewList(const char* name, const QStringList& items, QWidget* parent) {
  auto* list = Named(new QComboBox(parent), name);
  // Measured again when the items are translated.
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  list->addItems(items);
  return list;
}

QToolButton* NewToolButton(const char* name, QStyle::StandardPixmap icon, const char* hint, QWidget* parent) {
  auto* button = Named(new QToolButton(parent), name);
  if (icon == QStyle::SP_CustomBase) button->setText("...");
  else button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(hint);
  return button;
}

// A box as wide as `sample` in its font; the window's natural width then comes from the captions,
// not from the default width of every edit box.
QLineEdit* SizedBox(QLineEdit* box, const char* sample, bool growing) {
  const int width = box->fontMetrics().horizontalAdvance(sample) + 16;
  box->setMinimumWidth(width);
  if (growing) box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  else box->setFixedWidth(width);
  return box;
}

QLabel* NewLabel(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  if (buddy) label->setBuddy(buddy);
  return label;
}

// The hidden boxes that carry a point to and from the clipboard are no text fields a person
// meets: screen readers get them as plain, unnamed-role objects.
constexpr const char* kHiddenHelper = "pelorinHiddenHelper";

QAccessibleInterface* HiddenHelperAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String("QLineEdit") || !object || !object->property(kHiddenHelper).toBool()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::NoRole);
}

// Name of a control of the side: the prefix, "S" or "D", then the rest ("cbx" + "S" + "Datum").
QByteArray SideName(const char* prefix, bool source, const char* rest) {
  return QByteArray(prefix) + (source ? "S" : "D") + rest;
}

}  // namespace

TfPelorin::TfPelorin(const TWindowEnvironment& environment, QWidget* parent)
    : QMainWindow(parent), fileDialogs_(environment.fileDialogs), openUrl_(environment.openUrl) {
  setObjectName("fPelorin");
  ININame = environment.settingsFile.empty() ? JoinPath(UserDataFolder(), "pelorin.ini") : environment.settingsFile;
  src.source = true;
  src.access = &SideAccess(sideSource);
  dst.source = false;
  dst.access = &SideAccess(sideDest);
  hsrc.source = true;
  hsrc.access = &SideAccess(sideHelmSource);
  hdst.source = false;
  hdst.access = &SideAccess(sideHelmDest);
  static const bool helperFactoryInstalled = (QAccessible::installFactory(HiddenHelperAccessible), true);
  (void)helperFactoryInstalled;
  BuildWindow();
  CreateWindowKeys();
  FormCreate();
}

TfPelorin::~TfPelorin() = default;

void TfPelorin::BuildWindow() {
  setWindowTitle("Coordinates transformation~Преобразование координат точек~~Перетворення координат точок");
  setAcceptDrops(true);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  PageCtrl = Named(new QTabWidget(central), "PageCtrl");
  PageCtrl->addTab(BuildConversionTab(src), "Source data~Исходные данные~~Вихідні дані");
  PageCtrl->addTab(BuildConversionTab(dst), "Result data~Результат~~Результат");
  PageCtrl->addTab(BuildHelmertTab(), "Helmert~Хельмерт~~Гельмерт");
  codingTab_ = new TCodingTab;
  PageCtrl->addTab(codingTab_, "Coding~Кодирование~~Кодування");
  regionTab_ = new TRegionTab;
  PageCtrl->addTab(regionTab_, "Add LCS~Добавить МСК~~Додати МСК");
  PageCtrl->tabBar()->installEventFilter(this);
  layout->addWidget(PageCtrl, 1);
  layout->addWidget(BuildBottomPanel());
  setCentralWidget(central);
  // A fixed window of its natural size, never below a 600 x 500 client area.
  central->setMinimumSize(600, 500);
  QMainWindow::layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConnectConversionSide(src);
  ConnectConversionSide(dst);
  ConnectEstimationSide(hsrc);
  ConnectEstimationSide(hdst);
  connect(regionTab_, &TRegionTab::RegionChosen, this, &TfPelorin::ChooseRegion);
  connect(PageCtrl, &QTabWidget::currentChanged, this, &TfPelorin::PageCtrlChange);
  connect(chbHelmert, &QCheckBox::toggled, this, &TfPelorin::chbHelmertClick);
  connect(chbAffine, &QCheckBox::toggled, this, &TfPelorin::chbAffineClick);
  connect(spbShowHCoeffs, &QToolButton::clicked, this, &TfPelorin::spbShowHCoeffsClick);
  connect(spbShowACoeffs, &QToolButton::clicked, this, &TfPelorin::spbShowACoeffsClick);
  connect(cbxLang, &QComboBox::activated, this, &TfPelorin::cbxLangChange);
  connect(spbExec, &QPushButton::clicked, this, &TfPelorin::spbExecClick);
  connect(bibExit, &QPushButton::clicked, this, &TfPelorin::bibExitClick);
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
}

QWidget* TfPelorin::BuildConversionTab(TConversionSide& side) {
  const bool s = side.source;
  auto* page = new QWidget;
  auto* pageLayout = new QVBoxLayout(page);

  auto* datumGroup = new QGroupBox("Datum~Датум~~Датум", page);
  auto* datumGrid = new QGridLayout(datumGroup);
  side.cbxDatum = Named(new QComboBox(datumGroup), SideName("cbx", s, "Datum"));
  side.cbxDatum->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  side.cbxDatum->setMinimumContentsLength(24);
  side.spbShowDatum = NewToolButton(SideName("spbShow", s, "Datum"), QStyle::SP_FileDialogDetailedView,
                                    kCatalogueHint, datumGroup);
  datumGrid->addWidget(side.cbxDatum, 0, 0, 1, 4);
  datumGrid->addWidget(side.spbShowDatum, 0, 4);
  auto* fromRegistry = NewToolButton(SideName("spb", s, "FromRegistry"), QStyle::SP_CustomBase, kRegistryHint, datumGroup);
  fromRegistry->setText("EPSG");
  datumGrid->addWidget(fromRegistry, 0, 5);
  connect(fromRegistry, &QToolButton::clicked, this, [this, &side] { FromRegistryClick(side.access); });
  side.ediZone = SizedBox(Named(new QLineEdit(datumGroup), SideName("edi", s, "Zone")), "0000", false);
  side.labZone = NewLabel("Zone~Зона~~Зона", side.ediZone, datumGroup);
  side.labCMCaption = NewLabel("Central meridian = ~Осевой меридиан = ~~Осьовий меридіан = ", nullptr, datumGroup);
  side.labCM = Named(new QLabel(datumGroup), SideName("lab", s, "CM"));
  auto* zoneRow = new QHBoxLayout;
  zoneRow->addWidget(side.labZone);
  zoneRow->addWidget(side.ediZone);
  if (!s) {
    side.labZoneUsed = Named(new QLabel(datumGroup), "labDZoneUsed");
    zoneRow->addWidget(side.labZoneUsed);
  }
  zoneRow->addSpacing(12);
  zoneRow->addWidget(side.labCMCaption);
  zoneRow->addWidget(side.labCM);
  zoneRow->addStretch(1);
  datumGrid->addLayout(zoneRow, 1, 0, 1, 4);
  pageLayout->addWidget(datumGroup);

  auto* formatGroup = new QGroupBox("Formatting~Форматирование~~Форматування", page);
  auto* formatRow = new QHBoxLayout(formatGroup);
  side.rgpType = new TRadioGroup(SideName("rgp", s, "Type"), "Coordinate type~Тип координат~~Тип координат",
                                 kTypeItems, formatGroup);
  side.rgpOrder = new TRadioGroup(SideName("rgp", s, "Order"),
                                  "Coordinate order~Порядок координат~~Порядок координат", kOrderItems, formatGroup);
  side.rgpHeight = new TRadioGroup(SideName("rgp", s, "Height"), "Height type~Тип высот~~Тип висот", kHeightItems,
                                   formatGroup);
  auto* unitsGroup = new QGroupBox("Units~Единицы~~Одиниці", formatGroup);
  auto* unitsForm = new QFormLayout(unitsGroup);
  side.cbxAngle = NewList(SideName("cbx", s, "Angle"), kAngleItems, unitsGroup);
  side.cbxPlane = NewList(SideName("cbx", s, "Plane"), kUnitItems, unitsGroup);
  side.cbxVertical = NewList(SideName("cbx", s, "Vertical"), kUnitItems, unitsGroup);
  unitsForm->addRow(NewLabel("Angle~Угловые~~Кутові", side.cbxAngle, unitsGroup), side.cbxAngle);
  unitsForm->addRow(NewLabel("Horizontal~Плановые~~Планові", side.cbxPlane, unitsGroup), side.cbxPlane);
  unitsForm->addRow(NewLabel("Vertical~Высотные~~Висотні", side.cbxVertical, unitsGroup), side.cbxVertical);
  formatRow->addWidget(side.rgpType);
  formatRow->addWidget(side.rgpOrder);
  formatRow->addWidget(side.rgpHeight);
  formatRow->addWidget(unitsGroup, 1);
  pageLayout->addWidget(formatGroup);

  auto* coordGroup = new QGroupBox(s ? "Source coordinate~Исходные координаты~~Вихідні координати"
                                     : "Destination coordinate~Координаты результата~~Координати результату",
                                   page);
  auto* coordGrid = new QGridLayout(coordGroup);
  side.rdbFile = Named(new QRadioButton("File~Файл~~Файл", coordGroup), SideName("rdb", s, "File"));
  side.ediFile = SizedBox(Named(new QLineEdit(coordGroup), SideName("edi", s, "File")), "/home/user/points.txt", true);
  side.spbFile = NewToolButton(SideName("spb", s, "File"), QStyle::SP_CustomBase, kBrowseHint, coordGroup);
  side.spbShowFile = NewToolButton(SideName("spbShow", s, "File"), QStyle::SP_FileDialogContentsView, kViewHint,
                                   coordGroup);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(side.ediFile, 1);
  fileRow->addWidget(side.spbFile);
  fileRow->addWidget(side.spbShowFile);
  coordGrid->addWidget(side.rdbFile, 0, 0);
  coordGrid->addLayout(fileRow, 0, 1, 1, 3);
  side.rdbTyped = Named(new QRadioButton(s ? "Input~Ввод~~Введення" : "Output~Вывод~~Виведення", coordGroup),
                        s ? "rdbSInput" : "rdbDOutput");
  coordGrid->addWidget(side.rdbTyped, 1, 0);
  side.labLat = Named(new QLabel(texts::kLatitude, coordGroup), SideName("lab", s, "Lat"));
  side.labLong = Named(new QLabel(texts::kLongitude, coordGroup), SideName("lab", s, "Long"));
  side.labAlt = Named(new QLabel(texts::kAltitude, coordGroup), SideName("lab", s, "Alt"));
  coordGrid->addWidget(side.labLat, 1, 1);
  coordGrid->addWidget(side.labLong, 1, 2);
  coordGrid->addWidget(side.labAlt, 1, 3);
  auto makeValueRow = [&](QLineEdit*& d, QLineEdit*& m, QLineEdit*& sec, const char* what) {
    auto* row = new QHBoxLayout;
    d = Named(new QLineEdit(coordGroup), SideName("edi", s, (QByteArray(what) + "D").constData()));
    m = Named(new QLineEdit(coordGroup), SideName("edi", s, (QByteArray(what) + "M").constData()));
    sec = Named(new QLineEdit(coordGroup), SideName("edi", s, (QByteArray(what) + "S").constData()));
    SizedBox(d, "-180", false);
    SizedBox(m, "60", false);
    SizedBox(sec, "-5540944.4680", true);
    row->addWidget(d);
    row->addWidget(m);
    row->addWidget(sec, 1);
    return row;
  };
  // Created before the boxes: the keyboard reaches it first, as the eye does.
  side.butClip = Named(new QPushButton(s ? "From Clip~Из буфера~~З буфера" : "To Clip~В буфер~~До буфера", coordGroup),
                       s ? "butFromClip" : "butToClip");
  coordGrid->addWidget(side.butClip, 2, 0);
  coordGrid->addLayout(makeValueRow(side.ediLatD, side.ediLatM, side.ediLatS, "Lat"), 2, 1);
  coordGrid->addLayout(makeValueRow(side.ediLongD, side.ediLongM, side.ediLongS, "Long"), 2, 2);
  side.ediAlt = Named(new QLineEdit(coordGroup), SideName("edi", s, "Alt"));
  SizedBox(side.ediAlt, "-1000.000", true);
  coordGrid->addWidget(side.ediAlt, 2, 3);
  side.labLat->setBuddy(side.ediLatD);
  side.labLong->setBuddy(side.ediLongD);
  side.labAlt->setBuddy(side.ediAlt);
  side.ediData = Named(new QLineEdit(coordGroup), SideName("edi", s, "Data"));
  side.ediData->setVisible(false);
  side.ediData->setFocusPolicy(Qt::NoFocus);  // a helper of the clipboard buttons, never typed into
  side.ediData->setProperty(kHiddenHelper, true);
  coordGrid->setColumnStretch(1, 3);
  coordGrid->setColumnStretch(2, 3);
  coordGrid->setColumnStretch(3, 2);
  pageLayout->addWidget(coordGroup);
  pageLayout->addStretch(1);
  if (!s) {
    // The destination mode follows the source mode; the user cannot set it.
    side.rdbFile->setEnabled(false);
    side.rdbTyped->setEnabled(false);
    for (QLineEdit* box : side.CoordinateBoxes()) box->setReadOnly(true);
  }
  return page;
}

QWidget* TfPelorin::BuildEstimationGroup(TEstimationSide& side) {
  const bool s = side.source;
  auto* group = new QGroupBox(s ? "Source (local) datum~Исходный (местный) датум~~Вихідний (місцевий) датум"
                                : "Destination (global) datum~Целевой (глобальный) датум~~Цільовий (глобальний) датум");
  auto* grid = new QGridLayout(group);
  side.cbxEll = Named(new QComboBox(group), SideName("cbx", s, "Ell"));
  side.cbxEll->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  side.cbxEll->setMinimumContentsLength(16);
  side.spbShowEll = NewToolButton(SideName("spbShow", s, "Ell"), QStyle::SP_FileDialogDetailedView, kCatalogueHint,
                                  group);
  grid->addWidget(side.cbxEll, 0, 0, 1, 3);
  grid->addWidget(side.spbShowEll, 0, 3);
  auto* ellFromRegistry = NewToolButton(SideName("spb", s, "EllFromRegistry"), QStyle::SP_CustomBase, kRegistryHint, group);
  ellFromRegistry->setText("EPSG");
  grid->addWidget(ellFromRegistry, 0, 4);
  connect(ellFromRegistry, &QToolButton::clicked, this, [this, &side] { FromRegistryClick(side.access); });
  side.ediEllZone = SizedBox(Named(new QLineEdit(group), SideName("edi", s, "EllZone")), "0000", false);
  side.labEllCM = Named(new QLabel(group), SideName("lab", s, "EllCM"));
  auto* zoneRow = new QHBoxLayout;
  zoneRow->addWidget(side.ediEllZone);
  zoneRow->addWidget(new QLabel("Central meridian = ~Осевой меридиан = ~~Осьовий меридіан = ", group));
  zoneRow->addWidget(side.labEllCM, 1);
  grid->addWidget(NewLabel("Zone~Зона~~Зона", side.ediEllZone, group), 1, 0);
  grid->addLayout(zoneRow, 1, 1, 1, 3);
  side.ediEllFile = SizedBox(Named(new QLineEdit(group), SideName("edi", s, "EllFile")), "points.txt", true);
  side.spbEllFile = NewToolButton(SideName("spb", s, "EllFile"), QStyle::SP_CustomBase, kBrowseHint, group);
  side.spbShowEllFile = NewToolButton(SideName("spbShow", s, "EllFile"), QStyle::SP_FileDialogContentsView,
                                      s ? "View the file or type common points~Просмотр файла или ввод общих точек~~"
                                          "Перегляд файлу або введення спільних точок"
                                        : kViewHint,
                                      group);
  grid->addWidget(NewLabel("File~Файл~~Файл", side.ediEllFile, group), 2, 0);
  grid->addWidget(side.ediEllFile, 2, 1);
  grid->addWidget(side.spbEllFile, 2, 2);
  grid->addWidget(side.spbShowEllFile, 2, 3);
  side.cbxEllType = NewList(SideName("cbx", s, "EllType"), kTypeItems, group);
  side.cbxEllOrder = NewList(SideName("cbx", s, "EllOrder"), kOrderItems, group);
  side.cbxEllAngle = NewList(SideName("cbx", s, "EllAngle"), kAngleItems.mid(0, 2), group);
  side.cbxEllPlane = NewList(SideName("cbx", s, "EllPlane"), kEllUnitItems, group);
  side.cbxEllVertical = NewList(SideName("cbx", s, "EllVertical"), kEllUnitItems, group);
  const std::pair<const char*, QComboBox*> rows[] = {
      {"Coordinate type~Тип координат~~Тип координат", side.cbxEllType},
      {"Coordinate order~Порядок координат~~Порядок координат", side.cbxEllOrder},
      {"Angle~Угловые~~Кутові", side.cbxEllAngle},
      {"Horizontal~Плановые~~Планові", side.cbxEllPlane},
      {"Vertical~Высотные~~Висотні", side.cbxEllVertical}};
  int row = 3;
  for (const auto& [caption, list] : rows) {
    grid->addWidget(NewLabel(caption, list, group), row, 0);
    grid->addWidget(list, row++, 1, 1, 3);
  }
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row, 1);
  return group;
}

QWidget* TfPelorin::BuildHelmertTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* sides = new QHBoxLayout;
  sides->addWidget(BuildEstimationGroup(hsrc), 1);
  sides->addWidget(BuildEstimationGroup(hdst), 1);
  layout->addLayout(sides, 1);
  auto* define = new QGroupBox("Define~Определить~~Визначити", page);
  auto* defineRow = new QHBoxLayout(define);
  chbHelmert = Named(new QCheckBox("Helmert coefficients~Коэффициенты Хельмерта~~Коефіцієнти Гельмерта", define),
                     "chbHelmert");
  spbShowHCoeffs = NewToolButton("spbShowHCoeffs", QStyle::SP_FileDialogInfoView,
                                 "Show the Helmert coefficients~Показать коэффициенты Хельмерта~~Показати коефіцієнти Гельмерта",
                                 define);
  chbAffine = Named(new QCheckBox("Affine transformation~Аффинное преобразование~~Афінне перетворення", define),
                    "chbAffine");
  spbShowACoeffs = NewToolButton("spbShowACoeffs", QStyle::SP_FileDialogInfoView,
                                 "Show the affine coefficients~Показать аффинные коэффициенты~~Показати афінні коефіцієнти",
                                 define);
  defineRow->addWidget(chbHelmert);
  defineRow->addWidget(spbShowHCoeffs);
  defineRow->addSpacing(24);
  defineRow->addWidget(chbAffine);
  defineRow->addWidget(spbShowACoeffs);
  defineRow->addStretch(1);
  layout->addWidget(define);
  return page;
}

QWidget* TfPelorin::BuildBottomPanel() {
  auto* panel = Named(new QWidget, "panBottom");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  auto* langColumn = new QVBoxLayout;
  cbxLang = NewList("cbxLang", kLanguageItems, panel);
  labLang = NewLabel("Interface language~Язык интерфейса~~Мова інтерфейсу", cbxLang, panel);
  langColumn->addWidget(labLang);
  langColumn->addWidget(cbxLang);
  row->addLayout(langColumn);
  row->addStretch(1);
  spbExec = Named(new QPushButton("E&xecute~&Выполнить~~Ви&конати", panel), "spbExec");
  spbExec->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  spbExec->setDefault(true);
  bibExit = Named(new QPushButton("&Exit~Выход", panel), "bibExit");
  bibExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  row->addWidget(spbExec, 0, Qt::AlignBottom);
  row->addWidget(bibExit, 0, Qt::AlignBottom);
  return panel;
}

void TfPelorin::FormCreate() {
  gpTrans = std::make_unique<TPointTranslator>();
  BufferPoints.clear();
  PointsFromBuffer = false;
  downloadSettings_ = LoadDownloadSettings(ININame);
  LoadWindowSettings();
  ApplyLanguageChoice();
  TranslateForm(this);
  TranslateComboItems(cbxLang);
  for (TConversionSide* side : {&src, &dst})
    for (QComboBox* list : {side->cbxAngle, side->cbxPlane, side->cbxVertical}) TranslateComboItems(list);
  for (TEstimationSide* side : {&hsrc, &hdst})
    for (QComboBox* list : {side->cbxEllType, side->cbxEllOrder, side->cbxEllAngle, side->cbxEllPlane,
                            side->cbxEllVertical})
      TranslateComboItems(list);
  Datums.reset();
  DatumsName = JoinPath(UserDataFolder(), "Datums.ini");
  SetAccessibleNames();
  codingTab_->SetCatalogue(DatumsName);
  codingTab_->TranslateHeader();
  FormShow();
}

void TfPelorin::SetAccessibleNames() {
  // A group reads its own caption (left alone, an inner group would take the caption of the group
  // around it).
  for (QGroupBox* group : findChildren<QGroupBox*>())
    if (group->accessibleName().isEmpty()) group->setAccessibleName(group->title().remove('&'));
  // Inputs with a label take the label's text; boxes without one take their hint.
  for (QLabel* label : findChildren<QLabel*>()) {
    QWidget* buddy = label->buddy();
    if (buddy && buddy->accessibleName().isEmpty()) buddy->setAccessibleName(label->text().remove('&').trimmed());
  }
  auto nameFromHint = [](QWidget* w) {
    if (!w->toolTip().isEmpty()) w->setAccessibleName(w->toolTip());
  };
  for (QToolButton* b : findChildren<QToolButton*>()) nameFromHint(b);
  const QString centralMeridian = src.labCMCaption->text().remove('=').trimmed();
  for (TConversionSide* side : {&src, &dst}) {
    side->cbxDatum->setAccessibleName(side->cbxDatum->parentWidget()->accessibleName());
    side->ediFile->setAccessibleName(Tr(side->source ? texts::kOpenTitle : texts::kSaveTitle));
    side->labCM->setAccessibleName(centralMeridian);
    side->ediData->setAccessibleName(side->butClip->text().remove('&'));
  }
  dst.labZoneUsed->setAccessibleName(
      Tr("Zone of the converted point~Зона пересчитанной точки~~Зона перерахованої точки"));
  // The two sides of the Helmert tab hold the same controls: each name says its side.
  for (TEstimationSide* side : {&hsrc, &hdst}) {
    QWidget* group = side->cbxEll->parentWidget();
    const QString title = group->accessibleName();
    side->cbxEll->setAccessibleName(title);
    side->labEllCM->setAccessibleName(title + ": " + centralMeridian);
    for (QWidget* control : group->findChildren<QWidget*>())
      if (control != side->cbxEll && (control->focusPolicy() & Qt::TabFocus) && !control->accessibleName().isEmpty())
        control->setAccessibleName(title + ": " + control->accessibleName());
  }
}

void TfPelorin::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  shownOnce_ = true;
}

void TfPelorin::closeEvent(QCloseEvent* event) {
  if (runActive_) {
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
  return icon.availableSizes().isEmpty() ? QIcon::fromTheme("pelorin") : icon;
}

}  // namespace pelorin
