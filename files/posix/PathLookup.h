// Path lookup for the POSIX file service: each path is resolved once, when
// it is loaded. The folder that holds the file (for a symbolic link, the
// folder of the file it resolves to, and the link's own folder) is opened and
// kept open, and every later step works by name in that folder (openat,
// renameat), never by following the path again. Internal to the service.
//
//   PathLookup lookup(calls);
//   Located where;
//   Descriptor file = lookup.Locate("/d/a.html", where);  // throws FileError
//   ...
//   if (!lookup.StillAsLoaded(where)) ...  // another program changed it
#pragma once

#ifndef _WIN32

#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "files/posix/Descriptor.h"
#include "files/posix/SystemCalls.h"

namespace files::posix {

// An open folder, shared by everything that works in it.
struct Folder {
  Folder(SystemCalls& calls, int descriptor, std::string opened_as)
      : fd(calls, descriptor), path(std::move(opened_as)) {}
  Descriptor fd;
  std::string path;               // as opened, ending with '/' (or empty for ".")
  bool no_unnamed_files = false;  // its filesystem has no O_TMPFILE
  bool no_exchange = false;       // its filesystem cannot swap two names
};
using FolderRef = std::shared_ptr<Folder>;

// A file as the load saw it: its folder and name there, and for an entry
// that is a symbolic link, the link too (device, inode, size and change
// time of each).
struct Located {
  FolderRef folder;
  std::string name;
  struct stat file {};
  FolderRef link_folder;  // null unless the entry is a link
  std::string link_name;
  struct stat link {};
};

bool SameInode(const struct stat& a, const struct stat& b);

// Whether `now` is the file `loaded` described, with the same size and
// modification time: what a rename leaves of a file it moved (a rename
// changes the change time, not these).
bool SameFileUnwritten(const struct stat& loaded, const struct stat& now);

class PathLookup {
 public:
  explicit PathLookup(SystemCalls& calls) : calls_(calls) {}

  // The open folder at `folder_path` (a folder part, possibly empty for the
  // current folder); null when it cannot be opened.
  FolderRef OpenFolder(const std::string& folder_path);

  // Finds the regular file at `path` once, from its folder: the entry
  // itself, or for a symbolic link the link and the file it resolves to.
  // Returns the open file (read-only, O_NONBLOCK so that a FIFO or device
  // fails at once) and fills `where`. Throws FileError(CannotOpenMessage),
  // or FileError(ForeignLinkMessage) for a link that another user owns in a
  // shared sticky folder (world writable, like /tmp): not followed, also not
  // by root. With `links_refused`, a symbolic link at `path` is not followed
  // at all: FileError(LinkSinceListedMessage).
  Descriptor Locate(const std::string& path, Located& where, bool links_refused = false);

  // Whether the names still lead to what the load saw, unchanged: the same
  // inode with the same size and change time, for the file and for a link.
  bool StillAsLoaded(const Located& where);

 private:
  SystemCalls& calls_;
  // Folders opened so far, by the folder part they were opened with; each
  // stays open while anything uses it.
  std::map<std::string, std::weak_ptr<Folder>> folders_;
  // The folder used last stays open, also when no file in it is pending (a
  // dry run, files left unchanged): the next file is most likely there too.
  FolderRef recent_folder_;
};

}  // namespace files::posix

#endif  // _WIN32
