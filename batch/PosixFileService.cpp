#include "batch/PosixFileService.h"

#ifndef _WIN32

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "batch/Paths.h"
#include "batch/TemporaryName.h"

namespace batch {

namespace {

constexpr std::size_t kCopyBufferSize = 1 << 17;

// Closes a descriptor through the seam when it goes out of scope.
class Descriptor {
 public:
  Descriptor(SystemCalls& calls, int fd) : calls_(&calls), fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : calls_(other.calls_), fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      calls_ = other.calls_;
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) calls_->Close(std::exchange(fd_, -1));
  }

 private:
  SystemCalls* calls_;
  int fd_;
};

// An open folder, shared by everything that works in it.
struct Folder {
  Folder(SystemCalls& calls, int descriptor, std::string opened_as)
      : fd(calls, descriptor), path(std::move(opened_as)) {}
  Descriptor fd;
  std::string path;               // as opened, ending with '/' (or empty for ".")
  bool no_unnamed_files = false;  // its filesystem has no O_TMPFILE
};
using FolderRef = std::shared_ptr<Folder>;

// A file as the load saw it: its folder and name there, and for an entry
// that is a symbolic link, the link too.
struct Located {
  FolderRef folder;
  std::string name;
  struct stat file {};
  FolderRef link_folder;  // null unless the entry is a link
  std::string link_name;
  struct stat link {};
};

// The reason a path that is not a regular file cannot be loaded.
int NotRegularReason(const struct stat& info) {
  return S_ISDIR(info.st_mode) ? EISDIR : texts::kNotRegularFile;
}

// The reason a path that names a folder (it ends in a separator) cannot be
// loaded as a file.
int FolderPathReason(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? EISDIR : ENOTDIR;
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The same inode with the same size and change time: nothing wrote to it,
// renamed it away or changed its metadata in between.
bool Unchanged(const struct stat& before, const struct stat& now) {
  return SameInode(before, now) && before.st_size == now.st_size &&
         before.st_ctim.tv_sec == now.st_ctim.tv_sec &&
         before.st_ctim.tv_nsec == now.st_ctim.tv_nsec;
}

bool WriteAll(SystemCalls& calls, int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = calls.Write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Reads up to `size` bytes; returns the count read, or -1 on a read error.
// A read that comes back short at `expected` bytes has met the end of a
// regular file, so a file of the expected size takes one read.
ssize_t ReadFully(SystemCalls& calls, int fd, char* buffer, std::size_t size,
                  std::size_t expected = static_cast<std::size_t>(-1)) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = calls.Read(fd, buffer + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    if (done == expected) break;
  }
  return static_cast<ssize_t>(done);
}

// The inode flags (chattr) a new file takes over: those a user sets on a
// regular file to say how it is kept (no dump, no atime, synchronous,
// compressed, no copy-on-write, data journalling, secure or undeletable).
// Immutable and append-only files are never replaced at all.
constexpr int kCarriedFlags = 0x00000001 | 0x00000002 | 0x00000004 | 0x00000008 | 0x00000040 |
                              0x00000080 | 0x00004000 | 0x00008000 | 0x00800000;

// The extended attribute names of `fd` (ACLs included); false when they
// cannot be listed. A filesystem without extended attributes has none.
bool ListXattrNames(SystemCalls& calls, int fd, std::vector<std::string>& names) {
  std::vector<char> list;
  for (;;) {
    const ssize_t size = calls.ListXattrs(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    if (size == 0) return true;  // none: most files
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got = calls.ListXattrs(fd, list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return false;  // grew in between: ask again
  }
  for (std::size_t at = 0; at < list.size();) {
    const std::string name(list.data() + at);
    at += name.size() + 1;
    if (!name.empty()) names.push_back(name);
  }
  return true;
}

// Gives `to` the extended attributes of `from`, ACLs included, and removes
// those `from` lacks (a default ACL of the folder, for one): the new file
// grants exactly what the old one did.
bool CopyXattrs(SystemCalls& calls, int from, int to) {
  std::vector<std::string> wanted, present;
  if (!ListXattrNames(calls, from, wanted) || !ListXattrNames(calls, to, present)) return false;
  std::vector<char> value;
  for (const auto& name : wanted) {
    for (;;) {
      const ssize_t size = calls.GetXattr(from, name.c_str(), nullptr, 0);
      if (size < 0) return false;
      value.resize(static_cast<std::size_t>(size));
      const ssize_t got = calls.GetXattr(from, name.c_str(), value.data(), value.size());
      if (got >= 0) {
        value.resize(static_cast<std::size_t>(got));
        break;
      }
      if (errno != ERANGE) return false;
    }
    if (calls.SetXattr(to, name.c_str(), value.data(), value.size()) != 0) return false;
  }
  for (const auto& name : present) {
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
        calls.RemoveXattr(to, name.c_str()) != 0)
      return false;
  }
  return true;
}

// Gives the new file `to` what the file `from` (described by `st`) has: its
// owner (when `keep_owner`), its group, its permission bits, extended
// attributes with ACLs, and inode flags. Owner and group are set one at a
// time, so that a process that may set only the group keeps that much.
// Returns false when any of it cannot be carried over; then the new file
// must not take the old one's place.
bool CarryMetadata(SystemCalls& calls, int from, const struct stat& st, int to, bool keep_owner) {
  struct stat now {};
  if (calls.Fstat(to, now) != 0) return false;
  // Owner first: a change of owner clears the set-user-ID bits.
  if (keep_owner && now.st_uid != st.st_uid &&
      calls.Fchown(to, st.st_uid, static_cast<gid_t>(-1)) != 0)
    return false;
  if (now.st_gid != st.st_gid && calls.Fchown(to, static_cast<uid_t>(-1), st.st_gid) != 0)
    return false;
  if (calls.Fchmod(to, st.st_mode & 07777) != 0) return false;
  if (!CopyXattrs(calls, from, to)) return false;
  int flags = 0;
  if (calls.GetFlags(from, flags) == 0 && (flags & kCarriedFlags) != 0) {
    int new_flags = 0;
    if (calls.GetFlags(to, new_flags) != 0 ||
        calls.SetFlags(to, new_flags | (flags & kCarriedFlags)) != 0)
      return false;
  }
  // The kernel may drop a set-group-ID bit silently.
  return calls.Fstat(to, now) == 0 && (now.st_mode & 07777) == (st.st_mode & 07777) &&
         (!keep_owner || now.st_uid == st.st_uid) && now.st_gid == st.st_gid;
}

// A temporary file beside a final name in an open folder, locked and open
// for writing. With Naming::Late it is made without a name where the
// filesystem allows (an unnamed file is gone with its last descriptor) and
// named by Name only right before its rename, so that a run ended at any
// moment leaves at most one named temporary behind; otherwise, and where
// there are no unnamed files, it is created under its temporary name at
// once. Removed when discarded or when it goes out of scope unless it was
// moved into place; a removal that fails is added to `leftovers` (folder
// path and name) so that it can be reported.
class TemporaryFile {
 public:
  enum class Naming { AtOnce, Late };
  TemporaryFile(SystemCalls& calls, FolderRef folder, const std::string& final_name,
                std::vector<std::string>& leftovers, Naming naming = Naming::AtOnce)
      : calls_(&calls),
        folder_(std::move(folder)),
        file_(calls, -1),
        final_name_(final_name),
        leftovers_(&leftovers) {
    if (naming == Naming::Late && !folder_->no_unnamed_files) {
      const int fd = calls_->CreateUnnamedAt(folder_->fd.get(), S_IRUSR | S_IWUSR);
      if (fd >= 0) {
        file_ = Descriptor(calls, fd);
        return;
      }
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return;
      folder_->no_unnamed_files = true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = TemporaryNameCandidate(final_name_);
      const int fd = calls_->CreateLockedAt(folder_->fd.get(), name, S_IRUSR | S_IWUSR);
      if (fd >= 0) {
        file_ = Descriptor(calls, fd);
        name_ = std::move(name);
        return;
      }
      if (errno != EEXIST) return;
    }
  }
  TemporaryFile(TemporaryFile&& other) noexcept
      : calls_(other.calls_),
        folder_(std::move(other.folder_)),
        file_(std::move(other.file_)),
        final_name_(std::move(other.final_name_)),
        name_(std::exchange(other.name_, std::string())),
        leftovers_(other.leftovers_) {}
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile() { Discard(); }

  bool created() const { return file_.valid(); }
  const std::string& name() const { return name_; }
  const FolderRef& folder() const { return folder_; }
  int fd() const { return file_.get(); }
  // Gives an unnamed file its temporary name; true once it has one.
  bool Name() {
    for (int attempt = 0; name_.empty() && attempt < 100; ++attempt) {
      std::string name = TemporaryNameCandidate(final_name_);
      if (calls_->NameAt(file_.get(), folder_->fd.get(), name) == 0) name_ = std::move(name);
      else if (errno != EEXIST) return false;
    }
    return !name_.empty();
  }
  // The file now lives under its final name only: nothing to remove. Closing
  // the descriptor releases the lock.
  void Release() {
    name_.clear();
    file_.Close();
  }
  // Removes the temporary name, if it has one; a failure is kept in the
  // leftovers.
  void Discard() {
    if (!name_.empty() && calls_->UnlinkAt(folder_->fd.get(), name_) != 0 && errno != ENOENT)
      leftovers_->push_back(folder_->path + name_);
    name_.clear();
    file_.Close();
  }

 private:
  SystemCalls* calls_;
  FolderRef folder_;
  Descriptor file_;
  std::string final_name_;
  std::string name_;  // empty while unnamed
  std::vector<std::string>* leftovers_;
};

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

// A group is committed once it holds this many files or bytes.
constexpr std::size_t kGroupFiles = 256;
constexpr std::size_t kGroupBytes = std::size_t{64} << 20;

// Files from which on a group is large: its filesystem is synced as a whole
// (for that many of its files on one filesystem), its fsyncs run on
// kSyncThreads threads, and its replaced files are closed on helper
// threads. A few files (a short run, a file committed on its own) take their
// own fsyncs, as quick and not waiting for other programs' writes.
constexpr std::size_t kLargeGroupFiles = 16;

// Threads that fsync the files of a large group, counting the calling one.
constexpr std::size_t kSyncThreads = 8;

// Threads that close the replaced files of a group.
constexpr std::size_t kReleaseThreads = 4;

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

class PosixFileService final : public FileService {
 public:
  PosixFileService(SystemCalls& calls, StaleTemporaries stale, CommitFailureHandler on_failure)
      : calls_(calls),
        removes_stale_(stale == StaleTemporaries::Remove),
        on_commit_failure_(std::move(on_failure)) {}
  PosixFileService(const PosixFileService&) = delete;
  PosixFileService& operator=(const PosixFileService&) = delete;
  // What was never committed keeps its old content: the temporaries go.
  ~PosixFileService() override {
    if (syncing_.worker.joinable()) syncing_.worker.join();
    syncing_.group.clear();
    pending_.clear();
    if (releasing_.joinable()) releasing_.join();
  }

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
      Commit();
      return 0;
    });
  }

  void SyncFolders() override {
    Reporting([&] {
      Commit();
      if (!SyncChangedFolders()) throw FileError(std::string(WriteErrorMessage));
      return 0;
    });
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
        if (!on_commit_failure_) throw FileError(TakeLeftovers(""));
        on_commit_failure_(FileError(TakeLeftovers("")));
      }
      return result;
    } catch (const FileError& e) {
      if (leftovers_.empty()) throw;
      throw FileError(TakeLeftovers(e.what()), e.path());
    }
  }

  // `message` followed by one sentence per temporary file left behind.
  std::string TakeLeftovers(std::string message) {
    for (const auto& path : leftovers_) {
      if (!message.empty()) message += ". ";
      message += LeftoverTemporaryMessage(path);
    }
    leftovers_.clear();
    return message;
  }

  // The open folder at `folder_path` (a folder part, possibly empty for the
  // current folder); null when it cannot be opened.
  FolderRef OpenFolder(const std::string& folder_path) {
    if (recent_folder_ && recent_folder_->path == folder_path) return recent_folder_;
    if (auto found = folders_.find(folder_path); found != folders_.end()) {
      if (FolderRef folder = found->second.lock()) return recent_folder_ = folder;
    }
    const int fd = calls_.OpenFolder(folder_path.empty() ? std::string(".") : folder_path);
    if (fd < 0) return nullptr;
    auto folder = std::make_shared<Folder>(calls_, fd, folder_path);
    folders_[folder_path] = folder;
    return recent_folder_ = folder;
  }

  // Finds the regular file at `path` once, from its folder: the entry itself,
  // or for a symbolic link the link and the file it resolves to. Returns the
  // open file (read-only) and fills `where`. Throws CannotOpenMessage.
  Descriptor Locate(const std::string& path, Located& where) {
    // The reason defaults to errno as the failed call left it.
    const auto cannot_open = [&](int reason = errno) {
      return FileError(CannotOpenMessage(path), path, reason);
    };
    const std::string entry_name = ExtractFileName(path);
    if (entry_name.empty()) throw cannot_open(FolderPathReason(path));
    FolderRef entry_folder = OpenFolder(ExtractFileDir(path));
    if (!entry_folder) throw cannot_open();

    // The entry itself, unless it is a symbolic link (O_NOFOLLOW: ELOOP).
    Descriptor file(calls_, calls_.OpenReadAt(entry_folder->fd.get(), entry_name));
    if (file.valid()) {
      if (calls_.Fstat(file.get(), where.file) != 0) throw cannot_open();
      if (!S_ISREG(where.file.st_mode)) throw cannot_open(NotRegularReason(where.file));
      where.folder = std::move(entry_folder);
      where.name = entry_name;
      RemoveStaleTemporaries(*where.folder, where.name);
      return file;
    }
    struct stat entry {};
    if (errno != ELOOP || calls_.FstatAt(entry_folder->fd.get(), entry_name, entry) != 0 ||
        !S_ISLNK(entry.st_mode))
      throw cannot_open();

    // A link that another user put into a shared sticky folder (such as
    // /tmp) is not followed, as the kernel's protected_symlinks rule has it,
    // for root too: it may point anywhere.
    struct stat folder_st {};
    if (calls_.Fstat(entry_folder->fd.get(), folder_st) != 0) throw cannot_open();
    if ((folder_st.st_mode & S_ISVTX) && (folder_st.st_mode & S_IWOTH) &&
        entry.st_uid != ::geteuid() && entry.st_uid != folder_st.st_uid)
      throw FileError(ForeignLinkMessage(path), path);

    file = Descriptor(calls_, calls_.OpenRead(path));
    if (!file.valid() || calls_.Fstat(file.get(), where.file) != 0) throw cannot_open();
    if (!S_ISREG(where.file.st_mode)) throw cannot_open(NotRegularReason(where.file));
    // The name the link resolves to, checked to be the file just opened, and
    // the link checked to be the one looked at before.
    const std::string real = calls_.Realpath(path);
    where.folder = real.empty() ? nullptr : OpenFolder(ExtractFileDir(real));
    where.name = ExtractFileName(real);
    struct stat resolved {
    }, link_now{};
    if (!where.folder || calls_.FstatAt(where.folder->fd.get(), where.name, resolved) != 0 ||
        !SameInode(resolved, where.file) ||
        calls_.FstatAt(entry_folder->fd.get(), entry_name, link_now) != 0 ||
        !Unchanged(entry, link_now))
      throw cannot_open(0);
    where.link_folder = std::move(entry_folder);
    where.link_name = entry_name;
    where.link = entry;
    RemoveStaleTemporaries(*where.folder, where.name);
    return file;
  }

  // Whether the names still lead to what the load saw, unchanged.
  bool StillAsLoaded(const Located& where) {
    struct stat now {};
    if (calls_.FstatAt(where.folder->fd.get(), where.name, now) != 0 || !Unchanged(where.file, now))
      return false;
    return !where.link_folder ||
           (calls_.FstatAt(where.link_folder->fd.get(), where.link_name, now) == 0 &&
            Unchanged(where.link, now));
  }

  std::string Load(const std::string& path, std::size_t spare) {
    // Only the latest load is kept open: a caller that leaves a file as it is
    // (no replacement follows) must not pile up descriptors.
    loaded_.clear();
    Located where;
    Descriptor in = Locate(path, where);
    // A file listed again (or through a link) while its new content is still
    // pending is read once that content is in place.
    if (pending_inodes_.count({where.file.st_dev, where.file.st_ino})) {
      in.Close();
      Commit();
      where = Located();
      in = Locate(path, where);
    }
    const auto size = static_cast<std::size_t>(where.file.st_size);
    std::string text;
    text.reserve(size + std::max<std::size_t>(spare, 1));
    // One byte more than the size asked for: a file that grew since its size
    // was taken would be written back cut.
    text.resize(size + 1);
    if (ReadFully(calls_, in.get(), text.data(), size + 1, size) != static_cast<ssize_t>(size))
      throw FileError(std::string(ReadErrorMessage), path);
    text.resize(size);
    loaded_.emplace(path, Loaded{std::move(where), std::move(in)});
    return text;
  }

  void Replace(const std::string& path, std::string_view contents) {
    const auto cannot_create = [&](int reason = errno) {
      return FileError(CannotCreateMessage(path), path, reason);
    };
    Located where;
    Descriptor original(calls_, -1);
    if (auto found = loaded_.find(path); found != loaded_.end()) {
      where = std::move(found->second.where);
      original = std::move(found->second.file);
      loaded_.erase(found);
    } else {
      try {
        original = Locate(path, where);
      } catch (const FileError& e) {
        if (e.what() == CannotOpenMessage(path)) throw cannot_create(e.error_number());
        throw;
      }
    }
    if (!StillAsLoaded(where)) throw FileError(ChangedSinceLoadMessage(path), path);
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
    if (!CarryMetadata(calls_, pending.original.get(), where.file, fd, true))
      throw FileError(MetadataNotKeptMessage(path), path);

    if (!WriteAll(calls_, fd, contents.data(), contents.size()))
      throw FileError(std::string(WriteErrorMessage), path, errno);
    pending_bytes_ += contents.size();
    pending_inodes_.emplace(where.file.st_dev, where.file.st_ino);
    pending_.push_back(std::move(pending));
    if (pending_.size() >= group_files_ || pending_bytes_ >= kGroupBytes) Advance();
  }

  // Makes every pending temporary durable, then moves each over its file
  // after checking that the file is still as loaded, then syncs the folders:
  // first the group already being synced, then the rest. The first failure
  // ends the commit: the files before it are replaced, it and those after it
  // keep their content and lose their temporaries.
  void Commit() {
    std::vector<Pending> group = TakePending();
    pending_inodes_.clear();
    FinishSyncing();
    if (group.empty()) return;
    const std::vector<char> durable = SyncEach(group);
    PutInPlace(group, durable);
  }

  // A full group: the group synced meanwhile is put in place, then this one
  // is synced on a helper thread while the caller writes the next group.
  void Advance() {
    std::vector<Pending> group = TakePending();
    try {
      FinishSyncing();
    } catch (const FileError&) {
      pending_inodes_.clear();  // `group` is discarded: its files keep their content
      throw;
    }
    syncing_.group = std::move(group);
    syncing_.durable.clear();
    try {
      syncing_.worker = std::thread([this] { syncing_.durable = SyncEach(syncing_.group); });
    } catch (const std::system_error&) {
      syncing_.durable = SyncEach(syncing_.group);
    }
  }

  std::vector<Pending> TakePending() {
    std::vector<Pending> group = std::move(pending_);
    pending_.clear();
    pending_bytes_ = 0;
    return group;
  }

  // Waits for the group being synced, then puts it in place.
  void FinishSyncing() {
    if (syncing_.worker.joinable()) syncing_.worker.join();
    std::vector<Pending> group = std::move(syncing_.group);
    syncing_.group.clear();
    if (group.empty()) return;
    for (const Pending& p : group)
      pending_inodes_.erase({p.target.file.st_dev, p.target.file.st_ino});
    PutInPlace(group, syncing_.durable);
  }

  // Renames the members of `group` whose temporaries are `durable`, in
  // order, each named only right before its rename, then syncs the changed
  // folders. A member that fails keeps its old content and loses its
  // temporary: the first ends the commit, and every later member and
  // everything still pending lose theirs too; under a CommitFailureHandler
  // each failure goes to the handler instead and the others are renamed.
  //
  // A temporary named just before its rename gets that name in the same or
  // an earlier metadata transaction than the rename, so wherever the rename
  // survives a crash, so does the link count the name gave the (already
  // durable) file.
  void PutInPlace(std::vector<Pending>& group, const std::vector<char>& durable) {
    std::vector<FileError> failures;
    std::vector<Descriptor> replaced;
    std::size_t done = 0;
    for (; done < group.size(); ++done) {
      Pending& p = group[done];
      std::string error;
      if (!durable[done]) {
        error = WriteErrorMessage;
      } else if (!StillAsLoaded(p.target)) {
        error = ChangedSinceLoadMessage(p.path);
      } else if (!p.temp.Name() ||
                 calls_.RenameAt(p.target.folder->fd.get(), p.temp.name(), p.target.name) != 0) {
        error = CannotCreateMessage(p.path);
      }
      if (!error.empty()) {
        failures.emplace_back(error, p.path);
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
    const bool synced = SyncChangedFolders();
    if (!synced) failures.emplace_back(std::string(WriteErrorMessage));
    if (failures.empty()) return;
    if (!on_commit_failure_) throw failures.front();
    for (const FileError& failure : failures) on_commit_failure_(failure);
  }

  // Closes the replaced files' old descriptors, those of a large group on
  // helper threads while the caller goes on. The last close frees the old
  // content's blocks, and where the filesystem discards freed blocks at once
  // (ext4 without a journal, mounted with `discard`) that waits for the
  // disk, about as long as the rest of a file's rewrite; several discards
  // under way at once share that wait.
  void ReleaseOriginals(std::vector<Descriptor> originals) {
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
  // member whether it is. Where the filesystem syncs as a whole
  // (SyncWholeFilesystem) and holds at least kLargeGroupFiles members,
  // one call does it for all of them, made through the member opened first
  // so that a write error of any of them since is reported. Where that
  // fails, and for every other member, each file is fsynced on its own, on
  // kSyncThreads threads for a large group (fsyncs under way at once share
  // the disk flushes), and each reports its own file's write errors.
  std::vector<char> SyncEach(const std::vector<Pending>& group) {
    std::vector<char> synced(group.size(), 0);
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
      if (filesystems[filesystem_of[i]].synced_whole) synced[i] = 1;
      else each.push_back(i);
    }
    InParallel(each.size(), each.size() >= kLargeGroupFiles ? kSyncThreads : 1, [&](std::size_t i) {
      synced[each[i]] = calls_.Fsync(group[each[i]].temp.fd()) == 0;
    });
    return synced;
  }

  // Makes the new names durable. A filesystem that cannot sync a folder
  // (EINVAL) is left as it is.
  bool SyncChangedFolders() {
    bool synced = true;
    for (const auto& [path, folder] : unsynced_folders_)
      synced = (calls_.Fsync(folder->fd.get()) == 0 || errno == EINVAL) && synced;
    unsynced_folders_.clear();
    return synced;
  }

  // Removes the temporary files for `final_name` that an earlier run left
  // in `folder` when it was killed. One that a live run holds (its lock) is
  // left to that run. The folder is listed once, when first touched.
  void RemoveStaleTemporaries(const Folder& folder, const std::string& final_name) {
    if (!removes_stale_) return;
    auto [found, first] = stale_.try_emplace(folder.path);
    std::set<std::string>& stale = found->second;
    if (first) {
      std::vector<std::string> names;
      calls_.ListFolder(folder.fd.get(), names);
      for (auto& name : names)
        if (IsTemporaryFileName(name)) stale.insert(std::move(name));
    }
    const std::string stem = TemporaryNameStem(final_name);
    for (auto it = stale.lower_bound(stem); it != stale.end() && it->starts_with(stem);) {
      if (it->size() == stem.size() + TemporaryRandomLength) {
        Descriptor held(calls_, calls_.OpenReadAt(folder.fd.get(), *it));
        struct stat locked {
        }, named{};
        if (held.valid() && calls_.TryLock(held.get()) == 0 &&
            calls_.Fstat(held.get(), locked) == 0 && S_ISREG(locked.st_mode) &&
            calls_.FstatAt(folder.fd.get(), *it, named) == 0 && SameInode(locked, named) &&
            calls_.UnlinkAt(folder.fd.get(), *it) != 0 && errno != ENOENT)
          leftovers_.push_back(folder.path + *it);
      }
      it = stale.erase(it);
    }
  }

  bool Copy(const std::string& source, const std::string& target) {
    // The copy reads what is on disk under the source's name.
    Commit();
    const std::string target_name = ExtractFileName(target);
    FolderRef folder = OpenFolder(ExtractFileDir(target));
    if (target_name.empty() || !folder) return false;
    RemoveStaleTemporaries(*folder, target_name);
    struct stat existing;
    if (calls_.FstatAt(folder->fd.get(), target_name, existing) == 0) return false;

    Descriptor in(calls_, calls_.OpenRead(source));
    if (!in.valid()) return false;
    struct stat st;
    if (calls_.Fstat(in.get(), st) != 0 || !S_ISREG(st.st_mode)) return false;

    TemporaryFile copy(calls_, folder, target_name, leftovers_);
    if (!copy.created()) return false;
    std::vector<char>& buffer = copy_buffer_;
    buffer.resize(kCopyBufferSize);
    for (;;) {
      const ssize_t got = ReadFully(calls_, in.get(), buffer.data(), buffer.size());
      if (got < 0) return false;
      if (got == 0) break;
      if (!WriteAll(calls_, copy.fd(), buffer.data(), static_cast<std::size_t>(got))) return false;
    }
    // The backup belongs to whoever makes it, with the source's group,
    // permission bits, extended attributes and ACLs, and times.
    if (!CarryMetadata(calls_, in.get(), st, copy.fd(), false)) return false;
    in.Close();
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
    unsynced_folders_.emplace(folder->path, folder);
    return true;
  }

  SystemCalls& calls_;
  const bool removes_stale_;
  // Set for a run that goes on past failed files: see CommitFailureHandler.
  const CommitFailureHandler on_commit_failure_;
  // Folders opened so far, by the folder part they were opened with; each
  // stays open while anything uses it.
  std::map<std::string, std::weak_ptr<Folder>> folders_;
  // The folder used last stays open, also when no file in it is pending (a
  // dry run, files left unchanged): the next file is most likely there too.
  FolderRef recent_folder_;
  // What the latest load saw, with the file still open, until that path is
  // replaced or another file is loaded: at most one entry.
  struct Loaded {
    Located where;
    Descriptor file;
  };
  std::map<std::string, Loaded> loaded_;
  // Replacements written but not yet in place, in the order they came.
  std::vector<Pending> pending_;
  std::size_t pending_bytes_ = 0;
  std::set<std::pair<dev_t, ino_t>> pending_inodes_;
  // A full group whose temporaries a helper thread is syncing, and per member
  // whether that succeeded (once the thread is joined).
  struct Syncing {
    std::vector<Pending> group;
    std::vector<char> durable;
    std::thread worker;
  } syncing_;
  std::thread releasing_;  // closing the last group's replaced files
  // Pending files are held open (each temporary keeps its lock that way):
  // two groups stay well inside the process's limit of open files.
  const std::size_t group_files_ = GroupFiles();
  std::map<std::string, FolderRef> unsynced_folders_;
  // Per folder (as opened), the temporary files found there when it was
  // first touched and not yet looked at.
  std::map<std::string, std::set<std::string>> stale_;
  // Temporary files whose removal failed, not yet reported.
  std::vector<std::string> leftovers_;
  // Allocated by the first copy and reused by every later one.
  std::vector<char> copy_buffer_;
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

}  // namespace batch

#endif  // _WIN32
