// A batch run over real files with a console stand-in for the window and the
// platform, for the kill test to end at random moments.
//   batch_kill_child <folder> <count> <backups 0|1>
// runs all four edits over <folder>/f0000.html ... and answers every question
// with "&Ja". Exit code 0 after "Alles erledigt.", 2 after an error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "batch/BatchRun.h"
#include "batch/BatchWindow.h"
#include "batch/FileService.h"
#include "batch/Platform.h"

namespace {

std::string EntryName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "f%04d.html", index);
  return name;
}

class ConsoleWindow : public batch::BatchWindow {
 public:
  ConsoleWindow(std::string folder, int count, bool backups)
      : folder_(std::move(folder)), count_(count), backups_(backups) {}
  int FileCount() const override { return count_; }
  std::string FileAt(int index) const override { return folder_ + "/" + EntryName(index); }
  bool RemoveFontChecked() const override { return true; }
  bool RemoveAlignChecked() const override { return true; }
  bool DeleteStylesheetChecked() const override { return true; }
  bool AddStylesheetChecked() const override { return true; }
  bool BackUpChecked() const override { return backups_; }
  std::string BackUpPrefix() const override { return "backup_"; }
  std::string LinkHref() const override { return "neu.css"; }
  void ShowProgress(int, int, const std::string&) override {}
  void ResetStatus() override {}
  void EnableInputs(bool) override {}
  bool EndRequested() const override { return false; }

 private:
  std::string folder_;
  int count_;
  bool backups_;
};

class ConsolePlatform : public batch::Platform {
 public:
  bool failed = false;
  batch::MessageAnswer ShowMessage(std::string_view text, batch::MessageKind,
                                   batch::MessageButtons buttons) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    return buttons == batch::MessageButtons::Ok ? batch::MessageAnswer::Ok
                                                : batch::MessageAnswer::Yes;
  }
  void SetBusyCursor(bool) override {}
  void ProcessMessages() override {}
  void ShowError(std::string_view message) override {
    std::fprintf(stderr, "%s\n", batch::ErrorDisplayText(message).c_str());
    failed = true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <folder> <count> <backups 0|1>\n", argv[0]);
    return 64;
  }
  ConsoleWindow window(argv[1], std::atoi(argv[2]), std::atoi(argv[3]) != 0);
  ConsolePlatform platform;
  auto files = batch::MakeSystemFileService();
  batch::RunBatch(window, platform, *files);
  return platform.failed ? 2 : 0;
}
