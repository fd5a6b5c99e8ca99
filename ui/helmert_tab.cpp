// The Helmert tab's layout and handlers: each handler reads its control and passes the value to
// the translator's estimation side.
#include "ui/helmert_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "geodesy/datum.h"
#include "services/point_entry.h"
#include "ui/form_translation.h"
#include "ui/side_picker.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"
#include "ui/window_parts.h"

namespace pelorin {

using namespace window_parts;

THelmertTab::THelmertTab(TPointTranslator& translator, IFileDialogs& dialogs, QWidget* parent)
    : QWidget(parent), translator_(translator), dialogs_(dialogs) {
  setObjectName("tabHelmert");
  hsrc_.side = sideHelmSource;
  hdst_.side = sideHelmDest;
  for (TEstimationSide* side : {&hsrc_, &hdst_}) {
    side->picker = new TSidePicker(TSidePicker::TLook::Estimation, side->side, translator, this);
    // A Helmert estimation needs geocentric points: a row without an ellipsoid has none (the affine
    // estimation reads plane metres and may use it).
    side->picker->planeOnlyFault = [this] {
      return chbHelmert_->isChecked() ? translator_.PlaneOnlyUseFault(sideHelmSource, sideHelmDest, false)
                                      : std::string();
    };
  }
  auto* layout = new QVBoxLayout(this);
  auto* sides = new QHBoxLayout;
  sides->addWidget(BuildEstimationGroup(hsrc_), 1);
  sides->addWidget(BuildEstimationGroup(hdst_), 1);
  layout->addLayout(sides, 1);
  auto* define = new QGroupBox("Define~Определить~~Визначити", this);
  auto* defineRow = new QHBoxLayout(define);
  chbHelmert_ =
      Named(new QCheckBox("Helmert coefficients~Коэффициенты Хельмерта~~Коефіцієнти Гельмерта", define), "chbHelmert");
  spbShowHCoeffs_ = NewToolButton(
      "spbShowHCoeffs", QStyle::SP_FileDialogInfoView,
      "Show the Helmert coefficients~Показать коэффициенты Хельмерта~~Показати коефіцієнти Гельмерта", define);
  chbAffine_ =
      Named(new QCheckBox("Affine transformation~Аффинное преобразование~~Афінне перетворення", define), "chbAffine");
  spbShowACoeffs_ =
      NewToolButton("spbShowACoeffs", QStyle::SP_FileDialogInfoView,
                    "Show the affine coefficients~Показать аффинные коэффициенты~~Показати афінні коефіцієнти", define);
  defineRow->addWidget(chbHelmert_);
  defineRow->addWidget(spbShowHCoeffs_);
  defineRow->addSpacing(24);
  defineRow->addWidget(chbAffine_);
  defineRow->addWidget(spbShowACoeffs_);
  defineRow->addStretch(1);
  layout->addWidget(define);

  ConnectEstimationSide(hsrc_);
  ConnectEstimationSide(hdst_);
  UpdateShowButtons();  // nothing estimated yet
  // The two kinds exclude each other.
  connect(chbHelmert_, &QCheckBox::toggled, this, [this] {
    if (chbHelmert_->isChecked()) chbAffine_->setChecked(false);
  });
  connect(chbAffine_, &QCheckBox::toggled, this, [this] {
    if (chbAffine_->isChecked()) chbHelmert_->setChecked(false);
  });
  connect(spbShowHCoeffs_, &QToolButton::clicked, this, [this] {
    if (helmertEnabled_) ShowHelmertResults();
  });
  connect(spbShowACoeffs_, &QToolButton::clicked, this, [this] {
    if (affineEnabled_) ShowAffineResults();
  });
}

QWidget* THelmertTab::BuildEstimationGroup(TEstimationSide& side) {
  const bool s = side.IsSource();
  auto* group = new QGroupBox(s ? "Source (local) datum~Исходный (местный) датум~~Вихідний (місцевий) датум"
                                : "Destination (global) datum~Целевой (глобальный) датум~~Цільовий (глобальний) датум");
  auto* grid = new QGridLayout(group);
  side.picker->BuildDatumRows(group, grid);
  side.ediEllFile = SizedBox(Named(new QLineEdit(group), SideName("edi", s, "EllFile")), "points.txt", true);
  // Both file boxes are on the tab at once: each browse button has a mnemonic of its own.
  side.spbEllFile = NewBrowseButton(SideName("spb", s, "EllFile"), s ? kBrowseText : kSecondBrowseText, group);
  side.spbShowEllFile = NewToolButton(SideName("spbShow", s, "EllFile"), QStyle::SP_FileDialogContentsView,
                                      s ? "View the file or type common points~Просмотр файла или ввод общих точек~~"
                                          "Перегляд файлу або введення спільних точок"
                                        : kViewHint,
                                      group);
  grid->addWidget(NewLabel("File~Файл~~Файл", side.ediEllFile, group), 2, 0);
  grid->addWidget(side.ediEllFile, 2, 1);
  grid->addWidget(side.spbEllFile, 2, 2);
  grid->addWidget(side.spbShowEllFile, 2, 3);
  const int row = side.picker->BuildListRows(group, grid, 3);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row, 1);
  return group;
}

void THelmertTab::ConnectEstimationSide(TEstimationSide& side) {
  connect(side.picker, &TSidePicker::CatalogueEditRequested, this, &THelmertTab::CatalogueEditRequested);
  connect(side.picker, &TSidePicker::RegistryRequested, this, &THelmertTab::RegistryRequested);
  if (side.IsSource()) {
    connect(side.spbEllFile, &QToolButton::clicked, this, [this] {
      BrowseOpen(dialogs_, window(), hsrc_.ediEllFile);
      pointsFromBuffer_ = false;
    });
    connect(side.ediEllFile, &QLineEdit::textChanged, this, [this] { pointsFromBuffer_ = false; });
    connect(side.spbShowEllFile, &QToolButton::clicked, this, &THelmertTab::ViewSourceFile);
  } else {
    connect(side.spbEllFile, &QToolButton::clicked, this, [this] { BrowseOpen(dialogs_, window(), hdst_.ediEllFile); });
    connect(side.spbShowEllFile, &QToolButton::clicked, this,
            [this] { EditFileInTextWindow(window(), hdst_.ediEllFile->text(), memoFile); });
  }
}

// --- Start-up, catalogue, settings --------------------------------------------------------------

void THelmertTab::TranslateLists() {
  for (TEstimationSide* side : {&hsrc_, &hdst_}) side->picker->TranslateLists();
}

void THelmertTab::SetAccessibleNames(const QString& centralMeridian) {
  // The two sides hold the same controls: each name says its side.
  for (TEstimationSide* side : {&hsrc_, &hdst_}) {
    QComboBox* datum = side->picker->DatumList();
    QWidget* group = datum->parentWidget();
    const QString title = group->accessibleName();
    datum->setAccessibleName(title);
    side->picker->CentralMeridianLabel()->setAccessibleName(title + ": " + centralMeridian);
    for (QWidget* control : group->findChildren<QWidget*>())
      if (control != datum && (control->focusPolicy() & Qt::TabFocus) && !control->accessibleName().isEmpty())
        control->setAccessibleName(title + ": " + control->accessibleName());
  }
}

void THelmertTab::SetDatumNames(const QStringList& names) {
  for (TEstimationSide* side : {&hsrc_, &hdst_}) side->picker->SetDatumNames(names);
}

// A row outside the list: the first row on the source side, the second on the destination side.
void THelmertTab::SelectStoredDatums() {
  hsrc_.picker->SelectStoredDatum(0);
  hdst_.picker->SelectStoredDatum(1);
}

void THelmertTab::Restore() {
  hsrc_.picker->Restore();
  hdst_.picker->Restore();
}

void THelmertTab::ViewSourceFile() {
  std::vector<std::string> typed;
  if (EditFileInTextWindow(window(), hsrc_.ediEllFile->text(), memoCommonPoints, &typed))
    SetBufferPoints(std::move(typed));
}

// --- Flags ----------------------------------------------------------------------------------------

void THelmertTab::MarkHelmertDefined(bool enabled) {
  helmertEnabled_ = enabled;
  UpdateShowButtons();
}

void THelmertTab::ForgetResults() {
  helmertEnabled_ = false;
  affineEnabled_ = false;
}

void THelmertTab::SetBufferPoints(std::vector<std::string> lines) {
  bufferPoints_ = std::move(lines);
  pointsFromBuffer_ = true;
}

}  // namespace pelorin
