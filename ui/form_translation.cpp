/*
 * Rewrites the visible texts of a form and its descendants in place through Tr, then replaces
 * tooltips that refer to another control's hint. TranslateForm translates widgets and actions
 * first and resolves references afterwards, so a borrowed hint from the same form is copied
 * already translated. The controls themselves hold the state: each text is read, translated and
 * written back, with no copy of the original kept. Combo box items lie outside that walk and need
 * their own TranslateComboItems call.
 */
#include "ui/form_translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include "ui/ui_text.h"

namespace pelorin {
namespace {

// Writes a translated text back only when it differs, so a text without a translation is left
// untouched.
template <typename Get, typename Set>
void TranslateProperty(Get get, Set set) {
  const QString original = get();
  const QString translated = Tr(S(original));
  if (translated != original) set(translated);
}

// The branches cover classes that don't derive from one another, so at most one applies. A line
// edit's content goes through Tr like a caption, so a form is best translated before user data
// fills its boxes.
void TranslateWidget(QWidget* w) {
  TranslateProperty([&] { return w->toolTip(); }, [&](const QString& t) { w->setToolTip(t); });
  if (auto* b = qobject_cast<QAbstractButton*>(w))
    TranslateProperty([&] { return b->text(); }, [&](const QString& t) { b->setText(t); });
  else if (auto* l = qobject_cast<QLabel*>(w))
    TranslateProperty([&] { return l->text(); }, [&](const QString& t) { l->setText(t); });
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    TranslateProperty([&] { return g->title(); }, [&](const QString& t) { g->setTitle(t); });
  else if (auto* e = qobject_cast<QLineEdit*>(w))
    TranslateProperty([&] { return e->text(); }, [&](const QString& t) { e->setText(t); });
  else if (auto* m = qobject_cast<QMenu*>(w))
    TranslateProperty([&] { return m->title(); }, [&](const QString& t) { m->setTitle(t); });
  // Tab captions and tooltips belong to the tab widget, not to its pages, so visiting the pages as
  // child widgets would miss them.
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
    for (int i = 0; i < tabs->count(); ++i) {
      TranslateProperty([&] { return tabs->tabText(i); }, [&](const QString& t) { tabs->setTabText(i, t); });
      TranslateProperty([&] { return tabs->tabToolTip(i); }, [&](const QString& t) { tabs->setTabToolTip(i, t); });
    }
  }
  if (w->isWindow() && w->parentWidget())
    TranslateProperty([&] { return w->windowTitle(); }, [&](const QString& t) { w->setWindowTitle(t); });
}

void TranslateAction(QAction* a) {
  TranslateProperty([&] { return a->text(); }, [&](const QString& t) { a->setText(t); });
  TranslateProperty([&] { return a->toolTip(); }, [&](const QString& t) { a->setToolTip(t); });
}

// "Window.Component" or "Component": the window among the open ones, else in the form itself.
QObject* FindHintSource(QWidget* form, const QString& reference) {
  // With "fHelmRes.cbxList" the dot is at 8: the window name is "fHelmRes" and the component
  // "cbxList". A window that isn't found gives null.
  const int dot = reference.indexOf('.');
  QObject* scope = form;
  QString name = reference;
  if (dot >= 0) {
    const QString windowName = reference.left(dot);
    name = reference.mid(dot + 1);
    scope = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == windowName) scope = top;
    if (!scope) scope = form->findChild<QWidget*>(windowName);
    if (!scope) return nullptr;
  }
  return scope->findChild<QObject*>(name);
}

// A hint "@HINT:Name" takes the named menu item's hint (with a help link when it has a help
// context) or the named control's hint.
QString ResolveHint(QWidget* form, const QString& hint) {
  // The prefix is six characters long, hence mid(6). A reference that finds neither an action nor
  // a widget stays as the tooltip text.
  if (!hint.startsWith("@HINT:", Qt::CaseInsensitive)) return hint;
  QObject* source = FindHintSource(form, hint.mid(6).trimmed());
  if (auto* action = qobject_cast<QAction*>(source)) {
    QString text = action->toolTip();
    // An action without the property yields 0, and so gets no link.
    const int context = action->property("helpContext").toInt();
    if (context > 0 && !text.isEmpty() && !text.toLower().contains("<help:"))
      text += QString("<br><br><b><a href=\"help: %1\">").arg(context) + Tr("Details...~Подробнее...") + "</a><b>";
    return text;
  }
  if (auto* widget = qobject_cast<QWidget*>(source)) return widget->toolTip();
  return hint;
}

}  // namespace

void TranslateForm(QWidget* form) {
  // findChildren leaves out the form itself, so its title and tooltip are handled here.
  TranslateProperty([&] { return form->windowTitle(); }, [&](const QString& t) { form->setWindowTitle(t); });
  TranslateProperty([&] { return form->toolTip(); }, [&](const QString& t) { form->setToolTip(t); });
  for (QWidget* w : form->findChildren<QWidget*>()) TranslateWidget(w);
  for (QAction* a : form->findChildren<QAction*>()) TranslateAction(a);
  for (QWidget* w : form->findChildren<QWidget*>()) w->setToolTip(ResolveHint(form, w->toolTip()));
  for (QAction* a : form->findChildren<QAction*>()) a->setToolTip(ResolveHint(form, a->toolTip()));
}

// Items are changed in place, so their count, order and indices stay valid for code that selects
// by position.
void TranslateComboItems(QComboBox* list) {
  for (int i = 0; i < list->count(); ++i)
    TranslateProperty([&] { return list->itemText(i); }, [&](const QString& t) { list->setItemText(i, t); });
  // The list keeps the minimum width measured on its untranslated items until its style changes.
  QEvent styleChange(QEvent::StyleChange);
  // sendEvent delivers before returning, which lets the event live on the stack.
  QApplication::sendEvent(list, &styleChange);
}

}  // namespace pelorin
