// The search dialog of the EPSG registry: typing filters the registry's reference systems by code
// or by words of the name; each shows its code, name and area of use, and the ones the catalogue
// cannot hold are greyed with the reason. Choosing one adds its catalogue section.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace pelorin {

class TRegistryDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TRegistryDialog(QWidget* parent);
  // The EPSG code (digits) of the chosen system; empty when none is chosen.
  std::string ChosenCode() const;

 protected:
  // Return in the search box adds the highlighted system, or the first one the catalogue can hold.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddFromSearchBox();
  void Search(const QString& text);
  void UpdateAddButton();

  QLineEdit* ediRegistrySearch = nullptr;
  QTreeWidget* lvwRegistry = nullptr;
  QLabel* labRegistryStatus = nullptr;
  QPushButton* btnRegistryAdd = nullptr;
};

// Opens the dialog and adds the chosen system's section to the catalogue (the catalogue is
// reloaded); a refusal or a failed write is shown through the message sink. The new row, or 0 when
// nothing was added.
int AddDatumFromRegistry(QWidget* parent);

}  // namespace pelorin
