// A batch run over real files with a console stand-in for the window and the
// platform, for the kill test to end at random moments.
//   batch_kill_child <folder> <count> <backups 0|1> [mode]
// runs all four edits over <folder>/f0000.html ... and answers every question
// with "&Ja". Exit code 0 after "Alles erledigt.", 2 after an error. The
// modes:
//   kill-before-rename  the process kills itself (SIGKILL) at its first
//                       rename of a replaced file: after the first group is
//                       durable, before its renames
//   kill-in-backup-<n>  it kills itself at the rename of its n-th backup copy
//                       (from 1): that copy is whole and durable under its
//                       temporary name
//   restore             restores the files from their backups instead of
//                       editing them (those without a backup are named)
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "UnattendedRun.h"
#include "batch/BatchRun.h"
#include "batch/Restore.h"
#include "files/FileService.h"
#include "files/posix/PosixFileService.h"

namespace {

class KilledBeforeRename : public files::SystemCalls {
 public:
  int RenameAt(int dir, const std::string& from, const std::string& to) override {
    ::raise(SIGKILL);
    return SystemCalls::RenameAt(dir, from, to);
  }
  int ExchangeAt(int dir, const std::string& from, const std::string& to) override {
    ::raise(SIGKILL);
    return SystemCalls::ExchangeAt(dir, from, to);
  }
};

class KilledInBackup : public files::SystemCalls {
 public:
  explicit KilledInBackup(int at) : left_(at) {}
  int RenameNoReplaceAt(int dir, const std::string& from, const std::string& to) override {
    if (--left_ == 0) ::raise(SIGKILL);
    return SystemCalls::RenameNoReplaceAt(dir, from, to);
  }

 private:
  int left_;
};

std::string EntryName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "f%04d.html", index);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 5 ? argv[4] : "";
  const std::string kill_in_backup = "kill-in-backup-";
  if ((argc != 4 && argc != 5) || (argc == 5 && mode != "kill-before-rename" && mode != "restore" &&
                                   !mode.starts_with(kill_in_backup))) {
    std::fprintf(stderr, "usage: %s <folder> <count> <backups 0|1> [mode]\n", argv[0]);
    return 64;
  }
  const std::string folder = argv[1];
  const int count = std::atoi(argv[2]);
  const auto entry = [&folder](int i) { return folder + "/" + EntryName(i); };
  test_support::UnattendedWindow window(entry, count, std::atoi(argv[3]) != 0);
  test_support::UnattendedPlatform platform;
  KilledBeforeRename killed;
  KilledInBackup killed_in_backup(
      mode.starts_with(kill_in_backup) ? std::atoi(mode.c_str() + kill_in_backup.size()) : 0);
  auto files = mode == "kill-before-rename"       ? files::MakePosixFileService(killed)
               : mode.starts_with(kill_in_backup) ? files::MakePosixFileService(killed_in_backup)
                                                  : files::MakeSystemFileService();
  if (mode == "restore") {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) entries.push_back(entry(i));
    const auto items = batch::FindBackups(entries, window.BackUpPrefix(), batch::LookUpEntry);
    batch::RestoreFiles(window, platform, *files, items, {.keep_going = true});
    return 0;
  }
  batch::RunBatch(window, platform, *files);
  if (platform.error.empty()) return 0;
  std::fprintf(stderr, "%s\n", batch::ErrorDisplayText(platform.error).c_str());
  return 2;
}
