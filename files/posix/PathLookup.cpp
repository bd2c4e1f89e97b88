#include "files/posix/PathLookup.h"

#ifndef _WIN32

#include <unistd.h>

#include <cerrno>

#include "files/FileService.h"
#include "files/Paths.h"

namespace files::posix {

namespace {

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

// The same inode with the same size and change time: nothing wrote to it,
// renamed it away or changed its metadata in between.
bool Unchanged(const struct stat& before, const struct stat& now) {
  return SameInode(before, now) && before.st_size == now.st_size &&
         before.st_ctim.tv_sec == now.st_ctim.tv_sec &&
         before.st_ctim.tv_nsec == now.st_ctim.tv_nsec;
}

}  // namespace

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameFileUnwritten(const struct stat& loaded, const struct stat& now) {
  return SameInode(loaded, now) && loaded.st_size == now.st_size &&
         loaded.st_mtim.tv_sec == now.st_mtim.tv_sec &&
         loaded.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

FolderRef PathLookup::OpenFolder(const std::string& folder_path) {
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

Descriptor PathLookup::Locate(const std::string& path, Located& where, bool links_refused) {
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
    return file;
  }
  struct stat entry {};
  if (errno != ELOOP || calls_.FstatAt(entry_folder->fd.get(), entry_name, entry) != 0 ||
      !S_ISLNK(entry.st_mode))
    throw cannot_open();
  if (links_refused) throw FileError(LinkSinceListedMessage(path), path);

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
  return file;
}

bool PathLookup::StillAsLoaded(const Located& where) {
  struct stat now {};
  if (calls_.FstatAt(where.folder->fd.get(), where.name, now) != 0 || !Unchanged(where.file, now))
    return false;
  return !where.link_folder ||
         (calls_.FstatAt(where.link_folder->fd.get(), where.link_name, now) == 0 &&
          Unchanged(where.link, now));
}

}  // namespace files::posix

#endif  // _WIN32
