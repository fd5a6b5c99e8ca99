// The search dialog of the EPSG registry: typing filters the registry's reference systems by code
// or by words of the name (the system of that code or of exactly that name first); each shows its
// code, name and area of use, and the ones the catalogue cannot hold are greyed with the reason.
// The highlighted system's section is made at once: the status line says which Helmert set it
// takes, or why it cannot be added. Under the systems, the operations the registry offers from the
// highlighted system to WGS 84 (as `catalogue candidates` lists them: codes, name, accuracy, area
// of use, whether the catalogue can express each); the one `catalogue add` takes is picked, and
// picking another takes its Helmert set (as `catalogue add --via` does). Add asks before the
// section joins the catalogue, naming the set it takes.
#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <string>
#include <vector>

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
  // The EPSG code (digits) of the Helmert set of the picked operation, as `catalogue add --via`
  // takes it; empty for the set `catalogue add` takes without --via (no operation picked, or the
  // one picked takes that set).
  std::string ChosenVia() const;

 protected:
  // Return in the search box adds the highlighted system, or the first one the catalogue can hold.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddFromSearchBox();
  // Asks whether to add the chosen system (what it is, which Helmert set); Yes closes the dialog
  // with it, No leaves the dialog open and nothing added.
  void ConfirmAndAccept();
  void Search(const QString& text);
  // The highlighted row's section (made once per code and set) and what the status line and Add
  // say of it.
  void ShowCurrent();
  // The highlighted system's operations in the list under the systems (read once per system), the
  // one `catalogue add` takes picked; empty for a system the catalogue cannot hold.
  void FillCandidates(const std::string& code);
  const registry::TRegistrySection& SectionOf(const std::string& code, const std::string& via = "");
  void MarkRefused(QTreeWidgetItem* item, const QString& refusal);
  void UpdateAddButton();
  // The highlighted operation (greyed ones included), nullptr when none is shown.
  const QTreeWidgetItem* PickedCandidate() const;
  // The Helmert set of the highlighted operation as the section is asked for it (digits; empty:
  // the default set, or none highlighted).
  std::string PickedVia() const;

  QLineEdit* ediRegistrySearch = nullptr;
  QTreeWidget* lvwRegistry = nullptr;
  QLabel* labRegistryCandidates = nullptr;
  QTreeWidget* lvwRegistryCandidates = nullptr;
  QLabel* labRegistryStatus = nullptr;
  QPushButton* btnRegistryAdd = nullptr;
  QString searchNote_;  // what the last search says of itself (nothing found, the first systems only)
  // Sections by code and via ("23031|" the default set, "28405|5044" through EPSG:5044).
  std::map<std::string, registry::TRegistrySection> sections_;
  struct TCandidates {
    std::vector<registry::TRegistryCandidate> list;
    std::string error;  // why the registry gave none
  };
  std::map<std::string, TCandidates> candidates_;
  std::string candidatesOf_;  // the system whose operations the list shows
};

// Opens the dialog and adds the confirmed system's section to the catalogue (the catalogue is
// reloaded), then says what was added; a failed write is shown through the message sink. The new
// row, or 0 when nothing was added.
int AddDatumFromRegistry(QWidget* parent);

}  // namespace pelorin
