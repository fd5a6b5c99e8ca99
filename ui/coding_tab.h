// The Coding tab: the catalogue's datums listed, the selected one's section viewed, coded or shown
// decoded. Its controls are its own; tests and translations find them by their object names
// (labDatumList, stgList, butShow, butCode).
#pragma once

#include <QString>
#include <QWidget>
#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

namespace pelorin {

class TCodingTab : public QWidget {
  Q_OBJECT
 public:
  explicit TCodingTab(QWidget* parent = nullptr);

  // The catalogue file the tab lists and codes.
  // The grid's column captions in the interface language.
  void TranslateHeader();
  // Lists the catalogue's rows; the selected row stays where it was when it still exists. A missing
  // catalogue leaves the list empty and says so.
  void Fill();
  // The selected datum's coded section shown decoded; nothing for a plain section.
  void ShowDecodedDatum();

 private:
  QString SelectedDatum() const;
  void ViewClick();
  void CodeClick();

  QLabel* labDatumList_ = nullptr;
  QTableWidget* stgList_ = nullptr;
  QPushButton* butShow_ = nullptr;
  QPushButton* butCode_ = nullptr;
};

}  // namespace pelorin
