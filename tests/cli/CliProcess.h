// Running the real karvelo-cli (KARVELO_CLI, set by the build) as a child
// process, and snapshots of a folder tree for comparing before and after.
//
//   CliResult r = RunKarveloCli({"--dry-run", "--remove-font", folder});
//   r.exit_code, r.out, r.err
//   EXPECT_EQ(SnapshotTree(folder), before);  // names, kinds, sizes, inodes, times, bytes
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FileHelpers.h"

namespace test_support {

namespace fs = std::filesystem;

struct CliResult {
  int exit_code = -1;  // -1: did not exit normally
  std::string out;
  std::string err;
};

// How the child starts: in which folder, and whether standard input is
// closed rather than /dev/null (so that the program's first new descriptor
// is 0).
struct CliStart {
  std::string folder;  // empty: this process's folder
  bool close_input = false;
};

// Runs karvelo-cli with `arguments`, standard input from /dev/null (or
// holding `input`), its output streams into files of a scratch folder (no
// pipe to fill up).
inline CliResult RunKarveloCli(const std::vector<std::string>& arguments,
                               const std::string* input = nullptr, const CliStart& start = {}) {
  test_support::TempFolder scratch;
  const std::string out_path = scratch / "out", err_path = scratch / "err";
  const std::string in_path = input ? scratch / "in" : std::string("/dev/null");
  if (input) test_support::WriteFile(in_path, *input);
  CliResult result;
  result.exit_code = RunProgram(KARVELO_CLI, arguments,
                                {.input = in_path,
                                 .close_input = start.close_input,
                                 .output = out_path,
                                 .error = err_path,
                                 .folder = start.folder})
                         .ExitCode();
  result.out = test_support::ReadFile(out_path);
  result.err = test_support::ReadFile(err_path);
  return result;
}

// Everything a run could change about one entry of a tree. Access times are
// left out: reading a file may set them, and a dry run reads.
struct EntryState {
  std::string kind;  // "file", "folder", "link", "other"
  ino_t inode = 0;
  mode_t mode = 0;
  nlink_t links = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  std::string bytes;  // files: content; links: target

  bool operator==(const EntryState& o) const {
    return kind == o.kind && inode == o.inode && mode == o.mode && links == o.links &&
           size == o.size && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec && bytes == o.bytes;
  }
};

inline std::ostream& operator<<(std::ostream& os, const EntryState& e) {
  return os << e.kind << " inode " << e.inode << " size " << e.size << " mtime " << e.mtime.tv_sec
            << "." << e.mtime.tv_nsec << " ctime " << e.ctime.tv_sec << "." << e.ctime.tv_nsec;
}

// The state of `root` and everything below it, by path relative to `root`.
inline std::map<std::string, EntryState> SnapshotTree(const std::string& root) {
  std::map<std::string, EntryState> tree;
  auto take = [&](const fs::path& path, const std::string& key) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return;
    EntryState e;
    e.kind = S_ISREG(info.st_mode)   ? "file"
             : S_ISDIR(info.st_mode) ? "folder"
             : S_ISLNK(info.st_mode) ? "link"
                                     : "other";
    e.inode = info.st_ino;
    e.mode = info.st_mode;
    e.links = info.st_nlink;
    e.size = info.st_size;
    e.mtime = info.st_mtim;
    e.ctime = info.st_ctim;
    if (e.kind == "file") e.bytes = test_support::ReadFile(path.string());
    if (e.kind == "link") e.bytes = fs::read_symlink(path).string();
    tree[key] = e;
  };
  take(root, ".");
  for (const auto& entry : fs::recursive_directory_iterator(root))
    take(entry.path(), fs::relative(entry.path(), root).string());
  return tree;
}

}  // namespace test_support
