#include "ui/registry_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "registry/registry.h"
#include "ui/screen_fit.h"
#include "ui/ui_text.h"

namespace pelorin {
namespace {

// At most this many systems are listed; more words narrow the list.
constexpr size_t kListedSystems = 300;

enum TColumn { colCode, colName, colArea, colVerdict };

}  // namespace

TRegistryDialog::TRegistryDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgRegistry");
  setWindowTitle(Tr("Datum from the EPSG registry~Датум из реестра EPSG~~Датум з реєстру EPSG"));
  auto* layout = new QVBoxLayout(this);
  auto* hint =
      new QLabel(Tr("EPSG code or words of the name:~Код EPSG или слова названия:~~Код EPSG або слова назви:"), this);
  ediRegistrySearch = new QLineEdit(this);
  ediRegistrySearch->setObjectName("ediRegistrySearch");
  hint->setBuddy(ediRegistrySearch);
  lvwRegistry = new QTreeWidget(this);
  lvwRegistry->setObjectName("lvwRegistry");
  lvwRegistry->setRootIsDecorated(false);
  lvwRegistry->setHeaderLabels({Tr("Code~Код~~Код"), Tr("Name~Название~~Назва"),
                                Tr("Area of use~Область применения~~Область застосування"),
                                Tr("Catalogue~Каталог~~Каталог")});
  lvwRegistry->header()->setStretchLastSection(true);
  lvwRegistry->setColumnWidth(colCode, 70);
  lvwRegistry->setColumnWidth(colName, 280);
  lvwRegistry->setColumnWidth(colArea, 280);
  labRegistryStatus = new QLabel(this);
  labRegistryStatus->setObjectName("labRegistryStatus");
  labRegistryStatus->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  btnRegistryAdd = buttons->addButton(Tr("Add~Добавить~~Додати"), QDialogButtonBox::AcceptRole);
  btnRegistryAdd->setObjectName("btnRegistryAdd");
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Cancel~Отмена~~Скасувати"));
  layout->addWidget(hint);
  layout->addWidget(ediRegistrySearch);
  layout->addWidget(lvwRegistry, 1);
  layout->addWidget(labRegistryStatus);
  layout->addWidget(buttons);
  resize(900, 480);
  FitOnScreenWhenShown(this);

  connect(ediRegistrySearch, &QLineEdit::textChanged, this, &TRegistryDialog::Search);
  ediRegistrySearch->installEventFilter(this);
  connect(lvwRegistry, &QTreeWidget::itemSelectionChanged, this, &TRegistryDialog::UpdateAddButton);
  connect(lvwRegistry, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (!ChosenCode().empty()) accept();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  UpdateAddButton();
  std::string why;
  if (!registry::RegistryAvailable(&why)) {
    ediRegistrySearch->setEnabled(false);
    labRegistryStatus->setText(Q(why));
  }
}

void TRegistryDialog::Search(const QString& text) {
  lvwRegistry->clear();
  if (text.trimmed().isEmpty()) {
    labRegistryStatus->clear();
    UpdateAddButton();
    return;
  }
  std::vector<registry::TRegistryEntry> found;
  std::string error;
  if (!registry::SearchRegistry(S(text), kListedSystems, found, error)) {
    labRegistryStatus->setText(Q(error));
    UpdateAddButton();
    return;
  }
  for (const auto& e : found) {
    auto* item = new QTreeWidgetItem(lvwRegistry);
    item->setText(colCode, Q(e.code));
    item->setText(colName, Q(e.name));
    item->setText(colArea, Q(e.area));
    item->setToolTip(colArea, Q(e.area));
    if (e.refusal.empty()) {
      item->setText(colVerdict, Q(e.method));
    } else {
      // Greyed: the catalogue's formulas cannot compute it.
      item->setText(colVerdict, Q(e.refusal));
      item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
      for (int c = colCode; c <= colVerdict; ++c) item->setToolTip(c, Q(e.refusal));
    }
  }
  labRegistryStatus->setText(found.empty() ? Tr("Nothing found~Ничего не найдено~~Нічого не знайдено")
                             : found.size() >= kListedSystems
                                 ? Tr("The first systems found; more words narrow the list~Первые найденные "
                                      "системы; уточните словами~~Перші знайдені системи; уточніть словами")
                                 : QString());
  UpdateAddButton();
}

bool TRegistryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ediRegistrySearch && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Taken here, so that it never reaches the dialog's buttons (Cancel when Add is disabled).
      AddFromSearchBox();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TRegistryDialog::AddFromSearchBox() {
  if (ChosenCode().empty()) {
    for (int i = 0; i < lvwRegistry->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = lvwRegistry->topLevelItem(i);
      if (item->flags() & Qt::ItemIsEnabled) {
        lvwRegistry->setCurrentItem(item);
        break;
      }
    }
  }
  if (!ChosenCode().empty()) accept();
}

void TRegistryDialog::UpdateAddButton() { btnRegistryAdd->setEnabled(!ChosenCode().empty()); }

std::string TRegistryDialog::ChosenCode() const {
  const auto selected = lvwRegistry->selectedItems();
  if (selected.isEmpty() || !(selected.front()->flags() & Qt::ItemIsEnabled)) return {};
  return S(selected.front()->text(colCode));
}

int AddDatumFromRegistry(QWidget* parent) {
  TRegistryDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenCode().empty()) return 0;
  registry::TRegistrySection section;
  int row = 0;
  const auto result = registry::AddRegistrySection(dialog.ChosenCode(), "", "", section, row);
  if (result != registry::TRegistryAddResult::Added) {
    ShowComposed(Q(registry::RegistryAddMessage(result, section)));
    return 0;
  }
  return row;
}

}  // namespace pelorin
