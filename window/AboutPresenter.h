// What the About window decides, for every toolkit: the web link opens the
// maker's site, the read-me button opens "readme.txt" beside the program,
// each through a window::ShellOpener, and a result of 32 or less shows its
// error text ("Konnte URL <host> nicht öffnen." / "Konnte readme.txt nicht
// öffnen") while the window stays open. The first showing centres the
// window; every showing starts with BtnOk focused.
//
// The keyboard: BtnOk and the link Label6 take the focus, the link by Tab
// only (after BtnOk, then back to it), never by a click; while it has the
// focus, Enter or Space opens the site (LinkKeyPressed), once per press.
// BtnReadme never takes the focus.
//
// Neither action waits: the opener may give its verdict later, and the URL
// message then still names the host shown at the time of the click. The
// read-me path is formed anew on every click from the program's path, asked
// of the program path source each time.
//
//   AboutPresenter presenter(view, shell, [] { return ProgramFile(); });
//   presenter.SetMakerSite("karvelo.example.org", "https://karvelo.example.org/");
//   presenter.ReadmeClicked();   // opens "/opt/karvelo/readme.txt"
#pragma once

#include <functional>
#include <string>

#include "window/AboutView.h"
#include "window/ShellOpener.h"

namespace window {

// The read-me's file name, looked for in the program's folder.
inline constexpr char ReadmeFileName[] = "readme.txt";

// The read-me beside the program whose executable is `program_path`: its
// folder part, one separator, then ReadmeFileName.
//   "/opt/karvelo/karvelo"              -> "/opt/karvelo/readme.txt"
//   "/karvelo"                          -> "/readme.txt"
//   "C:\\Programme\\Karvelo\\karvelo.exe" -> "C:\\Programme\\Karvelo\\readme.txt" (Windows)
std::string ReadmePathFor(const std::string& program_path);

// A key pressed while the link has the focus, as the view reads it (a key
// with Ctrl, Alt or Shift is kOther).
enum class LinkKey { kEnter, kSpace, kOther };

class AboutPresenter {
 public:
  // `shell` must outlive the presenter (or be replaced by SetShell first).
  // `program_path` gives the full path of the running program's executable.
  AboutPresenter(AboutView& view, ShellOpener& shell, std::function<std::string()> program_path);

  void SetShell(ShellOpener& shell) { shell_ = &shell; }
  void SetProgramPathSource(std::function<std::string()> program_path);
  // The host name the link shows (and the failure message repeats) and the
  // address it opens.
  void SetMakerSite(const std::string& host, const std::string& url);
  const std::string& MakerHost() const { return maker_host_; }
  const std::string& MakerUrl() const { return maker_url_; }

  // --- Events of the view ---
  void Shown();        // every showing
  void LinkClicked();  // Label6: a click
  // A key on the focused link: Enter and Space open the site unless the key
  // repeats (held down). Returns whether the key is the link's, so that the
  // view keeps it from the window's default button.
  bool LinkKeyPressed(LinkKey key, bool repeated);
  void ReadmeClicked();  // BtnReadme

 private:
  AboutView& view_;
  ShellOpener* shell_;
  std::function<std::string()> program_path_;
  std::string maker_host_;
  std::string maker_url_;
  bool placed_ = false;
};

}  // namespace window
