/*
 * Lets the user search the EPSG registry, pick a system and an operation to WGS 84, and adds the
 * resulting section to the catalogue. Typing runs Search, which refills the systems list and ends
 * in ShowCurrent; a change of the highlighted system or operation leads there too, and it fills
 * the operations list, writes the status line and sets the Add button. Sections are built on
 * demand and cached by code and Helmert set. ChosenCode only looks into that cache, so ShowCurrent
 * must have run for a pair before the pair can be chosen. The dialog writes nothing to the
 * catalogue; AddDatumFromRegistry does so after the dialog was accepted.
 */
#include "ui/registry_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "geodesy/catalogue.h"
#include "ui/screen_fit.h"
#include "ui/ui_text.h"
#include "ui/window_numbers.h"

namespace pelorin {
namespace {

// At most this many systems are listed; more words narrow the list.
constexpr size_t kListedSystems = 300;

// The order is that of the header labels, and MarkRefused walks from colCode to colVerdict, so a
// new column has to lie between these two or the loop must change.
enum TColumn { colCode, colName, colArea, colVerdict };
// The columns of the operations list.
enum TCandidateColumn { ccCodes, ccName, ccAccuracy, ccArea, ccVerdict };

// Why a row cannot be added, kept on its code cell (empty: none known).
constexpr int kRefusalRole = Qt::UserRole;
// An operation's Helmert set as the section is asked for it (digits; empty: the default set).
constexpr int kViaRole = Qt::UserRole + 1;

// Stands between the system's text and the reason, hence the space at both ends of each
// translation.
const char* const kCannotBeAdded = " cannot be added: ~ нельзя добавить: ~~ не можна додати: ";

QString SystemText(const std::string& code, const std::string& name) { return Q("EPSG:" + code + " " + name); }

QString MethodText(const std::string& method) {
  // Only this method has a translation; other methods appear under the name the registry gives
  // them.
  if (method == "geographic")
    return Tr("geographic (latitude and longitude)~географическая (широта и долгота)~~географічна (широта і довгота)");
  return Q(method);
}

// The unit stays on the number's line.
QString MetresText(double metres) {
  QString unit = Tr(" m~ м~~ м");
  // Each translation starts with an ordinary space, which is overwritten here; one without it
  // would lose its first letter.
  unit[0] = QChar::Nbsp;
  return WindowNumber(metres) + unit;
}

// An operation can carry several codes, which are joined with commas; one without codes shows a
// dash.
QString CandidateCodes(const registry::TRegistryCandidate& c) {
  QStringList codes;
  for (const std::string& code : c.codes) codes << Q("EPSG:" + code);
  return codes.isEmpty() ? QString("-") : codes.join(", ");
}

QString CandidateArea(const registry::TRegistryCandidate& c) {
  QString text = Q(c.area);
  // The box goes on a line of its own under the area's name, or stands alone when the name is
  // empty. Its order is west, south, east, north, as the label says.
  if (c.boxKnown)
    text += (text.isEmpty() ? "" : "\n") + Tr("W S E N: ~З Ю В С: ~~З Пд Сх Пн: ") + WindowNumber(c.west) + "  " +
            WindowNumber(c.south) + "  " + WindowNumber(c.east) + "  " + WindowNumber(c.north) + " \u00B0";
  return text;
}

}  // namespace

QString RegistryHelmertText(const registry::TRegistryHelmert& helmert) {
  // Code and name both empty mean that no set is needed. A negative accuracy stands for an unknown
  // one, so 0 is still shown as a number.
  if (helmert.code.empty() && helmert.name.empty())
    return Tr("none: the datum is WGS 84~нет: датум — WGS 84~~немає: датум — WGS 84");
  // The unit stays on the number's line.
  return Q("EPSG:" + helmert.code + " " + helmert.name) + ", " +
         (helmert.accuracy >= 0 ? Tr("accuracy ~точность ~~точність ") + MetresText(helmert.accuracy)
                                : Tr("accuracy unknown~точность неизвестна~~точність невідома"));
}

QString RegistrySectionDescription(const registry::TRegistrySection& section) {
  // The same text serves the question before adding and the report afterwards, so it has to read
  // well in both. It does not mention a refusal: callers pass sections that can be added.
  QString text = SystemText(section.code, section.name) + "\n" + Tr("Projection: ~Проекция: ~~Проекція: ") +
                 MethodText(section.method) + "\n";
  if (!section.area.empty())
    text += Tr("Area of use: ~Область применения: ~~Область застосування: ") + Q(section.area) + "\n";
  text += Tr("Helmert set to WGS 84: ~Набор Гельмерта к WGS 84: ~~Набір Гельмерта до WGS 84: ") +
          RegistryHelmertText(section.helmert) + "\n" + Tr("Catalogue file: ~Файл каталога: ~~Файл каталогу: ") +
          Q(CatalogueFilePath());
  return text;
}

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
  // The operations of the highlighted system, read when it is highlighted (a few milliseconds, at
  // most some 15 for the longest lists of the registry: bench/registry_bench.cpp).
  labRegistryCandidates =
      new QLabel(Tr("Operations to WGS 84 of the highlighted system (Add takes the Helmert set of the one "
                    "picked):~Операции перехода к WGS 84 выделенной системы (Добавить берёт набор Гельмерта "
                    "выбранной):~~Операції переходу до WGS 84 виділеної системи (Додати бере набір Гельмерта "
                    "вибраної):"),
                 this);
  labRegistryCandidates->setObjectName("labRegistryCandidates");
  labRegistryCandidates->setWordWrap(true);
  lvwRegistryCandidates = new QTreeWidget(this);
  lvwRegistryCandidates->setObjectName("lvwRegistryCandidates");
  lvwRegistryCandidates->setRootIsDecorated(false);
  lvwRegistryCandidates->setHeaderLabels(
      {Tr("Code~Код~~Код"), Tr("Operation~Операция~~Операція"), Tr("Accuracy~Точность~~Точність"),
       Tr("Area of use~Область применения~~Область застосування"), Tr("Catalogue~Каталог~~Каталог")});
  lvwRegistryCandidates->header()->setStretchLastSection(true);
  // A name cut in its middle keeps its end, the set to WGS 84 ("… + Pulkovo 1942 to WGS 84 (20)").
  lvwRegistryCandidates->setTextElideMode(Qt::ElideMiddle);
  lvwRegistryCandidates->setColumnWidth(ccCodes, 90);
  lvwRegistryCandidates->setColumnWidth(ccName, 400);
  lvwRegistryCandidates->setColumnWidth(ccAccuracy, 75);
  lvwRegistryCandidates->setColumnWidth(ccArea, 170);
  labRegistryCandidates->setBuddy(lvwRegistryCandidates);
  labRegistryStatus = new QLabel(this);
  labRegistryStatus->setObjectName("labRegistryStatus");
  labRegistryStatus->setWordWrap(true);
  labRegistryStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  btnRegistryAdd = buttons->addButton(Tr("Add~Добавить~~Додати"), QDialogButtonBox::AcceptRole);
  btnRegistryAdd->setObjectName("btnRegistryAdd");
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Cancel~Отмена~~Скасувати"));
  layout->addWidget(hint);
  layout->addWidget(ediRegistrySearch);
  // The stretch factors 3 and 2 share the spare height, so the systems get three fifths of it and
  // their operations two.
  layout->addWidget(lvwRegistry, 3);
  layout->addWidget(labRegistryCandidates);
  layout->addWidget(lvwRegistryCandidates, 2);
  layout->addWidget(labRegistryStatus);
  layout->addWidget(buttons);
  resize(960, 620);
  FitOnScreenWhenShown(this);

  connect(ediRegistrySearch, &QLineEdit::textChanged, this, &TRegistryDialog::Search);
  // The filter sees Return before the line edit does, which lets eventFilter turn it into an
  // attempt to add.
  ediRegistrySearch->installEventFilter(this);
  connect(lvwRegistry, &QTreeWidget::currentItemChanged, this, &TRegistryDialog::ShowCurrent);
  // Highlight and selection can change separately, and ChosenCode needs both, so the button
  // follows the selection as well as ShowCurrent.
  connect(lvwRegistry, &QTreeWidget::itemSelectionChanged, this, &TRegistryDialog::UpdateAddButton);
  connect(lvwRegistry, &QTreeWidget::itemDoubleClicked, this, &TRegistryDialog::ConfirmAndAccept);
  connect(lvwRegistryCandidates, &QTreeWidget::currentItemChanged, this, &TRegistryDialog::ShowCurrent);
  // A double click on a greyed operation does nothing more than highlight it; the status line
  // gives its reason.
  connect(lvwRegistryCandidates, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item && item->data(ccCodes, kRefusalRole).toString().isEmpty()) ConfirmAndAccept();
  });
  // Connected to the question rather than to accept, so that answering No keeps the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &TRegistryDialog::ConfirmAndAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  UpdateAddButton();
  std::string why;
  // Without the registry no search can run: the box is disabled and the status line keeps the
  // reason.
  if (!registry::RegistryAvailable(&why)) {
    ediRegistrySearch->setEnabled(false);
    labRegistryStatus->setText(Q(why));
  }
}

// Each way out ends in ShowCurrent, which drops the operations of the earlier highlight and shows
// the new searchNote_; the note must therefore be set before that call.
void TRegistryDialog::Search(const QString& text) {
  lvwRegistry->clear();
  searchNote_.clear();
  if (text.trimmed().isEmpty()) {
    ShowCurrent();
    return;
  }
  std::vector<registry::TRegistryEntry> found;
  std::string error;
  if (!registry::SearchRegistry(S(text), kListedSystems, found, error)) {
    searchNote_ = Q(error);
    ShowCurrent();
    return;
  }
  for (const auto& e : found) {
    auto* item = new QTreeWidgetItem(lvwRegistry);
    item->setText(colCode, Q(e.code));
    item->setText(colName, Q(e.name));
    item->setText(colArea, Q(e.area));
    item->setToolTip(colArea, Q(e.area));
    // The last column shows the method of a system not refused so far. MarkRefused replaces it
    // with the reason, so it has to run after this line.
    item->setText(colVerdict, MethodText(e.method));
    if (!e.refusal.empty()) MarkRefused(item, Q(e.refusal));
  }
  // A full list cannot tell whether more systems exist, so exactly 300 hits already give the note,
  // while 299 give none.
  searchNote_ = found.empty() ? Tr("Nothing found~Ничего не найдено~~Нічого не знайдено")
                : found.size() >= kListedSystems
                    ? Tr("The first systems found; more words narrow the list~Первые найденные "
                         "системы; уточните словами~~Перші знайдені системи; уточніть словами")
                    : QString();
  ShowCurrent();
}

// Greyed with its reason: it can be highlighted (the status line then says why, whole) but not
// chosen.
void TRegistryDialog::MarkRefused(QTreeWidgetItem* item, const QString& refusal) {
  // This mark is what ShowCurrent and ChosenCode test; the grey colour and the flag are only its
  // visible side.
  item->setData(colCode, kRefusalRole, refusal);
  item->setText(colVerdict, refusal);
  item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
  // ShowCurrent can refuse a row that is already selected, and taking away the flag does not
  // deselect it.
  item->setSelected(false);
  const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
  for (int c = colCode; c <= colVerdict; ++c) {
    item->setToolTip(c, refusal);
    item->setForeground(c, grey);
  }
}

const registry::TRegistrySection& TRegistryDialog::SectionOf(const std::string& code, const std::string& via) {
  // The key joins code and set, so one system has a separate section for each set tried. Refused
  // sections are kept too and are not asked for again while the dialog lives. The returned
  // reference stays valid when later calls insert more, because a std::map does not move its
  // elements and nothing here erases them.
  const std::string key = code + "|" + via;
  auto found = sections_.find(key);
  if (found == sections_.end())
    found = sections_.emplace(key, registry::SectionFromRegistry(code, "", via.empty() ? "" : "EPSG:" + via)).first;
  return found->second;
}

void TRegistryDialog::FillCandidates(const std::string& code) {
  // ShowCurrent also runs when the user picks another operation. Without this return the list
  // would be refilled for the same system and the pick would jump back to the default.
  if (code == candidatesOf_) return;
  candidatesOf_ = code;
  // Filled and picked without a signal: the caller says what the pick means.
  const QSignalBlocker quiet(lvwRegistryCandidates);
  // An empty code leaves the list empty, and candidatesOf_ is then empty as well, which
  // PickedCandidate takes as no pick.
  lvwRegistryCandidates->clear();
  if (code.empty()) return;
  auto found = candidates_.find(code);
  // The result is stored even when the list is empty, so going back to a system does not read the
  // registry again.
  if (found == candidates_.end()) {
    TCandidates read;
    registry::RegistryCandidates(code, "", read.list, read.error);
    found = candidates_.emplace(code, std::move(read)).first;
  }
  // The set catalogue add takes without --via; a datum of WGS 84 takes none.
  const std::string defaultSet = SectionOf(code).helmert.code;
  QTreeWidgetItem* defaultItem = nullptr;
  const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
  for (const registry::TRegistryCandidate& c : found->second.list) {
    auto* item = new QTreeWidgetItem(lvwRegistryCandidates);
    item->setText(ccCodes, CandidateCodes(c));
    item->setToolTip(ccCodes, CandidateCodes(c));
    item->setText(ccName, Q(c.name));
    item->setToolTip(ccName, Q(c.name));
    item->setText(ccAccuracy, c.accuracy >= 0 ? MetresText(c.accuracy) : Tr("unknown~неизвестна~~невідома"));
    item->setText(ccArea, Q(c.area));
    item->setToolTip(ccArea, CandidateArea(c));
    if (!c.refusal.empty()) {
      const QString refusal = Q(c.refusal);
      item->setData(ccCodes, kRefusalRole, refusal);
      item->setText(ccVerdict, Tr("no: ~нет: ~~ні: ") + refusal);
      // The row can still be highlighted, which is how its reason reaches the status line. It gets
      // no kViaRole, so PickedVia gives an empty set for it and ChosenCode has to test the refusal
      // first.
      item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
      for (int k = ccCodes; k <= ccVerdict; ++k) {
        item->setForeground(k, grey);
        // The codes and the area keep their own tooltips, which show text the narrow columns may
        // cut.
        if (k != ccArea && k != ccCodes) item->setToolTip(k, refusal);
      }
      continue;
    }
    const bool isDefault = c.via == defaultSet;
    // The default set is stored as empty, so that picking it leads to the cache key \"code|\"
    // already made above instead of building the same section again under its number.
    item->setData(ccCodes, kViaRole, isDefault ? QString() : Q(c.via));
    item->setText(ccVerdict, isDefault ? Tr("yes, the default~да, по умолчанию~~так, типово") : Tr("yes~да~~так"));
    // Several operations can take the same set; the first of them becomes the pick.
    if (isDefault && !defaultItem) defaultItem = item;
  }
  if (defaultItem) {
    lvwRegistryCandidates->setCurrentItem(defaultItem);
    lvwRegistryCandidates->scrollToItem(defaultItem);
  }
}

const QTreeWidgetItem* TRegistryDialog::PickedCandidate() const {
  const QTreeWidgetItem* item = lvwRegistryCandidates->currentItem();
  // The row counts only while the list belongs to a system. Greyed rows are returned as well, so
  // callers test kRefusalRole themselves.
  return item && !candidatesOf_.empty() ? item : nullptr;
}

std::string TRegistryDialog::PickedVia() const {
  const QTreeWidgetItem* item = PickedCandidate();
  return item ? S(item->data(ccCodes, kViaRole).toString()) : std::string();
}

// Works in a fixed order: find out whether the system itself is refused, fill its operations, read
// the pick, then get the section for that pick. Each step uses the result of the one before.
void TRegistryDialog::ShowCurrent() {
  QString status;
  QTreeWidgetItem* item = lvwRegistry->currentItem();
  QString refusal;
  std::string code, name;
  if (item) {
    code = S(item->text(colCode));
    name = S(item->text(colName));
    refusal = item->data(colCode, kRefusalRole).toString();
    // The method decides most refusals when the list is made; the section tells the rest.
    if (refusal.isEmpty()) {
      // The section with the default set decides here. A refusal found this way is marked on the
      // row, so the next visit takes it from there.
      const registry::TRegistrySection& section = SectionOf(code);
      if (!section.refusal.empty()) {
        refusal = Q(section.refusal);
        MarkRefused(item, refusal);
      }
    }
  }
  // Must come before the pick is read, since it can replace the list and set a new pick. A refused
  // system gets an empty list.
  FillCandidates(item && refusal.isEmpty() ? code : std::string());
  const QTreeWidgetItem* picked = PickedCandidate();
  const QString pickedRefusal = picked ? picked->data(ccCodes, kRefusalRole).toString() : QString();
  if (item) {
    // The pointer is null exactly when the system is refused. The first branch below handles that
    // case, so the later ones may dereference it.
    const registry::TRegistrySection* section = refusal.isEmpty() ? &SectionOf(code, PickedVia()) : nullptr;
    if (!refusal.isEmpty()) {
      status = SystemText(code, name) + Tr(kCannotBeAdded) + refusal;
    } else if (!pickedRefusal.isEmpty()) {
      status = picked->text(ccName) +
               Tr(": the catalogue cannot express it: ~: каталог не может это выразить: ~~: каталог не може це "
                  "виразити: ") +
               pickedRefusal;
    } else if (!section->refusal.empty()) {
      status = SystemText(code, name) + Tr(kCannotBeAdded) + Q(section->refusal);
    } else if (FindDatum(section->name) > 0) {
      // A catalogue row already has this name. ChosenCode makes the same test, so the message and
      // the disabled button agree.
      status = Q(registry::RegistryAddMessage(registry::TRegistryAddResult::NameTaken, *section));
    } else {
      status = SystemText(code, name) + ": " + MethodText(section->method) + ". " +
               Tr("Helmert set to WGS 84: ~Набор Гельмерта к WGS 84: ~~Набір Гельмерта до WGS 84: ") +
               RegistryHelmertText(section->helmert);
    }
  }
  // The note of the search goes on a line under the status, or stands alone when nothing is
  // highlighted.
  if (!searchNote_.isEmpty()) status = status.isEmpty() ? searchNote_ : status + "\n" + searchNote_;
  labRegistryStatus->setText(status);
  // Comes last because ChosenCode finds the section only after SectionOf has cached it for the
  // current pick.
  UpdateAddButton();
}

bool TRegistryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ediRegistrySearch && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Enter is the key of the numeric pad.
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
      if (item->flags() & Qt::ItemIsSelectable) {
        // The signal runs ShowCurrent before this call returns, and that builds the section
        // ChosenCode looks up. Without it ConfirmAndAccept would find nothing chosen.
        lvwRegistry->setCurrentItem(item);
        break;
      }
    }
  }
  ConfirmAndAccept();
}

void TRegistryDialog::ConfirmAndAccept() {
  // The double click and the Return key come here without passing the Add button, so the choice is
  // tested again.
  const std::string code = ChosenCode();
  if (code.empty()) return;
  if (!AskComposed(Tr("Add this system to the catalogue?~Добавить эту систему в каталог?~~Додати цю систему до "
                      "каталогу?") +
                   "\n\n" + RegistrySectionDescription(SectionOf(code, PickedVia()))))
    return;
  accept();
}

void TRegistryDialog::UpdateAddButton() { btnRegistryAdd->setEnabled(!ChosenCode().empty()); }

std::string TRegistryDialog::ChosenCode() const {
  const QTreeWidgetItem* item = lvwRegistry->currentItem();
  // The highlighted row must also be selected, which a refused row is not.
  if (!item || !item->isSelected() || !item->data(colCode, kRefusalRole).toString().isEmpty()) return {};
  const QTreeWidgetItem* picked = PickedCandidate();
  if (picked && !picked->data(ccCodes, kRefusalRole).toString().isEmpty()) return {};
  const std::string code = S(item->text(colCode));
  // Looks up without building, as the method is const: a pair ShowCurrent has not visited counts
  // as not chosen.
  const auto section = sections_.find(code + "|" + PickedVia());
  if (section == sections_.end() || !section->second.refusal.empty() || FindDatum(section->second.name) > 0) return {};
  return code;
}

std::string TRegistryDialog::ChosenVia() const { return ChosenCode().empty() ? std::string() : PickedVia(); }

int AddDatumFromRegistry(QWidget* parent) {
  TRegistryDialog dialog(parent);
  // The dialog is closed but still exists, so its lists and cache can answer after exec.
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenCode().empty()) return 0;
  registry::TRegistrySection section;
  int row = 0;
  const std::string via = dialog.ChosenVia();
  // The dialog keeps bare digits while this call takes a prefixed code: 5044 becomes EPSG:5044,
  // and an empty set stays empty to ask for the default.
  const auto result =
      registry::AddRegistrySection(dialog.ChosenCode(), "", via.empty() ? "" : "EPSG:" + via, section, row);
  // Any other result is put into words for the user, and 0 tells the caller that no row was added.
  if (result != registry::TRegistryAddResult::Added) {
    ShowComposed(Q(registry::RegistryAddMessage(result, section)));
    return 0;
  }
  CurrentMessageSink().ShowMessage(
      TMessageKind::Information,
      TranslateText("Datum from the EPSG registry~Датум из реестра EPSG~~Датум з реєстру EPSG"),
      S(Tr("Added to the catalogue as row ~Добавлено в каталог строкой ~~Додано до каталогу рядком ") +
        QString::number(row) + ":\n\n" + RegistrySectionDescription(section)));
  return row;
}

}  // namespace pelorin
