// A folder's entries for the folder walk on Windows, read through the long
// paths' \\?\ form (SystemPath), and where a link leads.
//   ListFolder("C:\\w", error_number) -> "a.html", "sub" (a folder), ...
#pragma once

#ifdef _WIN32

#include <optional>
#include <string>
#include <vector>

namespace files {

struct FolderEntry {
  std::string name;
  bool folder = false;
  bool link = false;  // a symbolic link or junction, not followed
};

// The entries of `folder` ("." and ".." left out), read through SystemPath;
// none and the errno value of the failure (ErrnoFromWindowsError) when it
// cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& folder, int& error_number);

// Where the link at `path` leads: the name of the file at its end, and
// whether that is a folder; none when it leads nowhere.
struct LinkTarget {
  std::string name;
  bool folder = false;
};
std::optional<LinkTarget> FollowLink(const std::string& path);

}  // namespace files

#endif  // _WIN32
