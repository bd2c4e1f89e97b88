#include "files/posix/PosixFileService.h"

#ifndef _WIN32

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "files/Paths.h"
#include "files/posix/Descriptor.h"
#include "files/posix/GroupCommit.h"
#include "files/posix/Metadata.h"
#include "files/posix/PathLookup.h"
#include "files/posix/TemporaryFiles.h"

namespace files {

namespace {

using posix::Descriptor;
using posix::FolderRef;
using posix::Located;
using posix::Pending;
using posix::TemporaryFile;

constexpr std::size_t kCopyBufferSize = 1 << 17;

// Loading, replacing and copying; the jobs they share live in files/posix/:
// the descriptor loops (Descriptor.h), path lookup (PathLookup.h), metadata
// (Metadata.h), temporary files (TemporaryFiles.h) and the group commit
// (GroupCommit.h).
class PosixFileService final : public FileService {
 public:
  PosixFileService(SystemCalls& calls, StaleTemporaries stale, CommitFailureHandler on_failure)
      : calls_(calls),
        hold_loaded_files_(stale == StaleTemporaries::Remove),
        on_commit_failure_(std::move(on_failure)),
        lookup_(calls),
        stale_(calls, stale == StaleTemporaries::Remove, leftovers_),
        commit_(calls, lookup_, on_commit_failure_) {}
  PosixFileService(const PosixFileService&) = delete;
  PosixFileService& operator=(const PosixFileService&) = delete;

  bool CopyWithoutOverwrite(const std::string& source, const std::string& target) override {
    return Reporting([&] { return Copy(source, target); });
  }

  std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
    return Reporting([&] { return Load(path, spare); });
  }

  void ReplaceContents(const std::string& path, std::string_view contents) override {
    Reporting([&] {
      Replace(path, contents);
      return 0;
    });
  }

  void CommitPending() override {
    Reporting([&] {
      commit_.Commit();
      return 0;
    });
  }

  void SyncFolders() override {
    Reporting([&] {
      commit_.Commit();
      std::string folder;
      int error_number = 0;
      if (!commit_.SyncChangedFolders(&folder, &error_number))
        throw FileError(std::string(kWriteErrorMessage), folder, error_number);
      return 0;
    });
  }

  void CreateWithoutOverwrite(const std::string& path, std::string_view contents,
                              const std::string& model) override {
    Reporting([&] {
      Create(path, contents, model);
      return 0;
    });
  }

  void RemoveFile(const std::string& path) override {
    Reporting([&] {
      Remove(path);
      return 0;
    });
  }

  void SetListedRegularFiles(std::shared_ptr<const PathSet> paths) override {
    listed_regular_ = std::move(paths);
  }

  bool IsMarkedBackup(const std::string& path) override {
    if (path.empty()) return false;
    char value[8];
    return calls_.GetEntryXattr(path, posix::kBackupMark, value, sizeof value) >= 0;
  }

 private:
  // Runs `work`; temporary files that could not be removed meanwhile are
  // named in the error it throws, or in an error of their own.
  template <typename Work>
  auto Reporting(Work work) -> decltype(work()) {
    try {
      auto result = work();
      if (!leftovers_.empty()) {
        // A run that goes on hears of them without losing this call's work.
        const posix::Leftover first = leftovers_.front();
        FileError error(TakeLeftovers(""), first.path, first.error_number);
        if (!on_commit_failure_) throw error;
        on_commit_failure_(error);
      }
      return result;
    } catch (const FileError& e) {
      if (leftovers_.empty()) throw;
      throw FileError(TakeLeftovers(e.what()), e.path(), e.error_number());
    }
  }

  // `message` followed by one sentence per temporary file left behind.
  std::string TakeLeftovers(std::string message) {
    for (const auto& left : leftovers_) {
      if (!message.empty()) message += ". ";
      message += LeftoverTemporaryMessage(left.path);
    }
    leftovers_.clear();
    return message;
  }

  // Whether a folder walk listed `path` as a regular file: a link there now
  // is not followed.
  bool LinksRefused(const std::string& path) const {
    return listed_regular_ && listed_regular_->count(path) > 0;
  }

  // Locates `path` and, before its name is touched, removes the temporaries
  // killed runs left in its folder.
  Descriptor Locate(const std::string& path, Located& where) {
    Descriptor file = lookup_.Locate(path, where, LinksRefused(path));
    stale_.Remove(*where.folder);
    return file;
  }

  // Takes this run's hold on the file `fd` (an exclusive flock of its open
  // file, which goes with the file's last descriptor: once it is renamed
  // over or left). True when held; false where the filesystem has no such
  // locks. Throws when another run holds it.
  bool Hold(const std::string& path, int fd) {
    if (calls_.TryLock(fd) == 0) return true;
    if (errno == EWOULDBLOCK) throw FileError(InUseByAnotherRunMessage(path), path);
    return false;
  }

  std::string Load(const std::string& path, std::size_t spare) {
    // Only the latest load is kept open: a caller that leaves a file as it is
    // (no replacement follows) must not pile up descriptors.
    loaded_.clear();
    Located where;
    Descriptor in = Locate(path, where);
    // A file listed again (or through a link) while its new content is still
    // pending is read once that content is in place.
    if (commit_.IsPending(where.file)) {
      in.Close();
      commit_.Commit();
      where = Located();
      in = Locate(path, where);
    }
    bool held = false;
    if (hold_loaded_files_) {
      held = Hold(path, in.get());
      // Another run may have put its file in place between the open and the
      // hold, releasing the one opened: that one is stale, the new one is read.
      for (int again = 0; held && again < 3 && !lookup_.StillAsLoaded(where); ++again) {
        where = Located();
        in = Locate(path, where);
        held = Hold(path, in.get());
      }
    }
    const auto size = static_cast<std::size_t>(where.file.st_size);
    std::string text;
    if (size >= text.max_size() - std::max<std::size_t>(spare, 1))
      throw FileError(std::string(kReadErrorMessage), path, EFBIG);
    try {
      text.reserve(size + std::max<std::size_t>(spare, 1));
      // One byte more than the size asked for: a file that grew since its
      // size was taken would be written back cut.
      text.resize(size + 1);
    } catch (const std::bad_alloc&) {
      throw FileError(std::string(kReadErrorMessage), path, ENOMEM);
    }
    const ssize_t got = posix::ReadFully(calls_, in.get(), text.data(), size + 1, size);
    if (got < 0) throw FileError(std::string(kReadErrorMessage), path, errno);
    if (got != static_cast<ssize_t>(size))
      throw FileError(std::string(kReadErrorMessage), path, texts::kChangedWhileReading);
    text.resize(size);
    loaded_.emplace(path, Loaded{std::move(where), std::move(in), held});
    return text;
  }

  // Writes the new content to an unnamed temporary beside the file, with the
  // file's metadata, and hands it to the group commit.
  void Replace(const std::string& path, std::string_view contents) {
    const auto cannot_create = [&](int reason = errno) {
      return FileError(CannotCreateMessage(path), path, reason);
    };
    Located where;
    Descriptor original(calls_, -1);
    bool held = false;
    if (auto found = loaded_.find(path); found != loaded_.end()) {
      where = std::move(found->second.where);
      original = std::move(found->second.file);
      held = found->second.held;
      loaded_.erase(found);
    } else {
      try {
        original = Locate(path, where);
      } catch (const FileError& e) {
        if (e.what() == CannotOpenMessage(path)) throw cannot_create(e.error_number());
        throw;
      }
    }
    // Held from here on until the rename, by every run: two runs never both
    // find a file unchanged and both put their content in place.
    if (!held) Hold(path, original.get());
    if (!lookup_.StillAsLoaded(where)) throw FileError(ChangedSinceLoadMessage(path), path);
    // A new file would split the names: the others would keep the old text.
    if (where.file.st_nlink > 1) throw FileError(HardLinkedMessage(path), path);
    if (calls_.AccessWriteAt(where.folder->fd.get(), where.name) != 0) throw cannot_create();

    Pending pending{
        path, where,
        TemporaryFile(calls_, where.folder, where.name, leftovers_, TemporaryFile::Naming::Late),
        std::move(original)};
    TemporaryFile& fresh = pending.temp;
    if (!fresh.created()) throw cannot_create();
    const int fd = fresh.fd();
    errno = 0;
    if (!posix::CarryMetadata(calls_, pending.original.get(), where.file, fd, true))
      throw FileError(MetadataNotKeptMessage(path), path, errno);

    if (!posix::WriteAll(calls_, fd, contents.data(), contents.size()))
      throw FileError(std::string(kWriteErrorMessage), path, errno);
    commit_.Add(std::move(pending), contents.size());
  }

  bool Copy(const std::string& source, const std::string& target) {
    // The copy reads what is on disk under the source's name.
    commit_.Commit();
    const std::string target_name = ExtractFileName(target);
    FolderRef folder = lookup_.OpenFolder(ExtractFileDir(target));
    if (target_name.empty() || !folder) return false;
    stale_.Remove(*folder);
    struct stat existing;
    if (calls_.FstatAt(folder->fd.get(), target_name, existing) == 0) return false;

    Descriptor in(calls_, calls_.OpenRead(source));
    if (!in.valid()) return false;
    struct stat st;
    if (calls_.Fstat(in.get(), st) != 0 || !S_ISREG(st.st_mode)) return false;

    TemporaryFile copy(calls_, folder, target_name, leftovers_);
    if (!copy.created()) return false;
    std::vector<char>& buffer = copy_buffer_;
    try {
      buffer.resize(kCopyBufferSize);
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (;;) {
      const ssize_t got = posix::ReadFully(calls_, in.get(), buffer.data(), buffer.size());
      if (got < 0) return false;
      if (got == 0) break;
      if (!posix::WriteAll(calls_, copy.fd(), buffer.data(), static_cast<std::size_t>(got)))
        return false;
    }
    // The backup belongs to whoever makes it, with the source's group,
    // permission bits, extended attributes and ACLs, and times.
    if (!posix::CarryMetadata(calls_, in.get(), st, copy.fd(), false)) return false;
    in.Close();
    // Marked before it gets its name: a backup never appears unmarked (where
    // the filesystem keeps the mark).
    if (!posix::MarkAsBackup(calls_, copy.fd())) return false;
    calls_.CopyTimes(copy.fd(), st);
    if (calls_.Fsync(copy.fd()) != 0) return false;

    // Never replaces an existing target: renameat2 with RENAME_NOREPLACE, or
    // a hard link where the filesystem cannot do that.
    if (calls_.RenameNoReplaceAt(folder->fd.get(), copy.name(), target_name) == 0) {
      copy.Release();
    } else {
      if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
      if (calls_.LinkAt(folder->fd.get(), copy.name(), target_name) != 0) return false;
      copy.Discard();
    }
    commit_.NoteChangedFolder(folder);
    return true;
  }

  // A new file written whole beside its name, made durable and given the
  // name only where nothing is: as a backup copy is put in place.
  void Create(const std::string& path, std::string_view contents, const std::string& model) {
    const auto cannot_create = [&](int reason) {
      return FileError(CannotCreateMessage(path), path, reason);
    };
    commit_.Commit();
    const std::string name = ExtractFileName(path);
    FolderRef folder = lookup_.OpenFolder(ExtractFileDir(path));
    if (name.empty() || !folder) throw cannot_create(ENOENT);
    stale_.Remove(*folder);
    struct stat existing;
    if (calls_.FstatAt(folder->fd.get(), name, existing) == 0) throw cannot_create(EEXIST);
    // The permission bits of the model (the backup), nothing else of it.
    mode_t mode = 0644;
    Descriptor like(calls_, calls_.OpenRead(model));
    struct stat model_stat;
    if (like.valid() && calls_.Fstat(like.get(), model_stat) == 0)
      mode = model_stat.st_mode & 07777;
    like.Close();

    TemporaryFile fresh(calls_, folder, name, leftovers_);
    if (!fresh.created()) throw cannot_create(errno);
    if (calls_.Fchmod(fresh.fd(), mode) != 0) throw cannot_create(errno);
    if (!posix::WriteAll(calls_, fresh.fd(), contents.data(), contents.size()) ||
        calls_.Fsync(fresh.fd()) != 0)
      throw FileError(std::string(kWriteErrorMessage), path, errno);
    if (calls_.RenameNoReplaceAt(folder->fd.get(), fresh.name(), name) == 0) {
      fresh.Release();
    } else {
      if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throw cannot_create(errno);
      if (calls_.LinkAt(folder->fd.get(), fresh.name(), name) != 0) throw cannot_create(errno);
      fresh.Discard();
    }
    commit_.NoteChangedFolder(folder);
  }

  // One unlink of a regular file's name; a link or anything else is refused.
  void Remove(const std::string& path) {
    const auto cannot_delete = [&](int reason) {
      return FileError(CannotDeleteMessage(path), path, reason);
    };
    commit_.Commit();
    const std::string name = ExtractFileName(path);
    FolderRef folder = lookup_.OpenFolder(ExtractFileDir(path));
    if (name.empty() || !folder) throw cannot_delete(ENOENT);
    struct stat st;
    if (calls_.FstatAt(folder->fd.get(), name, st) != 0) throw cannot_delete(errno);
    if (!S_ISREG(st.st_mode)) throw cannot_delete(texts::kNotRegularFile);
    if (calls_.UnlinkAt(folder->fd.get(), name) != 0) throw cannot_delete(errno);
    commit_.NoteChangedFolder(folder);
  }

  SystemCalls& calls_;
  // A run that writes holds each file from its load; one that only reads
  // holds none.
  const bool hold_loaded_files_;
  // Set for a run that goes on past failed files: see CommitFailureHandler.
  const CommitFailureHandler on_commit_failure_;
  // Temporary files whose removal failed, not yet reported.
  std::vector<posix::Leftover> leftovers_;
  posix::PathLookup lookup_;
  posix::StaleTemporaryRemover stale_;
  // What the latest load saw, with the file still open, until that path is
  // replaced or another file is loaded: at most one entry.
  struct Loaded {
    Located where;
    Descriptor file;
    bool held = false;  // this run's hold on it is taken (see Hold)
  };
  std::map<std::string, Loaded> loaded_;
  // Declared after everything its pending files use: destroyed first.
  posix::GroupCommit commit_;
  // Allocated by the first copy and reused by every later one.
  std::vector<char> copy_buffer_;
  std::shared_ptr<const PathSet> listed_regular_;
};

}  // namespace

std::unique_ptr<FileService> MakePosixFileService(SystemCalls& calls, StaleTemporaries stale,
                                                  CommitFailureHandler on_commit_failure) {
  return std::make_unique<PosixFileService>(calls, stale, std::move(on_commit_failure));
}

std::unique_ptr<FileService> MakeSystemFileService(StaleTemporaries stale,
                                                   CommitFailureHandler on_commit_failure) {
  return MakePosixFileService(RealSystemCalls(), stale, std::move(on_commit_failure));
}

}  // namespace files

#endif  // _WIN32
