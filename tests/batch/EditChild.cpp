// One edit over real files through the system's file service, going on past
// every file it must leave (as karvelo-cli --keep-going does), for the tests
// that run two of these at once, or one beside another program's saves.
//   batch_edit_child <folder> <count> <font|align>
// edits <folder>/f0000.html ... and prints one line per file it left:
// "<path>\t<message>". Exit code 0, 64 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "batch/FileService.h"
#include "markup/MarkupEdits.h"

namespace {

std::string EntryName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "f%04d.html", index);
  return name;
}

void Report(const batch::FileError& e) { std::printf("%s\t%s\n", e.path().c_str(), e.what()); }

}  // namespace

int main(int argc, char** argv) {
  const std::string edit = argc == 4 ? argv[3] : "";
  if (edit != "font" && edit != "align") {
    std::fprintf(stderr, "usage: %s <folder> <count> <font|align>\n", argv[0]);
    return 64;
  }
  const std::string folder = argv[1];
  const int count = std::atoi(argv[2]);
  auto files = batch::MakeSystemFileService(batch::StaleTemporaries::Remove, Report);
  for (int i = 0; i < count; ++i) {
    const std::string path = folder + "/" + EntryName(i);
    try {
      std::string text = files->ReadWholeFile(path, 0);
      if (edit == "font") markup::RemoveFontTags(text);
      else markup::RemoveAlignAttributes(text);
      files->ReplaceContents(path, text);
    } catch (const batch::FileError& e) {
      Report(e);
    }
  }
  try {
    files->SyncFolders();
  } catch (const batch::FileError& e) {
    Report(e);
  }
  std::fflush(stdout);
  return 0;
}
