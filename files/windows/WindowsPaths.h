// Paths at the boundary of the Windows API, for the file services and the
// folder walk: the core's UTF-8 paths in the UTF-16 form the wide functions
// take, long ones in the \\?\ form that has no length limit, and a folder's
// entries read in that form.
//   SystemPath("C:\\w\\a.html")          -> L"C:\\w\\a.html"
//   SystemPath("C:/w/<300 chars>/a.html") -> L"\\\\?\\C:\\w\\<300 chars>\\a.html"
//   SystemPath("a\xFF.html")             -> L"" (no file has that name)
#pragma once

#ifdef _WIN32

#include <optional>
#include <string>
#include <vector>

namespace files {

// Paths from this length on take the \\?\ form, which has no such limit: a
// folder's path must leave room for an 8.3 name below MAX_PATH (260).
inline constexpr std::size_t kClassicPathLimit = 260 - 12;

// The UTF-16 form of a UTF-8 path; empty (which the API refuses as a path)
// when `text` is not valid UTF-8, rather than a name with replacement
// characters that could be another file's.
std::wstring Wide(const std::string& text);

// The UTF-8 form of a name the system gave; empty when it has none.
std::string Narrow(const wchar_t* name);

// The path to hand to the wide API: Wide(text), and for a path of
// kClassicPathLimit characters or more its full form behind \\?\ (behind
// \\?\UNC for a share), in which the system takes every name as it stands,
// so '/' becomes '\\' and "." and ".." are resolved first.
std::wstring SystemPath(const std::string& text);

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
