#include "batch/PosixFileService.h"

#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <set>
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
  Descriptor(Descriptor&& other) noexcept : calls_(other.calls_), fd_(other.fd_) {
    other.fd_ = -1;
  }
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
  Folder(SystemCalls& calls, int fd, std::string path) : fd(calls, fd), path(std::move(path)) {}
  Descriptor fd;
  std::string path;  // as opened, ending with '/' (or empty for ".")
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
ssize_t ReadFully(SystemCalls& calls, int fd, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = calls.Read(fd, buffer + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// A temporary file beside a final name in an open folder: created
// exclusively, locked and open for writing. Removed when discarded or when it
// goes out of scope unless it was moved into place; a removal that fails is
// added to `leftovers` (folder path and name) so that it can be reported.
class TemporaryFile {
 public:
  TemporaryFile(SystemCalls& calls, FolderRef folder, const std::string& final_name,
                std::vector<std::string>& leftovers)
      : calls_(&calls), folder_(std::move(folder)), file_(calls, -1), leftovers_(&leftovers) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = TemporaryNameCandidate(final_name);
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
        name_(std::exchange(other.name_, std::string())),
        leftovers_(other.leftovers_) {}
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile() { Discard(); }

  bool created() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  const FolderRef& folder() const { return folder_; }
  int fd() const { return file_.get(); }
  // The file now lives under its final name only: nothing to remove. Closing
  // the descriptor releases the lock.
  void Release() {
    name_.clear();
    file_.Close();
  }
  // Removes the temporary name; a failure is kept in the leftovers.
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
  std::string name_;
  std::vector<std::string>* leftovers_;
};

// One replacement written to its temporary file and waiting to be moved over
// the file it replaces.
struct Pending {
  std::string path;  // as the caller passed it, for messages
  Located target;
  TemporaryFile temp;
};

class PosixFileService final : public FileService {
 public:
  explicit PosixFileService(SystemCalls& calls) : calls_(calls) {}

  bool CopyWithoutOverwrite(const std::string& source,
                            const std::string& target) override {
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

  void SyncFolders() override {
    Reporting([&] {
      CommitPending();
      bool synced = true;
      for (const auto& [path, folder] : unsynced_folders_)
        synced = (calls_.Fsync(folder->fd.get()) == 0 || errno == EINVAL) && synced;
      unsynced_folders_.clear();
      if (!synced) throw FileError(std::string(WriteErrorMessage));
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
      if (!leftovers_.empty()) throw FileError(TakeLeftovers(""));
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
    if (auto found = folders_.find(folder_path); found != folders_.end()) {
      if (FolderRef folder = found->second.lock()) return folder;
    }
    const int fd = calls_.OpenFolder(folder_path.empty() ? std::string(".") : folder_path);
    if (fd < 0) return nullptr;
    auto folder = std::make_shared<Folder>(calls_, fd, folder_path);
    folders_[folder_path] = folder;
    return folder;
  }

  // Finds the regular file at `path` once, from its folder: the entry itself,
  // or for a symbolic link the link and the file it resolves to. Returns the
  // open file (read-only) and fills `where`. Throws CannotOpenMessage.
  Descriptor Locate(const std::string& path, Located& where) {
    const auto cannot_open = [&] { return FileError(CannotOpenMessage(path), path); };
    const std::string entry_name = ExtractFileName(path);
    FolderRef entry_folder = OpenFolder(ExtractFileDir(path));
    struct stat entry {};
    if (entry_name.empty() || !entry_folder ||
        calls_.FstatAt(entry_folder->fd.get(), entry_name, entry) != 0)
      throw cannot_open();

    Descriptor file(calls_, -1);
    if (!S_ISLNK(entry.st_mode)) {
      file = Descriptor(calls_, calls_.OpenReadAt(entry_folder->fd.get(), entry_name));
      if (!file.valid() || calls_.Fstat(file.get(), where.file) != 0 ||
          !S_ISREG(where.file.st_mode) || !SameInode(where.file, entry))
        throw cannot_open();
      where.folder = std::move(entry_folder);
      where.name = entry_name;
      return file;
    }

    file = Descriptor(calls_, calls_.OpenRead(path));
    if (!file.valid() || calls_.Fstat(file.get(), where.file) != 0 ||
        !S_ISREG(where.file.st_mode))
      throw cannot_open();
    // The name the link resolves to, checked to be the file just opened, and
    // the link checked to be the one looked at before.
    const std::string real = calls_.Realpath(path);
    where.folder = real.empty() ? nullptr : OpenFolder(ExtractFileDir(real));
    where.name = ExtractFileName(real);
    struct stat resolved {}, link_now {};
    if (!where.folder || calls_.FstatAt(where.folder->fd.get(), where.name, resolved) != 0 ||
        !SameInode(resolved, where.file) ||
        calls_.FstatAt(entry_folder->fd.get(), entry_name, link_now) != 0 ||
        !Unchanged(entry, link_now))
      throw cannot_open();
    where.link_folder = std::move(entry_folder);
    where.link_name = entry_name;
    where.link = entry;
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
    loaded_.erase(path);
    Located where;
    Descriptor in = Locate(path, where);
    const auto size = static_cast<std::size_t>(where.file.st_size);
    std::string text;
    text.reserve(size + spare);
    text.resize(size);
    if (ReadFully(calls_, in.get(), text.data(), size) != static_cast<ssize_t>(size))
      throw FileError(std::string(ReadErrorMessage), path);
    // A file that grew since its size was taken would be written back cut.
    char probe;
    if (ReadFully(calls_, in.get(), &probe, 1) != 0)
      throw FileError(std::string(ReadErrorMessage), path);
    loaded_.emplace(path, std::move(where));
    return text;
  }

  void Replace(const std::string& path, std::string_view contents) {
    const auto cannot_create = [&] { return FileError(CannotCreateMessage(path), path); };
    Located where;
    if (auto found = loaded_.find(path); found != loaded_.end()) {
      where = std::move(found->second);
      loaded_.erase(found);
    } else {
      try {
        Locate(path, where);
      } catch (const FileError&) {
        throw cannot_create();
      }
    }
    if (!StillAsLoaded(where)) throw FileError(ChangedSinceLoadMessage(path), path);
    if (calls_.AccessWriteAt(where.folder->fd.get(), where.name) != 0) throw cannot_create();

    Pending pending{path, where, TemporaryFile(calls_, where.folder, where.name, leftovers_)};
    TemporaryFile& fresh = pending.temp;
    if (!fresh.created()) throw cannot_create();
    const int fd = fresh.fd();
    const struct stat& st = where.file;
    // Owner first: a change of owner clears the set-user-ID bits. The owner
    // is kept where the process may set it; the permission bits always are.
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
      calls_.Fchown(fd, st.st_uid, st.st_gid);
    if (calls_.Fchmod(fd, st.st_mode & 07777) != 0) throw cannot_create();

    if (!WriteAll(calls_, fd, contents.data(), contents.size()))
      throw FileError(std::string(WriteErrorMessage), path);
    pending_.push_back(std::move(pending));
    CommitPending();
  }

  // Makes every pending temporary durable, then moves each over its file
  // after checking that the file is still as loaded. The first failure ends
  // the group: the files before it are replaced, it and those after it keep
  // their content and lose their temporaries.
  void CommitPending() {
    std::vector<Pending> group = std::move(pending_);
    pending_.clear();
    std::size_t done = 0;
    std::string error, error_path;
    for (; done < group.size(); ++done) {
      if (calls_.Fsync(group[done].temp.fd()) != 0) {
        error = WriteErrorMessage;
        break;
      }
    }
    const std::size_t durable = done;
    for (done = 0; done < durable; ++done) {
      Pending& p = group[done];
      if (!StillAsLoaded(p.target)) {
        error = ChangedSinceLoadMessage(p.path);
        break;
      }
      if (calls_.RenameAt(p.target.folder->fd.get(), p.temp.name(), p.target.name) != 0) {
        error = CannotCreateMessage(p.path);
        break;
      }
      p.temp.Release();
      unsynced_folders_.emplace(p.target.folder->path, p.target.folder);
    }
    if (done < group.size()) error_path = group[done].path;
    group.clear();  // removes the temporaries not moved into place
    if (!error.empty()) throw FileError(error, error_path);
  }

  bool Copy(const std::string& source, const std::string& target) {
    const std::string target_name = ExtractFileName(target);
    FolderRef folder = OpenFolder(ExtractFileDir(target));
    struct stat existing;
    if (target_name.empty() || !folder ||
        calls_.FstatAt(folder->fd.get(), target_name, existing) == 0)
      return false;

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
      if (!WriteAll(calls_, copy.fd(), buffer.data(), static_cast<std::size_t>(got)))
        return false;
    }
    in.Close();
    if (calls_.Fchmod(copy.fd(), st.st_mode & 07777) != 0) return false;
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
  // Folders opened so far, by the folder part they were opened with; each
  // stays open while anything uses it.
  std::map<std::string, std::weak_ptr<Folder>> folders_;
  // What the latest load of each path saw, until that path is replaced.
  std::map<std::string, Located> loaded_;
  std::vector<Pending> pending_;
  std::map<std::string, FolderRef> unsynced_folders_;
  // Temporary files whose removal failed, not yet reported.
  std::vector<std::string> leftovers_;
  // Allocated by the first copy and reused by every later one.
  std::vector<char> copy_buffer_;
};

}  // namespace

std::unique_ptr<FileService> MakePosixFileService(SystemCalls& calls) {
  return std::make_unique<PosixFileService>(calls);
}

std::unique_ptr<FileService> MakeSystemFileService() {
  return MakePosixFileService(RealSystemCalls());
}

}  // namespace batch

#endif  // _WIN32
