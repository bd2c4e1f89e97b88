// What the main window's file list takes beyond clicks: drops of files and
// folders, its context menu and the Delete key. Installed on the list, it
// hands each to a callback, and only while the list is enabled: a run
// disables the list's group, and with it drops, the menu and the key.
//
//   new FileListInput(list, {.dropped = ..., .menu = ..., .deleted = ...});
#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPoint>

class QListWidget;

namespace ui {

class FileListInput : public QObject {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void(const QList<QByteArray>&)> dropped;  // local paths, drop order
    std::function<void(const QPoint&)> menu;                // global position
    std::function<void()> deleted;                          // the Delete key
  };

  // Owned by `list`.
  FileListInput(QListWidget* list, Callbacks callbacks);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QListWidget* list_;
  Callbacks callbacks_;
};

}  // namespace ui
