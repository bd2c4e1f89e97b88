#include "window/AboutPresenter.h"

#include "files/Paths.h"
#include "texts/Texts.h"

namespace window {

std::string ReadmePathFor(const std::string& program_path) {
  return files::EnsureTrailingSeparator(files::ExtractFileDir(program_path)) + ReadmeFileName;
}

AboutPresenter::AboutPresenter(AboutView& view, ShellOpener& shell,
                               std::function<std::string()> program_path)
    : view_(view), shell_(&shell), program_path_(std::move(program_path)) {}

void AboutPresenter::SetProgramPathSource(std::function<std::string()> program_path) {
  program_path_ = std::move(program_path);
}

void AboutPresenter::SetMakerSite(const std::string& host, const std::string& url) {
  maker_host_ = host;
  maker_url_ = url;
  view_.ShowMakerHost(host);
}

void AboutPresenter::Shown() {
  // Centred once; later showings keep wherever the window was last.
  if (!placed_) {
    placed_ = true;
    view_.CentreOnScreen();
  }
  // Every showing starts with BtnOk focused, wherever the focus was before.
  view_.FocusOk();
}

void AboutPresenter::LinkClicked() {
  // The verdict may come long after the click; the message repeats the host
  // shown at the time of the click.
  shell_->Open(maker_url_, [this, host = maker_host_](int code) {
    if (!ShellSucceeded(code)) view_.ShowError(texts::CannotOpenUrlMessage(host));
  });
}

void AboutPresenter::ReadmeClicked() {
  const std::string path = ReadmePathFor(program_path_ ? program_path_() : std::string());
  shell_->Open(path, [this](int code) {
    if (!ShellSucceeded(code)) view_.ShowError(std::string(texts::kCannotOpenReadme));
  });
}

bool AboutPresenter::LinkKeyPressed(LinkKey key, bool repeated) {
  if (key == LinkKey::kOther) return false;
  if (!repeated) LinkClicked();
  return true;
}

}  // namespace window
