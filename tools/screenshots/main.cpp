// Writes the pictures of Karvelo's windows that the documentation and the
// AppStream metadata show into a folder: the main window with two files
// listed, the same window as a run shows it, the preview of a page and the
// About window. It draws the real windows off screen, so the pictures follow
// every change of the forms.
//
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/screenshots docs/screenshots
#include <cstdio>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "files/posix/PosixFileService.h"
#include "files/posix/SystemCalls.h"
#include "texts/Texts.h"
#include "ui/PreviewDialog.h"
#include "ui/Startup.h"
#include "ui/UAbout.h"
#include "ui/UHaupt.h"
#include "window/Preview.h"

namespace {

// A legacy page with FONT tags and an ALIGN attribute.
constexpr char kPage[] =
    "<HTML><HEAD><TITLE>Seite</TITLE></HEAD>\n<BODY>\n<P>eins</P>\n<P>zwei</P>\n"
    "<FONT FACE=\"Arial\" SIZE=2>Hallo</FONT>\n<P>drei</P>\n<P>vier</P>\n<P>fuenf</P>\n"
    "<P>sechs</P>\n<P>sieben</P>\n<P>acht</P>\n<P ALIGN=center>Mitte</P>\n<P>neun</P>\n"
    "<font size=1>klein</font></BODY></HTML>";

bool Save(QWidget& widget, const QDir& folder, const QString& name) {
  widget.show();
  if (!QTest::qWaitForWindowExposed(&widget)) return false;
  const QString path = folder.filePath(name);
  if (!widget.grab().save(path)) return false;
  std::printf("%s\n", qPrintable(path));
  return true;
}

bool WritePage(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(kPage) == qint64(sizeof kPage - 1);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::SetUpApplication(app);
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshots FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) return 1;

  ui::THaupt window;
  auto* list = window.findChild<QListWidget*>(QStringLiteral("BoxFiles"));
  list->addItems(
      {QStringLiteral("/home/anna/web/index.html"), QStringLiteral("/home/anna/web/kontakt.html")});
  window.findChild<QCheckBox*>(QStringLiteral("CheckFONT"))->setChecked(true);
  window.findChild<QCheckBox*>(QStringLiteral("CheckBackUp"))->setChecked(true);
  if (!Save(window, folder, QStringLiteral("main-window.png"))) return 1;

  // As a run shows it: inputs locked, the status panel in view.
  window.EnableInputs(false);
  window.ShowProgress(1, 2, texts::RemovingFontText("kontakt.html"));
  if (!Save(window, folder, QStringLiteral("run.png"))) return 1;

  QTemporaryDir site;
  const QString page = site.filePath(QStringLiteral("a.html"));
  if (!site.isValid() || !WritePage(page)) return 1;
  auto files = files::MakePosixFileService(files::RealSystemCalls());
  window::PreviewChoices choices;
  choices.edits = {markup::Edit::kRemoveFont, markup::Edit::kRemoveAlign};
  ui::PreviewDialog preview(&window, window::MakePreview(choices, page.toStdString(), *files));
  if (!Save(preview, folder, QStringLiteral("preview.png"))) return 1;

  ui::TfrmAbout about;
  if (!Save(about, folder, QStringLiteral("about.png"))) return 1;
  return 0;
}
