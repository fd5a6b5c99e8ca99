// Translation of a whole window's texts when it is created: captions, texts, hints, radio items,
// tab captions, menu items and dialog titles pass through TranslateText.
#pragma once

class QComboBox;
class QWidget;

namespace pelorin {

void TranslateForm(QWidget* form);
// Each item of the list; the selection is not touched.
void TranslateComboItems(QComboBox* list);

}  // namespace pelorin
