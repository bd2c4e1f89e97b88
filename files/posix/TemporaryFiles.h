// The temporary files of the POSIX file service: the file a copy or a new
// content is written to beside its final name, and the removal of those that
// a killed run left behind. Names come from files/TemporaryName.h; a
// temporary holds an exclusive flock for as long as its writer has it open.
// Internal to the service.
//
//   TemporaryFile fresh(calls, folder, "a.html", leftovers, TemporaryFile::Naming::Late);
//   if (!fresh.created()) ...
//   ... write and fsync fresh.fd() ...
//   if (fresh.Name() && calls.RenameAt(folder->fd.get(), fresh.name(), "a.html") == 0)
//     fresh.Release();  // else it is removed when it goes out of scope
#pragma once

#ifndef _WIN32

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/posix/Descriptor.h"
#include "files/posix/PathLookup.h"
#include "files/posix/SystemCalls.h"

namespace files::posix {

// A temporary file that could not be removed, for its report: its path
// (folder as opened, then its name) and the removal's error number.
struct Leftover {
  std::string path;
  int error_number = 0;
};

// A temporary file beside a final name in an open folder, locked and open
// for writing. With Naming::Late it is made without a name where the
// filesystem allows (O_TMPFILE: an unnamed file is gone with its last
// descriptor) and named by Name only right before its rename, so that a run
// ended at any moment leaves at most one named temporary behind; otherwise,
// and where there are no unnamed files, it is created under its temporary
// name at once. Removed when discarded or when it goes out of scope unless it
// was moved into place; a removal that fails is added to `leftovers` (folder
// path and name) so that it can be reported.
class TemporaryFile {
 public:
  enum class Naming { AtOnce, Late };
  TemporaryFile(SystemCalls& calls, FolderRef folder, const std::string& final_name,
                std::vector<Leftover>& leftovers, Naming naming = Naming::AtOnce);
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
  bool Name();
  // The file now lives under its final name only: nothing to remove. Closing
  // the descriptor releases the lock.
  void Release() {
    name_.clear();
    file_.Close();
  }
  // Removes the temporary name, if it has one; a failure is kept in the
  // leftovers.
  void Discard();
  // Leaves the file under its temporary name (it holds another program's
  // file) and closes it.
  void Keep() { Release(); }

 private:
  SystemCalls* calls_;
  FolderRef folder_;
  Descriptor file_;
  std::string final_name_;
  std::string name_;  // empty while unnamed
  std::vector<Leftover>* leftovers_;
};

// Removes the temporary files that earlier runs left in a folder when they
// were killed (a replacement's or a backup copy's, for any name): those whose
// lock can be taken, since a live run still holds its own. Each folder is
// swept once, when first touched. A removal that fails is added to
// `leftovers`. Made with `enabled` false (a run that writes nothing) it
// leaves them all.
class StaleTemporaryRemover {
 public:
  StaleTemporaryRemover(SystemCalls& calls, bool enabled, std::vector<Leftover>& leftovers)
      : calls_(calls), enabled_(enabled), leftovers_(leftovers) {}

  void Remove(const Folder& folder);

 private:
  SystemCalls& calls_;
  const bool enabled_;
  std::vector<Leftover>& leftovers_;
  std::set<std::string> swept_;  // folders (as opened) already swept
};

}  // namespace files::posix

#endif  // _WIN32
