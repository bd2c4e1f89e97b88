// Group commit for the POSIX file service: replacements written to their
// temporary files wait here in groups, are made durable together and are
// then renamed over their files in the order they came. Internal to the
// service.
//
//   GroupCommit commit(calls, lookup, on_failure);
//   commit.Add(Pending{path, where, std::move(temp), std::move(original)}, size);
//   ...
//   commit.Commit();  // everything added is in place (or failed)
//
// A group closes at kGroupFiles files (fewer under a low limit of open
// files, as every pending file is held open) or kGroupBytes bytes. A closed
// group is made durable on a helper thread while the caller writes the next
// one; when that one closes too, or Commit is called, the durable group is
// checked and renamed, then the changed folders are synced.
//
// The rename and the check that the file is still as loaded are one step
// where the filesystem can swap two names (renameat2 RENAME_EXCHANGE): the
// temporary and the file swap, and the file that came out must be the one
// loaded (same inode, size and modification time), else the swap is undone
// and the file refused. Elsewhere the check comes right before a plain
// rename. Either way each pending file's load descriptor, which holds the
// run's lock on it (see PosixFileService.h), stays open until the rename.
#pragma once

#ifndef _WIN32

#include <sys/stat.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files/FileService.h"
#include "files/posix/Descriptor.h"
#include "files/posix/PathLookup.h"
#include "files/posix/SystemCalls.h"
#include "files/posix/TemporaryFiles.h"

namespace files::posix {

// A group is committed once it holds this many files or bytes.
inline constexpr std::size_t kGroupFiles = 256;
inline constexpr std::size_t kGroupBytes = std::size_t{64} << 20;

// Files from which on a group is large: its filesystem is synced as a whole
// (for that many of its files on one filesystem), its fsyncs run on
// kSyncThreads threads, and its replaced files are closed on helper
// threads. A few files (a short run, a file committed on its own) take their
// own fsyncs, as quick and not waiting for other programs' writes.
inline constexpr std::size_t kLargeGroupFiles = 16;

// Threads that fsync the files of a large group, counting the calling one.
inline constexpr std::size_t kSyncThreads = 8;

// Threads that close the replaced files of a group.
inline constexpr std::size_t kReleaseThreads = 4;

// One replacement written to its temporary file and waiting to be moved over
// the file it replaces.
struct Pending {
  std::string path;  // as the caller passed it, for messages
  Located target;
  TemporaryFile temp;
  // The file it replaces, open until the rename: its old content's blocks
  // are freed when this last reference goes (see ReleaseOriginals).
  Descriptor original;
};

class GroupCommit {
 public:
  // `lookup` checks each file again before its rename; `on_failure` (empty,
  // or see CommitFailureHandler) must outlive this.
  GroupCommit(SystemCalls& calls, PathLookup& lookup, const CommitFailureHandler& on_failure);
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;
  // What was never committed keeps its old content: the temporaries go.
  ~GroupCommit();

  // Adds a written replacement of `bytes` bytes; a full group is handed to
  // the helper thread, after the group synced meanwhile is put in place
  // (whose failures this throws, or hands to the handler).
  void Add(Pending pending, std::size_t bytes);

  // Makes every pending temporary durable, then moves each over its file
  // after checking that the file is still as loaded, then syncs the folders:
  // first the group already being synced, then the rest. The first failure
  // ends the commit: the files before it are replaced, it and those after it
  // keep their content and lose their temporaries.
  void Commit();

  // Whether a replacement of the file `file` describes is waiting.
  bool IsPending(const struct stat& file) const {
    return pending_inodes_.count({file.st_dev, file.st_ino}) != 0;
  }

  // Notes a folder whose entries changed outside a group (a copy).
  void NoteChangedFolder(const FolderRef& folder) {
    unsynced_folders_.emplace(folder->path, folder);
  }

  // Makes the new names durable. A filesystem that cannot sync a folder
  // (EINVAL) is left as it is. False when a sync failed; then
  // `failed_folder` and `error_number` say where and why (of the first).
  bool SyncChangedFolders(std::string* failed_folder = nullptr, int* error_number = nullptr);

 private:
  void Advance();
  std::vector<Pending> TakePending();
  void FinishSyncing();
  void PutInPlace(std::vector<Pending>& group, const std::vector<int>& sync_errors);
  bool MoveIntoPlace(Pending& p, std::string& error, int& error_number);
  void ReleaseOriginals(std::vector<Descriptor> originals);
  std::vector<int> SyncEach(const std::vector<Pending>& group);

  SystemCalls& calls_;
  PathLookup& lookup_;
  const CommitFailureHandler& on_commit_failure_;
  // Replacements written but not yet in place, in the order they came.
  std::vector<Pending> pending_;
  std::size_t pending_bytes_ = 0;
  std::set<std::pair<dev_t, ino_t>> pending_inodes_;
  // A full group whose temporaries a helper thread is syncing, and per member
  // the sync's error number, 0 when it is durable (once the thread is joined).
  struct Syncing {
    std::vector<Pending> group;
    std::vector<int> sync_errors;
    std::thread worker;
  } syncing_;
  std::thread releasing_;  // closing the last group's replaced files
  // Pending files are held open (each temporary keeps its lock that way):
  // two groups stay well inside the process's limit of open files.
  const std::size_t group_files_;
  std::map<std::string, FolderRef> unsynced_folders_;
};

}  // namespace files::posix

#endif  // _WIN32
