// The report of the last run in Qt ("Bericht des letzten Laufs..."): the
// text of window::RunReport in a read-only field that the user can select
// from, "Kopieren" (the whole report to the clipboard) and "Schließen"
// (also Esc). It shows what the window logic made and decides nothing.
//
//   ReportDialog dialog(main_window, title, text);
//   dialog.exec();
#pragma once

#include <QDialog>
#include <QString>

namespace ui {

class ReportDialog : public QDialog {
  Q_OBJECT

 public:
  ReportDialog(QWidget* parent, const QString& title, const QString& text);
};

}  // namespace ui
