// The real main window running a batch over the files its arguments name,
// for the window kill test to end at random moments:
//   window_kill_child FILE|FOLDER...
// Starts like the program (offscreen): the arguments become the list's
// entries, then the four edits are ticked and "&Ausführen" is clicked as a
// user would; "run" and a line end go to standard output right before the
// click. Exit code 0 once "Alles erledigt." has been shown, 3 when the run
// ended otherwise.
#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "ModalAnswerer.h"
#include "texts/Texts.h"
#include "ui/FileEntries.h"
#include "ui/Startup.h"
#include "ui/UHaupt.h"
#include "ui/UiText.h"

using test_support::ModalAnswerer;

using ui::UiText;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::SetUpApplication(app);
  QList<QByteArray> arguments;
  for (int i = 1; i < argc; ++i) arguments << QByteArray(argv[i]);
  const ui::CommandLine line = ui::ParseCommandLine(arguments);
  if (line.action != ui::CommandLine::Action::Run || line.paths.isEmpty()) return 64;

  ui::THaupt window;
  window.AddPaths(ui::ArgumentPaths(line.paths, QFile::encodeName(QDir::currentPath())));
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 65;
  for (const char* name : {"CheckFONT", "CheckALIGN", "CheckDelCSS", "CheckAddCSS"})
    window.findChild<QCheckBox*>(QLatin1String(name))->setChecked(true);

  QString message;
  ModalAnswerer answers;
  answers.Then([&](QWidget* box) {
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      message = label->text();
    static_cast<QDialog*>(box)->accept();
  });
  std::fputs("run\n", stdout);
  std::fflush(stdout);
  QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("BtnExec")), Qt::LeftButton);
  return message == UiText(texts::kAllDone) ? 0 : 3;
}
