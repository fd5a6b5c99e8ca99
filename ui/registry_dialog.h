// The search dialog of the EPSG registry: typing filters the registry's reference systems by code
// or by words of the name (the system of that code or of exactly that name first); each shows its
// code, name and area of use, and the ones the catalogue cannot hold are greyed with the reason.
// The highlighted system's section is made at once: the status line says which Helmert set it
// takes, or why it cannot be added. Add asks before the section joins the catalogue.
#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <string>

#include "registry/registry.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pelorin {

// What a confirmation names: the system, its projection and area, the Helmert set to WGS 84 with
// its accuracy, and the file it joins (translated).
QString RegistrySectionDescription(const registry::TRegistrySection& section);
QString RegistryHelmertText(const registry::TRegistryHelmert& helmert);

class TRegistryDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TRegistryDialog(QWidget* parent);
  // The EPSG code (digits) of the chosen system: highlighted, and its section can be added.
  // Empty when none is chosen.
  std::string ChosenCode() const;

 protected:
  // Return in the search box adds the highlighted system, or the first one the catalogue can hold.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddFromSearchBox();
  // Asks whether to add the chosen system (what it is, which Helmert set); Yes closes the dialog
  // with it, No leaves the dialog open and nothing added.
  void ConfirmAndAccept();
  void Search(const QString& text);
  // The highlighted row's section (made once per code) and what the status line and Add say of it.
  void ShowCurrent();
  const registry::TRegistrySection& SectionOf(const std::string& code);
  void MarkRefused(QTreeWidgetItem* item, const QString& refusal);
  void UpdateAddButton();

  QLineEdit* ediRegistrySearch = nullptr;
  QTreeWidget* lvwRegistry = nullptr;
  QLabel* labRegistryStatus = nullptr;
  QPushButton* btnRegistryAdd = nullptr;
  QString searchNote_;  // what the last search says of itself (nothing found, the first systems only)
  std::map<std::string, registry::TRegistrySection> sections_;
};

// Opens the dialog and adds the confirmed system's section to the catalogue (the catalogue is
// reloaded), then says what was added; a failed write is shown through the message sink. The new
// row, or 0 when nothing was added.
int AddDatumFromRegistry(QWidget* parent);

}  // namespace pelorin
