// A short Karvelo session for the stored-settings test, run as a child
// process under the environment the test gives it (empty HOME and
// XDG_CONFIG_HOME): the main window adds <folder>/a.html through the open
// dialog, after switching the dialog to its detail view, and is then
// destroyed with its dialog. Exit code 0 when the file was added; with the
// argument "fresh", also only when the dialog's history does not hold that
// folder and the dialog did not start in it, as after an earlier session.
//
//   no_settings_child <folder> [fresh]
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include "ModalAnswerer.h"
#include "WindowTestSupport.h"
#include "ui/Startup.h"
#include "ui/UHaupt.h"

using test_support::ChooseFiles;
using test_support::ModalAnswerer;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::SetUpApplication(app);
  if (argc < 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const bool fresh = argc > 2 && QByteArray(argv[2]) == "fresh";

  int added = 0;
  bool clean = true;
  {
    ui::THaupt haupt;
    haupt.show();
    ModalAnswerer answers;
    answers.Then([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) return;
      if (fresh) {
        // Nothing of an earlier session's folder: not in the history, not
        // where the dialog starts.
        const QString earlier = QDir(folder).absolutePath();
        for (const QString& seen : dialog->history())
          if (QDir(seen).absolutePath() == earlier) clean = false;
        if (dialog->directory().absolutePath() == earlier) clean = false;
        std::printf("history %s\n", qPrintable(dialog->history().join(QLatin1Char(' '))));
      }
      dialog->setViewMode(QFileDialog::Detail);
      ChooseFiles(dialog, folder, {QStringLiteral("a.html")});
    });
    // A guard against a dialog that never comes up.
    QTimer::singleShot(10000, [] { QApplication::exit(3); });
    haupt.BtnAddItemClick();
    added = haupt.FileCount();
  }  // the window and its dialog are gone here
  std::printf("added %d, clean %d\n", added, clean ? 1 : 0);
  return added == 1 && clean ? 0 : 1;
}
