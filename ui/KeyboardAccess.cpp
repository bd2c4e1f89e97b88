/*
 * Installs a filter, owned by the button, that turns an unmodified Enter press into one click()
 * and consumes the event.
 */
#include "ui/KeyboardAccess.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace ui {
namespace {

class EnterPresses final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The keypad's Enter arrives with KeypadModifier set, so that bit alone is tolerated;
    // Ctrl+Enter or Shift+Enter passes on untouched.
    if (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->isEnabled()) return false;
    // Repeats are consumed as well, without a click.
    if (!key->isAutoRepeat()) button->click();
    return true;
  }
};

}  // namespace

void PressWithEnter(QAbstractButton* button) {
  // Owned by the button, so it goes with it.
  button->installEventFilter(new EnterPresses(button));
}

}  // namespace ui
