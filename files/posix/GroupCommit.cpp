#include "files/posix/GroupCommit.h"

#ifndef _WIN32

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace files::posix {

namespace {

// Runs work(i) for every i below `count` on up to `threads` threads, the
// calling one included; on fewer when no more can be started.
template <typename Work>
void InParallel(std::size_t count, std::size_t threads, Work work) {
  std::atomic<std::size_t> next{0};
  const auto run = [&] {
    for (std::size_t i; (i = next++) < count;) work(i);
  };
  std::vector<std::thread> helpers;
  try {
    while (helpers.size() + 1 < std::min(threads, count)) helpers.emplace_back(run);
  } catch (const std::system_error&) {
    // Fewer threads, or none: the calling thread does the rest.
  }
  run();
  for (auto& helper : helpers) helper.join();
}

// kGroupFiles, or fewer when the limit of open files is low.
std::size_t GroupFiles() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return kGroupFiles;
  return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur) / 16, 1, kGroupFiles);
}

}  // namespace

GroupCommit::GroupCommit(SystemCalls& calls, PathLookup& lookup,
                         const CommitFailureHandler& on_failure)
    : calls_(calls), lookup_(lookup), on_commit_failure_(on_failure), group_files_(GroupFiles()) {}

GroupCommit::~GroupCommit() {
  if (syncing_.worker.joinable()) syncing_.worker.join();
  syncing_.group.clear();
  pending_.clear();
  if (releasing_.joinable()) releasing_.join();
}

void GroupCommit::Add(Pending pending, std::size_t bytes) {
  pending_bytes_ += bytes;
  pending_inodes_.emplace(pending.target.file.st_dev, pending.target.file.st_ino);
  pending_.push_back(std::move(pending));
  if (pending_.size() >= group_files_ || pending_bytes_ >= kGroupBytes) Advance();
}

void GroupCommit::Commit() {
  std::vector<Pending> group = TakePending();
  pending_inodes_.clear();
  FinishSyncing();
  if (group.empty()) return;
  const std::vector<int> sync_errors = SyncEach(group);
  PutInPlace(group, sync_errors);
}

// A full group: the group synced meanwhile is put in place, then this one
// is synced on a helper thread while the caller writes the next group.
void GroupCommit::Advance() {
  std::vector<Pending> group = TakePending();
  try {
    FinishSyncing();
  } catch (const FileError&) {
    pending_inodes_.clear();  // `group` is discarded: its files keep their content
    throw;
  }
  syncing_.group = std::move(group);
  syncing_.sync_errors.clear();
  try {
    syncing_.worker = std::thread([this] { syncing_.sync_errors = SyncEach(syncing_.group); });
  } catch (const std::system_error&) {
    syncing_.sync_errors = SyncEach(syncing_.group);
  }
}

std::vector<Pending> GroupCommit::TakePending() {
  std::vector<Pending> group = std::move(pending_);
  pending_.clear();
  pending_bytes_ = 0;
  return group;
}

// Waits for the group being synced, then puts it in place.
void GroupCommit::FinishSyncing() {
  if (syncing_.worker.joinable()) syncing_.worker.join();
  std::vector<Pending> group = std::move(syncing_.group);
  syncing_.group.clear();
  if (group.empty()) return;
  for (const Pending& p : group)
    pending_inodes_.erase({p.target.file.st_dev, p.target.file.st_ino});
  PutInPlace(group, syncing_.sync_errors);
}

// Renames the members of `group` whose temporaries are durable (no sync
// error), in order, each named only right before its rename, then syncs the
// changed folders. A member that fails keeps its old content and loses its
// temporary: the first ends the commit, and every later member and
// everything still pending lose theirs too; under a CommitFailureHandler
// each failure goes to the handler instead and the others are renamed.
//
// A temporary named just before its rename gets that name in the same or
// an earlier metadata transaction than the rename, so wherever the rename
// survives a crash, so does the link count the name gave the (already
// durable) file.
void GroupCommit::PutInPlace(std::vector<Pending>& group, const std::vector<int>& sync_errors) {
  std::vector<FileError> failures;
  std::vector<Descriptor> replaced;
  std::size_t done = 0;
  for (; done < group.size(); ++done) {
    Pending& p = group[done];
    std::string error;
    int error_number = 0;
    if (sync_errors[done] != 0) {
      error = kWriteErrorMessage;
      error_number = sync_errors[done];
    } else if (!lookup_.StillAsLoaded(p.target)) {
      error = ChangedSinceLoadMessage(p.path);
    } else if (!p.temp.Name()) {
      error = CannotCreateMessage(p.path);
      error_number = errno;
    } else {
      MoveIntoPlace(p, error, error_number);
    }
    if (!error.empty()) {
      failures.emplace_back(error, p.path, error_number);
      if (!on_commit_failure_) break;
      p.temp.Discard();
      continue;
    }
    p.temp.Release();
    replaced.push_back(std::move(p.original));
    unsynced_folders_.emplace(p.target.folder->path, p.target.folder);
  }
  ReleaseOriginals(std::move(replaced));
  group.clear();  // removes the temporaries not moved into place
  std::string folder;
  int folder_error = 0;
  if (!SyncChangedFolders(&folder, &folder_error))
    failures.emplace_back(std::string(kWriteErrorMessage), folder, folder_error);
  if (failures.empty()) return;
  if (!on_commit_failure_) throw failures.front();
  for (const FileError& failure : failures) on_commit_failure_(failure);
}

// Moves the named temporary of `p` over its file; on failure sets `error`
// (and the system's `error_number` where there is one) and leaves the file
// as it is, with the temporary still to be discarded. Where the filesystem
// swaps names, the file that came out of the swap is checked, so that a
// file another program (or another run) put in place since the check
// before is never overwritten; a swap that must be undone and cannot be
// leaves that file under the temporary's name, which is then kept.
bool GroupCommit::MoveIntoPlace(Pending& p, std::string& error, int& error_number) {
  Folder& folder = *p.target.folder;
  const int dir = folder.fd.get();
  if (!folder.no_exchange) {
    if (calls_.ExchangeAt(dir, p.temp.name(), p.target.name) == 0) {
      struct stat out {};
      if (calls_.FstatAt(dir, p.temp.name(), out) == 0 && SameFileUnwritten(p.target.file, out)) {
        p.temp.Discard();  // the old file, now under the temporary's name
        return true;
      }
      error = ChangedSinceLoadMessage(p.path);
      if (calls_.ExchangeAt(dir, p.temp.name(), p.target.name) != 0) {
        error_number = errno;
        p.temp.Keep();
      }
      return false;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
      error_number = errno;
      error =
          error_number == ENOENT ? ChangedSinceLoadMessage(p.path) : CannotCreateMessage(p.path);
      return false;
    }
    folder.no_exchange = true;
  }
  if (calls_.RenameAt(dir, p.temp.name(), p.target.name) == 0) return true;
  error_number = errno;
  error = CannotCreateMessage(p.path);
  return false;
}

// Closes the replaced files' old descriptors, those of a large group on
// helper threads while the caller goes on. The last close frees the old
// content's blocks, and where the filesystem discards freed blocks at once
// (ext4 without a journal, mounted with `discard`) that waits for the
// disk, about as long as the rest of a file's rewrite; several discards
// under way at once share that wait.
void GroupCommit::ReleaseOriginals(std::vector<Descriptor> originals) {
  if (releasing_.joinable()) releasing_.join();
  // A few files (a short run, a file committed on its own) are closed here.
  if (originals.size() < kLargeGroupFiles) return;
  try {
    releasing_ = std::thread([list = std::move(originals)]() mutable {
      InParallel(list.size(), kReleaseThreads, [&](std::size_t i) { list[i].Close(); });
    });
  } catch (const std::system_error&) {
    // No thread: the descriptors were closed here instead.
  }
}

// Makes the temporary file of every member of `group` durable; returns per
// member 0 when it is, else the error number of its failed sync. Where the filesystem syncs as a
// whole (SystemCalls::SyncWholeFilesystem) and holds at least kLargeGroupFiles members, one call
// does it for all of them, made through the member opened first so that a write error of any of
// them since is reported. Where that fails, and for every other member, each file is fsynced on its
// own, on kSyncThreads threads for a large group (fsyncs under way at once share the disk flushes),
// and each reports its own file's write errors.
std::vector<int> GroupCommit::SyncEach(const std::vector<Pending>& group) {
  std::vector<int> errors(group.size(), EIO);
  struct Filesystem {
    dev_t device;
    std::size_t first;  // the member opened first
    std::size_t members = 0;
    bool synced_whole = false;
  };
  std::vector<Filesystem> filesystems;
  std::vector<std::size_t> filesystem_of(group.size());  // index into filesystems
  for (std::size_t i = 0; i < group.size(); ++i) {
    const dev_t device = group[i].target.file.st_dev;
    auto known = std::find_if(filesystems.begin(), filesystems.end(),
                              [&](const Filesystem& f) { return f.device == device; });
    if (known == filesystems.end()) known = filesystems.insert(known, Filesystem{device, i});
    ++known->members;
    filesystem_of[i] = static_cast<std::size_t>(known - filesystems.begin());
  }
  for (Filesystem& fs : filesystems)
    fs.synced_whole = fs.members >= kLargeGroupFiles &&
                      calls_.SyncWholeFilesystem(group[fs.first].temp.fd()) == 0;
  std::vector<std::size_t> each;
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (filesystems[filesystem_of[i]].synced_whole) errors[i] = 0;
    else each.push_back(i);
  }
  // errno is each thread's own: it is read right after the call.
  InParallel(each.size(), each.size() >= kLargeGroupFiles ? kSyncThreads : 1, [&](std::size_t i) {
    const int result = calls_.Fsync(group[each[i]].temp.fd());
    errors[each[i]] = result == 0 ? 0 : (errno != 0 ? errno : EIO);
  });
  return errors;
}

bool GroupCommit::SyncChangedFolders(std::string* failed_folder, int* error_number) {
  bool synced = true;
  for (const auto& [path, folder] : unsynced_folders_) {
    if (calls_.Fsync(folder->fd.get()) == 0 || errno == EINVAL) continue;
    if (synced) {
      if (failed_folder) *failed_folder = path.empty() ? std::string(".") : path;
      if (error_number) *error_number = errno;
    }
    synced = false;
  }
  unsynced_folders_.clear();
  return synced;
}

}  // namespace files::posix

#endif  // _WIN32
