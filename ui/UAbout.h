// The About window: product name and version, credit line, copyright,
// "Freeware", the banner, the maker's logo, a link to the maker's web site
// (Label6) and a button that opens the read-me beside the program.
//
// TfrmAbout is a fixed-size dialog of client size 378 x 253 with a close box
// only, laid out in resources/UAbout.ui. BtnOk ("&OK") has the focus when the
// window is shown; Enter and Esc both press it and it accepts the dialog,
// while the close box rejects it. Tab moves the focus on to the link Label6
// (shown in the selection's colours then), where Enter or Space opens the
// web site (window::AboutPresenter's keyboard rule, which the Win32 view
// follows as well); nothing else takes the focus. Closing only hides the window, so
// one instance serves every showing: it is centred on the screen that holds
// the mouse pointer the first time it is shown and keeps its place after that.
//
// In a light theme its colours are fixed, backgrounds and texts together
// (black on a light button face, the blue link, the white banner strip). In
// a dark theme (the theme's window colour darker than mid-grey) it follows
// the theme as the main window and the preview do: the theme's face, texts
// and link colour; the banner's strip stays white, as the banner is drawn on
// white. A change of theme while it is open is followed too.
//
// TfrmAbout is the Qt view of window::AboutPresenter, which decides what the
// link and the read-me button do (window/AboutPresenter.h): Label6Click hands
// the maker's web address to the shell (a window::ShellOpener), BtnReadmeClick
// hands it the read-me beside the program. Neither waits: the window stays usable, and whenever
// the shell's verdict comes, a result of 32 or less shows an error box
// ("Konnte URL <host> nicht öffnen." / "Konnte readme.txt nicht öffnen");
// the window stays open.
//
//   TfrmAbout about;             // hidden
//   about.exec();                // modal; the result does not matter
#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QString>

#include "window/AboutPresenter.h"
#include "window/AboutView.h"
#include "window/ShellOpener.h"

namespace Ui {
class TfrmAbout;
}

namespace ui {

using window::ReadmeFileName;

// The running program's own executable, every symbolic link resolved, in
// the system's separators: started as /usr/bin/karvelo, a link to
// ../lib/karvelo/karvelo, it is "/usr/lib/karvelo/karvelo", so the read-me
// is looked for beside the real program, not beside the link.
QString ProgramFilePath();

// The read-me beside the program whose executable is `program_path`
// (window::ReadmePathFor on Qt's strings).
//   "/opt/karvelo/karvelo" -> "/opt/karvelo/readme.txt"
//   "/karvelo"             -> "/readme.txt"
QString ReadmePathFor(const QString& program_path);

class TfrmAbout : public QDialog, private window::AboutView {
  Q_OBJECT

 public:
  explicit TfrmAbout(QWidget* parent = nullptr);
  ~TfrmAbout() override;

  // The shell that opens the web site and the read-me; not owned. Null
  // puts the system's shell (with this window as the owner) back.
  void SetShell(window::ShellOpener* shell);

  // Where the program's own path comes from; by default ProgramFilePath().
  // Asked again on every click.
  void SetProgramPathSource(std::function<QString()> source);

  // The host name Label6 shows (and the failure message repeats) and the
  // address it opens. Label6 keeps its left edge and takes its text's width.
  void SetMakerSite(const QString& host, const QString& url);

  // Opens the maker's web site; on failure, when it is known, shows the
  // error box.
  void Label6Click() { presenter_.LinkClicked(); }
  // Opens the read-me beside the program; on failure, when it is known,
  // shows the error box.
  void BtnReadmeClick() { presenter_.ReadmeClicked(); }

  window::AboutPresenter& Presenter() { return presenter_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The face, texts and link in the light theme's fixed colours or the dark
  // theme's own.
  void ApplyThemeColours();

  // window::AboutView
  void ShowMakerHost(const std::string& host) override;
  void ShowError(const std::string& text) override;
  void CentreOnScreen() override;
  void FocusOk() override;

  std::unique_ptr<Ui::TfrmAbout> ui_;
  std::unique_ptr<window::ShellOpener> system_shell_;
  std::function<QString()> program_path_;
  window::AboutPresenter presenter_;
};

}  // namespace ui
