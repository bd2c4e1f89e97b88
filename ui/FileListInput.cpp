/*
 * Filters the events of a list widget and its viewport and turns drops, menu requests and Delete
 * presses into callbacks. The enabled state is read at each event, so locking the list takes
 * effect at once. Returning true keeps an event from the list's own handlers; false passes it on.
 */
#include "ui/FileListInput.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>

#include "ui/FileEntries.h"

namespace ui {

FileListInput::FileListInput(QListWidget* list, Callbacks callbacks)
    : QObject(list), list_(list), callbacks_(std::move(callbacks)) {
  // Drag events reach the list's viewport; keys and the keyboard's menu key
  // reach the list itself.
  list_->setAcceptDrops(true);
  list_->viewport()->setAcceptDrops(true);
  list_->setContextMenuPolicy(Qt::DefaultContextMenu);
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
}

bool FileListInput::eventFilter(QObject* watched, QEvent* event) {
  const bool enabled = list_->isEnabled();
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Drag-enter and drag-move events both derive from QDropEvent, so one cast serves both.
      auto* drag = static_cast<QDropEvent*>(event);
      if (enabled && drag->mimeData() &&
          drag->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        drag->acceptProposedAction();
      else drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!enabled || !drop->mimeData()) {
        drop->ignore();
        return true;
      }
      const QList<QByteArray> paths = DroppedPaths(*drop->mimeData());
      // Hovering checked only the format, so a list holding just web links gets this far and is
      // refused here.
      if (paths.isEmpty()) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      if (callbacks_.dropped) callbacks_.dropped(paths);
      return true;
    }
    case QEvent::ContextMenu:
      if (enabled && callbacks_.menu)
        callbacks_.menu(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    case QEvent::KeyPress:
      // The keypad flag is masked out so that the numeric pad's Del counts too, while Shift+Delete
      // goes on to the list.
      if (watched == list_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
          (static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (enabled && callbacks_.deleted) callbacks_.deleted();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace ui
