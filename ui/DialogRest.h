// File dialogs that the main window keeps hidden for later showings, kept
// from watching folders while they are hidden. Qt's file dialog lists the
// folder it shows through a file-system model that watches that folder (and
// the others it has listed) for as long as the dialog exists; a run that
// rewrites thousands of files in that folder would make the hidden dialog
// list it again and again on the window's thread. At rest a dialog watches
// nothing and points at no folder; woken, it shows the folder it showed last,
// listed afresh and watched while it is open.
//
//   PutDialogToRest(*dialog);        // after creating it and after each showing
//   WakeDialog(*dialog);
//   dialog->exec();
//   PutDialogToRest(*dialog);
#pragma once

class QFileDialog;

namespace ui {

// Remembers the folder the dialog shows, drops its model's watcher and turns
// its view to no folder.
void PutDialogToRest(QFileDialog& dialog);

// Lets the model watch again and turns the dialog back to the remembered
// folder, which its model then lists anew.
void WakeDialog(QFileDialog& dialog);

}  // namespace ui
