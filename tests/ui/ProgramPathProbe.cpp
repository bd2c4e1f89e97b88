// Prints the program path the About window uses and the read-me path it
// forms from it, one per line, so that a test can start this program through
// symbolic links and see what the window would open.
#include <cstdio>

#include <QCoreApplication>

#include "ui/UAbout.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString program = ui::ProgramFilePath();
  std::printf("%s\n%s\n", qPrintable(program), qPrintable(ui::ReadmePathFor(program)));
  return 0;
}
