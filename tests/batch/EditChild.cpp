// One edit over real files through the system's file service, going on past
// every file it must leave (as karvelo-cli --keep-going does), for the tests
// that run two of these at once, or one beside another program's saves.
//   batch_edit_child <folder> <count> <font|align> [no-swap]
// edits <folder>/f0000.html ... and prints one line per file it left:
// "<path>\t<message>". With no-swap it works as on a filesystem that cannot
// swap two names (renameat2 RENAME_EXCHANGE fails with EINVAL). Exit code 0,
// 64 for a bad command line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/FileService.h"
#include "files/posix/PosixFileService.h"
#include "files/posix/SystemCalls.h"
#include "markup/MarkupEdits.h"

namespace {

std::string EntryName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "f%04d.html", index);
  return name;
}

class NoSwap : public files::SystemCalls {
 public:
  int ExchangeAt(int, const std::string&, const std::string&) override {
    errno = EINVAL;
    return -1;
  }
};

void Report(const files::FileError& e) { std::printf("%s\t%s\n", e.path().c_str(), e.what()); }

}  // namespace

int main(int argc, char** argv) {
  const std::string edit = argc >= 4 ? argv[3] : "";
  const bool no_swap = argc == 5 && std::string(argv[4]) == "no-swap";
  if ((edit != "font" && edit != "align") || (argc != 4 && !no_swap)) {
    std::fprintf(stderr, "usage: %s <folder> <count> <font|align> [no-swap]\n", argv[0]);
    return 64;
  }
  const std::string folder = argv[1];
  const int count = std::atoi(argv[2]);
  NoSwap without_swaps;
  auto files =
      no_swap ? files::MakePosixFileService(without_swaps, files::StaleTemporaries::Remove, Report)
              : files::MakeSystemFileService(files::StaleTemporaries::Remove, Report);
  for (int i = 0; i < count; ++i) {
    const std::string path = folder + "/" + EntryName(i);
    try {
      std::string text = files->ReadWholeFile(path, 0);
      if (edit == "font") markup::RemoveFontTags(text);
      else markup::RemoveAlignAttributes(text);
      files->ReplaceContents(path, text);
    } catch (const files::FileError& e) {
      Report(e);
    }
  }
  try {
    files->SyncFolders();
  } catch (const files::FileError& e) {
    Report(e);
  }
  std::fflush(stdout);
  return 0;
}
