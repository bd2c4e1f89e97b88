// A batch run over real files with a console stand-in for the window and the
// platform, for the kill test to end at random moments.
//   batch_kill_child <folder> <count> <backups 0|1> [kill-before-rename]
// runs all four edits over <folder>/f0000.html ... and answers every question
// with "&Ja". Exit code 0 after "Alles erledigt.", 2 after an error. With
// kill-before-rename the process kills itself (SIGKILL) at its first rename
// of a replaced file: after the first group is durable, before its renames.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "UnattendedRun.h"
#include "batch/BatchRun.h"
#include "batch/FileService.h"
#include "batch/PosixFileService.h"

namespace {

class KilledBeforeRename : public batch::SystemCalls {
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

std::string EntryName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "f%04d.html", index);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "kill-before-rename")) {
    std::fprintf(stderr, "usage: %s <folder> <count> <backups 0|1> [kill-before-rename]\n",
                 argv[0]);
    return 64;
  }
  const std::string folder = argv[1];
  test_support::UnattendedWindow window([&folder](int i) { return folder + "/" + EntryName(i); },
                                        std::atoi(argv[2]), std::atoi(argv[3]) != 0);
  test_support::UnattendedPlatform platform;
  KilledBeforeRename killed;
  auto files = argc == 5 ? batch::MakePosixFileService(killed) : batch::MakeSystemFileService();
  batch::RunBatch(window, platform, *files);
  if (platform.error.empty()) return 0;
  std::fprintf(stderr, "%s\n", batch::ErrorDisplayText(platform.error).c_str());
  return 2;
}
