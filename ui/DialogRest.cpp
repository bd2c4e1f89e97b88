#include "ui/DialogRest.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QVariant>

namespace ui {
namespace {

constexpr char kRestFolder[] = "karveloRestFolder";

QFileSystemModel* ModelOf(QFileDialog& dialog) {
  return dialog.findChild<QFileSystemModel*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

void PutDialogToRest(QFileDialog& dialog) {
  if (!dialog.property(kRestFolder).isValid())
    dialog.setProperty(kRestFolder, dialog.directory().absolutePath());
  if (QFileSystemModel* model = ModelOf(dialog))
    model->setOption(QFileSystemModel::DontWatchForChanges, true);  // deletes the watcher
  // The empty folder is the model's list of drives: nothing in it changes
  // with a run, and the folder left behind is listed anew when shown again.
  dialog.setDirectory(QString());
}

void WakeDialog(QFileDialog& dialog) {
  if (QFileSystemModel* model = ModelOf(dialog))
    model->setOption(QFileSystemModel::DontWatchForChanges, false);
  const QVariant folder = dialog.property(kRestFolder);
  dialog.setProperty(kRestFolder, QVariant());
  if (folder.isValid()) dialog.setDirectory(folder.toString());
}

}  // namespace ui
