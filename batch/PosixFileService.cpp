#include "batch/PosixFileService.h"

#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <vector>

#include "batch/Paths.h"
#include "batch/TemporaryName.h"

namespace batch {

namespace {

constexpr std::size_t kCopyBufferSize = 1 << 17;

// Closes a descriptor through the seam when it goes out of scope.
class Descriptor {
 public:
  Descriptor(SystemCalls& calls, int fd) : calls_(calls), fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) calls_.Close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Takes charge of `fd`; the descriptor held so far must be closed.
  void Reset(int fd) { fd_ = fd; }
  // Closes now and tells whether close reported success (a filesystem may
  // report a failed write only here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return calls_.Close(fd) == 0;
  }

 private:
  SystemCalls& calls_;
  int fd_;
};

// A temporary file beside a final name: created exclusively and open for
// writing; removed when it goes out of scope unless it was moved into place.
class TemporaryFile {
 public:
  TemporaryFile(SystemCalls& calls, const std::string& final_path)
      : calls_(calls), file_(calls, -1) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string path = TemporaryNameCandidate(final_path);
      const int fd = calls_.CreateExclusive(path, S_IRUSR | S_IWUSR);
      if (fd >= 0) {
        file_.Reset(fd);
        path_ = std::move(path);
        return;
      }
      if (errno != EEXIST) return;
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) calls_.Unlink(path_);
  }

  bool created() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  int fd() const { return file_.get(); }
  bool Close() { return file_.Close(); }
  // The file now lives under its final name only: nothing to remove.
  void Release() { path_.clear(); }
  // Removes the temporary name of a file that also lives under its final name.
  void Unlink() {
    calls_.Unlink(path_);
    path_.clear();
  }

 private:
  SystemCalls& calls_;
  Descriptor file_;
  std::string path_;
};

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

// Makes the folder's entries (a rename, a new link) durable. A folder that
// cannot be opened, or a filesystem that cannot sync one (EINVAL), is left.
bool SyncFolder(SystemCalls& calls, const std::string& folder) {
  Descriptor dir(calls, calls.OpenFolder(folder.empty() ? std::string(".") : folder));
  if (!dir.valid()) return true;
  return calls.Fsync(dir.get()) == 0 || errno == EINVAL;
}

class PosixFileService final : public FileService {
 public:
  explicit PosixFileService(SystemCalls& calls) : calls_(calls) {}

  bool CopyWithoutOverwrite(const std::string& source,
                            const std::string& target) override {
    struct stat existing;
    if (calls_.Lstat(target, existing) == 0) return false;

    Descriptor in(calls_, calls_.OpenRead(source));
    if (!in.valid()) return false;
    struct stat st;
    if (calls_.Fstat(in.get(), st) != 0 || !S_ISREG(st.st_mode)) return false;

    TemporaryFile copy(calls_, target);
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
    if (calls_.Fsync(copy.fd()) != 0 || !copy.Close()) return false;

    // A hard link, unlike rename, never replaces an existing target.
    if (calls_.Link(copy.path(), target) == 0) {
      copy.Unlink();
    } else {
      if (errno == EEXIST || calls_.RenameNoReplace(copy.path(), target) != 0) return false;
      copy.Release();
    }
    unsynced_folders_.insert(ExtractFileDir(target));
    return true;
  }

  std::string ReadWholeFile(const std::string& path, std::size_t spare) override {
    Descriptor in(calls_, calls_.OpenRead(path));
    if (!in.valid()) throw FileError(CannotOpenMessage(path));
    struct stat st;
    if (calls_.Fstat(in.get(), st) != 0 || !S_ISREG(st.st_mode))
      throw FileError(CannotOpenMessage(path));

    const auto size = static_cast<std::size_t>(st.st_size);
    std::string text;
    text.reserve(size + spare);
    text.resize(size);
    if (ReadFully(calls_, in.get(), text.data(), size) != static_cast<ssize_t>(size))
      throw FileError(std::string(ReadErrorMessage));
    // A file that grew since its size was taken would be written back cut.
    char probe;
    if (ReadFully(calls_, in.get(), &probe, 1) != 0)
      throw FileError(std::string(ReadErrorMessage));
    return text;
  }

  void ReplaceContents(const std::string& path, std::string_view contents) override {
    // Rewrite the file a link points to, so that the link stays a link.
    struct stat st;
    if (calls_.Lstat(path, st) != 0) throw FileError(CannotCreateMessage(path));
    std::string real = path;
    if (S_ISLNK(st.st_mode)) {
      real = calls_.Realpath(path);
      if (real.empty() || calls_.Lstat(real, st) != 0) throw FileError(CannotCreateMessage(path));
    }
    if (!S_ISREG(st.st_mode) || calls_.AccessWrite(real) != 0)
      throw FileError(CannotCreateMessage(path));

    TemporaryFile fresh(calls_, real);
    if (!fresh.created()) throw FileError(CannotCreateMessage(path));
    const int fd = fresh.fd();
    // Owner first: a change of owner clears the set-user-ID bits. The owner
    // is kept where the process may set it; the permission bits always are.
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
      calls_.Fchown(fd, st.st_uid, st.st_gid);
    if (calls_.Fchmod(fd, st.st_mode & 07777) != 0) throw FileError(CannotCreateMessage(path));

    if (!WriteAll(calls_, fd, contents.data(), contents.size()) || calls_.Fsync(fd) != 0 ||
        !fresh.Close())
      throw FileError(std::string(WriteErrorMessage));
    if (calls_.Rename(fresh.path(), real) != 0) throw FileError(CannotCreateMessage(path));
    fresh.Release();
    unsynced_folders_.insert(ExtractFileDir(real));
  }

  void SyncFolders() override {
    bool synced = true;
    for (const auto& folder : unsynced_folders_) synced = SyncFolder(calls_, folder) && synced;
    unsynced_folders_.clear();
    if (!synced) throw FileError(std::string(WriteErrorMessage));
  }

 private:
  SystemCalls& calls_;
  std::set<std::string> unsynced_folders_;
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
