#include "ui/Startup.h"

#include "ui/ProgramIcon.h"
#include "ui/UAbout.h"
#include "ui/UHaupt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

bool SetUpApplication(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("Karvelo"));
  QApplication::setApplicationVersion(QStringLiteral(KARVELO_VERSION));
  QGuiApplication::setDesktopFileName(DesktopId());
  QApplication::setWindowIcon(ProgramIcon());
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

  // Owned by the application, which outlives every window.
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_de"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    return true;
  }
  delete translator;
  return false;
}

int RunMainWindow() {
  // The first window created becomes the main window; closing it ends the
  // loop. Its first showing collapses it and centres it on the screen that
  // holds the mouse pointer.
  THaupt Haupt;
  // The About window: one instance, created hidden right after the main
  // window; the About button shows it modally and closing only hides it.
  TfrmAbout frmAbout(&Haupt);
  Haupt.SetAboutWindow(&frmAbout);
  Haupt.show();
  return QApplication::exec();
}

int RunKarvelo(int& argc, char** argv) {
  QApplication app(argc, argv);
  SetUpApplication(app);
  return RunMainWindow();
}

}  // namespace ui
