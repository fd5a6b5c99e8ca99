// A captioned group of radio items with one position, as the main window's radio groups need:
// Click follows the state change of a button, so setting a different position from code, a key or a
// screen reader's Toggle action runs the click handler as a user's click does.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace pelorin {

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  // Items are multi-language texts, translated with the window; their buttons are named
  // objectName + "_" + position.
  TRadioGroup(const QString& objectName, const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  int ItemIndex() const;
  // A position outside the items checks nothing.
  void SetItemIndex(int index);
  int Count() const { return static_cast<int>(buttons_.size()); }
  QRadioButton* Button(int index) const { return buttons_.at(static_cast<size_t>(index)); }

 signals:
  void Click();

 private:
  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
};

}  // namespace pelorin
