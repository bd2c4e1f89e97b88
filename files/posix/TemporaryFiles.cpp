/*
 * Creates, names and removes temporary files, with the lock as the sign of a live writer: a
 * TemporaryFile keeps its descriptor locked until it is closed, and the sweep unlinks only files
 * whose lock it could take. Removals that fail go to a list of leftovers owned by the caller.
 */
#include "files/posix/TemporaryFiles.h"

#ifndef _WIN32

#include <sys/stat.h>

#include <cerrno>

#include "files/TemporaryName.h"

namespace files::posix {

TemporaryFile::TemporaryFile(SystemCalls& calls, FolderRef folder, const std::string& final_name,
                             std::vector<Leftover>& leftovers, Naming naming)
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
    // Any other error leaves the object without a file, so created() is false and errno tells why.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return;
    // Kept in the shared folder, so later temporaries there go straight to a named file.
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
    // Only a name already taken is worth another candidate.
    if (errno != EEXIST) return;
  }
}

bool TemporaryFile::Name() {
  for (int attempt = 0; name_.empty() && attempt < 100; ++attempt) {
    std::string name = TemporaryNameCandidate(final_name_);
    if (calls_->NameAt(file_.get(), folder_->fd.get(), name) == 0) name_ = std::move(name);
    else if (errno != EEXIST) return false;
  }
  return !name_.empty();
}

void TemporaryFile::Discard() {
  if (!name_.empty() && calls_->UnlinkAt(folder_->fd.get(), name_) != 0 && errno != ENOENT)
    leftovers_->push_back({folder_->path + name_, errno});
  name_.clear();
  file_.Close();
}

void StaleTemporaryRemover::Remove(const Folder& folder) {
  // The folder is marked before it is listed, so it is not listed again even if that fails.
  if (!enabled_ || !swept_.insert(folder.path).second) return;
  std::vector<std::string> names;
  calls_.ListFolder(folder.fd.get(), names);
  for (const std::string& name : names) {
    if (!IsTemporaryFileName(name)) continue;
    Descriptor held(calls_, calls_.OpenReadAt(folder.fd.get(), name));
    struct stat locked {
    }, named{};
    // The name may have passed to another file between open and lock, so it must still lead to the
    // locked inode before it is unlinked.
    if (held.valid() && calls_.TryLock(held.get()) == 0 && calls_.Fstat(held.get(), locked) == 0 &&
        S_ISREG(locked.st_mode) && calls_.FstatAt(folder.fd.get(), name, named) == 0 &&
        SameInode(locked, named) && calls_.UnlinkAt(folder.fd.get(), name) != 0 && errno != ENOENT)
      leftovers_.push_back({folder.path + name, errno});
  }
}

}  // namespace files::posix

#endif  // _WIN32
