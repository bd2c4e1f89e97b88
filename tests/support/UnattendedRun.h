// A window side and a platform side for runs that no user watches, such as
// the kill test's child program and the run benchmark: all four edits ticked,
// prefix "backup_", href "neu.css", every question answered "&Ja" (or "OK"),
// and the error that ends a run kept for the caller.
//
//   UnattendedWindow window([](int i) { return "/d/f" + std::to_string(i); }, 3, true);
//   UnattendedPlatform platform;
//   batch::RunBatch(window, platform, *files);
//   if (!platform.error.empty()) { /* the run ended with this error */ }
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "batch/Platform.h"
#include "batch/RunHost.h"

namespace test_support {

class UnattendedWindow : public batch::RunHost {
 public:
  UnattendedWindow(std::function<std::string(int)> entry, int count, bool backups)
      : entry_(std::move(entry)), count_(count), backups_(backups) {}
  int FileCount() const override { return count_; }
  std::string FileAt(int index) const override { return entry_(index); }
  bool EditChecked(markup::Edit) const override { return true; }
  bool BackUpChecked() const override { return backups_; }
  std::string BackUpPrefix() const override { return "backup_"; }
  std::string LinkHref() const override { return "neu.css"; }
  void ShowProgress(int, int, const std::string&) override {}
  void ResetStatus() override {}
  void EnableInputs(bool) override {}
  bool EndRequested() const override { return false; }

 private:
  std::function<std::string(int)> entry_;
  int count_;
  bool backups_;
};

class UnattendedPlatform : public batch::Platform {
 public:
  std::string error;  // the message of the error that ended the run, if any

  batch::MessageAnswer ShowMessage(std::string_view, batch::MessageKind,
                                   batch::MessageButtons buttons) override {
    return buttons == batch::MessageButtons::Ok ? batch::MessageAnswer::Ok
                                                : batch::MessageAnswer::Yes;
  }
  void SetBusyCursor(bool) override {}
  void ProcessMessages() override {}
  void ShowError(std::string_view message) override { error = message; }
};

}  // namespace test_support
